/*
 * Implements the three keyboard tables: row factories and column bindings for the keyboard, key
 * data and preset page tables, the move of old preset pages into keyboard and key rows, and the
 * encoding and queueing of keyboards for scales. A key row's key is its keyboard number shifted
 * left by kKeyboardShift plus its key number. FirstKeyOf and LastKeyOf therefore bound one
 * keyboard's keys, and a right shift gives the keyboard back. EncodeNextInRange walks key rows and
 * sends a page key record only for keyboards that have a keyboard row. EncodeKeyInRange walks
 * keyboard numbers and sends clear records. QueueKeyboardRange queues the clears ahead of the key
 * sends, and ConvertKeyboardPages writes each page through WriteKeyboardPage.
 */
#include "keyboards/KeyboardTb.h"

#include "keyboards/KeyboardList.h"
#include "db/plu/Document.h"
#include "db/plu/PluTableRegistry.h"
#include "db/records/ScaleRecordOut.h"
#include "db/site/GeneralSetup.h"
#include "db/store/ObjDatabase.h"

#include <algorithm>
#include <functional>

namespace varnel {
namespace {

// The count of key data keys one keyboard spans. A cursor or bound below it is read as a keyboard
// number, not as a key (see EncodeNextInRange).
constexpr KeyCursor kKeysPerKeyboard = KeyCursor{1} << kKeyboardShift;
// Scale families above this one take no keyboard records at all.
constexpr std::uint16_t kHighestPageFamily = 5;

// Scales of these default families take keyboards of their own kind only.
bool IsBcdFamily(std::uint16_t family) { return family == 6 || family == 8; }

// For example, keyboard 3 owns the keys from FirstKeyOf(3) up to LastKeyOf(3), which is one below
// FirstKeyOf(4). So a key row belongs to the keyboard whose bounds hold its key.
KeyCursor FirstKeyOf(KeyCursor keyboard) { return keyboard << kKeyboardShift; }
KeyCursor LastKeyOf(KeyCursor keyboard) { return FirstKeyOf(keyboard + 1) - 1; }

// Refuses, with null, a stored row larger than the row type's room. A shorter stored form is
// accepted, leaving the rest of the zeroed row for its conversion.
template <class Row>
std::unique_ptr<CDBRecord> MakeRowUpTo(std::size_t size)
{
    if (size > Row::kRoom) return nullptr;
    return std::make_unique<Row>();
}

// Adds one table field per column definition, in the order the array lists them.
template <std::size_t N>
void BindEach(CObjDBTable& table, const ColumnDef (&columns)[N])
{
    for (const ColumnDef& column : columns)
        table.AddField(std::string(column.name), column.daoType, column.size, column.offset, column.fieldNo);
}

}  // namespace

// Registers as the companion of the keyboard table (table 12).
CKeyDataTb::CKeyDataTb(std::uint16_t tableNo, CObjDatabase* database, std::string name)
    : CCompanionTb(tableNo, database, std::move(name), CKeyboardTb::kTableNo)
{
}

// Null above 12 bytes; no older form is longer.
std::unique_ptr<CDBRecord> CKeyDataTb::CreateRecord(std::size_t size) { return MakeRowUpTo<CKeyDataRec>(size); }

// Binds the five key data columns, with the row number as the key.
void CKeyDataTb::BindColumns() { BindEach(*this, keydata_columns::kColumns); }

// Stops at the first row past the keyboard's last key, at a row that is not a key data row, at the
// end of the table, or at 176 keys, whichever comes first.
std::vector<PageKey> CKeyDataTb::ReadKeyboardPage(std::uint32_t keyboardNo) const
{
    std::vector<PageKey> page;
    for (KeyCursor cursor = FirstKeyOf(keyboardNo); page.size() < CKbdPresetPageRec::kKeys;) {
        const auto* row = dynamic_cast<const CKeyDataRec*>(PeekNextRecord(cursor));
        if (!row || row->GetKey() > LastKeyOf(keyboardNo)) break;
        page.push_back({row->GetKeyNo(), row->GetKeyType(), row->GetKeyData()});
    }
    return page;
}

// A plain table: no companion and no scale encoding. Its rows are only read by the conversion.
CKbdPresetPageTb::CKbdPresetPageTb(std::uint16_t tableNo, CObjDatabase* database, std::string name)
    : CObjDBTable(tableNo, database, std::move(name))
{
}

// Null for a page above 1922 bytes; the 1058-byte form is accepted and widened by the row's
// conversion.
std::unique_ptr<CDBRecord> CKbdPresetPageTb::CreateRecord(std::size_t size)
{
    return MakeRowUpTo<CKbdPresetPageRec>(size);
}

// Keeps a reference to the key type codes, so the caller's value must outlive the table.
CKeyboardTb::CKeyboardTb(std::uint16_t tableNo, CObjDatabase* database, std::string name, const TableRoles& roles,
                         const SharedValue<CKeyTypeDef>& types)
    : CDBComTb(tableNo, database, std::move(name), roles), m_types(types)
{
}

std::unique_ptr<CDBRecord> CKeyboardTb::CreateRecord(std::size_t size) { return MakeRowUpTo<CKeyboardRec>(size); }

void CKeyboardTb::BindColumns() { BindEach(*this, keyboard_columns::kColumns); }

// The highest keyboard number that may be sent, chosen by the site's default scale family.
std::uint32_t CKeyboardTb::GetMaxKey() const
{
    return IsUnitFamily(GetRoles().Setup().m_defaultScaleFamily) ? kHighestUnitKeyboard : kHighestKeyboard;
}

// Null when the table has no database, or when table 13 is missing or not a key data table.
CKeyDataTb* CKeyboardTb::GetKeyDataTable() const
{
    return GetDatabase() ? dynamic_cast<CKeyDataTb*>(GetDatabase()->GetTable(CKeyDataTb::kTableNo)) : nullptr;
}

// The keyboard row is written first; a failure there leaves nothing to undo. Key rows follow in
// page order.
bool CKeyboardTb::WriteKeyboardPage(const CKbdPresetPageRec& page)
{
    const std::uint32_t number = page.GetKey();
    CKeyDataTb* keyData = GetKeyDataTable();
    // A number the table may not hold would be written, and then never read again.
    if (!keyData || !IsKeyAllowed(number) || FindRecord(number)) return false;
    auto row = std::make_unique<CKeyboardRec>();
    row->SetSysType(page.GetSysType());
    // The row takes the page's key, so the keyboard keeps the page's number.
    if (!AddRecord(number, CKeyboardRec::kSize, std::move(row))) return false;
    const RowChange change(*keyData);
    std::vector<std::uint32_t> added;
    for (std::size_t i = 0; i < CKbdPresetPageRec::kKeys; ++i) {
        const std::uint8_t meaning = page.GetMeaning(i);
        // Meaning 0 marks a slot with no key, and such a slot gets no key row.
        if (meaning == 0) continue;
        // Page slot i holds key i + 1: slot 0 is key 1 and slot 175 is key 176.
        const auto keyNo = static_cast<std::uint8_t>(i + 1);
        auto key = std::make_unique<CKeyDataRec>();
        key->Set(number, keyNo, meaning, page.GetKeyData(i));
        // For example, keyboard 7, key 3 gives row 7 × 65536 + 3 = 458755.
        const std::uint32_t keyRow = CKeyDataRec::KeyOf(number, keyNo);
        if (!keyData->AddRecord(keyRow, CKeyDataRec::kSize, std::move(key))) {
            // A keyboard short of some keys would be sent as the whole one: the page stays its one copy.
            for (const std::uint32_t written : added) (void)keyData->DeleteKey(written);
            (void)DeleteKey(number);
            return false;
        }
        // Only rows this call wrote are listed, so a later failure deletes nothing that existed
        // before.
        added.push_back(keyRow);
    }
    return true;
}

// Unit-family scales keep their own file codes even on sites whose text settings would pick the
// AUS/NZ layout.
KeyboardRecordSite CKeyboardTb::SiteOf(const CLinkScaleSettings& scale) const
{
    KeyboardRecordSite site = KeyboardRecordSiteOf(scale, GetRoles().Text());
    // The table's records keep the unit families' own file codes on every market.
    site.ausNzLayout = false;
    return site;
}

// Clears `out` and its refused field first. A false result with an empty refused field then means
// this scale takes no keyboards; a non-empty one names the value the scale refused.
bool CKeyboardTb::EncodeClearRecord(const CLinkScaleSettings& scale, std::uint32_t keyboardNo,
                                    ScaleRecordOut& out) const
{
    ClearScaleRecordOut(out);
    out.refusedField = {};
    const KeyboardRecordSite site = SiteOf(scale);
    if (site.family > kHighestPageFamily) return false;
    // Unit families hold fewer keyboards; a higher number is a refusal tied to this keyboard, not
    // to the scale.
    if (IsUnitFamily(site.family) && keyboardNo > kHighestUnitKeyboardNo) {
        out.refusedField = "keyboard number";
        return false;
    }
    return EncodeKeyboardClearRecord(site, static_cast<std::uint16_t>(keyboardNo), out);
}

// `key` is a keyboard number here; the build lock is not used beyond the caller holding it.
bool CKeyboardTb::EncodeKeyRecord(const BuildLock&, const CLinkScaleSettings& scale, std::uint32_t key,
                                  ScaleRecordOut& out)
{
    return EncodeClearRecord(scale, key, out);
}

// Sends nothing under the BCD default families, to a scale family above 5, or when there is no key
// data table.
bool CKeyboardTb::EncodeNextInRange(const CLinkScaleSettings& scale, KeyCursor& cursor, std::uint32_t high,
                                    ScaleRecordOut& out, KeyCursor& key)
{
    const auto lock = LockRecordBuild(out.scratch);
    const std::uint16_t defaultFamily = GetRoles().Setup().m_defaultScaleFamily;
    const KeyboardRecordSite site = SiteOf(scale);
    const CKeyDataTb* keyData = GetKeyDataTable();
    if (IsBcdFamily(defaultFamily) || site.family > kHighestPageFamily || !keyData) return false;
    // For example, high = 3 ends at LastKeyOf(3), so all of keyboard 3 is included; a high of
    // 65536 or more is used as a key as it stands.
    KeyCursor last = high < kKeysPerKeyboard ? LastKeyOf(high) : KeyCursor{high};
    if (cursor < 0) cursor = 0;
    // A cursor of 2 becomes FirstKeyOf(2); a cursor that is already a key is kept.
    if (cursor < kKeysPerKeyboard) cursor = FirstKeyOf(cursor);
    // If the scale's keyboard lies outside the range, the cursor ends up past `last` and the loop
    // returns false at once.
    if (!IsUnitFamily(defaultFamily)) {
        // Only the keyboard numbered as the scale.
        cursor = std::max(cursor, FirstKeyOf(scale.m_scaleNo));
        last = std::min(last, LastKeyOf(scale.m_scaleNo));
    }
    for (;;) {
        if (cursor == 0 || cursor > last) return false;
        const auto* row = dynamic_cast<const CKeyDataRec*>(keyData->PeekNextRecord(cursor));
        if (!row || row->GetKey() > last) return false;
        // The caller is told the keyboard, not the key row, so `key` holds the keyboard number.
        const std::uint32_t keyboardNo = row->GetKey() >> kKeyboardShift;
        key = keyboardNo;
        const auto* keyboard = dynamic_cast<const CKeyboardRec*>(FindRecord(keyboardNo));
        // Keys of a keyboard the table does not hold, or of a type the family does not take, are passed
        // over with their keyboard; the next keyboard may still suit the scale.
        if (!keyboard) {
            // Jumps to the first key of the next keyboard, skipping every key of this one.
            cursor = FirstKeyOf(KeyCursor{keyboardNo} + 1);
            continue;
        }
        const PageKey page{row->GetKeyNo(), row->GetKeyType(), row->GetKeyData()};
        // Builds the key's record from its keyboard's system type and the shared key type codes;
        // returns true with the cursor left where the row lookup left it.
        if (EncodePageKeyRecord(site, keyboard->GetSysType(), *m_types.Get(), static_cast<std::uint16_t>(keyboardNo), page,
                                out))
            return true;
        // An empty refused field means the family takes no key of this kind, so the rest of this
        // keyboard is skipped. A refusal is reported, and the walk goes on from the current
        // cursor.
        if (out.refusedField.empty())
            cursor = FirstKeyOf(KeyCursor{keyboardNo} + 1);
        else
            ReportRefusal(scale, row->GetKey(), out);
    }
}

// Under the BCD default families no clear record is sent.
bool CKeyboardTb::EncodeKeyInRange(const CLinkScaleSettings& scale, KeyCursor& cursor, std::uint32_t high,
                                   ScaleRecordOut& out, KeyCursor& key, bool existingOnly)
{
    const auto lock = LockRecordBuild(out.scratch);
    const std::uint16_t defaultFamily = GetRoles().Setup().m_defaultScaleFamily;
    if (IsBcdFamily(defaultFamily)) return false;
    if (cursor < 0) cursor = 0;
    KeyCursor last = high;
    // For example, scale 4 with a range of 1 to 10 walks only keyboard 4; scale 12 with the same
    // range gets nothing.
    if (!IsUnitFamily(defaultFamily)) {
        // Only the keyboard numbered as the scale, and with `existingOnly` only when the table holds it.
        const KeyCursor own = scale.m_scaleNo;
        if (own < cursor || own > last) return false;
        cursor = own;
        last = own;
    }
    for (;;) {
        if (cursor > last) return false;
        KeyCursor number = 0;
        // With `existingOnly`, the walk jumps to the next keyboard row the table holds. Otherwise
        // it takes every number in turn and advances the cursor past it.
        if (existingOnly) {
            const CDBRecord* row = PeekNextRecord(cursor);
            if (!row || row->GetKey() > last) return false;
            number = row->GetKey();
        } else {
            number = cursor++;
        }
        // The cursor has already moved on, so skipping here cannot loop forever.
        if (number == 0) continue;  // names no keyboard
        key = number;
        if (EncodeClearRecord(scale, static_cast<std::uint32_t>(number), out)) return true;
        // A failure with no refused field comes from the scale's family, which every further
        // number would hit too, so the walk ends.
        if (out.refusedField.empty()) return false;
        // A refused number is reported and the walk goes on to the next one.
        ReportRefusal(scale, static_cast<std::uint32_t>(number), out);
    }
}

// Checks the range before clamping. A range such as 2 to 5000 under a limit of 999 is cut to 2 to
// 999, while a range starting at 1000 is refused.
bool CKeyboardTb::QueueKeyboardRange(std::uint32_t from, std::uint32_t to, bool showResult)
{
    const std::uint32_t highest = GetMaxKey();
    if (from == 0 || to < from || from > highest) return false;
    IDocument* document = GetRoles().sends.GetDocument();
    if (!document) return false;
    to = std::min(to, highest);
    // The deletes run over keyboard numbers and the record send over key data keys, from the first
    // key of `from` to the last key of `to`. Listing the deletes first clears the keyboards before
    // their keys arrive.
    const SendRequests requests{
        CSendDataLog(SendKeyDeletes, kTableNo, from, to),
        CSendDataLog(SendRecords, kTableNo, static_cast<std::uint32_t>(FirstKeyOf(from)),
                     static_cast<std::uint32_t>(LastKeyOf(to))),
    };
    return document->SendData(IDocument::kDataType, showResult, requests, nullptr);
}

void RegisterKeyboardTables(const TableRoles& roles, const SharedValue<CKeyTypeDef>& types)
{
    // Table 6 has no name: it lives only in ".pld" files.
    RegisterPluTable(CKbdPresetPageTb::kTableNo, MakesTable<CKbdPresetPageTb>(""));
    // The key types go through std::cref because the table keeps a reference to them.
    RegisterPluTable(CKeyboardTb::kTableNo, MakesTable<CKeyboardTb>("Keyboards", roles, std::cref(types)));
    RegisterPluTable(CKeyDataTb::kTableNo, MakesTable<CKeyDataTb>("KeyData"));
}

std::vector<std::uint32_t> ConvertKeyboardPages(CObjDatabase& database)
{
    // Creates the keyboard table if needed. If it does not turn out to be a CKeyboardTb, every
    // page is kept.
    auto* keyboards = dynamic_cast<CKeyboardTb*>(database.GetOrCreateTable(CKeyboardTb::kTableNo));
    CObjDBTable* pages = database.GetTable(CKbdPresetPageTb::kTableNo);
    if (!pages) return {};
    // Without a key data table no page can be written, and every page stays.
    (void)database.GetOrCreateTable(CKeyDataTb::kTableNo);
    std::vector<std::uint32_t> moved;
    std::vector<std::uint32_t> kept;
    KeyCursor cursor = 0;
    while (const CDBRecord* record = pages->PeekNextRecord(cursor)) {
        const auto* page = dynamic_cast<const CKbdPresetPageRec*>(record);
        // A page counts as moved when it was written, or when a keyboard of its number already
        // exists. A record that is not a page, or a page without a keyboard table, is kept.
        const bool made =
            keyboards && page && (keyboards->WriteKeyboardPage(*page) || keyboards->FindRecord(page->GetKey()));
        (made ? moved : kept).push_back(record->GetKey());
    }
    // A page that stays beside its keyboard loses nothing; the next open no longer reads it.
    for (const std::uint32_t key : moved) (void)pages->DeleteKey(key);
    return kept;
}

}  // namespace varnel
