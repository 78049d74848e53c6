#include "db/store/LoadedRows.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace varnel {
namespace {

// Below this count a list doubles: too few rows to tell the table's share of the file from.
constexpr std::size_t kGuessFrom = 4096;

}  // namespace

LoadedRows::LoadedRows(std::size_t tableCount, std::uint64_t fileSize) : m_tables(tableCount), m_fileSize(fileSize) {}

void LoadedRows::Grow(TableRows& table, std::uint64_t readTo) const
{
    if (table.rows.empty()) table.from = m_readTo;
    table.rows.reserve(NextCapacity(table.rows.size(), readTo, m_fileSize, table.from));
}

std::size_t LoadedRows::CountKeys() const
{
    std::size_t count = 0;
    std::vector<std::uint32_t> keys;
    for (const TableRows& table : m_tables) {
        if (table.keyOrder == KeyOrder::Rising) {  // each key above the one before
            count += table.rows.size();
            continue;
        }
        keys.clear();
        for (const CDBKeyIndex::Entry& row : table.rows) keys.push_back(row.key);
        std::ranges::sort(keys);
        count += static_cast<std::size_t>(std::distance(keys.begin(), std::unique(keys.begin(), keys.end())));
    }
    return count;
}

std::vector<CDBKeyIndex::Entry> LoadedRows::Take(std::uint16_t tableNo) { return std::move(m_tables[tableNo].rows); }

std::size_t LoadedRows::NextCapacity(std::size_t count, std::uint64_t readTo, std::uint64_t fileSize,
                                     std::uint64_t from)
{
    if (count < kGuessFrom) return std::max<std::size_t>(count * 2, 16);
    // The rows so far and the one being added, spread over the rest of the file from the table's
    // first row as over the part read since.
    const std::uint64_t read = readTo > from ? readTo - from : 1;
    const double whole =
        static_cast<double>(count + 1) * static_cast<double>(fileSize - from) / static_cast<double>(read);
    const auto guess = static_cast<std::size_t>(std::ceil(whole));
    return std::clamp(guess, count + count / 4, count * 4);
}

}  // namespace varnel
