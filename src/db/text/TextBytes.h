// Text as the store keeps it: bytes in the store's code page that end at the first 0 byte or at the
// end of the bytes that hold them, and the one way the text writers place what they write.
#pragma once

#include <bit>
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
// they stand. Sixteen bytes a step (the compilers make the block's compares a few vector
// instructions), the run's end found in the block that holds it. A text of a block or more ends with
// the block of its last sixteen bytes, whose bytes before the step's place are already known to be
// in the run; a shorter text goes byte by byte.
inline std::size_t PrintableAsciiRun(std::string_view text, char stop)
{
    using Block = std::uint8_t __attribute__((vector_size(16)));
    using Halves = std::uint64_t[2];
    // The place of the first byte of the half that is marked (0xFF), in text order.
    const auto firstMarked = [](std::uint64_t half) {
        const int bits = std::endian::native == std::endian::little ? std::countr_zero(half) : std::countl_zero(half);
        return static_cast<std::size_t>(bits / 8);
    };
    const auto stopByte = static_cast<std::uint8_t>(stop);
    // The place in the block at `start` of its first byte that ends a run; the block's size when none does.
    const auto endInBlock = [&](std::size_t start) {
        Block block;
        std::memcpy(&block, text.data() + start, sizeof block);
        const auto ends = (block < 32) | (block > 126) | (block == stopByte);
        Halves halves;
        std::memcpy(&halves, &ends, sizeof halves);
        if (halves[0] != 0) return firstMarked(halves[0]);
        if (halves[1] != 0) return sizeof(std::uint64_t) + firstMarked(halves[1]);
        return sizeof(Block);
    };
    std::size_t run = 0;
    for (; run + sizeof(Block) <= text.size(); run += sizeof(Block))
        if (const std::size_t end = endInBlock(run); end < sizeof(Block)) return run + end;
    if (run == text.size()) return run;
    if (text.size() >= sizeof(Block)) {
        const std::size_t last = text.size() - sizeof(Block);
        return last + endInBlock(last);
    }
    for (; run < text.size(); ++run) {
        const auto byte = static_cast<std::uint8_t>(text[run]);
        if (byte < 32 || byte >= 127 || byte == stopByte) break;
    }
    return run;
}

namespace text_bytes_detail {
// Copies the first and the last `Width` bytes of `count` (`Width` to twice `Width`), both read before
// either is written, so overlapping ranges copy as memmove copies them.
template <std::size_t Width>
void CopyEnds(char* to, const char* from, std::size_t count)
{
    char head[Width];
    char tail[Width];
    std::memcpy(head, from, Width);
    std::memcpy(tail, from + count - Width, Width);
    std::memcpy(to, head, Width);
    std::memcpy(to + count - Width, tail, Width);
}
}  // namespace text_bytes_detail

// Copies `count` bytes as memmove does, writing nothing else. Up to 32 bytes, the most pieces and
// runs of a record's texts take, go in two fixed-size moves (which overlap unless the count is a
// power of two): for such short copies the call to memmove costs more than the copy.
inline void CopyTextBytes(char* to, const char* from, std::size_t count)
{
    using text_bytes_detail::CopyEnds;
    if (count > 32) {
        std::memmove(to, from, count);
    } else if (count >= 16) {
        CopyEnds<16>(to, from, count);
    } else if (count >= 8) {
        CopyEnds<8>(to, from, count);
    } else if (count >= 4) {
        CopyEnds<4>(to, from, count);
    } else if (count >= 2) {
        CopyEnds<2>(to, from, count);
    } else if (count == 1) {
        *to = *from;
    }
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
