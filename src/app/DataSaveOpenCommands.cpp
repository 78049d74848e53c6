// Data Save files opened, alone or into a database.
#include "app/DataSaveOpenCommands.h"

#include "app/DatabaseCommands.h"
#include "app/DatedBackup.h"
#include "app/FrameCommandSite.h"
#include "app/KeyboardPresets.h"
#include "app/MainFrame.h"
#include "app/OverwriteSwitch.h"
#include "app/Vrn3Doc.h"
#include "comms/dialogs/CommsDialogs.h"
#include "comms/filelink/DataSaveFile.h"
#include "comms/filelink/DataSaveOptionsForms.h"
#include "comms/filelink/DataSaveStore.h"
#include "platform/UserPrompt.h"

#include <functional>
#include <optional>

namespace varnel {
namespace {

std::optional<std::string> AskDataSaveFile()
{
    return AskFileName(ExtensionChooser(FileRequest::Kind::Open, "Open (Data Save)", "dsv",
                                        "Data Save (*.dsv) |*.dsv|All Files (*.*)|*.*||"));
}

// The records read from the file into the open database; a record whose number the database holds
// replaces it when `overwrite` says so, in every table.
CDataSaveStore::LoadOutcome StoreDataSaveContent(FrameCommandSite& site, const DataSaveContent& content,
                                                 const std::string& path, bool overwrite)
{
    CVrn3Doc& document = site.document;
    if (!document.IsDatabaseOpen()) return CDataSaveStore::LoadOutcome::NotLoaded;
    CDataSaveStore::LoadOutcome outcome = CDataSaveStore::LoadOutcome::NotLoaded;
    {
        const OverwriteSwitch sameNumberRule(site.frame.GeneralSetup(), overwrite);
        CDataSaveStore store(document.GetDatabase(), &site.frame.Presets(), site.frame.GetGeneralSetup());
        outcome = CDataSaveFiles(store, LinkRoles::Of(site.frame), site.frame.FileSystem()).Load(content, path);
    }
    document.UpdateAllViews();
    return outcome;
}

// The file imported by the same-number rule `overwrite`, which decides for the keyboard its presets go
// into as for every table. The file is read and the user's choices made before `readyDatabase` makes
// the database to take it ready (the open one, or another) and before the database is locked; a load
// that keeps no record leaves the keyboards, as the database, as they were, and the keyboards of one
// that keeps its records (but those the store refused) are kept in the site setup before their scales
// hear of them. Whether the file was loaded whole.
bool ImportDataSaveFile(FrameCommandSite& site, const std::string& path, bool overwrite,
                        const std::function<bool()>& readyDatabase)
{
    KeyboardPresets& presets = site.frame.Presets();
    KeyboardPresets::Load presetLoad(presets, overwrite);
    const std::optional<DataSaveContent> content = ReadDataSaveContent(site.frame.FileSystem(), path, &presets);
    if (!content || !readyDatabase()) return false;
    return presetLoad.KeepWith(StoreDataSaveContent(site, *content, path, overwrite));
}

bool IntoOpenDatabase() { return true; }

// The choice of how to open: the general setup's, shown to the user when it says so.
std::optional<CMainFrame::DataSaveOpenChoice> ChooseOpenMode(FrameCommandSite& site)
{
    const CGeneralSetup& setup = site.frame.GetGeneralSetup();
    DataSaveOpenOptionsForm form(setup.m_dataSaveOpenMode, setup.m_overwriteExisting != 0);
    if (site.document.IsDatabaseOpen() && setup.m_dataSaveShowOptions != 0) {
        ICommsDialogs* dialogs = GetCommsDialogs();
        if (dialogs == nullptr || !dialogs->RunDataSaveOpenOptions(form)) return std::nullopt;
    }
    return CMainFrame::DataSaveOpenChoice{form.GetMode(), form.GetOverwrite()};
}

// Mode 1: a new, empty database of the file's name opened to take the file's records.
bool OpenNewDatabaseFor(FrameCommandSite& site, const std::string& path)
{
    CVrn3Doc& document = site.document;
    const std::string target =
        DataSaveDatabaseName(path, document.IsDatabaseOpen() ? document.GetDatabase().GetFormatExtension()
                                                             : site.frame.GetDatabaseFileFilter().extension);
    IFileSystem& fs = site.frame.FileSystem();
    if (fs.Exists(target) && !CDatedBackup(fs, site.frame.Clock()).Make(target, site.host.GetBackupDirectory())) {
        ShowMessage(kMsgFileOpenError);
        return false;
    }
    return ReplaceWithEmptyDatabase(site, target) && SwitchDatabase(site, target);
}

}  // namespace

std::string DataSaveDatabaseName(std::string_view dataSavePath, std::string_view extension)
{
    const std::size_t nameStart = dataSavePath.find_last_of('/') + 1;  // 0 when there is no directory
    const std::size_t dot = dataSavePath.rfind('.');
    const std::size_t stemEnd = dot != std::string_view::npos && dot > nameStart ? dot : dataSavePath.size();
    std::string name(dataSavePath.substr(0, stemEnd));
    name += extension;
    return name;
}

bool OpenDataSaveFile(FrameCommandSite& site, const std::string& path)
{
    const auto choice = ChooseOpenMode(site);
    if (!choice) return false;
    site.frame.SetDataSaveOpenChoice(*choice);
    switch (choice->mode) {
    case DataSaveOpenOptionsForm::OpenOnly: site.frame.SetCurrentDataSaveFile(path); return true;
    case DataSaveOpenOptionsForm::ImportNew:
        return ImportDataSaveFile(site, path, choice->overwrite, [&site, &path] { return OpenNewDatabaseFor(site, path); });
    default: return ImportDataSaveFile(site, path, choice->overwrite, IntoOpenDatabase);
    }
}

bool OnOpenDataSave(FrameCommandSite& site)
{
    const auto path = AskDataSaveFile();
    return path && OpenDataSaveFile(site, *path);
}

bool OnOpenDataSaveNoDocument(FrameCommandSite& site)
{
    const auto path = AskDataSaveFile();
    if (!path) return false;
    const std::string database = DataSaveDatabaseName(*path, ".mdb");
    // No options were asked for: the general setup's rule holds, not an earlier open's choice.
    return ImportDataSaveFile(site, *path, site.frame.GetGeneralSetup().m_overwriteExisting != 0,
                              [&site, &database] { return SwitchDatabase(site, database); });
}

}  // namespace varnel
