// The keyboard layout editor as the program opens it: "Edit keyboard" on a site with one scale of
// family 4 opens that scale's keyboard in type 0's grid; keys are focused by mouse and keyboard,
// dragged and copied, cut, copied and pasted through the clipboard, edited in Key Template Settings
// and saved into the site setup; the sheet is printed, exported and given a template's look.
#include "app/ui/KeyboardWindows.h"

#include "FrameCommandsFixture.h"
#include "KbdViewPoints.h"
#include "QueuedJobs.h"
#include "app/ui/ChildFrameWindows.h"
#include "app/ui/KeyboardCommandWindows.h"
#include "app/ui/MainFrameWindow.h"
#include "comms/idenq/LinkScale.h"
#include "comms/manager/IdEnqLinkList.h"
#include "keyboards/KeyboardList.h"
#include "keyboards/KeyboardTemplate.h"
#include "keyboards/ui/KbdView.h"
#include "pluedit/ui/KeyCaptureEdit.h"
#include "support/KeyboardTemplateWriter.h"
#include "support/TempDir.h"
#include "support/ui/GuiTest.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QTest>

#include <filesystem>

namespace varnel {
namespace {

// Each test starts from a fixture that registers the keyboard commands, opens a new database and
// adds one loopback block scale of family 4, so the editor always has exactly that scale's
// keyboard to open.
class KeyboardWindowsTest : public test::FrameCommandsFixture {
protected:
    KeyboardWindowsTest()
    {
        // Registration comes first so that the command actions exist when the tests call
        // UpdateActions; m_keyboards is already built here because members are constructed before
        // this body runs.
        RegisterKeyboardCommands(m_frame, m_window, m_document, &m_keyboards);
        OpenNewDatabase();
        AddLoopbackBlockScale(9, 1, 4);
        // Online comms is set to 0 before RecalcSetupFlags so that the recalculation sees it; one
        // test sets it back to 1 itself before opening the editor.
        m_frame.GeneralSetup().m_onlineComms = 0;
        m_frame.RecalcSetupFlags();
    }
    // Refreshes the actions, triggers command 32968 and lets the queued events run. It then
    // returns the first CKbdView found in any MDI child of the main window, or nullptr if none
    // opened, which each caller asserts on.
    CKbdView* OpenEditor()
    {
        m_commands.UpdateActions();
        m_commands.Action(32968)->trigger();
        test::ProcessEvents();
        for (QMdiSubWindow* child : m_window.GetMdiArea()->subWindowList())
            if (auto* view = child->findChild<CKbdView*>()) return view;
        return nullptr;
    }
    // The click goes to the viewport because that is the widget of a scroll area that receives
    // mouse events; test::KeyCentre gives the point for the key at `position`.
    static void Click(CKbdView& view, std::size_t position, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, test::KeyCentre(view, position));
    }
    // Runs a command of the window's menu, which must be offered.
    void Run(std::uint32_t command)
    {
        m_commands.UpdateActions();
        QAction* action = m_commands.Action(command);
        // The command number is streamed so that a failure names it; the action is triggered even
        // when the expectation fails.
        EXPECT_TRUE(action->isEnabled()) << command;
        action->trigger();
        test::ProcessEvents();
    }
    // Reports whether the command is enabled after a fresh UpdateActions, without running it.
    bool Offered(std::uint32_t command)
    {
        m_commands.UpdateActions();
        return m_commands.Action(command)->isEnabled();
    }
    static void PutOnClipboard(const QByteArray& block)
    {
        // The clipboard takes ownership of the QMimeData it is given, so this allocation is not
        // deleted here; the block is placed as another program's data would be.
        auto* data = new QMimeData;
        data->setData(kKbdKeyMimeType, block);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    // Press on one key, move to another and release there, all with the same modifiers; the tests
    // use Control for a copy and no modifier for a move.
    static void Drag(CKbdView& view, std::size_t from, std::size_t to, Qt::KeyboardModifiers modifiers)
    {
        QTest::mousePress(view.viewport(), Qt::LeftButton, modifiers, test::KeyCentre(view, from));
        QTest::mouseMove(view.viewport(), test::KeyCentre(view, to));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, modifiers, test::KeyCentre(view, to));
    }

    // Gives the key at `position` this text through Key Template Settings.
    static void TypeKeyText(CKbdView& view, std::size_t position, const char* text)
    {
        // The click focuses the key. The modal handler is registered before Return is pressed
        // because the dialog runs modally inside that key press, so nothing set up after it could
        // reach the dialog.
        Click(view, position);
        test::WhenModalShows([text](QWidget& dialog) {
            test::Child<QPlainTextEdit>(dialog, "1153")->setPlainText(text);
            QTest::mouseClick(test::Child<QAbstractButton>(dialog, "ok"), Qt::LeftButton);
        });
        QTest::keyClick(test::Child<CKeyCaptureEdit>(view, "keyCapture"), Qt::Key_Return);
    }

    // m_keyboards is declared after m_window because it is built from it, and members are
    // constructed in declaration order.
    MainFrameWindow m_window{m_model, m_commands};
    KeyboardWindows m_keyboards{m_frame, m_model, m_window, m_document};
};

TEST_F(KeyboardWindowsTest, EditKeyboardOpensTheScalesKeyboardInItsFamilysGrid)
{
    CKbdView* view = OpenEditor();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(m_keyboards.IsKeyboardWindowOpen());
    EXPECT_EQ(view->Form().GetKeyboardNumber(), 1);
    // Keyboard number 1 is the number the fixture's one scale takes.
    EXPECT_EQ(view->Form().GetKeyboard().m_sysType, 0);  // family 4 is served by type 0's grid
    m_commands.UpdateActions();
    EXPECT_TRUE(m_commands.Action(32902)->isEnabled());  // the preset lists are offered beside it
}

TEST_F(KeyboardWindowsTest, KeysAreFocusedDraggedEditedAndSaved)
{
    CKbdView* view = OpenEditor();
    ASSERT_NE(view, nullptr);
    // A click on key 17 makes it the focus. The keys that follow trace the arithmetic: Tab, Tab
    // and Backtab leave a net step of one, to 18, and Down adds 15 (as the repaint test shows by
    // going from 17 to 32), giving 33.
    Click(*view, 17);
    EXPECT_EQ(view->Form().GetFocus(), 17u);
    // The view's keys come through its capture edit, which holds the view's focus.
    auto* keys = test::Child<CKeyCaptureEdit>(*view, "keyCapture");
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(view->focusProxy(), keys);
    QTest::keyClick(keys, Qt::Key_Tab);
    QTest::keyClick(keys, Qt::Key_Tab);
    QTest::keyClick(keys, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(keys, Qt::Key_Down);
    EXPECT_EQ(view->Form().GetFocus(), 33u);

    // Registered before Return so that it runs inside the modal dialog that Return opens; the text
    // set in field "1153" becomes layer 0's text of key 33.
    test::WhenModalShows([](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), "keyTemplateSettingsDialog");
        test::Child<QPlainTextEdit>(dialog, "1153")->setPlainText("Ribeye");
        QTest::mouseClick(test::Child<QAbstractButton>(dialog, "ok"), Qt::LeftButton);
    });
    QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_EQ(view->Form().KeyAt(33, 0).m_keyText, "Ribeye");
    EXPECT_TRUE(view->Form().IsModified());

    // With Control the drag copies and the source keeps its text. The plain drag that follows
    // moves the key, resets the source to its default (m_useDefault 1) and carries the focus to
    // the destination.
    Drag(*view, 33, 40, Qt::ControlModifier);  // a copy
    EXPECT_EQ(view->Form().KeyAt(40, 0).m_keyText, "Ribeye");
    EXPECT_EQ(view->Form().KeyAt(33, 0).m_keyText, "Ribeye");
    Drag(*view, 40, 41, Qt::NoModifier);  // a move
    EXPECT_EQ(view->Form().KeyAt(41, 0).m_keyText, "Ribeye");
    EXPECT_EQ(view->Form().KeyAt(40, 0).m_useDefault, 1);
    EXPECT_EQ(view->Form().GetFocus(), 41u);

    // The save button lives on the view's top-level window. Saving clears the modified flag, puts
    // keyboard 1 into the frame's list with the moved key at index 41 and writes the site setup
    // file.
    QTest::mouseClick(test::Child<QAbstractButton>(*view->window(), "save"), Qt::LeftButton);
    EXPECT_FALSE(view->Form().IsModified());
    const auto stored = m_frame.Keyboards().Find(1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->m_sysType, 0);
    EXPECT_EQ(stored->m_keys[41].m_keyText, "Ribeye");
    EXPECT_TRUE(std::filesystem::exists(m_frame.GetSiteSetupPath()));
}

TEST_F(KeyboardWindowsTest, AKeyboardTheSiteSetupCannotKeepStaysOutOfMemoryAndOffTheScale)
{
    m_frame.GeneralSetup().m_onlineComms = 1;  // the link is never started: its jobs stay queued
    CKbdView* view = OpenEditor();
    ASSERT_NE(view, nullptr);
    m_commands.SetActiveWindow(MenuWindow::Keyboard);

    // A new keyboard, then a stored one changed: neither save is kept.
    RefuseSiteSetupSavesFromNow();
    TypeKeyText(*view, 17, "Lamb");
    Run(32945);
    EXPECT_EQ(m_frame.Keyboards().Find(1), nullptr);
    EXPECT_TRUE(test::QueuedJobs(m_frame.Links(), 1).empty());
    // After m_frameFiles.FailAt(0) the same command stores keyboard 1 with "Lamb" and queues jobs
    // for link 1. Those jobs are kept in `sent` so that the refused save below can be shown to add
    // none.
    m_frameFiles.FailAt(0);
    Run(32945);
    const std::vector<test::QueuedJob> sent = test::QueuedJobs(m_frame.Links(), 1);
    ASSERT_FALSE(sent.empty());

    // A second refusal, now on a keyboard that is stored: the prompt has shown 61265 once per
    // refused save, the window stays modified with what was typed, and the stored copy and the
    // queue are as they were.
    RefuseSiteSetupSavesFromNow();
    TypeKeyText(*view, 17, "Ribeye");
    Run(32945);
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61265, 61265}));
    EXPECT_TRUE(view->Form().IsModified());
    EXPECT_EQ(view->Form().KeyAt(17, 0).m_keyText, "Ribeye");  // the window keeps what was typed
    ASSERT_NE(m_frame.Keyboards().Find(1), nullptr);
    EXPECT_EQ(m_frame.Keyboards().Find(1)->m_keys[17].m_keyText, "Lamb");
    EXPECT_EQ(test::QueuedJobs(m_frame.Links(), 1), sent);

    // The next save of the site setup, for whatever reason, does not write what the user was told
    // could not be saved.
    const std::unique_ptr<CMainFrame> reloaded = SavedAgainAndReloaded();
    ASSERT_NE(reloaded->Keyboards().Find(1), nullptr);
    EXPECT_EQ(reloaded->Keyboards().Find(1)->m_keys[17].m_keyText, "Lamb");
}

TEST_F(KeyboardWindowsTest, TheKeyboardMenuZoomsCopiesFromAnotherScaleClearsAndDeletes)
{
    CKbdView* view = OpenEditor();
    ASSERT_NE(view, nullptr);
    m_commands.SetActiveWindow(MenuWindow::Keyboard);

    // The first zoom command sets 125 and shows as checked. In the loop, "201" is refused with one
    // 61451 message, since the dialog still shows 125 when it reopens, while "30%" is taken as 30.
    Run(32940);
    EXPECT_EQ(view->Form().GetZoom(), 125);
    EXPECT_TRUE(m_commands.Action(32940)->isChecked());
    for (const char* typed : {"201", "30%"}) {
        test::WhenModalShows([typed](QWidget& dialog) {
            auto* zoom = test::Child<QComboBox>(dialog, "1000");
            EXPECT_EQ(zoom->currentText(), "125");
            zoom->setEditText(QString::fromLatin1(typed));
            QTest::mouseClick(test::Child<QAbstractButton>(dialog, "ok"), Qt::LeftButton);
        });
        Run(32942);
    }
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61451});
    EXPECT_EQ(view->Form().GetZoom(), 30);

    // A second scale of the link, whose stored keyboard the first takes.
    auto second = std::make_unique<CLinkScale>();
    second->m_scaleNo = 2;
    second->m_enabled = true;
    second->m_scaleType = 4;
    m_frame.Links().FindLink(1)->m_scales.push_back(std::move(second));
    auto stored = std::make_unique<CKeyboard>();
    stored->m_keys[7].m_keyText = "Lamb";
    m_frame.Keyboards().SetKeyboard(2, std::move(stored));
    test::WhenModalShows([](QWidget& dialog) {
        auto* list = test::Child<QListWidget>(dialog, "list");
        ASSERT_EQ(list->count(), 1);  // not the keyboard's own scale
        list->setCurrentRow(0);
        QTest::mouseClick(test::Child<QAbstractButton>(dialog, "select"), Qt::LeftButton);
    });
    // 32810 copies the chosen scale's keyboard into the view, so key 7 reads "Lamb". 32946 then
    // empties it and is no longer offered on the emptied sheet.
    Run(32810);
    EXPECT_EQ(view->Form().KeyAt(7, 0).m_keyText, "Lamb");
    Run(32946);
    EXPECT_EQ(view->Form().KeyAt(7, 0).m_keyText, "");
    m_commands.UpdateActions();
    EXPECT_FALSE(m_commands.Action(32946)->isEnabled());

    // 32821 is offered only once keyboard 1 is stored. After 32945 stores it, 32821 shows 61373
    // and removes it from the list while the window stays open; 32950 then closes the window.
    EXPECT_FALSE(m_commands.Action(32821)->isEnabled());  // not stored yet
    Run(32945);
    ASSERT_NE(m_frame.Keyboards().Find(1), nullptr);
    Run(32821);
    EXPECT_EQ(m_prompt.m_ids.back(), 61373);
    EXPECT_EQ(m_frame.Keyboards().Find(1), nullptr);
    EXPECT_TRUE(m_keyboards.IsKeyboardWindowOpen());  // showing the number as a new keyboard
    Run(32950);
    EXPECT_FALSE(m_keyboards.IsKeyboardWindowOpen());
}

TEST_F(KeyboardWindowsTest, KeysAreCutCopiedAndPastedThroughTheClipboard)
{
    CKbdView* view = OpenEditor();
    ASSERT_NE(view, nullptr);
    m_commands.SetActiveWindow(MenuWindow::Keyboard);
    // The clipboard is cleared so that paste starts out not offered, whatever was left on it
    // before.
    QGuiApplication::clipboard()->clear();
    CKbdKey ribeye;
    ribeye.m_type = 1;
    ribeye.m_data = 12;
    ribeye.m_keyText = "Ribeye";
    // Key 33 is set straight through the form, with the same key passed as both arguments, instead
    // of through the dialog.
    view->Form().SetFocus(33);
    view->Form().TakeEditedKey(ribeye, ribeye);
    EXPECT_FALSE(Offered(57637));  // nothing to paste yet

    Run(57634);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    // The command run here puts a block of 208 bytes under kKbdKeyMimeType on the clipboard; the
    // 207-byte block further down is one byte short of it.
    EXPECT_EQ(copied->data(kKbdKeyMimeType).size(), 208);
    Click(*view, 50);
    Run(57637);
    EXPECT_EQ(view->Form().KeyAt(50, 0).m_keyText, "Ribeye");
    EXPECT_EQ(view->Form().KeyAt(50, 1).m_data, 12u);
    // A pasted key takes its number from its new position plus one, so key 50 becomes 51, whatever
    // number the block holds; key 60 below becomes 61 the same way.
    EXPECT_EQ(view->Form().KeyAt(50, 0).m_keyNo, 51);

    m_prompt.QueueAnswer(MessageAnswer::No);  // Cut copies, then asks before it clears the key
    // The first cut meets the queued No and the key stays. The second, with no answer queued,
    // clears the key to type 0, and the paste at 51 shows that the cut had still copied it.
    Run(57635);
    EXPECT_EQ(view->Form().KeyAt(50, 0).m_keyText, "Ribeye");
    Run(57635);
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61450, 61450}));
    EXPECT_EQ(view->Form().KeyAt(50, 0).m_type, 0);
    Click(*view, 51);
    Run(57637);
    EXPECT_EQ(view->Form().KeyAt(51, 0).m_keyText, "Ribeye");

    // Another program's block: of a wrong size it leaves the key; of the right size it is read
    // within its fields, however wild, and the sheet still draws.
    Click(*view, 60);
    // At 207 bytes the key keeps its default and its empty text. At 208 bytes of 0xFF the text is
    // clipped to kMaxKeyText and the link key falls back to 0.
    PutOnClipboard(QByteArray(207, 'x'));
    Run(57637);
    EXPECT_EQ(view->Form().KeyAt(60, 0).m_useDefault, 1);
    EXPECT_EQ(view->Form().KeyAt(60, 0).m_keyText, "");
    PutOnClipboard(QByteArray(208, '\xFF'));
    Run(57637);
    EXPECT_EQ(view->Form().KeyAt(60, 0).m_keyText.size(), CKbdKey::kMaxKeyText);
    EXPECT_EQ(view->Form().KeyAt(60, 0).m_keyNo, 61);
    EXPECT_EQ(view->Form().KeyAt(60, 0).m_linkKey, 0);  // no such join
    // The window is shown so that the repaints really draw the wild key, in the current display
    // and in both key displays.
    m_window.show();
    view->viewport()->repaint();
    for (const KbdDisplay display : {KbdDisplay::UpperKeys, KbdDisplay::LowerKeys}) {
        view->SetDisplay(display);
        view->viewport()->repaint();
    }
}

// Records the area of each repaint of a widget.
class PaintRecorder final : public QObject {
public:
    // The widget must outlive the recorder's use; a destroyed QObject is removed from the event
    // filters it was installed in.
    explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        // Each repaint's region is added to the union, and false is returned so that the widget
        // still paints.
        if (event->type() == QEvent::Paint) m_painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion m_painted;
};

TEST_F(KeyboardWindowsTest, AFocusMoveRepaintsTheTwoKeysItTouchesAndNothingElse)
{
    CKbdView* view = OpenEditor();
    ASSERT_NE(view, nullptr);
    // Sized and shown so that the viewport really paints. The click's own repaints are processed
    // before the recorder is attached, so only the focus move is recorded.
    m_window.resize(1000, 700);
    m_window.show();
    test::ProcessEvents();
    Click(*view, 17);
    test::ProcessEvents();
    PaintRecorder recorder(*view->viewport());
    QTest::keyClick(test::Child<CKeyCaptureEdit>(*view, "keyCapture"), Qt::Key_Down);
    test::ProcessEvents();
    EXPECT_EQ(view->Form().GetFocus(), 32u);
    const QRegion& painted = recorder.m_painted;
    ASSERT_FALSE(painted.isEmpty());
    // Both keys the move touches must be inside the painted area, and key 90 must be outside it.
    EXPECT_TRUE(painted.contains(test::KeyCentre(*view, 17)));
    EXPECT_TRUE(painted.contains(test::KeyCentre(*view, 32)));
    EXPECT_FALSE(painted.contains(test::KeyCentre(*view, 90)));
    const QRect whole = view->viewport()->rect();
    const QRect reach = painted.boundingRect();
    // The bounding box of everything painted must cover under a tenth of the viewport; a 1000 by
    // 600 viewport, for example, allows under 60000 square pixels.
    EXPECT_LT(reach.width() * reach.height(), whole.width() * whole.height() / 10);
}

TEST_F(KeyboardWindowsTest, TheSheetIsPrintedExportedAndGivenATemplatesLookFromTheMenu)
{
    test::TempDir dir;
    CKbdView* view = OpenEditor();
    ASSERT_NE(view, nullptr);
    m_commands.SetActiveWindow(MenuWindow::Keyboard);

    CKeyboard styled;
    styled.m_sysType = 0;
    styled.m_keys[3].m_keyText = "Styled";
    styled.m_keys[3].m_type = 5;  // a template's functions are not taken
    const std::vector<std::uint8_t> kpt = test::WriteTemplate(styled);
    test::WriteWholeFile(dir.File("look.kpt"), std::string(kpt.begin(), kpt.end()));
    // QueueSaveName answers the file name the command asks for. 32809 loads look.kpt, takes key
    // 3's text, keeps its type at 0 and marks the sheet modified.
    m_prompt.QueueSaveName(dir.File("look.kpt"));
    Run(32809);
    EXPECT_EQ(view->Form().KeyAt(3, 0).m_keyText, "Styled");
    EXPECT_EQ(view->Form().KeyAt(3, 0).m_type, 0);
    EXPECT_TRUE(view->Form().IsModified());

    m_prompt.QueueSaveName(dir.File("keys.txt"));
    // The exported file must hold 1 + 241 = 242 newline characters.
    Run(57608);
    const std::string text = test::ReadWholeFile(dir.File("keys.txt"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 241);

    // The print command is run only where no printer is installed, and then it must write a PDF to
    // the queued name; elsewhere it is not run.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        m_prompt.QueueSaveName(dir.File("sheet.pdf"));
        Run(57607);
        EXPECT_TRUE(test::ReadWholeFile(dir.File("sheet.pdf")).starts_with("%PDF"));
    }
    // None of the commands in this test may have shown a message.
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

}  // namespace
}  // namespace varnel
