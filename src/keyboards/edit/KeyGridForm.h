// The grid of preset keys that the editors of family-9 keyboards draw (index keys, memo keys, Tarn
// pages and Tarn keys): rows by columns of cells laid out from a dialog-unit rectangle in the window's
// font, the focus cell, and what the keyboard and the mouse do there: moving the focus without
// wrapping, editing and deleting the focus key, dragging a key onto another cell (copied with Ctrl
// held, else moved) and double clicks. Each editor says what a cell shows and what editing, deleting
// and dropping a key does to its keyboard.
//
// Geometry, in pixels of the window: the rectangle is narrowed to whole cells from its top left
// corner; a cell is drawn one pixel inside its share of the grid, its label one more pixel inside at
// top and bottom.
#pragma once

#include "keyboards/edit/KeyNavigation.h"
#include "platform/IntRect.h"
#include "pluedit/PluEditLayout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace varnel {

class KeyGridForm {
public:
    // What the pointer shows while a key is dragged: no drop outside the grid, else a copy (Ctrl held)
    // or a move.
    enum class DragCursor : std::uint8_t { NoDrop, Copy, Move };
    // What a key did: nothing, something in the grid, or the dialog's focus is to go to its next or
    // previous control.
    enum class KeyResult : std::uint8_t { Ignored, Handled, NextControl, PreviousControl };

    KeyGridForm(std::size_t rows, std::size_t columns, const IntRect& dialogUnits);
    virtual ~KeyGridForm() = default;
    KeyGridForm(const KeyGridForm&) = delete;
    KeyGridForm& operator=(const KeyGridForm&) = delete;

    std::size_t GetRows() const { return m_rows; }
    std::size_t GetColumns() const { return m_columns; }
    std::size_t GetCellCount() const { return m_rows * m_columns; }

    // Lays the grid out in the window's dialog units.
    void Layout(const FormUnits& units);
    const IntRect& GetGridRect() const { return m_grid; }
    int GetCellWidth() const { return m_cellWidth; }
    int GetCellHeight() const { return m_cellHeight; }
    IntRect GetCellRect(std::size_t cell) const;
    IntRect GetLabelRect(std::size_t cell) const;
    // The cell under a point of the window; none outside the grid.
    std::optional<std::size_t> HitTest(int x, int y) const;

    std::size_t GetFocusCell() const { return m_focus; }
    void SetFocusCell(std::size_t cell);

    // A key handed over by the window's capture edit: Tab and Shift+Tab leave the grid, Enter edits,
    // Delete deletes, Home, End and the arrows move.
    KeyResult OnKeyDown(std::uint32_t virtualKey, std::uint32_t flags);

    // The mouse, at window points. A press in the grid (true) focuses the cell under it and starts
    // dragging its key, unless the key may not be dragged; a release on another cell drops the key
    // there.
    bool OnButtonDown(int x, int y);
    bool IsDragging() const { return m_dragSource.has_value(); }
    DragCursor GetDragCursor(int x, int y, bool ctrl) const;
    void OnButtonUp(int x, int y, bool ctrl);
    void OnDoubleClick(int x, int y);

    // The text a cell shows, its lines separated by LF.
    virtual std::string GetCellLabel(std::size_t cell) const = 0;
    // Whether a word too long for its cell is cut with an ellipsis.
    virtual bool ElidesLongWords() const { return false; }
    // "&Edit", Enter, a double click; "&Delete", the Delete key.
    virtual void EditFocusKey() = 0;
    virtual void DeleteFocusKey() = 0;

protected:
    // Moves the focus; by default within the grid, without wrapping.
    virtual void Move(KbdNavigation move);
    // The cell that takes the focus for a cell clicked (a grid of keys wider than a cell gives the
    // key's own cell); and whether the key there may be dragged.
    virtual std::size_t FocusOwner(std::size_t cell) const { return cell; }
    virtual bool CanDrag(std::size_t /*cell*/) const { return true; }
    // The key of `source` dropped on `target`: the target takes it and, unless `copy`, the source is
    // emptied.
    virtual void DropKey(std::size_t source, std::size_t target, bool copy) = 0;

private:
    std::size_t m_rows;
    std::size_t m_columns;
    IntRect m_dialogUnits;
    IntRect m_grid;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    std::size_t m_focus = 0;
    std::optional<std::size_t> m_dragSource;
};

}  // namespace varnel
