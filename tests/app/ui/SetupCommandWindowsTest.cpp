/*
 * Drives the setup commands that RegisterSetupCommands puts on a real main frame window. Each test
 * triggers a command's action and answers the modal windows it opens with callbacks queued through
 * test::WhenModalShows, then reads back what the frame's settings hold. When a window opens
 * another, the inner callback is queued before the click that opens it, so it is waiting when that
 * window shows. The Setup menu's contents follow the market, and a command's enabled state follows
 * the current user's rights on the setup table.
 */
#include "app/ui/SetupCommandWindows.h"

#include "app/SetupCommands.h"
#include "FrameCommandsFixture.h"
#include "app/ui/MainFrameWindow.h"
#include "platform/ui/QtUserPrompt.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace varnel {
namespace {

using SetupCommandWindowsTest = test::FrameCommandsFixture;

TEST_F(SetupCommandWindowsTest, HostInterfaceRunsItsDialogFromTheSetupMenu)
{
    m_frame.GeneralSetup().m_market = MarketNewZealand;  // whose Setup menu holds Host Interface
    MainFrameWindow window(m_model, m_commands);
    ShowPluListMenus(window);
    RegisterSetupCommands(m_frame, window, m_document);
    QAction* command = m_commands.Action(Commands::kHostInterface);
    // The command has to sit in the menu bar's Setup menu, which is found by its object name
    // "setupMenu".
    EXPECT_TRUE(test::Child<QMenu>(*window.menuBar(), "setupMenu")->actions().contains(command));
    test::WhenModalShows([](QWidget& modal) {
        ASSERT_EQ(modal.objectName(), "hostInterfaceDialog");
        // Choosing the "totara" button and then OK is expected to leave m_totaraHostImport at 1 in
        // the frame's general setup.
        QTest::mouseClick(test::Child<QAbstractButton>(modal, "totara"), Qt::LeftButton);
        QTest::mouseClick(test::Child<QAbstractButton>(modal, "ok"), Qt::LeftButton);
    });
    command->trigger();
    EXPECT_EQ(m_frame.GetGeneralSetup().m_totaraHostImport, 1);
}

TEST_F(SetupCommandWindowsTest, EMailSettingsRunsItsDialogAndKeepsWhatOkTakes)
{
    MainFrameWindow window(m_model, m_commands);
    RegisterSetupCommands(m_frame, window, m_document);
    // The dialog's OK writes the typed SMTP server straight into the frame's e-mail settings,
    // which are read back once trigger returns.
    test::WhenModalShows([](QWidget& modal) {
        ASSERT_EQ(modal.objectName(), "eMailSettingsDialog");
        QTest::keyClicks(test::Child<QLineEdit>(modal, "smtpServer"), "smtp.shop");
        QTest::mouseClick(test::Child<QAbstractButton>(modal, "ok"), Qt::LeftButton);
    });
    m_commands.Action(Commands::kEMailSettings)->trigger();
    EXPECT_EQ(m_frame.EMailSettings().m_smtpServer, "smtp.shop");
}

TEST_F(SetupCommandWindowsTest, OptionsAsksTheSetupPasswordThenAppliesTheSheet)
{
    m_frame.GeneralSetup().Normalise();  // as a loaded setup is
    m_frame.GeneralSetup().m_setupPasswordInUse = 1;
    // The password is held as a zero-terminated character array, so typing "owl" into the password
    // field matches the three characters before the terminator.
    m_frame.GeneralSetup().m_setupPassword = {'o', 'w', 'l', 0};
    MainFrameWindow window(m_model, m_commands);
    RegisterSetupCommands(m_frame, window, m_document);
    test::WhenModalShows([](QWidget& password) {
        ASSERT_EQ(password.objectName(), "enterPasswordDialog");
        QTest::keyClicks(test::Child<QLineEdit>(password, "password"), "owl");
        // The sheet's callback is queued before the password's OK is clicked, so it is ready when
        // the sheet opens after the password is accepted.
        test::WhenModalShows([](QWidget& sheet) {
            ASSERT_EQ(sheet.objectName(), "optionsSheet");
            QLineEdit* stores = test::Child<QLineEdit>(sheet, "maxStoreNo");
            // Clearing the field first makes the typed "250" replace the normalised value instead
            // of being appended to it.
            stores->clear();
            QTest::keyClicks(stores, "250");
            QTest::mouseClick(test::Child<QAbstractButton>(sheet, "ok"), Qt::LeftButton);
        });
        QTest::mouseClick(test::Child<QAbstractButton>(password, "ok"), Qt::LeftButton);
    });
    m_commands.Action(Commands::kOptions)->trigger();
    EXPECT_EQ(m_frame.GetGeneralSetup().m_maxStoreNo, 250);
    // m_prompt collects the ids of the messages shown; applying the sheet is expected to raise
    // exactly one, 31472.
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{31472}));
}

// The Options' "Default database format" and the database file choosers name each format in the same
// words: the chooser's filter for the format chosen, first in its list, is the Options' entry.
TEST_F(SetupCommandWindowsTest, OptionsAndTheDatabaseChoosersNameTheFormatsAlike)
{
    m_frame.GeneralSetup().Normalise();
    MainFrameWindow window(m_model, m_commands);
    RegisterSetupCommands(m_frame, window, m_document);
    QStringList formats;
    test::WhenModalShows([&formats](QWidget& sheet) {
        const auto* format = test::Child<QComboBox>(sheet, "databaseFormat");
        // The combo's entries are collected in index order, and the sheet is then cancelled so
        // that the setup stays as it was.
        for (int i = 0; i < format->count(); ++i) formats << format->itemText(i);
        QTest::mouseClick(test::Child<QAbstractButton>(sheet, "cancel"), Qt::LeftButton);
    });
    m_commands.Action(Commands::kOptions)->trigger();
    ASSERT_EQ(formats.size(), 2);
    for (const std::uint16_t format : {0, 1}) {
        m_frame.GeneralSetup().m_defaultDatabaseFormat = format;
        // The frame's database filter is turned into a Qt dialog filter whose entries are
        // separated by ";;", and section 0 is its first entry. For format 1 that entry has to
        // equal formats[1], ignoring case.
        const QString first = ToDialogFilter(m_frame.GetDatabaseFileFilter().filter).section(";;", 0, 0);
        EXPECT_EQ(first.toLower(), formats[format].toLower()) << format;
    }
}

TEST_F(SetupCommandWindowsTest, AppliedOptionsRefreshTheDocumentsViewsAndACancelledSheetDoesNot)
{
    struct CountingUi final : IDocumentUi {
        // Each UpdateAllViews call the document makes on its UI adds one to the count.
        void UpdateAllViews() override { ++updates; }
        int updates = 0;
    } ui;
    m_document.SetUi(&ui);
    m_frame.GeneralSetup().Normalise();
    MainFrameWindow window(m_model, m_commands);
    RegisterSetupCommands(m_frame, window, m_document);
    // Cancel runs first, then OK. A final count of 1 therefore means the applied sheet refreshed
    // the views and the cancelled sheet did not.
    for (const char* button : {"cancel", "ok"}) {
        test::WhenModalShows([button](QWidget& sheet) {
            QTest::mouseClick(test::Child<QAbstractButton>(sheet, button), Qt::LeftButton);
        });
        m_commands.Action(Commands::kOptions)->trigger();
    }
    EXPECT_EQ(ui.updates, 1);
    // The UI is detached before the local ui goes out of scope, so the document keeps no pointer
    // to it.
    m_document.SetUi(nullptr);
}

TEST_F(SetupCommandWindowsTest, OptionsPresetKeysEditTheKeyTypesWhichTheSheetsOkStores)
{
    m_frame.GeneralSetup().Normalise();
    MainFrameWindow window(m_model, m_commands);
    RegisterSetupCommands(m_frame, window, m_document);
    test::WhenModalShows([](QWidget& sheet) {
        test::WhenModalShows([](QWidget& keys) {
            ASSERT_EQ(keys.objectName(), "presetKeySetupDialog");
            QLineEdit* tare = test::Child<QLineEdit>(keys, "code2");
            // Selecting all first makes the typed "21" replace the field's existing text.
            tare->selectAll();
            QTest::keyClicks(tare, "21");
            QTest::mouseClick(test::Child<QAbstractButton>(keys, "ok"), Qt::LeftButton);
        });
        // The preset key dialog opens from the sheet's "presetKeys5200" button while the sheet
        // stays open, and the sheet's own OK is what stores the edited key types.
        QTest::mouseClick(test::Child<QAbstractButton>(sheet, "presetKeys5200"), Qt::LeftButton);
        QTest::mouseClick(test::Child<QAbstractButton>(sheet, "ok"), Qt::LeftButton);
    });
    m_commands.Action(Commands::kOptions)->trigger();
    // Typing 21 into "code2" sets entry 2 of the Type2 table and leaves entry 2 of the OtherTypes
    // table at 0.
    EXPECT_EQ(m_frame.KeyTypes().Get()->m_tables[CKeyTypeDef::Type2][2], 21);
    EXPECT_EQ(m_frame.KeyTypes().Get()->m_tables[CKeyTypeDef::OtherTypes][2], 0);
}

TEST_F(SetupCommandWindowsTest, OptionsVmKeySetupIsStoredAndSavedAtOnceWhateverTheSheetsEnd)
{
    m_frame.GeneralSetup().Normalise();
    MainFrameWindow window(m_model, m_commands);
    RegisterSetupCommands(m_frame, window, m_document);
    test::WhenModalShows([](QWidget& sheet) {
        test::WhenModalShows([](QWidget& setup) {
            ASSERT_EQ(setup.objectName(), "vmPresetKeySetupDialog");
            QLineEdit* name = test::Child<QLineEdit>(setup, "1239");
            name->selectAll();
            QTest::keyClicks(name, "Snow");
            QTest::mouseClick(test::Child<QAbstractButton>(setup, "ok"), Qt::LeftButton);
        });
        QTest::mouseClick(test::Child<QAbstractButton>(sheet, "presetKeysVm"), Qt::LeftButton);
        // The sheet is cancelled here, yet the VM key setup edited from it is expected to be kept.
        QTest::mouseClick(test::Child<QAbstractButton>(sheet, "cancel"), Qt::LeftButton);
    });
    m_commands.Action(Commands::kOptions)->trigger();
    EXPECT_EQ(m_frame.VmKeySetup().Get()->m_colourNames[0], "Snow");
    // A second frame over the same working directory loads the general setup file from disk, which
    // shows the colour name was written to the file and not only held in memory.
    CMainFrame saved(m_frame.GetWorkingDirectory());
    ASSERT_TRUE(saved.LoadGeneralSetup(m_frame.GetGeneralSetupPath()));
    EXPECT_EQ(saved.VmKeySetup().Get()->m_colourNames[0], "Snow");
}

TEST_F(SetupCommandWindowsTest, HostInterfaceIsDisabledForAUserWhoMayNotViewTheSetup)
{
    MainFrameWindow window(m_model, m_commands);
    ShowPluListMenus(window);
    RegisterSetupCommands(m_frame, window, m_document);
    auto user = std::make_unique<CUserSetup>();
    // With every table permission cleared and this user made current, Host Interface is disabled
    // while E-mail Settings stays enabled.
    user->m_tablePermission.fill(0);
    m_frame.GetUserList()->Add(std::move(user));
    m_frame.GetUserList()->SetCurrentUser(0);
    m_commands.UpdateActions();
    EXPECT_FALSE(m_commands.Action(Commands::kHostInterface)->isEnabled());
    EXPECT_TRUE(m_commands.Action(Commands::kEMailSettings)->isEnabled());
    // Granting AccessView on the setup table alone is enough to enable it again. UpdateActions has
    // to run after each change for the enabled states to be recalculated.
    m_frame.GetUserList()->GetAt(0).m_tablePermission[kSetupTable] = AccessView;
    m_commands.UpdateActions();
    EXPECT_TRUE(m_commands.Action(Commands::kHostInterface)->isEnabled());
}

}  // namespace
}  // namespace varnel
