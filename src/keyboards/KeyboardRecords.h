// The scale records of a layout keyboard: one record per key (job kind 9) and the record that clears
// a keyboard on the scale (job kind 10), each in the layout of the scale's family, and the key bodies
// of the Lumen link. Every key carries its number on the scale (KeyGrid.h), the code of its meaning
// (CKeyTypeDef) and its data.
//
//   family     type    file        key record
//   0, 4, 5    other   64 (USA)    "640"/"641" sheet, key %02d, code %1d, data %06d          12 chars
//                      38          "38020"/"38021" sheet, key %02d, code %1d, data %06d      14 chars
//   1          other   64 (AU/NZ)  "64"/"81", keyboard mod 100 %02d, sheet, key %02d, code %1d,
//                      else 81     data %06d                                                  14 chars
//   1          others  81          the same with type 2's numbering and codes
//   2          2       38          "380"/"381" sheet, key %02d, code %1d, data %04d (%06d USA)
//   3          2       81          as family 1, type 2's numbering and codes
//   6, 8       any     36          short header, key byte, code byte, data packed BCD: 4 digits
//                                  and 2 zero bytes for a tare, 2 digits and 3 zero bytes for an
//                                  operator, else 8 digits (type 6 or 8 numbering and codes)
//   10         any     1024        header, "key,code,data," (type 8 numbering and codes)
//   12         any     1024        header, "key,0,code,data," on a type-12 keyboard, else
//                                  "key,1,code,data," with type 6's numbering; type 12's codes
//
//   family     file    clear record
//   0, 4, 5    15      "1501" ("15" in the USA)
//   1, 3       15/70   "15" (AU/NZ) or "70", keyboard mod 100 %02d
//   2          15      "1501"
//   6, 8       6       one byte, packed BCD 0
//   10, 12     24      header, "0,"
//
// A key whose number, code or data does not fit its field is refused, its field named, rather than
// written over the next field: the scale would otherwise file the value under another key.
#pragma once

#include "db/plu/DBComTb.h"
#include "db/site/LinkScaleSettings.h"
#include "db/site/TextRules.h"
#include "keyboards/KeyTypeDef.h"
#include "keyboards/Keyboard.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace varnel {

// What the records of one scale are built for.
struct KeyboardRecordSite {
    std::uint16_t family = 0;
    std::uint16_t market = 0;
    bool ausNzLayout = false;  // the Australia/New Zealand file codes of families 1 and 3
};

KeyboardRecordSite KeyboardRecordSiteOf(const CLinkScaleSettings& scale, const TextRules& rules);

// The record of the key in `cell` (0 to 239) of keyboard `keyboardNo`. False when the family takes no
// key records or the keyboard's type does not fit it; false with the field named in `out` when a
// value does not fit (the cell is then no key of the type the family numbers by, or a value is wide).
bool EncodeKeyRecord(const KeyboardRecordSite& site, const CKeyboard& keyboard, const CKeyTypeDef& types,
                     std::uint16_t keyboardNo, std::size_t cell, ScaleRecordOut& out);

// One key of a preset page of the keyboard tables: its place 1 to 176 (89 to 176 the lower level), its
// meaning and its data.
struct PageKey {
    std::uint8_t position = 0;
    std::uint8_t meaning = 0;
    std::uint32_t data = 0;
};

// Keyboards of families 1 and 3 carry their number in two digits.
constexpr std::uint16_t kHighestUnitKeyboardNo = 99;

// The record of a page key for a scale of families 0 to 5, in the layouts above (the keys of a page
// numbered as those of the other types' or type 2's grid). False for other families or a keyboard
// type the family does not take; false with the field named for a key the numbering has no place for,
// a value that does not fit or a unit keyboard above 99.
bool EncodePageKeyRecord(const KeyboardRecordSite& site, std::uint16_t sysType, const CKeyTypeDef& types,
                         std::uint16_t keyboardNo, const PageKey& key, ScaleRecordOut& out);

// The record that clears keyboard `keyboardNo` on the scale; false for a family without one.
bool EncodeKeyboardClearRecord(const KeyboardRecordSite& site, std::uint16_t keyboardNo, ScaleRecordOut& out);

// The body of the key in `cell` as the Lumen link sends it to a scale of `family`: the bodies of
// families 6, 8 and 12 above, else 5 bytes: key (type 6 numbering), code (type 6), data as 6 packed
// BCD digits, or 4 and a zero byte for a tare.
bool EncodeLumenKeyRecord(std::uint16_t family, const CKeyboard& keyboard, const CKeyTypeDef& types, std::size_t cell,
                          ScaleRecordOut& out);

// A key a scale sent over the Lumen link: its cell (type 6 numbering), meaning and data.
struct ReceivedKey {
    std::size_t cell = 0;
    std::optional<std::uint8_t> type;  // none: the code names no meaning, the key keeps its own
    std::uint32_t data = 0;
};
// None for a record shorter than its key, a key number outside 1 to 88 or data that is no BCD.
std::optional<ReceivedKey> DecodeLumenKeyRecord(const CKeyTypeDef& types, std::span<const std::uint8_t> record);

}  // namespace varnel
