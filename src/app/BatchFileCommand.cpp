/*
 * Runs the load-batch command in a fixed order: the choice, the load, notice of missing
 * departments, the emptiness check, optional editing of the contents, then applying every section.
 * Only a load error from ApplyAll counts as failure; any other result is reported as loaded.
 */
#include "app/BatchFileCommand.h"

#include "app/Vrn3Doc.h"
#include "db/store/StoreFailure.h"
#include "platform/UserPrompt.h"

namespace varnel {
namespace {

constexpr MessageId kMsgMissingDepartments = 61380;

// Shows the message and returns its number, so a step can report and end in one statement.
MessageId Show(MessageId id)
{
    (void)ShowMessage(id);
    return id;
}

}  // namespace

MessageId OnLoadBatchFile(CBatchFileList& list, IBatchFileWindows& windows, CVrn3Doc& document)
{
    // The dialog starts with viewing off and sending on, and its view option enabled.
    const std::optional<BatchLoadChoice> choice = windows.ChooseBatchFile({"", false, true}, false);
    if (!choice) return 0;
    if (!list.LoadBatchFile(choice->path, choice->viewContents)) return Show(kMsgBatchLoadError);

    // Missing departments are only listed; loading goes on, and their sections are skipped later.
    if (const std::vector<std::string> missing = list.MissingDepartments(); !missing.empty()) {
        std::string text(GetMessageText(kMsgMissingDepartments));
        for (const std::string& name : missing) text += "     " + name + "\n";
        (void)ShowFormattedMessage(kMsgMissingDepartments, text);
    }
    if (!list.HasDataToLoad()) {
        list.FreeBatchList();
        return Show(kMsgBatchNothingToLoad);
    }
    if (choice->viewContents) {
        // Department sections get the department dialog; otherwise the records of the first
        // section, the only one made for a load without departments, are edited.
        const bool accepted = list.HasDepartmentSections() ? windows.EditDepartmentContents(list.Sections())
                                                           : windows.EditRecordContents(list.Sections().front().records);
        if (!accepted) {
            list.FreeBatchList();
            return 0;
        }
    }
    const MessageId result = list.ApplyAll(choice->path, choice->send, true);
    document.UpdateAllViews();
    // A comms error from a failed send is not the load error, so it is still reported as loaded.
    if (result != kMsgBatchLoadError) return Show(kMsgBatchLoaded);
    // A database that could not read its file back after the refusal was closed: the user is told why.
    if (!document.IsDatabaseOpen()) {
        (void)ShowStoreFailure(document.GetDatabase(), kMsgBatchLoadError);
        return kMsgBatchLoadError;
    }
    return Show(kMsgBatchLoadError);
}

}  // namespace varnel
