// Reading, counting and measuring escape-coded descriptions.
#include "db/text/DescText.h"

#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

using namespace std::string_literals;

// Each ESC 'C' and font character starts a line, and ESC 'D' with a digit inside a line is an
// effect code left out of the text. Offsets: the first line code takes 0 to 2, "ABC" 3 to 5, the
// effect code 6 to 8, "DE" 9 and 10, so the second line code starts at 11.
const std::string kTwoLines = "\x1B" "C1ABC\x1B" "D2DE\x1B" "C2F"s;

TEST(DescTextTest, ReadsLinesWithFontsAndSkipsEffectCodesInsideALine)
{
    DescLine line;
    // Returns where the next line code begins, and 0 once no line follows, as the second call
    // shows.
    const std::size_t next = GetDescLine(kTwoLines, 0, 100, line, CurrentTextRules().chars);
    EXPECT_EQ(line.text, "ABCDE");
    EXPECT_EQ(line.font, '1');
    EXPECT_EQ(line.attributes, (std::array<bool, 5>{}));
    EXPECT_EQ(next, 11u);  // the second ESC 'C'

    EXPECT_EQ(GetDescLine(kTwoLines, next, 100, line, CurrentTextRules().chars), 0u);
    EXPECT_EQ(line.text, "F");
    EXPECT_EQ(line.font, '2');
}

TEST(DescTextTest, EffectCodesRightAfterTheLineCodeToggleTheLineAttributes)
{
    // Line code at 0 to 2, three effect codes at 3 to 11, "xyz" at 12 to 14, next line code at 15.
    // Effect 1 is toggled twice and ends off, effect 3 once and ends on, which is attribute index
    // 2.
    const std::string desc = "\x1B" "C2\x1B" "D1\x1B" "D3\x1B" "D1xyz\x1B" "C1q"s;
    DescLine line;
    EXPECT_EQ(GetDescLine(desc, 0, 100, line, CurrentTextRules().chars), 15u);
    EXPECT_EQ(line.text, "xyz");
    EXPECT_EQ(line.font, '2');
    EXPECT_EQ(line.attributes, (std::array<bool, 5>{false, false, true, false, false}));

    // A line read into the same DescLine keeps nothing of the one before.
    EXPECT_EQ(GetDescLine(desc, 15, 100, line, CurrentTextRules().chars), 0u);
    EXPECT_EQ(line.text, "q");
    EXPECT_EQ(line.font, '1');
    EXPECT_EQ(line.attributes, (std::array<bool, 5>{}));
}

TEST(DescTextTest, ALineCutByTheMaximumGoesOnFromTheNextLine)
{
    DescLine line;
    // Cut before, at and after the effect code inside the line.
    for (const auto& [maximum, text] : {std::pair(2u, "AB"), std::pair(3u, "ABC"), std::pair(4u, "ABCD")}) {
        // However the maximum cuts the text, the result is still 11, so the next read starts at
        // the second line and not in the rest of the cut one. With 3 the cut falls at the effect
        // code, and with 4 after it, whose bytes are not counted.
        EXPECT_EQ(GetDescLine(kTwoLines, 0, maximum, line, CurrentTextRules().chars), 11u) << maximum;
        EXPECT_EQ(line.text, text);
    }
    EXPECT_EQ(GetDescLine(kTwoLines, 0, 2, line, CurrentTextRules().chars), 11u);
    EXPECT_EQ(line.text, "AB");
    // A maximum of 0 gives an empty text, and reading the last line still returns 0.
    EXPECT_EQ(GetDescLine(kTwoLines, 11, 0, line, CurrentTextRules().chars), 0u);
    EXPECT_EQ(line.text, "");
}

TEST(DescTextTest, AMissingOrCutLineCodeGivesNoLine)
{
    for (const std::string& desc : {""s, "\x1B" "C"s, "\x1B\0" "1AB"s, "\x1B" "C1"s}) {
        DescLine line;
        EXPECT_EQ(GetDescLine(desc, 0, 10, line, CurrentTextRules().chars), 0u);
        // Only the three-byte case, ESC 'C' '1', holds a whole line code, so only it sets the
        // font; it has no text after. The empty text, the code cut after 'C' and the code with a
        // NUL in place of 'C' leave the font at 0.
        EXPECT_EQ(line.font, desc.size() == 3 ? '1' : 0);
        EXPECT_EQ(line.text, "");
    }
}

TEST(DescTextTest, DoubleByteCharactersAreNeverSplit)
{
    TestMainFrame frame;
    frame.m_setup.m_market = MarketChina;
    // Under the China market each 0xB0 pair is one character, so the text after the line code is 5
    // bytes: 'A' and two double-byte characters.
    const std::string desc = "\x1B" "C1A\xB0\xA1\xB0\xA2"s;
    DescLine line;
    // A maximum of 4 ends inside the second double-byte character, which is left out whole, giving
    // 3 bytes.
    GetDescLine(desc, 0, 4, line, CurrentTextRules().chars);
    EXPECT_EQ(line.text, "A\xB0\xA1");
    EXPECT_EQ(ExtractDescLine(desc, 0, 4, CurrentTextRules().chars), "A\xB0\xA1");
}

TEST(DescTextTest, CountsLinesAndExtractsOneByNumber)
{
    // The count comes from the line codes alone, and an empty text has none.
    EXPECT_EQ(CountDescLines(kTwoLines), 2u);
    EXPECT_EQ(CountDescLines(""), 0u);
    std::size_t stop = 0;
    // Also gives, through stop, where the next line begins, the same 11 that GetDescLine returns.
    EXPECT_EQ(ExtractDescLineEx(kTwoLines, 0, 100, CurrentTextRules().chars, stop), "ABCDE");
    EXPECT_EQ(stop, 11u);
    EXPECT_EQ(ExtractDescLine(kTwoLines, 1, 100, CurrentTextRules().chars), "F");
    // Line number 2 is past the last line, so the text is empty.
    EXPECT_EQ(ExtractDescLine(kTwoLines, 2, 100, CurrentTextRules().chars), "");
    EXPECT_EQ(ExtractDescLine(kTwoLines, 0, 3, CurrentTextRules().chars), "ABC");
}

namespace {

void ExpectAllLinesAsEachByNumber(const CharRule& chars)
{
    const std::string_view descs[] = {
        kTwoLines,
        "",
        "no code",
        "before\x1B" "C1A\x1B" "C2\x1B" "C3BC",
        "\x1B" "C1A\xB0\xA1\xB0\xA2\x1B" "C2B\xB0\xA3",  // a double-byte character cut at the maximum
        "\x1B" "C1AB\xB0",                                   // a lead byte at the end ends the walk
        "\x1B" "C1AB\xB0\x1B" "C2CD",                        // one with an escape after it
        "\x1B\x1B" "C1AB\x1B" "C",                          // codes cut or inside others
        "\x1B" "C1A\rB\x1B" "D1C",                           // a control byte and an effect code
        std::string_view("\x1B" "C1AB\0\x1B" "C2CD", 10),
    };
    // Starts with a stale entry, so the size check shows that ExtractDescLines sets the vector to
    // exactly count lines.
    std::vector<std::string> lines{"room"};
    for (const std::string_view desc : descs)
        for (const std::size_t maxLength : {0, 1, 2, 3, 100}) {
            // One more line than the text has, and at least 2, so lines past the end are checked
            // too: kTwoLines asks for 3, the empty text for 2.
            const std::size_t count = std::max<std::size_t>(CountDescLines(desc), 1) + 1;
            ExtractDescLines(desc, count, maxLength, chars, lines);
            ASSERT_EQ(lines.size(), count);
            for (std::size_t n = 0; n < count; ++n)
                EXPECT_EQ(lines[n], ExtractDescLine(desc, n, maxLength, chars)) << desc << " line " << n << " max "
                                                                                 << maxLength;
        }
}

}  // namespace

// Reading every line in one walk gives each line as reading it by number does, with double-byte
// characters and without.
TEST(DescTextTest, ExtractsAllLinesAsEachByNumber)
{
    // Under the Western code page the 0xB0 bytes are single characters, so the same descriptions
    // test both walks.
    for (const CodePage codePage : {CodePage::SimplifiedChinese, CodePage::Western})
        ExpectAllLinesAsEachByNumber(CharRule{CharRule::LeadBytes::OfCodePage, codePage});
}

TEST(DescTextTest, MeasuresCodesAsTheDefaultFamilyCountsThem)
{
    TestMainFrame frame;
    const std::string desc = "\x1B" "C1AB"s;
    // With the default family all 5 bytes, the line code included, are counted; setting the family
    // to 8 gives 4 for the same text.
    EXPECT_EQ(GetDescTextLength(desc, CurrentGeneralSetup().m_defaultScaleFamily), 5u);
    frame.m_setup.m_defaultScaleFamily = 8;
    EXPECT_EQ(GetDescTextLength(desc, CurrentGeneralSetup().m_defaultScaleFamily), 4u);
    EXPECT_EQ(GetDescTextLength("AB\x1B" "C"s, CurrentGeneralSetup().m_defaultScaleFamily), 4u);  // a cut code counts whole
}

TEST(DescTextTest, NameComesFromTheFirstLineWithinItsLimit)
{
    // The name is the first line's text, cut at the limit: 29 leaves "ABCDE" whole, 4 cuts it to
    // "ABCD", a cut line code gives nothing, and 40 'x's give 29.
    EXPECT_EQ(NameFromDesc(kTwoLines, 29, CurrentTextRules().chars), "ABCDE");
    EXPECT_EQ(NameFromDesc(kTwoLines, 4, CurrentTextRules().chars), "ABCD");
    EXPECT_EQ(NameFromDesc("\x1B" "C"s, 29, CurrentTextRules().chars), "");
    EXPECT_EQ(NameFromDesc("\x1B" "C1" + std::string(40, 'x'), 29, CurrentTextRules().chars), std::string(29, 'x'));
}

TEST(DescTextTest, ALogReadsTheLinesTextsWithoutCodesOrEffects)
{
    // Each line's text is joined to the next by one space, with line and effect codes dropped. As
    // the cases show, an empty line adds no second space, a control byte such as CR splits a line,
    // and a NUL ends the reading.
    const struct {
        const char* description;
        std::string_view desc;
        std::string readable;
    } cases[] = {
        {"one line", "\x1B" "C2BANANAS", "BANANAS"},
        {"lines and an effect", "\x1B" "C1Ripe\x1B" "D2 red\x1B" "C3APPLES", "Ripe red APPLES"},
        {"plain text", "BEEF", "BEEF"},
        {"an empty line between", "\x1B" "C1A\x1B" "C1\x1B" "C1B", "A B"},
        {"a control byte ends a line", "\x1B" "C1A\rB", "A B"},
        {"a code cut by the end", "\x1B" "C1AB\x1B" "C", "AB"},
        {"nothing after a NUL", std::string_view("\x1B" "C1AB\0CD", 8), "AB"},
        {"double-byte text", "\x1B" "C1\xB0\xA1\xB0\xA2", "\xB0\xA1\xB0\xA2"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadableDescText(c.desc), c.readable) << c.description;
    // Appended to a text, its first line still gets no space before it.
    std::string text = "X";
    // The existing "X" is kept and the first line follows it directly.
    AppendReadableDescText("\x1B" "C1A\x1B" "C1B", text);
    EXPECT_EQ(text, "XA B");
}

}  // namespace
}  // namespace varnel::test
