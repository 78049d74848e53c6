/*
 * Tests how the label text form lays out stored text: Thai print widths by character, line font
 * and bold or italic, Thai marks sharing the cell of their base, where a line stops and where it
 * breaks at the label width, x positions under centring fonts, how a click maps to a column, the
 * fallbacks for fonts outside the list, and the screen font each market gets. Each test builds
 * settings through the fixture, reads a one-line text with SetText, and then inspects the first
 * line's positions, break column or heights.
 */
#include "LabelTextFixture.h"

#include "pluedit/ThaiPrintWidths.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel {
namespace {

using test::Esc;
using test::Written;

// Thai fonts at positions 0 to 7 (wide, wide, wide doubled ...), 10 pixels a character on screen.
LabelTextSettings ThaiSettings(std::uint16_t dotsPer60mm = 440)
{
    // Eight fonts, codes '0' to '7', each 10 wide and 24 high, so screen positions advance 10 per
    // character while the dot widths checked against the label come from ThaiPrintWidth.
    std::vector<test::FontSpec> fonts;
    for (char code = '0'; code <= '7'; ++code) fonts.push_back({code, 10, 24});
    LabelTextSettings settings = test::MakeSettings(fonts, MarketThailand);
    // Each test sets the label width in dots here; 440 is the default.
    settings.labelWidth60mmDots = dotsPer60mm;
    return settings;
}

TEST(ThaiPrintWidths, KeepTheTellingEntriesOfTheScalesTables)
{
    // Each case gives a byte, a line font position and whether the run is bold or italic, with the
    // print width in dots that ThaiPrintWidth must return for it.
    struct Case {
        std::uint8_t ch;
        std::size_t lineFont;
        bool boldOrItalic;
        std::uint16_t dots;
    } const cases[] = {
        {'A', 0, false, 17},  {'A', 2, false, 34},  {'A', 4, false, 9},   {0xE8, 0, false, 18}, {0xE8, 0, true, 13},
        {0xE8, 4, false, 9},  {0xE8, 4, true, 9},   {'C', 0, false, 15},  {'C', 5, false, 8},   {'7', 1, false, 15},
        {'7', 6, false, 16},  {' ', 0, false, 14},  {' ', 4, false, 8},   {'W', 8, false, 17},  {'M', 12, true, 9},
        {0x7F, 0, false, 2},  {0x9D, 4, false, 2},  {0xA3, 0, false, 2},  {0xA3, 4, false, 9},  {0xE5, 0, true, 2},
        {0xFF, 7, true, 4},   {'\n', 0, false, 0},  {0x00, 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.ch} << " at " << c.lineFont << (c.boldOrItalic ? " bold" : ""));
        EXPECT_EQ(ThaiPrintWidth(c.ch, c.lineFont, c.boldOrItalic), c.dots);
    }
    // The two wide tables differ only at mai ek, the narrow ones nowhere.
    for (int ch = 32; ch < 256; ++ch) {
        const auto code = static_cast<std::uint8_t>(ch);
        // 0xE8 is the one code where the plain and bold-or-italic tables at position 0 may differ;
        // the tables at position 4 must agree at every code from 32 up.
        if (code != 0xE8) {
            EXPECT_EQ(ThaiWidthEntry(code, 0, false), ThaiWidthEntry(code, 0, true)) << ch;
        }
        EXPECT_EQ(ThaiWidthEntry(code, 4, false), ThaiWidthEntry(code, 4, true)) << ch;
    }
}

TEST(ThaiLayout, StopsAtTheCellThatReachesTheLabelWidthKeepingMarksWithTheirBase)
{
    struct Case {
        const char* name;
        std::uint16_t dots;
        std::string text;
        std::size_t laidOut;  // bytes in the position table
    };
    const std::string a25(25, 'A');
    // With 'A' 17 dots wide: 25 make 425 and fit in 440, while a 26th would reach 442; at a width
    // of exactly 425 the 25th reaches it, so only 24 are laid out. An 18-dot 0xE8 on the 25th cell
    // makes 24×17+18 = 426, so that cell is dropped with its mark.
    const Case cases[] = {
        {"all fits", 440, std::string(25, 'A'), 25},                  // 425 dots
        {"the 26th reaches the width", 440, std::string(30, 'A'), 25},  // 442
        {"exactly the width does not fit", 425, std::string(25, 'A'), 24},
        // A mark wider than its base widens the cell: the base goes with it.
        {"a mark that widens the last cell", 426, a25 + "\xE8" "A", 24},
        {"a mark inside the width", 440, "A\xE8" "B", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelTextEditForm form(ThaiSettings(c.dots));
        ASSERT_EQ(form.SetText(Esc('C', '0') + c.text), 1);
        // The position table has one more entry than the bytes laid out, since its first entry is
        // the line's left edge.
        EXPECT_EQ(form.GetLine(0).m_xPositions.size() - 1, c.laidOut);
        // Only the laid-out bytes are written back after the opener.
        EXPECT_EQ(Written(form), Esc('C', '0') + c.text.substr(0, c.laidOut));
    }
}

TEST(ThaiLayout, MarksShareTheCellOfTheCharacterBeforeThem)
{
    LabelTextEditForm form(ThaiSettings());
    ASSERT_EQ(form.SetText(Esc('C', '0') + "A\xE8\xD4" "B"), 1);
    const CLabelTextLine& line = form.GetLine(0);
    // The two marks add no width: their entries repeat the base's right edge of 10.
    EXPECT_EQ(line.m_xPositions, (std::vector<int>{0, 10, 10, 10, 20}));
    const CharRule& chars = form.GetSettings().chars;
    // A click never lands between a character and its marks.
    EXPECT_EQ(line.ColumnFromX(4, chars), 0u);
    // Any x from the middle of the 'A' cell (5) up to the middle of 'B' (15) gives column 3, after
    // both marks.
    EXPECT_EQ(line.ColumnFromX(5, chars), 3u);
    EXPECT_EQ(line.ColumnFromX(14, chars), 3u);
    EXPECT_EQ(line.ColumnFromX(15, chars), 4u);
    EXPECT_EQ(line.Height(form.GetContext()), 24);  // no gap between Thai lines
}

TEST(ThaiLayout, BreaksAfterTheLastSpaceThatFitsOrWhereTheCellsStop)
{
    struct Case {
        std::uint16_t dots;
        std::string text;
        std::size_t breakColumn;
    } const cases[] = {
        {170, "AAAA AAAAAAAAA", 5},  // ten 'A's of 17 dots reach 170
        {170, "AAAAAAAAAAAA", 9},
        {170, "AAA", 0},
        {154, "AAAAAAAAA\xE8" "A", 8},  // the mark widens the ninth cell to the width
        {0, "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", 0},  // a label of no width breaks nowhere
    };
    // With 17-dot 'A's at 170 dots, nine fit (153) and the tenth reaches the width, so a line with
    // no space breaks at 9; with a space at column 4 it breaks after it, at 5; 0 means the text
    // fits. At 154 the 18-dot mark makes the ninth cell 8×17+18 = 154.
    for (const Case& c : cases) {
        LabelTextEditForm form(ThaiSettings(c.dots));
        ASSERT_EQ(form.SetText(Esc('C', '0') + c.text), 1);
        EXPECT_EQ(form.GetLine(0).FindBreak(form.GetContext()), c.breakColumn) << c.text;
    }
}

TEST(LabelTextLayout, PositionsFollowTheRunsCharacterWidthsAndCentringFonts)
{
    LabelTextSettings settings = test::MakeSettings({{'1', 10, 20}, {'2', 12, 30, true}});
    settings.labelWidth60mmDots = 100;
    LabelTextEditForm form(settings);
    form.SetViewSize(130, 200);  // the label of 100 dots is centred: it starts at 15
    ASSERT_EQ(form.SetText(Esc('C', '1') + "AB" + Esc('E', '2') + "C" + Esc('C', '1') + "D"), 1);
    // Line 0 has the centring font '2' as its tallest: 32 dots of text centred on 100.
    const CLabelTextLine& centred = form.GetLine(0);
    // 'AB' in font '1' (10 each) and 'C' in font '2' (12) make 32 dots; (100 − 32) / 2 = 34 is
    // added to the label's left edge of 15.
    EXPECT_EQ(centred.m_xPositions, (std::vector<int>{15 + 34, 25 + 34, 35 + 34, 47 + 34}));
    EXPECT_EQ(centred.XFromColumn(2), 69);
    // A column past the end of the line gives its last position.
    EXPECT_EQ(centred.XFromColumn(9), 81);
    const CLabelTextLine& plain = form.GetLine(1);
    EXPECT_EQ(plain.m_xPositions, (std::vector<int>{15, 25}));
    EXPECT_EQ(centred.m_top, 0);
    EXPECT_EQ(plain.m_top, 34);  // display height 30 and a gap of 4
    EXPECT_EQ(form.GetTotalHeight(), 34 + 24 + 24);
}

TEST(LabelTextLayout, AClickGoesBeforeOrAfterTheCharacterByItsMiddle)
{
    LabelTextEditForm form(test::MakeSettings({{'1', 10, 20}}, MarketChina, 9));
    ASSERT_EQ(form.SetText(Esc('C', '1') + "A\xB0\xA1" "B"), 1);
    const CLabelTextLine& line = form.GetLine(0);
    const CharRule& chars = form.GetSettings().chars;
    struct Case {
        int x;
        std::size_t column;
    } const cases[] = {{-5, 0}, {4, 0}, {5, 1}, {19, 1}, {20, 3}, {34, 3}, {35, 4}, {500, 4}};
    for (const Case& c : cases) EXPECT_EQ(line.ColumnFromX(c.x, chars), c.column) << c.x;
}

TEST(LabelTextLayout, FindBreakTakesTheLastSpaceCommaOrSemicolonThatFits)
{
    LabelTextSettings settings = test::MakeSettings({{'1', 10, 20}}, MarketChina, 9);
    settings.labelWidth60mmDots = 100;  // 100 dots: nine characters of 10 stay below it
    LabelTextEditForm form(settings);
    struct Case {
        std::string text;
        std::size_t breakColumn;
    } const cases[] = {
        {"AB CD", 0},         {"ABC DEF GHIJ", 8}, {"AB,CDEFGHIJK", 3}, {"A;BCDEFGHIJ", 2},
        {"ABCDEFGHIJKL", 9},  {"ABCDEFGH\xB0\xA1", 8},  // a double-byte character that would pass is left out whole
        {"ABCDEFGHI", 0},
    };
    // A break comes after the last space, comma or semicolon that fits ('ABC DEF GHIJ' breaks at
    // 8, after the space at 7), otherwise where the cells stop; nine plain characters make 90, so
    // 'ABCDEFGHI' fits and gives 0.
    for (const Case& c : cases) {
        ASSERT_EQ(form.SetText(Esc('C', '1') + c.text), 1);
        EXPECT_EQ(form.GetLine(0).FindBreak(form.GetContext()), c.breakColumn) << c.text;
    }
}

TEST(LabelTextLayout, FontsOutsideTheListAreNineWideAndFourteenHigh)
{
    LabelTextSettings settings = test::MakeSettings({{'1', 10, 20, false, false, 16}});
    // Font 0 bold uses its bold width of 16; index 7 lies past the one-font list, so widths fall
    // back to 9 and heights to 14, bold or not.
    EXPECT_EQ(settings.CharWidth(0, true), 16);
    EXPECT_EQ(settings.CharWidth(7, false), 9);
    EXPECT_EQ(settings.CharWidth(7, true), 9);
    EXPECT_EQ(settings.DisplayHeight(7), 14);
    EXPECT_EQ(settings.PrintHeight(7), 14);
    settings.lineSpacing = 6;
    // Outside the list the line spacing is the settings' own.
    EXPECT_EQ(settings.LineSpacing(7), 6);
}

TEST(LabelTextLayout, ScreenFontsFollowTheMarket)
{
    struct Case {
        std::uint16_t market;
        bool bold;
        int weight;
        std::string face;
        bool fixedPitch;
    } const cases[] = {
        {MarketUsa, true, 800, "", true},         {MarketUsa, false, 550, "", true},
        {MarketChina, true, 700, "", true},       {MarketTaiwan, false, 600, "Face", false},
        {MarketThailand, true, 800, "Face", false},
    };
    for (const Case& c : cases) {
        // Weight follows market and bold; only Taiwan and Thailand take the face set by
        // SetScreenFace and are not fixed-pitch, and the width is the bold width of 14 only when
        // bold.
        SCOPED_TRACE(c.market);
        LabelTextEditForm form(test::MakeSettings({{'1', 10, 20, false, false, 14}}, c.market, 9));
        form.SetScreenFace("Face");
        CLabelTextRun run(0);
        run.m_format.effects[Bold] = c.bold;
        run.m_format.effects[Italic] = true;
        const LabelScreenFont font = form.GetContext().ScreenFont(run);
        EXPECT_EQ(font.weight, c.weight);
        EXPECT_EQ(font.face, c.face);
        EXPECT_EQ(font.fixedPitch, c.fixedPitch);
        EXPECT_EQ(font.width, c.bold ? 14 : 10);
        EXPECT_EQ(font.height, 20);
        EXPECT_TRUE(font.italic);
    }
}

}  // namespace
}  // namespace varnel
