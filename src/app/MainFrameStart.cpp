// The main frame's creation steps, in the Windows design's order.
#include "app/MainFrameStart.h"

#include "app/DefaultFieldDefs.h"
#include "app/MainFrame.h"
#include "app/StartLogin.h"
#include "app/WindowPlacement.h"
#include "db/plu/PluTableRegistry.h"
#include "keyboards/KeyboardTb.h"
#include "platform/DirectoryListing.h"
#include "platform/Profile.h"
#include "platform/UserPrompt.h"
#include "scaledata/ScaleDataTables.h"

#include <cstddef>
#include <filesystem>
#include <optional>

namespace varnel {
namespace {

constexpr MessageId kSchedulerNotAllowed = 61343;
constexpr MessageId kNewPasswordNotKept = 91190;
constexpr std::uint16_t kFreshSiteCommsLogKilobytes = 1024;

bool Exists(const CMainFrame& frame, const std::string& path)
{
    return frame.FileSystem().Exists(path);
}

// What an installation's default general setup carries beside the field definitions: reports in a
// readable size, weeks starting on Monday.
void SetFreshSiteReportDefaults(CGeneralSetup& setup)
{
    constexpr std::uint16_t kReportFontPoints = 10;
    constexpr std::uint16_t kMonday = 1;
    setup.m_reportFontSize = kReportFontPoints;
    setup.m_startDayOfWeek = kMonday;
}

// A fresh site has neither setup file yet: it starts from the default records, with the PLU fields
// its default family's records and the PLU edit window need and the production fields its reports
// print, written now. One file without the other
// is a damaged site, left for the load to report.
bool WriteDefaultSetupsOnAFreshSite(CMainFrame& frame)
{
    if (Exists(frame, frame.GetGeneralSetupPath()) || Exists(frame, frame.GetSiteSetupPath())) return true;
    AddFreshSitePluFieldDefs(frame.FieldDefs(FieldDefMap::Plu));
    AddFreshSiteProdFieldDefs(frame.FieldDefs(FieldDefMap::Production));
    SetFreshSiteReportDefaults(frame.GeneralSetup());
    // A link's comms log is emptied at each start while its size limit is 0: a store's log survives
    // a restart up to this size.
    frame.GeneralSetup().m_maxCommsLogSize = kFreshSiteCommsLogKilobytes;
    return frame.SaveGeneralSetup(frame.GetGeneralSetupPath()) && frame.SaveSiteSetup(frame.GetSiteSetupPath());
}

bool LoadSetupFiles(CMainFrame& frame)
{
    if (!WriteDefaultSetupsOnAFreshSite(frame)) return false;
    bool loaded = false;
    if (const auto old = frame.CheckOldSetupFile()) {
        loaded = frame.LoadGeneralSetup(*old);
        if (loaded) frame.SaveGeneralSetup(frame.GetGeneralSetupPath());
    }
    if (!loaded && !frame.LoadGeneralSetup(frame.GetGeneralSetupPath())) return false;
    return frame.GetSetupVersion() <= 220 || frame.LoadSiteSetup(frame.GetSiteSetupPath());
}

// A site without a schedule yet starts an empty one under this name in its working directory; the
// first save makes the file.
constexpr const char* kDefaultScheduleFile = "Varnel.sch";

bool LoadScheduleAtStart(CMainFrame& frame, FrameRun& run)
{
    const CommandLineSwitches& switches = run.options.switches;
    frame.Links().ClearQueues(nullptr, false, false);
    if (!switches.scheduleFile.empty()) run.schedulePath = switches.scheduleFile;
    if (run.schedulePath.empty()) run.schedulePath = frame.GetWorkingDirectory() + kDefaultScheduleFile;
    // A schedule file not made yet is an empty schedule under its name; only a file that is there and
    // cannot be read is reported, and then its name is dropped so that no save overwrites it.
    bool inUse = false;
    if (Exists(frame, run.schedulePath) && frame.LoadSchedule(run.schedulePath, inUse, !switches.runSchedule) != 0) {
        run.schedulePath.clear();
        if (switches.runSchedule && inUse) {
            frame.WriteEvent(EventGeneral, GetMessageText(kScheduleInUse));
            return false;
        }
    }
    if (!run.schedulePath.empty()) {
        std::error_code ignored;
        run.schedulePath = std::filesystem::absolute(run.schedulePath, ignored).string();
    }
    frame.Departments().SetCurrent(0);
    return true;
}

// A password changed at the login is kept in the site setup. When the file cannot keep it, the user is
// told so after the save's own message, and the password `asRead` (the users as the file holds them)
// has stays the logged-in user's, so that no later save writes the one the user was told was not kept.
void KeepChangedPassword(CMainFrame& frame, const CUserSetupList& asRead)
{
    if (frame.SaveSiteSetup(frame.GetSiteSetupPath())) return;
    CUserSetupList& users = *frame.GetUserList();
    if (const std::optional<std::size_t> user = users.GetCurrentIndex())
        users.GetAt(*user).m_password = asRead.GetAt(*user).m_password;
    ShowMessage(kNewPasswordNotKept);
}

bool LogInUser(CMainFrame& frame, const FrameRun& run, ILoginDialog& login)
{
    CUserSetupList& users = *frame.GetUserList();
    if (users.GetCount() == 0) return true;
    const CUserSetupList asRead = users;
    const LoginOutcome outcome = LogInAtStart(users, frame.GetGeneralSetup(), run.options.switches, login);
    if (!outcome.loggedIn) return false;
    if (std::string database = users.GetDatabase(frame.Departments()); !database.empty()) {
        frame.SetLastDatabasePath(std::move(database));
    }
    if (users.HasPluProfile()) frame.LoadPluRangeProfile(users.GetPluProfile());
    if (outcome.passwordChanged) KeepChangedPassword(frame, asRead);
    if (run.options.mode == RunMode::Scheduler && !users.AllowScheduler()) {
        ShowMessage(kSchedulerNotAllowed);
        return false;
    }
    return true;
}

}  // namespace

bool CreateMainFrame(CMainFrame& frame, ILoginDialog& login)
{
    RegisterPluTables({frame, frame, frame});
    RegisterScaleDataTables({frame, frame, frame});
    RegisterKeyboardTables({frame, frame, frame}, frame.KeyTypes());
    FrameRun& run = frame.GetRun();
    CProfile& profile = *run.profile;
    frame.SetLastDatabasePath(profile.GetProfileString("General", "DbFile"));
    // The links' logs, the compare results and the send files go there from the first send on.
    (void)MakeDirectory(frame.GetScaleDataDirectory());
    if (!LoadSetupFiles(frame)) return false;
    if (run.options.mode == RunMode::Automation) {
        run.schedulePath.clear();
        return true;
    }
    if (!Exists(frame, frame.GetBackupDirectory())) frame.SetBackupDirectory(frame.GetWorkingDirectory() + "Backup");
    run.schedulePath = profile.GetProfileString("Scheduler", "SchedFile");
    run.recentFiles.Load(profile);
    // The PLU list window opens at least this large; a run that shows none saves it back as it was.
    if (const auto searchSize = ReadSearchWindowSize(profile)) run.searchWindowSize = *searchSize;
    if (run.options.mode == RunMode::Scheduler && !LoadScheduleAtStart(frame, run)) return false;
    if (!LogInUser(frame, run, login)) return false;
    frame.RecalcSetupFlags();
    return true;
}

}  // namespace varnel
