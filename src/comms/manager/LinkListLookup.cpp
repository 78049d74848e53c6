// The link manager's lookups of links and scales, and its counts over the selected scales.
#include "comms/manager/CommsMessages.h"
#include "comms/manager/IdEnqLinkList.h"

#include "comms/idenq/ScaleFamily.h"

#include <algorithm>
#include <optional>

namespace varnel {

// Calls visit with each link and each of its scales, in link order and then each link's own scale
// order, disabled ones included; the walks below that use it rely on this order.
template <class Visit>
void CIdEnqLinkList::ForEachScale(Visit visit) const
{
    for (const auto& link : m_links)
        for (const auto& scale : link->m_scales) visit(*link, *scale);
}

CIdEnqLink* CIdEnqLinkList::FindLink(std::uint16_t linkNo) const
{
    // The first link with a matching id wins, so a duplicate id further on is never found; no
    // match gives null.
    const auto found = std::ranges::find_if(m_links, [linkNo](const auto& link) { return link->m_linkId == linkNo; });
    return found == m_links.end() ? nullptr : found->get();
}

CLinkScale* CIdEnqLinkList::FindScale(std::uint16_t scaleNo) const
{
    // Links are searched in order and the first match is returned, so a scale number present on
    // two links resolves to the earlier link's scale.
    for (const auto& link : m_links)
        if (CLinkScale* scale = link->FindScale(scaleNo)) return scale;
    return nullptr;
}

CLinkScale* CIdEnqLinkList::FindScaleByDef(const CScaleDef& def) const
{
    // Both numbers must match: the link by its id, then the scale only within that link.
    const CIdEnqLink* link = FindLink(def.m_linkId);
    return link ? link->FindScale(def.m_scaleId) : nullptr;
}

CLinkScale* CIdEnqLinkList::FindScaleByName(std::string_view name) const
{
    for (const auto& link : m_links)
        if (CLinkScale* scale = link->FindScaleByName(name)) return scale;
    return nullptr;
}

CIdEnqLink* CIdEnqLinkList::FindLinkOfScale(std::uint16_t scaleNo) const
{
    const auto found =
        std::ranges::find_if(m_links, [scaleNo](const auto& link) { return link->FindScale(scaleNo) != nullptr; });
    return found == m_links.end() ? nullptr : found->get();
}

std::string CIdEnqLinkList::GetScaleName(std::uint16_t scaleNo) const
{
    // The two special numbers are checked before any lookup, so they name their messages even if a
    // scale carries that number; an unknown number gives an empty string.
    if (scaleNo == kAllScales) return std::string(GetMessageText(kMsgAllScales));
    if (scaleNo == kUserAdjustment) return std::string(GetMessageText(kMsgUserAdjustment));
    const CLinkScale* scale = FindScale(scaleNo);
    return scale ? scale->m_name : std::string{};
}

void CIdEnqLinkList::GetAllScaleDefs(ScaleDefs& defs) const
{
    // Appends to defs without clearing it, and includes disabled links and scales.
    ForEachScale([&](const CIdEnqLink& link, const CLinkScale& scale) { defs.emplace_back(link.m_linkId, scale.m_scaleNo); });
}

std::uint16_t CIdEnqLinkList::GetMaxDescLength() const
{
    // Only enabled links count. The optional tells "no enabled scale" apart from a longest length
    // of 0: scales of 12 and 30 give 30, a single scale of 0 gives 0, and none at all gives
    // kDefaultMaxDescLength.
    std::optional<std::uint16_t> longest;
    ForEachScale([&](const CIdEnqLink& link, const CLinkScale& scale) {
        if (link.m_enabled) longest = std::max(longest.value_or(0), scale.m_maxDescLength);
    });
    return longest.value_or(kDefaultMaxDescLength);
}

bool CIdEnqLinkList::HasAtMostOneScale() const
{
    std::size_t count = 0;
    // Counts the scales of every link, enabled or not, so having no scales at all also returns
    // true.
    for (const auto& link : m_links) count += link->m_scales.size();
    return count <= 1;
}

std::uint16_t CIdEnqLinkList::GetSingleScaleId() const
{
    // Several scales give 0, and so does having none; 0 therefore also stands for "no single
    // scale".
    if (!HasAtMostOneScale()) return 0;
    for (const auto& link : m_links)
        if (!link->m_scales.empty()) return link->m_scales.front()->m_scaleNo;
    return 0;
}

bool CIdEnqLinkList::IsAnyScaleOnline(std::uint16_t linkNo) const
{
    return std::ranges::any_of(m_links, [linkNo](const auto& link) {
        // A linkNo of 0 matches any link; disabled links never count, whatever their scales
        // report.
        return link->m_enabled && (linkNo == 0 || link->m_linkId == linkNo) && link->IsAnyScaleOnline();
    });
}

bool CIdEnqLinkList::AnyScaleEnabled(const ScaleDefs* scales) const
{
    bool found = false;
    ForEachScale([&](const CIdEnqLink& link, const CLinkScale& scale) {
        // The walk does not stop at the first match. Only an enabled scale, on an enabled link,
        // that the selection picks makes the result true.
        found |= link.m_enabled && scale.m_enabled && link.IsScaleSelected(scale, scales);
    });
    return found;
}

std::size_t CIdEnqLinkList::CountOfflineScales(const ScaleDefs* scales) const
{
    std::size_t count = 0;
    ForEachScale([&](const CIdEnqLink& link, const CLinkScale& scale) {
        if (link.m_enabled && scale.m_enabled && link.IsScaleSelected(scale, scales) && !scale.IsOnline()) ++count;
    });
    return count;
}

bool CIdEnqLinkList::AreAllScalesOnline(const ScaleDefs* scales)
{
    // Each link's job is reset before any scale is checked. If no scale passes the filters, all
    // stays true.
    for (const auto& link : m_links) link->ResetJob();
    bool all = true;
    ForEachScale([&](const CIdEnqLink& link, const CLinkScale& scale) {
        if (link.m_enabled && link.IsLinkSelected(scales) && scale.m_enabled && link.IsScaleSelected(scale, scales))
            all &= scale.IsOnline();
    });
    return all;
}

bool CIdEnqLinkList::IsDataWaiting(const ScaleDefs* scales) const { return CountScalesWithDataWaiting(scales) > 0; }

std::size_t CIdEnqLinkList::CountScalesWithDataWaiting(const ScaleDefs* scales) const
{
    std::size_t count = 0;
    for (const auto& link : m_links) {
        // Disabled links are skipped whole; each other link's queues stay locked while its scales
        // are read, and the scales' own enabled flags are not checked.
        if (!link->m_enabled) continue;
        const auto lock = link->LockQueues();
        for (const auto& scale : link->m_scales)
            if (link->IsScaleSelected(*scale, scales) && scale->HasDataWaiting()) ++count;
    }
    return count;
}

std::uint32_t CIdEnqLinkList::CountJobRecords(const ScaleDefs* scales) const
{
    std::uint32_t count = 0;
    for (const auto& link : m_links) {
        if (!link->m_enabled) continue;
        const auto lock = link->LockQueues();
        for (const auto& scale : link->m_scales)
            if (link->IsScaleSelected(*scale, scales)) count += scale->GetRecordCounter();
    }
    return count;
}

std::string CIdEnqLinkList::GetUnsentDataText() const
{
    std::string text;
    for (const auto& link : m_links) {
        if (!link->m_enabled) continue;
        const auto lock = link->LockQueues();
        for (const auto& scale : link->m_scales)
            if (scale->HasDataWaiting()) text += "\n - " + link->m_name;
    }
    return text;
}

}  // namespace varnel
