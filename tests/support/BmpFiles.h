// Bitmaps for tests, written by a plain writer of our own: any bit count of 1, 4, 8, 16, 24 or 32, either
// row order, a colour table of any length, and pixels given as colour indexes (up to 8 bits) or as
// 0xRRGGBB colours (above).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace varnel::test {

// Describes one bitmap for MakeBmp. The defaults give a 66 by 49, 8-bit, bottom-up image with a
// grey palette and a diagonal ramp of indexes.
struct BmpSpec {
    int width = 66;
    int height = 49;
    std::uint16_t bitCount = 8;
    bool topDown = false;
    std::vector<std::uint32_t> colours{};  // 0xRRGGBB; an empty table of a paletted bitmap: all grey levels
    // The pixel at (x, y), y from the top: an index, or a colour above 8 bits.
    std::function<std::uint32_t(int x, int y)> pixel = [](int x, int y) {
        // Index (x + y) mod 256, so (3, 4) gives 7 and (200, 100) gives 44.
        return static_cast<std::uint32_t>((x + y) & 0xFF);
    };
};

// Builds the whole file in memory: a 14-byte file header, a 40-byte info header, the colour table,
// then the rows, each padded to a multiple of four bytes. The vector starts zeroed, so padding,
// reserved fields and every bit the pixel loop does not set stay zero.
inline std::vector<std::uint8_t> MakeBmp(const BmpSpec& spec)
{
    // Writes the low `bytes` bytes of value at `at`, least significant first, as the format stores
    // all its numbers.
    const auto le = [](std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    std::vector<std::uint32_t> colours = spec.colours;
    // Only paletted bit counts get the default table: 2^bitCount grey levels spread evenly over 0
    // to 255. For example, 4 bits gives 16 levels of i * 17, and 1 bit gives 0 and 255.
    if (spec.bitCount <= 8 && colours.empty())
        for (std::uint32_t i = 0; i < (1U << spec.bitCount); ++i) {
            const std::uint32_t grey = i * 255 / ((1U << spec.bitCount) - 1);
            colours.push_back(grey << 16 | grey << 8 | grey);
        }
    // Bits per row, rounded up to a multiple of 32 and turned into bytes. At 8 bits and width 66
    // that is 528 bits, so (528 + 31) / 32 * 4 = 68 bytes.
    const std::size_t stride =
        (static_cast<std::size_t>(spec.bitCount) * static_cast<std::size_t>(spec.width) + 31) / 32 * 4;
    // Offset of the pixel data: both headers (54 bytes) plus four bytes per table entry.
    const std::size_t bits = 54 + colours.size() * 4;
    std::vector<std::uint8_t> out(bits + stride * static_cast<std::size_t>(spec.height));
    out[0] = 'B';
    out[1] = 'M';
    le(out, 2, static_cast<std::uint32_t>(out.size()), 4);
    le(out, 10, static_cast<std::uint32_t>(bits), 4);
    le(out, 14, 40, 4);
    le(out, 18, static_cast<std::uint32_t>(spec.width), 4);
    // A negative height marks top-down rows; the cast stores its two's-complement form.
    le(out, 22, static_cast<std::uint32_t>(spec.topDown ? -spec.height : spec.height), 4);
    le(out, 26, 1, 2);
    le(out, 28, spec.bitCount, 2);
    le(out, 34, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(spec.height)), 4);
    // The colours-used field is zero above 8 bits, even though a given table is still written out.
    le(out, 46, spec.bitCount <= 8 ? static_cast<std::uint32_t>(colours.size()) : 0, 4);
    // Three bytes of 0xRRGGBB written least significant first give blue, green, red; the fourth
    // byte of each entry stays zero.
    for (std::size_t i = 0; i < colours.size(); ++i) le(out, 54 + i * 4, colours[i], 3);
    for (int y = 0; y < spec.height; ++y) {
        // y counts from the top, so a bottom-up file stores the top row last.
        const int stored = spec.topDown ? y : spec.height - 1 - y;
        std::uint8_t* row = out.data() + bits + static_cast<std::size_t>(stored) * stride;
        for (int x = 0; x < spec.width; ++x) {
            const std::uint32_t value = spec.pixel(x, y);
            const auto ux = static_cast<std::size_t>(x);
            switch (spec.bitCount) {
            // The leftmost pixel goes in the high bit: x = 9 sets bit 6 of byte 1.
            case 1: row[ux / 8] = static_cast<std::uint8_t>(row[ux / 8] | (value & 1) << (7 - ux % 8)); break;
            case 4:
                // An even x takes the high nibble.
                row[ux / 2] = static_cast<std::uint8_t>(row[ux / 2] | (value & 0x0F) << (ux % 2 == 0 ? 4 : 0));
                break;
            case 8: row[ux] = static_cast<std::uint8_t>(value); break;
            case 16: {
                // Keeps the top five bits of each channel in a 5-5-5 word, with red highest.
                const std::uint32_t r = value >> 19 & 31, g = value >> 11 & 31, b = value >> 3 & 31;
                const std::uint32_t word = r << 10 | g << 5 | b;
                row[2 * ux] = static_cast<std::uint8_t>(word);
                row[2 * ux + 1] = static_cast<std::uint8_t>(word >> 8);
                break;
            }
            // For 24 and 32 bits: blue, green and red bytes in that order; a 32-bit pixel's fourth
            // byte stays zero.
            default: {
                const std::size_t size = spec.bitCount / 8;
                row[size * ux] = static_cast<std::uint8_t>(value);
                row[size * ux + 1] = static_cast<std::uint8_t>(value >> 8);
                row[size * ux + 2] = static_cast<std::uint8_t>(value >> 16);
            }
            }
        }
    }
    return out;
}

// The same bytes as a std::string, one char each.
inline std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace varnel::test
