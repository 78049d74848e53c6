#include "db/store/DBRecord.h"
#include "db/store/LoadedRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace varnel {
namespace {

TEST(LoadedRows, GrowsToTheCountTheTablesShareOfTheFilePointsTo)
{
    struct Case {
        std::size_t count;
        std::uint64_t readTo;
        std::uint64_t fileSize;
        std::size_t expected;
    };
    const Case cases[] = {
        {0, 100, 1'000'000, 16},                 // small lists double
        {100, 6'000, 1'000'000, 200},
        {4'096, 245'820, 737'460, 12'291},         // a third of the file read: three times the rows so far
        {4'096, 245'820, 300'000'000, 16'384},     // a guess far above: at most four times
        {4'096, 300'000'000, 300'000'002, 5'120},  // near the end: still a quarter more
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadedRows::NextCapacity(c.count, c.readTo, c.fileSize), c.expected) << c.count << " " << c.readTo;
}

// A file of one table of equal rows: the list ends at its exact size, not at the next power of two.
TEST(LoadedRows, AListOfEqualRowsEndsAtItsCount)
{
    constexpr std::uint64_t kRowBytes = 60;
    constexpr std::uint32_t kRows = 100'000;
    LoadedRows loaded(3, 2 + kRowBytes * kRows);
    for (std::uint32_t key = 1; key <= kRows; ++key)
        loaded.Add(2, key, std::make_unique<CDBRecord>(), 2 + kRowBytes * key);
    const std::vector<CDBKeyIndex::Entry> rows = loaded.Take(2);
    ASSERT_EQ(rows.size(), kRows);
    EXPECT_EQ(rows.capacity(), kRows);
    EXPECT_EQ(rows.back().key, kRows);
    EXPECT_TRUE(loaded.Take(2).empty());
    EXPECT_TRUE(loaded.Take(1).empty());
}

// A table whose rows come after another's (as a compact file holds them) is sized from where its own
// rows begin: its list ends at its count instead of growing by a quarter at a time past it.
TEST(LoadedRows, ATableAfterAnotherIsSizedFromWhereItsRowsBegin)
{
    constexpr std::uint64_t kRowBytes = 60;
    constexpr std::uint32_t kFirst = 50'000;
    constexpr std::uint32_t kSecond = 12'000;
    LoadedRows loaded(3, 2 + kRowBytes * (kFirst + kSecond));
    std::uint64_t readTo = 2;
    for (std::uint32_t key = 1; key <= kFirst; ++key)
        loaded.Add(1, key, std::make_unique<CDBRecord>(), readTo += kRowBytes);
    for (std::uint32_t key = 1; key <= kSecond; ++key)
        loaded.Add(2, key, std::make_unique<CDBRecord>(), readTo += kRowBytes);
    EXPECT_EQ(loaded.Take(2).capacity(), kSecond);
}

// Whether a table's keys rose all along decides whether its index is sorted: a key repeated or lower
// than the one before, also where the list grows, makes it any order.
TEST(LoadedRows, TellsWhetherEachKeyRoseAboveTheOneBefore)
{
    std::vector<std::uint32_t> repeatAtGrowth;
    for (std::uint32_t key = 1; key <= 16; ++key) repeatAtGrowth.push_back(key);
    repeatAtGrowth.push_back(16);  // the 17th row, added as the list of 16 grows
    struct Case {
        std::vector<std::uint32_t> keys;
        KeyOrder expected;
    };
    const Case cases[] = {
        {{}, KeyOrder::Rising},       {{3, 7, 900}, KeyOrder::Rising}, {{3, 7, 7}, KeyOrder::Any},
        {{3, 2, 900}, KeyOrder::Any}, {repeatAtGrowth, KeyOrder::Any},
    };
    for (const Case& c : cases) {
        LoadedRows loaded(2, 1'000'000);
        std::uint64_t readTo = 2;
        for (const std::uint32_t key : c.keys) loaded.Add(1, key, std::make_unique<CDBRecord>(), readTo += 10);
        EXPECT_EQ(loaded.GetKeyOrder(1), c.expected) << c.keys.size() << " keys";
    }
}

}  // namespace
}  // namespace varnel
