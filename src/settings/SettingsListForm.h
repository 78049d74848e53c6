// The shape every settings list dialog shares (operators, departments, users and profiles, price
// zones, department codes, and the group codes inside a department code): a list box of one text a
// row, "&Add", "&Edit", "&Delete" and "Close", a double click being Edit. The base keeps the rows, the
// selection and which buttons are on; each list's form fills the rows and adds, edits and deletes its
// entries, running its entry dialog through an interface of its own that its view implements.
//
// The permission rule of the site's lists: "&Add" is off while the logged-in user may not update the
// setup (table 1) and "&Delete" while they may not delete it. "&Edit" and "&Delete" act on the
// selected row and are off without one, as in every list window (EntryCommands.h), so an empty list
// offers only "&Add".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class ISiteRules;
struct CharRule;

class SettingsListForm {
public:
    // How the dialog goes on after a button: it stays, or ends with OK or with Cancel.
    enum class End { Stay, Ok, Cancel };
    enum class Rule { SetupPermissions, None };

    virtual ~SettingsListForm() = default;
    SettingsListForm(const SettingsListForm&) = delete;
    SettingsListForm& operator=(const SettingsListForm&) = delete;

    const std::vector<std::string>& GetRows() const { return m_rows; }
    std::optional<std::size_t> GetSelection() const { return m_selection; }
    // A row past the list selects none.
    void Select(std::optional<std::size_t> row);

    bool IsAddEnabled() const { return m_addEnabled; }
    // On while a row is selected and the list allows them (the view asks again when the selection
    // changes).
    bool IsEditEnabled() const;
    bool IsDeleteEnabled() const;
    virtual std::string GetOkText() const { return "Close"; }

    virtual void Add() = 0;
    // Edit and Delete act on the selected row; nothing happens without one.
    void Edit();
    void Delete();
    // A double click: Edit of the selected row, the dialog staying.
    virtual End DoubleClick();
    // OK ("Close").
    virtual End Ok() { return End::Ok; }

protected:
    // `rights`: the site's rules the user's rights are read under, for the rule and for the forms' own
    // checks before they store.
    SettingsListForm(Rule rule, const ISiteRules& rights);

    const ISiteRules& Rights() const { return m_rights; }
    // Whether the list allows "&Delete" at all, whatever is selected.
    bool IsDeleteAllowed() const { return m_deleteAllowed; }

    virtual void EditRow(std::size_t row) = 0;
    virtual void DeleteRow(std::size_t row) = 0;

    // The row of an entry in a list where one entry is the current one (the logged-in user, the
    // current department): the name's first 30 bytes, then "*" when it is the current one.
    static std::string NameRow(std::string_view name, bool current, const CharRule& chars);
    // The rows anew, `selection` selected (none when past the rows).
    void SetRows(std::vector<std::string> rows, std::optional<std::size_t> selection);
    // Rewrites one row in place and selects it.
    void SetRow(std::size_t row, std::string text);
    // Appends a row and selects it.
    void AppendRow(std::string text);
    // Removes a row and selects the row now at its place, or the last.
    void RemoveRow(std::size_t row);
    // Turned off for good, whatever is selected.
    void DisableAdd() { m_addEnabled = false; }
    void DisableEdit() { m_editAllowed = false; }
    void DisableDelete() { m_deleteAllowed = false; }

private:
    // The selected row while the command is on.
    std::optional<std::size_t> RowToEdit() const;
    std::optional<std::size_t> RowToDelete() const;

    const ISiteRules& m_rights;
    std::vector<std::string> m_rows;
    std::optional<std::size_t> m_selection;
    bool m_addEnabled = true;
    bool m_editAllowed = true;
    bool m_deleteAllowed = true;
};

}  // namespace varnel
