/*
 * Supplies the rows of the tray list: the number padded to four digits, the name, and the size as
 * length x width x height. It also opens the tray dialog to add or edit a tray, with Edit copying
 * the dialog's values into the row that EditAndStore stores.
 */
#include "scaledata/TrayListForm.h"

#include "platform/TextFormat.h"
#include "scaledata/ScaleDataMessages.h"

namespace varnel {

using namespace tray_columns;

TrayListForm::TrayListForm(CTrayTb& table, EditDialog editDialog)
    : EditedListForm(table, std::move(editDialog)), m_trays(table)
{
    AddColumn(kMsgColumnNumber, 10);
    AddColumn(kMsgColumnName, 40);
    AddColumn(kMsgColumnSize, 40);
}

bool TrayListForm::GetRowText(int index, std::vector<std::string>& texts)
{
    const CTrayRec* tray = m_trays.FindTray(NumberOfRow(index));
    if (!tray) return false;
    texts.push_back(FormatText("%04.4d", static_cast<int>(tray->GetKey())));
    texts.emplace_back(tray->Get(kName));
    // Dimensions 300, 200 and 50 show as "300(L) x 200(W) x 50(H)".
    texts.push_back(FormatText("%d(L) x %d(W) x %d(H)", tray->Get(kLength), tray->Get(kWidth), tray->Get(kHeight)));
    return true;
}

bool TrayListForm::Edit(EditTrayForm& dialog, int& index, bool& inserted)
{
    return EditAndStore<CTrayRec>(
        dialog,
        [&dialog](CTrayRec& row) -> std::uint16_t {
            // Unlike the store list, nothing is set beyond CopyDataFrom; the returned kSize is the
            // row length to store.
            row.CopyDataFrom(dialog.GetValues());
            return CTrayRec::kSize;
        },
        index, inserted);
}

bool TrayListForm::AddItem(int& index, bool& inserted)
{
    const std::optional<std::uint32_t> number = ProposeNumber(m_trays.GetMinKey());
    if (!number) return false;
    CTrayRec defaults;
    // A new tray opens with the editor defaults set on a fresh row, not the bare constructed
    // values.
    defaults.SetEditorDefaults();
    EditTrayForm dialog(*number, defaults, m_trays.GetRoles());
    return Edit(dialog, index, inserted);
}

bool TrayListForm::EditItem(int& index, bool& inserted)
{
    const CTrayRec* tray = m_trays.FindTray(NumberOfRow(index));
    if (!tray) return false;
    EditTrayForm dialog(tray->GetKey(), *tray, m_trays.GetRoles());
    return Edit(dialog, index, inserted);
}

}  // namespace varnel
