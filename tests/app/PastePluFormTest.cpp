// The Paste PLU dialog's model: its choices and the checks of a typed number.
#include "app/PastePluForm.h"

#include "db/site/FieldValueRange.h"
#include "pluedit/PluEditMessages.h"
#include "support/RecordingPrompt.h"
#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

namespace varnel::test {
namespace {

TEST(PastePluForm, TheButtonsChooseTheirTargets)
{
    TestMainFrame frame;
    // Clipboard PLU 42, a PLU selected in the list, and 999999 as the highest number a typed PLU
    // may have.
    PastePluForm form(42, true, 999999, frame);
    EXPECT_EQ(form.GetClipboardText(), "The PLU in the clipboard is No. 42");
    EXPECT_EQ(form.GetNumberText(), "42");
    EXPECT_TRUE(form.IsOverwriteSelectedEnabled());
    EXPECT_TRUE(form.OnOverwriteSelected());
    EXPECT_EQ(form.GetChoice()->target, PasteTarget::SelectedPlu);
    EXPECT_TRUE(form.OnAssignUnused());
    EXPECT_EQ(form.GetChoice()->target, PasteTarget::UnusedPlu);
    // A leading space is accepted, and the number is kept as 77.
    EXPECT_TRUE(form.OnOverwriteTyped(" 77"));
    EXPECT_EQ(form.GetChoice()->target, PasteTarget::TypedPlu);
    EXPECT_EQ(form.GetChoice()->typedPlu, 77u);

    PastePluForm nothingSelected(42, false, 999999, frame);
    EXPECT_FALSE(nothingSelected.IsOverwriteSelectedEnabled());
    EXPECT_FALSE(nothingSelected.OnOverwriteSelected());
    // Because the disabled button refuses, the form holds no choice.
    EXPECT_FALSE(nothingSelected.GetChoice());
}

TEST(PastePluForm, ATypedNumberOutsideTheAllowedPlusIsRefused)
{
    TestMainFrame frame;
    // PLUs 500 to 599 are closed, so 550 is refused as prohibited although it lies within 1 to
    // 999999.
    frame.m_access.m_activePluRanges.AddRange(500, 599, "closed");
    struct Case {
        const char* typed;
        MessageId shown;
    };
    // Zero is below the minimum, empty and non-numeric text give no number, 1000000 is one past
    // the maximum and 99999999999 lies far past it. Each of these shows the out-of-range message.
    const Case cases[] = {{"0", kMsgValueOutOfRange},           {"", kMsgValueOutOfRange},
                          {"abc", kMsgValueOutOfRange},         {"1000000", kMsgValueOutOfRange},
                          {"99999999999", kMsgValueOutOfRange}, {"550", kMsgProhibitedPlu}};
    for (const Case& c : cases) {
        // A fresh recording prompt for each case, so m_ids holds only that case's message.
        RecordingPrompt prompt;
        PastePluForm form(42, true, 999999, frame);
        EXPECT_FALSE(form.OnOverwriteTyped(c.typed)) << c.typed;
        EXPECT_FALSE(form.GetChoice()) << c.typed;
        EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{c.shown}) << c.typed;
        if (c.shown == kMsgValueOutOfRange) {
            EXPECT_EQ(prompt.m_texts.at(0),
                      "The specified value is outside the allowed range. (Min = 1, Max = 999999)");
        }
    }
}

}  // namespace
}  // namespace varnel::test
