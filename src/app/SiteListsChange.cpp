// The site's lists kept in the site setup file, or put back.
#include "app/SiteListsChange.h"

#include "app/MainFrame.h"
#include "app/SetupContents.h"
#include "platform/Archive.h"
#include "settings/SetupFormat.h"

#include <cassert>

namespace varnel {

SiteListsChange::SiteListsChange(CMainFrame& frame, Links links)
    : m_frame(frame), m_operators(frame.Operators()), m_departments(frame.Departments()), m_access(frame.Access()),
      m_userProfiles(frame.UserProfiles())
{
    if (links == Links::Edited) {
        assert(!frame.Links().IsStarted());
        m_links = Archive(frame.Links());
    }
    frame.ChangeOpened(*this);
}

SiteListsChange::~SiteListsChange()
{
    if (!m_settled) PutBack();
    m_frame.ChangeClosed(*this);
}

bool SiteListsChange::Keep()
{
    m_settled = true;
    if (m_frame.SaveSiteSetup(m_frame.GetSiteSetupPath())) return true;
    PutBack();
    return false;
}

SiteListsChange::ArchivedLinks SiteListsChange::Archive(CIdEnqLinkList& links)
{
    CArchive settings = CArchive::Storing();
    links.Serialize(settings);
    CArchive queues = CArchive::Storing();
    links.SerializeSendQueues(queues);
    return {settings.TakeBytes(), queues.TakeBytes()};
}

bool SiteListsChange::PointAtKept(SiteSetupParts& parts, SiteSetupContents& made, AccessSettings& access)
{
    if (m_settled) return false;
    parts.operators = &m_operators;
    parts.departments = &m_departments;
    parts.userProfiles = &m_userProfiles;
    if (m_links) {
        LoadArchived(made.links, *m_links);
        parts.links = &made.links;
    }
    access = m_access;
    return true;
}

void SiteListsChange::PutBack()
{
    m_settled = true;
    m_frame.Operators() = m_operators;
    m_frame.Departments() = m_departments;
    m_frame.Access() = m_access;
    m_frame.UserProfiles() = m_userProfiles;
    if (m_links) PutBackLinks(*m_links);
}

void SiteListsChange::PutBackLinks(const ArchivedLinks& before)
{
    CIdEnqLinkList& links = m_frame.Links();
    // Links the change left alone keep their objects.
    if (Archive(links) == before) return;
    LoadArchived(links, before);
}

void SiteListsChange::LoadArchived(CIdEnqLinkList& links, const ArchivedLinks& archived) const
{
    // Read as the site setup is read, so that each link is as a load of the file would make it.
    SetupFileContext context;
    context.textRules = m_frame.GetTextRules();
    context.maxCommsLogSize = m_frame.GetGeneralSetup().m_maxCommsLogSize;
    CArchive settings = CArchive::Loading(archived.settings);
    settings.SetContext(&context);
    links.Serialize(settings);
    CArchive queues = CArchive::Loading(archived.queues);
    links.SerializeSendQueues(queues);
    // What was written a moment ago reads back whole.
    assert(settings.Ok() && queues.Ok());
}

}  // namespace varnel
