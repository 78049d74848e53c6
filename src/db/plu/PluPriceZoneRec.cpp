/*
 * Reads and edits one price-zone row's bytes in place: the entry at place i starts at byte i×8 and
 * the PLU number sits at byte 128. Counting, collecting, setting and marking look only at the
 * entries before the first zone 0, so that zero acts as the list's end. Removal has two stages:
 * MarkEntries sets a chosen entry's field number to 0, and the Remove methods then run
 * RemoveUnknownZones. That call walks the list and moves the later entries up over each entry it
 * drops.
 */
#include "db/plu/PluPriceZoneRec.h"

#include "db/plu/PluDefRec.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluPriceZoneTb.h"
#include "platform/ByteOrder.h"

#include <array>

namespace varnel {
namespace {

// 16 entries of 8 bytes fill bytes 0 to 127, which is why the PLU number starts at 128.
constexpr std::size_t kEntryBytes = 8;
constexpr std::size_t kPluNumberOffset = 128;

}  // namespace

std::uint32_t CPluPriceZoneRec::GetPluNumber() const { return LoadLe32(m_data.data() + kPluNumberOffset); }

void CPluPriceZoneRec::SetPluNumber(std::uint32_t pluNumber) { StoreLe32(m_data.data() + kPluNumberOffset, pluNumber); }

PriceZoneEntry CPluPriceZoneRec::GetEntry(std::size_t place) const
{
    const std::uint8_t* p = m_data.data() + place * kEntryBytes;
    // The value is stored as unsigned 32 bits and cast back, so the bytes FF FF FF FF read as -1.
    return {LoadLe16(p), LoadLe16(p + 2), static_cast<std::int32_t>(LoadLe32(p + 4))};
}

void CPluPriceZoneRec::SetEntry(std::size_t place, const PriceZoneEntry& entry)
{
    std::uint8_t* p = m_data.data() + place * kEntryBytes;
    StoreLe16(p, entry.zone);
    StoreLe16(p + 2, entry.fieldNo);
    StoreLe32(p + 4, static_cast<std::uint32_t>(entry.value));
}

std::size_t CPluPriceZoneRec::CountEntries() const
{
    std::size_t count = 0;
    while (count < kEntryCount && GetEntry(count).zone != 0) ++count;
    return count;
}

bool CPluPriceZoneRec::CollectZoneEntries(std::uint16_t zone, const FieldDefSet& fields,
                                          PriceZoneEntries& entries) const
{
    for (std::size_t i = 0, n = CountEntries(); i < n; ++i) {
        const PriceZoneEntry entry = GetEntry(i);
        if (entry.zone == zone && IsPriceZoneField(fields, entry.fieldNo)) entries.push_back(entry);
    }
    // The result looks at the whole list, so a list that was not empty before the call gives true
    // even when this row adds nothing.
    return !entries.empty();
}

bool CPluPriceZoneRec::CollectFieldEntries(std::uint16_t fieldNo, PriceZoneEntries& entries) const
{
    for (std::size_t i = 0, n = CountEntries(); i < n; ++i)
        if (const PriceZoneEntry entry = GetEntry(i); entry.fieldNo == fieldNo) entries.push_back(entry);
    return !entries.empty();
}

bool CPluPriceZoneRec::CollectAllEntries(PriceZoneEntries& entries) const
{
    for (std::size_t i = 0, n = CountEntries(); i < n; ++i) entries.push_back(GetEntry(i));
    return !entries.empty();
}

bool CPluPriceZoneRec::RemoveUnknownZones(const ISiteRules& site, const FieldDefSet& fields)
{
    if (!site.HasPriceZones()) {
        // Only the first zone is cleared: it ends the list.
        if (GetEntry(0).zone == 0) return false;
        StoreLe16(m_data.data(), 0);
        return true;
    }
    bool changed = false;
    // The index moves on only past a kept entry, so each dropped entry costs one shift of every
    // later place.
    for (std::size_t i = 0; i < kEntryCount;) {
        const PriceZoneEntry entry = GetEntry(i);
        if (entry.zone == 0) break;
        if (site.IsPriceZoneDefined(entry.zone) && IsPriceZoneField(fields, entry.fieldNo)) {
            ++i;
            continue;
        }
        // The later entries move up one place and the place freed at the end becomes unused; the same
        // place is looked at again.
        for (std::size_t j = i + 1; j < kEntryCount; ++j) SetEntry(j - 1, GetEntry(j));
        // After the shift, the last place is set to zone 0, so the entries in use stay contiguous.
        StoreLe16(m_data.data() + (kEntryCount - 1) * kEntryBytes, 0);
        changed = true;
    }
    return changed;
}

template <class Pred>
bool CPluPriceZoneRec::MarkEntries(Pred matches)
{
    bool marked = false;
    for (std::size_t i = 0, n = CountEntries(); i < n; ++i) {
        PriceZoneEntry entry = GetEntry(i);
        // Entries already marked are skipped, so the result reports only new marks.
        if (entry.fieldNo == 0 || !matches(i, entry)) continue;
        entry.fieldNo = 0;
        SetEntry(i, entry);
        marked = true;
    }
    return marked;
}

bool CPluPriceZoneRec::RemoveZone(std::uint16_t zone, const ISiteRules& site, const FieldDefSet& fields)
{
    if (zone == 0) return false;
    const bool marked = MarkEntries([&](std::size_t, const PriceZoneEntry& entry) { return entry.zone == zone; });
    // RemoveUnknownZones runs even when nothing was marked, so true can also come from entries it
    // drops itself.
    return RemoveUnknownZones(site, fields) || marked;
}

bool CPluPriceZoneRec::RemoveDuplicateEntries(const ISiteRules& site, const FieldDefSet& fields)
{
    // Found before anything is marked, since marking changes the field numbers compared.
    std::array<bool, kEntryCount> repeated{};
    for (std::size_t i = 1, n = CountEntries(); i < n; ++i) {
        const PriceZoneEntry entry = GetEntry(i);
        // The search stops at the first earlier match. For example, zone 2 field 5 at places 1 and
        // 4 marks only place 4.
        for (std::size_t earlier = 0; earlier < i && !repeated[i]; ++earlier) {
            const PriceZoneEntry first = GetEntry(earlier);
            repeated[i] = first.zone == entry.zone && first.fieldNo == entry.fieldNo;
        }
    }
    if (!MarkEntries([&](std::size_t place, const PriceZoneEntry&) { return repeated[place]; })) return false;
    (void)RemoveUnknownZones(site, fields);
    return true;
}

bool CPluPriceZoneRec::RemoveBaseValueEntries(const CPluDefRec& plu, const ISiteRules& site,
                                              const FieldDefSet& fields)
{
    const bool marked = MarkEntries([&](std::size_t, const PriceZoneEntry& entry) {
        // Compared with the PLU's current value of that field, read through GetPluFieldValue.
        return entry.value == GetPluFieldValue(plu, entry.fieldNo);
    });
    if (!marked) return false;
    (void)RemoveUnknownZones(site, fields);
    return true;
}

bool CPluPriceZoneRec::SetValue(const PriceZoneEntry& entry)
{
    for (std::size_t i = 0, n = CountEntries(); i < n; ++i) {
        PriceZoneEntry present = GetEntry(i);
        // Only the first entry with that zone and field changes; a later duplicate keeps its old
        // value.
        if (present.zone != entry.zone || present.fieldNo != entry.fieldNo) continue;
        present.value = entry.value;
        SetEntry(i, present);
        return true;
    }
    return false;
}

bool CPluPriceZoneRec::AddEntry(const PriceZoneEntry& entry)
{
    const std::size_t used = CountEntries();
    // Otherwise the entry goes at the first zone-0 place, so it becomes the new end of the list.
    if (used == kEntryCount) return false;
    SetEntry(used, entry);
    return true;
}

}  // namespace varnel
