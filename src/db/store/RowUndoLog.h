// What an operation on a ".pld" database changed in the tables in memory, so that a rollback puts
// every row back as it was, in place: a row stored before the operation gets back its stored header,
// file offset and data; a row the operation added leaves its table; a row it deleted goes back into
// its table (the same object, kept until the operation ends); a key it changed comes back. Windows
// and link threads hold row objects, so nothing is replaced by a copy and no row they hold goes away
// but one the operation itself added.
//
// A mark (a savepoint of the operation) lets the changes since go alone. A row's state at the mark is
// what the operation's pending writes and the file hold for it then, kept before its first change after
// the mark.
#pragma once

#include "db/store/DBRecord.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace varnel {

class CObjDBTable;

// What a file holds for a row: its header (as a load reads it) and its data bytes.
struct StoredRow {
    CDBRecord::Header header{};
    std::vector<std::uint8_t> data;
};

class RowUndoLog {
public:
    RowUndoLog() = default;
    RowUndoLog(RowUndoLog&&) noexcept = default;
    RowUndoLog& operator=(RowUndoLog&&) noexcept = default;
    RowUndoLog(const RowUndoLog&) = delete;
    RowUndoLog& operator=(const RowUndoLog&) = delete;
    // The rows the operation deleted go with it.
    ~RowUndoLog() = default;

    // Whether the row's state before the operation (or its innermost mark) is known: kept already, or
    // made since.
    bool Knows(const CDBRecord& row) const { return m_known.contains(&row); }
    // Before the first change of a row stored before the operation: its offset as it stands, with what
    // the file holds for it there.
    void KeepStored(CObjDBTable& table, CDBRecord& row, StoredRow stored);
    void NoteAdded(CObjDBTable& table, CDBRecord& row, std::uint32_t highestKeyBefore);
    void KeepDeleted(CObjDBTable& table, std::unique_ptr<CDBRecord> row);
    void NoteRekeyed(CObjDBTable& table, std::uint32_t from, std::uint32_t to, std::uint32_t highestKeyBefore);

    bool IsEmpty() const { return m_entries.empty(); }
    // Puts the tables back, the last change first; each table's rows change under its RowChange.
    void Undo();

    void SetMark();
    // The innermost mark goes; the changes since stay, for an outer mark or the operation to undo.
    void ReleaseMark();
    // Puts the tables back as they were at the innermost mark, which goes.
    void RollBackToMark();

private:
    enum class Kind { Stored, Added, Deleted, Rekeyed };
    struct Entry {
        Kind kind;
        CObjDBTable* table;
        CDBRecord* row = nullptr;            // Stored, Added
        std::unique_ptr<CDBRecord> deleted;  // Deleted
        CDBRecord::Header header{};          // Stored
        std::uint32_t offset = 0;            // Stored
        std::vector<std::uint8_t> data;      // Stored
        std::uint32_t key = 0;               // Added, Rekeyed (the key it had)
        std::uint32_t newKey = 0;            // Rekeyed
        std::uint32_t highestKey = 0;        // Added, Rekeyed: the table's highest key before
    };

    using KnownRows = std::unordered_set<const CDBRecord*>;
    struct Mark {
        std::size_t entries;  // where the changes after the mark begin
        KnownRows known;      // the rows known before the mark
    };

    static void UndoEntry(Entry& entry);
    // Undoes the entries from `first` on, the last first, and drops them.
    void UndoFrom(std::size_t first);

    std::vector<Entry> m_entries;
    KnownRows m_known;
    std::vector<Mark> m_marks;
};

}  // namespace varnel
