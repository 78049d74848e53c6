/*
 * Keeps each PLU's price-zone values as entries spread over rows of a companion table keyed to the
 * PLU table, and loads, writes, deletes and cleans up those rows. Every operation finds a PLU's
 * rows through GetPluRows, which asks the row map for the PLU's keys and checks that each row
 * still names that PLU. Writes copy the rows first, change them in memory, write only the rows
 * whose bytes changed, and restore from the copy any row that could not be written, so memory
 * matches the database. AddRow and DeletePlu report each key they add or remove to the row map,
 * with the index stamp from before the change.
 */
#include "db/plu/PluPriceZoneTb.h"

#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"

#include <algorithm>

namespace varnel {

// Linear search of the definitions' price-zone field list; a field that is not in the list, or an
// empty list, gives false.
bool IsPriceZoneField(const FieldDefSet& fields, std::uint16_t fieldNo)
{
    const std::span<const std::uint16_t> zoneFields = fields.PriceZoneFields();
    return std::ranges::find(zoneFields, fieldNo) != zoneFields.end();
}

CPluPriceZoneTb::CPluPriceZoneTb(std::uint16_t tableNo, CObjDatabase* database, std::string name,
                                 const TableRoles& roles)
    : CCompanionTb(tableNo, database, std::move(name), CPluDefTb::kTableNo), m_roles(roles)
{
}

std::unique_ptr<CDBRecord> CPluPriceZoneTb::CreateRecord(std::size_t size)
{
    // Any size up to kDataSize gives a fresh row; the size is only checked, never used to shape
    // the row.
    if (size > CPluPriceZoneRec::kDataSize) return nullptr;
    return std::make_unique<CPluPriceZoneRec>();
}

std::unique_ptr<CDBRecord> CPluPriceZoneTb::CreateLoadedRecord(std::span<const std::uint8_t> data, RowArena& arena)
{
    if (data.size() > CPluPriceZoneRec::kDataSize) return nullptr;
    return std::unique_ptr<CDBRecord>(new (arena) CPluPriceZoneRec(data, arena));
}

void CPluPriceZoneTb::BindColumns()
{
    for (const ColumnDef& column : kPriceZoneColumns)
        AddField(std::string(column.name), column.daoType, column.size, column.offset, column.fieldNo);
}

std::vector<CPluPriceZoneRec*> CPluPriceZoneTb::GetPluRows(std::uint32_t pluNumber, bool fromIndex)
{
    std::vector<CPluPriceZoneRec*> rows;
    // Two passes at most: if any key's row is missing or names another PLU, the map is invalidated
    // and the second pass asks it again for the keys. Example: keys {3, 7} where row 7 now holds
    // PLU 12 give rows {3}, then a fresh lookup.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::vector<std::uint32_t> keys = m_rowMap.GetRowKeys(GetIndex(), pluNumber);
        rows.clear();
        for (const std::uint32_t key : keys) {
            auto* row = dynamic_cast<CPluPriceZoneRec*>(fromIndex ? FindRecord(key) : GetRecord(key));
            if (!row || row->GetPluNumber() != pluNumber) break;
            rows.push_back(row);
        }
        if (rows.size() == keys.size()) return rows;
        // A row read again from the database names another PLU now.
        m_rowMap.Invalidate();
    }
    // After a second mismatch, the rows found before it are returned, so a caller may get fewer
    // rows than the PLU has.
    return rows;
}

bool CPluPriceZoneTb::LoadZoneEntries(std::uint32_t pluNumber, std::uint16_t zone, PriceZoneEntries& entries)
{
    // The list is emptied before the zone check, so zone 0 returns true with an empty list.
    FreeZoneEntries(entries);
    if (zone == 0) return true;
    const FieldDefSet fields = m_roles.Fields();
    for (const CPluPriceZoneRec* row : GetPluRows(pluNumber, false))
        (void)row->CollectZoneEntries(zone, fields, entries);
    return true;
}

bool CPluPriceZoneTb::LoadZoneEntriesFromIndex(std::uint32_t pluNumber, std::uint16_t zone,
                                               PriceZoneEntries& entries)
{
    FreeZoneEntries(entries);
    if (zone == 0) return true;
    const FieldDefSet fields = m_roles.Fields();
    for (const CPluPriceZoneRec* row : GetPluRows(pluNumber, true))
        (void)row->CollectZoneEntries(zone, fields, entries);
    return true;
}

bool CPluPriceZoneTb::LoadEveryZoneFromIndex(std::uint32_t pluNumber, PriceZoneEntries& entries)
{
    FreeZoneEntries(entries);
    const std::vector<CPluPriceZoneRec*> rows = GetPluRows(pluNumber, true);
    if (rows.empty()) return true;  // most PLUs: no need for the field definitions
    const FieldDefSet fields = m_roles.Fields();
    for (const CPluPriceZoneRec* row : rows) (void)row->CollectAllEntries(entries);
    // Every entry is collected first; then entries of fields the definitions no longer mark as
    // price-zone fields are dropped.
    std::erase_if(entries, [&fields](const PriceZoneEntry& entry) { return !IsPriceZoneField(fields, entry.fieldNo); });
    return true;
}

bool CPluPriceZoneTb::LoadFieldEntries(std::uint32_t pluNumber, std::uint16_t fieldNo, PriceZoneEntries& entries)
{
    FreeZoneEntries(entries);
    if (!IsZoneField(fieldNo)) return true;
    for (const CPluPriceZoneRec* row : GetPluRows(pluNumber, false)) (void)row->CollectFieldEntries(fieldNo, entries);
    return true;
}

bool CPluPriceZoneTb::LoadAllEntries(std::uint32_t pluNumber, PriceZoneEntries& entries)
{
    FreeZoneEntries(entries);
    for (const CPluPriceZoneRec* row : GetPluRows(pluNumber, false)) (void)row->CollectAllEntries(entries);
    return true;
}

bool CPluPriceZoneTb::WritePlu(std::uint32_t pluNumber, const PriceZoneEntries& entries, const CPluDefRec* plu)
{
    if (entries.empty()) return true;
    const RowChange change(*this);  // the rows change in place before they are written
    const std::vector<CPluPriceZoneRec*> rows = GetPluRows(pluNumber, false);
    const FieldDefSet fields = m_roles.Fields();
    std::vector<CPluPriceZoneRec> stored;  // to write only the rows that change
    stored.reserve(rows.size());
    for (const CPluPriceZoneRec* row : rows) stored.push_back(*row);

    // Values of a zone and field that a row holds replace the old ones there.
    PriceZoneEntries toStore;
    // Each entry goes to the first row, in key order, whose SetValue takes it; SetValue changes
    // that row in place. Entries that no row takes wait in toStore for a free place.
    for (const PriceZoneEntry& entry : entries) {
        const auto holder = std::ranges::find_if(rows, [&](CPluPriceZoneRec* row) { return row->SetValue(entry); });
        if (holder == rows.end()) toStore.push_back(entry);
    }
    const auto isBaseValue = [&](const PriceZoneEntry& entry) {
        return entry.value == GetPluFieldValue(*plu, entry.fieldNo);
    };
    // Leftover entries equal to the PLU's own value are dropped; isBaseValue dereferences plu, so
    // it runs only when a PLU row is given.
    if (plu) std::erase_if(toStore, isBaseValue);

    auto next = toStore.begin();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CPluPriceZoneRec& row = *rows[i];
        // Base-value entries already in the row go first, which frees places for the AddEntry
        // loop; that loop fills them from toStore in order until the row refuses one.
        if (plu) (void)row.RemoveBaseValueEntries(*plu, m_roles.rules, fields);
        while (next != toStore.end() && row.AddEntry(*next)) ++next;
        // A row is skipped only when its bytes match the copy and its length is already kDataSize;
        // otherwise it is rewritten at kDataSize.
        const bool unchanged = std::ranges::equal(stored[i].Bytes(), row.Bytes()) &&
                               stored[i].GetLength() == CPluPriceZoneRec::kDataSize;
        if (unchanged || UpdateRecord(&row, CPluPriceZoneRec::kDataSize)) continue;
        // The rows not written keep in memory what the database holds.
        for (std::size_t j = i; j < rows.size(); ++j) *rows[j] = stored[j];
        // Rows before i stay written, and no new rows are added.
        return false;
    }

    // Entries left once every existing row is full go into new rows of kEntryCount places each: 20
    // entries with 16 places make a full row and a row of 4.
    while (next != toStore.end()) {
        auto row = std::make_unique<CPluPriceZoneRec>();
        for (std::size_t place = 0; place < CPluPriceZoneRec::kEntryCount && next != toStore.end(); ++place, ++next)
            row->SetEntry(place, *next);
        if (!AddRow(pluNumber, std::move(row))) return false;
    }
    return true;
}

bool CPluPriceZoneTb::AddRow(std::uint32_t pluNumber, std::unique_ptr<CPluPriceZoneRec> row)
{
    row->SetPluNumber(pluNumber);
    // The key is the smallest one the row map knows as unused; the stamp is read before AddRecord
    // so that NoteAdded gets the value from before this addition.
    const std::uint32_t key = m_rowMap.GetFirstUnusedKey(GetIndex());
    const std::uint64_t stampBefore = GetIndex().GetStamp();
    if (!AddRecord(key, CPluPriceZoneRec::kDataSize, std::move(row))) return false;
    m_rowMap.NoteAdded(GetIndex(), stampBefore, pluNumber, key);
    return true;
}

bool CPluPriceZoneTb::SetZoneValue(std::uint32_t pluNumber, std::uint16_t fieldNo, std::uint16_t zone,
                                   std::int32_t value, const CPluDefRec* plu)
{
    if (zone == 0) return true;
    return WritePlu(pluNumber, {PriceZoneEntry{zone, fieldNo, value}}, plu);
}

bool CPluPriceZoneTb::DeletePlu(std::uint32_t pluNumber)
{
    // An import deletes the zone rows of every PLU it adds: a table without rows is not locked and
    // searched for each of them.
    if (GetRecordCount() == 0) return true;
    // Rows come from the index without a reread and are deleted from the last key back. Each key
    // and stamp is read before DeleteRecord, and a failure stops the loop with the earlier deletes
    // kept.
    const RowChange change(*this);
    std::vector<CPluPriceZoneRec*> rows = GetPluRows(pluNumber, true);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const std::uint32_t key = (*row)->GetKey();
        const std::uint64_t stampBefore = GetIndex().GetStamp();
        if (!DeleteRecord(*row)) return false;
        m_rowMap.NoteRemoved(GetIndex(), stampBefore, pluNumber, key);
    }
    return true;
}

bool CPluPriceZoneTb::RemoveZoneFromPlu(std::uint32_t pluNumber, std::uint16_t zone)
{
    const RowChange change(*this);
    const FieldDefSet fields = m_roles.Fields();
    // The loop stops at the first row that cannot be written; the rows before it keep their
    // change.
    for (CPluPriceZoneRec* row : GetPluRows(pluNumber, false))
        if (!RewriteIfChanged(*row, [&](CPluPriceZoneRec& r) { return r.RemoveZone(zone, m_roles.rules, fields); }))
            return false;
    return true;
}

template <class Change>
bool CPluPriceZoneTb::RewriteIfChanged(CPluPriceZoneRec& row, Change change)
{
    const CPluPriceZoneRec stored = row;
    // A change that reports false skips the write and counts as success.
    if (!change(row) || UpdateRecord(&row, CPluPriceZoneRec::kDataSize)) return true;
    row = stored;  // as the database still holds it
    return false;
}

template <class Change>
bool CPluPriceZoneTb::ChangeEveryRow(Change change)
{
    const RowChange rows(*this);
    bool written = true;
    for (const auto& entry : GetIndex())
        if (auto* row = dynamic_cast<CPluPriceZoneRec*>(entry.record.get()))
            written = RewriteIfChanged(*row, change) && written;
    return written;
}

bool CPluPriceZoneTb::RemoveDuplicateEntries()
{
    const FieldDefSet fields = m_roles.Fields();
    return ChangeEveryRow([&](CPluPriceZoneRec& row) { return row.RemoveDuplicateEntries(m_roles.rules, fields); });
}

bool CPluPriceZoneTb::RemoveUnknownZones()
{
    const FieldDefSet fields = m_roles.Fields();
    return ChangeEveryRow([&](CPluPriceZoneRec& row) { return row.RemoveUnknownZones(m_roles.rules, fields); });
}

void CPluPriceZoneTb::RemoveUnchangedZoneValues(std::uint32_t pluNumber, PriceZoneEntries& entries)
{
    PriceZoneEntries stored;
    (void)LoadAllEntries(pluNumber, stored);
    // An entry is dropped only when the first stored entry of its zone and field has the same
    // value: a stored (zone 2, field 5, 199) drops an entry (2, 5, 199) but keeps (2, 5, 249), and
    // any entry with no stored match stays.
    std::erase_if(entries, [&](const PriceZoneEntry& entry) {
        const auto same = std::ranges::find_if(stored, [&](const PriceZoneEntry& s) {
            return s.zone == entry.zone && s.fieldNo == entry.fieldNo;
        });
        return same != stored.end() && same->value == entry.value;
    });
}

}  // namespace varnel
