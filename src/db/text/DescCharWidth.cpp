// The scales' dot tables and the measure of one character or Thai cell.
#include "db/text/DescCharWidth.h"

#include "db/text/DoubleByteText.h"
#include "db/text/ScaleFontList.h"

#include <algorithm>
#include <array>

namespace varnel {
namespace {

constexpr std::uint8_t kFirstTableChar = 32;
constexpr std::uint8_t kLastTableChar = 127;
// LineLimit divides by this, so labelDots counts the dots across a 60 mm label: 440 dots on a 50
// mm label give 440 × 50 / 60 = 366, with the remainder dropped.
constexpr std::uint16_t kLabelWidthOfDots = 60;

// Dots of characters 32 to 127 without spacing: fonts 0 to 3, then fonts 4 to 7.
constexpr std::array<std::uint8_t, 96> kNarrowFontDots = {
    12, 6,  11, 13, 13, 14, 15, 7,  7,  7,  14, 13, 7,  13, 6,  13,  //
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 7,  7,  11, 13, 11, 13,  //
    15, 15, 14, 13, 14, 14, 14, 15, 15, 10, 14, 14, 14, 15, 15, 14,  //
    14, 15, 15, 13, 14, 15, 15, 15, 14, 15, 13, 9,  13, 9,  10, 10,  //
    7,  14, 15, 13, 14, 13, 12, 14, 15, 10, 11, 15, 10, 14, 14, 13,  //
    14, 14, 13, 12, 13, 14, 14, 15, 15, 14, 12, 10, 3,  11, 14, 0};
constexpr std::array<std::uint8_t, 96> kSmallFontDots = {
    6, 3, 6, 6, 6, 7, 6, 2, 4, 4, 7, 5, 3, 5, 2, 6,  //
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 2, 3, 5, 5, 5, 6,  //
    6, 7, 7, 6, 7, 7, 7, 6, 6, 3, 6, 7, 6, 7, 6, 6,  //
    6, 7, 7, 6, 7, 8, 7, 7, 7, 7, 7, 3, 6, 3, 5, 6,  //
    3, 7, 6, 6, 6, 6, 5, 6, 6, 3, 4, 5, 3, 7, 6, 6,  //
    6, 6, 5, 6, 5, 6, 7, 7, 7, 6, 6, 6, 1, 6, 7, 0};
// This is added to each table entry before any doubling, so an entry of 0 still measures 2 dots,
// or 4 in a doubled font.
constexpr std::uint16_t kSpacingDots = 2;

// Marks drawn over or under the letter before them share its cell.
bool StartsThaiCell(std::uint8_t byte) { return !((byte >= 212 && byte <= 219) || (byte >= 231 && byte <= 237)); }

// A Thai cell is as wide as its widest byte; the table has no letters (all above 127), so they take
// the font's width.
MeasuredChar MeasureThaiCell(std::string_view text, DescFont font)
{
    MeasuredChar cell;
    // A do-while takes the first byte even when it is a mark, so each cell holds at least one
    // byte. MeasureChar has already checked that this byte exists and is not 0.
    do {
        const auto byte = static_cast<std::uint8_t>(text[cell.length]);
        const std::uint32_t width = byte > kLastTableChar ? font.listWidth : CharDotWidth(font.code, byte);
        // The cell is as wide as its widest byte, not the sum of its bytes.
        cell.width = std::max(cell.width, width);
        ++cell.length;
    } while (cell.length < text.size() && text[cell.length] != '\0' &&
             !StartsThaiCell(static_cast<std::uint8_t>(text[cell.length])));
    return cell;
}

}  // namespace

std::uint32_t DescLayoutRules::LineLimit(std::uint16_t labelWidth) const
{
    // Both factors are 16-bit, so their product fits in 32 bits before the division.
    return static_cast<std::uint32_t>(labelDots) * labelWidth / kLabelWidthOfDots;
}

std::uint16_t CharDotWidth(std::uint8_t font, std::uint8_t ch)
{
    if (ch < kFirstTableChar || ch > kLastTableChar) return 0;
    const std::uint8_t code = font >= '0' && font <= '9' ? static_cast<std::uint8_t>(font - '0') : font;
    // Code values from 0 to 3 mod 8 use the narrow table and 4 to 7 the small one; a value of 2 or
    // 3 mod 4 doubles the width. For font '6', the value 6 takes the small table and is doubled,
    // so an entry of 7 gives (7 + 2) × 2 = 18.
    const auto& table = code % 8 < 4 ? kNarrowFontDots : kSmallFontDots;
    const std::uint16_t times = code % 4 >= 2 ? 2 : 1;
    return static_cast<std::uint16_t>((table[ch - kFirstTableChar] + kSpacingDots) * times);
}

DescFont DescFontOf(std::uint8_t font, const CScaleFontList& fonts)
{
    return DescFont{font, fonts.GetCharSize(fonts.FindIndex(font), false)};
}

std::optional<MeasuredChar> MeasureChar(std::string_view text, std::size_t position, DescFont font,
                                        const TextRules& rules)
{
    if (position >= text.size() || text[position] == '\0') return std::nullopt;
    text.remove_prefix(position);
    if (rules.IsThai()) return MeasureThaiCell(text, font);
    const std::size_t length = GetCharLength(text, rules.chars);
    if (length == 0) return std::nullopt;
    // Outside Thailand the tables are not used: each byte costs the font-list width, so a two-byte
    // character in a 12-dot font takes 24 dots.
    return MeasuredChar{length, static_cast<std::uint32_t>(font.listWidth * length)};
}

}  // namespace varnel
