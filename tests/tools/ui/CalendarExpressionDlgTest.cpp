// "Timer Schedule" driven through its widgets: OK only with an expression, a refused expression keeps
// the dialog open with the message, a good one is taken.
#include "support/RecordingPrompt.h"
#include "support/ui/GuiTest.h"
#include "tools/ui/CalendarExpressionDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace varnel {
namespace {

// Fixture whose check records every expression it is given and refuses only the exact text
// "someday", so a test can see both what was checked and how the dialog reacts to a refusal.
class CalendarExpressionDlgTest : public test::GuiTest {
protected:
    test::RecordingPrompt prompt;
    std::vector<std::string> checked;
    // The lambda captures this, so it stays bound to this fixture's checked vector; each call
    // appends before it answers, which lets a test count the calls.
    CalendarExpressionForm::Check check = [this](const std::string& expression) {
        checked.push_back(expression);
        return expression != "someday";
    };
};

TEST_F(CalendarExpressionDlgTest, OnlyAnExpressionSystemdReadsIsTaken)
{
    CalendarExpressionForm form("Spring_End", "", check);
    CCalendarExpressionDlg dialog(form, CodePage::Western);
    dialog.show();
    EXPECT_EQ(test::Child<QLabel>(dialog, "task")->text(), "Spring_End");
    auto* expression = test::Child<QLineEdit>(dialog, "expression");
    auto* ok = test::Child<QPushButton>(dialog, "ok");
    EXPECT_FALSE(ok->isEnabled());
    // Blanks alone still leave OK off, so two spaces do not count as an expression.
    QTest::keyClicks(expression, "  ");
    EXPECT_FALSE(ok->isEnabled());

    QTest::keyClicks(expression, "someday");
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    // The field held "  someday" with the two earlier spaces, yet the check saw "someday", so the
    // text is trimmed before it is checked.
    EXPECT_EQ(checked, std::vector<std::string>{"someday"});
    ASSERT_EQ(prompt.m_texts.size(), 1U);
    // rfind from position 0 can only match at the start, so this requires the message to begin
    // with the quoted text and allows anything after it.
    EXPECT_EQ(prompt.m_texts[0].rfind("\"someday\" is not a calendar expression", 0), 0U);

    expression->clear();
    QTest::keyClicks(expression, " Sat *-*-* 10:00:00 ");
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The spaces around the typed text are dropped before the expression is stored.
    EXPECT_EQ(form.GetExpression(), "Sat *-*-* 10:00:00");
}

TEST_F(CalendarExpressionDlgTest, TheAskerGivesTheExpressionOrNoneWhenCancelled)
{
    const auto ask = CalendarExpressionAsker(check, CodePage::Western, nullptr);
    // The handler is set up before ask is called, because ask shows the dialog modally and does
    // not return until it closes.
    test::WhenModalShows([](QWidget& dialog) {
        EXPECT_EQ(test::Child<QLineEdit>(dialog, "expression")->text(), "*-*-* 08:00:00");
        QTest::mouseClick(test::Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
    });
    // The second argument prefills the field, as the handler checks, and accepting it unchanged
    // returns that same text.
    EXPECT_EQ(ask("Spring", "*-*-* 08:00:00"), "*-*-* 08:00:00");
    test::WhenModalShows([](QWidget& dialog) { QTest::mouseClick(test::Child<QPushButton>(dialog, "cancel"), Qt::LeftButton); });
    // Cancel gives std::nullopt rather than an empty string.
    EXPECT_EQ(ask("Spring", "*-*-* 08:00:00"), std::nullopt);
}

}  // namespace
}  // namespace varnel
