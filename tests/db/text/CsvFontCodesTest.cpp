/*
 * Tests the maps between the one-character font codes of CSV quoted text and font numbers.
 * CsvFontsOf picks a map from the current text rules and a scale family, and CsvFontOf looks a
 * code up in that map. CsvFontToFontCode and CsvFontToFontCodeAlt map a number back to a code with
 * the plain map or the Alt map. Each case puts a CGeneralSetup into a TestMainFrame, and
 * CurrentTextRules then follows its market, Korean font, nutrition and default family settings.
 * Codes outside a map, such as 'Z', still get a number, and numbers a map lacks come back as '0'.
 */
#include "db/text/CsvFontCodes.h"

#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

// The settings that choose a quoted-text font map.
const CGeneralSetup kHongKong{.m_market = MarketHongKong};
const CGeneralSetup kChina{.m_market = MarketChina};
const CGeneralSetup kKorean{.m_market = MarketUsa, .m_koreanFont = 1};
const CGeneralSetup kAustralia{.m_market = MarketAustralia};
const CGeneralSetup kAustraliaNutrition{.m_market = MarketAustralia, .m_nutritionInUse = 1};
const CGeneralSetup kNewZealandNutrition{.m_market = MarketNewZealand, .m_nutritionInUse = 1};
const CGeneralSetup kUsa{};
// Setting the default family to 10 changes the Alt results: code '1' in family 11 gives 8 instead
// of 40, and font 40 maps back to 'H' instead of '1'.
const CGeneralSetup kUsaFamily10{.m_defaultScaleFamily = 10};

// The font numbers the quoted text of family 10 (the plain maps) and of family 11 (the Alt maps) writes
// for each font code.
TEST(CsvFontCodes, FontCodeToFontNumber)
{
    struct Case {
        CGeneralSetup setup;
        char code;
        std::uint8_t plain;
        std::uint8_t alt;
    } const cases[] = {
        {kHongKong, '0', 6, 6},   {kHongKong, '1', 14, 14}, {kHongKong, '3', 5, 5},    {kHongKong, '4', 12, 12},
        {kChina, '5', 10, 10},    {kChina, '6', 251, 251},  {kChina, 'E', 6, 6},       {kHongKong, 'Z', 6, 6},
        {kKorean, '0', 3, 3},     {kKorean, '3', 240, 240}, {kKorean, 'E', 27, 27},    {kKorean, 'J', 36, 36},
        {kKorean, 'L', 5, 5},     {kKorean, 'M', 6, 6},     {kKorean, 'N', 14, 14},    {kKorean, 'O', 15, 15},
        {kKorean, 'Z', 3, 3},     {kAustralia, '0', 39, 39}, {kAustralia, '2', 36, 36}, {kAustralia, '5', 43, 43},
        {kAustralia, '6', 1, 1},  {kAustralia, 'G', 44, 44}, {kAustralia, 'H', 39, 39}, {kAustralia, 'Z', 39, 39},
        // Australia goes before the nutrition layout.
        {kAustraliaNutrition, '0', 39, 39},
        {kNewZealandNutrition, '0', 1, 1},   {kNewZealandNutrition, '7', 1, 1},   {kNewZealandNutrition, '8', 3, 3},
        {kNewZealandNutrition, 'E', 242, 242}, {kNewZealandNutrition, 'F', 29, 29}, {kNewZealandNutrition, 'J', 38, 38},
        {kNewZealandNutrition, 'K', 39, 39}, {kNewZealandNutrition, 'L', 3, 3},   {kNewZealandNutrition, 'Z', 3, 3},
        {kUsa, '0', 3, 3},        {kUsa, '1', 8, 40},       {kUsa, '2', 13, 13},       {kUsa, '6', 243, 243},
        {kUsa, '7', 3, 3},        {kUsa, 'E', 27, 42},      {kUsa, 'F', 29, 45},       {kUsa, 'G', 1, 1},
        {kUsa, 'H', 26, 40},      {kUsa, 'I', 10, 10},      {kUsa, 'J', 36, 43},       {kUsa, 'K', 37, 44},
        {kUsa, 'L', 3, 3},        {kUsaFamily10, '1', 8, 8}, {kUsaFamily10, 'H', 26, 40},
    };
    for (const Case& c : cases) {
        test::TestMainFrame frame;
        frame.m_setup = c.setup;
        // Adds the market and code to any failure in this iteration, since the cases share one
        // loop.
        SCOPED_TRACE(testing::Message() << "market " << c.setup.m_market << " code " << c.code);
        // Family 10 selects the plain map and family 11 the Alt map; the expected numbers differ
        // only for kUsa.
        EXPECT_EQ(CsvFontOf(CsvFontsOf(CurrentTextRules(), 10), c.code), c.plain);
        EXPECT_EQ(CsvFontOf(CsvFontsOf(CurrentTextRules(), 11), c.code), c.alt);
    }
}

TEST(CsvFontCodes, FontNumberToFontCode)
{
    struct Case {
        CGeneralSetup setup;
        std::uint8_t font;
        char plain;
        char alt;
    } const cases[] = {
        {kHongKong, 5, '3', '3'},
        {kHongKong, 10, '5', '5'},
        {kHongKong, 12, '4', '4'},
        {kHongKong, 251, '6', '6'},
        {kHongKong, 6, '0', '0'},
        {kKorean, 1, 'G', 'G'},
        {kKorean, 5, 'L', 'L'},
        {kKorean, 15, 'O', 'O'},
        {kKorean, 243, '6', '6'},
        {kKorean, 3, '0', '0'},
        {kAustralia, 1, '6', '6'},
        {kAustralia, 36, '2', '2'},
        {kAustralia, 44, 'G', 'G'},
        {kAustralia, 39, '0', '0'},
        {kNewZealandNutrition, 3, '1', '1'},
        {kNewZealandNutrition, 27, 'E', 'E'},
        {kNewZealandNutrition, 38, 'J', 'J'},
        {kNewZealandNutrition, 243, '7', '7'},
        {kNewZealandNutrition, 1, '0', '0'},
        {kUsa, 1, 'G', 'G'},
        {kUsa, 8, '1', '1'},
        {kUsa, 26, 'H', '0'},
        {kUsa, 36, 'J', '0'},
        {kUsa, 40, '0', '1'},
        {kUsa, 42, '0', 'E'},
        {kUsa, 43, '0', 'J'},
        {kUsa, 44, '0', 'K'},
        {kUsa, 45, '0', 'F'},
        {kUsa, 240, '3', '3'},
        {kUsa, 3, '0', '0'},
        {kUsaFamily10, 40, '0', 'H'},
    };
    // Each case builds its own frame, so the setup of one case cannot carry over to the next.
    for (const Case& c : cases) {
        test::TestMainFrame frame;
        frame.m_setup = c.setup;
        SCOPED_TRACE(testing::Message() << "market " << c.setup.m_market << " font " << int{c.font});
        // Number 40 gives '0' from the plain USA map because only the Alt map holds it, under 'H';
        // 26 and 36 fail the same way in the Alt map.
        EXPECT_EQ(CsvFontToFontCode(CurrentTextRules(), c.font), c.plain);
        EXPECT_EQ(CsvFontToFontCodeAlt(CurrentTextRules(), c.font), c.alt);
    }
}

TEST(CsvFontCodes, AltMapsServeFamily11AndFamily9OutsideTaiwan)
{
    test::TestMainFrame frame;
    // With the default setup, families 11 and 9 use the Alt maps, while 10 and 12 do not.
    EXPECT_TRUE(UsesAltCsvFonts(CurrentTextRules(), 11));
    EXPECT_TRUE(UsesAltCsvFonts(CurrentTextRules(), 9));
    EXPECT_FALSE(UsesAltCsvFonts(CurrentTextRules(), 10));
    EXPECT_FALSE(UsesAltCsvFonts(CurrentTextRules(), 12));
    frame.m_setup.m_market = MarketTaiwan;
    // In the Taiwan market, family 9 no longer uses the Alt maps, while family 11 still does.
    EXPECT_FALSE(UsesAltCsvFonts(CurrentTextRules(), 9));
    EXPECT_TRUE(UsesAltCsvFonts(CurrentTextRules(), 11));
}

}  // namespace
}  // namespace varnel
