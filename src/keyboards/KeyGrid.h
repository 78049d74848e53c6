// The cell grids of the keyboard system types: how the 120 cells of a sheet are laid out, which of
// them are keys on the scale, and the number each key carries in the scale's records.
//
// Every sheet is laid out row by row at the type's width; cell i of a sheet is column i mod width,
// row i div width. One table row per type says the width, the used columns and rows, the wide keys
// past the used columns (types 8 and 12) and how the keys are numbered; everything below derives
// from it. Cells here are 0-based (0 to 239, the lower sheet from 120); a key's KeyNo is its cell + 1.
//
//   type   width  used cells of a sheet                              keys  numbered       families
//   2      11     columns 0-6 of rows 0-5                            42    down columns   2, 3
//   6      13     row 0 columns 0-7, rows 1-4 columns 0-8            44    along rows     6, 12
//   8      15     columns 0-10 of rows 0-7, cells 11 14 26 41 42     93    along rows     8, 10
//   12     14     columns 0-9 of rows 0-7, cells 10 13 24 38 39      85    along rows     12
//   other  15     columns 0-10 of rows 0-7                           88    along rows     0, 1
//
// Types 6, 8 and 12 number the lower sheet on from the upper one; types 2 and the others give the
// lower sheet the same numbers and their records say the sheet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace varnel {

struct KeyGrid {
    std::uint16_t sysType;          // 0 stands for every type without a grid of its own
    std::size_t width;              // cells in a row
    std::size_t usedColumns;        // columns 0 to usedColumns - 1 are keys ...
    std::size_t rows;               // ... in rows 0 to rows - 1
    std::size_t firstRowColumns;    // row 0's used columns when fewer than the others' (type 6)
    std::span<const std::size_t> wideKeys;  // further key cells of a sheet
    bool numberedDownColumns;       // type 2: key numbers run down each column
    bool lowerSheetNumberedOn;      // the lower sheet's numbers follow the upper sheet's
    bool editorIgnoresRows;         // the editor's cell test takes the columns in every row
    std::uint16_t families[2];      // the scale families a keyboard of the type serves
};

constexpr std::size_t kCellsPerSheet = 120;
constexpr std::size_t kKeyCells = 2 * kCellsPerSheet;

// The grid of a keyboard system type (any type without a grid of its own has type 0's).
const KeyGrid& GridOf(std::uint16_t sysType);

// The keys of one sheet.
std::size_t KeysPerSheet(std::uint16_t sysType);

// The editor's cell test: true when `cell` (0 to 239) is a key of the type. Types 2 and 12 take
// their columns in every row of the sheet.
bool IsKeyCell(std::uint16_t sysType, std::size_t cell);

// The send iterator: the first key cell at or after `cursor` (0 to 239) on the cursor's sheet, or
// the end of that sheet (120 or 240) when none is left. A result of 240 or more ends the keyboard.
std::size_t NextKeyCell(std::uint16_t sysType, std::size_t cursor);

// The number that the scale's records give the key in `cell`; none when the cell is no key.
std::optional<std::uint16_t> KeyNumberOf(std::uint16_t sysType, std::size_t cell);

// The cell of the key a scale numbers `number` on a keyboard of `sysType` (the numbers of the upper
// sheet for types 2 and other, which name no sheet); none when the type has no such key.
std::optional<std::size_t> CellOfKeyNumber(std::uint16_t sysType, std::uint16_t number);

// True when a keyboard of the type serves scales of `family`.
bool ServesFamily(std::uint16_t sysType, std::uint16_t family);

// The system type whose grid serves scales of `family`: 0, 1, 4 and 5 the other types, 2 and 3
// type 2, 8 and 10 type 8, 6 and 12 themselves; any other family the other types.
std::uint16_t SysTypeForFamily(std::uint16_t family);

// The cell (0 to 239) of key `position` (1 to 176) of a preset page: rows of 11 keys laid on the
// grid's width (11 on type 2, 15 on every other), keys 89 to 176 on the lower sheet; 240 (no cell)
// for any other position.
std::size_t PageKeyCell(std::size_t position, std::uint16_t sysType);

}  // namespace varnel
