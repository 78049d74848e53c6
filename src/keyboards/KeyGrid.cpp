/*
 * Answers every cell question from one grid table whose entry 0 also serves any system type the
 * table does not list. Each grid's upper sheet is numbered once at compile time into kNumbers, at
 * the same index as its grid. The key count, the send iterator and both number mappings read those
 * numbers. IsKeyCell instead asks IsSheetKey directly and may drop the row limit.
 */
#include "keyboards/KeyGrid.h"

#include <algorithm>
#include <array>

namespace varnel {
namespace {

constexpr std::size_t kType8WideKeys[] = {11, 14, 26, 41, 42};
constexpr std::size_t kType12WideKeys[] = {10, 13, 24, 38, 39};

// clang-format off
constexpr KeyGrid kGrids[] = {
    // type width used rows row0  wide keys        down  on     editor families
    {0,    15,   11,  8,   11,   {},              false, false, false, {0, 1}},
    {2,    11,   7,   6,   7,    {},              true,  false, true,  {2, 3}},
    {6,    13,   9,   5,   8,    {},              false, true,  false, {6, 12}},
    {8,    15,   11,  8,   11,   kType8WideKeys,  false, true,  false, {8, 10}},
    {12,   14,   10,  8,   10,   kType12WideKeys, false, true,  true,  {12, 12}},
};
// clang-format on

// Whether a cell of a sheet (0 to 119) is a key of the grid on the scale.
constexpr bool IsSheetKey(const KeyGrid& grid, std::size_t cell, bool everyRow)
{
    const std::size_t column = cell % grid.width;
    const std::size_t row = cell / grid.width;
    // On type 6 (width 13) cell 8 is row 0 column 8, past row 0's 8 columns, so it is no key; cell
    // 21, row 1 column 8, is a key.
    const std::size_t columns = row == 0 ? grid.firstRowColumns : grid.usedColumns;
    if (column < columns && (everyRow || row < grid.rows)) return true;
    // Wide keys count whatever their row: on type 8 cell 11, which is row 0 column 11, is one.
    return std::ranges::find(grid.wideKeys, cell) != grid.wideKeys.end();
}

// The key number of each cell of the upper sheet (0: no key), counted in the grid's order.
using SheetNumbers = std::array<std::uint16_t, kCellsPerSheet>;

constexpr SheetNumbers NumberSheet(const KeyGrid& grid)
{
    SheetNumbers numbers{};
    std::uint16_t next = 1;
    // Type 2 gives cells 0, 11, 22, 33, 44 and 55 the numbers 1 to 6, then cell 1 the number 7.
    if (grid.numberedDownColumns) {
        for (std::size_t column = 0; column < grid.width; ++column)
            for (std::size_t cell = column; cell < kCellsPerSheet; cell += grid.width)
                if (IsSheetKey(grid, cell, false)) numbers[cell] = next++;
    } else {
        // Type 8 numbers cells 0 to 10 as 1 to 11, the wide cells 11 and 14 as 12 and 13, and cell
        // 15 as 14.
        for (std::size_t cell = 0; cell < kCellsPerSheet; ++cell)
            if (IsSheetKey(grid, cell, false)) numbers[cell] = next++;
    }
    return numbers;
}

constexpr std::array<SheetNumbers, std::size(kGrids)> kNumbers = [] {
    std::array<SheetNumbers, std::size(kGrids)> numbers{};
    for (std::size_t i = 0; i < std::size(kGrids); ++i) numbers[i] = NumberSheet(kGrids[i]);
    return numbers;
}();

std::size_t GridIndex(std::uint16_t sysType)
{
    // Starts at 1 because entry 0 is the fallback that every unlisted type ends on.
    for (std::size_t i = 1; i < std::size(kGrids); ++i)
        if (kGrids[i].sysType == sysType) return i;
    return 0;
}

}  // namespace

const KeyGrid& GridOf(std::uint16_t sysType)
{
    return kGrids[GridIndex(sysType)];
}

std::size_t KeysPerSheet(std::uint16_t sysType)
{
    const SheetNumbers& numbers = kNumbers[GridIndex(sysType)];
    // Numbers run from 1 without gaps, so the largest number is the key count: 42 on type 2, 93 on
    // type 8.
    return *std::ranges::max_element(numbers);
}

bool IsKeyCell(std::uint16_t sysType, std::size_t cell)
{
    const KeyGrid& grid = GridOf(sysType);
    return cell < kKeyCells && IsSheetKey(grid, cell % kCellsPerSheet, grid.editorIgnoresRows);
}

std::size_t NextKeyCell(std::uint16_t sysType, std::size_t cursor)
{
    if (cursor >= kKeyCells) return kKeyCells;
    const SheetNumbers& numbers = kNumbers[GridIndex(sysType)];
    const std::size_t sheetStart = cursor - cursor % kCellsPerSheet;
    // Only the cursor's own sheet is scanned. On type 0 a cursor of 11 gives 15, and a cursor of
    // 119 gives 120, the start of the lower sheet.
    for (std::size_t cell = cursor % kCellsPerSheet; cell < kCellsPerSheet; ++cell)
        if (numbers[cell] != 0) return sheetStart + cell;
    return sheetStart + kCellsPerSheet;
}

std::optional<std::uint16_t> KeyNumberOf(std::uint16_t sysType, std::size_t cell)
{
    if (cell >= kKeyCells) return std::nullopt;
    const std::size_t index = GridIndex(sysType);
    const std::uint16_t number = kNumbers[index][cell % kCellsPerSheet];
    if (number == 0) return std::nullopt;
    const bool lower = cell >= kCellsPerSheet;
    if (!lower || !kGrids[index].lowerSheetNumberedOn) return number;
    // On type 8 cell 120 carries 1 + 93 = 94.
    return static_cast<std::uint16_t>(number + KeysPerSheet(sysType));
}

std::optional<std::size_t> CellOfKeyNumber(std::uint16_t sysType, std::uint16_t number)
{
    const std::size_t index = GridIndex(sysType);
    const std::size_t perSheet = KeysPerSheet(sysType);
    std::size_t sheetStart = 0;
    // Type 8's number 94 becomes 1 on the lower sheet, which is cell 120. Types that do not number
    // on refuse any number above the sheet's count.
    if (kGrids[index].lowerSheetNumberedOn && number > perSheet) {
        number = static_cast<std::uint16_t>(number - perSheet);
        sheetStart = kCellsPerSheet;
    }
    if (number == 0 || number > perSheet) return std::nullopt;
    const SheetNumbers& numbers = kNumbers[index];
    // Every number from 1 to perSheet is present on the sheet, so this find always succeeds.
    return sheetStart + static_cast<std::size_t>(std::ranges::find(numbers, number) - numbers.begin());
}

bool ServesFamily(std::uint16_t sysType, std::uint16_t family)
{
    const KeyGrid& grid = GridOf(sysType);
    return grid.families[0] == family || grid.families[1] == family;
}

std::uint16_t SysTypeForFamily(std::uint16_t family)
{
    // From the last grid on, so that a family with a grid of its own (12) takes that one.
    for (std::size_t i = std::size(kGrids); i-- > 0;)
        if (ServesFamily(kGrids[i].sysType, family)) return kGrids[i].sysType;
    return 0;
}

std::size_t PageKeyCell(std::size_t position, std::uint16_t sysType)
{
    constexpr std::size_t kPageKeysPerSheet = 88;
    constexpr std::size_t kPageRow = 11;
    if (position == 0 || position > 2 * kPageKeysPerSheet) return kKeyCells;
    const std::size_t onSheet = (position - 1) % kPageKeysPerSheet;
    const std::size_t width = sysType == 2 ? GridOf(2).width : GridOf(0).width;
    // Position 12 is offset 11, which is row 1 column 0: cell 15 at width 15, or cell 11 on type
    // 2. Position 100 gives the lower sheet's 135.
    const std::size_t cell = onSheet % kPageRow + width * (onSheet / kPageRow);
    return position > kPageKeysPerSheet ? cell + kCellsPerSheet : cell;
}

}  // namespace varnel
