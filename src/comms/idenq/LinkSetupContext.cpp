/*
 * Gives the link setup context a default setup when it has none, writes setup-change lines only
 * when a change list is present, and keeps the scale-number map that new scales take free numbers
 * from.
 */
#include "comms/idenq/LinkSetupContext.h"

#include "platform/TextFormat.h"
#include "settings/SettingsListChanges.h"

namespace varnel {

const CGeneralSetup& LinkSetupContext::Setup() const
{
    static const CGeneralSetup defaults;
    return setup ? *setup : defaults;
}

void LinkSetupContext::LogSetupModified(std::uint32_t subject, const std::string& detail) const
{
    if (changes) changes->Modified(subject, FormatText(" %s", detail.c_str()));
}

void MarkScaleNumber(ScaleNumberMap& map, std::uint16_t scaleNo)
{
    // Growing to scaleNo + 1 makes index scaleNo valid, and the new entries are false: a map of
    // size 3 marked with 5 grows to size 6, leaving 3 and 4 free.
    if (map.size() <= scaleNo) map.resize(scaleNo + std::size_t{1}, false);
    map[scaleNo] = true;
}

std::uint16_t LowestFreeScaleNumber(const ScaleNumberMap& map)
{
    for (std::size_t number = 1; number < map.size(); ++number)
        if (!map[number]) return static_cast<std::uint16_t>(number);
    // Number 0 is never given out. A map {false, true, true} finds no gap and returns 3; an empty
    // map returns 1.
    return static_cast<std::uint16_t>(map.size() < 1 ? 1 : map.size());
}

}  // namespace varnel
