#include "db/store/RowData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace varnel {
namespace {

std::vector<std::uint8_t> BytesOf(const RowData& row) { return {row.begin(), row.end()}; }

std::vector<std::uint8_t> Filled(std::size_t size, std::uint8_t byte) { return std::vector<std::uint8_t>(size, byte); }

// Rows of one load share a block: what one does to its data never reaches its neighbour's.
TEST(RowData, RowsOfOneArenaKeepToTheirOwnBytes)
{
    RowArena arena;
    const std::vector<std::uint8_t> first = Filled(10, 1);
    const std::vector<std::uint8_t> second = Filled(10, 2);
    RowData a(first, 12, arena);
    RowData b(second, 10, arena);
    EXPECT_EQ(BytesOf(a), (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));

    a.resize(40);  // past its slice: moves to bytes of its own
    std::fill(a.begin(), a.end(), std::uint8_t{7});
    EXPECT_EQ(BytesOf(b), second);

    b.resize(4);  // shrinks within its slice; what grows back is zero, not the old bytes
    b.resize(10);
    EXPECT_EQ(BytesOf(b), (std::vector<std::uint8_t>{2, 2, 2, 2, 0, 0, 0, 0, 0, 0}));
}

TEST(RowData, ACopyHasBytesOfItsOwn)
{
    RowArena arena;
    const std::vector<std::uint8_t> bytes = Filled(16, 3);
    RowData source(bytes, 16, arena);
    RowData copied(source);
    RowData shorter(Filled(8, 4), 8, arena);
    RowData assigned(Filled(32, 5), 32, arena);
    assigned = source;  // fits the room it has
    shorter = source;   // does not: bytes of its own
    for (RowData* copy : {&copied, &assigned, &shorter}) {
        EXPECT_EQ(BytesOf(*copy), bytes);
        std::fill(copy->begin(), copy->end(), std::uint8_t{9});
    }
    EXPECT_EQ(BytesOf(source), bytes);
}

TEST(RowData, RowsKeepTheirBytesWhenTheArenaIsGone)
{
    std::optional<RowArena> arena(std::in_place);
    std::vector<RowData> rows;
    // More rows than one block holds.
    for (std::uint8_t i = 0; i < 200; ++i) rows.emplace_back(Filled(1000, i), 1000, *arena);
    arena.reset();
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(BytesOf(rows[i]), Filled(1000, static_cast<std::uint8_t>(i)));
}

// Row objects made in an arena, and alone, are deleted alike; the arena's blocks outlive the arena
// as long as a row lies in them, whichever row goes last.
TEST(RowData, RowObjectsOfAnArenaLiveUntilTheLastOfThemIsDeleted)
{
    struct Row : ArenaRow {
        explicit Row(std::uint32_t v) : value(v) {}
        std::uint32_t value;
        std::uint8_t padding[100]{};
    };
    std::vector<std::unique_ptr<Row>> rows;
    {
        RowArena arena;
        for (std::uint32_t i = 0; i < 2000; ++i) rows.emplace_back(new (arena) Row(i));  // several blocks
    }
    rows.push_back(std::make_unique<Row>(2000));
    for (std::size_t i = 0; i < rows.size(); i += 2) rows[i].reset();
    for (std::size_t i = 1; i < rows.size(); i += 2) EXPECT_EQ(rows[i]->value, i);
    rows.clear();
}

// A row uses the file's bytes in place only when they are all of it: one with zeros after its bytes,
// or with bytes from elsewhere, gets a copy, and what it writes never reaches the file's bytes. The
// file's block lives as long as the last row that uses it, not with the arena: a small file's and a
// large one's (laid out for huge pages) alike.
TEST(RowData, RowsUseTheFilesBytesInPlaceOnlyWhereTheyHoldAllOfThem)
{
    for (const std::size_t size : {std::size_t{16}, std::size_t{3} << 20}) {
        SCOPED_TRACE(size);
        std::optional<RowArena> arena(std::in_place);
        const std::span<std::uint8_t> file = arena->HoldFileBytes(size);
        ASSERT_EQ(file.size(), size);
        std::fill(file.begin(), file.end(), std::uint8_t{2});
        std::fill_n(file.begin(), 8, std::uint8_t{1});

        RowData inPlace(file.subspan(0, 8), 8, *arena);
        RowData longer(file.subspan(8, 4), 6, *arena);  // zeros after its bytes, not the file's next ones
        const std::vector<std::uint8_t> elsewhere = Filled(8, 3);
        RowData copied(elsewhere, 8, *arena);
        EXPECT_EQ(inPlace.data(), file.data());
        EXPECT_EQ(BytesOf(longer), (std::vector<std::uint8_t>{2, 2, 2, 2, 0, 0}));
        std::fill(longer.begin(), longer.end(), std::uint8_t{9});
        std::fill(copied.begin(), copied.end(), std::uint8_t{9});
        EXPECT_TRUE(std::all_of(file.begin() + 8, file.end(), [](std::uint8_t byte) { return byte == 2; }));
        EXPECT_EQ(elsewhere, Filled(8, 3));

        arena.reset();
        EXPECT_EQ(BytesOf(inPlace), Filled(8, 1));
    }
}

}  // namespace
}  // namespace varnel
