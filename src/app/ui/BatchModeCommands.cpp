// The batch mode commands.
#include "app/ui/BatchModeCommands.h"

#include "app/BatchFileCommand.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/MainFrameWindow.h"

namespace varnel {

// Identifiers under which the commands are registered in the window's command table.
constexpr std::uint32_t kStartBatchMode = 32880;
constexpr std::uint32_t kEndBatchMode = 32883;
constexpr std::uint32_t kLoadBatchFile = 32881;

void RegisterBatchModeCommands(MainFrameWindow& window, CVrn3Doc& document)
{
    CommandTable& commands = window.Commands();
    // Both commands need an open database. Start wants batch mode off and End wants it on, so at
    // most one of the two is enabled at a time.
    const auto allowed = [&document](bool inBatchMode) {
        return document.IsDatabaseOpen() && document.IsBatchMode() == inBatchMode;
    };
    commands.Register(
        kStartBatchMode, "&Start Batch Mode...",
        [&window, &document] {
            // The title changes only when batch mode really started. A refused start leaves the
            // frame as it was.
            if (document.StartBatchMode()) window.UpdateFrameTitle();
        },
        [allowed] { return CommandState{allowed(false), std::nullopt}; });
    // Batch mode is over even when ending it failed, unless the user stayed for the links' waiting data.
    commands.Register(
        kEndBatchMode, "End &Batch Mode...",
        [&window, &document] {
            (void)document.EndBatchMode();  // a failure is told to the user
            window.UpdateFrameTitle();
        },
        [allowed] { return CommandState{allowed(true), std::nullopt}; });
}

void RegisterLoadBatchFileCommand(CMainFrame& frame, MainFrameWindow& window, CVrn3Doc& document,
                                  IBatchFileWindows* windows)
{
    window.Commands().Register(
        kLoadBatchFile, "&Load Batch File...",
        [&frame, &document, windows] {
            // The enabled check already keeps the command off without windows; this return covers
            // a call that comes anyway.
            if (windows == nullptr) return;
            // The list is built anew on each run, from the document and the frame's current
            // departments and file system.
            CBatchFileList list({document, frame.Departments(), frame, frame.FileSystem()});
            (void)OnLoadBatchFile(list, *windows, document);
        },
        [&document, windows] {
            // Disabled in batch mode as well as without windows or an open database.
            return EnabledWhen(windows != nullptr && document.IsDatabaseOpen() && !document.IsBatchMode());
        });
}

}  // namespace varnel
