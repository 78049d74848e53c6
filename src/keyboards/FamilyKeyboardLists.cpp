/*
 * Walks each family's keyboards into scale records one record per call and writes received records
 * back into the shared lists. The caller keeps a cursor between calls; each GetNext* checks the
 * scale's family (and, for a send, that a keyboard exists in a snapshot from ForWalk), then hands
 * an encoder to OncePerScale or NextPage, which moves the cursor past what was sent so the next
 * call carries on. Memo and index keyboards, and their deletes, go as one record per scale. Tarn
 * and VM keyboards go page by page. ImportRecord runs a family decoder inside ChangeKeyboard,
 * passing a newly built keyboard of that family as its second argument.
 */
#include "keyboards/FamilyKeyboardLists.h"

#include "db/records/ScaleRecordOut.h"
#include "db/site/GeneralSetup.h"
#include "keyboards/FamilyKeyboardRecords.h"
#include "keyboards/VmKeyboardRecords.h"

#include <algorithm>

namespace varnel {
namespace {

// The family number Family() must return for the memo, index and Tarn lists to send; kVmFamily is
// the one the VM list needs.
constexpr std::uint16_t kPresetFamily = 9;
constexpr std::uint16_t kVmFamily = 11;

// The one record of a job that sends once per scale: false once the cursor has passed `last`.
template <class Encode>
bool OncePerScale(const FamilyKeyboardSite& site, KeyCursor& cursor, std::uint32_t last, KeyCursor& key,
                  Encode encode)
{
    // Any cursor up to `last` yields the single record. With last 5 and cursor 0: 0 > 5 is false,
    // the record is encoded and the cursor becomes 6, so the next call returns false.
    if (cursor > KeyCursor{last}) return false;
    // On a failed encode the cursor and key are left as they were.
    if (!encode()) return false;
    key = site.scale.m_scaleNo;
    // Jumps past `last`, not just by one, so the walk ends after this record whatever `last` is.
    cursor = KeyCursor{last} + 1;
    return true;
}

// The next page of a job over pages 1..`pages` (a cursor of 0 starting at 1).
template <class Encode>
bool NextPage(KeyCursor& cursor, std::uint32_t last, std::size_t pages, KeyCursor& key, Encode encode)
{
    // A cursor of 0 is taken as page 1; any higher cursor resumes where it stands.
    cursor = std::max<KeyCursor>(cursor, 1);
    // The walk ends at whichever comes first, `last` or the page count. With last 50 and 12 pages,
    // pages 1 to 12 go and cursor 13 returns false.
    if (cursor > KeyCursor{last} || cursor > static_cast<KeyCursor>(pages)) return false;
    if (!encode(static_cast<std::uint32_t>(cursor))) return false;
    // The key reported is the page number just encoded, before the cursor moves on to the next
    // page.
    key = cursor;
    ++cursor;
    return true;
}

}  // namespace

PresetKeyboard PresetKeyboardOf(bool memoKind, const FamilyKeyboardSite& site)
{
    // For the memo kinds a family-11 scale gets the VM list and any other family the memo list;
    // for the index kinds only a family-9 scale in the USA market gets Tarn, all others Index.
    if (memoKind) return site.Family() == kVmFamily ? PresetKeyboard::Vm : PresetKeyboard::Memo;
    return site.rules.market == MarketUsa && site.Family() == kPresetFamily ? PresetKeyboard::Tarn
                                                                           : PresetKeyboard::Index;
}

bool CMemoKeyboardList::GetNextRecord(const FamilyKeyboardSite& site, KeyCursor& cursor, std::uint32_t last,
                                      ScaleRecordOut& out, KeyCursor& key) const
{
    // The keyboard pointer found next points into this snapshot, which stays held until the record
    // is encoded.
    const Snapshot keyboards = ForWalk(out);
    const CMemoKeyboard* keyboard = FindIn(*keyboards, site.scale.m_scaleNo);
    // A missing keyboard means nothing to send, so the walk ends at once with no record.
    if (site.Family() != kPresetFamily || keyboard == nullptr) return false;
    return OncePerScale(site, cursor, last, key, [&] { return EncodeMemoKeyboardRecord(*keyboard, out); });
}

bool CMemoKeyboardList::GetNextDeleteRecord(const FamilyKeyboardSite& site, KeyCursor& cursor, std::uint32_t last,
                                            ScaleRecordOut& out, KeyCursor& key) const
{
    // A delete needs no stored keyboard, only the right family, so it is sent even when the scale
    // has none.
    if (site.Family() != kPresetFamily) return false;
    // The value 0 makes the "0," body of the memo delete in file 18.
    return OncePerScale(site, cursor, last, key, [&] { return EncodeKeyboardDeleteRecord(kMemoDeleteFile, 0, out); });
}

bool CMemoKeyboardList::ImportRecord(const FamilyKeyboardSite& site, std::span<const std::uint8_t> record)
{
    const std::uint16_t market = site.rules.market;
    // The new keyboard is built for the site's market, which the decoder also uses to size the key
    // list.
    return ChangeKeyboard(site.scale.m_scaleNo, CMemoKeyboard(market), [&](CMemoKeyboard& keyboard) {
        DecodeMemoKeyboardRecord(record, market, keyboard);
        return true;
    });
}

bool CIndexKeyboardList::GetNextRecord(const FamilyKeyboardSite& site, KeyCursor& cursor, std::uint32_t last,
                                       ScaleRecordOut& out, KeyCursor& key) const
{
    const Snapshot keyboards = ForWalk(out);
    const CIndexKeyboard* keyboard = FindIn(*keyboards, site.scale.m_scaleNo);
    if (site.Family() != kPresetFamily || keyboard == nullptr) return false;
    // The site's character rule governs how each key text is quoted.
    return OncePerScale(site, cursor, last, key,
                        [&] { return EncodeIndexKeyboardRecord(*keyboard, site.rules.chars, out); });
}

bool CIndexKeyboardList::GetNextDeleteRecord(const FamilyKeyboardSite& site, KeyCursor& cursor, std::uint32_t last,
                                             ScaleRecordOut& out, KeyCursor& key) const
{
    if (site.Family() != kPresetFamily) return false;
    // The index delete shares file 19 with the Tarn deletes but always carries 0.
    return OncePerScale(site, cursor, last, key,
                        [&] { return EncodeKeyboardDeleteRecord(kIndexDeleteFile, 0, out); });
}

bool CIndexKeyboardList::ImportRecord(const FamilyKeyboardSite& site, std::span<const std::uint8_t> record)
{
    return ChangeKeyboard(site.scale.m_scaleNo, CIndexKeyboard{}, [&](CIndexKeyboard& keyboard) {
        DecodeIndexKeyboardRecord(record, site.rules.chars, keyboard);
        return true;
    });
}

bool CTarnKeyboardList::GetNextRecord(const FamilyKeyboardSite& site, KeyCursor& cursor, std::uint32_t last,
                                      ScaleRecordOut& out, KeyCursor& key) const
{
    const Snapshot keyboards = ForWalk(out);
    const CTarnKeyboard* keyboard = FindIn(*keyboards, site.scale.m_scaleNo);
    if (site.Family() != kPresetFamily || keyboard == nullptr) return false;
    // Pages are numbered from 1, so page N is stored at index N - 1.
    return NextPage(cursor, last, CTarnKeyboard::kPages, key, [&](std::uint32_t page) {
        return EncodeTarnPageRecord(keyboard->m_pages[page - 1], page, site.rules.chars, out);
    });
}

bool CTarnKeyboardList::GetNextDeleteRecord(const FamilyKeyboardSite& site, KeyCursor& cursor, std::uint32_t last,
                                            ScaleRecordOut& out, KeyCursor& key) const
{
    if (site.Family() != kPresetFamily) return false;
    // Unlike the index delete, each Tarn page gets its own delete record that carries its page
    // number.
    return NextPage(cursor, last, CTarnKeyboard::kPages, key,
                    [&](std::uint32_t page) { return EncodeKeyboardDeleteRecord(kIndexDeleteFile, page, out); });
}

bool CTarnKeyboardList::ImportRecord(const FamilyKeyboardSite& site, std::span<const std::uint8_t> record)
{
    return ChangeKeyboard(site.scale.m_scaleNo, CTarnKeyboard{}, [&](CTarnKeyboard& keyboard) {
        // The decoder fills only the page the record names; a page number out of range leaves the
        // keyboard unchanged.
        DecodeTarnPageRecord(record, site.rules.chars, keyboard);
        return true;
    });
}

// Runs CutNames on every page of the scale's keyboard through ChangeKeyboard and discards the
// result.
void CTarnKeyboardList::CutPageNames(std::uint16_t scaleId)
{
    (void)ChangeKeyboard(scaleId, std::nullopt, [](CTarnKeyboard& keyboard) {
        for (CTarnKey& page : keyboard.m_pages) page.CutNames();
        return true;
    });
}

bool CVmKeyboardList::GetNextRecord(const FamilyKeyboardSite& site, const CVmKeySetup& setup, IEventLog& log,
                                    KeyCursor& cursor, std::uint32_t last, ScaleRecordOut& out, KeyCursor& key) const
{
    const Snapshot keyboards = ForWalk(out);
    const CVmKeyboard* keyboard = FindIn(*keyboards, site.scale.m_scaleNo);
    if (site.Family() != kVmFamily || keyboard == nullptr) return false;
    // The VM encoder needs the key setup as well as the scale and text rules, so the three are
    // bundled here.
    const VmRecordSite vmSite{site.scale, site.rules, setup};
    // Each pass tries one page. It returns true on a record. It returns false at the end of the
    // range, or when IsVmPageSent says the page does not go: `sent` stays false then, so the walk
    // stops there. It loops again only when a page meant to go was refused by its encoder.
    for (;;) {
        bool sent = false;
        const bool made = NextPage(cursor, last, CVmKeyboard::kPages, key, [&](std::uint32_t page) {
            sent = IsVmPageSent(*keyboard, page);
            return sent && EncodeVmPageRecord(vmSite, *keyboard, page, out);
        });
        if (made || !sent) return made;
        // A page refused is reported and passed over; the pages after it still go.
        ReportRefusal(log, site.scale, static_cast<std::uint32_t>(cursor), out);
        ++cursor;
    }
}

bool CVmKeyboardList::GetNextClearRecord(const FamilyKeyboardSite& site, KeyCursor& cursor, std::uint32_t last,
                                         ScaleRecordOut& out, KeyCursor& key) const
{
    // A clear needs no stored keyboard; every page in range is sent as empty.
    if (site.Family() != kVmFamily) return false;
    return NextPage(cursor, last, CVmKeyboard::kPages, key,
                    [&](std::uint32_t page) { return EncodeVmClearPageRecord(page, out); });
}

bool CVmKeyboardList::ImportRecord(const FamilyKeyboardSite& site, const CVmKeySetup& setup,
                                   std::span<const std::uint8_t> record)
{
    return ChangeKeyboard(site.scale.m_scaleNo, CVmKeyboard{}, [&](CVmKeyboard& keyboard) {
        // The decoder gets the same scale, rules and setup bundle the encoder uses.
        DecodeVmPageRecord({site.scale, site.rules, setup}, record, keyboard);
        return true;
    });
}

}  // namespace varnel
