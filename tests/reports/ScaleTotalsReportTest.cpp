// The scale production report through the real document: one row per scale (hand adjustments as
// "User Adjustment", a scale no longer defined without a name), the pages counted by rows, the
// totals, the run record and the export.
#include "app/AppMessages.h"
#include "reports/ScaleTotalsReport.h"

#include "ProdReportFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace varnel::test {
namespace {

class ScaleTotalsReportTest : public ProdReportTest {
protected:
    // The static cast assumes the form currently holds the scale report, as it does after a
    // successful Run(33).
    CScaleTotalsReport& Report() { return static_cast<CScaleTotalsReport&>(ui.form->Report()); }
};

TEST_F(ScaleTotalsReportTest, EachScaleIsARowAndAdjustmentsAreNamed)
{
    // The rows sum per scale: scale 3 gets 12 + 1 = 13 pieces and 599 + 300 = 899 hundredths.
    Receive(14, 9, {"123,12,500,599", "5,1,250,300"}, 3);
    Receive(14, 9, {"7,3,100,150"}, 4);
    Receive(14, 9, {"7,-1,0,-50"}, 32767);
    ASSERT_NE(Run(33), nullptr);
    EXPECT_EQ(setup.dialogs, std::vector<std::uint16_t>{199});
    EXPECT_EQ(Report().RowCount(), 3u);
    // Quantities add across all rows, 13 + 3 - 1 = 15, and the values to 8.99 + 1.50 - 0.50 =
    // 9.99, as drawn below.
    EXPECT_EQ(Report().Totals().quantity, 15);
    EXPECT_EQ(Events(), std::vector<std::string>{"3 Report <SCALE PRODUCTION REPORT> executed: "
                                                 "02/10/2024 - 03/09/2024 - Result OK"});
    EXPECT_EQ(Exported(), "Scale,Production Quantity,Production Value\r\n"
                          "Scale 3,13,8.99\r\n"
                          "Scale 4,3,1.50\r\n"
                          "User Adjustment,-1,-0.50\r\n");
    const std::vector<std::string> texts = DrawnTexts(0);
    for (const char* text : {" SCALE PRODUCTION REPORT", " Date Range: 02/10/2024 - 03/09/2024", " Scale 3",
                             " User Adjustment", " TOTALS", " 9.99"})
        EXPECT_TRUE(std::ranges::any_of(texts, [text](const std::string& t) { return t.ends_with(text); })) << text;
    // After this report both the From and To commands are disabled.
    EXPECT_FALSE(ui.form->StateOf(ReportCommand::kFrom).enabled);
    EXPECT_FALSE(ui.form->StateOf(ReportCommand::kTo).enabled);
}

TEST_F(ScaleTotalsReportTest, PagesAreCountedByRowsAndALowAreaStillHoldsOneRow)
{
    for (std::uint16_t scale = 1; scale <= 30; ++scale) Receive(14, 9, {"123,1,1,1"}, scale);
    ASSERT_NE(Run(33), nullptr);
    const int h = ui.form->RowHeight();
    // The top is above the bottom, since y falls down the page: the area holds exactly three rows.
    const ReportRect rows{0, 1000, 5000, 1000 - 3 * h};
    RowCountPages pages;
    // Six rows in three-row pages make two pages, and the second starts at row 3.
    EXPECT_EQ(pages.Paginate(0, rows, 6, h), PageLayout::More);
    EXPECT_EQ(pages.Paginate(1, rows, 6, h), PageLayout::Last);
    EXPECT_EQ(pages.PageCount(), 2u);
    // The last page's bottom lies 40 below its last row, here the third.
    EXPECT_EQ(pages.LastPageBottom(), 1000 - 3 * h - 40);
    EXPECT_EQ(pages.RowsOf(1).first, 3u);
    // Seven rows leave a single row on the third page, so its bottom is one row plus 40 down.
    EXPECT_EQ(pages.Paginate(2, rows, 7, h), PageLayout::Last);
    EXPECT_EQ(pages.LastPageBottom(), 1000 - h - 40);
    const ReportRect low{0, 1000, 5000, 1000 - h / 2};
    // An area lower than one row still takes one row per page, so two rows make two pages.
    EXPECT_EQ(pages.Paginate(0, low, 2, h), PageLayout::More);
    EXPECT_EQ(pages.PageCount(), 2u);
    EXPECT_EQ(pages.Paginate(0, rows, 0, h), PageLayout::Empty);

    // A short page forces the 30 scale rows onto several pages. Each must be drawn exactly once
    // across them.
    ui.page.height = -4000;
    ASSERT_NE(Run(33), nullptr);
    ASSERT_GT(ui.form->PageCount(), 1u);
    std::size_t drawn = 0;
    for (std::size_t page = 0; page < ui.form->PageCount(); ++page)
        for (const std::string& text : DrawnTexts(page)) drawn += text.find(" Scale ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(drawn, 30u);
}

TEST_F(ScaleTotalsReportTest, NoDataLogsItsRun)
{
    Receive(14, 1, {"123,1,1,1"});
    // A start date after the received production leaves the period empty.
    setup.fillScale = [](ScaleReportForm& form) { form.Dates().SetFrom(Date(2024, 3, 5)); };
    EXPECT_EQ(Run(33), nullptr);
    EXPECT_EQ(Shown().back(), kMsgNoProductionData);
    ASSERT_EQ(Events().size(), 1u);
    // Even with no data the run is logged once, with its result.
    EXPECT_TRUE(Events()[0].ends_with(" - Result No data"));
}

}  // namespace
}  // namespace varnel::test
