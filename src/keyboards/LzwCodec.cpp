/*
 * Packs bytes into the 14-bit code stream described in LzwCodec.h and unpacks it. Compress runs
 * the input through a hashed string table, where FindSlot finds the slot for each prefix plus
 * byte, and passes each finished string's code to a CodeWriter. Expand pulls codes from a
 * CodeReader and rebuilds each string from per-code prefix and last-byte arrays. The same three
 * arrays serve both directions with different indexing. Compress clears them first, and Expand
 * only reads codes it has already defined in the same run.
 */
#include "keyboards/LzwCodec.h"

#include <algorithm>
#include <optional>

namespace varnel {
namespace {

// Codes into bytes, most significant bit first, as whole bytes as soon as 8 bits are held.
class CodeWriter {
public:
    explicit CodeWriter(std::span<std::uint8_t> out) : m_out(out) {}

    // The buffer is filled from the top and holds fewer than 8 pending bits, so each code lands
    // just below them. With 1 bit held, the code takes bits 30 to 17, one byte goes out and 7 bits
    // stay held. With 3 bits held, two bytes go out.
    void Put(std::uint32_t code)
    {
        m_buffer |= code << (32 - 14 - m_bits);
        m_bits += 14;
        while (m_bits >= 8) {
            m_out[m_position++] = static_cast<std::uint8_t>(m_buffer >> 24);
            m_buffer <<= 8;
            m_bits -= 8;
        }
    }
    std::size_t Position() const { return m_position; }

private:
    std::span<std::uint8_t> m_out;
    std::size_t m_position = 0;
    std::uint32_t m_buffer = 0;
    int m_bits = 0;
};

// Codes out of bytes; none once fewer than 14 bits of input are left.
class CodeReader {
public:
    explicit CodeReader(std::span<const std::uint8_t> in) : m_in(in) {}

    // A byte is taken only while it fits below the held bits (at most 24 held), so up to 32 bits
    // are buffered and the top 14 form the code. Trailing bits too few for a code are dropped.
    std::optional<std::uint16_t> Next()
    {
        while (m_bits <= 24 && m_position < m_in.size()) {
            m_buffer |= std::uint32_t{m_in[m_position++]} << (24 - m_bits);
            m_bits += 8;
        }
        if (m_bits < 14) return std::nullopt;
        const auto code = static_cast<std::uint16_t>(m_buffer >> (32 - 14));
        m_buffer <<= 14;
        m_bits -= 14;
        return code;
    }

private:
    std::span<const std::uint8_t> m_in;
    std::size_t m_position = 0;
    std::uint32_t m_buffer = 0;
    int m_bits = 0;
};

constexpr std::size_t kRoomPerByte = 4;
constexpr std::size_t kRoomAtEnd = 8;

}  // namespace

// The byte goes above bit 5 and the prefix is XORed in. Both are under 16384, so the start index
// is always inside the 18041 slots. Stepping down by 18041 minus the index, modulo the table size,
// is the same as stepping up by the index. For example, c = 1 and prefix 3 start at 67, then try
// 134, then 201.
std::size_t CLzwCodec::FindSlot(std::uint16_t prefix, std::uint8_t c) const
{
    auto index = static_cast<std::ptrdiff_t>((std::size_t{c} << 6) ^ prefix);
    const std::ptrdiff_t step = index == 0 ? 1 : static_cast<std::ptrdiff_t>(kTableSize) - index;
    for (;;) {
        const auto slot = static_cast<std::size_t>(index);
        if (m_values[slot] == kFree) return slot;
        if (m_prefixCode[slot] == prefix && m_appendChar[slot] == c) return slot;
        index -= step;
        if (index < 0) index += static_cast<std::ptrdiff_t>(kTableSize);
    }
}

bool CLzwCodec::Compress(std::span<const std::uint8_t> in, std::span<std::uint8_t> out, std::size_t& written)
{
    written = 0;
    if (in.empty()) return false;
    m_values.fill(kFree);
    std::uint16_t nextCode = kFirstStringCode;
    CodeWriter writer(out);
    std::uint16_t stringCode = in[0];
    for (const std::uint8_t c : in.subspan(1)) {
        const std::size_t slot = FindSlot(stringCode, c);
        if (m_values[slot] != kFree) {
            stringCode = m_values[slot];
        } else {
            // After code 16382 is given out the table stops growing, but strings already in it are
            // still matched and written.
            if (nextCode <= kLastCode) {
                m_values[slot] = nextCode++;
                m_prefixCode[slot] = stringCode;
                m_appendChar[slot] = c;
            }
            writer.Put(stringCode);
            stringCode = c;
        }
        // Room is kept for the next code; data that does not shrink stops here.
        if (writer.Position() + kRoomPerByte > out.size()) return false;
    }
    // The last string, the end code and the 0 code write at most 6 bytes, which fits inside the 8
    // kept.
    if (writer.Position() + kRoomAtEnd > out.size()) return false;
    writer.Put(stringCode);
    writer.Put(kEndCode);
    writer.Put(0);
    written = writer.Position();
    return true;
}

CLzwCodec::Expanded CLzwCodec::Expand(std::span<const std::uint8_t> in, std::span<std::uint8_t> out)
{
    // Each string's length lets it be written in place, last byte first, without a stack.
    std::array<std::uint16_t, kTableSize>& lengths = m_values;
    CodeReader reader(in);
    const std::optional<std::uint16_t> first = reader.Next();
    // No code, or an end code straight away, is an empty stream. The first code must be a plain
    // byte, because no string is defined yet.
    if (!first || *first == kEndCode) return {ExpandEnd::EndCode, 0};
    if (*first > 0xFF) return {ExpandEnd::Corrupt, 0};
    if (out.empty()) return {ExpandEnd::OutputFull, 0};
    out[0] = static_cast<std::uint8_t>(*first);
    std::size_t position = 1;
    std::uint16_t oldCode = *first;
    std::uint8_t character = out[0];
    std::uint16_t nextCode = kFirstStringCode;
    const auto lengthOf = [&lengths](std::uint16_t code) -> std::size_t { return code > 0xFF ? lengths[code] : 1; };
    for (;;) {
        const std::optional<std::uint16_t> code = reader.Next();
        if (!code || *code == kEndCode) return {ExpandEnd::EndCode, position};
        if (*code > nextCode) return {ExpandEnd::Corrupt, position};
        // The code being defined right now: the last string and its own first byte.
        const bool repeat = *code == nextCode;
        // Example: just after 256 = "ab", with character 'a', code 257 gives length 3. Offset 2
        // gets 'a', the walk writes 'b' at offset 1 and ends on 'a' at offset 0, giving "aba".
        std::uint16_t walk = repeat ? oldCode : *code;
        const std::size_t length = lengthOf(walk) + (repeat ? 1 : 0);
        const std::size_t room = out.size() - position;
        // Only offsets below the room are written, so a string that overruns still fills the
        // output to its last byte before OutputFull is returned.
        std::size_t index = length;
        if (repeat) {
            --index;
            if (index < room) out[position + index] = character;
        }
        while (walk > 0xFF) {
            --index;
            if (index < room) out[position + index] = m_appendChar[walk];
            walk = m_prefixCode[walk];
        }
        // The walk ends on the string's first byte, which is also the last byte of the code
        // defined next.
        character = static_cast<std::uint8_t>(walk);
        if (room > 0) out[position] = character;
        if (length > room) return {ExpandEnd::OutputFull, out.size()};
        position += length;
        // No code is defined past 16382, and 16383 is caught above as the end code, so nextCode
        // never runs past the table.
        if (nextCode <= kLastCode) {
            m_prefixCode[nextCode] = oldCode;
            m_appendChar[nextCode] = character;
            lengths[nextCode] = static_cast<std::uint16_t>(lengthOf(oldCode) + 1);
            ++nextCode;
        }
        oldCode = *code;
    }
}

bool ExpandExactly(std::span<const std::uint8_t> in, std::span<std::uint8_t> out)
{
    CLzwCodec codec;
    const CLzwCodec::Expanded expanded = codec.Expand(in, out);
    return expanded.end == CLzwCodec::ExpandEnd::EndCode && expanded.length == out.size();
}

}  // namespace varnel
