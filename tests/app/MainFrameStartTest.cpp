#include "app/MainFrameStart.h"

#include "app/MainFrame.h"
#include "app/StartLogin.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/records/PluRecord.h"
#include "platform/MessageWindow.h"
#include "platform/Profile.h"
#include "settings/LoginForm.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

namespace varnel {
namespace {

using test::ReadWholeFile;
using test::WriteWholeFile;

class CancelledLogin final : public ILoginDialog {
public:
    bool Run(LoginForm&) override
    {
        ++m_shown;
        return false;
    }
    int m_shown = 0;
};

class MainFrameStartTest : public ::testing::Test {
protected:
    MainFrameStartTest()
    {
        m_frame.GetRun().profile = &m_profile;
        m_previous = SetMainFrame(&m_frame);
    }
    ~MainFrameStartTest() override { SetMainFrame(m_previous); }

    void Start(std::vector<std::string> words) { m_frame.GetRun().options = ReadStartOptions(words, nullptr); }
    // A site whose setup files hold one user, written by another frame.
    void WriteSiteWithUser(const char* name, const char* password, bool mayRunScheduler)
    {
        CMainFrame site(m_dir.Path());
        auto user = std::make_unique<CUserSetup>();
        user->m_name = name;
        user->m_password = password;
        user->m_rights[RightScheduler] = mayRunScheduler ? 1 : 0;
        site.GetUserList()->Add(std::move(user));
        ASSERT_TRUE(site.SaveGeneralSetup(site.GetGeneralSetupPath()));
        ASSERT_TRUE(site.SaveSiteSetup(site.GetSiteSetupPath()));
    }

    test::TempDir m_dir;
    test::RecordingPrompt m_prompt;
    CProfile m_profile{RealFileSystem(), m_dir.File("Varnel.ini")};
    CMainFrame m_frame{m_dir.Path()};
    CancelledLogin m_login;
    IMainFrame* m_previous;
};

TEST_F(MainFrameStartTest, AFreshSiteStartsFromTheDefaultSetupFiles)
{
    m_profile.WriteProfileString("General", "DbFile", "/data/Shop.pld");
    Start({});
    ASSERT_TRUE(CreateMainFrame(m_frame, m_login));
    EXPECT_TRUE(m_frame.IsGeneralSetupLoaded());
    EXPECT_TRUE(m_frame.IsSiteSetupLoaded());
    EXPECT_EQ(m_frame.GetLastDatabasePath(), "/data/Shop.pld");
    EXPECT_EQ(m_frame.GetBackupDirectory(), m_dir.Path() + "/Backup");
    // Where the links' logs of a new link go, and kept over a restart.
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.File("ScalesData")));
    EXPECT_GT(m_frame.GetGeneralSetup().m_maxCommsLogSize, 0);
    EXPECT_EQ(m_login.m_shown, 0);
    EXPECT_TRUE(m_prompt.m_ids.empty());
    // Its PLUs can be priced, marked down and put in departments and groups.
    for (const std::uint16_t fieldNo : {1003, 1004, 1005, 1013, 1014, 1015, 1016, 1026, 1035})
        EXPECT_NE(FindFieldDef(fieldNo, m_frame.GetFieldDefMap(FieldDefMap::Plu)), nullptr) << fieldNo;
    // Its reports are printed in 10 points, its weeks start on Monday.
    EXPECT_EQ(m_frame.GetGeneralSetup().m_reportFontSize, 10);
    EXPECT_EQ(m_frame.GetGeneralSetup().m_startDayOfWeek, 1);
}

TEST_F(MainFrameStartTest, AFreshSitesPluFieldsMakeRecordsTheDefaultFamilyTakes)
{
    Start({});
    ASSERT_TRUE(CreateMainFrame(m_frame, m_login));
    ASSERT_EQ(m_frame.GetGeneralSetup().m_defaultScaleFamily, 0);
    CPluDatabase database;
    database.CreateAllTables();
    CPluDefTb& plus = *database.GetPluTable();
    const CLabPropMap& fields = m_frame.GetFieldDefMap(FieldDefMap::Plu);
    // A new PLU as it is made, and one with every displayed field at the largest value it allows.
    for (const bool largest : {false, true}) {
        SCOPED_TRACE(largest ? "largest values" : "new PLU");
        const std::uint32_t number = largest ? 2 : 1;
        auto row = std::make_unique<CPluDefRec>();
        plus.InitNewPlu(number, *row);
        row->SetDesc("\x1B" "C3Apples", plus.GetRoles().Text().chars);
        if (largest)
            for (const auto& [key, definition] : fields)
                if (definition->m_display != 0) (void)SetPluFieldValue(*row, *definition, definition->m_max);
        const std::uint16_t size = row->CalcDataSize();
        ASSERT_TRUE(plus.AddPlu(number, size, std::move(row)));

        std::array<std::uint8_t, 2400> buffer{};
        ScaleRecordOut out{buffer};
        const SiteSettingsPtr settings = m_frame.GetSiteSettings();
        out.settings = settings.get();
        const BuildLock lock = plus.LockRecordBuild();
        EXPECT_TRUE(BuildPluRecord(plus, lock, CLinkScaleSettings{}, number, out)) << out.refusedField;
    }
}

TEST_F(MainFrameStartTest, OneSetupFileWithoutTheOtherEndsTheStartAndStaysAsItWas)
{
    WriteSiteWithUser("ann", "apple", true);
    const std::string site = ReadWholeFile(m_dir.File("SITESETUP.DEF"));
    ASSERT_EQ(std::remove(m_dir.File("GENSETUP.DEF").c_str()), 0);
    Start({});
    EXPECT_FALSE(CreateMainFrame(m_frame, m_login));
    ASSERT_EQ(m_prompt.m_texts.size(), 1u);
    EXPECT_EQ(m_prompt.m_texts[0].rfind("Error loading setup file [" + m_dir.File("GENSETUP.DEF") + "]", 0), 0u);
    EXPECT_FALSE(RealFileSystem().Exists(m_dir.File("GENSETUP.DEF")));
    EXPECT_EQ(ReadWholeFile(m_dir.File("SITESETUP.DEF")), site);
}

TEST_F(MainFrameStartTest, LoginFromTheCommandLineOrTheDialog)
{
    WriteSiteWithUser("ann", "apple", true);
    Start({"/Uann", "/Papple"});
    ASSERT_TRUE(CreateMainFrame(m_frame, m_login));
    EXPECT_EQ(m_frame.GetUserList()->GetCurrentUser()->m_name, "ann");
    EXPECT_EQ(m_login.m_shown, 0);

    // A wrong password falls back to the dialog; cancelling it ends the start.
    CMainFrame second(m_dir.Path());
    second.GetRun().profile = &m_profile;
    second.GetRun().options = ReadStartOptions(std::vector<std::string>{"/Uann", "/Ppear"}, nullptr);
    EXPECT_FALSE(CreateMainFrame(second, m_login));
    EXPECT_EQ(m_login.m_shown, 1);
}

// The user changes the password in the login dialog ("Change Password..."), and the site setup file
// cannot be written: the user is told, after the save's own message, that the new password was not
// kept, and the old one stays, in memory as in the file, so no later save writes the new one.
TEST_F(MainFrameStartTest, ANewPasswordTheSiteSetupCannotKeepIsToldAndTheOldOneStays)
{
    class PasswordChange final : public ILoginDialog {
    public:
        explicit PasswordChange(test::FaultInjectingFileSystem& files) : m_files(files) {}
        bool Run(LoginForm& form) override
        {
            form.Select(0);
            form.SetPassword("apple");
            std::string entry = "pear";
            std::string confirmation = "pear";
            m_files.FailAt(1, true);  // the setup files are read: from here on nothing can be written
            return form.ChangePassword(entry, confirmation);
        }

    private:
        test::FaultInjectingFileSystem& m_files;
    };
    WriteSiteWithUser("ann", "apple", true);
    test::FaultInjectingFileSystem files;
    CMainFrame frame(m_dir.Path(), files);
    frame.GetRun().profile = &m_profile;
    frame.GetRun().options = ReadStartOptions(std::vector<std::string>{}, nullptr);
    PasswordChange login(files);

    ASSERT_TRUE(CreateMainFrame(frame, login));
    files.FailAt(0);
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61265, 91190}));
    const CUserSetup* user = frame.GetUserList()->GetCurrentUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->m_name, "ann");
    EXPECT_EQ(user->m_password, "apple");
    ASSERT_TRUE(frame.SaveSiteSetup(frame.GetSiteSetupPath()));
    CMainFrame reloaded(m_dir.Path());
    ASSERT_TRUE(reloaded.LoadSiteSetup(reloaded.GetSiteSetupPath()));
    ASSERT_EQ(reloaded.GetUserList()->GetCount(), 1u);
    EXPECT_EQ(reloaded.GetUserList()->GetAt(0).m_password, "apple");
}

TEST_F(MainFrameStartTest, TheSchedulerNeedsTheUsersRight)
{
    WriteSiteWithUser("ann", "apple", false);
    Start({"/S", "/R", "/Uann", "/Papple"});
    EXPECT_FALSE(CreateMainFrame(m_frame, m_login));
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61343}));
}

// A schedule file not made yet starts an empty schedule under its name, without a word: on a fresh
// site the default name in the site's directory; the first save makes the file, which the next start
// loads.
TEST_F(MainFrameStartTest, SchedulerModeWithoutAScheduleFileStartsAnEmptyNamedOne)
{
    struct Case {
        const char* name;
        const char* profileEntry;  // "Scheduler"/"SchedFile" as a file of the site; none when null
        const char* expectedFile;
    };
    const Case cases[] = {
        {"fresh site", nullptr, "Varnel.sch"},
        {"the profile's file not made yet", "night.sch", "night.sch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompt.m_ids.clear();
        m_profile.WriteProfileString("Scheduler", "SchedFile", c.profileEntry ? m_dir.File(c.profileEntry) : "");
        CMainFrame frame(m_dir.Path());
        frame.GetRun().profile = &m_profile;
        frame.GetRun().options = ReadStartOptions(std::vector<std::string>{"/S"}, nullptr);
        ASSERT_TRUE(CreateMainFrame(frame, m_login));
        const std::string path = m_dir.File(c.expectedFile);
        EXPECT_EQ(frame.GetRun().schedulePath, path);
        EXPECT_TRUE(m_prompt.m_ids.empty());
        EXPECT_FALSE(std::filesystem::exists(path));

        ASSERT_TRUE(frame.SaveSchedule(frame.GetRun().schedulePath));
        frame.CloseScheduleFile();
        CMainFrame next(m_dir.Path());
        next.GetRun().profile = &m_profile;
        next.GetRun().options = ReadStartOptions(std::vector<std::string>{"/S", path}, nullptr);
        ASSERT_TRUE(CreateMainFrame(next, m_login));
        EXPECT_TRUE(next.IsScheduleFileOpen());
        EXPECT_EQ(next.GetRun().schedulePath, path);
        EXPECT_TRUE(m_prompt.m_ids.empty());
    }
}

// A schedule file that is there but does not load says so (not with /R, which runs unattended) and
// leaves the schedule empty and nameless, so that no save overwrites the file.
TEST_F(MainFrameStartTest, SchedulerModeWithAnUnreadableScheduleRunsWithAnEmptyNamelessOne)
{
    const std::string damaged = m_dir.File("damaged.sch");
    WriteWholeFile(damaged, "not a schedule");
    m_profile.WriteProfileString("Scheduler", "SchedFile", damaged);
    for (const bool unattended : {true, false}) {
        SCOPED_TRACE(unattended ? "/S /R" : "/S");
        m_prompt.m_ids.clear();
        CMainFrame frame(m_dir.Path());
        frame.GetRun().profile = &m_profile;
        std::vector<std::string> words{"/S"};
        if (unattended) words.emplace_back("/R");
        frame.GetRun().options = ReadStartOptions(words, nullptr);
        ASSERT_TRUE(CreateMainFrame(frame, m_login));
        EXPECT_EQ(frame.GetRun().schedulePath, "");
        EXPECT_EQ(m_prompt.m_ids, unattended ? std::vector<MessageId>{} : std::vector<MessageId>{61365});
        EXPECT_EQ(ReadWholeFile(damaged), "not a schedule");
    }
}

class RecordingWindow final : public IMessageWindow {
public:
    void Post(std::uint32_t message, std::uintptr_t, std::intptr_t) override
    {
        if (message == kCommsStateChangedMessage) ++m_posts;
    }
    std::atomic<int> m_posts{0};
};

TEST_F(MainFrameStartTest, CounterChangesPostOnlyWhileTheLinksRun)
{
    RecordingWindow window;
    FrameRun& run = m_frame.GetRun();
    run.window = &window;
    m_frame.IncCommsState(2);
    EXPECT_EQ(window.m_posts, 0);
    EXPECT_EQ(run.activity.Count(2), 1u);
    run.linksStarted = true;
    m_frame.IncCommsState(6);  // no such state: nothing changes, nothing is posted
    EXPECT_EQ(window.m_posts, 0);
    m_frame.DecCommsState(3);  // at 0 it stays 0, and still posts
    EXPECT_EQ(run.activity.Count(3), 0u);
    EXPECT_EQ(window.m_posts, 1);

    std::vector<std::thread> links;
    for (std::uint32_t state : {2u, 3u, 4u}) {
        links.emplace_back([this, state] {
            for (int i = 0; i < 500; ++i) {
                m_frame.IncCommsState(state);
                m_frame.DecCommsState(state);
            }
        });
    }
    for (std::thread& link : links) link.join();
    EXPECT_EQ(window.m_posts, 1 + 3000);
    EXPECT_EQ(run.activity.Count(2), 1u);
    EXPECT_EQ(run.activity.Count(3) + run.activity.Count(4), 0u);
}

}  // namespace
}  // namespace varnel
