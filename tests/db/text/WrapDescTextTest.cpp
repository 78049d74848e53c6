#include "db/text/WrapDescText.h"

#include "GuardedBuffer.h"
#include "db/text/FullWidthChars.h"
#include "db/text/ScaleFontList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace varnel {
namespace {

using test::GuardedBuffer;

// Fonts '1' (10 dots) and '2' (20 dots); at the label width 60 a line holds `labelDots` dots.
class DescLayoutTest : public testing::Test {
protected:
    DescLayoutTest() : m_fonts(std::vector<CScaleFont>{Font('1', 10), Font('2', 20)}) {}

    static CScaleFont Font(char code, std::uint16_t width)
    {
        CScaleFont font;
        font.m_code = static_cast<std::uint8_t>(code);
        font.m_charWidth = width;
        return font;
    }
    void SetMarket(std::uint16_t market)
    {
        CGeneralSetup setup;
        setup.m_market = market;
        m_text = TextRules::Of(setup, market != MarketChina && market != MarketHongKong && market != MarketTaiwan);
    }
    DescLayoutRules Rules() const { return {m_text, m_fonts, m_labelDots}; }
    // A character as the layout measures it in `font`.
    std::optional<MeasuredChar> Measure(std::string_view text, std::size_t position, char font) const
    {
        return MeasureChar(text, position, DescFontOf(static_cast<std::uint8_t>(font), m_fonts), m_text);
    }

    // The styled layout into a guarded buffer of `limit` bytes: its bytes with the 0 byte, checked for
    // staying inside the limit and for the length it returns.
    std::string Wrap(char font, char style, std::string_view text, std::size_t limit = 200,
                     std::uint16_t labelWidth = 60) const
    {
        GuardedBuffer out(limit);
        const std::size_t length = WrapDescTextStyled(font, style, labelWidth, limit, out.Span(), text, Rules());
        EXPECT_TRUE(out.GuardIntact()) << text;
        EXPECT_EQ(out.IsTerminated(), limit > 0) << text;
        EXPECT_EQ(out.Text().size(), length) << text;
        return out.Bytes(length + 1);
    }

    TextRules m_text;
    CScaleFontList m_fonts;
    std::uint16_t m_labelDots = 40;
};

std::string WithNul(std::string_view text) { return std::string(text) + '\0'; }

TEST_F(DescLayoutTest, LinesBreakAfterTheLastBreakCharacterThatFitsOrBeforeTheCharacterThatDoesNot)
{
    struct Case {
        std::string_view text;
        std::string_view wrapped;
    };
    const Case cases[] = {
        {"AB CD", "\x1B" "C1AB \x1B" "C1CD"},
        {"ABCDEFGHI", "\x1B" "C1ABCD\x1B" "C1EFGH\x1B" "C1I"},  // no break character: a bare line start
        {"A,BCDE", "\x1B" "C1A,\x1B" "C1BCDE"},
        {"(A)BCD", "\x1B" "C1(A)\x1B" "C1BCD"},
        {"ABC DEFGHIJ", "\x1B" "C1ABC \x1B" "C1DEFG\x1B" "C1HIJ"},
        {"AB\x1B" "D3CD", "\x1B" "C1AB\x1B" "D3CD"},  // a code takes no width
        {"AB\x1B", "\x1B" "C1AB\x1B"},                 // a code cut by the text's end is copied as it is
        {"", "\x1B" "C1"},
        {std::string_view("AB\0CD", 5), "\x1B" "C1AB"},  // the text ends at its 0 byte
    };
    for (const Case& c : cases) EXPECT_EQ(Wrap('1', 0, c.text), WithNul(c.wrapped)) << c.text;
}

TEST_F(DescLayoutTest, TheLineLimitIsTheLabelDotsTimesTheLabelWidthOverSixty)
{
    m_labelDots = 440;
    EXPECT_EQ(Rules().LineLimit(60), 440u);
    EXPECT_EQ(Rules().LineLimit(41), 300u);  // 300.67 rounds down
    // 30 mm of 80 dots per 60 mm holds 40 dots: four characters of font '1', two of font '2'.
    m_labelDots = 80;
    EXPECT_EQ(Wrap('1', 0, "ABCDE", 200, 30), WithNul("\x1B" "C1ABCD\x1B" "C1E"));
    EXPECT_EQ(Wrap('2', 0, "ABC", 200, 30), WithNul("\x1B" "C2AB\x1B" "C2C"));
}

TEST_F(DescLayoutTest, AStyleIsSwitchedOnOverEveryLineAndOffAtItsEnd)
{
    EXPECT_EQ(Wrap('2', '1', "AB"), WithNul("\x1B" "C2\x1B" "D1AB\x1B" "D1"));
    EXPECT_EQ(Wrap('1', '3', "AB CD"), WithNul("\x1B" "C1\x1B" "D3AB \x1B" "D3\x1B" "C1\x1B" "D3CD\x1B" "D3"));
    EXPECT_EQ(Wrap('1', '4', "ABCDEF"), WithNul("\x1B" "C1\x1B" "D4ABCD\x1B" "D4\x1B" "C1\x1B" "D4EF\x1B" "D4"));
}

TEST_F(DescLayoutTest, ACharacterWiderThanTheLineGetsALineOfItsOwnWithoutEmptyLines)
{
    EXPECT_EQ(Wrap('2', 0, "ABC", 200, 6), WithNul("\x1B" "C2A\x1B" "C2B\x1B" "C2C"));
    EXPECT_EQ(Wrap('1', 0, "AB", 200, 0), WithNul("\x1B" "C1A\x1B" "C1B"));
}

TEST_F(DescLayoutTest, TextStopsFourBytesBeforeTheLimitAndIsTerminated)
{
    EXPECT_EQ(Wrap('1', 0, "ABCDEFGH", 10, 600), WithNul("\x1B" "C1ABC"));
    EXPECT_EQ(Wrap('1', 0, "ABCDEFGH", 4, 600), WithNul("\x1B" "C1"));
    EXPECT_EQ(Wrap('1', 0, "ABCDEFGH", 3, 600), WithNul(""));  // no room for a line start and its end
    GuardedBuffer none(0);
    EXPECT_EQ(WrapDescText('1', 60, 0, none.Span(), "AB", Rules()), 0u);
    EXPECT_TRUE(none.GuardIntact());
}

// A break needs room for its codes (9 bytes with a style) as well as the character: near the limit
// the text ends whole, with its style closed, instead of running past the limit.
TEST_F(DescLayoutTest, ABreakNearTheLimitNeverWritesPastItAndKeepsTheStyleClosed)
{
    for (std::size_t limit = 0; limit <= 40; ++limit) {
        for (const char style : {'\0', '1'}) {
            for (std::string_view text : {"AB CD EF GH", "ABCDEFGHIJKLMNOP", "A\x1B" "D2BCDE\x1B" "D2F"}) {
                const std::string bytes = Wrap('1', style, text, limit);
                ASSERT_LT(bytes.size(), std::max<std::size_t>(limit, 1) + 1) << limit << text;
                if (style != 0 && bytes.size() > 1) {
                    const std::string_view written(bytes.data(), bytes.size() - 1);
                    EXPECT_TRUE(written.ends_with("\x1B" "D1")) << limit << text;
                }
            }
        }
    }
    // The 4 bytes kept free are counted before a break's codes: at 12 bytes D still moves C to a new line.
    EXPECT_EQ(Wrap('1', 0, "AB CD", 11), WithNul("\x1B" "C1AB C"));
    EXPECT_EQ(Wrap('1', 0, "AB CD", 12), WithNul("\x1B" "C1AB \x1B" "C1CD"));
    EXPECT_EQ(Wrap('1', 0, "A BC DE", 17), WithNul("\x1B" "C1A \x1B" "C1BC \x1B" "C1DE"));
    EXPECT_EQ(Wrap('1', '1', "ABCDEF", 21), WithNul("\x1B" "C1\x1B" "D1ABCD\x1B" "D1"));
    EXPECT_EQ(Wrap('1', '1', "ABCDEF", 23), WithNul("\x1B" "C1\x1B" "D1ABCD\x1B" "D1"));
    EXPECT_EQ(Wrap('1', '1', "ABCDEF", 24), WithNul("\x1B" "C1\x1B" "D1ABCD\x1B" "D1\x1B" "C1\x1B" "D1E\x1B" "D1"));
}

std::string FullWidth(std::string_view ascii, std::size_t (*convert)(std::uint8_t, DoubleByteChar&))
{
    std::string out;
    for (const char c : ascii) {
        DoubleByteChar wide{};
        convert(static_cast<std::uint8_t>(c), wide);
        out.append(reinterpret_cast<const char*>(wide.data()), 2);
    }
    return out;
}

TEST_F(DescLayoutTest, ChinaHongKongAndTaiwanPrintAsciiInItsFullWidthForms)
{
    SetMarket(MarketHongKong);
    // Two bytes of font '1' each: two characters to a line, and the converted blank is no break.
    EXPECT_EQ(Wrap('1', 0, "AB C"), WithNul("\x1B" "C1" + FullWidth("AB", AsciiToBig5Char) + "\x1B" "C1" +
                                            FullWidth(" C", AsciiToBig5Char)));
    SetMarket(MarketChina);
    EXPECT_EQ(Wrap('1', 0, "A\xB0\xA1"), WithNul("\x1B" "C1" + FullWidth("A", AsciiToGb2312Char) + "\xB0\xA1"));
    SetMarket(MarketUsa);
    EXPECT_EQ(Wrap('1', 0, "AB"), WithNul("\x1B" "C1AB"));
}

TEST_F(DescLayoutTest, TaiwanFont2TakesAtMostTwentyFourHalfWidthUnits)
{
    SetMarket(MarketTaiwan);
    m_labelDots = 2000;
    EXPECT_EQ(Wrap('2', 0, "ABCDEFGHIJKL").substr(0, 3), "\x1B" "C2");
    EXPECT_EQ(Wrap('2', 0, "ABCDEFGHIJKLM").substr(0, 3), "\x1B" "C1");
    EXPECT_EQ(Wrap('2', 0, "ABCDEFGHIJK\xA4\x40\x1B" "D1").substr(0, 3), "\x1B" "C2");  // a code counts nothing
    EXPECT_EQ(CountHalfWidthUnits("AB\xA4\x40\x1B" "D1", m_text.chars), 6u);
    SetMarket(MarketHongKong);
    m_labelDots = 2000;
    EXPECT_EQ(Wrap('2', 0, "ABCDEFGHIJKLM").substr(0, 3), "\x1B" "C2");
}

TEST_F(DescLayoutTest, ThaiCellsTakeTheirMarksAndTheWidestOfTheirBytes)
{
    SetMarket(MarketThailand);
    // A letter with a mark over it is one cell as wide as the font; 'A' in font '1' is 17 dots.
    const auto cell = Measure("\xA1\xD4\xE8x", 0, '1');
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->length, 3u);
    EXPECT_EQ(cell->width, 10u);
    EXPECT_EQ(Measure("A\xD4", 0, '1')->width, 17u);  // the mark takes the width of the font
    EXPECT_EQ(Measure("\x05", 0, '1')->width, 0u);
    m_labelDots = 20;
    EXPECT_EQ(Wrap('1', 0, "\xA1\xD4\xA2\xA3\xE9"), WithNul("\x1B" "C1\xA1\xD4\xA2\x1B" "C1\xA3\xE9"));
}

TEST_F(DescLayoutTest, OtherMarketsMeasureACharacterAsTheFontsWidthForEachByte)
{
    SetMarket(MarketChina);
    EXPECT_EQ(Measure("\xB0\xA1", 0, '2')->width, 40u);
    EXPECT_EQ(Measure("\xB0", 0, '2'), std::nullopt);  // a lead byte alone is no character
    EXPECT_EQ(Measure("x", 1, '2'), std::nullopt);
    EXPECT_EQ(Measure("x", 0, '7')->width, 10u);  // a font not in the list: the first one's
}

TEST(CharDotWidth, ComesFromTheTablesOfTheFontsModuloEight)
{
    struct Case {
        std::uint8_t font;
        std::uint8_t ch;
        std::uint16_t width;
    };
    const Case cases[] = {
        {'1', 'A', 17}, {'0', ' ', 14}, {'2', 'A', 34}, {'3', 'i', 24}, {'4', 'A', 9}, {'6', 'A', 18},
        {'9', 'A', 17}, {'1', '|', 5},  {'1', 127, 2},  {'1', 31, 0},   {'1', 200, 0}, {5, 'W', 9},
    };
    for (const Case& c : cases) EXPECT_EQ(CharDotWidth(c.font, c.ch), c.width) << c.font << " " << int{c.ch};
}

TEST_F(DescLayoutTest, AppendingGoesOnWithTheLastLineOfTheText)
{
    const auto append = [this](std::string existing, std::string_view text, std::size_t limit = 100) {
        GuardedBuffer out(limit);
        existing.resize(std::min(existing.size() + 1, limit));  // with its 0 byte where it fits
        std::copy(existing.begin(), existing.end(), out.Span().begin());
        const std::size_t length = AppendDescText('1', 60, limit, out.Span(), text, Rules());
        EXPECT_TRUE(out.GuardIntact());
        return out.Bytes(length + 1);
    };
    // "AB" is taken as two widths of 'a' (10 dots each): a blank and C fit, D breaks after the blank.
    EXPECT_EQ(append("\x1B" "C1AB", " CD"), WithNul("\x1B" "C1AB \x1B" "C1CD"));
    EXPECT_EQ(append("\x1B" "C2X\x1B" "C1AB", "C,DE"), WithNul("\x1B" "C2X\x1B" "C1ABC,\x1B" "C1DE"));
    EXPECT_EQ(append("", "AB"), WithNul("\x1B" "C1AB"));
    // A break before the last line start is no break of that line.
    EXPECT_EQ(append("\x1B" "C1A \x1B" "C1BCD", "EF"), WithNul("\x1B" "C1A \x1B" "C1BCDE\x1B" "C1F"));
    // Text that fills the limit without a 0 byte ends one byte before it.
    EXPECT_EQ(append("\x1B" "C1ABCDEF", "G", 6), WithNul("\x1B" "C1AB"));
}

}  // namespace
}  // namespace varnel
