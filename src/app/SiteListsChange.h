// A change of the site's lists that the site setup file is to keep: the operators, the departments,
// the users with the excluded PLU ranges, the user profiles and, for a change made while the links are
// stopped, the links. Unless Keep saves the site setup, the lists are put back as they were when the
// change began, which is what the file holds: no later save of the site setup, made for anything
// else, writes a change the user was told was not kept.
#pragma once

#include "settings/AccessSettings.h"
#include "settings/MasterScaleList.h"
#include "settings/OperatorList.h"
#include "settings/UserSetupList.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace varnel {

class CIdEnqLinkList;
class CMainFrame;
struct SiteSetupContents;
struct SiteSetupParts;

class SiteListsChange {
public:
    // Edited: the links are part of the change, and must not run while it lasts.
    enum class Links { Untouched, Edited };

    explicit SiteListsChange(CMainFrame& frame, Links links = Links::Untouched);
    // Puts the lists back unless they were kept.
    ~SiteListsChange();
    SiteListsChange(const SiteListsChange&) = delete;
    SiteListsChange& operator=(const SiteListsChange&) = delete;

    // Saves the site setup. False, after the save's own message, when it could not: the lists are then
    // put back at once.
    bool Keep();

    // While the change is open (neither kept nor put back), for a save of what the file keeps: `parts`
    // made to name the lists as they were when the change began, the links (when the change edits them)
    // made anew in `made`, and the users with the PLU ranges copied into `access`. False, and nothing
    // done, once the change is settled.
    bool PointAtKept(SiteSetupParts& parts, SiteSetupContents& made, AccessSettings& access);

private:
    // The links as the site setup file stores them, and their send queues, which it does not.
    struct ArchivedLinks {
        std::vector<std::uint8_t> settings;
        std::vector<std::uint8_t> queues;
        bool operator==(const ArchivedLinks&) const = default;
    };
    static ArchivedLinks Archive(CIdEnqLinkList& links);
    // Reads the links as a load of the site setup would make them.
    void LoadArchived(CIdEnqLinkList& links, const ArchivedLinks& archived) const;
    void PutBack();
    void PutBackLinks(const ArchivedLinks& before);

    CMainFrame& m_frame;
    COperatorList m_operators;
    CMasterScaleList m_departments;
    AccessSettings m_access;
    CUserSetupList m_userProfiles;
    std::optional<ArchivedLinks> m_links;
    bool m_settled = false;  // kept, or put back
};

}  // namespace varnel
