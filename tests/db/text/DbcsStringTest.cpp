/*
 * Checks the double-byte string helpers DbcsLeft, DbcsLeftReaching, DbcsMid, DbcsReverseFind and
 * SkipChars under the Taiwan market, where a Big5 lead byte and the byte after it form one
 * character. The fixture sets the market on a test main frame, and each call takes its character
 * rule from CurrentTextRules(), so the frame must exist before the calls. The last test runs with
 * no frame and shows every byte then counting as a character of its own.
 */
#include "db/text/DbcsString.h"

#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel {
namespace {

using namespace std::string_literals;

class DbcsStringTest : public testing::Test {
protected:
    // The market is set in the constructor so the Big5 rule is in force before any test body calls
    // CurrentTextRules().
    DbcsStringTest() { m_frame.m_setup.m_market = MarketTaiwan; }

    // Lives as long as each test, so CurrentTextRules() sees the Taiwan market throughout.
    test::TestMainFrame m_frame;
    // 'A', a Big5 character, 'B', 'C'.
    const std::string m_text = "A\xA4\x40" "BC";
};

TEST_F(DbcsStringTest, LeftNeverSplitsACharacter)
{
    // With n = 2 the cut would fall between the lead byte at offset 1 and its second byte at 2, so
    // only "A" is kept; n = 99 is clamped to the whole text.
    const struct {
        std::size_t n;
        std::string left;
    } cases[] = {{0, ""}, {1, "A"}, {2, "A"}, {3, "A\xA4\x40"}, {4, "A\xA4\x40" "B"}, {99, m_text}};
    for (const auto& c : cases) EXPECT_EQ(DbcsLeft(m_text, c.n, CurrentTextRules().chars), c.left) << c.n;
}

TEST_F(DbcsStringTest, LeftFindsTheBoundaryAfterALongRunOfOneByteCharacters)
{
    // Ten plain bytes put the lead byte at offset 10, so a count of 11 ends inside the character
    // and keeps only the ten bytes, while 12 takes the character whole.
    const std::string text = "ABCDEFGHIJ\xA4\x40K";
    EXPECT_EQ(DbcsLeft(text, 11, CurrentTextRules().chars), "ABCDEFGHIJ");
    EXPECT_EQ(DbcsLeft(text, 12, CurrentTextRules().chars), "ABCDEFGHIJ\xA4\x40");
    EXPECT_EQ(DbcsLeft(text, 8, CurrentTextRules().chars), "ABCDEFGH");
    EXPECT_EQ(DbcsMid(text, 11, 2, CurrentTextRules().chars), "\xA4\x40");
}

TEST_F(DbcsStringTest, LeftEndsAtTheTerminatorAndAtALoneLeadByte)
{
    // An embedded NUL ends the text though the string holds more bytes, and a lead byte followed
    // by nothing or by a NUL is dropped rather than returned half.
    EXPECT_EQ(DbcsLeft("AB\0CD"s, 99, CurrentTextRules().chars), "AB");
    EXPECT_EQ(DbcsLeft("AB\xA4"s, 99, CurrentTextRules().chars), "AB");
    EXPECT_EQ(DbcsLeft("AB\xA4\0\x40"s, 99, CurrentTextRules().chars), "AB");
}

// DbcsLeft stops before a character that straddles the count, DbcsLeftReaching takes it; both find
// double-byte characters among longer runs of plain text and end at the terminator and a lone lead byte.
TEST_F(DbcsStringTest, LeftAndLeftReachingCutBetweenWholeCharacters)
{
    const std::string plainFirst = "ABCDEFGHIJ\xA4\x40K";
    const std::string wideEarly = "ABC\xA4\x40" "DEFGHIJK";
    const struct {
        std::string text;
        std::size_t n;
        std::string left, reaching;
    } cases[] = {
        {m_text, 0, "", ""},
        {m_text, 1, "A", "A"},
        {m_text, 2, "A", "A\xA4\x40"},
        {m_text, 3, "A\xA4\x40", "A\xA4\x40"},
        {m_text, 99, m_text, m_text},
        {plainFirst, 11, "ABCDEFGHIJ", "ABCDEFGHIJ\xA4\x40"},
        {plainFirst, 12, "ABCDEFGHIJ\xA4\x40", "ABCDEFGHIJ\xA4\x40"},
        {wideEarly, 4, "ABC", "ABC\xA4\x40"},
        {wideEarly, 13, wideEarly, wideEarly},
        {"ABCDEFGHIJKLMNOP\xA4"s, 99, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
        {"AB\xA4"s, 3, "AB", "AB"},
        {"AB\0CD"s, 4, "AB", "AB"},
    };
    // For m_text with n = 2, DbcsLeft drops the character that straddles byte 2 and gives "A",
    // while DbcsLeftReaching takes it and gives 3 bytes.
    for (const auto& c : cases) {
        EXPECT_EQ(DbcsLeft(c.text, c.n, CurrentTextRules().chars), c.left) << c.text << " " << c.n;
        EXPECT_EQ(DbcsLeftReaching(c.text, c.n, CurrentTextRules().chars), c.reaching) << c.text << " " << c.n;
    }
}

TEST_F(DbcsStringTest, MidRoundsStartAndCountDownToWholeCharacters)
{
    // Case {2, 3}: start 2 is the character's second byte, so the start rounds down to its lead
    // byte at 1 and bytes 1 to 3 give the character and 'B'; {1, 1} would end inside the
    // character, so it gives nothing.
    const struct {
        std::size_t start, count;
        std::string mid;
    } cases[] = {
        {0, 2, "A"},
        {1, 1, ""},
        {1, 2, "\xA4\x40"},
        {2, 3, "\xA4\x40" "B"},  // byte 2 is the character's second byte
        {3, 99, "BC"},
        {4, 1, "C"},
        {5, 1, ""},
        {99, 5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DbcsMid(m_text, c.start, c.count, CurrentTextRules().chars), c.mid) << c.start << "," << c.count;
}

TEST_F(DbcsStringTest, ReverseFindSeesOnlyOneByteCharacters)
{
    // The Big5 character B3 5C ends in a backslash byte that is not a backslash.
    const std::string path = "dir\\\xB3\x5C";
    // The character at offsets 4 and 5 ends in a 0x5C byte that is stepped over as part of it, so
    // the match is the backslash at offset 3.
    EXPECT_EQ(DbcsReverseFind(path, '\\', CurrentTextRules().chars), 3u);
    EXPECT_EQ(DbcsReverseFind("abc", '\\', CurrentTextRules().chars), std::string_view::npos);
    EXPECT_EQ(DbcsReverseFind("\\abc", '\\', CurrentTextRules().chars), 0u);
    // The search ends at the NUL, so the backslash at offset 4 is not seen and the one at offset 1
    // is found.
    EXPECT_EQ(DbcsReverseFind("a\\b\0\\"s, '\\', CurrentTextRules().chars), 1u);
}

TEST_F(DbcsStringTest, SkipCharsStopsAtTheEnd)
{
    const struct {
        std::size_t position, n, result;
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {0, 2, 3}, {1, 1, 3}, {0, 99, 5}, {5, 1, 5}, {99, 1, 99}};
    for (const auto& c : cases) EXPECT_EQ(SkipChars(m_text, c.position, c.n, CurrentTextRules().chars), c.result) << c.position << "+" << c.n;
    // A lead byte with no second byte ends the walk at its own position, 1.
    EXPECT_EQ(SkipChars("A\xA4", 0, 5, CurrentTextRules().chars), 1u);
}

TEST(DbcsString, WesternTextIsCutAtAnyByte)
{
    // Runs without the fixture, so no main frame may exist and the rules fall back to single-byte
    // text.
    ASSERT_EQ(GetMainFrame(), nullptr);
    // With no frame, byte 2 is a character of its own, so the cut falls between the lead and
    // second byte.
    EXPECT_EQ(DbcsLeft("A\xA4\x40", 2, CurrentTextRules().chars), "A\xA4");
    EXPECT_EQ(DbcsMid("A\xA4\x40", 2, 1, CurrentTextRules().chars), "\x40");
}

}  // namespace
}  // namespace varnel
