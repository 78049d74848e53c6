// The editor's keys: caret moves (extending the selection with Shift), Enter, Insert and Delete with
// their Ctrl and Shift forms, Tab and Escape for the host, the control characters, and the focus.
#include "pluedit/LabelTextEditForm.h"

#include "pluedit/ThaiPrintWidths.h"

#include <algorithm>

namespace varnel {
namespace {

// Ctrl+letter control characters arrive as the letter's place in the alphabet (C is 3, X is 24);
// OnSinkCtrlChar acts on these four and ignores the rest.
enum ControlChar : std::uint32_t { CtrlC = 3, CtrlF = 6, CtrlV = 22, CtrlX = 24 };

// These keys go through CaretStep and MoveCaret, with Shift extending the selection, instead of
// the editing switch in OnSinkKeyDown.
bool IsMovementKey(std::uint32_t key)
{
    switch (key) {
    case kVkPageUp:
    case kVkPageDown:
    case kVkEnd:
    case kVkHome:
    case kVkLeft:
    case kVkUp:
    case kVkRight:
    case kVkDown: return true;
    default: return false;
    }
}

// The column of the character before `column`.
std::size_t PreviousChar(std::string_view text, std::size_t column, const CharRule& chars)
{
    // Walks the characters from the start of the line with NextChar and keeps the last start that
    // lies before `column`. With characters starting at 0, 2 and 3 and a column of 3, it returns
    // 2. A NextChar that does not advance ends the walk, which avoids an endless loop. A column of
    // 0 gives 0.
    std::size_t previous = 0;
    for (std::size_t i = 0; i < column;) {
        const std::size_t next = NextChar(text, i, chars);
        if (next == i || next > column) break;
        previous = i;
        i = next;
    }
    return previous;
}

}  // namespace

// With no anchor, or with the anchor on the caret, there is no selection. Otherwise the anchor and
// caret are put in text order, whichever way the caret moved.
std::optional<LabelTextSelection> LabelTextEditForm::GetSelection() const
{
    if (!m_anchor || *m_anchor == m_caret) return std::nullopt;
    const auto before = [](const LabelTextPosition& a, const LabelTextPosition& b) {
        return a.line < b.line || (a.line == b.line && a.column < b.column);
    };
    return before(*m_anchor, m_caret) ? LabelTextSelection{*m_anchor, m_caret} : LabelTextSelection{m_caret, *m_anchor};
}

// The first extending move pins the anchor at the old caret, and later Shift moves keep it, so the
// selection grows from where it began. A plain move drops the selection.
void LabelTextEditForm::MoveCaret(LabelTextPosition to, bool extend)
{
    if (extend && !m_anchor) m_anchor = m_caret;
    if (!extend) m_anchor.reset();
    m_caret = to;
    KeepCaretVisible();
}

// Works out where a movement key would take the caret, `repeat` times, without moving it. Up, Down
// and the page keys keep the caret's pixel x by mapping it to the nearest column on the target
// line.
LabelTextPosition LabelTextEditForm::CaretStep(std::uint32_t key, std::size_t repeat) const
{
    const CLabelTextLine& line = m_lines[m_caret.line];
    const std::string text = line.Text();
    const CharRule& chars = m_settings.chars;
    LabelTextPosition to = m_caret;
    const auto atSameX = [&](std::size_t target) {
        return LabelTextPosition{target, m_lines[target].ColumnFromX(line.XFromColumn(m_caret.column), chars)};
    };
    switch (key) {
    case kVkHome: to.column = 0; break;
    // End stops after the last byte that fits at the label width, even when the line holds more
    // text than that.
    case kVkEnd: to.column = std::min(text.size(), line.FittingBytes(m_context)); break;
    case kVkLeft:
        // Stops at column 0 even when `repeat` asks for more.
        for (std::size_t i = 0; i < repeat && to.column > 0; ++i) {
            to.column = PreviousChar(text, to.column, chars);
            // A Thai mark moves with the character it sits on.
            while (m_settings.IsThai() && to.column > 0 && IsThaiCombiningMark(static_cast<std::uint8_t>(text[to.column])))
                --to.column;
        }
        break;
    case kVkRight:
        for (std::size_t i = 0; i < repeat && to.column < text.size(); ++i) {
            to.column = NextChar(text, to.column, chars);
            while (m_settings.IsThai() && to.column < text.size() &&
                   IsThaiCombiningMark(static_cast<std::uint8_t>(text[to.column])))
                ++to.column;
        }
        break;
    case kVkUp:
        if (m_caret.line > 0) to = atSameX(m_caret.line - std::min(repeat, m_caret.line));
        break;
    case kVkDown:
        if (m_caret.line + 1 < m_lines.size()) to = atSameX(std::min(m_caret.line + repeat, m_lines.size() - 1));
        break;
    case kVkPageUp:
    case kVkPageDown: {
        const bool up = key == kVkPageUp;
        // On the first or last line a page key leaves the caret as it is, column included.
        if (up ? m_caret.line == 0 : m_caret.line + 1 == m_lines.size()) break;
        // A page is the lines that fill the editor's height, at least one.
        std::size_t target = m_caret.line;
        int height = 0;
        // Each page steps one line at a time and adds its pixel height until the view's height is
        // reached. With a 100 px view and 30 px lines it moves 4 lines (30, 60, 90, 120). The
        // do-while moves at least one line per page, unless the caret is already at the edge.
        for (std::size_t page = 0; page < repeat; ++page) {
            do {
                if (up ? target == 0 : target + 1 == m_lines.size()) break;
                target = up ? target - 1 : target + 1;
                height += m_lines[target].m_bottom - m_lines[target].m_top;
            } while (height < m_viewHeight);
            height = 0;
        }
        to = atSameX(target);
        break;
    }
    default: break;
    }
    return to;
}

void LabelTextEditForm::OnSinkKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    // Positions and line heights are read below, so the pending layout is done first.
    SettleLayout();
    const bool shift = (flags & kKeyShift) != 0;
    const bool ctrl = (flags & kKeyCtrl) != 0;
    // A repeat of 0 counts as one press.
    const std::size_t count = std::max<std::uint32_t>(repeat, 1);
    // Any key drops a lead byte held back from typing.
    m_pendingLead.reset();
    if (IsMovementKey(key)) {
        MoveCaret(CaretStep(key, count), shift);
        return;
    }
    switch (key) {
    case kVkBack: Backspace(count); break;
    case kVkTab:
        if (m_host != nullptr) m_host->MoveFocus(shift);
        break;
    case kVkReturn: {
        const std::optional<LabelTextSelection> selection = GetSelection();
        const bool overwrite = !IsInsertMode();
        // In overwrite mode Enter only moves the caret, so the text is not marked modified.
        m_caret = SplitAtEnter(m_caret, selection ? &*selection : nullptr, overwrite);
        m_anchor.reset();
        if (!overwrite) m_modified = true;
        AfterEdit();
        break;
    }
    case kVkEscape:
        if (m_host != nullptr) m_host->OnEscape();
        break;
    // Ctrl+Insert copies, Shift+Insert pastes, and plain Insert toggles the insert mode that
    // IsInsertMode reads.
    case kVkInsert:
        if (ctrl) {
            Copy();
        } else if (shift) {
            Paste();
        } else {
            ApplicationInsertMode().Toggle();
        }
        break;
    case kVkDelete:
        if (shift) {
            Cut();
        } else {
            DeleteKey(count);
        }
        break;
    default: break;
    }
}

// The repeat count is ignored: each control character acts once.
void LabelTextEditForm::OnSinkCtrlChar(std::uint32_t ch, std::uint32_t /*repeat*/, std::uint32_t /*flags*/)
{
    SettleLayout();
    switch (ch) {
    case CtrlC: Copy(); break;
    case CtrlF: NextLineFont(); break;
    case CtrlV: Paste(); break;
    case CtrlX: Cut(); break;
    default: break;
    }
}

void LabelTextEditForm::OnSinkSetFocus()
{
    SettleLayout();
    m_focus = true;
    if (m_host != nullptr) m_host->OnEditorFocused();
}

void LabelTextEditForm::OnSinkKillFocus()
{
    SettleLayout();
    m_focus = false;
    // Leaving the editor also drops a half-typed lead byte.
    m_pendingLead.reset();
}

}  // namespace varnel
