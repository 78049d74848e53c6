// The fixed columns of the host files: each layout is a table of columns (offset, width, target,
// rule), and one reader takes every column of a line through its table. A column reads only where the
// line holds it whole (a width of 0 runs to the line's end and needs the line to reach its offset):
// a column past the line's end is absent, never read past the line.
//
// Rules: a number is blanks, digits and blanks (all blanks read as 0); anything else in a number
// column makes the line malformed. A text keeps its bytes less the trailing blanks.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace varnel {

enum class HostRule { Number, Text };

template <class Target>
struct HostColumn {
    std::size_t offset = 0;
    std::size_t width = 0;  // 0: to the line's end
    Target target{};
    HostRule rule = HostRule::Number;
};

struct HostValue {
    std::string_view bytes;  // the column's bytes as they stand
    std::string_view text;   // the same, trailing blanks removed
    long long number = 0;   // a number column's value
};

// The column's bytes; none when the line does not hold all of it.
std::optional<std::string_view> CutHostColumn(std::string_view line, std::size_t offset, std::size_t width);
// A number column's value: none for a text that is not digits between blanks, or a number beyond 32
// bits.
std::optional<long long> ReadHostNumber(std::string_view text);
std::string_view TrimTrailingBlanks(std::string_view text);

// Reads each column of the table (a range of HostColumn) and hands it to `apply(column, value)`, which returns false to stop
// the line; an absent column is handed as none. False when a number column does not read or `apply`
// stopped.
template <class Columns, class Apply>
bool ReadHostColumns(std::string_view line, const Columns& columns, Apply&& apply)
{
    for (const auto& column : columns) {
        const std::optional<std::string_view> cut = CutHostColumn(line, column.offset, column.width);
        std::optional<HostValue> value;
        if (cut) {
            value.emplace();
            value->bytes = *cut;
            value->text = TrimTrailingBlanks(*cut);
            if (column.rule == HostRule::Number) {
                const std::optional<long long> number = ReadHostNumber(*cut);
                if (!number) return false;
                value->number = *number;
            }
        }
        if (!apply(column, value)) return false;
    }
    return true;
}

}  // namespace varnel
