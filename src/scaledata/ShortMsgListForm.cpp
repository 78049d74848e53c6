// The storage message list.
#include "scaledata/ShortMsgListForm.h"

#include "platform/TextFormat.h"
#include "scaledata/ScaleDataMessages.h"

namespace varnel {

// The columns are the number and the name; the second argument of AddColumn is each column's
// width.
ShortMsgListForm::ShortMsgListForm(CShortMsgTb& table, EditDialog editDialog)
    : EditedListForm(table, std::move(editDialog)), m_messages(table)
{
    AddColumn(kMsgColumnNumber, 10);
    AddColumn(kMsgColumnName, 89);
}

bool ShortMsgListForm::GetRowText(int index, std::vector<std::string>& texts)
{
    // NumberOfRow maps the list index to a message number; a number with no stored message returns
    // false, so the row gets no text.
    const CShortMsgRec* row = m_messages.FindMessage(NumberOfRow(index));
    if (!row) return false;
    // "%02.2d" pads to at least two digits: key 7 shows as "07", while 123 stays "123".
    texts.push_back(FormatText("%02.2d", static_cast<int>(row->GetKey())));
    texts.emplace_back(row->GetName());
    return true;
}

bool ShortMsgListForm::Edit(EditShortMsgForm& dialog, int& index, bool& inserted)
{
    // FillMessageRow copies the dialog into the row and returns its length for EditAndStore, which
    // also receives index and inserted.
    return EditAndStore<CShortMsgRec>(
        dialog, [&dialog](CShortMsgRec& row) { return FillMessageRow(dialog, row); }, index, inserted);
}

bool ShortMsgListForm::AddItem(int& index, bool& inserted)
{
    // Without a proposed number nothing is added and false is returned.
    const std::optional<std::uint32_t> number = ProposeNumber(m_messages.GetMinKey());
    if (!number) return false;
    EditShortMsgForm dialog(m_messages, *number, Measure());
    // A new message is named by formatting its number into the default name, and it starts with an
    // empty text at PLU 1's label width.
    dialog.SetName(FormatMessage(MessageTextEditForm::kMsgDefaultName, static_cast<long>(*number)));
    dialog.SetText({}, m_messages.GetRoles().Setup().GetLabelWidth(1));
    return Edit(dialog, index, inserted);
}

bool ShortMsgListForm::EditItem(int& index, bool& inserted)
{
    const CShortMsgRec* row = m_messages.FindMessage(NumberOfRow(index));
    if (!row) return false;
    EditShortMsgForm dialog(m_messages, row->GetKey(), Measure());
    dialog.SetName(row->GetName());
    dialog.SetText(row->GetText(), row->GetLabelWidth());
    return Edit(dialog, index, inserted);
}

}  // namespace varnel
