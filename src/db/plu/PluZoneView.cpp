// The PLU as the scales of a price zone see it: the PLU row with the zone's values of the price-zone
// table put over a copy of it, built in the builder's scratch row under the build lock.
#include "db/plu/PluDefTb.h"

#include "db/store/ObjDatabase.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluPriceZoneTb.h"

#include <algorithm>

namespace varnel {

CPluPriceZoneTb* CPluDefTb::GetPriceZoneTable() const
{
    CObjDatabase* database = GetDatabase();
    return database ? dynamic_cast<CPluPriceZoneTb*>(database->GetTable(CPluPriceZoneTb::kTableNo)) : nullptr;
}

const CPluDefRec& CPluDefTb::GetZonePlu(const BuildLock& lock, const CPluDefRec& row, std::uint16_t zone)
{
    CPluPriceZoneTb* zones = GetPriceZoneTable();
    PriceZoneEntries entries;
    if (!zones || !zones->LoadZoneEntriesFromIndex(row.GetKey(), zone, entries)) return row;
    return GetZonePlu(lock, row, zone, entries);
}

const CPluDefRec& CPluDefTb::GetZonePlu(const BuildLock& lock, const CPluDefRec& row, std::uint16_t zone,
                                        const PriceZoneEntries& entries)
{
    const auto inZone = [zone](const PriceZoneEntry& entry) { return entry.zone == zone; };
    if (zone == 0 || std::ranges::none_of(entries, inZone)) return row;
    CPluDefRec& scratch = GetScratchRow(lock);
    scratch = row;
    scratch.SetHeader(kTableNo, kPluDataRoom, kPluDataRoom, row.GetKey());
    for (const PriceZoneEntry& entry : entries)
        if (inZone(entry)) (void)SetPluFieldValue(scratch, entry.fieldNo, entry.value);
    return scratch;
}

const CPluDefRec& CPluDefTb::GetCurrentZonePlu(const BuildLock& lock, const CPluDefRec& row)
{
    const CGeneralSetup& setup = GetRoles().Setup();
    const std::uint16_t current = GetScratch(lock).priceZone;
    const std::uint16_t zone = setup.IsHeadOfficeMode() && current != 0 ? current : setup.GetLocalPriceZone();
    return zone == 0 ? row : GetZonePlu(lock, row, zone);
}

}  // namespace varnel
