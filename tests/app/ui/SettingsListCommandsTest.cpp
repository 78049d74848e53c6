// The settings list commands from their real actions over a real frame: each opens its list, saves
// its setup file after OK (department codes however their list closed) and nothing after Cancel; a
// site list the site setup cannot keep is put back as the file holds it, the scales told nothing; the
// setup password guards price zones, departments and users only; the rules follow the setup right,
// batch mode and the department and group switch.
#include "app/ui/SettingsListCommands.h"

#include "FrameCommandsFixture.h"
#include "QueuedJobs.h"
#include "app/SetupCommands.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/SetupCommandWindows.h"
#include "settings/MasterScale.h"
#include "settings/OperatorList.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <filesystem>

namespace varnel {
namespace {

class SettingsListCommandsTest : public test::FrameCommandsFixture {
protected:
    SettingsListCommandsTest()
    {
        ShowPluListMenus(m_window);
        RegisterSetupCommands(m_frame, m_window, m_document);
        RegisterSettingsListCommands(m_frame, m_window, m_document);
        m_commands.UpdateActions();
    }

    struct Run {
        std::vector<std::string> shown;  // the modal windows, in order
        bool generalSaved;
        bool siteSaved;
    };
    // Triggers the command and answers each modal window with `key` (the password with its OK).
    Run Trigger(std::uint32_t command, Qt::Key key, const char* password = nullptr)
    {
        Run run;
        const std::function<void(QWidget&)> answer = [&](QWidget& modal) {
            run.shown.push_back(modal.objectName().toStdString());
            if (modal.objectName() == "enterPasswordDialog" && password != nullptr) {
                QTest::keyClicks(test::Child<QLineEdit>(modal, "password"), password);
                test::WhenModalShows(answer);
                QTest::mouseClick(test::Child<QAbstractButton>(modal, "ok"), Qt::LeftButton);
                return;
            }
            if (key == Qt::Key_Enter)
                QTest::mouseClick(test::Child<QAbstractButton>(modal, "ok"), Qt::LeftButton);
            else
                QTest::keyClick(&modal, key);
        };
        test::WhenModalShows(answer);
        m_commands.Action(command)->trigger();
        run.generalSaved = std::filesystem::exists(m_frame.GetGeneralSetupPath());
        run.siteSaved = std::filesystem::exists(m_frame.GetSiteSetupPath());
        std::filesystem::remove(m_frame.GetGeneralSetupPath());
        std::filesystem::remove(m_frame.GetSiteSetupPath());
        return run;
    }

    // In the list: Add, the entry's fields typed and OK.
    static void AddThroughEntry(QWidget& list, const std::vector<std::pair<const char*, const char*>>& fields)
    {
        test::WhenModalShows([fields](QWidget& entry) {
            for (const auto& [field, text] : fields) QTest::keyClicks(test::Child<QLineEdit>(entry, field), text);
            QTest::mouseClick(test::Child<QAbstractButton>(entry, "ok"), Qt::LeftButton);
        });
        QTest::mouseClick(test::Child<QAbstractButton>(list, "add"), Qt::LeftButton);
    }

    MainFrameWindow m_window{m_model, m_commands};
};

TEST_F(SettingsListCommandsTest, EachOpensItsListAndSavesItsSetupFileAfterOk)
{
    struct Case {
        std::uint32_t command;
        const char* dialog;
        bool general;
        bool site;
        bool savedAfterCancel;
    };
    const Case cases[] = {
        {Commands::kOperators, "editOperatorsDialog", false, true, false},
        {Commands::kPriceZones, "editPriceZonesDialog", true, false, false},
        {Commands::kDepartments, "editDeptSettingsDialog", false, true, false},
        {Commands::kUsers, "editUsersDialog", false, true, false},
        {Commands::kUserProfiles, "editUsersDialog", false, true, false},
        {Commands::kDeptCodes, "editDeptCodesDialog", true, false, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.command);
        EXPECT_TRUE(m_commands.Action(entry.command)->isEnabled());
        const Run ok = Trigger(entry.command, Qt::Key_Enter);
        EXPECT_EQ(ok.shown, std::vector<std::string>{entry.dialog});
        EXPECT_EQ(ok.generalSaved, entry.general);
        EXPECT_EQ(ok.siteSaved, entry.site);
        const Run cancelled = Trigger(entry.command, Qt::Key_Escape);
        EXPECT_EQ(cancelled.shown, std::vector<std::string>{entry.dialog});
        EXPECT_EQ(cancelled.generalSaved, entry.general && entry.savedAfterCancel);
        EXPECT_FALSE(cancelled.siteSaved);
    }
    m_frame.GeneralSetup().m_market = MarketNewZealand;  // whose Setup menu holds Host Interface
    m_window.UpdateMenuBar();
    QMenu* setup = test::Child<QMenu>(*m_window.menuBar(), "setupMenu");
    ASSERT_NE(setup, nullptr);
    emit setup->aboutToShow();
    const QList<QAction*> menu = setup->actions();
    const auto at = [&](std::uint32_t command) { return menu.indexOf(m_commands.Action(command)); };
    EXPECT_EQ(at(Commands::kOptions), 0);
    EXPECT_LT(at(Commands::kOptions), at(Commands::kDeptCodes));
    EXPECT_LT(at(Commands::kDeptCodes), at(Commands::kUsers));
    EXPECT_LT(at(Commands::kUsers), at(Commands::kUserProfiles));
    EXPECT_LT(at(Commands::kUserProfiles), at(Commands::kDepartments));
    EXPECT_LT(at(Commands::kDepartments), at(Commands::kPriceZones));
    EXPECT_LT(at(Commands::kPriceZones), at(Commands::kHostInterface));
    EXPECT_EQ(at(Commands::kOperators), -1);  // the Scales menu's
}

// The four site lists as text: "operator 5 Anna", "user boss", "profile Clerk", "department 1 Deli*"
// (the current one marked).
std::vector<std::string> SiteListsOf(CMainFrame& frame)
{
    std::vector<std::string> lines;
    for (const auto& [id, op] : frame.Operators().GetOperators())
        lines.push_back("operator " + std::to_string(id) + " " + op->m_name);
    for (std::size_t i = 0; i < frame.Access().m_users.GetCount(); ++i)
        lines.push_back("user " + frame.Access().m_users.GetAt(i).m_name);
    for (std::size_t i = 0; i < frame.UserProfiles().GetCount(); ++i)
        lines.push_back("profile " + frame.UserProfiles().GetAt(i).m_name);
    for (const auto& department : frame.Departments().GetDepartments())
        lines.push_back("department " + std::to_string(department->m_id) + " " + department->m_name +
                        (department.get() == frame.Departments().GetCurrent() ? "*" : ""));
    return lines;
}

// The list closes with the site setup file refusing every write: the user is told (61265), the list
// in memory is put back as the file holds it, so that a later save made for anything else does not
// write the change, and the scales were told of nothing.
TEST_F(SettingsListCommandsTest, AChangeTheSiteSetupCannotKeepIsPutBackAndNeverReachesTheScales)
{
    AddLoopbackBlockScale(9, 1, 10);  // never started: what is queued stays in its queue
    OpenNewDatabase();
    auto op = std::make_unique<COperator>();
    op->m_id = 5;
    op->m_name = "Anna";
    m_frame.Operators().SetOperator(std::move(op));
    CUserSetup& boss = m_frame.Access().m_users.Add(std::make_unique<CUserSetup>());
    boss.m_name = "boss";
    boss.m_tablePermission[kSetupTable] = AccessView | AccessUpdate | AccessDelete;
    auto deli = std::make_unique<CMasterScale>();
    deli->m_id = 1;
    deli->m_name = "Deli";
    deli->m_scales.push_back(std::make_unique<CScaleDef>(1, 1));
    m_frame.Departments().Add(std::move(deli));
    m_frame.Departments().SetCurrent(1);
    const std::vector<std::string> kept = SiteListsOf(m_frame);
    ASSERT_EQ(kept, (std::vector<std::string>{"operator 5 Anna", "user boss", "department 1 Deli*"}));

    const auto add = [](std::vector<std::pair<const char*, const char*>> fields) {
        return [fields](QWidget& list) { AddThroughEntry(list, fields); };
    };
    struct Case {
        std::uint32_t command;
        std::function<void(QWidget& list)> change;
        std::vector<MessageId> told;
    };
    const Case cases[] = {
        {Commands::kOperators, add({{"operatorId", "7"}, {"name", "Bob"}}), {61265}},
        {Commands::kUsers, add({{"name", "ann"}}), {61265}},
        {Commands::kUserProfiles, add({{"name", "Clerk"}}), {61265}},
        // The current department, deleted (61306 answered Yes).
        {Commands::kDepartments,
         [](QWidget& list) { QTest::mouseClick(test::Child<QAbstractButton>(list, "delete"), Qt::LeftButton); },
         {61306, 61265}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        RefuseSiteSetupSavesFromNow();
        m_frame.Links().ClearQueues(nullptr, false, false);
        m_prompt.m_ids.clear();
        test::WhenModalShows([&c](QWidget& list) {
            c.change(list);
            QTest::mouseClick(test::Child<QAbstractButton>(list, "ok"), Qt::LeftButton);
        });
        m_commands.Action(c.command)->trigger();
        EXPECT_EQ(m_prompt.m_ids, c.told);
        EXPECT_EQ(SiteListsOf(m_frame), kept);
        EXPECT_TRUE(test::QueuedJobs(m_frame.Links(), 1).empty());
        const std::unique_ptr<CMainFrame> reloaded = SavedAgainAndReloaded();
        EXPECT_EQ(SiteListsOf(*reloaded), kept);
    }
}

// Escape closes a list as Cancel: what the list changed is put back, nothing is saved, and the scales
// hear nothing of it.
TEST_F(SettingsListCommandsTest, AListClosedWithEscapeKeepsNothingOfItsChanges)
{
    AddLoopbackBlockScale(9, 1, 10);  // never started: what is queued stays in its queue
    OpenNewDatabase();
    test::WhenModalShows([](QWidget& list) {
        AddThroughEntry(list, {{"operatorId", "7"}, {"name", "Bob"}});
        QTest::keyClick(&list, Qt::Key_Escape);
    });
    m_commands.Action(Commands::kOperators)->trigger();
    EXPECT_TRUE(m_frame.Operators().GetOperators().empty());
    EXPECT_TRUE(test::QueuedJobs(m_frame.Links(), 1).empty());
    EXPECT_FALSE(std::filesystem::exists(m_frame.GetSiteSetupPath()));
}

TEST_F(SettingsListCommandsTest, TheSetupPasswordGuardsPriceZonesDepartmentsAndUsers)
{
    m_frame.GeneralSetup().m_setupPasswordInUse = 1;
    m_frame.GeneralSetup().m_setupPassword = {'S', 'E', 'C', 'R', 'E', 'T', 0};
    for (const std::uint32_t command : {Commands::kPriceZones, Commands::kDepartments, Commands::kUsers}) {
        SCOPED_TRACE(command);
        const Run refused = Trigger(command, Qt::Key_Escape);
        EXPECT_EQ(refused.shown, std::vector<std::string>{"enterPasswordDialog"});
        EXPECT_FALSE(refused.generalSaved || refused.siteSaved);
        const Run passed = Trigger(command, Qt::Key_Enter, "SECRET");
        ASSERT_EQ(passed.shown.size(), 2u);
        EXPECT_EQ(passed.shown[0], "enterPasswordDialog");
        EXPECT_TRUE(passed.generalSaved || passed.siteSaved);
    }
    for (const std::uint32_t command : {Commands::kOperators, Commands::kUserProfiles, Commands::kDeptCodes}) {
        SCOPED_TRACE(command);
        const Run run = Trigger(command, Qt::Key_Enter);
        ASSERT_EQ(run.shown.size(), 1u);
        EXPECT_NE(run.shown[0], "enterPasswordDialog");
    }
}

TEST_F(SettingsListCommandsTest, EnabledBySetupRightBatchModeAndTheDepartmentAndGroupSwitch)
{
    const std::uint32_t all[] = {Commands::kOperators, Commands::kPriceZones, Commands::kDepartments,
                                 Commands::kUsers,     Commands::kUserProfiles, Commands::kDeptCodes};
    const auto enabled = [&] {
        m_commands.UpdateActions();
        std::vector<std::uint32_t> on;
        for (const std::uint32_t command : all)
            if (m_commands.Action(command)->isEnabled()) on.push_back(command);
        return on;
    };
    m_frame.GeneralSetup().m_noDeptGroupSearchFamily10 = 1;
    EXPECT_EQ(enabled(), (std::vector<std::uint32_t>{Commands::kOperators, Commands::kPriceZones, Commands::kDepartments,
                                                     Commands::kUsers, Commands::kUserProfiles}));
    m_frame.GeneralSetup().m_noDeptGroupSearchFamily10 = 0;

    OpenNewDatabase();
    ASSERT_TRUE(m_document.GetDatabase().BeginBatch(m_dir.File("changes.bch"), "", false));
    EXPECT_EQ(enabled(), (std::vector<std::uint32_t>{Commands::kDepartments, Commands::kUsers, Commands::kUserProfiles,
                                                     Commands::kDeptCodes}));
    ASSERT_TRUE(m_document.GetDatabase().EndBatch());

    auto user = std::make_unique<CUserSetup>();
    user->m_tablePermission.fill(0);
    m_frame.GetUserList()->Add(std::move(user));
    m_frame.GetUserList()->SetCurrentUser(0);
    EXPECT_TRUE(enabled().empty());
}

}  // namespace
}  // namespace varnel
