// The department code list's rules.
#include "settings/EditDeptCodesForm.h"

#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "settings/DeptGroupTree.h"
#include "settings/SettingsMessages.h"
#include "settings/SettingsListChanges.h"
#include "settings/UserSetupList.h"

namespace varnel {

EditDeptCodesForm::EditDeptCodesForm(CDeptCodeList& codes, SettingsListChanges& changes, const CPluDefTb* plus,
                                     const ISiteRules& rights, const DeptCodeDisplay& display, const CharRule& chars)
    : SettingsListForm(Rule::SetupPermissions, rights), m_codes(codes), m_changes(changes), m_plus(plus),
      m_display(display), m_chars(chars)
{
    // Add is governed by the delete right rather than an add right: without the delete right, Add
    // is turned off.
    if (!IsDeleteAllowed()) DisableAdd();
    Fill(0);
}

void EditDeptCodesForm::Fill(std::optional<std::size_t> selection)
{
    std::vector<std::string> rows;
    // Rows follow the list's index order, so row i is m_codes.GetAt(i).
    for (std::size_t i = 0; i < m_codes.GetCount(); ++i) rows.push_back(m_codes.GetAt(i).GetDisplayText(m_display));
    SetRows(std::move(rows), selection);
}

bool EditDeptCodesForm::RunEntry(EditDeptCodeForm& entry, std::optional<std::uint16_t> ownCode, bool checkPermission)
{
    // The loop shows the entry again, with the user's values, whenever the overwrite question is
    // answered No. It returns false on cancel or when no UI is set.
    while (m_ui != nullptr && m_ui->RunDeptCodeEntry(entry)) {
        // For an edit, the update right is checked after each OK, and a refusal ends the edit
        // without storing anything.
        if (checkPermission && !CheckUserPermission(Rights(), kSetupTable, AccessUpdate, true)) return false;
        // For a new code, ownCode is nullopt and never equal, so the code passes only when it is
        // free. An edit that keeps its own code passes without the question.
        if (entry.GetCode() == ownCode || m_codes.FindDept(entry.GetCode()) == nullptr) return true;
        if (ShowMessage(kMsgOverwrite, MessageButtons::YesNo, MessageIcon::Question) == MessageAnswer::Yes) return true;
    }
    return false;
}

void EditDeptCodesForm::Store(EditDeptCodeForm& entry)
{
    std::unique_ptr<CDeptCode> code = entry.TakeDeptCode();
    // The event detail reads, for example, " ID=12 : Meat". Insert returns the code's index, and
    // that index becomes the selected row.
    m_changes.Modified(kMsgDeptGroupCode, FormatText(" ID=%d : %s", int{code->m_id}, code->m_name.c_str()));
    Fill(m_codes.Insert(std::move(code)));
}

void EditDeptCodesForm::Add()
{
    if (!IsAddEnabled()) return;
    EditDeptCodeForm entry(Rights(), m_display, m_chars);
    if (RunEntry(entry, std::nullopt, false)) Store(entry);
}

void EditDeptCodesForm::EditRow(std::size_t row)
{
    const std::uint16_t ownCode = m_codes.GetAt(row).m_id;
    EditDeptCodeForm entry(m_codes.GetAt(row), Rights(), m_display, m_chars);
    if (!RunEntry(entry, ownCode, true)) return;
    (void)m_codes.RemoveAt(row);
    Store(entry);
}

void EditDeptCodesForm::DeleteRow(std::size_t row)
{
    // RemoveAt hands back the removed code, so its id and name are still available for the deleted
    // event line.
    const std::unique_ptr<CDeptCode> code = m_codes.RemoveAt(row);
    m_changes.Deleted(kMsgDeptGroupCode, FormatText(" ID=%d : %s", int{code->m_id}, code->m_name.c_str()));
    RemoveRow(row);
}

void EditDeptCodesForm::AutoGenerate()
{
    if (!IsAutoGenerateEnabled()) return;
    if (ShowMessage(kMsgAutoGenerate, MessageButtons::OkCancel, MessageIcon::Question) != MessageAnswer::Ok) return;
    // m_plus is not null here because IsAutoGenerateEnabled requires it. The whole list is then
    // replaced and recorded as one Modified event with an empty detail.
    std::vector<std::unique_ptr<CDeptCode>> tree;
    BuildDeptGroupTree(*m_plus, tree);
    m_codes.RemoveAll();
    for (auto& code : tree) m_codes.Add(std::move(code));
    m_changes.Modified(kMsgDeptGroupCode, {});
    Fill(0);
}

}  // namespace varnel
