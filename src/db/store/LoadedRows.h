// The rows a ".pld" load collects for each table before they go into the table's index, walking the
// file from front to back.
//
// A list grows to the count its table's share of the file read so far points to, rather than to
// twice its size: a table that fills most of a large file then takes about the room its rows need,
// once, instead of holding a full list and one twice as long at the moment it grows (which made the
// peak of a large load). The share is counted from where the table's rows begin, so a table written
// after the others (as a compact file holds them, table after table) is not taken for a thin one and
// grown a quarter at a time. Small lists double; a list never grows by less than a quarter nor by
// more than four times, so a guess that is off costs little and a load stays linear.
#pragma once

#include "db/store/DBKeyIndex.h"
#include "db/store/DBRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace varnel {

class LoadedRows {
public:
    // Lists for tables 0 .. tableCount - 1 of a file of `fileSize` bytes.
    LoadedRows(std::size_t tableCount, std::uint64_t fileSize);

    // Adds the record of the key to the table's list; `readTo` is the file position the load has
    // read up to, the record included. Inline, its growth apart: a load adds every row it reads.
    void Add(std::uint16_t tableNo, std::uint32_t key, std::unique_ptr<CDBRecord>&& record, std::uint64_t readTo)
    {
        TableRows& table = m_tables[tableNo];
        if (table.rows.size() == table.rows.capacity()) Grow(table, readTo);
        if (!table.rows.empty() && key <= table.rows.back().key) table.keyOrder = KeyOrder::Any;
        table.rows.push_back({key, std::move(record)});
        m_readTo = readTo;
    }

    std::size_t TableCount() const { return m_tables.size(); }
    // Whether the keys of the table's list rise from row to row, as a file the store wrote holds them.
    KeyOrder GetKeyOrder(std::uint16_t tableNo) const { return m_tables[tableNo].keyOrder; }
    // The keys of every list, a key added to one list twice counted once: the records a table takes
    // in, as it keeps only the first of a key.
    std::size_t CountKeys() const;
    // Hands over the table's list, leaving it empty.
    std::vector<CDBKeyIndex::Entry> Take(std::uint16_t tableNo);

    // The room for a list of `count` rows that is full, read up to `readTo` of `fileSize` bytes, of a
    // table whose rows begin at `from`.
    static std::size_t NextCapacity(std::size_t count, std::uint64_t readTo, std::uint64_t fileSize,
                                    std::uint64_t from = 0);

private:
    struct TableRows {
        std::vector<CDBKeyIndex::Entry> rows;
        std::uint64_t from = 0;  // where the record before the table's first row ended
        KeyOrder keyOrder = KeyOrder::Rising;
    };

    // Makes room for the table's next row.
    void Grow(TableRows& table, std::uint64_t readTo) const;

    std::vector<TableRows> m_tables;
    std::uint64_t m_fileSize;
    std::uint64_t m_readTo = 0;  // the end of the last record added
};

}  // namespace varnel
