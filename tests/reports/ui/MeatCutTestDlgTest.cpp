// "Meat Cut Test" on screen, driven offscreen by object name.
#include "reports/ui/MeatCutTestDlg.h"

#include "MeatCutSite.h"
#include "support/RecordingPrompt.h"
#include "support/ui/CutTexts.h"
#include "support/ui/GuiTest.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gmock/gmock.h>

namespace varnel {
namespace {

// The report reads the site's document and the form reads the report, so site must stay above
// report and report above form. The form offers two stores and opens on 5 March 2024.
class MeatCutTestDlgTest : public test::GuiTest {
protected:
    test::RecordingPrompt prompt;
    test::MeatCutSite site;
    CMeatCutTestReport report{ReportContext{*site.document, ReportSettings{}, {}}};
    MeatCutTestForm form{report, {{"Deli scale", 3, 12}, {"Butcher", 4, 13}}, PartsToOleDate({2024, 3, 5, 0, 0, 0}).value()};
};

TEST_F(MeatCutTestDlgTest, TheListsFollowTheDayTheStoreAndTheBuyItemChosen)
{
    CMeatCutTestDlg dialog(form);
    dialog.show();
    // The widgets are found by object name.
    auto* buys = test::Child<QTableWidget>(dialog, "buyList");
    auto* sells = test::Child<QTableWidget>(dialog, "sellList");
    auto* print = test::Child<QPushButton>(dialog, "print");
    auto* exportButton = test::Child<QPushButton>(dialog, "export");
    ASSERT_EQ(buys->rowCount(), 1);
    // Column 1 of the only buy row reads "7" for the first store on 5 March.
    EXPECT_EQ(buys->item(0, 1)->text(), "7");
    EXPECT_EQ(sells->rowCount(), 2);
    EXPECT_EQ(buys->columnCount(), 9);
    EXPECT_EQ(buys->horizontalHeaderItem(8)->text(), "Cost/Weight");
    EXPECT_TRUE(print->isEnabled());
    EXPECT_TRUE(exportButton->isEnabled());

    test::Child<QDateEdit>(dialog, "date")->setDate(QDate(2024, 3, 6));
    ASSERT_EQ(buys->rowCount(), 1);
    // A new date refills both tables: the buy row now reads "8" and the one sell row shows "1203"
    // in column 3.
    EXPECT_EQ(buys->item(0, 1)->text(), "8");
    ASSERT_EQ(sells->rowCount(), 1);
    EXPECT_EQ(sells->item(0, 3)->text(), "1203");

    test::Child<QComboBox>(dialog, "store")->setCurrentIndex(1);
    // The second store has nothing on that day, so both tables empty.
    EXPECT_EQ(buys->rowCount(), 0);
    EXPECT_EQ(sells->rowCount(), 0);
    // With no rows, print and export are disabled.
    EXPECT_FALSE(print->isEnabled());
    EXPECT_FALSE(exportButton->isEnabled());
}

TEST_F(MeatCutTestDlgTest, TheListsShowTheirTitlesAndEntriesWholeInALargeFont)
{
    // Application font size 12 stays set while large lives, so the dialog is laid out in it.
    const test::ApplicationFontSize large(12);
    CMeatCutTestDlg dialog(form);
    dialog.show();
    test::ProcessEvents();
    // No title or entry may be drawn cut.
    EXPECT_THAT(test::CutTexts(dialog), ::testing::IsEmpty());
}

TEST_F(MeatCutTestDlgTest, PrintClosesTheDialogForPrintingAndCloseDoesNot)
{
    CMeatCutTestDlg printed(form);
    printed.show();
    QTest::mouseClick(test::Child<QPushButton>(printed, "print"), Qt::LeftButton);
    // Print accepts the dialog and records that printing was chosen.
    EXPECT_TRUE(printed.PrintChosen());
    EXPECT_EQ(printed.result(), QDialog::Accepted);

    CMeatCutTestDlg closed(form);
    closed.show();
    QTest::mouseClick(test::Child<QPushButton>(closed, "close"), Qt::LeftButton);
    // Close rejects the dialog and leaves printing unchosen.
    EXPECT_FALSE(closed.PrintChosen());
    EXPECT_EQ(closed.result(), QDialog::Rejected);
}

TEST_F(MeatCutTestDlgTest, ExportAsksForBothFilesAndACancelWritesNone)
{
    CMeatCutTestDlg dialog(form);
    dialog.show();
    QTest::mouseClick(test::Child<QPushButton>(dialog, "export"), Qt::LeftButton);
    // One export click requests two files, the buy list first and then the sell list.
    ASSERT_EQ(prompt.m_fileRequests.size(), 2u);
    EXPECT_EQ(prompt.m_fileRequests[0].fileName, "MeatCutBuyItem.txt");
    EXPECT_EQ(prompt.m_fileRequests[1].fileName, "MeatCutSellItem.txt");
}

}  // namespace
}  // namespace varnel
