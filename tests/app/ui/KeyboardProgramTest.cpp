// The program as a store user lays out a scale's keyboard: vrn3's own start-up in a fresh site,
// offscreen, with a family-8 scale on its links; "Edit Keyboard" opens the layout editor, a key is
// given its text in Key Template Settings, copied with Ctrl+C onto another with Ctrl+V, the sheet
// printed with Ctrl+P (as a PDF where no printer is set up) and exported as text, and Save keeps the
// keyboard in the site setup the program leaves.
#include "KbdViewPoints.h"
#include "app/MainFrame.h"
#include "app/ui/CommandTable.h"
#include "keyboards/KeyboardList.h"
#include "keyboards/ui/KbdView.h"
#include "pluedit/ui/KeyCaptureEdit.h"
#include "support/ui/GuiTest.h"
#include "ui/ProgramSession.h"

#include <QPlainTextEdit>
#include <QPrinterInfo>

#include <algorithm>

namespace varnel {
namespace {

constexpr std::uint32_t kEditKeyboard = 32968;
constexpr std::uint32_t kExportKeyboard = 57608;

class KeyboardProgramTest : public test::ProgramTest {};

TEST_F(KeyboardProgramTest, AKeyboardIsLaidOutCopiedPrintedExportedAndSaved)
{
    const std::string pdf = m_site.File("keysheet.pdf");
    const std::string text = m_site.File("keyboard.txt");
    const bool printsToPdf = QPrinterInfo::availablePrinterNames().isEmpty();
    test::ModalAnswers modals;
    const test::OnMainWindowShown session([&](MainFrameWindow& window) {
        AddOfflineScale(8, "Deli");

        window.Commands().UpdateActions();
        ASSERT_TRUE(window.Commands().Action(kEditKeyboard)->isEnabled());
        window.Commands().Action(kEditKeyboard)->trigger();
        test::ProcessEvents();
        auto* view = window.findChild<CKbdView*>();
        ASSERT_NE(view, nullptr);
        auto* keys = test::Child<CKeyCaptureEdit>(*view, "keyCapture");
        BringForward(*view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, test::KeyCentre(*view, 2));

        modals.Expect([](QWidget& dialog) {
            EXPECT_EQ(dialog.objectName(), "keyTemplateSettingsDialog");
            test::Child<QPlainTextEdit>(dialog, "1153")->setPlainText("Smoked Ham");
            Click(dialog, "ok");
        });
        QTest::keyClick(keys, Qt::Key_Return);
        BringForward(*view);  // the main window is active again once the dialog closed
        QTest::keyClick(keys, Qt::Key_C, Qt::ControlModifier);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, test::KeyCentre(*view, 20));
        QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(view->Form().KeyAt(20, 0).m_keyText, "Smoked Ham");

        if (printsToPdf) {
            modals.Expect(ChooseFile(pdf));
            QTest::keyClick(keys, Qt::Key_P, Qt::ControlModifier);
        }
        modals.Expect(ChooseFile(text));
        window.Commands().UpdateActions();
        window.Commands().Action(kExportKeyboard)->trigger();

        Click(*view->window(), "save");
        EXPECT_FALSE(view->Form().IsModified());
        window.close();
    });
    const test::SessionGuard guard(120);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    CMainFrame site(m_site.Path());
    ASSERT_TRUE(site.LoadSiteSetup(site.GetSiteSetupPath()));
    const auto saved = site.Keyboards().Find(1);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_sysType, 8);
    EXPECT_EQ(saved->m_keys[2].m_keyText, "Smoked Ham");
    EXPECT_EQ(saved->m_keys[20].m_keyText, "Smoked Ham");
    const std::string exported = test::ReadWholeFile(text);
    EXPECT_EQ(std::count(exported.begin(), exported.end(), '\n'), 1 + 241);
    EXPECT_NE(exported.find("\"Smoked Ham\""), std::string::npos);
    if (printsToPdf) {
        EXPECT_TRUE(test::ReadWholeFile(pdf).starts_with("%PDF"));
    }
}

}  // namespace
}  // namespace varnel
