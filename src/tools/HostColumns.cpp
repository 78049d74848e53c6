/*
 * Helpers that ReadHostColumns uses on each column; they return views into the line and copy
 * nothing.
 */
#include "tools/HostColumns.h"

#include <cstdint>
#include <cstring>

namespace varnel {

std::optional<std::string_view> CutHostColumn(std::string_view line, std::size_t offset, std::size_t width)
{
    // On a 10-byte line, offset 10 with width 0 is absent, and so is offset 8 with width 3.
    if (offset > line.size() || (width == 0 && offset == line.size())) return std::nullopt;
    if (width == 0) return line.substr(offset);
    if (width > line.size() - offset) return std::nullopt;
    return line.substr(offset, width);
}

std::string_view TrimTrailingBlanks(std::string_view text)
{
    // Host columns often end in long runs of blanks: eight of them are compared at a time.
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020;
    while (text.size() >= sizeof kEightBlanks) {
        std::uint64_t last = 0;
        // memcpy reads the last eight bytes without needing them to be aligned.
        std::memcpy(&last, text.data() + text.size() - sizeof last, sizeof last);
        if (last != kEightBlanks) break;
        text.remove_suffix(sizeof last);
    }
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::optional<long long> ReadHostNumber(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // The limit is checked after every digit, so long long cannot overflow. A text of blanks
        // alone reads as 0.
        if (value > UINT32_MAX) return std::nullopt;
    }
    while (at < text.size() && text[at] == ' ') ++at;
    if (at != text.size()) return std::nullopt;
    return value;
}

}  // namespace varnel
