// The department list's rules.
#include "settings/EditDeptSettingsForm.h"

#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "settings/MasterScaleList.h"
#include "settings/SettingsMessages.h"

namespace varnel {
namespace {

// The event-log detail is the name after a space, for example " Bakery".
std::string Detail(const CMasterScale& department) { return " " + department.m_name; }

}  // namespace

EditDeptSettingsForm::EditDeptSettingsForm(CMasterScaleList& departments, SettingsListChanges& changes,
                                           const ISiteRules& rights, ScaleChoiceSource choices,
                                           DatabaseFileChoice files, const CharRule& chars)
    : SettingsListForm(Rule::SetupPermissions, rights), m_departments(departments), m_changes(changes),
      m_choices(std::move(choices)), m_files(std::move(files)), m_chars(chars)
{
    std::vector<std::string> rows;
    for (const auto& department : departments.GetDepartments()) rows.push_back(RowText(*department));
    SetRows(std::move(rows), 0);
}

std::string EditDeptSettingsForm::RowText(const CMasterScale& department) const
{
    // The current department is found by comparing addresses, so "*" marks only the very object
    // the list holds as current.
    return NameRow(department.m_name, &department == m_departments.GetCurrent(), m_chars);
}

bool EditDeptSettingsForm::EditDepartmentOf(CMasterScale& department)
{
    // The scale choices are rebuilt from the department for each edit. The result is false when no
    // UI is set.
    return m_ui != nullptr && EditDepartment(department, Rights(), m_choices(department), m_files, m_chars, *m_ui);
}

void EditDeptSettingsForm::Add()
{
    if (!IsAddEnabled()) return;
    const std::optional<std::uint16_t> id = m_departments.GetFreeId();
    // With no free number, Add does nothing.
    if (!id) return;
    auto department = std::make_unique<CMasterScale>();
    department->m_id = *id;
    // While the name stays empty, 61318 shows and the edit runs again on the same department. A
    // cancel returns here, and the new department is destroyed with the unique_ptr.
    for (;;) {
        if (!EditDepartmentOf(*department)) return;
        if (!department->m_name.empty()) break;
        ShowMessage(kMsgNameRequired);
    }
    // The event and the row are made before the move, because department is null once Add has
    // taken it.
    m_changes.Modified(kMsgDepartment, Detail(*department));
    AppendRow(RowText(*department));
    m_departments.Add(std::move(department));
}

void EditDeptSettingsForm::EditRow(std::size_t row)
{
    CMasterScale& department = *m_departments.GetDepartments().at(row);
    if (!EditDepartmentOf(department)) return;
    SetRow(row, RowText(department));
    m_changes.Modified(kMsgDepartment, Detail(department));
}

void EditDeptSettingsForm::DeleteRow(std::size_t row)
{
    if (ShowMessage(kMsgDeleteDepartment, MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes) return;
    // The event line is made before RemoveAt, while the department still exists in the list.
    m_changes.Deleted(kMsgDepartment, Detail(*m_departments.GetDepartments().at(row)));
    m_departments.RemoveAt(row);
    RemoveRow(row);
}

bool EditDepartmentList(const CMasterScaleList& departments, const std::function<bool()>& runDialog,
                        const std::function<void()>& postChangeDepartment)
{
    if (!runDialog()) return false;
    // Checked only after OK: an empty list or a current department needs no prompt.
    if (!departments.GetDepartments().empty() && departments.GetCurrent() == nullptr) {
        ShowMessage(kMsgNoCurrentDepartment, MessageButtons::Ok, MessageIcon::Information);
        postChangeDepartment();
    }
    return true;
}

}  // namespace varnel
