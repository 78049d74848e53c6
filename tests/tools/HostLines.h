// Lines of the fixed host layouts for the importers' tests: blanks with the fields laid in at their
// offsets.
#pragma once

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>

namespace varnel::test {

// A line of `length` bytes: `first` at byte 0 (none: a blank), then the fields at their offsets.
inline std::string FixedLine(std::string_view first, std::size_t length, const std::map<std::size_t, std::string>& fields)
{
    std::string line(length, ' ');
    line.replace(0, first.size(), first);
    for (const auto& [offset, text] : fields) line.replace(offset, text.size(), text);
    return line.substr(0, length);
}

inline std::string Digits(long value, int width)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*ld", width, value);
    return text;
}

}  // namespace varnel::test
