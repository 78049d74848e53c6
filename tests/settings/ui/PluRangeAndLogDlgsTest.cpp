// The PLU range profile and log range dialogs driven through their widgets.
#include "platform/OleDate.h"
#include "settings/LogViewRangeForm.h"
#include "settings/PluRangeProfileForm.h"
#include "settings/SetPluRangeForm.h"
#include "settings/ui/LogDataSelDlg.h"
#include "settings/ui/PluRangeProfileDlgs.h"
#include "support/FakeClock.h"
#include "support/RecordingPrompt.h"
#include "support/ui/GuiTest.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdint>
#include <optional>
#include <vector>

namespace varnel {
namespace {

// The only state is the recording prompt that the refusal tests read.
class PluRangeAndLogDlgsTest : public test::GuiTest {
protected:
    test::RecordingPrompt m_prompt;
};

// Fills "Set PLU Range" and presses OK.
void EnterRange(QWidget& entry, const char* from, const char* to, const char* comment)
{
    // An ASSERT in a void helper leaves only the helper, so with the wrong dialog the OK click is
    // skipped and the test fails.
    ASSERT_EQ(entry.objectName(), "setPluRangeDialog");
    for (const auto& [name, text] : {std::pair{"from", from}, std::pair{"to", to}, std::pair{"comment", comment}}) {
        QLineEdit* field = test::Child<QLineEdit>(entry, name);
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    QTest::mouseClick(test::Child<QPushButton>(entry, "ok"), Qt::LeftButton);
}

TEST_F(PluRangeAndLogDlgsTest, RangesAreAddedEditedAndDeletedThroughTheButtons)
{
    CPluRangeList ranges;
    ranges.Append(CPluRange(10, 19, "Deli"));
    // The form caps PLUs at 999999; the dialog gets 6 digits and no picker.
    PluRangeProfileForm form(ranges, 999999, CharRule{});
    CEditPluRangeProfileDlg dialog(form, 6, {});
    dialog.show();
    QListWidget* list = test::Child<QListWidget>(dialog, "ranges");
    ASSERT_EQ(list->count(), 1);
    // From and To are padded to six digits, followed by the comment.
    EXPECT_EQ(list->item(0)->text(), "000010 000019 Deli");

    test::WhenModalShows([](QWidget& entry) {
        EXPECT_EQ(test::Child<QLineEdit>(entry, "comment")->maxLength(), 80);
        QLineEdit* from = test::Child<QLineEdit>(entry, "from");
        from->selectAll();
        // Typing stops at six digits; EnterRange then replaces the text with "200".
        QTest::keyClicks(from, "2000000");
        EXPECT_EQ(from->text(), "200000") << "typing stops at six digits";
        EnterRange(entry, "200", "299", "Meat");
    });
    QTest::mouseClick(test::Child<QPushButton>(dialog, "add"), Qt::LeftButton);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "000200 000299 Meat");

    // Row 0 is made current so the edit opens the Deli range.
    list->setCurrentRow(0);
    test::WhenModalShows([](QWidget& entry) { EnterRange(entry, "12", "15", "Deli"); });
    QTest::mouseClick(test::Child<QPushButton>(dialog, "edit"), Qt::LeftButton);
    EXPECT_EQ(list->item(0)->text(), "000012 000015 Deli");

    // Row 1, "Meat", is deleted, leaving the range that now starts at 12.
    list->setCurrentRow(1);
    QTest::mouseClick(test::Child<QPushButton>(dialog, "delete"), Qt::LeftButton);
    ASSERT_EQ(form.GetRanges().GetCount(), 1u);
    EXPECT_EQ(form.GetRanges().GetAt(0).m_from, 12u);
}

// A From above To, an empty entry and a number longer than the entry is typed in (pasted) keep "Set
// PLU Range" open with 61231 and the focus on the entry; the pasted number stays whole.
TEST_F(PluRangeAndLogDlgsTest, SetPluRangeRefusesAnEntryOutOfRangeWithItsFocus)
{
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* focused;
    };
    const Case cases[] = {
        {"From above To", "50", "40", "from"},
        {"an empty From", "", "40", "from"},
        {"a pasted From of seven digits", "1000000", "999999", "from"},
        {"a pasted To of seven digits", "1", "1000000", "to"},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that exactly one message per case is expected.
        m_prompt.m_ids.clear();
        // Each case gets a fresh form and entry, so one refusal cannot carry into the next.
        SetPluRangeForm form(CPluRange(1, 1, ""), 6);
        CSetPluRangeDlg entry(form, {});
        entry.show();
        // The window is made active and the test waits for it, because hasFocus holds only for a
        // widget in the active window.
        entry.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&entry));
        // Pasting gets past the six-digit typing limit, so seven digits stay whole, as the next
        // two checks show.
        test::PasteOver(*test::Child<QLineEdit>(entry, "from"), c.from);
        test::PasteOver(*test::Child<QLineEdit>(entry, "to"), c.to);
        EXPECT_EQ(test::Child<QLineEdit>(entry, "from")->text(), c.from) << c.what;
        EXPECT_EQ(test::Child<QLineEdit>(entry, "to")->text(), c.to) << c.what;
        QTest::mouseClick(test::Child<QPushButton>(entry, "ok"), Qt::LeftButton);
        EXPECT_TRUE(entry.isVisible()) << c.what;
        EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61231})) << c.what;
        EXPECT_TRUE(test::Child<QLineEdit>(entry, c.focused)->hasFocus()) << c.what;
    }
}

TEST_F(PluRangeAndLogDlgsTest, SetPluRangeTakesSixDigitsPastedWhole)
{
    // Six digits are the most accepted: OK closes the entry and the form holds 999998 and 999999.
    SetPluRangeForm form(CPluRange(1, 1, ""), 6);
    CSetPluRangeDlg entry(form, {});
    entry.show();
    test::PasteOver(*test::Child<QLineEdit>(entry, "from"), "999998");
    test::PasteOver(*test::Child<QLineEdit>(entry, "to"), "999999");
    QTest::mouseClick(test::Child<QPushButton>(entry, "ok"), Qt::LeftButton);
    EXPECT_FALSE(entry.isVisible());
    EXPECT_EQ(form.GetRange().m_from, 999998u);
    EXPECT_EQ(form.GetRange().m_to, 999999u);
}

// Each "Select..." opens the picker on its entry's number and puts the PLU chosen there; a cancelled
// pick leaves the entry, and without a picker (no database) the buttons are off.
TEST_F(PluRangeAndLogDlgsTest, SelectPutsThePluPickedIntoItsEntry)
{
    std::vector<std::uint32_t> openedOn;
    std::optional<std::uint32_t> answer = 1234;
    SetPluRangeForm form(CPluRange(10, 20, ""), 6);
    // The picker gets the entry's current number and returns an optional PLU; an empty result
    // counts as a cancel.
    CSetPluRangeDlg entry(form, [&](std::uint32_t initial) {
        openedOn.push_back(initial);
        return answer;
    });
    entry.show();
    QTest::mouseClick(test::Child<QPushButton>(entry, "selectFrom"), Qt::LeftButton);
    // The second pick is cancelled, so To keeps its 20 while From has taken 1234.
    answer = std::nullopt;
    QTest::mouseClick(test::Child<QPushButton>(entry, "selectTo"), Qt::LeftButton);
    EXPECT_EQ(openedOn, (std::vector<std::uint32_t>{10, 20}));
    EXPECT_EQ(test::Child<QLineEdit>(entry, "from")->text(), "1234");
    EXPECT_EQ(test::Child<QLineEdit>(entry, "to")->text(), "20");

    // Built without a picker, both Select buttons are disabled; the dialog does not need to be
    // shown for that check.
    CSetPluRangeDlg withoutPicker(form, {});
    EXPECT_FALSE(test::Child<QPushButton>(withoutPicker, "selectFrom")->isEnabled());
    EXPECT_FALSE(test::Child<QPushButton>(withoutPicker, "selectTo")->isEnabled());
}

TEST_F(PluRangeAndLogDlgsTest, TheLogRangeTakesTheContentAndTheDaysShown)
{
    test::FakeClock clock{DateTimeParts{2026, 3, 9, 10, 0, 0}};
    LogViewRangeForm form(clock, 30);
    CLogDataSelDlg dialog(form);
    dialog.show();
    QDateEdit* from = test::Child<QDateEdit>(dialog, "from");
    QDateEdit* to = test::Child<QDateEdit>(dialog, "to");
    // The default From lies the 30 keep days plus a week before the clock's day, 37 days back.
    EXPECT_EQ(from->date(), QDate(2026, 1, 31)) << "keep days and a week before now";
    // Last seven days sets From seven days before the clock's day and To to that day.
    QTest::mouseClick(test::Child<QPushButton>(dialog, "lastSevenDays"), Qt::LeftButton);
    EXPECT_EQ(from->date(), QDate(2026, 3, 2));
    EXPECT_EQ(to->date(), QDate(2026, 3, 9));
    QTest::mouseClick(test::Child<QRadioButton>(dialog, "priceChanges"), Qt::LeftButton);
    QTest::mouseClick(test::Child<QPushButton>(dialog, "ok"), Qt::LeftButton);

    // The chosen radio button comes back as content 4.
    EXPECT_EQ(form.GetContent(), 4);
    // The range covers whole days: From starts at midnight and To ends at 23:59:59.
    EXPECT_EQ(OleDateToParts(form.ViewFrom()), (DateTimeParts{2026, 3, 2, 0, 0, 0}));
    EXPECT_EQ(OleDateToParts(form.ViewTo()), (DateTimeParts{2026, 3, 9, 23, 59, 59}));
}

}  // namespace
}  // namespace varnel
