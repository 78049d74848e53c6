// The generic list dialog's rules.
#include "pluedit/SelectionListForm.h"

#include "platform/EntryCommands.h"
#include "settings/SettingsMessages.h"

namespace varnel {

namespace {

// A column added without a width of its own takes this share of the list's width, so four such
// columns fill the list.
constexpr unsigned kDefaultWidthPercent = 25;

}  // namespace

// The title goes in through the one-argument overload, and the width is then appended at the next
// position of m_widths.
void SelectionListForm::AddColumn(MessageId title, unsigned widthPercent)
{
    AddColumn(title);
    m_widths.push_back(widthPercent);
}

void SelectionListForm::AddColumn(MessageId title) { m_titles.emplace_back(GetMessageText(title)); }

// Each column gets listWidth * percent / 100, truncated. Columns past the stored widths take 25
// percent: a 400-pixel list with widths {30} and two titles gives 120 and 100. The product is
// taken in long long, so a wide list times a large percent does not overflow int.
std::vector<int> SelectionListForm::GetColumnWidths(int listWidth) const
{
    std::vector<int> widths;
    for (std::size_t i = 0; i < m_titles.size(); ++i) {
        const unsigned percent = i < m_widths.size() ? m_widths[i] : kDefaultWidthPercent;
        widths.push_back(static_cast<int>(static_cast<long long>(listWidth) * percent / 100));
    }
    return widths;
}

// The surface is stored first because InitList, FillList and ShowButtons all reach it through
// Surface(). InitList runs before SetColumns, and the rows are filled only after the columns
// exist. Cancel is hidden in close-only, OK-only and pick modes; OK is renamed only in close-only
// and pick modes.
void SelectionListForm::OnInitDialog(ISelectionListSurface& surface)
{
    m_surface = &surface;
    if (m_mode == kCloseOnly || m_mode == kOkOnly || m_mode == kPick) surface.ShowButton(ListButton::Cancel, false);
    if (m_mode == kCloseOnly) surface.SetButtonText(ListButton::Ok, GetMessageText(kMsgClose));
    if (m_mode == kPick) surface.SetButtonText(ListButton::Ok, GetMessageText(kMsgSelect));
    int selIndex = 0;
    InitList(selIndex);
    surface.SetColumns(m_titles, GetColumnWidths(surface.GetListWidth()));
    FillList(selIndex);
}

// Before OnInitDialog there is no surface, so the rule is only recorded; the first FillList then
// shows it.
void SelectionListForm::AllowButton(int id, bool allowed)
{
    m_buttons[id].allowed = allowed;
    if (m_surface != nullptr) ShowButtons();
}

void SelectionListForm::AddEntryButton(int id)
{
    m_buttons[id].needsEntry = true;
    if (m_surface != nullptr) ShowButtons();
}

// Edit, Delete and any button from AddEntryButton combine the selection with their rule through
// IsEntryCommandEnabled. Other recorded buttons follow their rule alone. Buttons never recorded in
// m_buttons are not touched.
void SelectionListForm::ShowButtons() const
{
    const bool rowSelected = GetSelectedIndex() >= 0;
    for (const auto& [id, rule] : m_buttons)
        Surface().EnableButton(id, rule.needsEntry ? IsEntryCommandEnabled(rowSelected, rule.allowed) : rule.allowed);
}

// GetRowText failing is how FillList finds the end of the list.
bool SelectionListForm::InsertRow(int index, bool select)
{
    std::vector<std::string> texts;
    if (!GetRowText(index, texts)) return false;
    Surface().InsertRow(index, texts);
    Surface().SetRowSelected(index, select);
    return true;
}

// An index without a row leaves the list unchanged.
void SelectionListForm::UpdateRow(int index, bool select)
{
    std::vector<std::string> texts;
    if (!GetRowText(index, texts)) return;
    Surface().SetRowTexts(index, texts);
    Surface().SetRowSelected(index, select);
}

void SelectionListForm::DeleteRow(int index) { Surface().DeleteRow(index); }

// Rows are inserted from 0 upward until GetRowText fails, and only selIndex is selected. With 3
// items and selIndex 1, rows 0 to 2 go in with row 1 selected, and the fourth call stops the loop.
// A selIndex past the end selects nothing.
void SelectionListForm::FillList(int selIndex)
{
    Surface().DeleteAllRows();
    for (int index = 0; InsertRow(index, index == selIndex); ++index) {
    }
    ShowButtons();
}

int SelectionListForm::GetSelectedIndex() const { return Surface().GetSelectedRow(); }

void SelectionListForm::ShowChangedRow(int index, bool inserted)
{
    if (inserted) InsertRow(index, true);
    else UpdateRow(index, true);
}

// AddItem actually receives 0 and false. The buttons are shown again whether or not the add took.
void SelectionListForm::OnAdd()
{
    int index = 0;
    bool inserted = false;
    if (AddItem(index, inserted)) ShowChangedRow(index, inserted);
    ShowButtons();
}

// Gives none when no row is selected; a button with no recorded rule counts as allowed.
// EntryCommandTarget makes the final choice.
std::optional<int> SelectionListForm::RowFor(int id) const
{
    const int index = GetSelectedIndex();
    const std::optional<int> selected = index >= 0 ? std::optional<int>(index) : std::nullopt;
    const auto rule = m_buttons.find(id);
    return EntryCommandTarget(selected, rule == m_buttons.end() || rule->second.allowed);
}

// EditItem may move `index`, for instance when the edit changes the item's place, and
// ShowChangedRow then shows that row.
void SelectionListForm::OnEdit()
{
    if (const std::optional<int> row = RowFor(static_cast<int>(ListButton::Edit))) {
        int index = *row;
        bool inserted = false;
        if (EditItem(index, inserted)) ShowChangedRow(index, inserted);
    }
    ShowButtons();
}

// After a removal the row that moved into the deleted place is selected, or the new last row when
// the last was deleted. Example: 3 rows, delete row 2, count becomes 2, so row 1 is selected.
void SelectionListForm::OnDelete()
{
    const std::optional<int> row = RowFor(static_cast<int>(ListButton::Delete));
    if (!row) return;
    const int index = *row;
    if (!DeleteItem(index)) {
        // A refused deletion may still have changed the item.
        UpdateRow(index, true);
        ShowButtons();
        return;
    }
    DeleteRow(index);
    const int count = Surface().GetRowCount();
    if (count > 0) Surface().SetRowSelected(index < count ? index : count - 1, true);
    ShowButtons();
}

ListDlgEnd SelectionListForm::Choose(int index) { return OnSelect(index) ? ListDlgEnd::Ok : ListDlgEnd::Cancel; }

// In pick mode, OK with nothing selected cancels. In the other modes, OK or Enter while the list
// has focus edits the selected row and keeps the dialog open, while focus elsewhere closes it with
// OK.
ListDlgEnd SelectionListForm::OnOK()
{
    if (m_mode == kPick) {
        const int index = GetSelectedIndex();
        return index < 0 ? ListDlgEnd::Cancel : Choose(index);
    }
    if (!Surface().ListHasFocus()) return ListDlgEnd::Ok;
    OnEdit();
    return ListDlgEnd::Stay;
}

ListDlgEnd SelectionListForm::OnDblClk()
{
    // The index may be -1 here, and OnSelect gets it as it is.
    if (m_mode == kPick) return Choose(GetSelectedIndex());
    OnEdit();
    return ListDlgEnd::Stay;
}

// Buttons are brought up to date before the subclass hears of the change.
void SelectionListForm::OnItemChanged()
{
    ShowButtons();
    OnSelChange(GetSelectedIndex());
}

}  // namespace varnel
