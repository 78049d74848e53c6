#include "db/store/RowUndoLog.h"

#include "db/store/ObjDBTable.h"

#include <utility>

namespace varnel {

void RowUndoLog::KeepStored(CObjDBTable& table, CDBRecord& row, StoredRow stored)
{
    m_known.insert(&row);
    m_entries.push_back(Entry{.kind = Kind::Stored,
                              .table = &table,
                              .row = &row,
                              .header = stored.header,
                              .offset = row.m_fileOffset,
                              .data = std::move(stored.data)});
}

void RowUndoLog::NoteAdded(CObjDBTable& table, CDBRecord& row, std::uint32_t highestKeyBefore)
{
    m_known.insert(&row);
    m_entries.push_back(Entry{
        .kind = Kind::Added, .table = &table, .row = &row, .key = row.GetKey(), .highestKey = highestKeyBefore});
}

void RowUndoLog::KeepDeleted(CObjDBTable& table, std::unique_ptr<CDBRecord> row)
{
    m_entries.push_back(Entry{.kind = Kind::Deleted, .table = &table, .deleted = std::move(row)});
}

void RowUndoLog::NoteRekeyed(CObjDBTable& table, std::uint32_t from, std::uint32_t to, std::uint32_t highestKeyBefore)
{
    m_entries.push_back(
        Entry{.kind = Kind::Rekeyed, .table = &table, .key = from, .newKey = to, .highestKey = highestKeyBefore});
}

void RowUndoLog::Undo()
{
    UndoFrom(0);
    m_known.clear();
    m_marks.clear();
}

void RowUndoLog::UndoFrom(std::size_t first)
{
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend() - static_cast<std::ptrdiff_t>(first); ++entry) {
        const CObjDBTable::RowChange change(*entry->table);
        UndoEntry(*entry);
    }
    m_entries.resize(first);
}

void RowUndoLog::SetMark()
{
    // A row changed before the mark is kept again at its first change after it, as it stands then.
    m_marks.push_back(Mark{m_entries.size(), std::exchange(m_known, {})});
}

void RowUndoLog::ReleaseMark()
{
    if (m_marks.empty()) return;
    KnownRows known = std::move(m_marks.back().known);
    m_marks.pop_back();
    known.merge(m_known);
    m_known = std::move(known);
}

void RowUndoLog::RollBackToMark()
{
    if (m_marks.empty()) return;
    UndoFrom(m_marks.back().entries);
    // The rows made since are gone, and those changed since are as the mark found them.
    m_known = std::move(m_marks.back().known);
    m_marks.pop_back();
}

void RowUndoLog::UndoEntry(Entry& entry)
{
    CObjDBTable& table = *entry.table;
    CDBKeyIndex& index = table.GetIndex();
    switch (entry.kind) {
    case Kind::Stored:
        // The header first: a row may size its data by the length it holds.
        entry.row->CopyHeader(entry.header.data());
        entry.row->m_fileOffset = entry.offset;
        SetRowData(*entry.row, entry.data);
        // What others derived from the rows (which rows belong to which PLU) is made again.
        index.NoteRowsChanged();
        break;
    case Kind::Added:
        (void)index.RemoveKey(entry.key);
        table.SetHighestKey(entry.highestKey);
        break;
    case Kind::Deleted: {
        const std::uint32_t key = entry.deleted->GetKey();
        (void)index.Insert(key, entry.deleted);
        break;
    }
    case Kind::Rekeyed:
        if (std::unique_ptr<CDBRecord> row = index.RemoveKey(entry.newKey)) {
            row->SetKey(entry.key);
            (void)index.Insert(entry.key, row);
        }
        table.SetHighestKey(entry.highestKey);
        break;
    }
}

}  // namespace varnel
