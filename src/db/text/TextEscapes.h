// The "\xHH" hex escape, which keeps a control byte in the one-line texts of the scales' records and
// of the setup and host files.
#pragma once

#include "db/site/TextRules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

// The byte as the escape "\xHH" (upper-case hex). Inline, every escape made when the program is
// built: the record encoders write one for every control byte of every record.
inline std::string_view HexEscape(std::uint8_t byte)
{
    static constexpr auto kEscapes = [] {
        constexpr char kHexDigits[] = "0123456789ABCDEF";
        std::array<std::array<char, 4>, 256> escapes{};
        for (std::size_t b = 0; b < escapes.size(); ++b) escapes[b] = {'\\', 'x', kHexDigits[b >> 4], kHexDigits[b & 0x0F]};
        return escapes;
    }();
    return {kEscapes[byte].data(), kEscapes[byte].size()};
}

// The text without its hex escapes: each backslash followed by 'x' or 'X' is dropped together with the
// two characters after it. The text is walked by whole characters under the rule, so the second byte
// of a double-byte character is never taken for a backslash.
std::string RemoveHexEscapes(std::string_view text, const CharRule& chars);

}  // namespace varnel
