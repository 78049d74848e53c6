// The operator list's rules.
#include "settings/EditOperatorsForm.h"

#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "settings/OperatorList.h"
#include "settings/SettingsMessages.h"
#include "settings/UserSetupList.h"

#include <iterator>
#include <memory>

namespace varnel {
namespace {

// Builds the event-log detail for an operator: number 7 named "ANN" gives " ID=7 : ANN". The brace
// cast passes the number to %d as an int.
std::string Detail(const COperator& op) { return FormatText(" ID=%d : %s", int{op.m_id}, op.m_name.c_str()); }

}  // namespace

// In pick mode the base list gets Rule::None instead of Rule::SetupPermissions, and the three
// editing actions are switched off just below.
EditOperatorsForm::EditOperatorsForm(COperatorList& operators, const ISiteRules& rights, SettingsListChanges& changes,
                                     OperatorEntrySite site, bool pickMode, std::optional<std::uint16_t> preselect)
    : SettingsListForm(pickMode ? Rule::None : Rule::SetupPermissions, rights), m_operators(operators),
      m_changes(changes), m_site(std::move(site)), m_pickMode(pickMode)
{
    if (pickMode) {
        DisableAdd();
        DisableEdit();
        DisableDelete();
    }
    const auto& all = operators.GetOperators();
    // A preselected number is used only if the list holds it. Otherwise the list's first entry is
    // selected, and an empty list selects nothing.
    if (preselect && all.contains(*preselect)) Fill(preselect);
    else Fill(all.empty() ? std::nullopt : std::optional<std::uint16_t>(all.begin()->first));
}

std::string EditOperatorsForm::GetOkText() const
{
    return m_pickMode ? std::string(GetMessageText(kMsgSelect)) : SettingsListForm::GetOkText();
}

std::uint16_t EditOperatorsForm::IdAt(std::size_t row) const
{
    // Counts row steps from the start of the list. This is right only because Fill writes one row
    // per entry in the list's own order, so row must be below the operator count.
    return std::next(m_operators.GetOperators().begin(), static_cast<std::ptrdiff_t>(row))->first;
}

// Rebuilds every row. With ids 3, 7 and 12 and selectedId 7, selection becomes 1 and the rows read
// "03  ...", "07  ...", "12  ..." ("%02.2d" gives at least two digits). A missing or unknown id
// leaves nothing selected.
void EditOperatorsForm::Fill(std::optional<std::uint16_t> selectedId)
{
    std::vector<std::string> rows;
    std::optional<std::size_t> selection;
    for (const auto& [id, op] : m_operators.GetOperators()) {
        if (selectedId == id) selection = rows.size();
        rows.push_back(FormatText("%02.2d  %s", int{id}, op->m_name.c_str()));
    }
    SetRows(std::move(rows), selection);
}

bool EditOperatorsForm::RunEntry(EditOperatorForm& entry)
{
    // OK with a name that CheckName refuses or converts shows the same entry again. Cancel, or no
    // view set, returns false.
    while (m_ui != nullptr && m_ui->RunOperatorEntry(entry))
        if (entry.CheckName()) return true;
    return false;
}

// Add and edit both go through here, so each stored operator is marked for the scales and logged
// as modified.
void EditOperatorsForm::Store(const COperator& op)
{
    m_operators.SetOperator(std::make_unique<COperator>(op));
    m_changes.OperatorChanged(op.m_id);
    m_changes.Modified(kMsgOperator, Detail(op));
}

void EditOperatorsForm::Add()
{
    if (!IsAddEnabled()) return;
    EditOperatorForm entry(m_site);
    for (;;) {
        if (!RunEntry(entry)) return;
        // The same entry object is run again after the in-use message, so the user's values are
        // kept.
        if (m_operators.Find(entry.GetId()) == nullptr) break;
        ShowMessage(kMsgIdInUse);
    }
    const COperator op = entry.GetOperator();
    Store(op);
    Fill(op.m_id);
}

void EditOperatorsForm::EditRow(std::size_t row)
{
    const std::uint16_t oldId = IdAt(row);
    // Editing starts from the selected operator's current values.
    EditOperatorForm entry(m_site, *m_operators.Find(oldId));
    for (;;) {
        if (!RunEntry(entry)) return;
        // The update right is checked after every OK, before the number clash. A user without it
        // leaves with nothing stored.
        if (!CheckUserPermission(Rights(), kSetupTable, AccessUpdate, true)) return;
        // Keeping the old number is always allowed. Only a move to a number another operator holds
        // is refused.
        if (entry.GetId() == oldId || m_operators.Find(entry.GetId()) == nullptr) break;
        ShowMessage(kMsgIdInUse);
    }
    const COperator op = entry.GetOperator();
    // With an unchanged number only this row is rewritten. A new number can change the row order,
    // so the list is refilled below.
    if (op.m_id == oldId) {
        Store(op);
        SetRow(row, FormatText("%02.2d  %s", int{op.m_id}, op.m_name.c_str()));
        return;
    }
    // The scales drop the old number, or they would keep an operator the site no longer has.
    m_operators.RemoveOperator(oldId);
    // The old number is marked here for its removal, and the new one through Store.
    m_changes.OperatorChanged(oldId);
    Store(op);
    Fill(op.m_id);
}

void EditOperatorsForm::DeleteRow(std::size_t row)
{
    // Nothing is removed unless the answer is Yes.
    if (ShowMessage(kMsgDeleteOperator, MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes) return;
    const std::uint16_t id = IdAt(row);
    // The log detail is read before removal, while Find still returns the operator.
    m_changes.Deleted(kMsgOperator, Detail(*m_operators.Find(id)));
    m_operators.RemoveOperator(id);
    m_changes.OperatorChanged(id);
    RemoveRow(row);
}

SettingsListForm::End EditOperatorsForm::Pick()
{
    const auto row = GetSelection();
    // With no row selected, pick cancels and GetPicked stays empty.
    if (!row) return End::Cancel;
    m_picked = IdAt(*row);
    return End::Ok;
}

SettingsListForm::End EditOperatorsForm::DoubleClick()
{
    // Outside pick mode a double click does what the base list does.
    return m_pickMode ? Pick() : SettingsListForm::DoubleClick();
}

SettingsListForm::End EditOperatorsForm::Ok() { return m_pickMode ? Pick() : End::Ok; }

}  // namespace varnel
