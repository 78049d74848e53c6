// The rows a ".pld" load collects for each table before they go into the table's index, walking the
// file from front to back.
//
// A list grows to the count its table's share of the file read so far points to, rather than to
// twice its size: a table that fills most of a large file then takes about the room its rows need,
// once, instead of holding a full list and one twice as long at the moment it grows (which made the
// peak of a large load). Small lists double; a list never grows by less than a quarter nor by more
// than four times, so a guess that is off costs little and a load stays linear.
#pragma once

#include "db/store/DBKeyIndex.h"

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
    // read up to, the record included.
    void Add(std::uint16_t tableNo, std::uint32_t key, std::unique_ptr<CDBRecord> record, std::uint64_t readTo);

    std::size_t TableCount() const { return m_tables.size(); }
    // Hands over the table's list, leaving it empty.
    std::vector<CDBKeyIndex::Entry> Take(std::uint16_t tableNo);

    // The room for a list of `count` rows that is full, read up to `readTo` of `fileSize` bytes.
    static std::size_t NextCapacity(std::size_t count, std::uint64_t readTo, std::uint64_t fileSize);

private:
    std::vector<std::vector<CDBKeyIndex::Entry>> m_tables;
    std::uint64_t m_fileSize;
};

}  // namespace varnel
