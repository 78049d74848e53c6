// The preset key grid.
#include "keyboards/edit/KeyGridForm.h"

#include "pluedit/KeyDownSink.h"

#include <cassert>
#include <utility>

namespace varnel {

KeyGridForm::KeyGridForm(std::size_t rows, std::size_t columns, const IntRect& dialogUnits)
    : m_rows(rows), m_columns(columns), m_dialogUnits(dialogUnits)
{
    // Zero rows or columns would make Layout, GetCellRect, HitTest and Move divide by zero.
    assert(rows > 0 && columns > 0);
    // Lays out once with default units, so cells and hit testing work before the window calls
    // Layout with its own units.
    Layout(FormUnits{});
}

void KeyGridForm::Layout(const FormUnits& units)
{
    const IntRect pixels = units.ToPixels(m_dialogUnits);
    // Integer division drops the remainder, and the grid is trimmed to whole cells: 100 pixels
    // over 3 rows gives cells 33 high and a grid 99 high, so the last pixel row hits no cell.
    m_cellHeight = pixels.Height() / static_cast<int>(m_rows);
    m_cellWidth = pixels.Width() / static_cast<int>(m_columns);
    m_grid = {pixels.left, pixels.top, pixels.left + m_cellWidth * static_cast<int>(m_columns),
              pixels.top + m_cellHeight * static_cast<int>(m_rows)};
}

IntRect KeyGridForm::GetCellRect(std::size_t cell) const
{
    const auto row = static_cast<int>(cell / m_columns);
    const auto column = static_cast<int>(cell % m_columns);
    // Each cell is inset one pixel on every side, leaving a two-pixel gap between neighbours; in a
    // 4-column grid, cell 5 is row 1, column 1.
    return {m_grid.left + column * m_cellWidth + 1, m_grid.top + row * m_cellHeight + 1,
            m_grid.left + (column + 1) * m_cellWidth - 1, m_grid.top + (row + 1) * m_cellHeight - 1};
}

IntRect KeyGridForm::GetLabelRect(std::size_t cell) const
{
    IntRect rect = GetCellRect(cell);
    // The label sits one more pixel inside, vertically only.
    ++rect.top;
    --rect.bottom;
    return rect;
}

std::optional<std::size_t> KeyGridForm::HitTest(int x, int y) const
{
    // Without a usable layout (cells 0 wide or high), nothing is hit, and the divisions below are
    // never reached.
    if (m_cellWidth <= 0 || m_cellHeight <= 0) return std::nullopt;
    // Right and bottom edges are exclusive, matching the trimmed grid.
    if (x < m_grid.left || x >= m_grid.right || y < m_grid.top || y >= m_grid.bottom) return std::nullopt;
    const auto row = static_cast<std::size_t>((y - m_grid.top) / m_cellHeight);
    const auto column = static_cast<std::size_t>((x - m_grid.left) / m_cellWidth);
    return row * m_columns + column;
}

void KeyGridForm::SetFocusCell(std::size_t cell)
{
    // An out-of-range cell is ignored and the focus stays where it was.
    if (cell < GetCellCount()) m_focus = cell;
}

KeyGridForm::KeyResult KeyGridForm::OnKeyDown(std::uint32_t virtualKey, std::uint32_t flags)
{
    if (virtualKey == kVkReturn) {
        EditFocusKey();
        return KeyResult::Handled;
    }
    if (virtualKey == kVkDelete) {
        DeleteFocusKey();
        return KeyResult::Handled;
    }
    const std::optional<KbdNavigation> move = NavigationOfKey(virtualKey, flags);
    if (!move) return KeyResult::Ignored;
    // Tab and BackTab pass focus to the neighbouring control instead of moving inside the grid.
    if (*move == KbdNavigation::Tab) return KeyResult::NextControl;
    if (*move == KbdNavigation::BackTab) return KeyResult::PreviousControl;
    Move(*move);
    return KeyResult::Handled;
}

void KeyGridForm::Move(KbdNavigation move)
{
    // Moves stop at the grid's edges: Left and Right never wrap to another row, and Up and Down
    // stop at the first and last rows.
    const std::size_t row = m_focus / m_columns;
    const std::size_t column = m_focus % m_columns;
    const std::size_t rowStart = row * m_columns;
    switch (move) {
    case KbdNavigation::Home: m_focus = rowStart; break;
    case KbdNavigation::End: m_focus = rowStart + m_columns - 1; break;
    case KbdNavigation::Left:
        if (column > 0) --m_focus;
        break;
    case KbdNavigation::Right:
        if (column + 1 < m_columns) ++m_focus;
        break;
    case KbdNavigation::Up:
        if (row > 0) m_focus -= m_columns;
        break;
    case KbdNavigation::Down:
        if (row + 1 < m_rows) m_focus += m_columns;
        break;
    case KbdNavigation::Tab:
    case KbdNavigation::BackTab: break;
    }
}

bool KeyGridForm::OnButtonDown(int x, int y)
{
    const std::optional<std::size_t> cell = HitTest(x, y);
    if (!cell) return false;
    // A press focuses the cell's owning key, and arms a drag only when CanDrag allows that key.
    m_focus = FocusOwner(*cell);
    if (CanDrag(m_focus)) m_dragSource = m_focus;
    return true;
}

KeyGridForm::DragCursor KeyGridForm::GetDragCursor(int x, int y, bool ctrl) const
{
    if (!HitTest(x, y)) return DragCursor::NoDrop;
    return ctrl ? DragCursor::Copy : DragCursor::Move;
}

void KeyGridForm::OnButtonUp(int x, int y, bool ctrl)
{
    // The drag source is cleared on every release, so a release outside the grid or without an
    // armed drag drops nothing.
    const std::optional<std::size_t> source = std::exchange(m_dragSource, std::nullopt);
    std::optional<std::size_t> target = HitTest(x, y);
    if (!source || !target) return;
    target = FocusOwner(*target);
    // Ctrl held at release makes the drop a copy; releasing on the source's own key only refocuses
    // it.
    if (*target != *source) DropKey(*source, *target, ctrl);
    m_focus = *target;
}

void KeyGridForm::OnDoubleClick(int x, int y)
{
    const std::optional<std::size_t> cell = HitTest(x, y);
    if (!cell) return;
    m_focus = FocusOwner(*cell);
    EditFocusKey();
}

}  // namespace varnel
