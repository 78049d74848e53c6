// The key face: where text breaks, where the lines go, and the boxes of a single and a split key,
// measured with a fixed-width test font.
#include "keyboards/KeyFace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel {
namespace {

// Every byte 100 twips wide, every line 200 high.
class FixedMeasure final : public IKeyTextMeasure {
public:
    // The font is ignored, so every width in the cases below is the character count times 100. A
    // width of 600 fits six characters.
    int TextWidth(const KeyFont&, std::string_view text) override { return 100 * static_cast<int>(text.size()); }
    int LineHeight(const KeyFont&) override { return 200; }
};

TEST(WrapKeyTextTest, BreaksAfterSpacesAndCommasElseBeforeTheCharacterThatDoesNotFit)
{
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    // "ABCDEFGH" has no break point, so it is cut after six characters. The tab breaks a line and
    // the 0x01 byte appears in neither line. Width 50 is narrower than one character, and an empty
    // text gives no lines.
    const Case cases[] = {
        {"ABC DEF", 600, {"ABC", "DEF"}},
        {"ABCDEFGH", 600, {"ABCDEF", "GH"}},
        {"ABCDEF GH", 600, {"ABCDEF", "GH"}},  // the space that does not fit ends the line
        {"AB,CDEFG", 600, {"AB,", "CDEFG"}},
        {"A B CD EFGH", 600, {"A B CD", "EFGH"}},
        {"AB\rCD", 600, {"AB", "CD"}},
        {"AB\r\nCD", 600, {"AB", "CD"}},  // CR LF ends one line
        {"AB\tCD\x01", 600, {"AB", "CD"}},
        {"\r\nAB", 600, {"", "AB"}},
        {"ABC", 50, {"A", "B", "C"}},  // at least one character a line
        {"", 600, {}},
    };
    FixedMeasure measure;
    for (const Case& c : cases)
        EXPECT_EQ(WrapKeyText(c.text, c.width, KeyFont{}, measure), c.lines) << c.text;
}

TEST(WrapKeyTextTest, NeverSplitsADoubleByteCharacter)
{
    FixedMeasure measure;
    // At width 300 three bytes fit. Under SimplifiedChinese each line holds one whole two-byte
    // pair (200 wide), because a third byte would split the next pair. Under Western every byte
    // stands alone.
    const std::string two = "\x81\x40";
    EXPECT_EQ(WrapKeyText(two + two + two, 300, KeyFont{}, measure, CodePage::SimplifiedChinese),
              (std::vector<std::string>{two, two, two}));
    EXPECT_EQ(WrapKeyText(two + two + two, 300, KeyFont{}, measure, CodePage::Western),
              (std::vector<std::string>{"\x81\x40\x81", "\x40\x81\x40"}));
}

TEST(LayOutKeyTextTest, JustifiesAcrossCentresDownAndStopsAtTheBottom)
{
    FixedMeasure measure;
    // The area has left 1000, top 2000, right 2000 and bottom 3000, so it is 1000 square.
    const TwipRect area{1000, 2000, 2000, 3000};
    struct Case {
        std::uint16_t justification;
        int left;
    };
    // "AB" is 200 wide. Left is 1000, centred is 1000 + 800 / 2 = 1400, and right is 2000 - 200 =
    // 1800. The unknown justification 7 falls back to left. Top is 2000 + (1000 - 200) / 2 = 2400.
    for (const Case c : {Case{0, 1000}, Case{1, 1400}, Case{2, 1800}, Case{7, 1000}}) {
        const std::vector<KeyTextLine> lines = LayOutKeyText("AB", area, c.justification, KeyFont{}, measure);
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_EQ(lines[0].left, c.left) << c.justification;
        EXPECT_EQ(lines[0].top, 2400);
    }

    // The two lines are 400 high, so the block starts at 2000 + 300 = 2300. "CDEF" is 400 wide, so
    // centred it starts at 1000 + 300 = 1300.
    const std::vector<KeyTextLine> two = LayOutKeyText("AB\rCDEF", area, 1, KeyFont{}, measure);
    ASSERT_EQ(two.size(), 2U);
    EXPECT_EQ(two[0].top, 2300);
    EXPECT_EQ(two[1].top, 2500);
    EXPECT_EQ(two[1].left, 1300);

    // Three lines of 200 in 500: from the top, and only the two that end inside.
    const std::vector<KeyTextLine> cut =
        LayOutKeyText("A\rB\rC", {0, 0, 1000, 500}, 0, KeyFont{}, measure);
    // The third line would end at 600, past the bottom at 500, so it is dropped.
    ASSERT_EQ(cut.size(), 2U);
    EXPECT_EQ(cut[0].top, 0);
    EXPECT_EQ(cut[1].text, "B");
}

TEST(LayOutKeyFaceTest, ASplitKeyHasTwoHalvesInEachLevelsColoursAndFontWithItsLine)
{
    FixedMeasure measure;
    CKbdKey upper;
    upper.m_keyText = "UP";
    upper.m_bkgColor = 0x0000FF;
    upper.m_charColor = 0x00FF00;
    upper.m_fontSize = 14;
    upper.m_fontWeight = 700;
    upper.m_faceName = "Serif";
    CKbdKey lower;
    lower.m_keyText = "LOW";
    lower.m_bkgColor = 0xFF0000;
    lower.m_justification = 2;

    const KeyFace single = LayOutKeyFace(upper, lower, {0, 0, 1000, 800}, measure);
    ASSERT_EQ(single.parts.size(), 1U);
    EXPECT_EQ(single.parts[0].box, (TwipRect{0, 0, 1000, 800}));
    // A height of 280 is 14 points at 20 twips a point. A key with no size falls to 10 points,
    // which is 200.
    EXPECT_EQ(single.parts[0].font.height, 280);
    EXPECT_EQ(single.parts[0].font.weight, 700);
    EXPECT_EQ(single.parts[0].font.face, "Serif");
    EXPECT_FALSE(single.splitLine);
    EXPECT_EQ(single.corner, 168);

    upper.m_splitKey = 1;
    upper.m_drawSplit = 1;
    const KeyFace split = LayOutKeyFace(upper, lower, {0, 0, 1000, 800}, measure);
    ASSERT_EQ(split.parts.size(), 2U);
    // The split is made at half the height, 400 of 800.
    EXPECT_EQ(split.parts[0].box, (TwipRect{0, 0, 1000, 400}));
    EXPECT_EQ(split.parts[0].background, 0x0000FFU);
    EXPECT_EQ(split.parts[0].textColor, 0x00FF00U);
    EXPECT_EQ(split.parts[1].box, (TwipRect{0, 400, 1000, 800}));
    EXPECT_EQ(split.parts[1].background, 0xFF0000U);
    EXPECT_EQ(split.parts[1].font.height, 200);  // no size: 10 points
    ASSERT_EQ(split.parts[1].lines.size(), 1U);
    EXPECT_EQ(split.parts[1].lines[0].text, "LOW");
    EXPECT_EQ(split.parts[1].lines[0].left, 999 - 300);  // right, inside the text inset
    // The text area is the box less one twip at the top and on the right. Centring in the 399 left
    // over puts the line at 401 + 99 = 500.
    EXPECT_EQ(split.parts[1].lines[0].top, 400 + 1 + (399 - 200) / 2);
    // The split line is a zero-height rectangle on the boundary between the halves.
    EXPECT_EQ(split.splitLine, (TwipRect{0, 400, 1000, 400}));

    upper.m_drawSplit = 0;
    // The key is still split, but with m_drawSplit at 0 there is no line.
    EXPECT_FALSE(LayOutKeyFace(upper, lower, {0, 0, 1000, 800}, measure).splitLine);
}

}  // namespace
}  // namespace varnel
