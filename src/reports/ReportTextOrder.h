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

// The sort keys of the rows of a list, added in row order and kept side by side in one buffer, so
// that a list of 100,000 rows costs no allocation per row. A key is its text with the one-byte letters
// folded to lower case: two texts compare as their keys do, byte by byte.
class TextSortKeys {
public:
    explicit TextSortKeys(const CharRule& chars) : m_chars(chars) {}

    void Reserve(std::size_t rows) { m_ends.reserve(rows); }
    // The key of the next row's text.
    void Add(std::string_view text);
    std::size_t Size() const { return m_ends.size(); }
    std::string_view KeyOf(std::size_t row) const;

    // The rows 0 .. Size() - 1 ordered by their keys; rows of equal keys keep their order.
    std::vector<std::size_t> StableOrder() const;

private:
    CharRule m_chars;
    std::string m_bytes;
    std::vector<std::size_t> m_ends;  // by row: one past its key's last byte
};

}  // namespace varnel
