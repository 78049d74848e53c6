// The Data Save, QD47FD and compact commands of the document.
#include "app/AppMessages.h"
#include "app/DataSaveCommands.h"

#include "app/KeyboardPresets.h"
#include "app/MainFrame.h"
#include "app/OverwriteSwitch.h"
#include "app/Vrn3Doc.h"
#include "comms/dialogs/CommsDialogs.h"
#include "comms/filelink/DataSaveFile.h"
#include "comms/filelink/DataSaveOptionsForms.h"
#include "comms/filelink/Qd47FdFiles.h"
#include "comms/filelink/Qd47FdSettingsForm.h"
#include "comms/filelink/Qd47ProgressForm.h"
#include "db/site/GeneralSetup.h"
#include "platform/UserPrompt.h"

#include <optional>

namespace varnel {
namespace {

constexpr const char* kDataSaveFilter = "Data Save (*.dsv) |*.dsv|All Files (*.*)|*.*||";
constexpr const char* kSendTitle = "Send (Data Save)";

// An empty fileName falls back to the "*.dsv" pattern. The result is whatever AskFileName returns,
// empty when it gives no name.
std::optional<std::string> AskDataSaveFile(FileRequest::Kind kind, const char* title, const std::string& fileName)
{
    FileRequest request;
    request.kind = kind;
    request.title = title;
    request.defaultExtension = "dsv";
    request.fileName = fileName.empty() ? "*.dsv" : fileName;
    request.filter = kDataSaveFilter;
    return AskFileName(request);
}

// The database's records and the file link of a command, while it lasts.
class DataSaveWork {
public:
    // m_files is built from m_store, so m_store must stay declared before it: members initialize
    // in declaration order, not in the order of this list.
    DataSaveWork(CVrn3Doc& document, const DataSaveSite& site)
        : m_store(document.GetDatabase(), site.presets, *site.setup), m_files(m_store, *site.roles, *site.fs),
          m_link(*site.link)
    {
    }

    bool Write(const std::string& target) { return m_files.WriteDataSaveFile(target); }
    bool Receive()
    {
        // Receive and Send differ only in the progress form's flag: true for receiving, false for
        // sending.
        Qd47ProgressForm progress(Qd47ProgressForm::Shape::DataSave, true);
        return m_files.ReceiveDataSaveFile(m_link, progress);
    }
    bool Send(const std::string& path)
    {
        Qd47ProgressForm progress(Qd47ProgressForm::Shape::DataSave, false);
        return m_files.SendDataSaveFile(m_link, path, progress);
    }
    CDataSaveStore& Store() { return m_store; }

private:
    CDataSaveStore m_store;
    CDataSaveFiles m_files;
    CQd47ComLink& m_link;
};

// "QD47FD Settings" for an import or an export; none when cancelled.
std::optional<Qd47FdSettingsForm> RunQd47FdSettings(const DataSaveSite& site, bool import)
{
    Qd47FdSettingsForm::Site formSite;
    formSite.import = import;
    formSite.qd47ScaleType = site.link->m_scaleType;
    formSite.defaultFamily = site.setup->m_defaultScaleFamily;
    formSite.market = site.setup->m_market;
    formSite.currentDirectory = site.currentDirectory;
    Qd47FdSettingsForm form(formSite);
    ICommsDialogs* dialogs = GetCommsDialogs();
    // A missing dialog provider is treated the same as a cancelled form.
    if (dialogs == nullptr || !dialogs->RunQd47FdSettings(form)) return std::nullopt;
    return form;
}

bool TakesItemsAndMessagesOnly(const DataSaveSite& site)
{
    // This is true only for a link whose scale type is kFileServerMode. Import and export both get
    // it as their last argument.
    return site.link->m_scaleType == CQd47ComLink::kFileServerMode;
}

}  // namespace

DataSaveSite DataSaveSiteOf(CMainFrame& frame, const std::string& currentDirectory)
{
    DataSaveSite site;
    site.link = &frame.Qd47Link();
    site.presets = &frame.Presets();
    site.setup = &frame.GeneralSetup();
    site.fs = &frame.FileSystem();
    site.roles.emplace(LinkRoles::Of(frame));
    // A trailing '/' is added when it is missing: "data" becomes "data/", and "data/" stays as it
    // is.
    site.currentDirectory = currentDirectory.ends_with('/') ? currentDirectory : currentDirectory + "/";
    return site;
}

bool SaveDataSave(CVrn3Doc& document, const DataSaveSite& site)
{
    if (!document.IsDatabaseOpen()) return false;
    // This writes to the status's current Data Save file with no prompt.
    return DataSaveWork(document, site).Write(site.roles->status.GetCurrentDataSaveFile());
}

bool SaveDataSaveAs(CVrn3Doc& document, const DataSaveSite& site)
{
    if (!document.IsDatabaseOpen()) return false;
    const std::optional<std::string> target = AskDataSaveFile(FileRequest::Kind::Save, "Save As (Data Save)", {});
    return target && DataSaveWork(document, site).Write(*target);
}

bool ReceiveDataSave(CVrn3Doc& document, const DataSaveSite& site)
{
    if (!document.IsDatabaseOpen()) return false;
    return DataSaveWork(document, site).Receive();
}

bool SendDataSave(CVrn3Doc& document, const DataSaveSite& site)
{
    if (!document.IsDatabaseOpen()) return false;
    SpecifyTransmitDataForm form;
    ICommsDialogs* dialogs = GetCommsDialogs();
    if (dialogs == nullptr || !dialogs->RunSpecifyTransmitData(form)) return false;
    DataSaveWork work(document, site);
    ICommsStatus& status = site.roles->status;
    // Choosing a Data Save file sends an existing file as it stands, without writing the database
    // to it first.
    if (form.GetChoice() == SpecifyTransmitDataForm::Choice::DataSaveFile) {
        const std::optional<std::string> chosen =
            AskDataSaveFile(FileRequest::Kind::Open, kSendTitle, status.GetCurrentDataSaveFile());
        return chosen && work.Send(*chosen);
    }
    std::string current = status.GetCurrentDataSaveFile();
    // Otherwise the current file is used. When it is unset or no longer exists, the user gets a
    // warning and then a Save prompt.
    if (current.empty() || !site.fs->Exists(current)) {
        (void)ShowMessage(kMsgNoCurrentDataSave, MessageButtons::Ok, MessageIcon::Warning);
        const std::optional<std::string> chosen = AskDataSaveFile(FileRequest::Kind::Save, kSendTitle, {});
        // A cancelled prompt clears the current file rather than keeping the missing one.
        status.SetCurrentDataSaveFile(chosen.value_or(std::string()));
        if (!chosen) return false;
        current = *chosen;
    }
    // The send is tried only after the write succeeds, so a failed write sends nothing.
    return work.Write(current) && work.Send(current);
}

bool ImportQd47Fd(CVrn3Doc& document, const DataSaveSite& site)
{
    if (!document.IsDatabaseOpen()) return false;
    const std::optional<Qd47FdSettingsForm> form = RunQd47FdSettings(site, true);
    if (!form) return false;
    bool imported = false;
    {
        // The same-number choice is about records: the presets replace the keyboard the user picks.
        std::optional<KeyboardPresets::Load> presetLoad;
        if (site.presets != nullptr) presetLoad.emplace(*site.presets, true);
        const OverwriteSwitch overwrite(*site.setup, form->useFileData);
        DataSaveWork work(document, site);
        const CDataSaveStore::LoadOutcome outcome =
            CQd47FdFiles(work.Store(), site.roles->log, *site.fs)
                .Import(form->GetFileNumber(), form->directory, form->all, form->GetSelection(),
                        TakesItemsAndMessagesOnly(site));
        // With presets, the result comes from KeepWith given the load outcome. Without presets,
        // only LoadOutcome::Loaded counts as imported.
        imported = presetLoad ? presetLoad->KeepWith(outcome) : outcome == CDataSaveStore::LoadOutcome::Loaded;
    }
    // The block has ended by this point, so the preset load, the overwrite switch and the work are
    // destroyed before the views refresh. The views refresh even when the import failed.
    document.UpdateAllViews();
    return imported;
}

bool ExportQd47Fd(CVrn3Doc& document, const DataSaveSite& site)
{
    if (!document.IsDatabaseOpen()) return false;
    const std::optional<Qd47FdSettingsForm> form = RunQd47FdSettings(site, false);
    if (!form) return false;
    DataSaveWork work(document, site);
    return CQd47FdFiles(work.Store(), site.roles->log, *site.fs)
        .Export(form->GetFileNumber(), form->directory, form->all, form->GetSelection(), TakesItemsAndMessagesOnly(site));
}

bool CompactDatabase(CVrn3Doc& document)
{
    // The same message covers both a closed database and a failed compact.
    if (document.IsDatabaseOpen() && document.GetDatabase().Compact()) return true;
    (void)ShowMessage(kMsgCannotCompact, MessageButtons::Ok, MessageIcon::Error);
    return false;
}

}  // namespace varnel
