// Whole-character substrings and searches.
#include "db/text/DbcsString.h"

#include "db/text/DoubleByteText.h"
#include "db/text/TextBytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace varnel {
namespace {

// The number of bytes below 128 that `text` begins with.
std::size_t CountBytesBelow128(std::string_view text)
{
    // Eight bytes at a time: texts are mostly such bytes.
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::size_t count = 0;
    for (std::uint64_t word = 0; count + sizeof word <= text.size(); count += sizeof word) {
        std::memcpy(&word, text.data() + count, sizeof word);
        if ((word & kHighBits) != 0) break;
    }
    while (count < text.size() && static_cast<std::uint8_t>(text[count]) < 128) ++count;
    return count;
}

// The last boundary between whole characters of `text` (which holds no 0 byte) that lies at or before
// byte `limit`.
std::size_t LastBoundaryUpTo(std::string_view text, std::size_t limit, const CharRule& chars)
{
    // No lead byte lies below 128, so each byte before the first from 128 on is a character.
    const std::size_t plain = std::min(limit, text.size());
    std::size_t boundary = CountBytesBelow128(text.substr(0, plain));
    if (boundary == plain) return plain;
    for (std::size_t next = NextChar(text, boundary, chars); next != boundary && next <= limit;
         next = NextChar(text, boundary, chars)) {
        boundary = next;
    }
    return boundary;
}

}  // namespace

std::string_view DbcsLeft(std::string_view text, std::size_t n, const CharRule& chars)
{
    text = TextBeforeNul(text);
    return text.substr(0, LastBoundaryUpTo(text, n, chars));
}

std::string_view DbcsLeftReaching(std::string_view text, std::size_t n, const CharRule& chars)
{
    text = TextBeforeNul(text);
    const std::size_t boundary = LastBoundaryUpTo(text, n, chars);
    return text.substr(0, boundary < n ? NextChar(text, boundary, chars) : boundary);
}

std::string_view DbcsMid(std::string_view text, std::size_t start, std::size_t count, const CharRule& chars)
{
    text = TextBeforeNul(text);
    return DbcsLeft(text.substr(LastBoundaryUpTo(text, start, chars)), count, chars);
}

std::size_t DbcsReverseFind(std::string_view text, char ch, const CharRule& chars)
{
    text = TextBeforeNul(text);
    std::size_t found = std::string_view::npos;
    for (std::size_t at = 0, next = NextChar(text, 0, chars); next != at; at = next, next = NextChar(text, at, chars)) {
        if (next - at == 1 && text[at] == ch) found = at;
    }
    return found;
}

std::size_t SkipChars(std::string_view text, std::size_t position, std::size_t n, const CharRule& chars)
{
    text = TextBeforeNul(text);
    for (; n > 0; --n) {
        const std::size_t next = NextChar(text, position, chars);
        if (next == position) break;
        position = next;
    }
    return position;
}

}  // namespace varnel
