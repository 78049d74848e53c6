// The daily and weekly totals through the real document: one row per day or week of what the setup
// selects (a PLU, a range, a department, a department and group; batch IDs for the batch types),
// weeks named from their first day, the heading of the selection, totals beyond 32 bits, the run
// record and the export.
#include "app/AppMessages.h"
#include "reports/PeriodTotalsReport.h"

#include "reports/PluProdReport.h"

#include "ProdReportFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace varnel::test {
namespace {

class PeriodTotalsReportTest : public ProdReportTest {
protected:
    // Two departments replace the fixture's: 1 with groups 1 and 2, and 2 with none. The headings
    // below name them by number.
    PeriodTotalsReportTest()
    {
        AddColumn(1600, "Sales Period", 10, 0);
        lists.deptCodes.RemoveAll();
        lists.deptCodes.Add(MakeDeptCode(1, "Meat", {{1, "Beef"}, {2, "Lamb"}}));
        lists.deptCodes.Add(MakeDeptCode(2, "Deli", {}));
    }

    CPeriodTotalsReport& Report() { return static_cast<CPeriodTotalsReport&>(ui.form->Report()); }
    // Asks for one PLU by number and leaves the form's dates as they are.
    void AskPlu(std::uint32_t pluNo)
    {
        setup.fillPeriod = [pluNo](PeriodReportForm& form) {
            form.SetMode(PeriodSelection::OnePlu);
            form.SinglePlu().SetText(std::to_string(pluNo));
        };
    }
    bool Drawn(std::size_t page, const std::string& text) { return CountDrawn(page, text) > 0; }
};

TEST_F(PeriodTotalsReportTest, ADailyReportHasARowForEachDayWithProduction)
{
    // Uploads in date order: each rewrites its own day's rows.
    for (const int day : {1, 2, 3, 5, 8, 12, 13, 14, 15, 20, 25, 28}) {
        // Days 13 and 14 get only PLU 5, so PLU 123 has production on ten of the twelve days. With
        // the second scale's 1 on day 12 its total is 11, and that day's row reads 2.
        if (day == 13 || day == 14) {
            Receive(14, day, {"5,2,0,50"});  // another PLU only
            continue;
        }
        Receive(14, day, {"123,1,0,100"});
        if (day == 12) Receive(14, day, {"123,1,0,100"}, 4);  // a second scale, summed in
    }
    setup.fillPeriod = [](PeriodReportForm& form) {
        form.SetMode(PeriodSelection::OnePlu);
        form.SinglePlu().SetText("123");
        form.Dates().SetFrom(Date(2024, 3, 1));
        form.Dates().SetTo(Date(2024, 3, 28));
    };
    ASSERT_NE(Run(2), nullptr);
    // The period dialog was asked for exactly once.
    EXPECT_EQ(setup.dialogs, std::vector<std::uint16_t>{181});
    EXPECT_EQ(Report().RowCount(), 10u);
    EXPECT_EQ(Report().Totals().quantity, 11);
    EXPECT_EQ(Events(), std::vector<std::string>{"3 Report <DAILY PRODUCTION TOTALS> executed: Dept No.:0, "
                                                 "03/01/2024 - 03/28/2024, scales: <All Scales> - Result OK"});
    EXPECT_EQ(Exported(), "Sales Period,Production Quantity,Production Value\r\n"
                          "03/01/2024,1,1.00\r\n03/02/2024,1,1.00\r\n03/03/2024,1,1.00\r\n03/05/2024,1,1.00\r\n"
                          "03/08/2024,1,1.00\r\n03/12/2024,2,2.00\r\n03/15/2024,1,1.00\r\n03/20/2024,1,1.00\r\n"
                          "03/25/2024,1,1.00\r\n03/28/2024,1,1.00\r\n");
    for (const char* text : {"DAILY PRODUCTION TOTALS", "For PLU: 123", "Scale:  All Scales", "03/12/2024", "TOTALS",
                             "11.00"})
        EXPECT_TRUE(Drawn(0, text)) << text;
    // The range is the selection's, shown in the bar, not a command.
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    // Both ends hold the selected PLU, 123.
    Report().GetRange(from, to);
    EXPECT_EQ(from, 123u);
    EXPECT_EQ(to, 123u);
    EXPECT_FALSE(ui.form->StateOf(ReportCommand::kFrom).enabled);
}

TEST_F(PeriodTotalsReportTest, AWeekIsNamedFromItsFirstDayToItsLast)
{
    frame.m_setup.m_startDayOfWeek = 1;  // Monday
    Receive(14, 3, {"123,1,0,100"});     // Sunday 3 March
    Receive(14, 4, {"123,2,0,200"});     // Monday 4 March
    Receive(14, 8, {"123,4,0,400"});     // Friday of that week
    AskPlu(123);
    ASSERT_NE(Run(3), nullptr);
    // With weeks starting on Monday, the Sunday closes the week before and is alone in it with 1.
    // The Monday and the Friday share the next week, 2 + 4 = 6. Each week is named by its first
    // and last days.
    EXPECT_EQ(Exported(), "Sales Period,Production Quantity,Production Value\r\n"
                          "02/26/2024 - 03/03/2024,1,1.00\r\n"
                          "03/04/2024 - 03/10/2024,6,6.00\r\n");
    EXPECT_TRUE(Drawn(0, "WEEKLY PRODUCTION TOTALS"));
}

TEST_F(PeriodTotalsReportTest, EachTypeReadsItsTableAndHeadsItsSelection)
{
    // The quantities show which rows each type read. The range 5 to 123 takes all three PLUs of
    // the first receive, giving 3. Types 7 and 8 give the 2 of the second receive, and types 10
    // and 11 the 3 of the third. Batch 42 gives 4, and batch IDs 40 to 43 give 4 + 5 = 9.
    Receive(14, 4, {"123,1,0,100", "5,1,0,100", "7,1,0,100"});
    Receive(16, 4, {"123,2,0,100"});
    Receive(15, 4, {"123,3,0,100"});
    Receive(39, 4, {"42,4,0,100", "43,5,0,100"});
    struct Case {
        int type;
        std::function<void(PeriodReportForm&)> fill;
        const char* heading;
        const char* title;
        std::int64_t quantity;
    };
    const auto plus = [](PeriodReportForm& form) {
        form.SetMode(PeriodSelection::PluRange);
        form.PluFrom().SetText("5");
        form.PluTo().SetText("123");
    };
    const auto department = [](PeriodReportForm& form) {
        form.SetMode(PeriodSelection::Department);
        form.ChooseDepartment(0);
    };
    const auto group = [](PeriodReportForm& form) {
        form.SetMode(PeriodSelection::DepartmentAndGroup);
        form.ChooseGroupDepartment(0);
        form.ChooseGroup(1);
    };
    const auto batch = [](PeriodReportForm& form) {
        form.SetMode(PeriodSelection::OnePlu);
        form.SinglePlu().SetText("42");
    };
    const auto batches = [](PeriodReportForm& form) {
        form.SetMode(PeriodSelection::PluRange);
        form.PluFrom().SetText("40");
        form.PluTo().SetText("43");
    };
    const Case cases[] = {
        {2, plus, "For PLUs: 5 to 123", "DAILY PRODUCTION TOTALS", 3},
        {2, department, "For Department: 1", "DAILY PRODUCTION TOTALS", 2},
        {3, group, "For Dept/Group: 1/2", "WEEKLY PRODUCTION TOTALS", 1},
        {7, plus, "For PLUs: 5 to 123", "DAILY TOTALS - REWRAP", 2},
        {8, plus, "For PLUs: 5 to 123", "WEEKLY TOTALS - REWRAP", 2},
        {10, plus, "For PLUs: 5 to 123", "DAILY TOTALS - NEXT DAY", 3},
        {11, plus, "For PLUs: 5 to 123", "WEEKLY TOTALS - NEXT DAY", 3},
        {31, batch, "For Batch ID:42", "DAILY TOTALS - BATCH PROD.", 4},
        {32, batches, "For Batch IDs:40 to 43", "WEEKLY TOTALS - BATCH PROD.", 9},
    };
    for (const Case& c : cases) {
        // Labels each failure with its case's heading, since all nine cases run in one test.
        SCOPED_TRACE(c.heading);
        setup.fillPeriod = c.fill;
        ASSERT_NE(Run(c.type), nullptr);
        EXPECT_EQ(Report().Totals().quantity, c.quantity);
        EXPECT_TRUE(Drawn(0, c.heading));
        EXPECT_TRUE(Drawn(0, c.title));
    }
}

TEST_F(PeriodTotalsReportTest, TotalsSumBeyondThirtyTwoBits)
{
    // Quantities and prices are 2000000000 on each day. The two prices sum to 4000000000, past the
    // signed 32-bit range, and draw as 40000000.00 with two decimals.
    Receive(14, 4, {"123,2000000000,0,2000000000"});
    Receive(14, 5, {"123,2000000000,0,2000000000"});
    AskPlu(123);
    ASSERT_NE(Run(2), nullptr);
    EXPECT_EQ(Report().Totals().price, 4000000000);
    EXPECT_EQ(CountDrawn(0, "40000000.00"), 1u);
}

TEST_F(PeriodTotalsReportTest, NoDataLogsItsRunAndAnUnopenableFileShowsItsMessage)
{
    Receive(14, 4, {"123,1,0,100"});
    // Only PLU 123 has production, so selecting PLU 5 finds nothing, and the run is logged once
    // with "Result No data".
    AskPlu(5);
    EXPECT_EQ(Run(2), nullptr);
    EXPECT_EQ(Shown().back(), kMsgNoProductionData);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_TRUE(Events()[0].ends_with("Result No data"));

    // A directory in place of the production file cannot be opened. The run shows
    // kMsgProdFileError and logs no second event, as the count staying at one shows.
    std::filesystem::remove_all(dir.File("ShopProd.pld"));
    std::filesystem::create_directory(dir.File("ShopProd.pld"));
    EXPECT_EQ(Run(2), nullptr);
    EXPECT_EQ(Shown().back(), kMsgProdFileError);
    EXPECT_EQ(Events().size(), 1u);
}

}  // namespace
}  // namespace varnel::test
