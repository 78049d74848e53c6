/*
 * Checks the two-way conversion between a key's displayed lines and its stored escape-coded text:
 * MakeVmKeyText builds the stored form from the previous stored text, the lines and a font, and
 * VmKeyDisplayText and VmKeyTextFont read the lines and the font back.
 */
#include "keyboards/VmKeyText.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel {
namespace {

TEST(VmKeyText, EditedLinesBecomeEscapeCodedText)
{
    // Every line break, whether CR LF, a lone CR or a lone LF, becomes ESC C, and each escape
    // carries the font's letter: H for font 3, 0 for font 1 and 2 for font 6.
    const struct {
        std::string previous, display;
        std::uint8_t font;
        std::string stored;
    } cases[] = {
        {"", "A\r\nB", 3, "\x1B" "EHA\x1B" "CHB"},
        {"", "A\rB\nC", 1, "\x1B" "E0A\x1B" "C0B\x1B" "C0C"},
        {"", "A", 6, "\x1B" "E2A"},
        {"", "A", 4, "\x1B" "EHA"},                 // no such font: font 3
        {"\x1B" "DHold", "A", 1, "\x1B" "D0A"},    // the opening escape stays, its letter changes
        {"", "", 3, "\x1B" "EH"},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeVmKeyText(c.previous, c.display, c.font), c.stored) << c.display;
}

TEST(VmKeyText, StoredTextShowsAsLinesWithItsFont)
{
    const struct {
        std::string stored, display;
        std::uint8_t font;
    } cases[] = {
        {"\x1B" "EHA\x1B" "CHB", "A\r\nB", 3},
        {"\x1B" "E0One", "One", 1},
        {"\x1B" "E2x", "x", 6},
        {"\x1B" "EZx", "x", 3},
        {"plain", "plain", 3},
        {"\x1B" "E", "", 3},  // an escape cut short
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VmKeyDisplayText(c.stored), c.display) << c.stored;
        EXPECT_EQ(VmKeyTextFont(c.stored), c.font) << c.stored;
    }
}

TEST(VmKeyText, BothFormsStopAt199Bytes)
{
    // The three-byte opening escape leaves room for 196 of the 300 x's.
    const std::string stored = MakeVmKeyText("", std::string(300, 'x'), 3);
    EXPECT_EQ(stored.size(), 199u);
    // A line break that would not fit whole is left out with what follows it.
    EXPECT_EQ(MakeVmKeyText("", std::string(195, 'x') + "\nyy", 3), MakeVmKeyText("", std::string(195, 'x'), 3));
    // Here 193 x's plus the opening escape make 196 bytes, so a whole three-byte ESC C H still
    // fits but yy does not.
    EXPECT_EQ(MakeVmKeyText("", std::string(193, 'x') + "\nyy", 3),
              MakeVmKeyText("", std::string(193, 'x'), 3) + "\x1B" "CH");
    EXPECT_EQ(VmKeyDisplayText(std::string(250, 'y')).size(), 199u);
}

}  // namespace
}  // namespace varnel
