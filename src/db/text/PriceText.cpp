// Price parsing.
#include "db/text/PriceText.h"

#include "db/text/TextBytes.h"

#include <limits>

namespace varnel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Shared by all three entry points: skips the prefix, accumulates the digits and the padded
// decimal part into one integer, and writes `value` only when a whole price was read.
PriceReading ReadAnyPrice(std::string_view text, unsigned decimals, char decimalChar, bool allowMinus,
                          std::int32_t& value)
{
    text = TextBeforeNul(text);
    std::size_t at = 0;
    bool negative = false;
    // Any '-' among the leading characters negates, wherever it stands: " -$5" and "$-5" both read
    // as -5 when minus is allowed.
    for (; at < text.size() && (text[at] == ' ' || text[at] == '$' || (allowMinus && text[at] == '-')); ++at) {
        negative = negative || text[at] == '-';
    }

    // A number that grows too large is read to its end all the same: only a text written right is
    // a price too large.
    std::int64_t number = 0;
    bool tooLarge = false;
    bool sawDigit = false;
    // Once the running number passes the int32 maximum, later digits are ignored, so the 64-bit
    // number cannot overflow however long the text is.
    const auto addDigit = [&number, &tooLarge](char digit) {
        if (tooLarge) return;
        number = number * 10 + (digit - '0');
        tooLarge = number > std::numeric_limits<std::int32_t>::max();
    };
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        sawDigit = true;
        addDigit(text[at]);
    }
    if (decimals > 0 && decimalChar != '\0' && at < text.size() && text[at] == decimalChar) {
        ++at;
        unsigned taken = 0;
        for (; at < text.size() && IsDigit(text[at]); ++at) {
            sawDigit = true;
            if (taken < decimals) addDigit(text[at]);
            ++taken;
        }
        // With 2 decimals, "1.2" reads 12 and this padding adds one zero: 120.
        for (; taken < decimals; ++taken) addDigit('0');
    }
    // Trailing non-blanks outrank size: "99999999999x" is NoPrice, not TooLarge.
    if (!sawDigit || text.find_first_not_of(' ', at) != std::string_view::npos) return PriceReading::NoPrice;
    if (tooLarge) return PriceReading::TooLarge;
    // The number is at most the int32 maximum here, so negating it fits.
    value = static_cast<std::int32_t>(negative ? -number : number);
    return PriceReading::Price;
}

}  // namespace

bool ParsePrice(std::string_view text, unsigned decimals, char decimalChar, std::int32_t& value)
{
    return ReadPrice(text, decimals, decimalChar, value) == PriceReading::Price;
}

PriceReading ReadPrice(std::string_view text, unsigned decimals, char decimalChar, std::int32_t& value)
{
    return ReadAnyPrice(text, decimals, decimalChar, false, value);
}

bool ParseSignedPrice(std::string_view text, unsigned decimals, char decimalChar, std::int32_t& value)
{
    return ReadAnyPrice(text, decimals, decimalChar, true, value) == PriceReading::Price;
}

}  // namespace varnel
