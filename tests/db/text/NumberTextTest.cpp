/*
 * Checks the number formatting helpers: two digit counters that differ on zero, left padding that
 * keeps the rightmost bytes, a decimal point put into a digit string, and PLU numbers zero-padded
 * to a width taken from the highest PLU number in the general setup.
 */
#include "db/text/NumberText.h"

#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel {
namespace {

TEST(CountDigits, CountsDecimalDigits)
{
    const struct {
        std::uint32_t value;
        std::size_t digits;
    } cases[] = {{0, 0}, {9, 1}, {10, 2}, {999999, 6}, {1000000, 7}, {4294967295u, 10}};
    for (const auto& c : cases) EXPECT_EQ(CountDigits(c.value), c.digits) << c.value;
}

// Each power of ten and the number before it, where the estimate from the bit length is one short or
// right, up to the largest value.
TEST(DecimalDigits, CountsTheDigitsAValueIsWrittenWith)
{
    EXPECT_EQ(DecimalDigits(0), 1u);
    std::uint64_t power = 1;
    // Power runs from 1 to 10^18, and 10^19 - 1 still fits in 64 bits, so every digit count from 1
    // to 19 is checked at both ends.
    for (std::size_t digits = 1; digits < 20; ++digits, power *= 10) {
        EXPECT_EQ(DecimalDigits(power), digits) << power;
        EXPECT_EQ(DecimalDigits(power * 10 - 1), digits) << power * 10 - 1;
    }
    // UINT64_MAX has 20 digits.
    EXPECT_EQ(DecimalDigits(UINT64_MAX), 20u);
}

TEST(PadLeft, FillsOnTheLeftOrKeepsTheRightmostBytes)
{
    const struct {
        std::string text;
        char fill;
        std::size_t width;
        std::string out;
    } cases[] = {
        {"12", '0', 5, "00012"}, {"12345", ' ', 3, "345"}, {"abc", 'x', 3, "abc"}, {"abc", 'x', 0, ""}, {"", '*', 2, "**"},
    };
    for (const auto& c : cases) EXPECT_EQ(PadLeft(c.text, c.fill, c.width), c.out) << c.text << "/" << c.width;
    // The fill goes before the minus sign.
    EXPECT_EQ(FormatLongPadded(-5, ' ', 4), "  -5");
    EXPECT_EQ(FormatLongPadded(123, '0', 6), "000123");
}

TEST(InsertDecimalPoint, PutsThePointBeforeTheLastDigits)
{
    const struct {
        std::string digits;
        std::size_t decimals;
        std::string out;
    } cases[] = {
        {"5", 2, "0.05"}, {"12", 2, "0.12"}, {"123", 2, "1.23"}, {"12345", 2, "123.45"}, {"", 2, "0.00"},
        {"123", 0, "123"}, {"7", 1, "0.7"},
    };
    for (const auto& c : cases) EXPECT_EQ(InsertDecimalPoint(c.digits, c.decimals), c.out) << c.digits;
}

TEST(FormatPluNumber, PadsToTheDigitsOfTheHighestPluNumber)
{
    const struct {
        std::uint32_t maxPluNo;
        std::uint32_t number;
        std::size_t width;
        std::string out;
    } cases[] = {
        {999999, 42, 6, "000042  "},   {999, 42, 8, "00000042  "},  {9999, 42, 4, "0042  "},
        {9999999, 42, 7, "0000042  "}, {99999999, 42, 8, "00000042  "}, {0, 42, 8, "00000042  "},
        {9999, 123456, 4, "123456  "},  // a wider number is written whole
    };
    for (const auto& c : cases) {
        // A fresh frame per case, so CurrentGeneralSetup() reads this case's highest PLU number.
        test::TestMainFrame frame;
        frame.m_setup.m_maxPluNo = c.maxPluNo;
        std::string out;
        EXPECT_EQ(FormatPluNumber(c.number, CurrentGeneralSetup().m_maxPluNo, out), c.width) << c.maxPluNo;
        EXPECT_EQ(out, c.out) << c.maxPluNo;
    }
}

TEST(FormatPluNumber, UsesTheDefaultHighestNumberBeforeTheMainFrameExists)
{
    std::string out;
    // With no frame, the default highest number gives a width of 6.
    EXPECT_EQ(FormatPluNumber(7, CurrentGeneralSetup().m_maxPluNo, out), 6u);
    EXPECT_EQ(out, "000007  ");
}

}  // namespace
}  // namespace varnel
