// CKeyboardList: the layout keyboards by keyboard number (a scale's id, or for scales behind a master
// unit the unit's keyboards (unit - 1) x 100 + n, the unit being the link's number). The main frame
// owns one, saved in the site setup and shared with the links' workers (SharedKeyboards.h). It walks
// its keyboards into the scales' records (job kinds 9 and 10, KeyboardRecords.h).
//
// Which keyboards a scale gets: a scale of families 1 and 3 the keyboards 1 to 31 of its link's unit;
// any other scale the keyboard numbered as its id, or, while the list holds exactly one keyboard,
// that one whatever its number when its type serves the scale's family.
//
// Archive form (schema 1): the framework's map of u16 keyboard number to a CKeyboard object.
#pragma once

#include "db/plu/DBComTb.h"
#include "db/site/EventLog.h"
#include "db/site/LinkScaleSettings.h"
#include "db/site/TextRules.h"
#include "keyboards/KeyTypeDef.h"
#include "keyboards/Keyboard.h"
#include "keyboards/SharedKeyboards.h"

#include <cstdint>
#include <span>

namespace varnel {

// A key job's cursor holds the keyboard's number above the key's cell, 16 bits each.
constexpr unsigned kKeyboardShift = 16;
// Under the default families 1 and 3 every keyboard goes to every scale of the unit.
constexpr bool IsUnitFamily(std::uint16_t family) { return family == 1 || family == 3; }

// What a keyboard job of one scale is built for.
struct KeyboardJobSite {
    const CLinkScaleSettings& scale;
    std::uint16_t linkId;  // the unit of families 1 and 3
    const TextRules& rules;
    const CKeyTypeDef& types;
};

class CKeyboardList : public CObject, public SharedKeyboards<CKeyboard> {
    VARNEL_DECLARE_SERIAL(CKeyboardList)

public:
    CKeyboardList() = default;
    CKeyboardList(const CKeyboardList&) = delete;
    CKeyboardList& operator=(const CKeyboardList&) = delete;
    // A setup load moves the list it read into the frame's.
    CKeyboardList(CKeyboardList&&) noexcept = default;
    CKeyboardList& operator=(CKeyboardList&&) noexcept = default;
    ~CKeyboardList() override = default;

    // Loading replaces the list; keyboards stored as null objects are left out.
    void Serialize(CArchive& ar) override { SharedKeyboards::Serialize(ar); }

    // The walk of a key job (kind 9): cursor = keyboard << 16 | cell, up to `last`. The next key's
    // record; a key that does not fit its record is reported (ReportRefusal) and passed over. False
    // when no key is left or the scale's family takes no keys of the keyboard.
    bool GetNextKeyRecord(const KeyboardJobSite& site, IEventLog& log, KeyCursor& cursor, std::uint32_t last,
                          ScaleRecordOut& out, KeyCursor& key) const;
    // The walk of a clear job (kind 10) over keyboard numbers: one clear record a call.
    bool GetNextHeaderRecord(const KeyboardJobSite& site, KeyCursor& cursor, std::uint32_t last, ScaleRecordOut& out,
                             KeyCursor& key) const;
    // The Lumen link's keys of the keyboard numbered as the scale, or else of the list's only keyboard
    // where its type serves `family`, as bodies for a scale of `family`: the key of the first key cell
    // from `cell` on, moving `cell` past it. A key that does not fit its body is written to `log` and
    // passed over. False when no key is left or there is no such keyboard.
    bool GetNextLumenKeyRecord(std::uint16_t family, const CLinkScaleSettings& scale, const CKeyTypeDef& types,
                               IEventLog& log, std::size_t& cell, ScaleRecordOut& out) const;
    // A key the scale sent over the Lumen link, into the keyboard numbered as the scale (made from
    // `layout6`, the template of type 6, when there is none). False, the keyboard as it was, for a
    // record that cannot be read (DecodeLumenKeyRecord).
    bool ImportKeyRecord(std::uint16_t scaleId, const CKeyTypeDef& types, const CKeyboard& layout6,
                         std::span<const std::uint8_t> record);

    // "PSET" data: each used cell of keyboard `number` (the editor's cell test) as a 6-byte entry (u16
    // 6, the code of the other types as 2 packed BCD digits, the data as 6), as many as `out` holds.
    // 0 for no such keyboard; a key whose code or data does not fit goes as an empty key.
    std::size_t ExportPsetRecords(std::uint16_t number, const CKeyTypeDef& types, std::span<std::uint8_t> out) const;
    // Starts the keyboard a "PSET" import fills: `number` becomes a keyboard of type 0 from `layout`.
    void StartPsetKeyboard(std::uint16_t number, const CKeyboard& layout);
    // One "PSET" key (code, 6 packed BCD digits of data) at `address` (0 to 175, rows of 11) of keyboard
    // `number`: an unknown code keeps the key's meaning; an address past 175 is ignored. False, the key
    // as it was, for a record shorter than 4 bytes or bytes that are no BCD.
    bool ImportPsetKey(std::uint16_t number, const CKeyTypeDef& types, std::span<const std::uint8_t> record,
                       std::uint16_t address);

private:
    // The keyboard of `keyboards` a scale of `family` with id `scaleId` gets; null when none.
    static const CKeyboard* KeyboardOfScale(const Map& keyboards, std::uint16_t scaleId, std::uint16_t family);
};

}  // namespace varnel
