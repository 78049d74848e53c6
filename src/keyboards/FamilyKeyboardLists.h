// The family keyboards the main frame keeps, one per scale by scale id, saved in the site setup: the
// memo and index keyboards of family-9 scales (the index ones as Tarn keyboards in the USA) and the
// preset keyboards of family-11 scales. Each list walks its keyboards into the scales' records (job
// kinds 11 to 14, FamilyKeyboardRecords.h, VmKeyboardRecords.h) and takes back what the scales send.
//
//   list    send (cursor)                          delete or clear (cursor)
//   memo    once per scale                         "0," once per scale
//   index   once per scale                         "0," once per scale
//   Tarn    pages 1..12                            each page 1..12
//   VM      pages 1..100 while IsVmPageSent        pages 1..100 as empty pages
// A cursor of 0 starts at 1. A scale of another family, or (for a send) without a keyboard, gets none.
// The links' workers share the lists with the windows as SharedKeyboards.h says; a received record
// puts a new keyboard in its scale's place.
//
// Archive form of each list: the framework's map of u16 scale id to the keyboard object.
#pragma once

#include "db/plu/DBComTb.h"
#include "db/site/EventLog.h"
#include "db/site/LinkScaleSettings.h"
#include "db/site/TextRules.h"
#include "keyboards/IndexKeyboard.h"
#include "keyboards/MemoKeyboard.h"
#include "keyboards/SharedKeyboards.h"
#include "keyboards/TarnKeyboard.h"
#include "keyboards/VmKeySetup.h"
#include "keyboards/VmKeyboard.h"
#include "platform/Archive.h"

#include <cstdint>
#include <span>

namespace varnel {

// The scale a walk or a received record is for, and the site's text rules (market, default family).
struct FamilyKeyboardSite {
    const CLinkScaleSettings& scale;
    const TextRules& rules;
    std::uint16_t Family() const { return scale.GetScaleType(rules.defaultScaleFamily); }
};

// One family's keyboards by scale id.
template <class Keyboard>
using ScaleKeyboardList = SharedKeyboards<Keyboard>;

class CMemoKeyboardList : public ScaleKeyboardList<CMemoKeyboard> {
public:
    bool GetNextRecord(const FamilyKeyboardSite& site, KeyCursor& cursor, std::uint32_t last, ScaleRecordOut& out,
                       KeyCursor& key) const;
    bool GetNextDeleteRecord(const FamilyKeyboardSite& site, KeyCursor& cursor, std::uint32_t last,
                             ScaleRecordOut& out, KeyCursor& key) const;
    bool ImportRecord(const FamilyKeyboardSite& site, std::span<const std::uint8_t> record);
};

class CIndexKeyboardList : public ScaleKeyboardList<CIndexKeyboard> {
public:
    bool GetNextRecord(const FamilyKeyboardSite& site, KeyCursor& cursor, std::uint32_t last, ScaleRecordOut& out,
                       KeyCursor& key) const;
    bool GetNextDeleteRecord(const FamilyKeyboardSite& site, KeyCursor& cursor, std::uint32_t last,
                             ScaleRecordOut& out, KeyCursor& key) const;
    bool ImportRecord(const FamilyKeyboardSite& site, std::span<const std::uint8_t> record);
};

class CTarnKeyboardList : public ScaleKeyboardList<CTarnKeyboard> {
public:
    bool GetNextRecord(const FamilyKeyboardSite& site, KeyCursor& cursor, std::uint32_t last, ScaleRecordOut& out,
                       KeyCursor& key) const;
    bool GetNextDeleteRecord(const FamilyKeyboardSite& site, KeyCursor& cursor, std::uint32_t last,
                             ScaleRecordOut& out, KeyCursor& key) const;
    bool ImportRecord(const FamilyKeyboardSite& site, std::span<const std::uint8_t> record);
    // Cuts every page name to what the scale shows, so the keyboard keeps what it sends (run where the
    // keyboards are edited, before a send is queued).
    void CutPageNames(std::uint16_t scaleId);
};

class CVmKeyboardList : public ScaleKeyboardList<CVmKeyboard> {
public:
    // A page whose record is refused (a text it has no room for) is written to `log` and passed over.
    bool GetNextRecord(const FamilyKeyboardSite& site, const CVmKeySetup& setup, IEventLog& log, KeyCursor& cursor,
                       std::uint32_t last, ScaleRecordOut& out, KeyCursor& key) const;
    bool GetNextClearRecord(const FamilyKeyboardSite& site, KeyCursor& cursor, std::uint32_t last,
                            ScaleRecordOut& out, KeyCursor& key) const;
    bool ImportRecord(const FamilyKeyboardSite& site, const CVmKeySetup& setup, std::span<const std::uint8_t> record);
};

// Which list serves a scale: the memo kinds (jobs 11 and 12, received kind 36) the VM keyboards of
// family-11 scales and else the memo keyboards; the index kinds (jobs 13 and 14, received kind 37) the
// Tarn keyboards of family-9 scales in the USA and else the index keyboards.
enum class PresetKeyboard { Memo, Index, Tarn, Vm };
PresetKeyboard PresetKeyboardOf(bool memoKind, const FamilyKeyboardSite& site);

// The four lists, as the main frame keeps them.
struct FamilyKeyboards {
    CMemoKeyboardList memo;
    CIndexKeyboardList index;
    CTarnKeyboardList tarn;
    CVmKeyboardList vm;
};

}  // namespace varnel
