// Number texts.
#include "db/text/NumberText.h"

#include "db/text/TextBytes.h"

namespace varnel {

std::string PadLeft(std::string_view text, char fill, std::size_t width)
{
    text = TextBeforeNul(text);
    // Too long, or exactly as long, keeps the rightmost bytes. For example, "12345" at width 3
    // gives "345".
    if (text.size() >= width) return std::string(text.substr(text.size() - width));
    return std::string(width - text.size(), fill) + std::string(text);
}

std::string FormatLongPadded(std::int64_t value, char fill, std::size_t width)
{
    // For example, 42 with fill ' ' and width 5 gives "   42".
    return PadLeft(std::to_string(value), fill, width);
}

std::string InsertDecimalPoint(std::string_view digits, std::size_t decimals)
{
    std::string text(TextBeforeNul(digits));
    if (decimals == 0) return text;
    // A short digit string gets zeros in front so that one digit stays before the point. For
    // example, "5" with 2 decimals becomes "005" and then "0.05".
    if (text.size() < decimals + 1) text.insert(0, decimals + 1 - text.size(), '0');
    text.insert(text.size() - decimals, 1, '.');
    return text;
}

std::size_t FormatPluNumber(std::uint32_t number, std::uint32_t maxPluNo, std::string& out)
{
    std::size_t width = CountDigits(maxPluNo);
    // A maxPluNo of 99999 has 5 digits and keeps width 5, while 999 (3 digits) or 0 give width 8.
    if (width < 4 || width > 7) width = 8;
    const std::string digits = std::to_string(number);
    // A number wider than the width is written whole, never cut.
    out = std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits + "  ";
    // The width is returned, not the length of `out`, which is longer by the two blanks or by any
    // extra digits.
    return width;
}

}  // namespace varnel
