// Text as the store keeps it: bytes in the store's code page that end at the first 0 byte or at the
// end of the bytes that hold them, and the one way the text writers place what they write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace varnel {

// The text held in `bytes`: everything before the first 0 byte.
inline std::string_view TextBeforeNul(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

// The text that starts at `position` of `bytes`; empty when the position lies at or past their end.
inline std::string_view TextFrom(std::string_view bytes, std::size_t position)
{
    return position < bytes.size() ? TextBeforeNul(bytes.substr(position)) : std::string_view{};
}

// The length of the run of printable ASCII bytes (32 to 126) other than `stop` that starts `text`:
// bytes that are characters of their own under every character rule, which the conversions copy as
// they stand. Eight bytes a step while none of them ends the run.
inline std::size_t PrintableAsciiRun(std::string_view text, char stop)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = kOnes * 0x80;
    // Whether a byte of the word is below n (n at most 128, every byte below 128): exact, as only a
    // byte below n borrows.
    const auto hasBelow = [](std::uint64_t word, std::uint8_t n) { return ((word - kOnes * n) & ~word & kHighBits) != 0; };
    const auto stopByte = static_cast<std::uint8_t>(stop);
    std::size_t run = 0;
    for (; run + sizeof(std::uint64_t) <= text.size(); run += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + run, sizeof word);
        if ((word & kHighBits) != 0 || hasBelow(word, 32) || hasBelow(word ^ (kOnes * 127), 1) ||
            (stopByte < 128 && hasBelow(word ^ (kOnes * stopByte), 1)))
            break;
    }
    for (; run < text.size(); ++run) {
        const auto byte = static_cast<std::uint8_t>(text[run]);
        if (byte < 32 || byte >= 127 || byte == stopByte) break;
    }
    return run;
}

// Writes `piece` at `position` of `buffer`, which then ends after it, and moves the position past it.
// A position beyond the buffer's end writes at the end, so nothing is ever written out of bounds.
inline void WriteAtPosition(std::string& buffer, std::size_t& position, std::string_view piece)
{
    if (position > buffer.size()) position = buffer.size();
    buffer.resize(position);
    buffer.append(piece);
    position = buffer.size();
}

}  // namespace varnel
