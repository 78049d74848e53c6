#include "reports/ProdTable.h"

#include "db/store/MdbFrontPurge.h"
#include "reports/ProdDates.h"
#include "settings/AppEventLog.h"

#include <algorithm>
#include <string>
#include <vector>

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
    WholeChange operation(*GetDatabase());
    while (CDBRecord* row = GetLastRecord()) {
        if (!DeleteRecord(row)) return false;
    }
    return operation.Commit();
}

std::size_t CProdTableBase::CountOldRows(DateColumn date, double now) const
{
    // The cut-off is a day's 00:00, so rows of that day's first seconds stay.
    const double cutOff = StartOfDay(now) - m_keepDays;
    std::size_t old = 0;
    for (const auto& entry : GetIndex()) {
        if (static_cast<const CProdRow*>(entry.record.get())->Get(date) >= cutOff) break;
        ++old;
    }
    return old;
}

bool CProdTableBase::PurgeAsOneChange(DateColumn date, double now)
{
    if (CountOldRows(date, now) == 0) return true;
    WholeChange change(*GetDatabase());
    return PurgeOldRows(date, now) && change.Commit();
}

bool CProdTableBase::PurgeOldRows(DateColumn date, double now)
{
    const std::size_t purged = CountOldRows(date, now);
    if (purged == 0) return true;
    // A purge drops a day's rows from the front of a table that may hold a year of them, and every
    // row after them moves down: done row by row through the index, each step would move the whole
    // index. So the rows are changed where they are stored, and the index is made again once.
    CObjDatabase& database = *GetDatabase();
    const bool mirrored = database.IsDaoMode() && !database.IsBatchMode();
    std::vector<CDBKeyIndex::Entry> rows = GetIndex().TakeAll();
    // Rows numbered 1, 2, 3 ... (as the table keeps them) move in the ".mdb" file in one change; any
    // other numbering row by row.
    std::uint32_t expected = 0;
    const bool numbered = std::ranges::all_of(rows, [&expected](const auto& entry) { return entry.key == ++expected; });
    const bool rowByRow = mirrored && !numbered;
    bool stored = !mirrored || rowByRow ||
                  DaoDropFrontRows(*this, static_cast<std::uint32_t>(purged), static_cast<std::uint32_t>(rows.size()));
    std::size_t deleted = 0;
    for (; stored && deleted < purged; ++deleted) {
        CDBRecord& row = *rows[deleted].record;
        // The rows' rooms are freed in the file, which a read-only database does not write.
        stored = (!rowByRow || DaoDeleteRecord(row)) && (database.IsReadOnly() || database.FreeRecordSlot(row));
        if (!stored) break;
    }
    for (std::size_t position = purged; stored && position < rows.size(); ++position) {
        CDBRecord& row = *rows[position].record;
        const auto number = static_cast<std::uint32_t>(position - purged + 1);
        stored = (!rowByRow || DaoChangeKey(row, number)) && database.RekeyRecord(row, number);
    }
    // The index takes the rows as they now stand: those deleted leave it, each keeps the key it has.
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(deleted));
    for (CDBKeyIndex::Entry& entry : rows) entry.key = entry.record->GetKey();
    std::vector<std::unique_ptr<CDBRecord>> duplicates;
    GetIndex().Build(std::move(rows), duplicates);
    return stored;
}

bool CProdTableBase::ReplaceRowsFrom(DateColumn date, double from, std::size_t count,
                                     const std::function<void(std::size_t, CProdRow&)>& fill)
{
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
    return true;
}

bool CProdTableBase::WriteUploadRows(DateColumn date, double now, double from,
                                     const std::vector<const UploadTotals*>& rows,
                                     const std::function<void(const UploadTotals&, CProdRow&)>& fill)
{
    WholeChange change(*GetDatabase());
    return PurgeOldRows(date, now) &&
           ReplaceRowsFrom(date, from, rows.size(),
                           [&](std::size_t place, CProdRow& row) { fill(*rows[place], row); }) &&
           change.Commit();
}

bool CProdTableBase::AppendRow(const std::function<void(CProdRow&)>& fill)
{
    std::unique_ptr<CProdRow> row = MakeRow();
    fill(*row);
    const std::uint16_t size = row->GetDataSize();
    return AddRecord(NextRecordNumber(), size, std::move(row));
}

bool CProdTableBase::InsertInDateOrder(DateColumn date, const std::function<void(CProdRow&)>& fill)
{
    std::unique_ptr<CProdRow> row = MakeRow();
    fill(*row);
    const double when = row->Get(date);
    const std::uint16_t size = row->GetDataSize();
    const auto& index = GetIndex();
    const auto later = std::ranges::find_if(
        index, [&](const auto& entry) { return static_cast<const CProdRow*>(entry.record.get())->Get(date) > when; });
    WholeChange change(*GetDatabase());
    if (later == index.end()) return AddRecord(NextRecordNumber(), size, std::move(row)) && change.Commit();
    // The later rows move up from the last one down, so no number is ever held twice; the index is
    // made again once, as after a purge.
    const auto first = static_cast<std::size_t>(std::distance(index.begin(), later));
    const std::uint32_t freed = later->key;
    CObjDatabase& database = *GetDatabase();
    const bool mirrored = database.IsDaoMode() && !database.IsBatchMode();
    std::vector<CDBKeyIndex::Entry> rows = GetIndex().TakeAll();
    bool stored = true;
    for (std::size_t position = rows.size(); stored && position-- > first;) {
        CDBRecord& moved = *rows[position].record;
        const std::uint32_t number = rows[position].key + 1;
        stored = (!mirrored || DaoChangeKey(moved, number)) && database.RekeyRecord(moved, number);
    }
    for (CDBKeyIndex::Entry& entry : rows) entry.key = entry.record->GetKey();
    std::vector<std::unique_ptr<CDBRecord>> duplicates;
    GetIndex().Build(std::move(rows), duplicates);
    return stored && AddRecord(freed, size, std::move(row)) && change.Commit();
}

void CProdTableBase::LogDropped(const CLinkScaleSettings& scale, std::string_view why) const
{
    m_site.log.WriteEvent(EventGeneral, GetName() + " record from " + scale.m_name + " dropped: " + std::string(why));
}

}  // namespace varnel
