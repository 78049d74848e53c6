/*
 * Tests the builders of import description text. GetImportLabelWidth picks a label width for a
 * message kind. BuildLineDescription turns font, style and text fields into escape-coded lines.
 * BuildFixedBlockDescription does the same for 57-byte blocks of text and flags. In every expected
 * result a line opens with ESC 'C' and a font code, and a style shows as ESC 'D' and a digit,
 * written again after the text. The fixture's site offers two fonts and 440 dots per line at label
 * width 60.
 */
#include "tools/ImportDescText.h"

#include "db/text/ScaleFontList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel {
namespace {

// Kinds 2, 4 and 8 keep the width passed in; kinds 1 and 14 get 60 whatever is passed.
TEST(GetImportLabelWidth, PlusMessagesAndCouponsTakeTheirRowsWidth)
{
    EXPECT_EQ(GetImportLabelWidth(2, 45), 45);
    EXPECT_EQ(GetImportLabelWidth(4, 30), 30);
    EXPECT_EQ(GetImportLabelWidth(8, 50), 50);
    EXPECT_EQ(GetImportLabelWidth(1, 45), 60);
    EXPECT_EQ(GetImportLabelWidth(14, 45), 60);
}

// Fonts '1' (10 dots) and '2' (20 dots) of which the first is every line's default; at the label
// width 60 a line holds 440 dots.
class ImportDescTest : public testing::Test {
protected:
    static CScaleFont Font(char code, std::uint16_t width)
    {
        CScaleFont font;
        font.m_code = static_cast<std::uint8_t>(code);
        font.m_charWidth = width;
        return font;
    }
    // Bundles the text rules, the font list and the 440-dot line capacity with the line fonts, as
    // every builder call here takes them.
    ImportDescSite Site() const { return {{m_text, m_fonts, 440}, m_lineFonts, 2}; }
    std::optional<std::string> Lines(std::vector<ImportDescLine> lines, std::string_view present = {}) const
    {
        return BuildLineDescription(lines, m_options, present, Site());
    }
    // Rebuilds m_text from a setup whose only set field is the market, so that market-dependent
    // text rules apply to the next builds.
    void SetMarket(std::uint16_t market)
    {
        CGeneralSetup setup;
        setup.m_market = market;
        m_text = TextRules::Of(setup, false);
    }

    TextRules m_text;
    CScaleFontList m_fonts{std::vector<CScaleFont>{Font('1', 10), Font('2', 20)}};
    CDefLineFont m_lineFonts;
    // Fonts and styles start on and keepLines and mizu off, as the tests that flip them show; the
    // label width is 60.
    LineDescOptions m_options{true, true, false, false, 60};
};

TEST_F(ImportDescTest, EachLineTakesItsFontAndStyleFieldsWhereTheDefinitionHasThem)
{
    // Font '2' with style '1' gives C2, then D1 before and after AB; empty fields fall back to
    // font '1' and no style.
    EXPECT_EQ(Lines({{"2", "1", "AB"}, {"", "", "CD"}}), "\x1B" "C2\x1B" "D1AB\x1B" "D1\x1B" "C1CD");
    EXPECT_EQ(Lines({{"1", "5", "AB"}, {"2", "x", "CD"}}), "\x1B" "C1AB\x1B" "C2CD");  // no style digit: no style
    EXPECT_EQ(Lines({{"7", "", "AB"}}), std::nullopt);  // a font the family lacks refuses the row
    m_options.hasFonts = m_options.hasStyles = false;
    // With fonts and styles off, the font field is not looked at, so even '7' gives the default
    // font '1'.
    EXPECT_EQ(Lines({{"7", "1", "AB"}}), "\x1B" "C1AB");
}

TEST_F(ImportDescTest, AnEmptyLineKeepsTheRowsLineWhereTheDefinitionKeepsLines)
{
    const std::string_view present = "\x1B" "C2OLD ONE\x1B" "C1OLD TWO";
    // Without keepLines each empty line becomes an empty font-'1' line. With keepLines the first
    // keeps "OLD ONE" with its font '2', and the third has no present line to keep, so it adds
    // nothing.
    EXPECT_EQ(Lines({{"", "", ""}, {"", "", "NEW"}, {"", "", ""}}, present), "\x1B" "C1\x1B" "C1NEW\x1B" "C1");
    m_options.keepLines = true;
    EXPECT_EQ(Lines({{"", "", ""}, {"", "", "NEW"}, {"", "", ""}}, present), "\x1B" "C2OLD ONE\x1B" "C1NEW");
}

TEST_F(ImportDescTest, MizuTextTurnsFullWidthFirstAndFont2TakesAtMost24Bytes)
{
    SetMarket(MarketHongKong);
    m_options.mizu = true;
    // Twelve characters become 24 bytes and stay in font '2'; thirteen become 26 bytes, so the
    // line drops to font '1'.
    EXPECT_EQ(Lines({{"2", "", "ABCDEFGHIJKL"}})->substr(0, 5), "\x1B" "C2\xA2\xCF");
    EXPECT_EQ(Lines({{"2", "", "ABCDEFGHIJKLM"}})->substr(0, 5), "\x1B" "C1\xA2\xCF");
    const std::string longest = *Lines({{"1", "", std::string(300, 'A')}});
    // 126 two-byte characters are 252 bytes, plus 3 bytes (ESC, 'C', '1') opening each of 6 lines,
    // is 270.
    EXPECT_EQ(longest.size(), 126u * 2 + 6 * 3);  // 126 characters of 253 bytes at most, in 6 lines of 22
    m_options.mizu = false;
    EXPECT_EQ(Lines({{"2", "", "ABCDEFGHIJKLM"}})->substr(0, 5), "\x1B" "C2\xA2\xCF");
}

TEST_F(ImportDescTest, TheWholeDescriptionStaysBelow2050Bytes)
{
    const std::string text(400, 'W');
    // Ten 400-byte lines far exceed the limit; the cut still leaves the closing style code at the
    // end.
    std::vector<ImportDescLine> lines(10, ImportDescLine{"2", "1", text});
    const std::string desc = *Lines(lines);
    EXPECT_LT(desc.size(), 2050u);
    EXPECT_GT(desc.size(), 2000u);
    EXPECT_TRUE(desc.ends_with("\x1B" "D1"));
}

// Text padded or cut to 50 bytes, then flags padded to 7, makes one 57-byte block.
std::string Block(std::string_view text, std::string_view flags = "       ")
{
    std::string block(text);
    block.resize(50, ' ');
    block += flags;
    block.resize(57, ' ');
    return block;
}

TEST_F(ImportDescTest, FixedBlocksGiveALineEachWithTheirBoldAndItalicFlags)
{
    const auto build = [this](const std::string& field, bool updates = false, std::string_view present = {}) {
        return BuildFixedBlockDescription(field, updates, 60, present, Site());
    };
    // 56 bytes is short of one block, so no line is built.
    EXPECT_EQ(build(std::string(56, 'A')).desc, "");
    // Trailing spaces are dropped ("AB  " gives AB), and a blank block still gives an empty
    // font-'1' line.
    EXPECT_EQ(build(Block("AB  ") + Block("")).desc, "\x1B" "C1AB\x1B" "C1");
    // Flag bytes 1 and 2 set give D1 and D3 around HELLO; in the second block '0' in byte 1 clears
    // them. The last flag byte of the first block, '7', becomes pluFlag; the second block's '9'
    // does not replace it.
    const FixedBlockDesc flagged = build(Block("HELLO", " 11   7") + Block("X", " 0 1  9"));
    EXPECT_EQ(flagged.desc, "\x1B" "C1\x1B" "D1\x1B" "D3HELLO\x1B" "D1\x1B" "D3\x1B" "C1X");
    EXPECT_EQ(flagged.pluFlag, '7');
    EXPECT_EQ(build(Block("A")).pluFlag, std::nullopt);
    // Updates start from the row's line: its font and styles, which a blank flag leaves and '0' clears.
    const std::string_view present = "\x1B" "C2\x1B" "D1OLD\x1B" "D1";
    EXPECT_EQ(build(Block("NEW"), true, present).desc, "\x1B" "C2\x1B" "D1NEW\x1B" "D1");
    EXPECT_EQ(build(Block("NEW", " 0"), true, present).desc, "\x1B" "C2NEW");
    EXPECT_EQ(build(Block("NEW"), false, present).desc, "\x1B" "C1NEW");
    EXPECT_EQ(build(Block("NEW") + Block("TWO"), true, present).desc, "\x1B" "C2\x1B" "D1NEW\x1B" "D1\x1B" "C1TWO");
}

TEST_F(ImportDescTest, FixedBlockLinesWrapAtTheLabelWidth)
{
    // At width 6 the line holds 44 dots. "ABC DEFG" splits after the space, and each half takes
    // the D1 from flag byte 1.
    const FixedBlockDesc desc = BuildFixedBlockDescription(Block("ABC DEFG", " 1"), false, 6, {}, Site());
    // 440 x 6 / 60 = 44 dots: four characters of font '1'.
    EXPECT_EQ(desc.desc, "\x1B" "C1\x1B" "D1ABC \x1B" "D1\x1B" "C1\x1B" "D1DEFG\x1B" "D1");
}

TEST_F(ImportDescTest, FixedBlocksThatFillTheDescriptionEndWithBothStylesClosed)
{
    // Each line takes bold and italic: 7 bytes close the text, more than the 4 kept free while taking it.
    for (const std::size_t words : {1, 3, 10}) {
        std::string text;
        // Each block's text is at most 50 bytes: 49 Ws and a space, three words of 15 Ws, or ten
        // words of 4 Ws.
        for (std::size_t word = 0; word < words; ++word) text += std::string(50 / words - 1, 'W') + ' ';
        std::string field;
        for (int block = 0; block < 40; ++block) field += Block(text, " 11");
        const std::string desc = BuildFixedBlockDescription(field, false, 60, {}, Site()).desc;
        // Forty such blocks would far exceed the limit. The bounds show the cut lands just short
        // of 2050 and not much earlier.
        EXPECT_GT(desc.size(), 2030u) << words;
        EXPECT_LT(desc.size(), 2050u) << words;
        EXPECT_TRUE(desc.ends_with("\x1B" "D1\x1B" "D3")) << words;
    }
}

}  // namespace
}  // namespace varnel
