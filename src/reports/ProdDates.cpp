/*
 * Does date arithmetic on day counts by splitting a date into calendar parts, changing fields and
 * rebuilding it, so each result falls exactly on a day or hour boundary.
 */
#include "reports/ProdDates.h"

#include <cmath>

namespace varnel {
namespace {

// A date that will not convert falls back to default parts, and parts that will not convert give
// day 0.
DateTimeParts PartsOf(double date) { return OleDateToParts(date).value_or(DateTimeParts{}); }
double DateOf(const DateTimeParts& parts) { return PartsToOleDate(parts).value_or(0.0); }

}  // namespace

double StartOfDay(double date)
{
    DateTimeParts parts = PartsOf(date);
    parts.hour = parts.minute = parts.second = 0;
    return DateOf(parts);
}

double StartOfHour(double date)
{
    DateTimeParts parts = PartsOf(date);
    parts.minute = parts.second = 0;
    return DateOf(parts);
}

double AtHour(double day, int hour)
{
    DateTimeParts parts = PartsOf(day);
    parts.hour = hour;
    parts.minute = parts.second = 0;
    return DateOf(parts);
}

bool SameDay(double a, double b) { return StartOfDay(a) == StartOfDay(b); }

double StartOfWeek(double date, int firstDay)
{
    // Day 0 of the count, 30 December 1899, was a Saturday; weekday 1 is Monday ... 7 Sunday.
    const double day = StartOfDay(date);
    // Day 0 gives (0 + 5) % 7 = 5, so weekday 6, Saturday; the second % 7 keeps days before day 0
    // within 0 to 6.
    const int weekday = static_cast<int>(((static_cast<long long>(std::floor(day)) + 5) % 7 + 7) % 7) + 1;
    const int first = firstDay >= 1 && firstDay <= 7 ? firstDay : 7;
    // For example, a Saturday (6) with weeks starting Sunday (7) steps back (6 - 7 + 7) % 7 = 6
    // days.
    return day - ((weekday - first + 7) % 7);
}

double UndatedBuyDate() { return DateOf({2000, 1, 1, 0, 0, 0}); }

int YearOf(double date) { return PartsOf(date).year; }

}  // namespace varnel
