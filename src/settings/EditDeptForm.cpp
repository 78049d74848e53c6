// The department entry's rules.
#include "settings/EditDeptForm.h"

#include "db/text/DbcsString.h"
#include "platform/UserPrompt.h"
#include "settings/MasterScale.h"
#include "settings/UserSetupList.h"

namespace varnel {

EditDeptForm::EditDeptForm(const CMasterScale& department, std::vector<CScaleChoice> choices, DatabaseFileChoice files,
                           const CharRule& chars)
    : m_name(department.m_name), m_choices(std::move(choices)), m_files(std::move(files)), m_chars(chars),
      m_database(department.m_database)
{
    // When any choice is already assigned, the first scale row starts selected.
    if (!AssignedChoices().empty()) m_scaleSelection = 0;
}

bool EditDeptForm::ChangeDatabase()
{
    // Change Department makes a department database that is not there yet, so the chooser takes a new
    // name as well: a save dialog that asks nothing about overwriting.
    FileRequest request;
    request.kind = FileRequest::Kind::Save;
    request.askOverwrite = false;
    request.title = "Change Database File";
    request.defaultExtension = m_files.extension;
    // With no database yet, the chooser starts at the pattern, for example "*.pld"; otherwise it
    // starts at the stored file name.
    request.fileName = m_database.empty() ? m_files.pattern : m_database;
    request.filter = m_files.filter;
    const std::optional<std::string> chosen = AskFileName(request);
    // A cancelled chooser leaves m_database as it was.
    if (!chosen) return false;
    m_database = *chosen;
    return true;
}

// Returns the indices into m_choices of the selected choices, in choice order: row r of the scale
// list is m_choices[AssignedChoices()[r]].
std::vector<std::size_t> EditDeptForm::AssignedChoices() const
{
    std::vector<std::size_t> assigned;
    for (std::size_t i = 0; i < m_choices.size(); ++i)
        if (m_choices[i].selected) assigned.push_back(i);
    return assigned;
}

std::vector<std::string> EditDeptForm::GetScaleRows() const
{
    std::vector<std::string> rows;
    for (const std::size_t choice : AssignedChoices()) rows.push_back(m_choices[choice].label);
    return rows;
}

void EditDeptForm::SelectScale(std::optional<std::size_t> row)
{
    // An absent row, or one past the end of the list, clears the selection.
    m_scaleSelection = row && *row < AssignedChoices().size() ? row : std::nullopt;
}

PickerForm EditDeptForm::MakeScalePicker() const
{
    std::vector<ScaleChoiceRow> rows;
    for (const CScaleChoice& choice : m_choices) rows.push_back({choice.label, choice.selected});
    return varnel::MakeScalePicker(rows, true);
}

// Marks the choice and selects its row. For example, assigning choice 4 while choices 1 and 6 are
// assigned gives rows 1, 4, 6 and selects row 1.
void EditDeptForm::AssignScale(std::size_t choice)
{
    m_choices.at(choice).selected = true;
    const std::vector<std::size_t> assigned = AssignedChoices();
    for (std::size_t row = 0; row < assigned.size(); ++row)
        if (assigned[row] == choice) m_scaleSelection = row;
}

void EditDeptForm::UnassignScale()
{
    if (!m_scaleSelection) return;
    // The selected row is mapped through AssignedChoices to the choice it shows, and that choice
    // is unassigned.
    m_choices[AssignedChoices().at(*m_scaleSelection)].selected = false;
    const std::size_t rows = AssignedChoices().size();
    // The selection stays on the same row number, clamped to the last row. Removing row 2 of three
    // leaves row 1 selected, and removing the only row clears the selection.
    if (rows == 0) m_scaleSelection.reset();
    else if (*m_scaleSelection >= rows) m_scaleSelection = rows - 1;
}

bool EditDeptForm::Accept()
{
    // The name is cut even when OK is then refused. The database is checked before the scales, so
    // 61410 shows first when both are missing.
    m_name = std::string(DbcsLeft(m_name, kNameLimit, m_chars));
    if (m_database.empty()) {
        ShowMessage(kMsgNoDatabase);
        return false;
    }
    if (AssignedChoices().empty()) {
        ShowMessage(kMsgNoScale);
        return false;
    }
    return true;
}

void EditDeptForm::StoreInto(CMasterScale& department) const
{
    department.m_name = m_name;
    department.m_database = m_database;
    // The department's scale list is replaced entirely, with one CScaleDef built from each
    // assigned choice's link and scale ids.
    department.m_scales.clear();
    for (const std::size_t choice : AssignedChoices())
        department.m_scales.push_back(std::make_unique<CScaleDef>(m_choices[choice].linkId, m_choices[choice].scaleId));
}

bool EditDepartment(CMasterScale& department, const ISiteRules& rights, std::vector<CScaleChoice> choices,
                    const DatabaseFileChoice& files, const CharRule& chars, IEditDeptUi& ui)
{
    // This refusal comes before any dialog opens.
    if (choices.empty()) {
        ShowMessage(kMsgNoScalesForDepartment);
        return false;
    }
    EditDeptForm entry(department, std::move(choices), files, chars);
    if (!ui.RunDeptEntry(entry)) return false;
    // The right is checked only after OK, so a user without it can fill in the entry but nothing
    // is stored.
    if (!CheckUserPermission(rights, kSetupTable, AccessUpdate, true)) return false;
    entry.StoreInto(department);
    return true;
}

}  // namespace varnel
