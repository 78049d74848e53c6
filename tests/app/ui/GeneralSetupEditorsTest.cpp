// The editors of what the general setup file keeps, from their menu commands over a real frame (the VM
// key setup from the Options sheet), each with every file call of its save failing in turn: a change
// that the file cannot keep is put back as the file holds it, the user told why, the event log told
// nothing, and a later save made for anything else writes the file as it was; a list closed with
// Escape keeps nothing of what it changed. A preset key file imported from "Import Text Now" follows the
// same rule with the site setup, which keeps the keyboards, and its scales are sent nothing.
#include "FrameCommandsFixture.h"
#include "QueuedJobs.h"
#include "app/SetupCommands.h"
#include "app/ui/CommsCommandWindows.h"
#include "app/ui/ImportCommandWindows.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/SettingsListCommands.h"
#include "app/ui/SetupCommandWindows.h"
#include "comms/ui/QtCommsDialogs.h"
#include "keyboards/KeyboardList.h"
#include "settings/SettingsMessages.h"
#include "support/FaultWalk.h"
#include "tools/DbImport.h"
#include "tools/TextDefinitionLists.h"
#include "tools/TextImport.h"
#include "tools/ToolImportExport.h"
#include "tools/ui/DbImportDlgs.h"
#include "tools/ui/TextExportDlgs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace varnel {
namespace {

class GeneralSetupEditorsTest : public test::FrameCommandsFixture {
protected:
    GeneralSetupEditorsTest() : m_previousDialogs(SetCommsDialogs(&m_dialogs))
    {
        RegisterTextDefinitionLists(m_frame);
        RegisterDbImportList(m_frame);
        CAppEventLog& log = m_frame.EventLog();
        log.LogFile = m_dir.File("events.elg");
        log.LoggingOn = 1;
        log.LogGeneral = 1;
        m_frame.GeneralSetup().m_onlineComms = 0;
        m_frame.LumenLink().m_logging = 1;  // as every load of the file gives it
        ShowPluListMenus(m_window);
        RegisterSetupCommands(m_frame, m_window, m_document);
        RegisterSettingsListCommands(m_frame, m_window, m_document);
        RegisterCommsCommands(m_frame, m_host, m_window, m_document);
        RegisterImportCommands(m_frame, m_window, m_document, &m_imports);
        m_commands.UpdateActions();
    }
    ~GeneralSetupEditorsTest() override { SetCommsDialogs(m_previousDialogs); }

    // The general setup file as a save of the frame's settings writes it now.
    std::string SavedGeneralSetup()
    {
        m_frameFiles.FailAt(0);
        EXPECT_TRUE(m_frame.SaveGeneralSetup(m_frame.GetGeneralSetupPath()));
        return test::ReadWholeFile(m_frame.GetGeneralSetupPath());
    }
    std::string SavedSiteSetup()
    {
        m_frameFiles.FailAt(0);
        EXPECT_TRUE(m_frame.SaveSiteSetup(m_frame.GetSiteSetupPath()));
        return test::ReadWholeFile(m_frame.GetSiteSetupPath());
    }
    std::string EventLogText() const
    {
        const std::string& path = m_frame.EventLog().LogFile;
        return RealFileSystem().Exists(path) ? test::ReadWholeFile(path) : "";
    }

    static void Click(const QWidget& dialog, const char* name)
    {
        QTest::mouseClick(test::Child<QAbstractButton>(dialog, name), Qt::LeftButton);
    }

    QtCommsDialogs m_dialogs{nullptr, [] { return CodePage::Western; }};
    ICommsDialogs* m_previousDialogs;
    MainFrameWindow m_window{m_model, m_commands};
    QtTextExportWindows m_textWindows{[] { return CodePage::Western; }, nullptr};
    QtDbImportWindows m_dbWindows{[] { return CodePage::Western; }, nullptr};
    ToolImportExport m_imports{m_frame, m_textWindows, &m_dbWindows};
};

// An editor's command and the change the user makes in its window before closing it with OK.
struct EditorCase {
    const char* name;
    std::uint32_t command;
    std::function<void(const QWidget& window)> change;
    bool isList;  // a list of entries, which Escape closes as Cancel
    // An editor reached from the command's window instead: its change saved, `arm` called before the
    // save, and the command's window closed.
    std::function<void(QWidget& window, const std::function<void()>& arm)> saveInner = {};
};

std::vector<EditorCase> EditorCases()
{
    const auto addEntry = [](std::vector<std::pair<const char*, const char*>> fields) {
        return [fields](const QWidget& list) {
            test::WhenModalShows([fields](QWidget& entry) {
                for (const auto& [field, text] : fields) QTest::keyClicks(test::Child<QLineEdit>(entry, field), text);
                QTest::mouseClick(test::Child<QAbstractButton>(entry, "ok"), Qt::LeftButton);
            });
            QTest::mouseClick(test::Child<QAbstractButton>(list, "add"), Qt::LeftButton);
        };
    };
    return {
        {"price zones", Commands::kPriceZones, addEntry({{"zoneId", "4"}, {"name", "Harbour"}}), true},
        {"department codes", Commands::kDeptCodes, addEntry({{"code", "7"}, {"name", "Bakery"}}), true},
        {"text imports", 32874, addEntry({{"name", "Host prices"}}), true},
        {"text exports", 32875, addEntry({{"name", "Nightly"}}), true},
        {"database imports", 32911, addEntry({{"1004", "Head office"}}), true},
        {"data save link", Commands::kCommsDataSave,
         [](const QWidget& settings) { test::Child<QComboBox>(settings, "serialPort")->setCurrentIndex(3); }, false},
        {"Lumen link", Commands::kCommsLumen,
         [](const QWidget& settings) { test::Child<QCheckBox>(settings, "logging")->click(); }, false},
        {"default fonts", Commands::kDefaultFonts,
         [](const QWidget& fonts) { test::Child<QCheckBox>(fonts, "useDefaultLineFonts")->click(); }, false},
        {"VM key setup",
         Commands::kOptions,
         {},
         false,
         [](QWidget& options, const std::function<void()>& arm) {
             test::WhenModalShows([&arm](QWidget& setup) {
                 QTest::keyClicks(test::Child<QLineEdit>(setup, "1239"), "Teal");
                 arm();
                 QTest::mouseClick(test::Child<QAbstractButton>(setup, "ok"), Qt::LeftButton);
             });
             test::Child<QAbstractButton>(options, "presetKeysVm")->click();
             QTest::mouseClick(test::Child<QAbstractButton>(options, "cancel"), Qt::LeftButton);
         }},
    };
}

// Each editor runs with each file call of its save failing, once and from then on: the file holds the
// change whole or not at all, memory holds what the file holds (the next save of the general setup,
// made for anything else, writes the file as it stands), the event log hears of the change exactly
// when the file kept it, and a change not kept is told with its reason.
TEST_F(GeneralSetupEditorsTest, AChangeTheFileCannotKeepIsPutBackToldAndNeverWrittenLater)
{
    const std::string path = m_frame.GetGeneralSetupPath();
    // As a load of the file makes the settings (it fills in what a new frame lacks), so that each run
    // starts from the settings the file holds.
    (void)SavedGeneralSetup();
    ASSERT_TRUE(m_frame.LoadGeneralSetup(path));
    const std::string kept = SavedGeneralSetup();
    // The log's own writes are not the point: they never fail, so that what it holds can be held
    // against what the file kept.
    m_frameFiles.Spare(m_frame.EventLog().LogFile);
    for (const EditorCase& c : EditorCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_commands.Action(c.command)->isEnabled());
        struct Run {
            bool fired = false;
            std::string inFile;
            std::string held;  // what a save of memory writes
            std::vector<MessageId> told;
            std::string lastText;
            bool logged = false;
        };
        // From the settings as the kept file holds them.
        const auto run = [&](std::uint64_t call, bool persistent) {
            m_frameFiles.FailAt(0);
            test::WriteWholeFile(path, kept);
            EXPECT_TRUE(m_frame.LoadGeneralSetup(path));
            std::filesystem::remove(m_frame.EventLog().LogFile);
            m_prompt.m_ids.clear();
            m_prompt.m_texts.clear();
            const auto arm = [&] { m_frameFiles.FailAt(call, persistent); };
            test::WhenModalShows([&](QWidget& window) {
                if (c.saveInner) {
                    c.saveInner(window, arm);
                    return;
                }
                c.change(window);
                arm();
                Click(window, "ok");
            });
            m_commands.Action(c.command)->trigger();
            Run outcome;
            outcome.fired = m_frameFiles.Fired();
            m_frameFiles.FailAt(0);
            outcome.inFile = test::ReadWholeFile(path);
            EXPECT_TRUE(m_frame.SaveGeneralSetup(m_dir.File("held.set")));
            outcome.held = test::ReadWholeFile(m_dir.File("held.set"));
            outcome.told = m_prompt.m_ids;
            if (!m_prompt.m_texts.empty()) outcome.lastText = m_prompt.m_texts.back();
            outcome.logged = !EventLogText().empty();
            return outcome;
        };
        const Run clean = run(0, false);
        ASSERT_NE(clean.inFile, kept) << "the editor changed nothing";
        ASSERT_EQ(clean.held, clean.inFile);
        test::WalkEveryFailingCall([&](std::uint64_t call, bool persistent) {
            const Run faulted = run(call, persistent);
            const bool changed = faulted.inFile == clean.inFile;
            EXPECT_TRUE(changed || faulted.inFile == kept) << "the file holds the change whole or not at all";
            EXPECT_TRUE(faulted.held == faulted.inFile) << "memory as the file holds it";
            EXPECT_EQ(faulted.logged, changed && clean.logged);
            if (!changed) {
                EXPECT_EQ(faulted.told, std::vector<MessageId>{kMsgSetupSaveError});
                EXPECT_TRUE(faulted.lastText.starts_with("Error saving setup file!\n")) << faulted.lastText;
                EXPECT_GT(faulted.lastText.size(), std::string_view("Error saving setup file!\n").size())
                    << "the reason is given";
            } else if (faulted.told != clean.told) {
                // A file that took the change before the disk confirmed it says so.
                std::vector<MessageId> told = clean.told;
                told.insert(told.begin(), kMsgSetupSavedNotSynced);
                EXPECT_EQ(faulted.told, told);
            }
            return faulted.fired;
        });
    }
}

TEST_F(GeneralSetupEditorsTest, AListClosedWithEscapeKeepsNothingOfItsChanges)
{
    const std::string kept = SavedGeneralSetup();
    for (const EditorCase& c : EditorCases()) {
        // Department codes are saved however their list closes.
        if (!c.isList || c.command == Commands::kDeptCodes) continue;
        SCOPED_TRACE(c.name);
        test::WhenModalShows([&c](QWidget& list) {
            c.change(list);
            QTest::keyClick(&list, Qt::Key_Escape);
        });
        m_commands.Action(c.command)->trigger();
        EXPECT_TRUE(SavedGeneralSetup() == kept) << "the file as it was";
        EXPECT_EQ(EventLogText(), "");
    }
}

TEST_F(GeneralSetupEditorsTest, PresetKeysTheSiteSetupCannotKeepArePutBackAndNeverSent)
{
    OpenNewDatabase();
    AddLoopbackBlockScale(9, 1, 6);  // a scale of a family with layout keyboards, its links not started
    CKeyboard held;
    held.m_sysType = 6;
    held.m_keys.at(0).m_keyNo = 1;
    held.m_keys.at(0).m_type = 5;
    held.m_keys.at(0).m_data = 7;
    m_frame.Keyboards().SetKeyboard(1, std::make_shared<const CKeyboard>(held));
    test::WriteWholeFile(m_dir.File("keys.csv"), "1,0,5,100\n");
    auto keys = std::make_unique<CTextImport>();
    keys->m_name = "Keys";
    keys->m_fileType = 12;  // preset keys
    keys->m_fileName = m_dir.File("keys.csv");
    keys->m_selectAtRunTime = 0;
    keys->m_sendToScales = 1;
    TextImportsOf(m_frame).Add(std::move(keys));
    // The run's own event lines (start and end) go to a log that is off: the frame's next file calls
    // are the save's.
    m_frame.EventLog().LoggingOn = 0;
    const std::string kept = SavedSiteSetup();

    // A send to the scale would show its progress, which no answer expects: it fails the test and is
    // closed.
    test::ModalAnswers modals;
    modals.Expect([](QWidget& select) {
        QListWidget* list = test::Child<QListWidget>(select, "list");
        const QPoint first = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
    });
    m_frameFiles.FailAt(2, true);  // the old file's lock is taken, the new file refused
    m_commands.UpdateActions();
    ASSERT_TRUE(m_commands.Action(32877)->isEnabled());
    m_commands.Action(32877)->trigger();

    EXPECT_EQ(m_frame.Keyboards().Find(1)->m_keys.at(0).m_data, 7u);
    EXPECT_TRUE(test::QueuedJobs(m_frame.Links(), 1).empty());
    ASSERT_EQ(m_prompt.m_texts.size(), 2u);
    EXPECT_TRUE(m_prompt.m_texts[0].starts_with("Error saving setup file!\n"));
    EXPECT_EQ(m_prompt.m_texts[1], GetMessageText(91230));
    EXPECT_TRUE(SavedSiteSetup() == kept) << "the file as it was";
}

}  // namespace
}  // namespace varnel
