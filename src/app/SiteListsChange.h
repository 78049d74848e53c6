// A change of the site's lists that the site setup file is to keep: the operators, the departments,
// the users with the excluded PLU ranges and the user profiles. Unless Keep saves the site setup, the
// lists are put back as they were when the change began, which is what the file holds: no later save
// of the site setup, made for anything else, writes a change the user was told was not kept.
#pragma once

#include "settings/AccessSettings.h"
#include "settings/MasterScaleList.h"
#include "settings/OperatorList.h"
#include "settings/UserSetupList.h"

namespace varnel {

class CMainFrame;

class SiteListsChange {
public:
    explicit SiteListsChange(CMainFrame& frame);
    // Puts the lists back unless they were kept.
    ~SiteListsChange();
    SiteListsChange(const SiteListsChange&) = delete;
    SiteListsChange& operator=(const SiteListsChange&) = delete;

    // Saves the site setup. False, after the save's own message, when it could not: the lists are then
    // put back at once.
    bool Keep();

private:
    void PutBack();

    CMainFrame& m_frame;
    COperatorList m_operators;
    CMasterScaleList m_departments;
    AccessSettings m_access;
    CUserSetupList m_userProfiles;
    bool m_settled = false;  // kept, or put back
};

}  // namespace varnel
