// The database and department commands.
#include "app/DatabaseCommands.h"

#include "app/AppMessages.h"
#include "app/FrameCommandSite.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "db/plu/PluDatabase.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "settings/MasterScale.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace varnel {
namespace {

FileRequest DatabaseRequest(const CMainFrame::DatabaseFileFilter& files, FileRequest::Kind kind, std::string_view title)
{
    FileRequest request;
    request.kind = kind;
    request.title = title;
    request.defaultExtension = files.extension.starts_with('.') ? files.extension.substr(1) : files.extension;
    request.fileName = files.pattern;
    request.filter = files.filter;
    return request;
}

// The department that was current when the user chose another: made current again as the command
// ends, unless the command kept the choice. Every later send goes to the current department's scales,
// so a chosen department whose database did not open (a Cancel, a missing or unmade file, a failed
// open) never stays current over the database that was open before.
class PreviousDepartment {
public:
    explicit PreviousDepartment(CMasterScaleList& departments)
        : m_departments(departments), m_id(departments.GetCurrentId())
    {
    }
    PreviousDepartment(const PreviousDepartment&) = delete;
    PreviousDepartment& operator=(const PreviousDepartment&) = delete;
    ~PreviousDepartment()
    {
        if (!m_kept) m_departments.SetCurrent(m_id);
    }
    void KeepChoice() { m_kept = true; }

private:
    CMasterScaleList& m_departments;
    std::uint16_t m_id;
    bool m_kept = false;
};

enum class SwitchOutcome {
    Opened,
    Stayed,     // the user stayed with the open database at the close's questions
    NotOpened,  // the file did not open (the database that was open is closed)
};

SwitchOutcome SwitchTo(FrameCommandSite& site, const std::string& path)
{
    CVrn3Doc& document = site.document;
    if (document.IsDatabaseOpen()) {
        if (!document.SaveModified()) return SwitchOutcome::Stayed;
        document.OnCloseDocument();
    }
    const bool opened = document.OnOpenDocument(path);
    site.ui.UpdateTitles();
    return opened ? SwitchOutcome::Opened : SwitchOutcome::NotOpened;
}

}  // namespace

bool SameFileName(const std::string& left, const std::string& right)
{
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool CreateEmptyDatabase(IFileSystem& fs, const std::string& path)
{
    // A database another copy of the program holds open is never replaced under it.
    std::unique_ptr<IFile> held;
    if (fs.Exists(path)) {
        auto locked = fs.Open(path, FileAccess::ReadWrite, FileShare::DenyWrite);
        if (!locked) {
            ShowMessage(kMsgFileNotSaved);
            return false;
        }
        held = std::move(*locked);
    }
    CPluDatabase database(fs);
    database.CreateAllTables();
    if (database.Create(path)) return true;
    ShowMessage(kMsgFileNotSaved);
    return false;
}

bool SwitchDatabase(FrameCommandSite& site, const std::string& path)
{
    return SwitchTo(site, path) == SwitchOutcome::Opened;
}

bool OpenRecentDatabase(FrameCommandSite& site, const std::string& path)
{
    RecentFileList& recent = site.frame.GetRun().recentFiles;
    // The open would make an empty database in the place of one that was moved or removed.
    if (!site.frame.FileSystem().Exists(path)) {
        recent.Remove(path);
        ShowFormattedMessage(kRecentDatabaseGone, FormatMessage(kRecentDatabaseGone, path.c_str()));
        return false;
    }
    const SwitchOutcome outcome = SwitchTo(site, path);
    if (outcome == SwitchOutcome::NotOpened) recent.Remove(path);
    return outcome == SwitchOutcome::Opened;
}

bool ReplaceWithEmptyDatabase(FrameCommandSite& site, const std::string& path)
{
    CVrn3Doc& document = site.document;
    const std::string previous = document.GetPathName();
    if (document.IsDatabaseOpen()) {
        if (!document.SaveModified()) return false;
        document.OnCloseDocument();
    }
    if (CreateEmptyDatabase(site.frame.FileSystem(), path)) return true;
    if (!previous.empty()) (void)SwitchDatabase(site, previous);
    return false;
}

bool OnOpenDatabase(FrameCommandSite& site)
{
    const auto path =
        AskFileName(DatabaseRequest(site.frame.GetOpenDatabaseFileFilter(), FileRequest::Kind::Open, "Open Database"));
    if (!path || !site.frame.FileSystem().Exists(*path)) return false;
    return SwitchDatabase(site, *path);
}

bool OnChangeDatabase(FrameCommandSite& site)
{
    // An open dialog that takes a new name as well: a save dialog that asks nothing about overwriting.
    FileRequest request =
        DatabaseRequest(site.frame.GetOpenDatabaseFileFilter(), FileRequest::Kind::Save, "Change Database");
    request.askOverwrite = false;
    const auto path = AskFileName(request);
    if (!path) return false;
    if (site.document.IsDatabaseOpen() && !site.frame.FileSystem().Exists(*path) &&
        !CreateEmptyDatabase(site.frame.FileSystem(), *path))
        return false;
    return SwitchDatabase(site, *path);
}

bool OnNewDatabase(FrameCommandSite& site)
{
    // A new database is of the default format.
    const auto path = AskFileName(DatabaseRequest(site.frame.GetDatabaseFileFilter(), FileRequest::Kind::Save,
                                                  GetMessageText(kSpecifyDatabaseFile)));
    if (!path) return false;
    // The file the user chose to overwrite is replaced whole by the empty database, never deleted first.
    if (site.frame.FileSystem().Exists(*path) && !ReplaceWithEmptyDatabase(site, *path)) return false;
    return SwitchDatabase(site, *path);
}

bool OnOpenDepartment(FrameCommandSite& site)
{
    CMasterScaleList& departments = site.frame.Departments();
    PreviousDepartment previous(departments);
    if (!site.ui.ChooseCurrentDepartment(departments) || departments.GetCurrent() == nullptr) return false;
    const std::string path = departments.GetCurrentDatabase();
    if (!site.frame.FileSystem().Exists(path)) {
        ShowMessage(kDepartmentDatabaseMissing);
        return false;
    }
    if (!SwitchDatabase(site, path)) return false;
    previous.KeepChoice();
    return true;
}

bool OnChangeDepartment(FrameCommandSite& site)
{
    CVrn3Doc& document = site.document;
    if (!document.IsDatabaseOpen()) return false;
    CMasterScaleList& departments = site.frame.Departments();
    PreviousDepartment previous(departments);
    if (!site.ui.ChooseCurrentDepartment(departments) || departments.GetCurrent() == nullptr) return false;
    const bool batchMode = document.IsBatchMode();
    const std::string batchFile = document.GetBatchFilePath();
    const std::string path = departments.GetCurrentDatabase();
    if (!path.empty() && !SameFileName(path, document.GetPathName())) {
        if (!site.frame.FileSystem().Exists(path) && !CreateEmptyDatabase(site.frame.FileSystem(), path)) return false;
        // A switch the user cancelled leaves the database, and its recording, as they were.
        if (!SwitchDatabase(site, path)) return false;
        if (batchMode) {
            document.ContinueBatchMode(batchFile);
            site.ui.UpdateTitles();
        }
    }
    previous.KeepChoice();
    site.frame.RecalcSetupFlags();
    document.UpdateAllViews();
    return true;
}

}  // namespace varnel
