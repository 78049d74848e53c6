#include "reports/ProdTable.h"

#include "db/store/StoreTransaction.h"
#include "reports/ProdDates.h"
#include "settings/AppEventLog.h"

#include <string>

namespace varnel {

CDBRecord* CProdTableBase::GetLastRecord() const
{
    std::uint32_t key = 0;
    return GetRecordCount() == 0 ? nullptr : GetRecordAt(GetRecordCount() - 1, key);
}

std::uint32_t CProdTableBase::NextRecordNumber() const
{
    const CDBRecord* last = GetLastRecord();
    return last ? last->GetKey() + 1 : 1;
}

bool CProdTableBase::DeleteAllRows()
{
    StoreTransaction operation(*GetDatabase());
    while (CDBRecord* row = GetLastRecord()) {
        if (!DeleteRecord(row)) return false;
    }
    return operation.Commit();
}

bool CProdTableBase::PurgeOldRows(DateColumn date)
{
    // The cut-off is a day's 00:00, so rows of that day's first seconds stay.
    const double cutOff = StartOfDay(m_site.Now()) - m_keepDays;
    StoreTransaction operation(*GetDatabase());
    std::size_t purged = 0;
    std::uint32_t key = 0;
    while (CDBRecord* oldest = GetRecordAt(0, key)) {
        if (static_cast<const CProdRow*>(oldest)->Get(date) >= cutOff) break;
        if (!DeleteRecord(oldest)) return false;
        ++purged;
    }
    if (purged != 0) {
        for (std::size_t position = 0; position < GetRecordCount(); ++position) {
            CDBRecord* row = GetRecordAt(position, key);
            const auto number = static_cast<std::uint32_t>(position + 1);
            if (key != number && !ChangeKey(row, number)) return false;
        }
    }
    return operation.Commit();
}

bool CProdTableBase::ReplaceRowsFrom(DateColumn date, double from, std::size_t count,
                                     const std::function<void(std::size_t, CProdRow&)>& fill)
{
    StoreTransaction operation(*GetDatabase());
    // The window's rows are the last ones: the first of them is where the new rows start.
    std::size_t first = GetRecordCount();
    std::uint32_t key = 0;
    while (first > 0 && static_cast<const CProdRow*>(GetRecordAt(first - 1, key))->Get(date) >= from) --first;
    std::uint32_t next = 1;
    if (first > 0) {
        (void)GetRecordAt(first - 1, key);
        next = key + 1;
    }
    // The rows past the new ones go; those in their places are rewritten where they stand.
    while (GetRecordCount() > first + count) {
        if (!DeleteRecord(GetLastRecord())) return false;
    }
    for (std::size_t place = 0; place < count; ++place) {
        const auto number = static_cast<std::uint32_t>(next + place);
        const std::size_t position = first + place;
        if (position < GetRecordCount()) {
            auto* row = static_cast<CProdRow*>(GetRecordAt(position, key));
            if (key != number && !ChangeKey(row, number)) return false;
            fill(place, *row);
            if (!UpdateRecord(row, row->GetDataSize())) return false;
            continue;
        }
        std::unique_ptr<CProdRow> row = MakeRow();
        fill(place, *row);
        const std::uint16_t size = row->GetDataSize();
        if (!AddRecord(number, size, std::move(row))) return false;
    }
    return operation.Commit();
}

bool CProdTableBase::AppendRow(const std::function<void(CProdRow&)>& fill)
{
    std::unique_ptr<CProdRow> row = MakeRow();
    fill(*row);
    const std::uint16_t size = row->GetDataSize();
    return AddRecord(NextRecordNumber(), size, std::move(row));
}

void CProdTableBase::LogDropped(const CLinkScaleSettings& scale, std::string_view why) const
{
    m_site.log.WriteEvent(EventGeneral, GetName() + " record from " + scale.m_name + " dropped: " + std::string(why));
}

}  // namespace varnel
