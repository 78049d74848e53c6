/*
 * Copies a scale's setup fields to and from the flat form that the dialogs edit, turning the
 * 16-bit flag words into booleans. It also maps stored family numbers, maximum description lengths
 * and price zones to and from the row indexes of their choice lists. StoreInto writes back
 * everything Of reads except the scale number. It leaves the filters and send queue alone, so
 * storing unchanged fields restores the scale's settings as they were.
 */
#include "comms/idenq/LinkScaleFields.h"

#include "comms/idenq/ScaleFamily.h"
#include "platform/TextFormat.h"
#include "settings/PriceZone.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr std::uint16_t kListedFamilies = 6;  // families 0 to 5 in the ID-ENQ dialogs
constexpr std::uint16_t kTr5400Family = 10;
constexpr std::uint16_t kKb7100Family = 12;

}  // namespace

LinkScaleFields LinkScaleFields::Of(const CLinkScale& scale)
{
    LinkScaleFields fields;
    fields.enabled = scale.m_enabled;
    fields.name = scale.m_name;
    fields.scaleNo = scale.m_scaleNo;
    fields.family = scale.m_scaleType;
    fields.priceZone = scale.m_priceZone;
    fields.machineNo = scale.m_machineNo;
    // Any non-zero flag word reads as true, and StoreInto writes it back as 1.
    fields.addOneDay = scale.m_addOneDay != 0;
    fields.maxDescLength = scale.m_maxDescLength;
    fields.tareFormat = scale.m_tareFormat;
    fields.message28 = scale.m_message28 != 0;
    fields.twoColour = scale.m_twoColour != 0;
    fields.storeNo = scale.m_storeNumber;
    return fields;
}

void LinkScaleFields::StoreInto(CLinkScale& scale) const
{
    scale.m_enabled = enabled;
    scale.m_name = name;
    scale.m_scaleType = family;
    scale.m_priceZone = priceZone;
    scale.m_machineNo = machineNo;
    scale.m_addOneDay = addOneDay ? 1 : 0;
    scale.m_maxDescLength = maxDescLength;
    scale.m_tareFormat = tareFormat;
    scale.m_message28 = message28 ? 1 : 0;
    scale.m_twoColour = twoColour ? 1 : 0;
    scale.m_storeNumber = storeNo;
}

std::vector<std::string> ScaleTypeChoices()
{
    std::vector<std::string> choices{"Default scale type"};
    // Row 0 is the default entry, so family f lands in row f + 1.
    for (std::uint16_t family = 0; family < kListedFamilies; ++family)
        choices.emplace_back(GetScaleFamilyName(family));
    return choices;
}

std::size_t ScaleTypeIndex(std::uint16_t family)
{
    // For example, family 3 is row 4, while the default 65535 and every family from 6 upward, none
    // of which is listed, show as row 0.
    return family < kListedFamilies ? family + std::size_t{1} : 0;
}

std::uint16_t FamilyOfScaleTypeIndex(std::size_t index)
{
    // Row 0 and any row past the list give the default family; row 4 gives family 3.
    return index == 0 || index > kListedFamilies ? CLinkScaleSettings::kDefaultFamily
                                                 : static_cast<std::uint16_t>(index - 1);
}

std::optional<std::size_t> NetworkModelIndex(std::uint16_t family)
{
    // The returned index is the model's row in the block link's list, found by a linear search on
    // the family.
    const auto found = std::ranges::find_if(kNetworkModels, [family](const NetworkModel& model) { return model.family == family; });
    if (found == kNetworkModels.end()) return std::nullopt;
    return static_cast<std::size_t>(found - kNetworkModels.begin());
}

// Every family other than 10 and 12 takes the box, including the default 65535.
bool BlockModelTakesAddedDay(std::uint16_t family) { return family != kTr5400Family && family != kKb7100Family; }

std::vector<std::string> MaxDescLengthChoices()
{
    return {"1000 bytes (standard)", "1500 bytes", "2000 bytes", "2050 bytes"};
}

std::size_t MaxDescLengthIndex(std::uint16_t length)
{
    // The search leaves out the last length, so any length matching none of the first three, 2050
    // included, gets the last row, index 3.
    const auto found = std::ranges::find(kMaxDescLengths.begin(), kMaxDescLengths.end() - 1, length);
    return static_cast<std::size_t>(found - kMaxDescLengths.begin());
}

std::vector<std::string> TareFormatChoices() { return {"Standard", "Divide by 10 (USA x.xxlb)"}; }

std::size_t PriceZoneChoices::IndexOf(std::uint16_t zone) const
{
    const auto found = std::ranges::find(zones, zone);
    // A zone missing from the list shows as row 0, the default zone.
    return found == zones.end() ? 0 : static_cast<std::size_t>(found - zones.begin());
}

PriceZoneChoices MakePriceZoneChoices(const CPriceZoneList* zones)
{
    PriceZoneChoices choices;
    const CPriceZoneList none;
    // A null list is treated as empty, which gives only the default row.
    const CPriceZoneList& list = zones ? *zones : none;
    choices.rows.push_back(list.GetName(CPriceZoneList::kDefaultZone));
    choices.zones.push_back(CPriceZoneList::kDefaultZone);
    for (const CPriceZone* zone : list.SortById()) {
        // Each listed zone shows its number padded to four digits, then two blanks and its name,
        // in id order after the default row.
        choices.rows.push_back(FormatText("%04.4d  %s", int{zone->m_id}, zone->m_name.c_str()));
        choices.zones.push_back(zone->m_id);
    }
    return choices;
}

}  // namespace varnel
