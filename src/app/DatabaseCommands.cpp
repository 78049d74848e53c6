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
#include <filesystem>
#include <string_view>
#include <system_error>

namespace varnel {
namespace {

// Message `id`, whose text names no file, with the file (and why, when known) after it.
void ShowNamingFile(MessageId id, const std::string& path, const std::string& reason = {})
{
    std::string text = std::string(GetMessageText(id)) + "\n\n\"" + path + "\"";
    if (!reason.empty()) text += ": " + reason;
    ShowFormattedMessage(id, text);
}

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

// The open database closed (`step` is what the close goes on to) and `path` opened in its place.
SwitchOutcome SwitchTo(FrameCommandSite& site, const std::string& path,
                       StepWithoutData step = StepWithoutData::OpenDatabase)
{
    CVrn3Doc& document = site.document;
    if (document.IsDatabaseOpen()) {
        if (!document.SaveModified(step)) return SwitchOutcome::Stayed;
        document.OnCloseDocument();
    }
    const bool opened = document.OnOpenDocument(path);
    site.ui.UpdateTitles();
    return opened ? SwitchOutcome::Opened : SwitchOutcome::NotOpened;
}

// What Change Department does once the department it goes to is current: a database named, other than
// the open one, opens in its place (made empty first when missing), and batch recording goes on into
// it; the setup flags follow the department and the views are told.
SwitchOutcome OpenCurrentDepartmentDatabase(FrameCommandSite& site)
{
    CVrn3Doc& document = site.document;
    const bool batchMode = document.IsBatchMode();
    const std::string batchFile = document.GetBatchFilePath();
    const std::string path = site.frame.Departments().GetCurrentDatabase();
    if (!path.empty() && !SameFileName(path, document.GetPathName())) {
        if (!site.frame.FileSystem().Exists(path) && !CreateEmptyDatabase(site.frame.FileSystem(), path))
            return SwitchOutcome::NotOpened;
        // A switch the user cancelled leaves the database, and its recording, as they were.
        const SwitchOutcome outcome = SwitchTo(site, path, StepWithoutData::ChangeDepartment);
        if (outcome != SwitchOutcome::Opened) return outcome;
        if (batchMode) {
            document.ContinueBatchMode(batchFile);
            site.ui.UpdateTitles();
        }
    }
    site.frame.RecalcSetupFlags();
    document.UpdateAllViews();
    return SwitchOutcome::Opened;
}

// The path as one file: made absolute from the site and without "." or "..".
std::string NormalPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

// The department whose database the file is (the current one before any other); none when the file is
// no department's.
const CMasterScale* DepartmentOfDatabase(const CMasterScaleList& departments, const std::string& path)
{
    const std::string file = NormalPath(path);
    const auto holds = [&file](const CMasterScale& department) {
        return !department.m_database.empty() && SameFileName(NormalPath(department.m_database), file);
    };
    if (departments.GetCurrent() != nullptr && holds(*departments.GetCurrent())) return departments.GetCurrent();
    for (const auto& department : departments.GetDepartments())
        if (holds(*department)) return department.get();
    return nullptr;
}

// A recent file while the site has departments: it opens with its department, as Change Department
// opens it, or not at all (under the current department every later send would go to that one's scales).
SwitchOutcome OpenRecentDepartmentDatabase(FrameCommandSite& site, const std::string& path)
{
    CMasterScaleList& departments = site.frame.Departments();
    const CMasterScale* department = DepartmentOfDatabase(departments, path);
    if (department == nullptr) {
        ShowFormattedMessage(kRecentDatabaseOfNoDepartment, FormatMessage(kRecentDatabaseOfNoDepartment, path.c_str()));
        return SwitchOutcome::Stayed;
    }
    PreviousDepartment previous(departments);
    departments.SetCurrent(department->m_id);
    const SwitchOutcome outcome = OpenCurrentDepartmentDatabase(site);
    if (outcome == SwitchOutcome::Opened) previous.KeepChoice();
    return outcome;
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
            ShowNamingFile(kMsgFileNotSaved, path, locked.GetError().message);
            return false;
        }
        held = std::move(*locked);
    }
    CPluDatabase database(fs);
    database.CreateAllTables();
    if (database.Create(path)) return true;
    ShowNamingFile(kMsgFileNotSaved, path, database.GetLastErrorText());
    return false;
}

bool SwitchDatabase(FrameCommandSite& site, const std::string& path)
{
    return SwitchTo(site, path) == SwitchOutcome::Opened;
}

std::vector<std::string> OfferedRecentFiles(const CMainFrame& frame)
{
    std::vector<std::string> files = frame.GetRun().recentFiles.Files();
    const CMasterScaleList& departments = frame.Departments();
    if (!departments.GetDepartments().empty())
        std::erase_if(files, [&departments](const std::string& file) {
            return DepartmentOfDatabase(departments, file) == nullptr;
        });
    return files;
}

bool OpenRecentDatabase(FrameCommandSite& site, const std::string& path)
{
    RecentFileList& recent = site.frame.GetRun().recentFiles;
    const CMasterScaleList& departments = site.frame.Departments();
    const bool byDepartment = !departments.GetDepartments().empty();
    // The open would make an empty database in the place of one that was moved or removed.
    if (!site.frame.FileSystem().Exists(path)) {
        recent.Remove(path);
        const CMasterScale* department = byDepartment ? DepartmentOfDatabase(departments, path) : nullptr;
        if (department == nullptr)
            ShowFormattedMessage(kRecentDatabaseGone, FormatMessage(kRecentDatabaseGone, path.c_str()));
        else
            ShowFormattedMessage(
                kRecentDepartmentDatabaseGone,
                FormatMessage(kRecentDepartmentDatabaseGone, path.c_str(), department->m_name.c_str()));
        return false;
    }
    const SwitchOutcome outcome = byDepartment ? OpenRecentDepartmentDatabase(site, path) : SwitchTo(site, path);
    if (outcome == SwitchOutcome::NotOpened) recent.Remove(path);
    return outcome == SwitchOutcome::Opened;
}

bool ReplaceWithEmptyDatabase(FrameCommandSite& site, const std::string& path)
{
    CVrn3Doc& document = site.document;
    const std::string previous = document.GetPathName();
    if (document.IsDatabaseOpen()) {
        if (!document.SaveModified(StepWithoutData::OpenDatabase)) return false;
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
        ShowNamingFile(kDepartmentDatabaseMissing, path);
        return false;
    }
    if (SwitchTo(site, path, StepWithoutData::ChangeDepartment) != SwitchOutcome::Opened) return false;
    previous.KeepChoice();
    return true;
}

bool OnChangeDepartment(FrameCommandSite& site)
{
    if (!site.document.IsDatabaseOpen()) return false;
    CMasterScaleList& departments = site.frame.Departments();
    PreviousDepartment previous(departments);
    if (!site.ui.ChooseCurrentDepartment(departments) || departments.GetCurrent() == nullptr) return false;
    if (OpenCurrentDepartmentDatabase(site) != SwitchOutcome::Opened) return false;
    previous.KeepChoice();
    return true;
}

}  // namespace varnel
