// Date arithmetic of the production tables on the framework's day counts (OleDate.h), by calendar
// parts, so that a day or an hour starts exactly where a row built from parts says it does.
#pragma once

#include "platform/OleDate.h"

namespace varnel {

inline constexpr double kOneHour = 1.0 / 24.0;

// 00:00:00 of the date's day.
double StartOfDay(double date);
// The date with minutes and seconds 0.
double StartOfHour(double date);
// The date's day at `hour` o'clock.
double AtHour(double day, int hour);
// Whether two dates fall on the same calendar day.
bool SameDay(double a, double b);
// The start of the week that holds the date, weeks beginning on `firstDay` (1 Monday to 7 Sunday;
// any other value counts as Sunday).
double StartOfWeek(double date, int firstDay);
// 2000-01-01 00:00, the date a meat test buy row keeps until its sale dates it.
double UndatedBuyDate();
int YearOf(double date);

}  // namespace varnel
