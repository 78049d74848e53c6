// The texts every report formats alike, and the page frame every report shares.
#include "reports/ReportFormat.h"
#include "reports/ReportPage.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

// Builds a test date from calendar parts and unwraps the result of PartsToOleDate without a check,
// so only valid dates may be passed.
COleDateTime Date(int year, int month, int day, int hour = 0, int minute = 0)
{
    return {*PartsToOleDate({year, month, day, hour, minute, 0})};
}

TEST(ReportFormatTest, NumbersAreRightAlignedInTheirFieldOrCutToIt)
{
    struct Case {
        std::uint16_t decimals;
        char point;
        std::int32_t value;
        std::uint16_t width;
        const char* text;
    };
    // Width counts digits only, and a point widens the field by one: 12345 with 2 decimals in
    // width 7 becomes "123.45" padded to 8 characters, while width 3 gives a 4-character field and
    // cuts to "123.". With 0 decimals no point is added, and a point of 0 still prints '.'.
    const Case cases[] = {
        {2, 0, 12345, 7, "  123.45"},  // the field is one wider for the point
        {2, 0, 12345, 3, "123."},      // too long: cut
        {0, 0, 42, 5, "   42"},
        {2, ',', -5, 5, " -0,05"},
        {0, 0, 123456, 6, "123456"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatRightAligned(c.decimals, c.point, c.value, c.width), c.text) << c.value << " width " << c.width;
}

TEST(ReportFormatTest, ThePluDigitCountIsThatOfTheHighestPluNumber)
{
    // The count is the number of decimal digits in the highest PLU number, so 999999 needs 6 and 0
    // needs none.
    EXPECT_EQ(GetPluDigitCount(999999), 6);
    EXPECT_EQ(GetPluDigitCount(1000000), 7);
    EXPECT_EQ(GetPluDigitCount(0), 0);
}

TEST(ReportFormatTest, APeriodEndingAtMidnightEndsTheDayBefore)
{
    // Passing true adds the "Date Range: " prefix. An end exactly at midnight shows the day
    // before, an end at noon keeps its day, and a start and end at the same midnight show an end
    // before the start.
    EXPECT_EQ(GetPeriodText(Date(2024, 3, 1), Date(2024, 3, 8), true), "Date Range: 03/01/2024 - 03/07/2024");
    EXPECT_EQ(GetPeriodText(Date(2024, 3, 1, 13, 30), Date(2024, 3, 8, 12), false), "03/01/2024 - 03/08/2024");
    EXPECT_EQ(GetPeriodText(Date(2024, 1, 1), Date(2024, 1, 1), false), "01/01/2024 - 12/31/2023");
}

TEST(ReportFormatTest, AWeekStartsOnTheLatestFirstWeekdayOnOrBeforeTheDate)
{
    struct Case {
        COleDateTime date;
        std::uint16_t firstWeekday;
        COleDateTime start;
    };
    // Weekdays run 1 for Sunday to 7 for Saturday, and the result drops the time of day. Sunday 10
    // March with weeks from Monday (2) goes back six days to 4 March.
    const Case cases[] = {
        {Date(2024, 3, 10, 15), 2, Date(2024, 3, 4)},   // Sunday, weeks from Monday
        {Date(2024, 3, 10, 15), 1, Date(2024, 3, 10)},  // a Sunday starts its own week
        {Date(2024, 3, 9), 1, Date(2024, 3, 3)},        // Saturday, weeks from Sunday
        {Date(2024, 3, 1), 7, Date(2024, 2, 24)},       // across the month, weeks from Saturday
        {Date(1899, 12, 29, 6), 1, Date(1899, 12, 24)}, // before the day count's start
    };
    for (const Case& c : cases) EXPECT_EQ(GetWeekStart(c.date, c.firstWeekday), c.start) << c.date.value;
    // The options page lists Monday (1) to Sunday (7).
    EXPECT_EQ(WeekdayOfStartDay(1), 2);
    EXPECT_EQ(WeekdayOfStartDay(7), 1);
    EXPECT_EQ(WeekdayOfStartDay(0), 1);
}

TEST(ReportPageTest, EveryPageHasTheSameFrameBelowAHigherFirstHeader)
{
    // Heights and y values are negative downwards. 210 mm gives 11905 because 210 × 1440 / 25.4 ≈
    // 11905.5 is truncated, and 297 mm gives 16837 the same way.
    EXPECT_EQ(ReportRowHeight(10), 260);
    EXPECT_EQ(ReportPageFromMillimetres(210, 297), (ReportPageSize{11905, -16837}));
    const ReportPageSize page{11520, -15120};
    // A third argument of 0 gives the tall first-page header: 500 in from each edge and 1000 high.
    // The body starts 100 below it and is 320 high.
    const ReportPageRects first = CalcPageRects(page, 260, 0);
    EXPECT_EQ(first.header, (ReportRect{500, -500, 11020, -1500}));
    EXPECT_EQ(first.body, (ReportRect{500, -1600, 11020, -1920}));
    EXPECT_EQ(first.pageNumber, (ReportRect{9820, -540, 10980, -800}));
    // Rows start 40 below the body and stop 500 above the page bottom, at -15120 + 500.
    EXPECT_EQ(RowArea(page, first), (ReportRect{500, -1960, 11020, -14620}));
    // A non-zero third argument (7 here) gives a header only 340 high, and the body moves up with
    // it by the same gap.
    const ReportPageRects later = CalcPageRects(page, 260, 7);
    EXPECT_EQ(later.header.bottom, -840);
    EXPECT_EQ(later.body, (ReportRect{500, -940, 11020, -1260}));
    EXPECT_EQ(later.pageNumber, first.pageNumber);
}

}  // namespace
}  // namespace varnel
