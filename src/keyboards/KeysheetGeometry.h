// The printed keysheet of a layout keyboard, to scale: the sheet, the key area and its rows and
// columns for each system type, in twips with y growing upwards from the sheet's top-left corner
// (so every y on the sheet is negative). Each millimetre length is converted once, truncated, and
// all else is whole-twip arithmetic, so that the screen, the print and the hit test agree.
//
//   type   sheet      key area (l, t, r, b)   rows x columns   narrow columns     other
//   6      288 x 132  13, 22, 256, 107        5 x 13           first 9 span 171   extra key (position 65)
//   2      288 x 170  5, 5, 248, 111          6 x 11           first 7 span 172   label box 39 x 22
//   12     288 x 170  5, 5, 255, 150          8 x 14           first 10 span 175  first 3 rows span 53
//   other  288 x 170  5, 5, 275, 141          8 x 15           first 11 span 198  label box 43 x 22
//
// A position is row × columns + column of the upper sheet (0 to 119); the lower sheet's key of the
// same place is position + 120.
#pragma once

#include "platform/IntRect.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace varnel {

// Millimetres to twips, truncated toward zero.
constexpr int MmToTwips(int mm) { return mm * 14400 / 254; }

class KeysheetGeometry {
public:
    static constexpr std::size_t kNoKey = 120;
    static constexpr std::size_t kExtraKey = 65;  // type 6's key beside the grid

    explicit KeysheetGeometry(std::uint16_t sysType);

    std::uint16_t SysType() const { return m_sysType; }
    int SheetWidth() const { return m_sheetWidth; }
    int SheetHeight() const { return m_sheetHeight; }  // positive: the sheet spans y 0 to -height
    const IntRect& KeyArea() const { return m_area; }
    std::size_t Rows() const { return m_rows; }
    std::size_t Columns() const { return m_columns; }
    int LineWidth() const { return MmToTwips(1); }
    bool HasExtraKey() const { return m_extraKey.has_value(); }
    const std::optional<IntRect>& LabelBox() const { return m_labelBox; }

    // The key under a point: its position, or none between and off the keys.
    std::optional<std::size_t> HitTest(int x, int y) const;
    // Whether the point lies in the key area or on the extra key (a drop there is not refused).
    bool IsOnKeys(int x, int y) const;
    // The rectangle a key is drawn in: its cell less half a line at the left, right and bottom;
    // LinkKey 1 reaches over the next column, 2 over the next row (never past the grid).
    IntRect KeyRect(std::size_t position, std::uint16_t linkKey) const;

private:
    int RowTop(std::size_t row) const;
    int RowHeight(std::size_t row) const;
    int ColumnLeft(std::size_t column) const;
    int ColumnWidth(std::size_t column) const;
    bool HasEqualKeyColumns() const { return m_sysType == 0 || m_sysType == 8; }

    std::uint16_t m_sysType;
    int m_sheetWidth = 0;
    int m_sheetHeight = 0;
    IntRect m_area;
    std::size_t m_rows = 0;
    std::size_t m_columns = 0;
    std::size_t m_narrowCount = 0;
    int m_narrowSpan = 0;
    std::size_t m_bandRows = 0;  // type 12: the first rows share a band of their own height
    int m_bandHeight = 0;
    std::optional<IntRect> m_extraKey;
    std::optional<IntRect> m_labelBox;
};

}  // namespace varnel
