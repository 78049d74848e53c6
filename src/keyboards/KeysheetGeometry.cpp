/*
 * Computes where a keysheet's keys lie for each system type, in twips with y increasing upwards.
 * The key area has equal rows unless a band of taller rows at its top takes a fixed height, and
 * narrow columns at its left share a fixed span. RowHeight, RowTop, ColumnWidth and ColumnLeft
 * derive each cell from those values. KeyRect and HitTest map between positions (row × columns +
 * column) and coordinates. Type 6 adds one extra key outside the grid, and most types have a label
 * box under the keys.
 */
#include "keyboards/KeysheetGeometry.h"

namespace varnel {
namespace {

// One system type's sheet, in millimetres before conversion.
struct SheetLayout {
    int sheetHeightMm;
    int left, top, right, bottom;  // the key area in millimetres, y downwards
    std::size_t rows;
    std::size_t columns;
    // The first narrowCount columns share narrowSpanMm between them, and the remaining columns
    // share what is left of the width.
    std::size_t narrowCount;
    int narrowSpanMm;
    int labelWidthMm;  // 0: no label box
};

constexpr int kSheetWidthMm = 288;
constexpr int kLabelHeightMm = 22;

// Types 6, 2 and 12 have layouts of their own; every other type takes the default.
SheetLayout LayoutOf(std::uint16_t sysType)
{
    switch (sysType) {
    case 6: return {132, 13, 22, 256, 107, 5, 13, 9, 171, 0};
    case 2: return {170, 5, 5, 248, 111, 6, 11, 7, 172, 39};
    case 12: return {170, 5, 5, 255, 150, 8, 14, 10, 175, 43};
    default: return {170, 5, 5, 275, 141, 8, 15, 11, 198, 43};
    }
}

// Negates y, so the rectangle's top is numerically above its bottom.
IntRect MmRect(int left, int top, int right, int bottom)
{
    return {MmToTwips(left), -MmToTwips(top), MmToTwips(right), -MmToTwips(bottom)};
}

}  // namespace

KeysheetGeometry::KeysheetGeometry(std::uint16_t sysType) : m_sysType(sysType)
{
    const SheetLayout layout = LayoutOf(sysType);
    m_sheetWidth = MmToTwips(kSheetWidthMm);
    m_sheetHeight = MmToTwips(layout.sheetHeightMm);
    m_area = MmRect(layout.left, layout.top, layout.right, layout.bottom);
    m_rows = layout.rows;
    m_columns = layout.columns;
    m_narrowCount = layout.narrowCount;
    m_narrowSpan = MmToTwips(layout.narrowSpanMm);
    // Type 12's first three rows share a 53 mm band, and its remaining rows split the rest.
    if (sysType == 12) {
        m_bandRows = 3;
        m_bandHeight = MmToTwips(53);
    }
    if (sysType == 6) m_extraKey = MmRect(260, 22, 277, 39);
    if (layout.labelWidthMm != 0) {
        // Centres the label under the key area. By default (5 to 275 mm, 43 mm wide) the box
        // starts at 5 + (270 − 43) / 2 = 118 mm and runs 22 mm down from the area's bottom.
        const int left = layout.left + (layout.right - layout.left - layout.labelWidthMm) / 2;
        m_labelBox = MmRect(left, layout.bottom, left + layout.labelWidthMm, layout.bottom + kLabelHeightMm);
    }
}

// Heights use integer division, so rows may fall a few twips short of the area's bottom.
int KeysheetGeometry::RowHeight(std::size_t row) const
{
    const int areaHeight = m_area.top - m_area.bottom;
    if (m_bandRows == 0) return areaHeight / static_cast<int>(m_rows);
    if (row < m_bandRows) return m_bandHeight / static_cast<int>(m_bandRows);
    return (areaHeight - m_bandHeight) / static_cast<int>(m_rows - m_bandRows);
}

int KeysheetGeometry::RowTop(std::size_t row) const
{
    // Band rows all share one height, so row × height gives the offset.
    if (row < m_bandRows) return m_area.top - static_cast<int>(row) * RowHeight(row);
    const int bandBottom = m_area.top - m_bandHeight;
    return bandBottom - static_cast<int>(row - m_bandRows) * RowHeight(row);
}

int KeysheetGeometry::ColumnWidth(std::size_t column) const
{
    // By default, 11 narrow columns over 198 mm are about 18 mm each, and the 4 others share the
    // remaining 72 mm.
    if (column < m_narrowCount) return m_narrowSpan / static_cast<int>(m_narrowCount);
    return (m_area.Width() - m_narrowSpan) / static_cast<int>(m_columns - m_narrowCount);
}

int KeysheetGeometry::ColumnLeft(std::size_t column) const
{
    // Column narrowCount itself starts right after the narrow columns, so it uses the narrow width
    // too.
    if (column <= m_narrowCount) return m_area.left + static_cast<int>(column) * ColumnWidth(0);
    return m_area.left + m_narrowSpan + static_cast<int>(column - m_narrowCount) * ColumnWidth(column);
}

std::optional<std::size_t> KeysheetGeometry::HitTest(int x, int y) const
{
    // The extra key lies outside the grid, so it is tested first.
    if (m_extraKey && x >= m_extraKey->left && x < m_extraKey->right && y <= m_extraKey->top &&
        y > m_extraKey->bottom)
        return kExtraKey;
    if (y > m_area.top || x < m_area.left) return std::nullopt;
    std::size_t row = 0;
    // A point in the band divides by the band's row height; below the band, the rows are counted
    // from the band's bottom.
    if (m_bandRows != 0 && y > m_area.top - m_bandHeight)
        row = static_cast<std::size_t>((m_area.top - y) / RowHeight(0));
    else if (m_bandRows != 0)
        row = m_bandRows + static_cast<std::size_t>((m_area.top - m_bandHeight - y) / RowHeight(m_bandRows));
    else
        row = static_cast<std::size_t>((m_area.top - y) / RowHeight(0));
    const int offset = x - m_area.left;
    std::size_t column = 0;
    if (offset < m_narrowSpan)
        column = static_cast<std::size_t>(offset / ColumnWidth(0));
    else
        column = m_narrowCount + static_cast<std::size_t>((offset - m_narrowSpan) / ColumnWidth(m_narrowCount));
    // Points right of or below the area give a row or column beyond the grid and miss.
    if (row >= m_rows || column >= m_columns) return std::nullopt;
    // For example, row 2, column 3 on a 15-column sheet is position 33.
    return row * m_columns + column;
}

bool KeysheetGeometry::IsOnKeys(int x, int y) const
{
    // Left and top edges count as inside; right and bottom edges do not.
    const auto inside = [x, y](const IntRect& r) { return x >= r.left && x < r.right && y <= r.top && y > r.bottom; };
    return inside(m_area) || (m_extraKey && inside(*m_extraKey));
}

IntRect KeysheetGeometry::KeyRect(std::size_t position, std::uint16_t linkKey) const
{
    // Every edge except the top moves inward by half the line width; the extra key is returned
    // without the inset.
    const int half = LineWidth() / 2;
    if (m_extraKey && position == kExtraKey) return *m_extraKey;
    const std::size_t row = position / m_columns;
    const std::size_t column = position % m_columns;
    IntRect rect;
    rect.top = RowTop(row);
    rect.bottom = rect.top - RowHeight(row);
    // Link 2 joins the key with the row below; on the last row it has no effect.
    if (linkKey == 2 && row + 1 < m_rows) rect.bottom -= RowHeight(row + 1);
    rect.bottom += half;
    if (HasEqualKeyColumns()) {
        const int width = m_area.Width() / static_cast<int>(m_columns);
        rect.left = m_area.left + static_cast<int>(column) * width;
        // The last column ends at the area's right edge, absorbing the remainder of the division;
        // link 1 widens the key by the next column.
        rect.right = column + 1 == m_columns ? m_area.right : rect.left + width;
        if (linkKey == 1 && column + 1 < m_columns)
            rect.right = column + 2 == m_columns ? m_area.right : rect.right + width;
    } else {
        rect.left = ColumnLeft(column);
        rect.right = rect.left + ColumnWidth(column);
        if (linkKey == 1 && column + 1 < m_columns) rect.right += ColumnWidth(column + 1);
    }
    rect.left += half;
    rect.right -= half;
    return rect;
}

}  // namespace varnel
