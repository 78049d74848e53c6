/*
 * Checks the keyboard-type dialog by building it from a form with a proposed type, clicking one of
 * its two type buttons, and reading the accepted type back. A final case checks that "cancel"
 * rejects the dialog. Each case builds a fresh form and dialog, so no state carries between
 * clicks.
 */
#include "keyboards/ui/SpecifyKbdTypeDlg.h"
#include "support/ui/GuiTest.h"

#include <QPushButton>
#include <QTest>

namespace varnel {
namespace {

class SpecifyKbdTypeDlgTest : public test::GuiTest {};

TEST_F(SpecifyKbdTypeDlgTest, EachButtonAnswersItsTypeForTheTypeProposed)
{
    struct Case {
        std::uint16_t proposed;
        const char* button;
        const char* caption;
        std::uint16_t answer;
    };
    // Both the caption and the answer of a button depend on the proposed type. For example, "1099"
    // answers 6 when 12 is proposed but 2 when 8 is proposed. An '&' in a caption marks the
    // mnemonic letter.
    const Case cases[] = {
        {12, "1099", "KB-7100 (Standard - 170 keys)", 6},
        {12, "1100", "KB-7100 (Bench - 88 keys)", 12},
        {8, "1099", "TR-&5300", 2},
        {0, "1100", "TR-&5200", 0},
    };
    for (const Case& c : cases) {
        const SpecifyKbdTypeForm form(c.proposed);
        CSpecifyKbdTypeDlg dialog(form);
        dialog.show();
        QPushButton* button = test::Child<QPushButton>(dialog, c.button);
        EXPECT_EQ(button->text(), c.caption);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The streamed values name the failing case, because the loop runs every row under one
        // test.
        EXPECT_EQ(dialog.GetSysType(), c.answer) << c.proposed << " " << c.button;
    }

    const SpecifyKbdTypeForm form(12);
    CSpecifyKbdTypeDlg dialog(form);
    dialog.show();
    QTest::mouseClick(test::Child<QPushButton>(dialog, "cancel"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace varnel
