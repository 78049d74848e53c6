// The keyboard layout editor as the program opens it: "Edit keyboard" on a site with one scale of
// family 4 opens that scale's keyboard in type 0's grid; keys are focused by mouse and keyboard,
// dragged and copied, edited in Key Template Settings and saved into the site setup.
#include "app/ui/KeyboardWindows.h"

#include "FrameCommandsFixture.h"
#include "app/ui/ChildFrameWindows.h"
#include "app/ui/KeyboardCommandWindows.h"
#include "app/ui/MainFrameWindow.h"
#include "keyboards/ui/KbdView.h"
#include "pluedit/ui/KeyCaptureEdit.h"
#include "support/ui/GuiTest.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>

#include <filesystem>

namespace varnel {
namespace {

class KeyboardWindowsTest : public test::FrameCommandsFixture {
protected:
    KeyboardWindowsTest()
    {
        RegisterKeyboardCommands(m_frame, m_window, m_document, &m_keyboards);
        OpenNewDatabase();
        AddLoopbackBlockScale(9, 1, 4);
        m_frame.GeneralSetup().m_onlineComms = 0;
        m_frame.RecalcSetupFlags();
    }
    CKbdView* OpenEditor()
    {
        m_commands.UpdateActions();
        m_commands.Action(32968)->trigger();
        test::ProcessEvents();
        for (QMdiSubWindow* child : m_window.GetMdiArea()->subWindowList())
            if (auto* view = child->findChild<CKbdView*>()) return view;
        return nullptr;
    }
    static void Click(CKbdView& view, std::size_t position, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, view.KeyCentre(position));
    }
    static void Drag(CKbdView& view, std::size_t from, std::size_t to, Qt::KeyboardModifiers modifiers)
    {
        QTest::mousePress(view.viewport(), Qt::LeftButton, modifiers, view.KeyCentre(from));
        QTest::mouseMove(view.viewport(), view.KeyCentre(to));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, modifiers, view.KeyCentre(to));
    }

    MainFrameWindow m_window{m_model, m_commands};
    KeyboardWindows m_keyboards{m_frame, m_model, m_window, m_document};
};

TEST_F(KeyboardWindowsTest, EditKeyboardOpensTheScalesKeyboardInItsFamilysGrid)
{
    CKbdView* view = OpenEditor();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(m_keyboards.IsKeyboardWindowOpen());
    EXPECT_EQ(view->Form().GetKeyboardNumber(), 1);
    EXPECT_EQ(view->Form().GetKeyboard().m_sysType, 0);  // family 4 is served by type 0's grid
    m_commands.UpdateActions();
    EXPECT_FALSE(m_commands.Action(32902)->isEnabled());  // the preset lists are not offered
}

TEST_F(KeyboardWindowsTest, KeysAreFocusedDraggedEditedAndSaved)
{
    CKbdView* view = OpenEditor();
    ASSERT_NE(view, nullptr);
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

    test::WhenModalShows([](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), "keyTemplateSettingsDialog");
        test::Child<QPlainTextEdit>(dialog, "1153")->setPlainText("Ribeye");
        QTest::mouseClick(test::Child<QAbstractButton>(dialog, "ok"), Qt::LeftButton);
    });
    QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_EQ(view->Form().KeyAt(33, 0).m_keyText, "Ribeye");
    EXPECT_TRUE(view->Form().IsModified());

    Drag(*view, 33, 40, Qt::ControlModifier);  // a copy
    EXPECT_EQ(view->Form().KeyAt(40, 0).m_keyText, "Ribeye");
    EXPECT_EQ(view->Form().KeyAt(33, 0).m_keyText, "Ribeye");
    Drag(*view, 40, 41, Qt::NoModifier);  // a move
    EXPECT_EQ(view->Form().KeyAt(41, 0).m_keyText, "Ribeye");
    EXPECT_EQ(view->Form().KeyAt(40, 0).m_useDefault, 1);
    EXPECT_EQ(view->Form().GetFocus(), 41u);

    QTest::mouseClick(test::Child<QAbstractButton>(*view->window(), "save"), Qt::LeftButton);
    EXPECT_FALSE(view->Form().IsModified());
    const CKeyboard* stored = m_frame.Keyboards().Find(1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->m_sysType, 0);
    EXPECT_EQ(stored->m_keys[41].m_keyText, "Ribeye");
    EXPECT_TRUE(std::filesystem::exists(m_frame.GetSiteSetupPath()));
}

}  // namespace
}  // namespace varnel
