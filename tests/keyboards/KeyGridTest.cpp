/*
 * Checks how key cells map to key numbers for each scale system type, against a formula built
 * independently in ManualNumber. The grid is treated as an upper and a lower sheet of 120 cells
 * each. The tests compare KeyNumberOf, CellOfKeyNumber, NextKeyCell and IsKeyCell with that
 * formula, and check that every sheet is numbered without gaps. They then check which family maps
 * to which type, where the old tables' page numbers land, and the key meaning names, codes and
 * data rules.
 */
#include "keyboards/KeyGrid.h"
#include "keyboards/KeyMeanings.h"
#include "keyboards/KeyTypeDef.h"
#include "keyboards/Keyboard.h"

#include "db/site/GeneralSetup.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace varnel {
namespace {

// The numbering of each type as the scales' manuals give it, cell by cell, to hold the table to.
std::optional<std::uint16_t> ManualNumber(std::uint16_t sysType, std::size_t cell)
{
    // i is the position within the sheet, and cells from 120 up belong to the lower sheet.
    const std::size_t i = cell % 120;
    const bool lower = cell >= 120;
    // On the lower sheet the sheet's key count is added. For type 6, cell 120 gives 1 + 44 = 45.
    const auto key = [&](int number, int sheet) -> std::optional<std::uint16_t> {
        return static_cast<std::uint16_t>(number + (lower ? sheet : 0));
    };
    switch (sysType) {
    case 2: {
        // Type 2 uses 11 columns, with keys numbered down 7 columns of 6. Cell 12 (column 1, row
        // 1) gives 1 * 6 + 1 + 1 = 8. Both sheets share the same numbers.
        const int c = int(i % 11), r = int(i / 11);
        if (c >= 7 || r >= 6) return std::nullopt;
        return static_cast<std::uint16_t>(c * 6 + r + 1);
    }
    case 6: {
        // Type 6 uses 13 columns. Row 0 holds keys 1 to 8, and rows 1 to 4 hold 9 keys each,
        // starting at r * 9. That makes 8 + 36 = 44, and cell 13 is key 9.
        const int c = int(i % 13), r = int(i / 13);
        if (r == 0 && c < 8) return key(c + 1, 44);
        if (r >= 1 && r <= 4 && c < 9) return key(r * 9 + c, 44);
        return std::nullopt;
    }
    case 8: {
        const int c = int(i % 15), r = int(i / 15);
        // Type 8 uses 11 of 15 columns, plus five cells past column 10. Row 0 adds cells 11 and 14
        // as keys 12 and 13, row 1 adds cell 26, and row 2 adds cells 41 and 42. Row 7 ends at 7 *
        // 11 + 10 + 6 = 93.
        const bool wide = i == 11 || i == 14 || i == 26 || i == 41 || i == 42;
        if (!wide && (c >= 11 || r >= 8)) return std::nullopt;
        if (r == 0) return key(std::min(c, 12) + 1, 93);
        if (r == 1) return key(c + 14, 93);
        if (r == 2) return key(c + 26, 93);
        return key(r * 11 + c + 6, 93);
    }
    case 12: {
        const int c = int(i % 14), r = int(i / 14);
        // Type 12 follows the same pattern on 14 columns using 10. Row 0 adds cells 10 and 13 as
        // keys 11 and 12, and the last key is 7 * 10 + 9 + 6 = 85.
        const bool wide = i == 10 || i == 13 || i == 24 || i == 38 || i == 39;
        if (!wide && (c >= 10 || r >= 8)) return std::nullopt;
        if (r == 0) return key(std::min(c, 11) + 1, 85);
        if (r == 1) return key(c + 13, 85);
        if (r == 2) return key(c + 24, 85);
        return key(r * 10 + c + 6, 85);
    }
    default: {
        // Other types use 11 columns by 8 rows, numbered across each row, which gives 88 keys on
        // each sheet with the same numbers.
        const int c = int(i % 15), r = int(i / 15);
        if (c >= 11 || r >= 8) return std::nullopt;
        return static_cast<std::uint16_t>(r * 11 + c + 1);
    }
    }
}

TEST(KeyGrid, EveryCellOfEveryTypeIsNumberedWithoutGapsAndWalkedInOrder)
{
    const struct {
        std::uint16_t sysType;
        std::size_t keys;
        bool lowerNumberedOn;
    } types[] = {{2, 42, false}, {6, 44, true}, {8, 93, true}, {12, 85, true}, {0, 88, false}, {5, 88, false}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.sysType);
        EXPECT_EQ(KeysPerSheet(t.sysType), t.keys);
        std::vector<std::size_t> walked;
        // Each step starts one past the cell last found. The walk ends when NextKeyCell returns
        // kKeyCells or more, and the cells it yields must match the numbered cells in ascending
        // order.
        for (std::size_t cursor = 0;;) {
            const std::size_t cell = NextKeyCell(t.sysType, cursor);
            if (cell >= kKeyCells) break;
            walked.push_back(cell);
            cursor = cell + 1;
        }
        std::set<std::uint16_t> numbers[2];
        std::vector<std::size_t> keyCells;
        for (std::size_t cell = 0; cell < kKeyCells; ++cell) {
            const std::optional<std::uint16_t> number = KeyNumberOf(t.sysType, cell);
            EXPECT_EQ(number, ManualNumber(t.sysType, cell)) << "cell " << cell;
            if (!number) continue;
            keyCells.push_back(cell);
            numbers[cell / kCellsPerSheet].insert(*number);
            // Where the lower sheet repeats the upper sheet's numbers, a number cannot name a
            // single cell, so only upper cells are checked there.
            if (t.lowerNumberedOn || cell < kCellsPerSheet) {
                EXPECT_EQ(CellOfKeyNumber(t.sysType, *number), cell);
            }
            EXPECT_TRUE(IsKeyCell(t.sysType, cell)) << "cell " << cell;
        }
        EXPECT_EQ(walked, keyCells);
        for (int sheet = 0; sheet < 2; ++sheet) {
            ASSERT_EQ(numbers[sheet].size(), t.keys);
            // For a continuing type, the lower sheet runs from keys + 1. Type 6, for example, runs
            // 45 to 88.
            const std::uint16_t first = sheet == 1 && t.lowerNumberedOn ? std::uint16_t(t.keys + 1) : 1;
            EXPECT_EQ(*numbers[sheet].begin(), first);
            EXPECT_EQ(*numbers[sheet].rbegin(), first + t.keys - 1);
        }
        // Number 0 and the first number past the range both give no cell.
        EXPECT_EQ(CellOfKeyNumber(t.sysType, 0), std::nullopt);
        EXPECT_EQ(CellOfKeyNumber(t.sysType, std::uint16_t(t.lowerNumberedOn ? 2 * t.keys + 1 : t.keys + 1)),
                  std::nullopt);
    }
}

TEST(KeyGrid, TheScalesNumbersOfTheExamples)
{
    EXPECT_EQ(KeyNumberOf(8, 14), 13);
    EXPECT_EQ(KeyNumberOf(8, 29), std::nullopt);
    EXPECT_FALSE(IsKeyCell(8, 29));
    EXPECT_EQ(KeyNumberOf(8, 120), 94);
    EXPECT_EQ(CellOfKeyNumber(6, 45), 120u);
    EXPECT_EQ(CellOfKeyNumber(6, 9), 13u);
    // Cell 8 is past row 0's eight keys on type 6, so the next key cell is 13, the first cell of
    // row 1.
    EXPECT_EQ(NextKeyCell(6, 8), 13u);
    EXPECT_EQ(NextKeyCell(6, 4 * 13 + 9), 120u);  // past the last key of the upper sheet: the lower's first
    // Cell 239 is not a key cell on type 0, so the walk returns 240, meaning no cell. A cursor
    // past the grid gives the same.
    EXPECT_EQ(NextKeyCell(0, 239), 240u);
    EXPECT_EQ(NextKeyCell(0, 500), 240u);
}

TEST(KeyGrid, TheEditorTakesTheColumnsOfTypes2And12InEveryRow)
{
    // On types 2 and 12, IsKeyCell accepts the key columns even in rows where ManualNumber gives
    // no number. Column 7 on type 2 is still refused.
    EXPECT_TRUE(IsKeyCell(2, 6 * 11));     // row 6, column 0: past the scale's rows
    EXPECT_FALSE(IsKeyCell(2, 6 * 11 + 7));
    EXPECT_TRUE(IsKeyCell(12, 8 * 14 + 3));
    EXPECT_FALSE(IsKeyCell(6, 5 * 13));    // other types keep to their rows
    EXPECT_FALSE(IsKeyCell(6, 8));         // row 0 has eight keys on type 6
    EXPECT_TRUE(IsKeyCell(6, 120 + 13));
    EXPECT_FALSE(IsKeyCell(0, 240));
}

TEST(KeyGrid, FamiliesAndThePagesOfTheOldTables)
{
    const struct {
        std::uint16_t family, sysType;
    } families[] = {{0, 0}, {1, 0}, {4, 0}, {5, 0}, {2, 2}, {3, 2}, {6, 6}, {12, 12}, {8, 8}, {10, 8}, {9, 0}};
    for (const auto& f : families) {
        EXPECT_EQ(SysTypeForFamily(f.family), f.sysType) << f.family;
        // Families 4, 5 and 9 map to type 0, yet type 0 does not claim to serve them.
        if (f.family != 4 && f.family != 5 && f.family != 9) {
            EXPECT_TRUE(ServesFamily(f.sysType, f.family));
        }
    }
    // Type 6 also serves family 12, whose own type is 12.
    EXPECT_TRUE(ServesFamily(6, 12));
    EXPECT_FALSE(ServesFamily(0, 4));
    CKeyboard keyboard;
    keyboard.m_sysType = 8;
    EXPECT_TRUE(keyboard.IsScaleFamilyCompatible(10));
    EXPECT_FALSE(keyboard.IsScaleFamilyCompatible(6));

    // Page numbers 1 to 176 are placed at cells. With second argument 0, number 12 lands on cell
    // 15, and 89 starts the lower sheet at 120. With second argument 2, number 12 lands on cell
    // 11. Numbers 0 and 177 give kKeyCells, meaning no cell.
    EXPECT_EQ(PageKeyCell(1, 0), 0u);
    EXPECT_EQ(PageKeyCell(12, 0), 15u);
    EXPECT_EQ(PageKeyCell(12, 2), 11u);
    EXPECT_EQ(PageKeyCell(89, 0), 120u);
    EXPECT_EQ(PageKeyCell(176, 0), 120u + 7 * 15 + 10);
    EXPECT_EQ(PageKeyCell(0, 0), kKeyCells);
    EXPECT_EQ(PageKeyCell(177, 0), kKeyCells);
}

TEST(KeyMeanings, NamesCodesAndDataFields)
{
    EXPECT_EQ(GetKeyFunctionName(1, MarketUsa), "PLU");
    EXPECT_EQ(GetKeyFunctionName(7, MarketUsa), "Coupon");
    EXPECT_EQ(GetKeyFunctionName(7, MarketNewZealand), "Ingredients");
    EXPECT_EQ(GetKeyFunctionName(7, MarketAustralia), "Lot Msg");
    EXPECT_EQ(GetKeyFunctionName(76, MarketUsa), "0");
    EXPECT_EQ(GetKeyFunctionName(87, MarketUsa), "Net Weight (gram)");
    // Meaning 88 is past the table, so its name is empty.
    EXPECT_EQ(GetKeyFunctionName(88, MarketUsa), "");

    CKeyTypeDef def;
    // Meanings 1 and 5 share code 11 in the Type6 table, so the lookup by code must choose one of
    // them.
    def.m_tables[CKeyTypeDef::Type6][1] = 11;
    def.m_tables[CKeyTypeDef::Type6][5] = 11;
    def.m_tables[CKeyTypeDef::OtherTypes][2] = 3;
    for (std::uint16_t sysType : {0, 2, 6, 8, 12}) {
        // Meaning 0 is allowed on every type, and 88 is refused with code 0.
        EXPECT_TRUE(def.IsKeyTypeAllowed(sysType, 0));
        EXPECT_FALSE(def.IsKeyTypeAllowed(sysType, 88));
        EXPECT_EQ(def.GetKeyTypeCode(sysType, 88), 0);
    }
    EXPECT_TRUE(def.IsKeyTypeAllowed(6, 1));
    // Type 8 does not read the Type6 table, so meaning 1 is refused there.
    EXPECT_FALSE(def.IsKeyTypeAllowed(8, 1));
    EXPECT_TRUE(def.IsKeyTypeAllowed(7, 2));  // a type without a table of its own takes the other types'
    EXPECT_EQ(def.GetKeyTypeCode(6, 5), 11);
    EXPECT_EQ(def.FindKeyTypeByCode(6, 11), 1);  // the first meaning with the code
    EXPECT_EQ(def.FindKeyTypeByCode(0, 3), 2);
    EXPECT_EQ(def.FindKeyTypeByCode(0, 99), std::nullopt);

    // Whether a meaning takes data can depend on the market as well as the type. Meaning 4 on type
    // 6 differs between USA and New Zealand, meaning 38 differs between types 8 and 12, and
    // meaning 13 differs between type 6 and types 0 and 2.
    const struct {
        std::uint16_t type, sysType, market;
        bool noData;
    } cases[] = {
        {1, 6, MarketUsa, false},        {4, 6, MarketUsa, false},       {4, 6, MarketNewZealand, true},
        {36, 6, MarketUsa, false},       {13, 6, MarketUsa, true},       {38, 8, MarketUsa, false},
        {38, 12, MarketUsa, true},       {71, 12, MarketUsa, true},      {73, 12, MarketUsa, false},
        {6, 8, MarketUsa, true},         {13, 0, MarketUsa, false},      {13, 2, MarketUsa, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyTypeHasNoData(c.type, c.sysType, c.market), c.noData)
            << c.type << " on " << c.sysType << " market " << c.market;
}

}  // namespace
}  // namespace varnel
