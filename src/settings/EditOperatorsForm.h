// "Edit Operator Settings": the site's scale operators, one row "%02.2d  %s" (number, name) each by
// number, changed in the main frame's list. Every change is held in the changes handed in, to be
// queued for the scales and written to the event log ("Operator", " ID=%d : %s") once the site setup
// keeps the list.
//
//   Add      the entry (shown again until its name passes); a number in use: 61305, the entry again
//   Edit     the same on the selected operator; stored only for a user who may update the setup
//            (61328); a new number in use by another: 61305, the entry again; a new number re-keys it
//   Delete   61302 (Yes/No); the operator is removed
// In pick mode (the Communication Center's operator picker) the list only chooses: "&Add", "&Edit"
// and "&Delete" are off, OK reads "Select", and OK or a double click gives the selected operator.
#pragma once

#include "settings/EditOperatorForm.h"
#include "settings/SettingsListChanges.h"
#include "settings/SettingsListForm.h"

#include <cstdint>
#include <optional>

namespace varnel {

class COperatorList;

class IEditOperatorsUi {
public:
    // Shows "Edit Operator"; true on OK.
    virtual bool RunOperatorEntry(EditOperatorForm& entry) = 0;

protected:
    ~IEditOperatorsUi() = default;
};

class EditOperatorsForm final : public SettingsListForm {
public:
    static constexpr MessageId kMsgIdInUse = 61305;
    static constexpr MessageId kMsgDeleteOperator = 61302;
    static constexpr MessageId kMsgOperator = 20512;

    // In pick mode `preselect` (an operator number) is selected, else the first row.
    EditOperatorsForm(COperatorList& operators, const ISiteRules& rights, SettingsListChanges& changes,
                      OperatorEntrySite site, bool pickMode, std::optional<std::uint16_t> preselect = std::nullopt);
    // The view sets itself before the dialog shows.
    void SetUi(IEditOperatorsUi& ui) { m_ui = &ui; }

    std::string GetOkText() const override;
    void Add() override;
    End DoubleClick() override;
    End Ok() override;
    // The operator that OK or a double click picked in pick mode.
    std::optional<std::uint16_t> GetPicked() const { return m_picked; }

private:
    void EditRow(std::size_t row) override;
    void DeleteRow(std::size_t row) override;
    // Runs the entry until it is cancelled (false) or its name passes.
    bool RunEntry(EditOperatorForm& entry);
    std::uint16_t IdAt(std::size_t row) const;
    void Fill(std::optional<std::uint16_t> selectedId);
    // Put in the list, its send and line held.
    void Store(const COperator& op);
    End Pick();

    COperatorList& m_operators;
    SettingsListChanges& m_changes;
    OperatorEntrySite m_site;
    bool m_pickMode;
    IEditOperatorsUi* m_ui = nullptr;
    std::optional<std::uint16_t> m_picked;
};

}  // namespace varnel
