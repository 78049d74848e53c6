// The hourly totals report through the real document: one row per hour, all scales merged, the date
// printed once a day and page but exported on every line, a heading naming only the scale, the
// totals, the run record and the export.
#include "app/AppMessages.h"
#include "reports/HourlyTotalsReport.h"

#include "platform/TextFormat.h"
#include "reports/PluProdReport.h"

#include "ProdReportFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace varnel::test {
namespace {

class HourlyTotalsReportTest : public ProdReportTest {
protected:
    HourlyTotalsReportTest()
    {
        AddColumn(1600, "Sales Period", 10, 0);
        AddColumn(1604, "Hour", 2, 0);
        // From the first of the month.
        setup.fillScale = [](ScaleReportForm& form) { form.Dates().SetFrom(Date(2024, 3, 1)); };
    }
    CHourlyTotalsReport& Report() { return static_cast<CHourlyTotalsReport&>(ui.form->Report()); }
};

TEST_F(HourlyTotalsReportTest, HoursOfADayShareOneDateOnThePageAndEachExportLine)
{
    Receive(17, 5, {"9,2,0,200"});
    Receive(17, 5, {"9,1,0,100"}, 4);  // another scale's hour 9, merged
    Receive(17, 6, {"14,3,0,300"});     // 14:00 is the day before's
    ASSERT_NE(Run(4), nullptr);
    EXPECT_EQ(setup.dialogs, std::vector<std::uint16_t>{199});
    EXPECT_EQ(Exported(), "Sales Period,Hour,Production Quantity,Production Value\r\n"
                          "03/05/2024,09,3,3.00\r\n"
                          "03/05/2024,14,3,3.00\r\n");
    EXPECT_EQ(CountDrawn(0, "03/05/2024"), 1u);
    EXPECT_EQ(CountDrawn(0, "09"), 1u);
    EXPECT_EQ(CountDrawn(0, "14"), 1u);
    EXPECT_EQ(CountDrawn(0, "Scale:  All Scales"), 1u);
    EXPECT_EQ(CountDrawn(0, "TOTALS"), 1u);
    EXPECT_EQ(CountDrawn(0, "6.00"), 1u);
    for (const std::string& text : DrawnTexts(0)) EXPECT_EQ(text.find("Date Range"), std::string::npos) << text;
    EXPECT_EQ(Events(), std::vector<std::string>{"3 Report <HOURLY TOTALS REPORT> executed: "
                                                 "03/01/2024 - 03/09/2024, scales: <All Scales> - Result OK"});
}

// Dates and hours take the room of their texts, not of their digits, so the value still fits beside a
// wide weight.
TEST_F(HourlyTotalsReportTest, DateAndHourColumnsAreAsWideAsTheirTexts)
{
    CLabProp& weight = *frame.m_fieldDefs[static_cast<std::size_t>(FieldDefMap::Production)][3];
    ASSERT_EQ(weight.m_fieldNo, 1602);
    weight.m_print = 1;
    weight.m_width = 14;
    Receive(17, 5, {"9,2,1500,200"});
    ASSERT_NE(Run(4), nullptr);
    EXPECT_EQ(CountDrawn(0, "Production Weight"), 1u);
    EXPECT_EQ(CountDrawn(0, "Production Value"), 1u);
    EXPECT_EQ(CountDrawn(0, "2.00"), 2u);  // the row and the totals
}

TEST_F(HourlyTotalsReportTest, EveryPageStartsWithItsDate)
{
    std::vector<std::string> hours;
    for (int hour = 0; hour <= 8; ++hour) hours.push_back(std::to_string(hour) + ",1,0,100");
    Receive(17, 5, hours);
    ui.page.height = -4000;
    ASSERT_NE(Run(4), nullptr);
    ASSERT_GT(ui.form->PageCount(), 1u);
    std::size_t rows = 0;
    for (std::size_t page = 0; page < ui.form->PageCount(); ++page) {
        EXPECT_EQ(CountDrawn(page, "03/05/2024"), 1u) << page;
        for (int hour = 0; hour <= 8; ++hour) rows += CountDrawn(page, FormatText("%02d", hour));
    }
    EXPECT_EQ(rows, 9u);
}

TEST_F(HourlyTotalsReportTest, OneScaleKeepsItsOwnRowsAndNoDataLogsItsRun)
{
    Receive(17, 5, {"9,2,0,200"});
    Receive(17, 5, {"9,1,0,100"}, 4);
    lists.AddScaleDepartment(1, {3, 4});
    setup.fillScale = [](ScaleReportForm& form) {
        form.Dates().SetFrom(Date(2024, 3, 1));
        form.Scales().Select(2);  // scale 4
    };
    ASSERT_NE(Run(4), nullptr);
    EXPECT_EQ(Report().Totals().quantity, 1);
    EXPECT_EQ(CountDrawn(0, "Scale:  Scale 4"), 1u);

    setup.fillScale = [](ScaleReportForm& form) { form.Dates().SetFrom(Date(2024, 3, 7)); };
    EXPECT_EQ(Run(4), nullptr);
    EXPECT_EQ(Shown().back(), kMsgNoProductionData);
    EXPECT_TRUE(Events().back().ends_with("Result No data"));

    std::filesystem::remove_all(dir.File("ShopProd.pld"));
    std::filesystem::create_directory(dir.File("ShopProd.pld"));
    EXPECT_EQ(Run(4), nullptr);
    EXPECT_EQ(Shown().back(), kMsgProdFileError);
}

}  // namespace
}  // namespace varnel::test
