// The event-log line of a record change, laid out once and filled for each key, against what
// snprintf makes of the same texts.
#include "db/plu/RecordChangeLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace varnel::test {
namespace {

struct ChangeCase {
    const char* change;
    const char* caption;
    std::uint32_t key;
    const char* expected;  // the change's part of the line
};

TEST(RecordChangeLineTest, FillsTheChangeAsPrintfWould)
{
    const ChangeCase cases[] = {
        {" : Added %s No. %u", "PLU", 12, " : Added PLU No. 12"},
        {" : Deleted %s No. %u", "Ingredient Text", 4294967295u, " : Deleted Ingredient Text No. 4294967295"},
        {" : Updated %s No. %u", "PLU", 0, " : Updated PLU No. 0"},
        {"%s%u", "", 7, "7"},
        // A caption's '%' is text, not a conversion.
        {" : Added %s No. %u", "100% Beef", 3, " : Added 100% Beef No. 3"},
        // Formats of another shape are still filled whole.
        {" : %-6s|%05u", "PLU", 42, " : PLU   |00042"},
        {" : %s No. %u (%% done)", "PLU", 9, " : PLU No. 9 (% done)"},
        {" : %s No. %x", "PLU", 255, " : PLU No. ff"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.change);
        const RecordChangeLine line(" Op: <Text file import>", c.change, c.caption);
        EXPECT_EQ(line.Make(c.key, {}), std::string(" Op: <Text file import>") + c.expected);
        // The same layout again, with an extra text.
        EXPECT_EQ(line.Make(c.key, "extra"), std::string(" Op: <Text file import>") + c.expected + " : extra");
        // Without an operation's text.
        EXPECT_EQ(RecordChangeLine("", c.change, c.caption).Make(c.key, {}), c.expected);
    }
}

TEST(RecordChangeLineTest, CaptionEndsAtItsFirstZeroAsACString)
{
    using namespace std::string_view_literals;
    const RecordChangeLine line("", " : Added %s No. %u", "PLU\0hidden"sv);
    EXPECT_EQ(line.Make(5, {}), " : Added PLU No. 5");
}

}  // namespace
}  // namespace varnel::test
