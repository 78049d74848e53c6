// The alphabetical order of the list reports: texts compared without regard to letter case in the
// store's code page, a double-byte character always whole (its second byte is never taken for a
// letter), and rows of equal texts kept in the order they came in.
#pragma once

#include "db/site/TextRules.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// The text with its one-byte letters folded to lower case: two texts compare as their keys do, byte
// by byte.
std::string TextSortKey(std::string_view text, const CharRule& chars);

// The positions 0 .. keys.size() - 1 ordered by their keys; equal keys keep their positions' order.
std::vector<std::size_t> StableTextOrder(const std::vector<std::string>& keys);

}  // namespace varnel
