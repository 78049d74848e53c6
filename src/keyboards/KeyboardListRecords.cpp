// The keyboard list's walks of key and clear jobs.
#include "keyboards/KeyboardList.h"

#include "db/records/ScaleRecordOut.h"
#include "keyboards/KeyboardRecords.h"

#include <algorithm>

namespace varnel {
namespace {

// The low 16 bits of a key cursor hold the cell; the bits from kKeyboardShift up hold the keyboard
// number, as CursorOf packs them.
constexpr std::uint32_t kCellMask = 0xFFFF;
// A unit family's walk covers this many keyboards from the unit's first: unit 2 spans keyboards
// 101 to 131.
constexpr std::uint16_t kUnitKeyboards = 31;

KeyCursor CursorOf(std::uint32_t keyboard, std::size_t cell)
{
    return static_cast<KeyCursor>((static_cast<std::uint64_t>(keyboard) << kKeyboardShift) | cell);
}

// The first keyboard of a unit: (unit - 1) x 100 + 1.
std::uint32_t FirstOfUnit(std::uint16_t unit) { return static_cast<std::uint32_t>(unit) * 100 - 99; }

}  // namespace

// With exactly one keyboard in the list, that keyboard serves every scale whose family its type
// suits, whatever the scale's number; with none or several, only the keyboard numbered `scaleId`
// is found.
const CKeyboard* CKeyboardList::KeyboardOfScale(const Map& keyboards, std::uint16_t scaleId, std::uint16_t family)
{
    if (keyboards.size() == 1) {
        const CKeyboard* only = keyboards.begin()->second.get();
        return only->IsScaleFamilyCompatible(family) ? only : nullptr;
    }
    return FindIn(keyboards, scaleId);
}

// Each call returns the next key record at or after `cursor` and no later than `last`, and leaves
// `cursor` one past the cell it sent, so the caller repeats the call until it returns false.
bool CKeyboardList::GetNextKeyRecord(const KeyboardJobSite& site, IEventLog& log, KeyCursor& cursor,
                                     std::uint32_t last, ScaleRecordOut& out, KeyCursor& key) const
{
    const KeyboardRecordSite records = KeyboardRecordSiteOf(site.scale, site.rules);
    const Snapshot keyboards = ForWalk(out);
    // A negative cursor starts the walk over.
    if (cursor < 0) cursor = 0;
    auto keyboardNo = static_cast<std::uint32_t>(cursor >> kKeyboardShift);
    std::size_t cell = static_cast<std::uint32_t>(cursor) & kCellMask;
    const bool unitFamily = IsUnitFamily(records.family);
    // Unit 0 has no keyboards: FirstOfUnit would wrap below zero.
    if (unitFamily && site.linkId == 0) return false;
    const std::uint32_t own = unitFamily ? FirstOfUnit(site.linkId) : site.scale.m_scaleNo;
    // A cursor below the scale's own range jumps to its first cell: for unit 2 a cursor of 0
    // starts at keyboard 101, cell 0.
    if (keyboardNo < own) {
        keyboardNo = own;
        cell = 0;
    }
    // A plain family has one keyboard, numbered as the scale, so a cursor past it means the walk
    // is done.
    if (!unitFamily && keyboardNo > own) return false;
    for (;;) {
        if (CursorOf(keyboardNo, cell) > KeyCursor{last}) return false;
        const CKeyboard* keyboard = nullptr;
        if (unitFamily) {
            // A missing keyboard within a unit is passed over rather than ending the walk; only
            // the 31-keyboard limit ends it.
            if (keyboardNo - own >= kUnitKeyboards) return false;
            keyboard = FindIn(*keyboards, static_cast<std::uint16_t>(keyboardNo));
        } else {
            keyboard = KeyboardOfScale(*keyboards, site.scale.m_scaleNo, records.family);
            if (!keyboard) return false;
        }
        cell = keyboard ? keyboard->NextKeyCell(cell) : kKeyCells;
        if (cell >= kKeyCells) {
            if (!unitFamily) return false;
            ++keyboardNo;  // the unit's next keyboard
            cell = 0;
            continue;
        }
        const KeyCursor at = CursorOf(keyboardNo, cell);
        if (at > KeyCursor{last}) return false;
        // The cursor moves past this cell before encoding, so a refused cell is not offered again
        // on the next call.
        cursor = at + 1;
        if (EncodeKeyRecord(records, *keyboard, site.types, static_cast<std::uint16_t>(keyboardNo), cell, out)) {
            key = at;
            return true;
        }
        if (out.refusedField.empty()) return false;  // the family takes no keys of this keyboard
        ReportRefusal(log, site.scale, static_cast<std::uint32_t>(at), out);
        // After logging a refused key, the walk goes on to the following cell within the same
        // call.
        ++cell;
    }
}

// One clear record per call: for a unit family each keyboard present in the unit, otherwise the
// scale's own number once. That number is cleared even when the list holds no keyboard of it,
// unless the list's single keyboard does not suit the family.
bool CKeyboardList::GetNextHeaderRecord(const KeyboardJobSite& site, KeyCursor& cursor, std::uint32_t last,
                                        ScaleRecordOut& out, KeyCursor& key) const
{
    const KeyboardRecordSite records = KeyboardRecordSiteOf(site.scale, site.rules);
    const Snapshot keyboards = ForWalk(out);
    if (cursor < 0) cursor = 0;
    std::uint32_t keyboardNo = 0;
    if (IsUnitFamily(records.family)) {
        // The map's keys are 16-bit, so a cursor or first keyboard above 0xFFFF would be cut down
        // in the lookup below; either one ends the walk.
        if (site.linkId == 0 || cursor > 0xFFFF || FirstOfUnit(site.linkId) > 0xFFFF) return false;
        const std::uint32_t first = FirstOfUnit(site.linkId);
        // Example: for unit 2 with keyboards 105 and 140 and a cursor of 0, this finds 105 and the
        // cursor becomes 106. The next call finds 140, which is at or past 132 and ends the walk.
        const auto next = keyboards->lower_bound(static_cast<std::uint16_t>(std::max<KeyCursor>(cursor, first)));
        if (next == keyboards->end() || next->first >= first + kUnitKeyboards) return false;
        keyboardNo = next->first;
    } else {
        keyboardNo = site.scale.m_scaleNo;
        // Once the clear is sent, the cursor is scaleNo + 1, which stops a second clear.
        if (cursor > keyboardNo) return false;
        // The one keyboard of the list clears only where it would be sent.
        if (keyboards->size() == 1 && !keyboards->begin()->second->IsScaleFamilyCompatible(records.family))
            return false;
    }
    if (keyboardNo > last) return false;
    if (!EncodeKeyboardClearRecord(records, static_cast<std::uint16_t>(keyboardNo), out)) return false;
    key = keyboardNo;
    cursor = KeyCursor{keyboardNo} + 1;
    return true;
}

}  // namespace varnel
