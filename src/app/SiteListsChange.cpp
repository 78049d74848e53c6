// The site's lists kept in the site setup file, or put back.
#include "app/SiteListsChange.h"

#include "app/MainFrame.h"

namespace varnel {

SiteListsChange::SiteListsChange(CMainFrame& frame)
    : m_frame(frame), m_operators(frame.Operators()), m_departments(frame.Departments()), m_access(frame.Access()),
      m_userProfiles(frame.UserProfiles())
{
}

SiteListsChange::~SiteListsChange()
{
    if (!m_settled) PutBack();
}

bool SiteListsChange::Keep()
{
    m_settled = true;
    if (m_frame.SaveSiteSetup(m_frame.GetSiteSetupPath())) return true;
    PutBack();
    return false;
}

void SiteListsChange::PutBack()
{
    m_settled = true;
    m_frame.Operators() = m_operators;
    m_frame.Departments() = m_departments;
    m_frame.Access() = m_access;
    m_frame.UserProfiles() = m_userProfiles;
}

}  // namespace varnel
