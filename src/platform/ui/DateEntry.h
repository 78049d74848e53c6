// Date pickers of the dialogs: a day shown as "MM/dd/yyyy" with a calendar, read back as the start of
// its day in the framework's day count (OleDate.h).
#pragma once

#include <QDate>

class QDateEdit;
class QWidget;

namespace varnel {

QDateEdit* MakeDateEntry(QWidget& parent, const char* objectName);
// The day of the day count; today for one outside the calendar.
QDate ToQDate(double oleDate);
// 00:00 of the day.
double StartOfQDate(const QDate& date);

}  // namespace varnel
