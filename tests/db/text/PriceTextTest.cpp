/*
 * Checks reading a price text into an integer count of its smallest unit: ParsePrice for prices
 * without a sign, ReadPrice, which also tells a price too large for 32 bits from a text that is no
 * price, and ParseSignedPrice, which takes a minus among the leading characters. The output starts
 * at a marker value and must be unchanged whenever the reading fails.
 */
#include "db/text/PriceText.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel {
namespace {

struct Case {
    std::string text;
    unsigned decimals;
    char decimalChar;
    bool ok;
    std::int32_t value;
};

void Check(bool (*parse)(std::string_view, unsigned, char, std::int32_t&), const Case& c)
{
    // The marker shows that a failed parse leaves the output alone.
    std::int32_t value = 4242;
    EXPECT_EQ(parse(c.text, c.decimals, c.decimalChar, value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.ok ? c.value : 4242) << '"' << c.text << '"';
}

TEST(ParsePrice, ReadsTheSmallestUnit)
{
    // Digits with no point are already smallest units ("125" is 125), digits past the decimals are
    // dropped ("1.257" is 125), and leading spaces and '$' and trailing spaces are read over. A
    // space between digits, a second point, or a point with 0 decimals refuse the text, and
    // "21474836.48" exceeds 2147483647.
    const Case cases[] = {
        {" $12.5", 2, '.', true, 1250},
        {"125", 2, '.', true, 125},
        {"1.25", 2, '.', true, 125},
        {"1.257", 2, '.', true, 125},
        {"1.2", 2, '.', true, 120},
        {"12.", 2, '.', true, 1200},
        {".5", 2, '.', true, 50},
        {"12  ", 2, '.', true, 12},
        {"1,5", 2, ',', true, 150},
        {"$0", 0, '.', true, 0},
        {"2147483647", 0, '.', true, 2147483647},
        {"12a", 2, '.', false, 0},
        {"12 3", 2, '.', false, 0},
        {"", 2, '.', false, 0},
        {"$", 2, '.', false, 0},
        {".", 2, '.', false, 0},    // a point without digits is no price
        {"-5", 2, '.', false, 0},
        {"1.5", 2, '\0', false, 0}, // no decimal character: the point is just a character
        {"1.5", 0, '.', false, 0},
        {"1.25.3", 2, '.', false, 0},
        {"2147483648", 0, '.', false, 0},
        {"21474836.48", 2, '.', false, 0},
        {"99999999999999999999", 2, '.', false, 0},
    };
    for (const Case& c : cases) Check(ParsePrice, c);
}

// A price written right but too large for 32 bits is told from a text that is no price, so that a
// window can refuse it as out of range rather than as no number.
TEST(ReadPrice, TellsAPriceTooLargeFromNoPrice)
{
    struct Reading {
        std::string text;
        PriceReading reading;
    };
    // Digits and one point that only exceed 32 bits give TooLarge; any other character, a second
    // point or a minus give NoPrice however many digits there are.
    const Reading cases[] = {
        {"21474836.47", PriceReading::Price},
        {"21474836.48", PriceReading::TooLarge},
        {"12345678901", PriceReading::TooLarge},
        {"99999999.99", PriceReading::TooLarge},
        {"99999999999999999999999", PriceReading::TooLarge},
        {"12345678901x", PriceReading::NoPrice},
        {"12345678901.5.5", PriceReading::NoPrice},
        {"-12345678901", PriceReading::NoPrice},
        {"", PriceReading::NoPrice},
    };
    for (const Reading& c : cases) {
        std::int32_t value = 4242;
        EXPECT_EQ(ReadPrice(c.text, 2, '.', value), c.reading) << '"' << c.text << '"';
        // The output is left at the marker for both failures.
        if (c.reading != PriceReading::Price) EXPECT_EQ(value, 4242) << '"' << c.text << '"';
    }
}

TEST(ParseSignedPrice, AllowsAMinusAmongTheLeadingCharacters)
{
    // The minus may stand before or after the '$' and spaces, but not after the digits, and a lone
    // minus is no price.
    const Case cases[] = {
        {"-$1.5", 2, '.', true, -150},
        {" $-1.5", 2, '.', true, -150},
        {"-3", 2, '.', true, -3},
        {"7", 2, '.', true, 7},
        {"1-", 2, '.', false, 0},
        {"-", 2, '.', false, 0},
    };
    for (const Case& c : cases) Check(ParseSignedPrice, c);
}

}  // namespace
}  // namespace varnel
