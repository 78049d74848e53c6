// The main frame's own commands reached through the command table, their dialogs on screen.
#include "app/ui/FrameCommandWindows.h"

#include "FrameCommandsFixture.h"
#include "app/DatabaseCommands.h"
#include "app/MenuCommands.h"
#include "app/SettingsPasswordCommand.h"
#include "app/SetupFileCommands.h"
#include "app/SetupList.h"
#include "app/ToolCommands.h"
#include "app/ui/MainFrameWindow.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "platform/ui/QtUserPrompt.h"
#include "support/RecordingProgramRunner.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <filesystem>

namespace varnel {
namespace {

// Registers the frame commands over the fixture's host, a main window and the document. Tests
// drive them through the command table, and prompts go to the fixture's recording prompt.
class FrameCommandWindowsTest : public test::FrameCommandsFixture {
protected:
    FrameCommandWindowsTest() { RegisterFrameCommands(m_frame, m_host, m_window, m_document); }

    // The PLUs of the database file, read on its own.
    static std::size_t StoredPluCount(const std::string& path)
    {
        // A separate database object, so the count shows what reached the file rather than what
        // the open document holds.
        CPluDatabase stored;
        stored.CreateAllTables();
        // A file that fails to open, or has no PLU table, counts as 0 PLUs.
        if (!stored.Open(path) || stored.GetPluTable() == nullptr) return 0;
        return stored.GetPluTable()->GetRecordCount();
    }

    MainFrameWindow m_window{m_model, m_commands};
};

TEST_F(FrameCommandWindowsTest, CtrlAltPShowsTheSettingsPassword)
{
    // The password is nine characters padded with zeros; the prompt is expected to show only
    // "open", the text before the first zero.
    m_frame.GeneralSetup().m_setupPassword = {'o', 'p', 'e', 'n', 0, 0, 0, 0, 0};
    QAction* command = m_commands.Action(Commands::kShowSettingsPassword);
    EXPECT_EQ(command->shortcut(), QKeySequence("Ctrl+Alt+P"));
    command->trigger();
    EXPECT_EQ(m_prompt.m_texts, (std::vector<std::string>{"open"}));
}

TEST_F(FrameCommandWindowsTest, PluRangeProfileAsksThePasswordThenEditsTheRanges)
{
    // The password is in use, so the profile dialog opens only after it has been entered
    // correctly.
    m_frame.GeneralSetup().m_setupPasswordInUse = 1;
    m_frame.GeneralSetup().m_setupPassword = {'p', 'w', 0, 0, 0, 0, 0, 0, 0};
    // The handlers nest: each one queues the handler for the next modal before clicking the button
    // that opens it, because that click returns only once the next modal closes. The order is
    // password, then profile, then range entry.
    test::WhenModalShows([](QWidget& password) {
        QTest::keyClicks(test::Child<QLineEdit>(password, "password"), "pw");
        test::WhenModalShows([](QWidget& profile) {
            ASSERT_EQ(profile.objectName(), "editPluRangeProfileDialog");
            test::WhenModalShows([](QWidget& entry) {
                test::Child<QLineEdit>(entry, "from")->setText("300");
                test::Child<QLineEdit>(entry, "to")->setText("399");
                QTest::mouseClick(test::Child<QAbstractButton>(entry, "ok"), Qt::LeftButton);
            });
            QTest::mouseClick(test::Child<QAbstractButton>(profile, "add"), Qt::LeftButton);
            QTest::mouseClick(test::Child<QAbstractButton>(profile, "ok"), Qt::LeftButton);
        });
        QTest::mouseClick(test::Child<QAbstractButton>(password, "ok"), Qt::LeftButton);
    });
    m_commands.Action(Commands::kPluRangeProfile)->trigger();
    const CPluRangeList& ranges = m_frame.Access().m_sitePluRanges;
    // Adding once and pressing OK in the profile leaves exactly one site range, 300 to 399.
    ASSERT_EQ(ranges.GetCount(), 1u);
    EXPECT_EQ(ranges.GetAt(0).m_from, 300u);
    EXPECT_EQ(ranges.GetAt(0).m_to, 399u);
}

// "Set PLU Range" takes its numbers from "Select PLU" over the open database: the PLU current in the
// picker's list when the user selects, the first not below the number typed there.
TEST_F(FrameCommandWindowsTest, SetPluRangeTakesItsNumbersFromThePluPicker)
{
    OpenNewDatabase();
    // PLUs 10, 20 and 30 are added. Typing 15 makes 20 the current PLU and typing 21 makes 30
    // current, so the entry ends with From 20 and To 30.
    for (const auto& [number, name] : {std::pair{10u, "Sirloin"}, std::pair{20u, "Brie"}, std::pair{30u, "Apple"}})
        AddPlu(number, name);
    // Types `typed` into the picker's PLU number edit and presses "Select".
    const auto pick = [](const char* typed) {
        return [typed](QWidget& picker) {
            ASSERT_EQ(picker.objectName(), "selectPluDialog");
            QLineEdit* number = test::Child<QLineEdit>(picker, "103");
            EXPECT_EQ(number->text(), "1") << "opened on the entry's number";
            // The number is selected first so the typed text replaces the "1" rather than adding
            // to it.
            number->selectAll();
            QTest::keyClicks(number, typed);
            QTest::mouseClick(test::Child<QAbstractButton>(picker, "1"), Qt::LeftButton);
        };
    };
    test::WhenModalShows([&](QWidget& profile) {
        test::WhenModalShows([&](QWidget& entry) {
            test::WhenModalShows(pick("15"));
            QTest::mouseClick(test::Child<QAbstractButton>(entry, "selectFrom"), Qt::LeftButton);
            test::WhenModalShows(pick("21"));
            QTest::mouseClick(test::Child<QAbstractButton>(entry, "selectTo"), Qt::LeftButton);
            EXPECT_EQ(test::Child<QLineEdit>(entry, "from")->text(), "20");
            EXPECT_EQ(test::Child<QLineEdit>(entry, "to")->text(), "30");
            QTest::mouseClick(test::Child<QAbstractButton>(entry, "ok"), Qt::LeftButton);
        });
        QTest::mouseClick(test::Child<QAbstractButton>(profile, "add"), Qt::LeftButton);
        QTest::mouseClick(test::Child<QAbstractButton>(profile, "ok"), Qt::LeftButton);
    });
    m_commands.Action(Commands::kPluRangeProfile)->trigger();
    const CPluRangeList& ranges = m_frame.Access().m_sitePluRanges;
    ASSERT_EQ(ranges.GetCount(), 1u);
    EXPECT_EQ(ranges.GetAt(0).m_from, 20u);
    EXPECT_EQ(ranges.GetAt(0).m_to, 30u);
}

// With departments, File offers only the recent files that are a department's database (another would
// open under the current department, whose scales every later send goes to), and the one chosen opens
// with its department current.
TEST_F(FrameCommandWindowsTest, FileOffersTheDepartmentsRecentDatabasesAndOneOpensWithItsDepartment)
{
    test::RegisterScaleDataTablesForTests();
    // Three database files are created, but only meat.pld and bakery.pld belong to a department;
    // other.pld belongs to none.
    for (const char* name : {"meat.pld", "bakery.pld", "other.pld"}) {
        CPluDatabase created;
        created.CreateAllTables();
        ASSERT_TRUE(created.Create(m_dir.File(name)));
    }
    for (const auto& [id, name] : {std::pair<std::uint16_t, const char*>{1, "Meat"}, {2, "Bakery"}}) {
        auto department = std::make_unique<CMasterScale>();
        department->m_id = id;
        department->m_name = name;
        department->m_database = m_dir.File(id == 1 ? "meat.pld" : "bakery.pld");
        m_frame.Departments().Add(std::move(department));
    }
    m_frame.Departments().SetCurrent(1);
    ASSERT_TRUE(m_document.OpenDatabase(m_dir.File("meat.pld")));
    // Recent files are added as other, bakery, meat. The offered order meat, bakery shows the
    // latest added first, with other.pld left out.
    for (const char* name : {"other.pld", "bakery.pld", "meat.pld"}) m_frame.GetRun().recentFiles.Add(m_dir.File(name));
    ShowPluListMenus(m_window);

    QMenu* file = m_window.menuBar()->findChild<QMenu*>("fileMenu");
    ASSERT_NE(file, nullptr);
    // The signal is sent by hand because the menu is never opened, so the recent entries are built
    // as they would be when it shows.
    emit file->aboutToShow();
    QStringList offered;
    // Only recent actions that the File menu holds are counted; the table keeps all
    // kRecentFileCount of them.
    for (std::uint32_t i = 0; i < kRecentFileCount; ++i) {
        const QAction* recent = m_commands.Action(kFirstRecentFileCommand + i);
        if (file->actions().contains(recent)) offered << recent->text();
    }
    ASSERT_EQ(offered.size(), 2) << offered.join(", ").toStdString();
    EXPECT_TRUE(offered[0].endsWith("meat.pld")) << offered[0].toStdString();
    EXPECT_TRUE(offered[1].endsWith("bakery.pld")) << offered[1].toStdString();

    // The second recent command is expected to open bakery.pld, which must make department 2, the
    // Bakery, current.
    m_commands.Action(kFirstRecentFileCommand + 1)->trigger();
    EXPECT_EQ(m_document.GetPathName(), m_dir.File("bakery.pld"));
    EXPECT_EQ(m_frame.Departments().GetCurrentId(), 2);
}

// "Save As" writes the open database whole to the file the user names and goes on there: the way out
// when another program changed the open file under Varnel.
TEST_F(FrameCommandWindowsTest, SaveAsWritesTheDatabaseToTheChosenFileAndGoesOnThere)
{
    QAction* saveAs = m_commands.Action(Commands::kSaveDatabaseAs);
    m_commands.UpdateActions();
    // With no database open, Save As starts disabled.
    EXPECT_FALSE(saveAs->isEnabled()) << "no database is open";
    OpenNewDatabase();
    AddPlu(10, "Sirloin");
    const std::string saved = m_dir.File("saved.pld");
    // The next save dialog answers with this path.
    m_prompt.QueueSaveName(saved);
    m_commands.UpdateActions();
    ASSERT_TRUE(saveAs->isEnabled());
    saveAs->trigger();
    EXPECT_EQ(m_document.GetDatabase().GetPath(), saved);
    EXPECT_EQ(m_document.GetTitle(), "saved.pld");
    EXPECT_EQ(m_frame.GetLastDatabasePath(), saved);
    // Brie goes in after the save, so it must land in saved.pld only: 2 PLUs there and 1 left in
    // shop.pld.
    AddPlu(20, "Brie");
    m_document.CloseDatabase();
    EXPECT_EQ(StoredPluCount(saved), 2u);
    EXPECT_EQ(StoredPluCount(m_dir.File("shop.pld")), 1u) << "the file it came from takes no later change";
}

// A save that fails says so and changes nothing: the program stays on its database, which takes the
// next change, and the chosen file is as it was.
TEST_F(FrameCommandWindowsTest, AFailedSaveAsLeavesTheOpenDatabaseAndTheTargetAsTheyWere)
{
    struct Case {
        const char* what;
        std::string target;
        // When set, the test creates the target file and keeps it open in its own database object
        // for the whole case.
        bool held;  // another opener keeps the file open
    };
    const Case cases[] = {
        {"a folder that does not exist", m_dir.File("missing/copy.pld"), false},
        {"a file another opener holds", m_dir.File("held.pld"), true},
    };
    OpenNewDatabase();
    const std::string original = m_document.GetPathName();
    std::uint32_t plu = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so the holder closes its file at the end of each case.
        CPluDatabase holder;
        if (c.held) {
            holder.CreateAllTables();
            ASSERT_TRUE(holder.Create(c.target));
            ASSERT_TRUE(holder.Open(c.target));
        }
        // The held file's bytes are kept so the test can show the failed save wrote nothing into
        // it.
        const std::string before = c.held ? test::ReadWholeFile(c.target) : std::string();
        // Messages are cleared so that each case checks only its own message.
        m_prompt.m_ids.clear();
        m_prompt.QueueSaveName(c.target);
        m_commands.UpdateActions();
        m_commands.Action(Commands::kSaveDatabaseAs)->trigger();
        EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61298});  // "Error saving file. File not saved!"
        EXPECT_EQ(m_document.GetPathName(), original);
        EXPECT_EQ(m_document.GetTitle(), "shop.pld");
        EXPECT_EQ(m_frame.GetLastDatabasePath(), original);
        if (c.held) {
            EXPECT_EQ(test::ReadWholeFile(c.target), before);
        } else {
            // The missing folder is not created, so no file appears there either.
            EXPECT_FALSE(std::filesystem::exists(c.target));
        }
        // Each case adds one PLU to the open database, so the original file ends with 2: both
        // failures left the program on it.
        AddPlu(plu++, "Brie");
    }
    m_document.CloseDatabase();
    EXPECT_EQ(StoredPluCount(original), 2u);
}

// A file chooser on screen says what it is for in its title.
TEST_F(FrameCommandWindowsTest, EachFileChooserIsTitledByItsCommand)
{
    const QtUserPrompt screen("Varnel");
    struct Case {
        std::uint32_t command;
        const char* title;
    };
    for (const Case& c : {Case{Commands::kOpenDatabase, "Open Database"},
                          Case{Commands::kChangeDatabase, "Change Database"},
                          Case{Commands::kLoadSiteSetup, "Load Site Setup"},
                          Case{Commands::kSaveGeneralSetup, "Save General Setup"},
                          Case{Commands::kOutputSetupList, "Output Setup List"}}) {
        QString shown;
        test::WhenModalShows([&shown](QWidget& chooser) {
            shown = chooser.windowTitle();
            // Rejecting closes the chooser as cancelled, so each command returns without a file
            // and the loop moves to the next.
            dynamic_cast<QDialog&>(chooser).reject();
        });
        m_commands.UpdateActions();
        m_commands.Action(c.command)->trigger();
        EXPECT_EQ(shown, c.title) << c.command;
    }
}

// The template printer is the site's own program: where it is not there, the command says so and why.
TEST_F(FrameCommandWindowsTest, AKeyboardTemplateProgramThatCannotBeStartedIsToldWithWhy)
{
    test::RecordingProgramRunner runner;
    // The runner fails every start, but the start is still recorded, so exactly one attempt is
    // expected.
    runner.m_fail = true;
    m_commands.Action(Commands::kKeyboardTemplate)->trigger();

    ASSERT_EQ(runner.m_started.size(), 1u);
    ASSERT_EQ(m_prompt.m_ids, std::vector<MessageId>{90441});
    // The message is in two lines: the command's own sentence, then the runner's reason naming the
    // program it could not start.
    EXPECT_EQ(m_prompt.m_texts[0], "The keyboard template program could not be started.\ncannot start \"KBDPRT\"");
}

TEST_F(FrameCommandWindowsTest, TheCustomisedLogViewOpensItsDialog)
{
    bool shown = false;
    test::WhenModalShows([&shown](QWidget& modal) {
        shown = modal.objectName() == "logDataSelDialog";
        // Cancel closes the dialog, so the trigger below returns after it has been shown.
        QTest::mouseClick(test::Child<QAbstractButton>(modal, "cancel"), Qt::LeftButton);
    });
    m_commands.Action(Commands::kViewLogRange)->trigger();
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace varnel
