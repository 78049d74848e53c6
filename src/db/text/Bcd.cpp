// Packing and unpacking of BCD fields.
#include "db/text/Bcd.h"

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
    // The text's length up to its 0 byte, looked at no further than the digits go.
    const std::size_t limit = std::min(digits, digitText.size());
    std::size_t length = 0;
    while (length < limit && digitText[length] != '\0') ++length;
    const std::size_t padding = digits - length;
    const auto valueOf = [&](std::size_t index) {
        const unsigned value = static_cast<unsigned>(static_cast<unsigned char>(digitText[index])) - '0';
        return static_cast<std::uint8_t>(value <= 9 ? value : 0);
    };
    // The positions are '0' in the padding, the text's digits after it, and 0 past the last: whole
    // bytes of padding, a byte that pairs the last padding with the first digit, then the digits two a
    // byte, the last one paired with the 0 past the end.
    std::uint8_t* byte = std::fill_n(out.data(), padding / 2, std::uint8_t{0});
    std::size_t next = 0;
    if (padding % 2 != 0) *byte++ = length > 0 ? valueOf(next++) : 0;
    for (; next + 1 < length; next += 2) *byte++ = static_cast<std::uint8_t>(valueOf(next) << 4 | valueOf(next + 1));
    if (next < length) *byte = static_cast<std::uint8_t>(valueOf(next) << 4);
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

}  // namespace varnel
