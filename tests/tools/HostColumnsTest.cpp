// The host files' column reader: columns read only where the line holds them, numbers strictly.
#include "tools/HostColumns.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace varnel {
namespace {

// Each case traces CutHostColumn. "P123456" at offset 1 with width 6 gives "123456". "P12345" has
// only five bytes past offset 1, so that column is absent. Width 0 reads to the end of the line,
// but only from an offset inside it: "Ntext" at 1 gives "text", while "P1" at 2 is absent.
TEST(HostColumnsTest, AColumnReadsOnlyWhereTheLineHoldsAllOfIt)
{
    struct Case {
        std::string_view line;
        std::size_t offset;
        std::size_t width;
        std::optional<std::string_view> expected;
    };
    const Case cases[] = {
        {"P123456", 1, 6, "123456"}, {"P12345", 1, 6, std::nullopt}, {"P1", 5, 2, std::nullopt},
        {"P1", 2, 0, std::nullopt},  {"Ntext", 1, 0, "text"},         {"", 0, 1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CutHostColumn(c.line, c.offset, c.width), c.expected) << c.line;
}

// ReadHostNumber takes digits with blanks on either side and reads an all-blank column as 0. It
// accepts up to 4294967295, the largest 32-bit unsigned value, so 4294967296 is absent. Signs,
// inner blanks, letters and decimal points are absent too.
TEST(HostColumnsTest, NumbersAreDigitsBetweenBlanks)
{
    EXPECT_EQ(ReadHostNumber("  042 "), 42);
    EXPECT_EQ(ReadHostNumber("   "), 0);
    EXPECT_EQ(ReadHostNumber("4294967295"), 4294967295LL);
    for (const std::string_view bad : {"1 2", "-5", "+5", "12a", "4294967296", "1.5"})
        EXPECT_EQ(ReadHostNumber(bad), std::nullopt) << bad;
}

// The long runs check that the trim has no fixed limit. Only spaces go: in the last case the tab
// stops the trim, and the blanks before it stay.
TEST(HostColumnsTest, TrailingBlanksGoWhateverTheirRunsLength)
{
    struct Case {
        std::string_view text;
        std::string_view expected;
    };
    const Case cases[] = {
        {"", ""},
        {"        ", ""},
        {"                         ", ""},
        {"Chicken breast 12        ", "Chicken breast 12"},
        {"free range                      ", "free range"},
        {"  a b  ", "  a b"},
        {"1234567 ", "1234567"},
        {"12345678", "12345678"},
        {"x       \t        ", "x       \t"},
    };
    for (const Case& c : cases) EXPECT_EQ(TrimTrailingBlanks(c.text), c.expected) << '"' << c.text << '"';
}

TEST(HostColumnsTest, TheReaderHandsEachColumnAndStopsAtABadNumber)
{
    enum class Target { Number, Text, Past };
    // The third column starts at byte 9, past the end of the eight-byte line, so the callback gets
    // it as absent.
    constexpr std::array<HostColumn<Target>, 3> columns{{
        {0, 3, Target::Number, HostRule::Number},
        {3, 4, Target::Text, HostRule::Text},
        {9, 2, Target::Past, HostRule::Number},
    }};
    std::vector<std::string> seen;
    // The callback records each value as "text=number", or "absent" when the column is not there.
    const auto collect = [&](const HostColumn<Target>&, const std::optional<HostValue>& value) {
        seen.push_back(value ? std::string(value->text) + "=" + std::to_string(value->number) : "absent");
        return true;
    };
    // "012" reads as 12. The text column "ab  " comes back as "ab" with number 0, since a text
    // column carries no number.
    EXPECT_TRUE(ReadHostColumns("012ab  x", columns, collect));
    EXPECT_EQ(seen, (std::vector<std::string>{"012=12", "ab=0", "absent"}));
    seen.clear();
    // "0x2" in the first, numeric column ends the read with false before the callback sees any
    // column.
    EXPECT_FALSE(ReadHostColumns("0x2ab  x", columns, collect));
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace varnel
