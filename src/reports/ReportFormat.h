// The texts every report formats alike: the width of the PLU number column, numbers right-aligned in
// a fixed field, the period a report covers and the first day of a week.
#pragma once

#include "platform/OleDate.h"

#include <cstdint>
#include <string>

namespace varnel {

// The decimal digits of the general setup's "Max. PLU No." (999999 gives 6, 0 gives 0); reports make
// their PLU number column (digits + 1) digit widths wide.
std::uint16_t GetPluDigitCount(std::uint32_t maxPluNo);

// The value as fixed-point text with `decimals` decimals ('.' for a `decimalChar` of 0) fitted to a
// field of `width` characters, one more when there are decimals: a longer text is cut to the field, a
// shorter one is padded with blanks on the left. (2, 0, 12345, 7) gives "  123.45", width 3 "123.".
std::string FormatRightAligned(std::uint16_t decimals, char decimalChar, std::int64_t value, std::uint16_t width);

// The date's day in the fixed form "%m/%d/%Y"; empty outside the calendar's years.
std::string GetDateText(const COleDateTime& date);

// "Date Range: " (with the label), the date of `from`, " - " and the date of one second before `to`,
// each in the fixed form "%m/%d/%Y": a period ending at midnight prints the day before as its last.
std::string GetPeriodText(const COleDateTime& from, const COleDateTime& to, bool withLabel);

// Midnight of the latest day on or before `date` that falls on `firstWeekday` (1 Sunday to 7
// Saturday): the first day of the week that holds the date. An invalid date is returned unchanged.
COleDateTime GetWeekStart(const COleDateTime& date, std::uint16_t firstWeekday);

// The general setup's first day of the week (1 Monday to 7 Sunday, as the options page lists them;
// 0 when never set, taken as Sunday) as GetWeekStart's weekday number.
std::uint16_t WeekdayOfStartDay(std::uint16_t startDayOfWeek);

}  // namespace varnel
