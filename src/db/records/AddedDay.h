// The day that a scale set to "Add 1 day to shelf life?" adds: the scale is sent ShelfLife one day
// longer than the database holds it, and a record it sends back is stored one day shorter again, so
// that a PLU keeps its value through a send and a receive and a send never changes the stored row.
//
// One rule per record layout serves the writers and the readers alike. A reader takes the day back
// only from a value within its layout's range:
//
//   families     layout              ShelfLife    BestBefore
//   0 to 5       decimal text        1 to 997     as it is
//   6 to 8       packed BCD          1 to 999     as it is
//   9 to 12      comma-separated     from 1       from 1
//
// and a writer adds the day exactly where the sum lands in that range. Every value therefore comes
// back as it went, but for the top of a bounded range (997, 999): one more would leave the range, so
// it goes as it is and comes back a day shorter. The comma-separated fields are decimal text without
// a width, so 65535 goes as 65536, and the day is taken back before a value is put into its column.
#pragma once

#include "db/site/LinkScaleSettings.h"
#include "db/store/ColumnLayout.h"

#include <cstdint>
#include <optional>

namespace varnel {

// The highest value of ShelfLife or BestBefore (`column`) that a record of the family carries with
// the day added; 0 when it carries the column as it is.
std::int64_t HighestWithAddedDay(std::uint16_t family, ShortColumn column);

// The column's value as the scale is sent it.
std::int64_t WithAddedDay(const CLinkScaleSettings& scale, std::uint16_t family, ShortColumn column,
                          std::int64_t stored);
// The value to store of one the scale sent; none when it does not fit the column.
std::optional<std::uint16_t> WithoutAddedDay(const CLinkScaleSettings& scale, std::uint16_t family,
                                             ShortColumn column, std::int64_t received);

}  // namespace varnel
