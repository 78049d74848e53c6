// Cutting one line of a host text file into its fields. Each cutter walks whole characters under the
// caller's character rule (a byte from 128 on may begin a two-byte character, whose second byte is
// never taken for a quote or a separator) and stops at the line's end or its first 0 byte. The fields
// are views into the line: the line is not changed, and the fields live as long as it does.
//
// - SplitFields (the host-file importers): separators are ',' in comma mode and the bytes 1 to 31 but
//   CR and LF; a field may be quoted; blanks around fields drop out.
// - NextToken (the delimited formats of the text import): one separator, TAB or ','.
// - GetFixedField (the fixed-column format): a column of a start and a width.
#pragma once

#include "db/site/TextRules.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace varnel {

// Fills `fields` (emptied first) with the fields of `line`; false, with no field, for a comment line
// (one that starts with ';', '*' or "//"). A field that starts with a quote (after blanks) runs to the
// separator after its closing quote, both quotes and the blanks after the closing one dropping out;
// inside quotes no separator counts, and each further quote only switches that and stays. Two
// separators side by side give an empty field; a separator that ends the line gives none.
bool SplitFields(std::string_view line, std::vector<std::string_view>& fields, bool commaMode, const CharRule& chars);

// A delimited line on its way through NextToken: what is left of it. The line ends at its first 0
// byte, found once here rather than at every field.
class TokenCursor {
public:
    explicit TokenCursor(std::string_view line);

    // What follows the separator of the last field taken.
    std::string_view Rest() const { return m_rest; }

private:
    friend std::optional<std::string_view> NextToken(TokenCursor& cursor, char separator, const CharRule& chars);

    std::string_view m_rest;
};

// The next field of the line (the cursor then moves past the field's separator), or nothing when the
// line is used up. Blanks before a field drop out unless it starts right at a separator; a field that
// starts with a quote runs to the next quote and what follows that up to the separator drops out; an
// unquoted field keeps its trailing blanks.
std::optional<std::string_view> NextToken(TokenCursor& cursor, char separator, const CharRule& chars);

struct FixedColumn {
    std::size_t start = 0;  // bytes from the line's start
    std::size_t width = 0;  // bytes; 0 for the rest of the line
};

// The column's field without leading blanks: whole characters only, so a character that the column's
// edge would split stays out of it; empty where the line ends before the column.
std::string_view GetFixedField(const FixedColumn& column, std::string_view line, const CharRule& chars);

}  // namespace varnel
