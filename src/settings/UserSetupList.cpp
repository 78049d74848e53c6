/*
 * Owns the users in order and keeps `m_current`, a pointer to the logged-in user or null, which
 * every per-user query reads. Copying carries the current user over by index, loading carries it
 * by name, and removing that user clears the pointer. With no current user, HasTableAccess allows
 * everything and the other getters return empty values.
 */
#include "settings/UserSetupList.h"

#include "db/plu/DbMessages.h"
#include "db/site/SiteRules.h"
#include "platform/ArchiveCollections.h"
#include "platform/UserPrompt.h"
#include "settings/MasterScaleList.h"

#include <algorithm>

namespace varnel {
namespace {
}

VARNEL_IMPLEMENT_SERIAL(CUserSetupList, 1)

CUserSetupList::CUserSetupList(const CUserSetupList& other) : CObject(other) { *this = other; }

CUserSetupList& CUserSetupList::operator=(const CUserSetupList& other)
{
    if (this == &other) return *this;
    // The index is taken from `other` so that `m_current` can point at the copy at the same place
    // in this list.
    const std::optional<std::size_t> current = other.GetCurrentIndex();
    m_users.clear();
    for (const auto& user : other.m_users) m_users.push_back(std::make_unique<CUserSetup>(*user));
    m_current = current ? m_users[*current].get() : nullptr;
    return *this;
}

CUserSetup& CUserSetupList::Add(std::unique_ptr<CUserSetup> user)
{
    m_users.push_back(std::move(user));
    return *m_users.back();
}

void CUserSetupList::RemoveAt(std::size_t index)
{
    // The pointer is cleared before the erase destroys the user, so it never dangles.
    if (m_users.at(index).get() == m_current) m_current = nullptr;
    m_users.erase(m_users.begin() + static_cast<std::ptrdiff_t>(index));
}

void CUserSetupList::RemoveAll()
{
    m_current = nullptr;
    m_users.clear();
}

std::optional<std::size_t> CUserSetupList::GetCurrentIndex() const
{
    const auto it = std::ranges::find_if(m_users, [this](const auto& user) { return user.get() == m_current; });
    if (m_current == nullptr || it == m_users.end()) return std::nullopt;
    return static_cast<std::size_t>(it - m_users.begin());
}

void CUserSetupList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        SerializeObjectList(ar, m_users);
        // The current user is stored by name, as an empty string when there is none; on load, an
        // empty name selects no one.
        ar << (m_current != nullptr ? std::string_view(m_current->m_name) : std::string_view{});
        return;
    }
    // Read into a fresh list, taken only when the whole of it read: a damaged archive leaves the
    // users and the current user as they were.
    std::vector<std::unique_ptr<CUserSetup>> users;
    SerializeObjectList(ar, users);
    std::string currentName;
    ar >> currentName;
    if (!ar.Ok()) return;
    RemoveAll();
    m_users = std::move(users);
    // Null entries are dropped, so every later `user->` dereference has an object.
    std::erase(m_users, nullptr);
    const auto it = std::ranges::find_if(m_users, [&](const auto& user) { return user->m_name == currentName; });
    // The first user with that name becomes current; if no user has it, RemoveAll has already left
    // no current user.
    if (!currentName.empty() && it != m_users.end()) m_current = it->get();
}

bool CUserSetupList::LogInAs(std::string_view name, std::string_view password)
{
    // Name and password must both match exactly, and the first match wins; a failed login keeps
    // the previous current user.
    const auto it = std::ranges::find_if(
        m_users, [&](const auto& user) { return user->m_name == name && user->m_password == password; });
    if (it == m_users.end()) return false;
    m_current = it->get();
    return true;
}

std::string CUserSetupList::GetDatabase(CMasterScaleList& departments) const
{
    if (m_current == nullptr) return {};
    // Without departments, the user's own database is used. With departments, a user with
    // department 0 gets none, and any other department is made current in `departments` as a side
    // effect.
    if (departments.GetDepartments().empty()) return m_current->m_database;
    if (m_current->m_department == 0) return {};
    departments.SetCurrent(m_current->m_department);
    return departments.GetCurrentDatabase();
}

void CUserSetupList::RememberWorkplace(std::optional<std::uint16_t> currentDepartment, const std::string& databasePath)
{
    const std::optional<std::size_t> index = GetCurrentIndex();
    if (!index) return;
    CUserSetup& user = *m_users[*index];
    // A user tied to a database keeps the stored workplace. Otherwise the department changes only
    // when one is given, but the database path is always replaced.
    if (user.HasRight(RightTiedToDatabase)) return;
    if (currentDepartment) user.m_department = *currentDepartment;
    user.m_database = databasePath;
}

bool CUserSetupList::HasTableAccess(std::size_t table, std::uint8_t mask) const
{
    if (m_current == nullptr) return true;
    // Table numbers from 92 up are refused. The mask passes when any of its bits is set, so
    // AccessUpdate | AccessDelete needs only one of them.
    return table < kPermissionTables && (m_current->m_tablePermission[table] & mask) != 0;
}

bool CUserSetupList::HasPluProfile() const
{
    return m_current != nullptr && m_current->m_useProfile != 0 && !m_current->m_profileFile.empty();
}

std::string CUserSetupList::GetPluProfile() const { return m_current != nullptr ? m_current->m_profileFile : ""; }

const std::vector<std::uint16_t>* CUserSetupList::GetFieldList() const
{
    // The pointer is into the current user's object and stays valid only while that user remains
    // in the list.
    return m_current != nullptr ? &m_current->m_fieldFlags : nullptr;
}

bool CheckUserPermission(const ISiteRules& rights, std::size_t table, std::uint8_t mask, bool showMessage)
{
    const bool allowed = rights.HasTableAccess(table, mask);
    if (!allowed && showMessage) ShowMessage(kMsgUserNotAllowed, MessageButtons::Ok);
    return allowed;
}

}  // namespace varnel
