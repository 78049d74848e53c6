// The settings list dialogs' shared rules.
#include "settings/SettingsListForm.h"

#include "db/text/DbcsString.h"
#include "platform/EntryCommands.h"
#include "settings/UserSetupList.h"

namespace varnel {

std::string SettingsListForm::NameRow(std::string_view name, bool current, const CharRule& chars)
{
    // The name is cut to 30 bytes under the character rule before "*" is added, so a current
    // entry's row can be 31 bytes long.
    constexpr std::size_t kNameBytes = 30;
    std::string text(DbcsLeft(name, kNameBytes, chars));
    if (current) text += '*';
    return text;
}

SettingsListForm::SettingsListForm(Rule rule, const ISiteRules& rights) : m_rights(rights)
{
    // With Rule::None, Add and Delete stay on. The rights are checked with no message, so building
    // the form never prompts.
    if (rule != Rule::SetupPermissions) return;
    m_addEnabled = CheckUserPermission(rights, kSetupTable, AccessUpdate, false);
    m_deleteAllowed = CheckUserPermission(rights, kSetupTable, AccessDelete, false);
}

void SettingsListForm::Select(std::optional<std::size_t> row)
{
    // An empty `row`, or one at or past the row count, clears the selection.
    m_selection = row && *row < m_rows.size() ? row : std::nullopt;
}

bool SettingsListForm::IsEditEnabled() const { return RowToEdit().has_value(); }
bool SettingsListForm::IsDeleteEnabled() const { return RowToDelete().has_value(); }

std::optional<std::size_t> SettingsListForm::RowToEdit() const
{
    return EntryCommandTarget(m_selection, m_editAllowed);
}

std::optional<std::size_t> SettingsListForm::RowToDelete() const
{
    return EntryCommandTarget(m_selection, m_deleteAllowed);
}

void SettingsListForm::Edit()
{
    if (const auto row = RowToEdit()) EditRow(*row);
}

void SettingsListForm::Delete()
{
    if (const auto row = RowToDelete()) DeleteRow(*row);
}

SettingsListForm::End SettingsListForm::DoubleClick()
{
    // Edit does nothing when no row is selected or Edit is disabled, so a double click then just
    // leaves the dialog open.
    Edit();
    return End::Stay;
}

void SettingsListForm::SetRows(std::vector<std::string> rows, std::optional<std::size_t> selection)
{
    m_rows = std::move(rows);
    Select(selection);
}

void SettingsListForm::SetRow(std::size_t row, std::string text)
{
    // at() throws for a row past the list rather than writing out of bounds.
    m_rows.at(row) = std::move(text);
    m_selection = row;
}

void SettingsListForm::AppendRow(std::string text)
{
    m_rows.push_back(std::move(text));
    m_selection = m_rows.size() - 1;
}

void SettingsListForm::RemoveRow(std::size_t row)
{
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(row));
    // For example, removing row 2 of three rows selects row 1, now the last, while removing row 0
    // selects row 0, which now holds the former row 1.
    if (m_rows.empty()) m_selection.reset();
    else m_selection = row < m_rows.size() ? row : m_rows.size() - 1;
}

}  // namespace varnel
