// The site list editors opened over the real main frame's lists and driven through their widgets:
// what they change is the frame's (an operator held is queued on the frame's links and logged once
// released); the
// operator picker opens on the operator named; the department list asks for a current department and
// posts "Change Department", whose dialog makes it current; a department's database chooser starts on the
// format of the site's database.
#include "app/ui/SiteListWindows.h"

#include "FrameCommandsFixture.h"
#include "SimulatedSite.h"
#include "app/ui/FrameCommandWindows.h"
#include "app/ui/MainFrameWindow.h"
#include "settings/MasterScale.h"
#include "settings/OperatorList.h"
#include "settings/SettingsListChanges.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace varnel {
namespace {

class SiteListWindowsTest : public test::FrameCommandsFixture {
protected:
    // These helpers drive a dialog through its children's object names: Click presses a named push
    // button, Type replaces a line edit's text, and Rows reads the list widget's item texts in
    // order.
    static void Click(const QWidget& dialog, const char* button)
    {
        QTest::mouseClick(test::Child<QPushButton>(dialog, button), Qt::LeftButton);
    }
    static void Type(const QWidget& dialog, const char* field, const QString& text)
    {
        QLineEdit* edit = test::Child<QLineEdit>(dialog, field);
        // Selecting all first means the typed text replaces what the field held rather than adding
        // to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static QStringList Rows(const QWidget& dialog)
    {
        QStringList rows;
        const QListWidget* list = test::Child<QListWidget>(dialog, "list");
        for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
        return rows;
    }
    // In the list dialog: Add, the entry filled by `fill` and OK.
    static void AddThroughEntry(const QWidget& list, std::function<void(QWidget& entry)> fill)
    {
        // The entry's callback is queued before Add is clicked, so it is ready for the entry
        // dialog that Add opens. fill is moved into the callback, which owns it from then on.
        test::WhenModalShows([fill = std::move(fill)](QWidget& entry) {
            fill(entry);
            Click(entry, "ok");
        });
        Click(list, "add");
    }
    void AddDepartment(std::uint16_t id, const char* name)
    {
        auto department = std::make_unique<CMasterScale>();
        department->m_id = id;
        department->m_name = name;
        // The caller chooses the id, and no department is made current here.
        m_frame.Departments().Add(std::move(department));
    }

    SettingsListChanges m_changes{m_frame.EventLog()};  // the lists' lines, not looked at
};

TEST_F(SiteListWindowsTest, OperatorsAddedAreTheFramesQueuedAndLoggedOnceReleasedAndThePickerOpensOnTheOneNamed)
{
    // A scale on a link that is not started, with on-line comms on: changes wait in its queue.
    test::ScriptedPinger pinger;
    // The link is never started, so jobs queued for scale 11 stay waiting and IsDataWaiting can
    // report them.
    auto link = std::make_unique<CIdEnqSocketLink>(SystemClock(), RealFileSystem(), pinger);
    link->m_linkId = 1;
    link->m_enabled = true;
    auto scale = std::make_unique<CLinkScale>();
    scale->m_scaleNo = 11;
    scale->m_enabled = true;
    link->m_scales.push_back(std::move(scale));
    m_frame.Links().Add(std::move(link));
    // On-line comms make released changes queue for the scales, and general logging to events.log
    // lets the released lines be read back from that file.
    m_frame.GeneralSetup().m_onlineComms = 1;
    m_frame.EventLog().LoggingOn = 1;
    m_frame.EventLog().LogGeneral = 1;
    m_frame.EventLog().LogFile = m_dir.File("events.log");
    OpenNewDatabase();

    test::WhenModalShows([](QWidget& list) {
        for (const auto& [id, name] : {std::pair{"7", "Ann"}, std::pair{"3", "Bo"}})
            AddThroughEntry(list, [id = id, name = name](QWidget& entry) {
                // The init-captures copy each pair's strings into the entry callback. Operator 7
                // is added first, then 3.
                Type(entry, "operatorId", id);
                Type(entry, "name", name);
            });
        Click(list, "ok");
    });
    SettingsListChanges changes(m_frame.EventLog());
    // After OK the operators are already in the frame's list, but nothing is queued on the links
    // until changes.Release runs.
    EXPECT_TRUE(RunOperatorSettings(m_frame, changes, nullptr));
    ASSERT_NE(m_frame.Operators().Find(7), nullptr);
    EXPECT_EQ(m_frame.Operators().Find(7)->m_name, "Ann");
    ASSERT_NE(m_frame.Operators().Find(3), nullptr);
    EXPECT_FALSE(m_frame.Links().IsDataWaiting(nullptr));
    // Release queues the changes on the frame's links and writes one log line per operator, such
    // as "ID=7 : Ann".
    changes.Release(m_frame.Operators(), m_frame, m_frame.GetGeneralSetup());
    EXPECT_TRUE(m_frame.Links().IsDataWaiting(nullptr));
    const std::string log = test::ReadWholeFile(m_dir.File("events.log"));
    EXPECT_NE(log.find("ID=7 : Ann"), std::string::npos) << log;
    EXPECT_NE(log.find("ID=3 : Bo"), std::string::npos) << log;

    QString selected;
    QString okText;
    bool addEnabled = true;
    // The picker opens selected on the operator named, 7, shown as "07  Ann"; its OK reads
    // "Select" and Add is disabled. Choosing row 0 returns 3, because Bo with id 3 is listed
    // before Ann with id 7. Escape returns no operator.
    test::WhenModalShows([&](QWidget& list) {
        selected = test::Child<QListWidget>(list, "list")->currentItem()->text();
        okText = test::Child<QPushButton>(list, "ok")->text();
        addEnabled = test::Child<QPushButton>(list, "add")->isEnabled();
        test::Child<QListWidget>(list, "list")->setCurrentRow(0);
        Click(list, "ok");
    });
    EXPECT_EQ(PickOperator(m_frame, 7, nullptr), std::optional<std::uint16_t>(3));
    EXPECT_EQ(selected, "07  Ann");
    EXPECT_EQ(okText, "Select");
    EXPECT_FALSE(addEnabled);
    test::WhenModalShows([](QWidget& list) { QTest::keyClick(&list, Qt::Key_Escape); });
    EXPECT_EQ(PickOperator(m_frame, 7, nullptr), std::nullopt);
}

TEST_F(SiteListWindowsTest, WithoutACurrentDepartmentTheListAsksForOneAndMarksTheOneChosen)
{
    AddDepartment(1, "Deli");
    AddDepartment(2, "Meat");
    MainFrameWindow window(m_model, m_commands);
    int changeDepartment = 0;
    // A counting handler registered under kChangeDepartmentCommand lets the test see whether that
    // command was posted and run.
    m_commands.Register(kChangeDepartmentCommand, "Change &Department", [&changeDepartment] { ++changeDepartment; });
    m_commands.UpdateActions();

    QStringList rows;
    test::WhenModalShows([&rows](QWidget& list) {
        rows = Rows(list);
        Click(list, "ok");
    });
    // With no current department, OK raises message 61327 and posts Change Department. The handler
    // runs only once events are processed, so the count is 0 before ProcessEvents and 1 after it.
    EXPECT_TRUE(RunDepartments(m_frame, m_changes, window));
    EXPECT_EQ(rows, (QStringList{"Deli", "Meat"}));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61327});
    EXPECT_EQ(changeDepartment, 0);  // posted, run once the window takes its events
    test::ProcessEvents();
    EXPECT_EQ(changeDepartment, 1);

    test::WhenModalShows([](QWidget& dialog) {
        // Row 1 is Meat, id 2, which ChooseCurrentDepartment then makes current.
        test::Child<QListWidget>(dialog, "list")->setCurrentRow(1);
        Click(dialog, "select");
    });
    QtFrameCommandUi frameUi(m_frame, m_host, window, m_document);
    EXPECT_TRUE(frameUi.ChooseCurrentDepartment(m_frame.Departments()));
    EXPECT_EQ(m_frame.Departments().GetCurrentId(), 2);

    m_prompt.m_ids.clear();
    test::WhenModalShows([&rows](QWidget& list) {
        rows = Rows(list);
        Click(list, "ok");
    });
    EXPECT_TRUE(RunDepartments(m_frame, m_changes, window));
    // The current department is marked with a trailing "*". With one current, no prompt is raised
    // and nothing is posted, so the count stays at 1.
    EXPECT_EQ(rows, (QStringList{"Deli", "Meat*"}));
    EXPECT_TRUE(m_prompt.m_ids.empty());
    test::ProcessEvents();
    EXPECT_EQ(changeDepartment, 1);
}

// A department's database is one the site has: its chooser starts on the format of the last database
// used, a .pld, though new databases are SQLite files.
TEST_F(SiteListWindowsTest, TheDepartmentsDatabaseChooserStartsOnTheFormatOfTheSitesDatabase)
{
    AddLoopbackBlockScale(1, 1, 10);  // a department needs a scale to be edited
    AddDepartment(1, "Deli");
    m_frame.Departments().SetCurrent(1);
    // The default format is set to 1, yet the chooser is expected to follow the .pld extension of
    // the last database path.
    m_frame.GeneralSetup().m_defaultDatabaseFormat = 1;
    m_frame.SetLastDatabasePath(m_dir.File("Varnel.pld"));
    MainFrameWindow window(m_model, m_commands);
    // The save-name request is answered with no name, so the entry keeps its database.
    // m_fileRequests records each request's title, default extension and file name.
    m_prompt.QueueSaveName(std::nullopt);
    test::WhenModalShows([](QWidget& list) {
        test::WhenModalShows([](QWidget& entry) {
            Click(entry, "change");
            Click(entry, "cancel");
        });
        auto* departments = test::Child<QListWidget>(list, "list");
        // The first row is clicked at its centre in the viewport, so the selection comes from a
        // real click before Edit is pressed.
        QTest::mouseClick(departments->viewport(), Qt::LeftButton, {},
                          departments->visualItemRect(departments->item(0)).center());
        Click(list, "edit");
        Click(list, "ok");
    });
    (void)RunDepartments(m_frame, m_changes, window);
    ASSERT_EQ(m_prompt.m_fileRequests.size(), 1u);
    EXPECT_EQ(m_prompt.m_fileRequests[0].title, "Change Database File");
    EXPECT_EQ(m_prompt.m_fileRequests[0].defaultExtension, "pld");
    EXPECT_EQ(m_prompt.m_fileRequests[0].fileName, "*.pld");
}

TEST_F(SiteListWindowsTest, ProfilesPriceZonesAndDepartmentCodesAreTheFrames)
{
    QString title;
    test::WhenModalShows([&title](QWidget& list) {
        title = list.windowTitle();
        AddThroughEntry(list, [](QWidget& sheet) { Type(sheet, "name", "Clerk"); });
        Click(list, "ok");
    });
    // Passing true opens the default user profiles: the window title says so, the profile lands in
    // UserProfiles and the user list stays empty.
    EXPECT_TRUE(RunUserSettings(m_frame, m_changes, true, nullptr));
    EXPECT_EQ(title, "Edit Default User Profiles");
    ASSERT_EQ(m_frame.UserProfiles().GetCount(), 1u);
    EXPECT_EQ(m_frame.UserProfiles().GetAt(0).m_name, "Clerk");
    EXPECT_EQ(m_frame.Access().m_users.GetCount(), 0u);

    test::WhenModalShows([](QWidget& list) {
        AddThroughEntry(list, [](QWidget& entry) {
            Type(entry, "zoneId", "3");
            Type(entry, "name", "City");
        });
        Click(list, "ok");
    });
    EXPECT_TRUE(RunPriceZones(m_frame, m_changes, nullptr));
    // The zone's id, 3, comes from the entry's "zoneId" field.
    EXPECT_TRUE(m_frame.PriceZones().IsDefined(3));

    // Auto-Generate List needs the open database's PLUs.
    OpenNewDatabase();
    std::vector<bool> generateEnabled;
    for (const CPluDefTb* plus :
         {static_cast<const CPluDefTb*>(nullptr), static_cast<const CPluDefTb*>(m_document.GetPluTable())}) {
        test::WhenModalShows([&generateEnabled](QWidget& list) {
            generateEnabled.push_back(test::Child<QPushButton>(list, "autoGenerate")->isEnabled());
            Click(list, "ok");
        });
        EXPECT_TRUE(RunDeptCodes(m_frame, m_changes, plus, nullptr));
    }
    EXPECT_EQ(generateEnabled, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace varnel
