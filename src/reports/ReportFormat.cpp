/*
 * Turns OLE day counts and fixed-point values into report text. GetDateText, GetPeriodText and
 * GetWeekStart all go through DayOf, which clears the time of day and gives nothing for dates
 * outside the calendar.
 */
#include "reports/ReportFormat.h"

#include "db/plu/PluFieldAccess.h"
#include "db/text/NumberText.h"
#include "platform/Messages.h"

#include <cmath>

namespace varnel {
namespace {

constexpr MessageId kDateRangeLabel = 16432;
// OLE dates count days, so one second is 1/86400 of a day.
constexpr double kOneSecond = 1.0 / 86400.0;

// The date of the day count at midnight; none outside the calendar's years.
std::optional<DateTimeParts> DayOf(double oleDate)
{
    std::optional<DateTimeParts> parts = OleDateToParts(oleDate);
    if (parts) parts->hour = parts->minute = parts->second = 0;
    return parts;
}

}  // namespace

std::string GetDateText(const COleDateTime& date)
{
    const std::optional<DateTimeParts> day = DayOf(date.value);
    if (!day) return {};
    const std::string text = FormatDateTime(*day);
    // Keeps what precedes the first space, the date without its time; with no space the whole text
    // stays.
    return text.substr(0, text.find(' '));
}

std::uint16_t GetPluDigitCount(std::uint32_t maxPluNo)
{
    return static_cast<std::uint16_t>(CountDigits(maxPluNo));
}

std::string FormatRightAligned(std::uint16_t decimals, char decimalChar, std::int64_t value, std::uint16_t width)
{
    // One more character holds the decimal point: (2, 0, 12345, 7) gives a field of 8, and
    // "123.45" is padded with two blanks.
    const std::size_t field = width + (decimals > 0 ? 1U : 0U);
    std::string text = FormatFixedPoint(decimals, decimalChar, value);
    if (text.size() >= field) {
        text.resize(field);
        return text;
    }
    return std::string(field - text.size(), ' ') + text;
}

std::string GetPeriodText(const COleDateTime& from, const COleDateTime& to, bool withLabel)
{
    std::string text = withLabel ? std::string(GetMessageText(kDateRangeLabel)) : std::string();
    text += GetDateText(from);
    text += " - ";
    text += GetDateText(COleDateTime{to.value - kOneSecond});
    return text;
}

COleDateTime GetWeekStart(const COleDateTime& date, std::uint16_t firstWeekday)
{
    const std::optional<DateTimeParts> day = DayOf(date.value);
    const std::optional<double> midnight = day ? PartsToOleDate(*day) : std::nullopt;
    if (!midnight) return date;
    // Day 0, 30 December 1899, was a Saturday (7).
    const auto dayNumber = static_cast<long long>(std::llround(*midnight));
    // Maps day 0 to 7 (Saturday) and day 1 to 1 (Sunday); adding 7 lifts the negative remainder of
    // a day before day 0 into range, so day -1 gives 6 (Friday).
    const long long weekday = ((dayNumber % 7) + 7 + 6) % 7 + 1;
    const long long back = (weekday - firstWeekday + 7) % 7;
    return {*midnight - static_cast<double>(back), date.status};
}

std::uint16_t WeekdayOfStartDay(std::uint16_t startDayOfWeek)
{
    return static_cast<std::uint16_t>(startDayOfWeek % 7 + 1);
}

}  // namespace varnel
