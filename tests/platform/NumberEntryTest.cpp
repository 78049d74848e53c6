// Numbers read whole from fields, and the largest number an edit of so many digits takes.
#include "platform/NumberEntry.h"

#include <gtest/gtest.h>

#include <optional>

namespace varnel {
namespace {

TEST(NumberEntryTest, ANumberIsReadWholeWithinItsRange)
{
    struct Case {
        const char* text;
        std::optional<std::uint32_t> read;
    };
    for (const Case c :
         {Case{" 42 ", 42}, Case{"1000000", std::nullopt}, Case{"999999", 999999}, Case{"12a", std::nullopt},
          Case{"", std::nullopt}, Case{"-1", std::nullopt}, Case{"99999999999999999999", std::nullopt}}) {
        EXPECT_EQ(ParseNumberInRange(c.text, 0, 999999), c.read) << c.text;
    }
}

TEST(NumberEntryTest, TheLargestNumberOfSoManyDigitsStopsAtThirtyTwoBits)
{
    EXPECT_EQ(LargestOfDigits(0), 0u);
    EXPECT_EQ(LargestOfDigits(2), 99u);
    EXPECT_EQ(LargestOfDigits(8), 99999999u);
    EXPECT_EQ(LargestOfDigits(9), 999999999u);
    EXPECT_EQ(LargestOfDigits(10), 4294967295u);
    EXPECT_EQ(LargestOfDigits(40), 4294967295u);
}

}  // namespace
}  // namespace varnel
