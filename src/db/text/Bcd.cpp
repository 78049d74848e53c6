// Packing and unpacking of BCD fields.
#include "db/text/Bcd.h"

#include "db/text/TextBytes.h"

#include <algorithm>
#include <charconv>

namespace varnel {
namespace {

// Digits are counted from the field's last one: digit 0 is the low nibble of the last byte.
std::uint8_t GetDigit(std::span<const std::uint8_t> field, std::size_t fromRight)
{
    const std::uint8_t byte = field[field.size() - 1 - fromRight / 2];
    return static_cast<std::uint8_t>(fromRight % 2 == 0 ? byte & 0x0F : byte >> 4);
}

template <class T>
bool UnpackNumber(T& value, std::span<const std::uint8_t> bcd, std::size_t digits)
{
    const std::string text = UnpackBcdDigits(bcd, digits);
    T number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{}) return false;
    value = number;
    return true;
}

}  // namespace

bool PackBcd(std::span<std::uint8_t> out, std::uint32_t value, std::size_t digits)
{
    if (digits == 0 || out.size() < BcdSize(digits)) return false;
    const std::span<std::uint8_t> field = out.first(BcdSize(digits));
    value = PutBcdPairs(field, value);
    // An odd count of digits leaves the first high nibble out of the field.
    if (digits % 2 != 0 && (field.front() >> 4) != 0) {
        field.front() &= 0x0F;
        return false;
    }
    return value == 0;
}

bool PackBcdShort(std::span<std::uint8_t> out, std::uint16_t value, std::size_t digits)
{
    return PackBcd(out, value, digits);
}

bool PackBcdText(std::span<std::uint8_t> out, std::string_view digitText, std::size_t digits)
{
    if (out.size() < BcdSize(digits)) return false;
    const std::string_view text = TextBeforeNul(digitText).substr(0, digits);
    const std::size_t padding = digits - text.size();
    std::ranges::fill(out.first(BcdSize(digits)), std::uint8_t{0});
    for (std::size_t i = padding; i < digits; ++i) {
        const char c = text[i - padding];
        const auto digit = static_cast<std::uint8_t>(c >= '0' && c <= '9' ? c - '0' : 0);
        out[i / 2] |= static_cast<std::uint8_t>(i % 2 == 0 ? digit << 4 : digit);
    }
    return true;
}

std::string UnpackBcdDigits(std::span<const std::uint8_t> bcd, std::size_t digits)
{
    if (bcd.size() < BcdSize(digits)) return {};
    const std::span<const std::uint8_t> field = bcd.first(BcdSize(digits));
    std::string text(digits, '0');
    for (std::size_t fromRight = 0; fromRight < digits; ++fromRight) {
        text[digits - 1 - fromRight] = static_cast<char>('0' + GetDigit(field, fromRight));
    }
    return text;
}

bool UnpackBcdLong(std::uint32_t& value, std::span<const std::uint8_t> bcd, std::size_t digits)
{
    return UnpackNumber(value, bcd, digits);
}

bool UnpackBcdShort(std::uint16_t& value, std::span<const std::uint8_t> bcd, std::size_t digits)
{
    return UnpackNumber(value, bcd, digits);
}

bool UnpackBcdByte(std::uint8_t& value, std::span<const std::uint8_t> bcd, std::size_t digits)
{
    return UnpackNumber(value, bcd, digits);
}

}  // namespace varnel
