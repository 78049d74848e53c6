// Users for the tests of what rights allow: one with every right, and that user logged in alone as
// the menus' state holds the current user.
#pragma once

#include "settings/UserSetupList.h"

#include <functional>
#include <memory>
#include <string>

namespace varnel::test {

// Every right but restricted access and the tie to one database, every table permission; then
// `change` takes some away.
inline CUserSetup UserWithEveryRight(const std::string& name, const std::function<void(CUserSetup&)>& change = {})
{
    CUserSetup user;
    user.m_name = name;
    user.m_rights.fill(1);
    user.m_rights[RightRestrictedAccess] = 0;
    user.m_rights[RightTiedToDatabase] = 0;
    user.m_tablePermission.fill(AccessView | AccessUpdate | AccessDelete);
    if (change) change(user);
    return user;
}

inline CUserSetupList LoggedInUser(const std::function<void(CUserSetup&)>& change = {})
{
    CUserSetupList users;
    users.Add(std::make_unique<CUserSetup>(UserWithEveryRight("Ann", change)));
    users.SetCurrentUser(0);
    return users;
}

}  // namespace varnel::test
