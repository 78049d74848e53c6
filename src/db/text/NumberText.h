// Numbers as the texts of records, reports and lists: zero-padded and fixed-width numbers, digit
// strings with a decimal point, PLU numbers.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

// The decimal digits the value is written with (1 for 0), from its bit length without a loop: 1233 /
// 4096 is just above log10(2), so the estimate is the count or one short of it. Inline: the record
// writers ask it of their numbers.
inline std::size_t DecimalDigits(std::uint64_t value)
{
    static constexpr auto kPowersOfTen = [] {
        std::array<std::uint64_t, 20> powers{};
        powers[0] = 1;
        for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
        return powers;
    }();
    const auto estimate = static_cast<std::size_t>(std::bit_width(value | 1) * 1233 >> 12);
    return estimate + ((value | 1) >= kPowersOfTen[estimate] ? 1 : 0);
}

// The number of decimal digits of the value; 0 for 0.
inline std::size_t CountDigits(std::uint32_t value) { return value == 0 ? 0 : DecimalDigits(value); }

// Shorter than `width`: filled on the left with `fill` to the width; otherwise its rightmost
// `width` bytes.
std::string PadLeft(std::string_view text, char fill, std::size_t width);

// The value in decimal, then PadLeft.
std::string FormatLongPadded(std::int64_t value, char fill, std::size_t width);

// The digits with '.' before the last `decimals` of them, a "0" and zeros being added in front
// when there are not enough ("5" with 2 decimals gives "0.05"); a plain copy for 0 decimals.
std::string InsertDecimalPoint(std::string_view digits, std::size_t decimals);

// The PLU number zero-padded to the digit count of `maxPluNo` (the general setup's "Max. PLU No.") and followed
// by two blanks; counts of 4 to 7 digits are used as they are, any other count gives 8. Returns
// the padded width.
std::size_t FormatPluNumber(std::uint32_t number, std::uint32_t maxPluNo, std::string& out);

}  // namespace varnel
