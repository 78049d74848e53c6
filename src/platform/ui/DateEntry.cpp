/*
 * Builds calendar-popup date edits and converts between QDate and the OLE day count through
 * OleDateToParts and PartsToOleDate.
 */
#include "platform/ui/DateEntry.h"

#include "platform/OleDate.h"

#include <QDateEdit>

namespace varnel {

QDateEdit* MakeDateEntry(QWidget& parent, const char* objectName)
{
    auto* entry = new QDateEdit(&parent);
    entry->setObjectName(objectName);
    entry->setCalendarPopup(true);
    entry->setDisplayFormat("MM/dd/yyyy");
    return entry;
}

QDate ToQDate(double oleDate)
{
    const auto parts = OleDateToParts(oleDate);
    return parts ? QDate(parts->year, parts->month, parts->day) : QDate::currentDate();
}

double StartOfQDate(const QDate& date)
{
    // A date that PartsToOleDate rejects reads back as 0.0.
    return PartsToOleDate({date.year(), date.month(), date.day(), 0, 0, 0}).value_or(0.0);
}

}  // namespace varnel
