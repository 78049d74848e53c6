/*
 * Keeps the price zones in a map of owned copies keyed by Id. Copying clones each zone, and
 * loading drops null entries and the entry under key 0, so zone 0 is never held and only appears
 * through the "Use Defaults" text in names and combo rows. The list and combo rows follow
 * SortById, so they are ordered by each zone's own Id, while Print walks the map in key order.
 */
#include "settings/PriceZone.h"

#include "platform/ArchiveCollections.h"
#include "platform/ArchiveExchange.h"
#include "platform/TextFormat.h"
#include "settings/SettingsMessages.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr MessageId kMsgUseDefaults = 16427;

}  // namespace

VARNEL_IMPLEMENT_SERIAL(CPriceZone, 1)
VARNEL_IMPLEMENT_SERIAL(CPriceZoneList, 1)

void CPriceZone::Serialize(CArchive& ar) { Exchange(ar, m_name, m_id); }

CPriceZoneList::CPriceZoneList(const CPriceZoneList& other) : CObject(other) { *this = other; }

CPriceZoneList& CPriceZoneList::operator=(const CPriceZoneList& other)
{
    if (this == &other) return *this;
    m_zones.clear();
    // Each zone is cloned under the same key as in `other`, so the two lists share no zone object.
    for (const auto& [id, zone] : other.m_zones) m_zones[id] = std::make_unique<CPriceZone>(*zone);
    return *this;
}

void CPriceZoneList::Serialize(CArchive& ar)
{
    SerializeMapWordToOb(ar, m_zones);
    if (ar.IsStoring()) return;
    // Only the map key is checked against zone 0; a null entry would break Find, SortById and
    // Print, which dereference every entry.
    std::erase_if(m_zones, [](const auto& entry) { return !entry.second || entry.first == kDefaultZone; });
}

bool CPriceZoneList::SetZone(std::uint16_t id, std::string name)
{
    if (id == kDefaultZone) return false;
    // A fresh object replaces any zone already under this id, destroying it along with any pointer
    // taken from it earlier.
    m_zones[id] = std::make_unique<CPriceZone>(id, std::move(name));
    return true;
}

const CPriceZone* CPriceZoneList::Find(std::uint16_t id) const
{
    const auto found = m_zones.find(id);
    return found == m_zones.end() ? nullptr : found->second.get();
}

std::string CPriceZoneList::GetName(std::uint16_t id) const
{
    if (id == kDefaultZone) return std::string(GetMessageText(kMsgUseDefaults));
    if (const CPriceZone* zone = Find(id)) return zone->m_name;
    // For example, an unstored id 7 gives the label text followed by " 0007".
    return std::string(GetMessageText(kMsgPriceZoneLabel)) + FormatText(" %04.4d", int{id});
}

std::vector<const CPriceZone*> CPriceZoneList::SortById() const
{
    // By the zones' own Ids, which a list read from a file may hold under other keys.
    std::vector<const CPriceZone*> sorted;
    for (const auto& entry : m_zones) sorted.push_back(entry.second.get());
    // The sort is stable, so zones with equal Ids keep their map key order.
    std::ranges::stable_sort(sorted, {}, &CPriceZone::m_id);
    return sorted;
}

FieldChoices CPriceZoneList::FillListBox(std::uint16_t selectedId) const { return FillCombo(selectedId, false); }

FieldChoices CPriceZoneList::FillCombo(std::uint16_t selectedId, bool withDefault) const
{
    FieldChoices choices;
    if (m_zones.empty()) return choices;
    // Zone 0 is never stored, so with the default row it is selected as the first row.
    if (withDefault) choices.items.emplace_back(GetMessageText(kMsgUseDefaults));
    for (const CPriceZone* zone : SortById()) {
        // The index is the row count before the push, so it counts the default row: with the
        // default row, zones 2 and 5, and `selectedId` 5, the rows are "Use Defaults", "0002 …",
        // "0005 …" and row 2 is selected.
        if (zone->m_id == selectedId) choices.selected = choices.items.size();
        choices.items.push_back(FormatText("%04.4d  %s", int{zone->m_id}, zone->m_name.c_str()));
    }
    // An unmatched id, including 0, selects row 0: the default row when present, else the lowest
    // Id.
    if (!choices.selected) choices.selected = 0;
    return choices;
}

void CPriceZoneList::Print(std::string& out) const
{
    if (m_zones.empty()) return;
    out += "  Price Zones:\r\n";
    for (const auto& [key, zone] : m_zones)
        out += FormatText("    Id: %04.4d  Name: %s\r\n", int{zone->m_id}, zone->m_name.c_str());
}

}  // namespace varnel
