// Hex escapes taken out of a text, by whole characters.
#include "db/text/TextEscapes.h"

#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel {
namespace {

using namespace std::string_literals;

TEST(RemoveHexEscapes, DropsEachEscapeAndItsTwoCharacters)
{
    const struct {
        std::string text, out;
    } cases[] = {
        {"a\\x0Db", "ab"}, {"a\\X1fb", "ab"}, {"a\\yb", "a\\yb"}, {"ab\\x", "ab"}, {"ab\\x1", "ab"},
        {"a\0\\x0D"s, "a"}, {"\\x0D\\x0Ac", "c"}, {std::string(HexEscape(27)) + "z", "z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveHexEscapes(c.text, CurrentTextRules().chars), c.out) << testing::PrintToString(c.text);
}

TEST(RemoveHexEscapes, NeverTakesASecondByteForABackslash)
{
    const std::string text = "\xB3\\x41";
    EXPECT_EQ(RemoveHexEscapes(text, CurrentTextRules().chars), "\xB3");  // Western: a byte, then an escape
    test::TestMainFrame frame;
    frame.m_setup.m_market = MarketTaiwan;
    EXPECT_EQ(RemoveHexEscapes(text, CurrentTextRules().chars), text);  // Big5: one character, then "x41"
    // The two characters after an escape's "x" are whole characters too.
    EXPECT_EQ(RemoveHexEscapes("\\x\xA4\x40" "BC", CurrentTextRules().chars), "C");
}

}  // namespace
}  // namespace varnel
