// The pop-up and origin message list.
#include "scaledata/PopMsgListForm.h"

#include "platform/TextFormat.h"
#include "scaledata/PopMsgText.h"
#include "scaledata/ScaleDataMessages.h"

namespace varnel {

PopMsgListForm::PopMsgListForm(CPopMsgTb& table, EditDialog editDialog)
    : EditedListForm(table, std::move(editDialog)), m_messages(table)
{
    AddColumn(kMsgColumnNumber, 10);
    AddColumn(kMsgColumnName, 89);
}

// In pick mode on the pop-up kind, the numbers below the table's minimum key are listed first as
// fixed rows; with a minimum key of 2, rows 0 and 1 are pseudo rows and list row 2 is the table's
// first row.
std::size_t PopMsgListForm::PseudoRows() const
{
    return GetMode() == kPick && m_messages.GetKind() == CPopMsgTb::kPop ? m_messages.GetMinKey() : 0;
}

bool PopMsgListForm::IsPseudoRow(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < PseudoRows();
}

// Shifts past the pseudo rows before asking the base list, so with two pseudo rows list row 2 is
// base row 0; a pseudo row has no position.
bool PopMsgListForm::PositionOfRow(int index, std::size_t& position) const
{
    return !IsPseudoRow(index) &&
           ScaleDataListForm::PositionOfRow(index - static_cast<int>(PseudoRows()), position);
}

int PopMsgListForm::RowOfNumber(std::uint32_t number) const
{
    // A number below the pseudo-row count maps to the row of the same index; any other number is
    // the base row shifted by that count, and a negative base result passes through unchanged.
    if (number < PseudoRows()) return static_cast<int>(number);
    const int row = ScaleDataListForm::RowOfNumber(number);
    return row < 0 ? row : row + static_cast<int>(PseudoRows());
}

bool PopMsgListForm::GetRowText(int index, std::vector<std::string>& texts)
{
    if (IsPseudoRow(index)) {
        // Row 0 reads "0" with the no-pop text; the other pseudo rows show their index in two
        // digits with the predefined-pop text.
        texts.push_back(index == 0 ? "0" : FormatText("%02.2d", index));
        texts.emplace_back(GetMessageText(index == 0 ? kMsgNoPop : kMsgPredefinedPop));
        return true;
    }
    const CPopMsgRec* row = m_messages.FindMessage(NumberOfRow(index));
    if (!row) return false;
    DescLine line;
    (void)m_messages.GetDescLine(*row, 0, kRowTextMax, line, m_messages.GetRoles().Text().chars);
    texts.push_back(FormatText("%02.2d", static_cast<int>(row->GetKey())));
    texts.push_back(std::move(line.text));
    return true;
}

bool PopMsgListForm::Edit(EditPopMsgForm& dialog, int& index, bool& inserted)
{
    return EditAndStore<CPopMsgRec>(
        dialog, [&dialog](CPopMsgRec& row) { return FillMessageRow(dialog, row); }, index, inserted);
}

bool PopMsgListForm::AddItem(int& index, bool& inserted)
{
    const std::optional<std::uint32_t> number = ProposeNumber(m_messages.GetMinKey());
    if (!number) return false;
    EditPopMsgForm dialog(m_messages, *number, Measure());
    dialog.SetText({}, m_messages.GetRoles().Setup().GetLabelWidth(1));
    return Edit(dialog, index, inserted);
}

bool PopMsgListForm::EditItem(int& index, bool& inserted)
{
    const CPopMsgRec* row = m_messages.FindMessage(NumberOfRow(index));
    if (!row) return false;
    EditPopMsgForm dialog(m_messages, row->GetKey(), Measure());
    const bool effects = EditPopMsgForm::TakesEffects(m_messages.GetRoles().Setup().m_defaultScaleFamily);
    // When the default scale family does not take effects, the stored text is rewrapped by
    // WrapStyleTwo before it is edited.
    dialog.SetText(effects ? std::string(row->GetText()) : WrapStyleTwo(row->GetText()), row->GetLabelWidth());
    return Edit(dialog, index, inserted);
}

bool PopMsgListForm::OnSelect(int index)
{
    if (IsPseudoRow(index)) {
        // A pseudo row chooses its own index as the number, without a table lookup.
        SetChosenNumber(static_cast<std::uint32_t>(index));
        return true;
    }
    return ScaleDataListForm::OnSelect(index);
}

void PopMsgListForm::OnSelChange(int index)
{
    if (!IsEditingAllowed()) return;
    AllowButton(ListButton::Edit, !IsPseudoRow(index));
    // Pseudo rows can be neither edited nor deleted; deleting also needs the user's delete right.
    AllowButton(ListButton::Delete, !IsPseudoRow(index) && m_messages.CheckUserRights(CDBComTb::kRightDelete, false));
}

}  // namespace varnel
