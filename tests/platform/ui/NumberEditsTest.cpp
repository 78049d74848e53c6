// Typing limits of number edits: typed keys stop at the limit, a paste goes in whole.
#include "platform/ui/NumberEdits.h"

#include "support/ui/GuiTest.h"

#include <QLineEdit>
#include <QTest>

namespace varnel {
namespace {

class NumberEditsTest : public test::GuiTest {};

TEST_F(NumberEditsTest, TypingStopsAtTheLimit)
{
    struct Case {
        const char* what;
        const char* start;
        bool selectAll;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"typing stops at six", "", false, "1234567", "123456"},
        {"typing over a selection makes room", "123456", true, "78", "78"},
        {"a key at the limit is dropped", "123456", false, "7", "123456"},
    };
    for (const Case& c : cases) {
        QLineEdit edit(QString::fromLatin1(c.start));
        LimitTyping(edit, 6);
        if (c.selectAll) edit.selectAll();
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text().toStdString(), c.shown) << c.what;
    }
}

// The paste shows whole; typing cannot lengthen it further, deleting can shorten it.
TEST_F(NumberEditsTest, APasteGoesInWhole)
{
    QLineEdit edit("1");
    LimitTyping(edit, 6);
    test::PasteOver(edit, "1000000");
    EXPECT_EQ(edit.text(), "1000000");
    QTest::keyClicks(&edit, "8");
    EXPECT_EQ(edit.text(), "1000000");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, "8");
    EXPECT_EQ(edit.text(), "100008");
}

// Shortcuts still work at the limit, and a second call replaces the first limit.
TEST_F(NumberEditsTest, ShortcutsWorkAtTheLimitAndALaterLimitReplacesTheFirst)
{
    QLineEdit edit;
    LimitTyping(edit, 3);
    LimitTyping(edit, 5);
    QTest::keyClicks(&edit, "1234567");
    EXPECT_EQ(edit.text(), "12345");
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit.selectedText(), "12345");
    QTest::keyClicks(&edit, "9");
    EXPECT_EQ(edit.text(), "9");
}

TEST_F(NumberEditsTest, ADigitsEntryTakesDigitsOnlyAndAPasteOfOthersIsRefusedWhole)
{
    QLineEdit edit;
    LimitToDigits(edit, 4);
    QTest::keyClicks(&edit, "1a2-3 45");
    EXPECT_EQ(edit.text(), "1234");
    test::PasteOver(edit, "12x4");
    EXPECT_EQ(edit.text(), "1234");
    test::PasteOver(edit, "123456");
    EXPECT_EQ(edit.text(), "123456");
}

}  // namespace
}  // namespace varnel
