// The setup copy and schedule commands against real setup and schedule files in a temporary site.
#include "app/SetupFileCommands.h"

#include "AutomationSite.h"
#include "FrameSiteFixture.h"
#include "ScriptedCommsDialogs.h"
#include "SimulatedSite.h"
#include "app/ScheduleCommands.h"
#include "comms/manager/CommsBusyForm.h"
#include "db/site/LinkRoles.h"
#include "support/FaultWalk.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

namespace varnel::test {
namespace {

// Builds on FrameSiteTest, which supplies the site, its frame, the scripted prompt and UI, and the
// temporary directory. Each helper works through a second CMainFrame rooted in the same directory,
// so writing or reading a copy never touches the frame the commands act on.
class SetupFileCommandsTest : public FrameSiteTest {
protected:
    // A ".set" file whose "Max. PLU No." is `maxPluNo`, written by another frame of the site.
    void WriteGeneralSetupCopy(const std::string& name, std::uint32_t maxPluNo)
    {
        CMainFrame source(dir.Path() + "/", RealFileSystem(), clock);
        source.GeneralSetup().m_maxPluNo = maxPluNo;
        ASSERT_TRUE(source.SaveGeneralSetup(File(name)));
    }
    // A ".sit" file with one department, written by another frame of the site.
    void WriteSiteSetupCopy(const std::string& name, const std::string& department)
    {
        CMainFrame source(dir.Path() + "/", RealFileSystem(), clock);
        // The site setup carries the event-log settings, so the copy gets a log file of its own;
        // loading it then still leaves general events logged.
        LogGeneralEventsTo(source, File("events.log"));
        // Department 1 is what the load tests look up with GetNameById(1); a frame that never took
        // the copy gives "" for it.
        auto entry = std::make_unique<CMasterScale>();
        entry->m_id = 1;
        entry->m_name = department;
        source.Departments().Add(std::move(entry));
        ASSERT_TRUE(source.SaveSiteSetup(File(name)));
    }
    // EXPECT rather than ASSERT keeps the helper returning a value. On a failed load it returns
    // the reader's starting value, and the caller's comparison then reports the difference.
    std::uint32_t MaxPluNoOf(const std::string& path)
    {
        CMainFrame reader(dir.Path() + "/", RealFileSystem(), clock);
        EXPECT_TRUE(reader.LoadGeneralSetup(path));
        return reader.GetGeneralSetup().m_maxPluNo;
    }
};

// Taken means the frame holds the file's value. Kept means the frame's own general setup path,
// read back by a fresh frame, holds it too. Told and logged means one kGeneralSetupLoaded message
// and one event-log line, and the single file request pins the chooser's .set filter.
TEST_F(SetupFileCommandsTest, ALoadedGeneralSetupIsTakenKeptLoggedAndTold)
{
    WriteGeneralSetupCopy("store.set", 4321);
    prompt.QueueSaveName(File("store.set"));

    EXPECT_TRUE(OnLoadGeneralSetup(site));
    EXPECT_EQ(frame.GetGeneralSetup().m_maxPluNo, 4321u);
    EXPECT_EQ(MaxPluNoOf(frame.GetGeneralSetupPath()), 4321u);
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{kGeneralSetupLoaded}));
    EXPECT_NE(EventLogText().find("Loaded setup from file"), std::string::npos);
    ASSERT_EQ(prompt.m_fileRequests.size(), 1u);
    EXPECT_EQ(prompt.m_fileRequests[0].filter, "Setup Files (*.set) |*.set|All Files (*.*)|*.*||");
}

// Each case runs both load commands with a setup password set, so the password is asked first, and
// a refusal ends a command before any chooser. In every case Max. PLU No. stays at the untouched
// frame's 999999, and neither of the frame's setup files is created.
TEST_F(SetupFileCommandsTest, ARefusedPasswordCancelledChooserOrDamagedFileChangesNothing)
{
    WriteGeneralSetupCopy("store.set", 4321);
    test::WriteWholeFile(File("damaged.set"), "not a setup");
    struct Case {
        const char* name;
        bool passwordEntered;
        std::optional<std::string> chosen;
        bool chooserShown;
    };
    const Case cases[] = {
        {"password refused", false, File("store.set"), false},
        {"chooser cancelled", true, std::nullopt, true},
        {"damaged file", true, File("damaged.set"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSetupPassword("pw");
        ui.m_passwordEntered = c.passwordEntered;
        prompt.m_fileRequests.clear();
        prompt.m_ids.clear();
        // Names are queued only when a chooser will be shown, one for each of the two commands.
        // Queued in the refused case, they would stay in the queue for the next case's choosers.
        if (c.chooserShown) {
            prompt.QueueSaveName(c.chosen);
            prompt.QueueSaveName(c.chosen);
        }

        EXPECT_FALSE(OnLoadGeneralSetup(site));
        EXPECT_FALSE(OnLoadSiteSetup(site));
        EXPECT_EQ(frame.GetGeneralSetup().m_maxPluNo, 999999u);
        EXPECT_FALSE(std::filesystem::exists(frame.GetGeneralSetupPath()));
        EXPECT_FALSE(std::filesystem::exists(frame.GetSiteSetupPath()));
        EXPECT_EQ(std::count(prompt.m_ids.begin(), prompt.m_ids.end(), kGeneralSetupLoaded), 0);
        EXPECT_EQ(!prompt.m_fileRequests.empty(), c.chooserShown);
        EXPECT_EQ(ui.m_passwordsAsked.back(), "pw");
    }
}

TEST_F(SetupFileCommandsTest, ASchedulerKeepsItsScheduleFileAcrossAGeneralSetupLoad)
{
    WriteGeneralSetupCopy("store.set", 4321);
    frame.GetRun().options.mode = RunMode::Scheduler;
    frame.GetRun().schedulePath = File("night.sch");
    prompt.QueueSaveName(File("store.set"));

    EXPECT_TRUE(OnLoadGeneralSetup(site));
    EXPECT_EQ(frame.GetRun().schedulePath, File("night.sch"));
}

TEST_F(SetupFileCommandsTest, ALoadedSiteSetupIsTakenLoggedAndToldAndTheLinksStayStoppedWithoutADatabase)
{
    WriteSiteSetupCopy("store.sit", "Deli");
    // linksStarted is set by hand, so the last check sees the load turn it off. Nothing in this
    // site starts the new links again.
    frame.GetRun().linksStarted = true;
    prompt.QueueSaveName(File("store.sit"));

    EXPECT_TRUE(OnLoadSiteSetup(site));
    EXPECT_EQ(frame.Departments().GetNameById(1), "Deli");
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{kSiteSetupLoaded}));
    EXPECT_NE(EventLogText().find("Loaded site setup from file : " + File("store.sit")), std::string::npos);
    EXPECT_FALSE(frame.GetRun().linksStarted);
}

// The site's one link (1, scale 11) runs against a simulated scale on loopback TCP, in the middle of a
// transfer: the scale holds its answer to the poll the links start with until the test lets it go.
class SetupLoadWhileLinksRunTest : public SetupFileCommandsTest {
protected:
    // The hook runs before each answer of the simulated scale. Only the first call, which swaps
    // m_holding to false, signals m_held and then blocks on m_released; every later answer goes
    // straight out. SetUp waits up to 60 s for that first hold, so each test starts with the links
    // started and a transfer in flight.
    void SetUp() override
    {
        scale.Sim().SetFaults([this](ScaleFaults& faults) {
            faults.beforeAnswer = [this] {
                if (!m_holding.exchange(false)) return;
                m_held.set_value();
                m_released.wait();
            };
        });
        frame.GeneralSetup().m_usePing = 0;
        frame.Links().Add(scale.MakeLink(1, 11, SystemClock(), pinger));
        EXPECT_TRUE(frame.Links().StartLinks(nullptr, LinkRoles::Of(frame), false));
        ASSERT_EQ(m_held.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
        ASSERT_TRUE(frame.Links().IsBusy());
    }
    void TearDown() override
    {
        // The link held in the hook can finish only once m_released is ready, so it is released
        // before the links are stopped.
        Release();
        (void)frame.Links().StopLinks(false);
    }

    // The scale answers: the transfer runs to its end.
    void Release()
    {
        // A promise's value can be set only once. The flag lets both the Comms Busy answer and
        // TearDown call this, and the second call does nothing.
        if (!m_releasedOnce.exchange(true)) m_release.set_value();
    }
    // "Comms Busy" as the user leaves it: Cancel at once, or waiting (the transfer let go) until the
    // links are idle and the dialog closes itself.
    void AnswerCommsBusy(bool wait)
    {
        // With wait, the scale is let go, and OnTimer is driven every 10 ms for up to 6000 ticks,
        // about 60 s, until the form records an outcome. The answer is that outcome, or false if
        // the dialog never closed. Without wait, the form is cancelled at once and the answer is
        // false.
        dialogs.commsBusy = [this, wait](CommsBusyForm& form) {
            ++commsBusyShown;
            if (!wait) {
                form.OnCancel();
                return false;
            }
            Release();
            for (int tick = 0; tick < 6000 && !form.GetOutcome(); ++tick) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                form.OnTimer();
            }
            return form.GetOutcome().value_or(false);
        };
    }
    std::vector<std::uint16_t> LinkIds() const
    {
        std::vector<std::uint16_t> ids;
        for (const auto& link : frame.Links().GetLinks()) ids.push_back(link->m_linkId);
        return ids;
    }
    // A general setup of the old kind (version 220), which holds the site's links: this one to the same
    // scale as link 2, scale 12.
    void WriteOldGeneralSetupCopy(const std::string& name)
    {
        // Same simulated scale, but id 2 and scale 12, so the checks can tell the file's link from
        // the running link 1. The dynamic_cast throws std::bad_cast if MakeLink's link is not a
        // socket link.
        const std::unique_ptr<CIdEnqLink> link = scale.MakeLink(2, 12, SystemClock(), pinger);
        WriteOldGeneralSetup(File(name), dynamic_cast<CIdEnqSocketLink&>(*link));
    }

    ScriptedPinger pinger;
    SimulatedScale scale{Transport::Tcp, nullptr};
    ScriptedCommsDialogs dialogs;
    int commsBusyShown = 0;

private:
    std::atomic<bool> m_holding{true};
    std::promise<void> m_held;
    std::promise<void> m_release;
    // Declared after m_release, whose future it takes, because members are built in declaration
    // order. Sharing the future lets the hook wait on it apart from the promise.
    std::shared_future<void> m_released = m_release.get_future().share();
    std::atomic<bool> m_releasedOnce{false};
};

// Loading an old general setup replaces the site's links as loading a site setup does: each asks
// "Comms Busy" first, in the scheduler too, and its Cancel leaves the running transfer, the links and
// every setting as they were.
TEST_F(SetupLoadWhileLinksRunTest, ALoadThatReplacesTheLinksAsksCommsBusyFirstAndItsCancelChangesNothing)
{
    WriteOldGeneralSetupCopy("old.set");
    WriteSiteSetupCopy("store.sit", "Deli");
    struct Case {
        const char* name;
        bool (*run)(FrameCommandSite&);
        const char* file;
        RunMode mode;
    };
    const Case cases[] = {
        {"old general setup", &OnLoadGeneralSetup, "old.set", RunMode::Normal},
        {"old general setup in the scheduler", &OnLoadGeneralSetup, "old.set", RunMode::Scheduler},
        {"site setup", &OnLoadSiteSetup, "store.sit", RunMode::Normal},
    };
    AnswerCommsBusy(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commsBusyShown = 0;
        prompt.m_ids.clear();
        frame.GetRun().options.mode = c.mode;
        frame.GetRun().schedulePath = File("night.sch");
        prompt.QueueSaveName(File(c.file));

        // Each check is against what the file would have brought. The old general setup sets
        // m_onlineComms to 1 and the version to 220, as the waiting test shows, and the site setup
        // names department 1. None of that may appear, and the transfer must still be in flight.
        EXPECT_FALSE(c.run(site));
        EXPECT_EQ(commsBusyShown, 1);
        EXPECT_EQ(LinkIds(), std::vector<std::uint16_t>{1});
        EXPECT_TRUE(frame.Links().IsStarted());
        EXPECT_TRUE(frame.Links().IsBusy());  // the transfer goes on
        EXPECT_EQ(frame.GetGeneralSetup().m_onlineComms, 0);
        EXPECT_EQ(frame.GetSetupVersion(), kGeneralSetupVersion);
        EXPECT_EQ(frame.Departments().GetNameById(1), "");
        EXPECT_TRUE(prompt.m_ids.empty());
        EXPECT_EQ(frame.GetRun().schedulePath, File("night.sch"));
        EXPECT_FALSE(std::filesystem::exists(frame.GetGeneralSetupPath()));
        EXPECT_EQ(EventLogText().find("Loaded"), std::string::npos);
    }
}

// Waiting lets the scale answer, so the transfer ends, the dialog closes itself and the load goes
// on. The running link 1 gives way to the file's link 2, which is started again, and the file's
// version 220 and online-comms setting are taken.
TEST_F(SetupLoadWhileLinksRunTest, AnOldGeneralSetupWaitsInCommsBusyForTheTransferAndThenRunsTheFilesLinks)
{
    WriteOldGeneralSetupCopy("old.set");
    AnswerCommsBusy(true);
    prompt.QueueSaveName(File("old.set"));

    EXPECT_TRUE(OnLoadGeneralSetup(site));
    EXPECT_EQ(commsBusyShown, 1);
    EXPECT_EQ(LinkIds(), std::vector<std::uint16_t>{2});
    EXPECT_TRUE(frame.Links().IsStarted());
    EXPECT_EQ(frame.GetGeneralSetup().m_onlineComms, 1);
    EXPECT_EQ(frame.GetSetupVersion(), 220u);
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{kGeneralSetupLoaded}));
}

// A general setup of today's layout holds no links: it loads without a question, and the transfer
// runs on through it.
TEST_F(SetupLoadWhileLinksRunTest, AGeneralSetupOfTodaysLayoutLoadsWithoutAskingAndLeavesTheLinksRunning)
{
    WriteGeneralSetupCopy("store.set", 4321);
    // The cancelling answer is installed anyway. Had this load asked, it would have been refused
    // and commsBusyShown would read 1.
    AnswerCommsBusy(false);
    prompt.QueueSaveName(File("store.set"));

    EXPECT_TRUE(OnLoadGeneralSetup(site));
    EXPECT_EQ(commsBusyShown, 0);
    EXPECT_EQ(frame.GetGeneralSetup().m_maxPluNo, 4321u);
    EXPECT_EQ(LinkIds(), std::vector<std::uint16_t>{1});
    EXPECT_TRUE(frame.Links().IsStarted());
    EXPECT_TRUE(frame.Links().IsBusy());
}

// The first run makes the expected bytes. Each faulted run starts from the old text and must end
// with the file holding one of the two copies whole, and the command's result says which. When a
// fault fired yet the save succeeded, kMsgSetupSavedNotSynced comes before any saved message. The
// general setup save has no saved message of its own here; the site setup save shows
// kSiteSetupSaved.
TEST_F(SetupFileCommandsTest, ASaveThatFailsAnywhereLeavesOneCopyWholeAndIsReportedSavedOnlyWhenTheFileHoldsIt)
{
    struct Command {
        const char* name;
        bool (*run)(FrameCommandSite&);
        const char* file;
        std::vector<MessageId> savedMessages;
    };
    const Command commands[] = {
        {"general setup", &OnSaveGeneralSetup, "copy.set", {}},
        {"site setup", &OnSaveSiteSetup, "copy.sit", {kSiteSetupSaved}},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        const std::string old = "the old copy";
        prompt.QueueSaveName(File(command.file));
        ASSERT_TRUE(command.run(site));
        const std::string saved = test::ReadWholeFile(File(command.file));
        bool succeeded = false;
        // Every file call from the nth on fails, for each n in turn, until a save runs through with
        // no fault left to fire.
        test::WalkEveryFailingCall(
            [&](std::uint64_t n, bool persistent) {
                test::WriteWholeFile(File(command.file), old);
                prompt.m_ids.clear();
                prompt.QueueSaveName(File(command.file));
                fs.FailAt(n, persistent);
                succeeded = command.run(site);
                const bool fired = fs.Fired();
                fs.FailAt(0);
                // Either copy whole, never a mix. A fault after the new copy took the old one's place (the
                // directory's sync) leaves the new one, which is then what was saved: told as not yet
                // confirmed by the disk.
                const std::string now = test::ReadWholeFile(File(command.file));
                EXPECT_EQ(succeeded, now == saved);
                if (succeeded) {
                    std::vector<MessageId> told = command.savedMessages;
                    if (fired) told.insert(told.begin(), kMsgSetupSavedNotSynced);
                    EXPECT_EQ(prompt.m_ids, told);
                } else {
                    EXPECT_EQ(now, old);
                    for (const MessageId message : command.savedMessages)
                        EXPECT_EQ(std::count(prompt.m_ids.begin(), prompt.m_ids.end(), message), 0);
                }
                // A run in which no fault fired ends the walk. succeeded then holds that clean
                // run's result, which the last check needs to be true.
                return fired;
            },
            200, {true});
        EXPECT_TRUE(succeeded);
    }
}

TEST_F(SetupFileCommandsTest, AnOpenedScheduleBecomesTheScheduleFileAndOneThatDoesNotLoadLeavesNone)
{
    // The saving frame keeps the schedule open, so it is closed first; otherwise the open would be
    // refused as in use.
    ASSERT_TRUE(frame.SaveSchedule(File("night.sch")));
    frame.CloseScheduleFile();
    test::WriteWholeFile(File("bad.sch"), "junk");

    prompt.QueueSaveName(File("night.sch"));
    EXPECT_TRUE(OnOpenSchedule(site));
    EXPECT_EQ(frame.GetRun().schedulePath, File("night.sch"));
    EXPECT_NE(EventLogText().find("Loaded schedule setup from file"), std::string::npos);
    EXPECT_EQ(ui.m_titleUpdates, 1);

    prompt.QueueSaveName(File("bad.sch"));
    // The junk file is refused with 61365. The refusal also clears the path the previous open set
    // and updates the title a second time.
    EXPECT_FALSE(OnOpenSchedule(site));
    EXPECT_EQ(frame.GetRun().schedulePath, "");
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{61365}));
    EXPECT_EQ(ui.m_titleUpdates, 2);

    prompt.QueueSaveName(std::nullopt);
    frame.GetRun().schedulePath = File("night.sch");
    EXPECT_FALSE(OnOpenSchedule(site));
    EXPECT_EQ(frame.GetRun().schedulePath, File("night.sch"));
}

TEST_F(SetupFileCommandsTest, ANewScheduleAsksAboutUnsavedChangesAndSavesThemOnYes)
{
    struct Case {
        const char* name;
        bool modified;
        MessageAnswer answer;
        bool saved;
    };
    const Case cases[] = {
        {"unchanged", false, MessageAnswer::Yes, false},
        {"changed, kept", true, MessageAnswer::Yes, true},
        {"changed, dropped", true, MessageAnswer::No, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(File("night.sch"));
        FrameRun& run = frame.GetRun();
        run.schedulePath = File("night.sch");
        run.scheduleModified = c.modified;
        prompt.m_ids.clear();
        // Only changed schedules get an answer queued. The message check below proves that no
        // question was asked in the unchanged case.
        if (c.modified) prompt.QueueAnswer(c.answer);

        EXPECT_TRUE(OnNewSchedule(site));
        EXPECT_EQ(prompt.m_ids.empty(), !c.modified);
        EXPECT_EQ(std::filesystem::exists(File("night.sch")), c.saved);
        EXPECT_EQ(run.schedulePath, "");
        EXPECT_FALSE(run.scheduleModified);
        EXPECT_FALSE(frame.IsScheduleFileOpen());
    }
}

// A cancelled chooser keeps the changes marked unsaved and the path empty. A named file is saved,
// clears the mark and becomes the schedule path, and the last request pins the .sch filter.
TEST_F(SetupFileCommandsTest, SavingAScheduleWithoutAFileAsksForOneAndACancelKeepsTheChanges)
{
    FrameRun& run = frame.GetRun();
    run.scheduleModified = true;

    prompt.QueueSaveName(std::nullopt);
    EXPECT_FALSE(OnSaveSchedule(site));
    EXPECT_TRUE(run.scheduleModified);
    EXPECT_EQ(run.schedulePath, "");

    prompt.QueueSaveName(File("day.sch"));
    EXPECT_TRUE(OnSaveSchedule(site));
    EXPECT_FALSE(run.scheduleModified);
    EXPECT_EQ(run.schedulePath, File("day.sch"));
    EXPECT_TRUE(std::filesystem::exists(File("day.sch")));
    EXPECT_EQ(prompt.m_fileRequests.back().filter, "Schedule Files (*.sch) |*.sch|All Files (*.*)|*.*||");
}

}  // namespace
}  // namespace varnel::test
