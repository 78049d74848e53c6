/*
 * Decides, for each record family, whether ShelfLife or BestBefore carries the scale's extra day.
 * HighestWithAddedDay gives the top of the family's range for the column. WithAddedDay and
 * WithoutAddedDay shift a value only when the shifted value lies between 1 and that top, so each
 * undoes the other.
 */
#include "db/records/AddedDay.h"

#include "db/plu/PluLayout.h"

#include <cstdint>

namespace varnel {
namespace {

constexpr std::int64_t kTextHighest = 997;
constexpr std::int64_t kBcdHighest = 999;
// The largest column value with the day added.
constexpr std::int64_t kCsvHighest = 0xFFFF + 1;
// What the comma-separated reader takes into a 16-bit column: a negative value in two's complement.
constexpr std::int64_t kColumnLowest = -0x8000;
constexpr std::int64_t kColumnHighest = 0xFFFF;

bool IsShelfLife(ShortColumn column) { return column.offset == PluCol::ShelfLife.offset; }
bool IsBestBefore(ShortColumn column) { return column.offset == PluCol::BestBefore.offset; }

}  // namespace

std::int64_t HighestWithAddedDay(std::uint16_t family, ShortColumn column)
{
    if (family >= 9 && family <= 12) return IsShelfLife(column) || IsBestBefore(column) ? kCsvHighest : 0;
    if (!IsShelfLife(column)) return 0;
    if (family <= 5) return kTextHighest;
    return family <= 8 ? kBcdHighest : 0;
}

std::int64_t WithAddedDay(const CLinkScaleSettings& scale, std::uint16_t family, ShortColumn column,
                          std::int64_t stored)
{
    if (scale.m_addOneDay == 0) return stored;
    const std::int64_t sent = stored + 1;
    // For family 2, a ShelfLife of 997 stays 997 because 998 is past the top. A stored 0 or -1
    // also goes unchanged, as the sum is below 1.
    return sent >= 1 && sent <= HighestWithAddedDay(family, column) ? sent : stored;
}

std::optional<std::uint16_t> WithoutAddedDay(const CLinkScaleSettings& scale, std::uint16_t family,
                                             ShortColumn column, std::int64_t received)
{
    std::int64_t stored = received;
    if (scale.m_addOneDay != 0 && received >= 1 && received <= HighestWithAddedDay(family, column)) --stored;
    // A received -1 passes this check and the cast stores it as 65535. A value still at 65536
    // after the shift gives none.
    if (stored < kColumnLowest || stored > kColumnHighest) return std::nullopt;
    return static_cast<std::uint16_t>(stored);
}

}  // namespace varnel
