/*
 * Converts the framework's day-count doubles to calendar parts and back, using std::chrono days
 * counted from 30 December 1899, and turns parts into the fixed text form and back.
 * OleDateToParts, PartsToOleDate and ParseDateTime all check their parts with ValidParts and give
 * nullopt instead of an impossible date, a time out of range or a year outside 100 to 9999. The
 * functions share no state.
 */
#include "platform/OleDate.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace varnel {
namespace {

using namespace std::chrono;

constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};
constexpr double kSecondsPerDay = 86400.0;

bool ValidParts(const DateTimeParts& p)
{
    const year_month_day ymd{year{p.year}, month{static_cast<unsigned>(p.month)}, day{static_cast<unsigned>(p.day)}};
    return p.year >= 100 && p.year <= 9999 && ymd.ok() && p.hour >= 0 && p.hour < 24 && p.minute >= 0 &&
           p.minute < 60 && p.second >= 0 && p.second < 60;
}

}  // namespace

std::optional<DateTimeParts> OleDateToParts(double oleDate)
{
    // NaN and infinity are refused here, before trunc and llround can see them; the year range
    // itself is checked later by ValidParts.
    if (!std::isfinite(oleDate) || oleDate < -657435.0 || oleDate > 2958466.0) return std::nullopt;
    // Before the epoch the whole days count back but the fraction still counts forward in the day.
    double wholeDays = std::trunc(oleDate);
    // Example: -1.25 gives whole -1 and fraction 0.25, so 29 December 1899 at 06:00:00.
    double fraction = std::fabs(oleDate - wholeDays);
    long long seconds = std::llround(fraction * kSecondsPerDay);
    // Rounding can reach a full day, which carries away from zero: -1.999999 rounds to 86400
    // seconds and becomes whole -2 at 00:00:00, the same as -2.0.
    if (seconds >= 86400) {
        seconds -= 86400;
        wholeDays += oleDate < 0 ? -1 : 1;
    }
    const sys_days date = kEpoch + days{static_cast<long long>(wholeDays)};
    const year_month_day ymd{date};
    DateTimeParts parts;
    parts.year = static_cast<int>(ymd.year());
    parts.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    parts.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    // The day count alone does not bound the year, so the built parts go through the same check as
    // PartsToOleDate.
    if (!ValidParts(parts)) return std::nullopt;
    return parts;
}

std::optional<double> PartsToOleDate(const DateTimeParts& parts)
{
    if (!ValidParts(parts)) return std::nullopt;
    const sys_days date{year{parts.year} / month{static_cast<unsigned>(parts.month)} /
                        day{static_cast<unsigned>(parts.day)}};
    const double wholeDays = static_cast<double>((date - kEpoch).count());
    const double fraction = (parts.hour * 3600 + parts.minute * 60 + parts.second) / kSecondsPerDay;
    // This mirrors the fabs in OleDateToParts: 29 December 1899 06:00 gives whole -1 and returns
    // -1.25.
    return wholeDays >= 0 ? wholeDays + fraction : wholeDays - fraction;
}

std::string FormatDateTime(const DateTimeParts& p)
{
    // With a valid four-digit year the text is 19 characters; snprintf cuts a wider result instead
    // of overrunning.
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", p.month, p.day, p.year, p.hour, p.minute,
                  p.second);
    return text;
}

std::optional<DateTimeParts> ParseDateTime(std::string_view text)
{
    // A string_view need not end in a null character, but sscanf needs one.
    const std::string copy(text);
    DateTimeParts p;
    // These stay at zero when only the date is given, so a date alone means midnight.
    p.hour = p.minute = p.second = 0;
    char tail = 0;
    const int n = std::sscanf(copy.c_str(), "%d/%d/%d %d:%d:%d%c", &p.month, &p.day, &p.year, &p.hour, &p.minute,
                              &p.second, &tail);
    // The trailing %c makes extra text after the seconds count as a seventh field, so it is
    // refused; a partial time such as "10:00" gives 5 and is refused too.
    if (n != 3 && n != 6) return std::nullopt;
    if (!ValidParts(p)) return std::nullopt;
    return p;
}

}  // namespace varnel
