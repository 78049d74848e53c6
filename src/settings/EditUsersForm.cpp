// The user and profile lists' rules.
#include "settings/EditUsersForm.h"

#include "platform/UserPrompt.h"
#include "settings/SettingsMessages.h"
#include "settings/UserSetupList.h"

#include <memory>

namespace varnel {

// Rows follow list order with the first row selected; SetupPermissions ties the list's enabling to
// the site's rights.
EditUsersForm::EditUsersForm(CUserSetupList& users, SettingsListChanges& changes, const UserSheetSite& site)
    : SettingsListForm(Rule::SetupPermissions, site.rights), m_users(users), m_changes(changes), m_site(site)
{
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < users.GetCount(); ++i) rows.push_back(RowText(users.GetAt(i)));
    SetRows(std::move(rows), 0);
}

std::string EditUsersForm::GetTitle() const
{
    return m_site.profileMode ? std::string(GetMessageText(kMsgProfilesTitle)) : "Edit User Settings";
}

std::string EditUsersForm::RowText(const CUserSetup& user) const
{
    // The current user is matched by address, and only in users mode does it get the "*" marker.
    return NameRow(user.m_name, !m_site.profileMode && &user == m_users.GetCurrentUser(), m_site.chars);
}

bool EditUsersForm::EditUser(CUserSetup& user)
{
    // Without a UI no edit can succeed, so Add and EditRow do nothing.
    return m_ui != nullptr &&
           EditUserSetup(user, m_site, [this](EditUserForm& sheet) { return m_ui->RunUserSheet(sheet); });
}

bool EditUsersForm::AnyAdministrator() const
{
    for (std::size_t i = 0; i < m_users.GetCount(); ++i)
        if (IsSetupAdministrator(m_users.GetAt(i))) return true;
    return false;
}

void EditUsersForm::MakeAdministrator(CUserSetup& user, MessageId message) const
{
    ShowMessage(message);
    // Adds view and update to the setup table and keeps its other bits.
    user.m_tablePermission[kSetupTable] |= AccessView | AccessUpdate;
}

void EditUsersForm::Log(bool deleted, const CUserSetup& user)
{
    // The name is prefixed with a space to fit the log line's " %s".
    const MessageId subject = m_site.profileMode ? kMsgProfile : kMsgUser;
    if (deleted) m_changes.Deleted(subject, " " + user.m_name);
    else m_changes.Modified(subject, " " + user.m_name);
}

void EditUsersForm::Add()
{
    if (!IsAddEnabled()) return;
    auto user = std::make_unique<CUserSetup>();
    if (!m_site.profileMode && m_site.profiles.GetCount() > 0 && m_ui != nullptr) {
        PickerForm picker = MakeUserProfilePicker(m_site.profiles, nullptr);
        if (m_ui->RunProfilePicker(picker))
            if (const auto chosen = picker.GetChosenIndex()) *user = m_site.profiles.GetAt(*chosen);
    }
    // Taken before the edit, so only a new user added to a list with no administrator is forced to
    // become one.
    const bool hadAdministrator = AnyAdministrator();
    // A nameless user brings up 61318 and the sheet again; cancelling at any point drops the new
    // user.
    for (;;) {
        if (!EditUser(*user)) return;
        if (!user->m_name.empty()) break;
        ShowMessage(kMsgNameRequired);
    }
    if (!m_site.profileMode && !hadAdministrator && !IsSetupAdministrator(*user)) {
        MakeAdministrator(*user, kMsgNeedAdministrator);
        // The user sees the restored rights; whatever this edit does, the rights stay.
        (void)EditUser(*user);
        // If the second edit strips the rights, they are restored without another edit.
        if (!IsSetupAdministrator(*user)) MakeAdministrator(*user, kMsgNeedAdministrator);
    }
    Log(false, *user);
    AppendRow(RowText(*user));
    // The row and the user are both appended at the end, so row numbers keep matching list
    // indices.
    m_users.Add(std::move(user));
}

void EditUsersForm::EditRow(std::size_t row)
{
    CUserSetup& user = m_users.GetAt(row);
    if (!EditUser(user)) return;
    if (!m_site.profileMode) {
        if (&user == m_users.GetCurrentUser() && !IsSetupAdministrator(user))
            MakeAdministrator(user, kMsgKeepOwnSetupRights);
        // Checked over every user after this edit; when nobody qualifies, the user just edited
        // gets the rights.
        if (!AnyAdministrator()) MakeAdministrator(user, kMsgNeedAdministrator);
    }
    SetRow(row, RowText(user));
    Log(false, user);
}

void EditUsersForm::DeleteRow(std::size_t row)
{
    if (!m_site.profileMode && &m_users.GetAt(row) == m_users.GetCurrentUser()) {
        ShowMessage(kMsgDeleteSelf);
        return;
    }
    if (ShowMessage(kMsgDeleteUser, MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes) return;
    // Logged before RemoveAt, while the user is still in the list.
    Log(true, m_users.GetAt(row));
    m_users.RemoveAt(row);
    RemoveRow(row);
}

SettingsListForm::End EditUsersForm::RemoveAll()
{
    if (!IsRemoveAllVisible() || !IsRemoveAllEnabled()) return End::Stay;
    if (ShowMessage(kMsgRemoveAll, MessageButtons::OkCancel, MessageIcon::Warning) != MessageAnswer::Ok)
        return End::Stay;
    // Each user is logged before the list is emptied, and the list is left with no selection.
    for (std::size_t i = 0; i < m_users.GetCount(); ++i) Log(true, m_users.GetAt(i));
    m_users.RemoveAll();
    SetRows({}, std::nullopt);
    return End::Ok;
}

}  // namespace varnel
