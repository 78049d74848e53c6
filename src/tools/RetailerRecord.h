// The records of the retailer format of the text import: a line of items separated by the byte 0x1F,
// each item a two-letter tag directly followed by its value. An item of fewer than three bytes, or
// the line's end, ends the record. The text items ("rt", "dt") run on over the following lines up to
// the next 0x1F byte, one piece per line; a text that never closes takes the rest of the input but
// keeps no more than its field holds.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

struct RetailerItem {
    std::string tag;                  // two bytes
    std::string value;                // the rest of the item
    std::vector<std::string> pieces;  // a text item's lines, its value the first
};

// The items of the record that `line` begins; `nextLine` gives the lines a text runs on over (none
// at the input's end). A text item keeps at most `textLimit` bytes of its pieces.
std::vector<RetailerItem> ReadRetailerRecord(std::string_view line,
                                             const std::function<std::optional<std::string>()>& nextLine,
                                             std::size_t textLimit);

// The number at the start of an item's value ("%d"); none when it does not begin with one or it is
// beyond 32 bits.
std::optional<long long> RetailerNumber(const RetailerItem& item);

}  // namespace varnel
