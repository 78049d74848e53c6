// The number edits of the keyboard dialogs: a number pasted past the digits an edit is typed in shows
// whole, and OK refuses it with the range message, where the edit used to cut it unseen.
#include "keyboards/ui/EditImageDlg.h"
#include "keyboards/ui/PresetKeySetupDlg.h"
#include "keyboards/ui/VmKeyTypeDlg.h"
#include "support/RecordingPrompt.h"
#include "support/TestImages.h"
#include "support/ui/GuiTest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varnel {
namespace {

class KeyboardNumberEditsTest : public test::GuiTest {
protected:
    test::RecordingPrompt m_prompt;
};

TEST_F(KeyboardNumberEditsTest, ANumberPastedPastItsEditShowsWholeAndOkRefusesIt)
{
    PresetKeySetupForm presetKeys({}, PresetKeySetupForm::Layout::Short);
    VmKeyTypeForm keyType("Void key", 13, 9);
    EditImageForm image(test::MakeDib({}), "Logo", 4);
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QDialog>()> open;
        const char* edit;
        std::string message;
    };
    const Case cases[] = {
        {"preset key code", [&] { return std::make_unique<CPresetKeySetupDlg>(presetKeys); }, "code1",
         "Please enter an integer between 0 and 88."},
        {"key type scale code", [&] { return std::make_unique<CVmKeyTypeDlg>(keyType, 0, CodePage::Western); }, "1219",
         "Please enter an integer between 0 and 255."},
        {"image number", [&] { return std::make_unique<CEditImageDlg>(image, CodePage::Western); }, "number",
         "Please enter an integer between 1 and 999."},
    };
    // Each edit is typed in three digits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_prompt.m_texts.clear();
        const std::unique_ptr<QDialog> dialog = c.open();
        dialog->show();
        test::ExpectNumberTooLongRefusedWhole(*dialog, c.edit, "1000");
        EXPECT_EQ(m_prompt.m_texts, std::vector<std::string>{c.message});
    }
}

}  // namespace
}  // namespace varnel
