// The page records of the preset keyboards of family-11 scales (file 1018, long record header), and
// their decoder.
//
//   body: "%d," of the page (0-based), then for each of the 40 slots seven fields:
//     a key      background, text colour (the default key's when the key uses the default), size,
//                the scale code of its type (CVmKeySetup), data, its text quoted by the scale-text
//                encoder (empty when the key uses the default), image id
//     no key     the default key's background and text colour, 4 when a larger key covers the slot
//                and 3 otherwise, 0, 0, "", 0
//   clear: the record of an empty page: "%d," of the page and 40 times 15,0,3,0,0,"",0
#pragma once

#include "db/plu/DBComTb.h"
#include "db/site/LinkScaleSettings.h"
#include "db/site/TextRules.h"
#include "keyboards/VmKeySetup.h"
#include "keyboards/VmKeyboard.h"

#include <cstdint>
#include <span>

namespace varnel {

constexpr std::uint16_t kVmKeyboardFile = 1018;

// What VM key texts are coded for: the scale and the site's text rules.
struct VmRecordSite {
    const CLinkScaleSettings& scale;
    const TextRules& rules;
    const CVmKeySetup& setup;
};

bool EncodeVmPageRecord(const VmRecordSite& site, const CVmKeyboard& keyboard, std::uint32_t page, ScaleRecordOut& out);
bool EncodeVmClearPageRecord(std::uint32_t page, ScaleRecordOut& out);

// The pages a send of the keyboard takes: 1 to 3 always, then while p - 1 is not above the last key's
// number / 40.
bool IsVmPageSent(const CVmKeyboard& keyboard, std::uint32_t page);

// A received page into the keyboard: page 0 first empties it; each slot the record has becomes the key
// p x 40 + slot (its type the id of the key type with its scale code, 0 when none), replacing a key of
// that number; blank keys are left out. False, the keyboard as it was, for a page number that is not
// one (unreadable, or 100 and above).
bool DecodeVmPageRecord(const VmRecordSite& site, std::span<const std::uint8_t> body, CVmKeyboard& keyboard);

}  // namespace varnel
