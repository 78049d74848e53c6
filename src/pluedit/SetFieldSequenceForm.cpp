// The field sequence.
#include "pluedit/SetFieldSequenceForm.h"

#include "db/plu/PluFieldAccess.h"
#include "platform/EntryCommands.h"

#include <utility>

namespace varnel {

// The selection starts on the first field and stays none for an empty list.
SetFieldSequenceForm::SetFieldSequenceForm(std::vector<std::uint16_t> fields, const FieldDefSet& definitions)
    : m_fields(std::move(fields)), m_definitions(definitions)
{
    if (!m_fields.empty()) m_selection = 0;
}

std::vector<std::string> SetFieldSequenceForm::GetNames() const
{
    std::vector<std::string> names;
    for (const std::uint16_t field : m_fields) {
        const CLabProp* definition = FindPluFieldDefAny(field, m_definitions);
        // A field number with no definition in any PLU map is still listed, as "Unknown", so the
        // names stay in step with m_fields.
        names.push_back(definition ? definition->m_name : "Unknown");
    }
    return names;
}

void SetFieldSequenceForm::Select(std::optional<std::size_t> row)
{
    // An out-of-range row clears the selection instead of clamping it: with 5 fields, Select(5)
    // leaves none selected.
    m_selection = row && *row < m_fields.size() ? row : std::nullopt;
}

bool SetFieldSequenceForm::IsUpEnabled() const
{
    return IsEntryCommandEnabled(m_selection.has_value(), m_selection.value_or(0) > 0);
}

bool SetFieldSequenceForm::IsDownEnabled() const
{
    // Down stays on while a field exists below the selection. With 3 fields, selection 1 gives 2 <
    // 3 (on) and selection 2 gives 3 < 3 (off).
    return IsEntryCommandEnabled(m_selection.has_value(), m_selection.value_or(0) + 1 < m_fields.size());
}

void SetFieldSequenceForm::OnUp()
{
    // The swap moves the field itself, and the selection follows it, so repeated Up presses carry
    // the same field up.
    if (!m_selection || *m_selection == 0) return;
    std::swap(m_fields[*m_selection - 1], m_fields[*m_selection]);
    --*m_selection;
}

void SetFieldSequenceForm::OnDown()
{
    // The same guard as IsDownEnabled, so a call while the button is off does nothing.
    if (!m_selection || *m_selection + 1 >= m_fields.size()) return;
    std::swap(m_fields[*m_selection], m_fields[*m_selection + 1]);
    ++*m_selection;
}

}  // namespace varnel
