/*
 * Drives RunOptionsCommand against a real CMainFrame that keeps its files in a temporary folder
 * through a fault-injecting file system, with callbacks standing in for the password box, the
 * options sheet and the view refresh. The fixture installs that frame as the main frame and
 * restores the previous one afterwards, while Run records each asked password, each sheet shown
 * and each view update. The tests cover five cases: OK storing and saving the values, cancel or a
 * missing permission changing nothing, a set password being asked before the sheet, links
 * following only a change of the on-line comms flag, and a failed save keeping the old file.
 */
#include "app/OptionsCommand.h"

#include "app/MainFrame.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

class OptionsCommandTest : public ::testing::Test {
protected:
    OptionsCommandTest() { m_previous = SetMainFrame(&m_frame); }
    ~OptionsCommandTest() override
    {
        // Links a test started are stopped first; only then is the previous main frame put back.
        m_frame.Links().StopLinks(false);
        SetMainFrame(m_previous);
    }

    // The command with a sheet that makes `edit` and ends with `ok`.
    bool Run(const std::function<void(OptionsValues&)>& edit, bool ok = true)
    {
        OptionsCommandUi ui;
        ui.enterPassword = [this](const std::string& password) {
            m_passwordsAsked.push_back(password);
            return m_passwordRight;
        };
        // Captures edit and ok by reference, which holds because these callbacks live only as long
        // as this Run call.
        ui.runSheet = [&](OptionsValues& values) {
            ++m_sheets;
            edit(values);
            return ok;
        };
        ui.updateViews = [this] { ++m_viewUpdates; };
        return RunOptionsCommand(m_frame, {}, ui);
    }
    void LogInWithoutSetupUpdate()
    {
        // A user with no permission on any table except view on the setup table is made current,
        // so the command may not update the setup.
        auto user = std::make_unique<CUserSetup>();
        user->m_tablePermission.fill(0);
        user->m_tablePermission[kSetupTable] = AccessView;
        m_frame.GetUserList()->Add(std::move(user));
        m_frame.GetUserList()->SetCurrentUser(0);
    }

    test::TempDir m_dir;
    test::RecordingPrompt m_prompt;
    test::FaultInjectingFileSystem m_fs;
    // Declared after m_dir and m_fs, which it uses, so they are built before it; the trailing
    // slash makes the folder a path prefix.
    CMainFrame m_frame{m_dir.Path() + "/", m_fs};
    IMainFrame* m_previous = nullptr;
    std::vector<std::string> m_passwordsAsked;
    bool m_passwordRight = true;
    int m_sheets = 0;
    int m_viewUpdates = 0;
};

TEST_F(OptionsCommandTest, OkStoresEverythingSavesBothSetupsAndSaysSo)
{
    // With family 7 the sheet opens at index 6, and OK with that index left alone stores family 6.
    m_frame.GeneralSetup().m_defaultScaleFamily = 7;
    EXPECT_TRUE(Run([](OptionsValues& values) {
        EXPECT_EQ(values.systemTypeIndex, 6);
        values.setup.m_market = MarketChina;
        values.setup.m_maxStoreNo = 42;
        values.log.KeepDays = 90;
        values.backupFolder = "/srv/backups";
        values.priceZoneFields = {1005, 1006};
        values.keyBlocks[0].fill(3);
    }));
    const CGeneralSetup& setup = m_frame.GetGeneralSetup();
    EXPECT_EQ(setup.m_defaultScaleFamily, 6);
    EXPECT_EQ(setup.m_maxStoreNo, 42);
    EXPECT_EQ(m_frame.EventLog().KeepDays, 90);
    EXPECT_EQ(m_frame.GetBackupDirectory(), "/srv/backups");
    EXPECT_EQ(m_frame.PriceZoneFields(), (std::vector<std::uint16_t>{1005, 1006}));
    // Filling key block 0 with 3 reaches table 0 from its second entry on, while entry 0 stays 0.
    EXPECT_EQ(m_frame.KeyTypes().Get()->m_tables[0][0], 0);
    EXPECT_EQ(m_frame.KeyTypes().Get()->m_tables[0][1], 3);
    // The font set follows the new market at once.
    EXPECT_FALSE(m_frame.GetSystemDoubleByteFlag());
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{31472}));
    EXPECT_EQ(m_viewUpdates, 1);

    // A second frame on the default file system reads both files back, showing they were written
    // to disk.
    CMainFrame reloaded(m_dir.Path() + "/");
    ASSERT_TRUE(reloaded.LoadGeneralSetup(m_frame.GetGeneralSetupPath()));
    ASSERT_TRUE(reloaded.LoadSiteSetup(m_frame.GetSiteSetupPath()));
    EXPECT_EQ(reloaded.GetGeneralSetup().m_maxStoreNo, 42);
    EXPECT_EQ(reloaded.EventLog().KeepDays, 90);
}

TEST_F(OptionsCommandTest, CancelOrARefusedPermissionChangesNothing)
{
    const CGeneralSetup before = m_frame.GetGeneralSetup();
    const auto edit = [](OptionsValues& values) { values.setup.m_maxStoreNo = 42; };
    // The first run ends the sheet with Cancel and the second is refused before storing. Across
    // both runs only one message appears and no setup file is written.
    EXPECT_FALSE(Run(edit, false));
    LogInWithoutSetupUpdate();
    EXPECT_FALSE(Run(edit));
    EXPECT_EQ(m_frame.GetGeneralSetup().ToRecord(), before.ToRecord());
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61328}));
    EXPECT_FALSE(m_fs.Exists(m_frame.GetGeneralSetupPath()));
    EXPECT_EQ(m_viewUpdates, 0);
}

TEST_F(OptionsCommandTest, ThePasswordIsAskedFirstWhenTheSetupIsProtected)
{
    m_frame.GeneralSetup().m_setupPasswordInUse = 1;
    // The stored password is a zero-terminated char array that the user is asked for as "owl"; a
    // wrong answer ends the command before the sheet runs.
    m_frame.GeneralSetup().m_setupPassword = {'o', 'w', 'l', 0};
    m_passwordRight = false;
    EXPECT_FALSE(Run([](OptionsValues&) {}));
    EXPECT_EQ(m_passwordsAsked, (std::vector<std::string>{"owl"}));
    EXPECT_EQ(m_sheets, 0);
    m_passwordRight = true;
    EXPECT_TRUE(Run([](OptionsValues&) {}));
    EXPECT_EQ(m_sheets, 1);
}

TEST_F(OptionsCommandTest, OnLineCommsStartsAndStopsTheLinksOnlyWhenItChanges)
{
    m_frame.GeneralSetup().m_onlineComms = 0;
    // Returns a sheet edit that sets on-line comms to the given value.
    const auto online = [](bool on) { return [on](OptionsValues& values) { values.setup.m_onlineComms = on; }; };
    Run(online(true));
    EXPECT_TRUE(m_frame.Links().IsStarted());
    // Left on: nothing is started again, even links someone stopped meanwhile.
    m_frame.Links().StopLinks(false);
    Run(online(true));
    EXPECT_FALSE(m_frame.Links().IsStarted());
    // Once the links are started by hand, switching the option off stops them and also stores 0.
    EXPECT_TRUE(m_frame.Links().StartLinks(nullptr, LinkRoles::Of(m_frame), false));
    Run(online(false));
    EXPECT_FALSE(m_frame.Links().IsStarted());
    EXPECT_EQ(m_frame.GetGeneralSetup().m_onlineComms, 0);
}

TEST_F(OptionsCommandTest, AFailingSaveSaysSoAndLeavesTheOldFile)
{
    // Writes a first copy so there is an old file for the failing save to leave in place.
    ASSERT_TRUE(m_frame.SaveGeneralSetup(m_frame.GetGeneralSetupPath()));
    const std::string before = test::ReadWholeFile(m_frame.GetGeneralSetupPath());
    // File-system calls fail persistently from the first on; FailAt(0) switches faults off before
    // the file is read back.
    m_fs.FailAt(1, true);
    Run([](OptionsValues& values) { values.setup.m_maxStoreNo = 42; });
    m_fs.FailAt(0);
    EXPECT_EQ(test::ReadWholeFile(m_frame.GetGeneralSetupPath()), before);
    // Each file says it was not saved, and nothing says the setup was updated.
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61265, 61265}));
}

}  // namespace
}  // namespace varnel
