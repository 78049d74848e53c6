// The PLU range profile, log view, keyboard template and wrapping machine commands in a temporary site.
#include "app/ToolCommands.h"

#include "FrameSiteFixture.h"
#include "ScriptedCommsDialogs.h"
#include "app/SetupFiles.h"
#include "comms/filelink/Qd47FdSettingsForm.h"
#include "db/plu/PluDefTb.h"
#include "settings/SettingsMessages.h"
#include "settings/UserSetup.h"
#include "support/RecordingProgramRunner.h"
#include "support/RecordingTextViewer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

// Each helper rebuilds part of the fixture's frame before a command runs. Starts reduces a range
// list to the m_from of each range, so the expectations can compare short vectors such as {1} and
// {1, 500}.
class ToolCommandsTest : public FrameSiteTest {
protected:
    // Logs in a user with these setup rights and, when `profile` is not empty, that profile file.
    void LogIn(std::uint8_t setupRights, const std::string& profile)
    {
        auto user = std::make_unique<CUserSetup>();
        // All table permissions start at zero, so the setup table's entry alone decides whether
        // the command may view or update.
        user->m_tablePermission.fill(0);
        user->m_tablePermission[kSetupTable] = setupRights;
        // An empty path means the user keeps no profile of their own, and a stored profile then
        // goes to the site setup file instead, as the first test's expectations require.
        user->m_useProfile = profile.empty() ? 0 : 1;
        user->m_profileFile = profile;
        CUserSetupList& users = frame.Access().m_users;
        users.Add(std::move(user));
        // The user is appended last, so GetCount() - 1 makes exactly that user current.
        // StartWithOldRanges has emptied the list before each LogIn, so in these tests it is the
        // only user.
        users.SetCurrentUser(users.GetCount() - 1);
    }
    // No setup or profile file, no users, and the site's range 1-9 the active one.
    void StartWithOldRanges()
    {
        // Both files are removed so the existence checks after the command can tell which one it
        // wrote. std::filesystem::remove on a missing file returns false and does not throw.
        std::filesystem::remove(frame.GetSiteSetupPath());
        std::filesystem::remove(File("ann.prf"));
        AccessSettings& access = frame.Access();
        access.m_users.RemoveAll();
        // The site list is replaced rather than appended to, so the 500-599 range a previous loop
        // pass stored is gone before 1-9 is added.
        access.m_sitePluRanges = CPluRangeList();
        access.m_sitePluRanges.Append(CPluRange(1, 9, "old"));
        access.ResetPluRanges();
    }
    // The list order is kept: ranges 1-9 and 500-599 give {1, 500}.
    static std::vector<std::uint32_t> Starts(const CPluRangeList& ranges)
    {
        std::vector<std::uint32_t> starts;
        for (std::size_t i = 0; i < ranges.GetCount(); ++i) starts.push_back(ranges.GetAt(i).m_from);
        return starts;
    }
};

TEST_F(ToolCommandsTest, TheProfileIsStoredOnlyAfterThePasswordOkAndTheRightAndWhereTheUserKeepsIt)
{
    struct Case {
        const char* name;
        bool passwordEntered;
        bool ok;
        std::uint8_t rights;
        bool withProfile;
        bool stored;
        std::vector<MessageId> messages;
    };
    // Only the refused password keeps the dialog from opening. Cancel and the missing AccessUpdate
    // right both open it but store nothing, and only the missing right expects a message. The last
    // two cases store, to the site setup file or to the user's own profile file.
    const Case cases[] = {
        {"password refused", false, true, AccessView | AccessUpdate, false, false, {}},
        {"cancelled", true, false, AccessView | AccessUpdate, false, false, {}},
        {"no update right", true, true, AccessView, false, false, {61328}},
        {"the site's profile", true, true, AccessView | AccessUpdate, false, true, {}},
        {"the user's profile", true, true, AccessView | AccessUpdate, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same ranges and files, so a profile stored by an earlier case
        // cannot make a later one look stored.
        StartWithOldRanges();
        AccessSettings& access = frame.Access();
        LogIn(c.rights, c.withProfile ? File("ann.prf") : "");
        SetSetupPassword("pw");
        ui.m_passwordEntered = c.passwordEntered;
        int dialogs = 0;
        // The scripted dialog always adds 500-599 before answering OK or Cancel. The call count
        // shows the dialog opens only once the password is entered.
        ui.m_editProfile = [&](PluRangeProfileForm& form) {
            ++dialogs;
            form.Add(500, 599, "new");
            return c.ok;
        };
        // Clearing the prompts means only this case's messages are compared.
        prompt.m_ids.clear();

        EXPECT_EQ(OnEditPluRangeProfile(site), c.stored);
        EXPECT_EQ(dialogs, c.passwordEntered ? 1 : 0);
        EXPECT_EQ(prompt.m_ids, c.messages);
        const std::vector<std::uint32_t> old{1};
        const std::vector<std::uint32_t> edited{1, 500};
        EXPECT_EQ(Starts(access.m_activePluRanges), c.stored ? edited : old);
        // Active ranges change whenever the profile is stored. The site list and the site setup
        // file change only when the user has no profile file of their own.
        EXPECT_EQ(Starts(access.m_sitePluRanges), c.stored && !c.withProfile ? edited : old);
        EXPECT_EQ(std::filesystem::exists(frame.GetSiteSetupPath()), c.stored && !c.withProfile);
        EXPECT_EQ(std::filesystem::exists(File("ann.prf")), c.stored && c.withProfile);
        EXPECT_EQ(EventLogText().find("PLU range profile") != std::string::npos, c.stored);
        // Removing the log keeps one case's event from satisfying the next case's check.
        std::filesystem::remove(File("events.log"));
    }
}

TEST_F(ToolCommandsTest, AProfileThatCannotBeSavedIsNotTakenUpAndTheDialogRunsAgainOnWhatWasTyped)
{
    for (const bool withProfile : {false, true}) {
        for (const bool savedOnRetry : {false, true}) {
            SCOPED_TRACE(std::string(withProfile ? "the user's profile" : "the site's profile") +
                         (savedOnRetry ? ", saved on the retry" : ", cancelled after the failure"));
            StartWithOldRanges();
            std::filesystem::remove(File("events.log"));
            AccessSettings& access = frame.Access();
            LogIn(AccessView | AccessUpdate, withProfile ? File("ann.prf") : "");
            std::vector<std::vector<std::uint32_t>> shown;
            // The first showing adds a range and arms a write failure before answering OK. Every
            // later showing lifts the failure and answers as the case says.
            ui.m_editProfile = [&](PluRangeProfileForm& form) {
                shown.push_back(Starts(form.GetRanges()));
                if (shown.size() == 1) {
                    form.Add(500, 599, "new");
                    fs.FailAt(1, true);  // the file cannot be written
                    return true;
                }
                // FailAt(0) is what the last test uses for the writable case, so an OK on this
                // showing lets the save succeed.
                fs.FailAt(0);
                return savedOnRetry;
            };
            prompt.m_ids.clear();

            EXPECT_EQ(OnEditPluRangeProfile(site), savedOnRetry);
            const std::vector<std::uint32_t> old{1};
            const std::vector<std::uint32_t> edited{1, 500};
            // The second showing starts from what was typed, {1, 500}, not from the stored {1}, so
            // the user's edit survives the failed save.
            EXPECT_EQ(shown, (std::vector<std::vector<std::uint32_t>>{old, edited}));
            // Exactly one save-error message appears in both branches; a successful retry adds no
            // message and neither does a cancel.
            EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{kMsgSetupSaveError});
            EXPECT_EQ(Starts(access.m_activePluRanges), savedOnRetry ? edited : old);
            EXPECT_EQ(Starts(access.m_sitePluRanges), savedOnRetry && !withProfile ? edited : old);
            EXPECT_EQ(EventLogText().find("PLU range profile") != std::string::npos, savedOnRetry);
        }
    }
}

TEST_F(ToolCommandsTest, TheLogViewsShowTheirLinesAndACancelledChoiceShowsNothing)
{
    // The viewer collects the paths the commands show; m_shown grows by one for each view.
    RecordingTextViewer viewer;
    frame.EventLog().WriteEvent(EventGeneral, "first");

    OnViewWholeLog(site);
    ASSERT_EQ(viewer.m_shown.size(), 1u);
    // The whole-log view shows a file whose text must contain the event just written.
    EXPECT_NE(ReadWholeFile(viewer.m_shown[0]).find("first"), std::string::npos);

    ui.m_selectLogRange = [](LogViewRangeForm&) { return false; };
    EXPECT_FALSE(OnViewLogRange(site));
    EXPECT_EQ(viewer.m_shown.size(), 1u);

    // Choosing today's range and OK produces a second shown view.
    ui.m_selectLogRange = [](LogViewRangeForm& form) {
        form.TodayOnly();
        return true;
    };
    EXPECT_TRUE(OnViewLogRange(site));
    EXPECT_EQ(viewer.m_shown.size(), 2u);
}

TEST_F(ToolCommandsTest, TheKeyboardTemplateProgramStartsFromTheProgramsDirectory)
{
    RecordingProgramRunner runner;
    EXPECT_TRUE(OnKeyboardTemplate());
    ASSERT_EQ(runner.m_started.size(), 1u);
    EXPECT_EQ(runner.m_started[0].program, "KBDPRT");
    // The directory expected is the parent of the running program's own path.
    EXPECT_EQ(runner.m_started[0].directory, std::filesystem::path(GetProgramPath()).parent_path().string());
    // When the runner reports a failure to start, the command returns false.
    runner.m_fail = true;
    EXPECT_FALSE(OnKeyboardTemplate());
}

TEST_F(ToolCommandsTest, TheWrappingMachineLinkAsksFirstAndACancelledDirectoryServesNothing)
{
    // The working directory is saved so the end of the test can check that the command leaves it
    // as it was.
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::remove_all(frame.GetScaleDataDirectory());

    // With no database open the command still recreates the scale data directory. It offers the
    // directory chooser starting there, and the chooser's cancel leaves it returning false.
    EXPECT_FALSE(OnSerialComms(site));
    EXPECT_TRUE(std::filesystem::is_directory(frame.GetScaleDataDirectory()));
    EXPECT_TRUE(prompt.m_ids.empty()) << "no database: nothing to save first";
    EXPECT_EQ(ui.m_directoryStarts, (std::vector<std::string>{frame.GetScaleDataDirectory()}));

    ASSERT_TRUE(document->OpenDatabase(File("shop.pld")));
    // Answering No to the save question stops the command before any directory is asked for.
    prompt.QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(OnSerialComms(site));
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{kSaveAsQd47}));

    // The export given up: nothing was saved to send from.
    prompt.m_ids.clear();
    prompt.QueueAnswer(MessageAnswer::Yes);
    EXPECT_FALSE(OnSerialComms(site));
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{kSaveAsQd47});
    // Giving up the export must not leave the process in another working directory.
    EXPECT_EQ(std::filesystem::current_path().string(), cwd);
}

TEST_F(ToolCommandsTest, TheWrappingMachineLinkSaysTheDataIsSavedOnlyWhenTheExportWroteIt)
{
    ASSERT_TRUE(document->OpenDatabase(File("shop.pld")));
    CPluDefRec row;
    // One saved PLU record, number 5, gives the export something to write.
    document->GetPluTable()->InitNewPlu(5, row);
    ASSERT_TRUE(document->SavePluRecord(row, 5, true));
    ScriptedCommsDialogs dialogs;
    dialogs.qd47FdSettings = [](Qd47FdSettingsForm& form) { return form.SetFileNumber("3"); };
    for (const bool writable : {false, true}) {
        SCOPED_TRACE(writable ? "written" : "the files cannot be written");
        std::filesystem::remove_all(frame.GetScaleDataDirectory());
        prompt.m_ids.clear();
        prompt.QueueAnswer(MessageAnswer::Yes);
        // Arming the failure only in the unwritable pass makes the export's file write fail, and
        // FailAt(0) after the call keeps the next pass writable.
        fs.FailAt(writable ? 0 : 1, true);
        EXPECT_FALSE(OnSerialComms(site));
        fs.FailAt(0);
        // The command returns false in both passes, so only the messages tell the outcomes apart.
        // After a written export come 61272 and kSpecifyDirectoryNext; after a failed write comes
        // the file-open error and nothing after it.
        const std::vector<MessageId> expected = writable
                                                    ? std::vector<MessageId>{kSaveAsQd47, 61272, kSpecifyDirectoryNext}
                                                    : std::vector<MessageId>{kSaveAsQd47, kMsgFileOpenError};
        EXPECT_EQ(prompt.m_ids, expected);
    }
}

}  // namespace
}  // namespace varnel::test
