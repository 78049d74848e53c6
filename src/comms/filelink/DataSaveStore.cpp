/*
 * Moves Data Save section records between the open database and section bytes. On load,
 * ChoosePresetKeyboards first fixes each preset section's keyboard. Load then walks each held
 * section with ForEachSectionRecord and stores every record in one StoreBatch: preset records go
 * to the keyboard interface and other types to the table found through kTypeTables. On write,
 * WriteSection walks a table's rows from the low end of its key range, encodes each into a scratch
 * buffer and writes it behind a little-endian length word that counts itself, or copies the
 * keyboards' preset piece as one block. LargestRecord bounds the length words a load accepts.
 */
#include "comms/filelink/DataSaveStore.h"

#include "comms/filelink/DataSaveIndex.h"
#include "comms/filelink/FileLinkMessages.h"
#include "db/site/GeneralSetup.h"
#include "db/store/ObjDatabase.h"
#include "db/store/StoreTransaction.h"
#include "db/plu/PluDefTb.h"
#include "platform/ByteOrder.h"
#include "platform/UserPrompt.h"

#include <array>
#include <optional>
#include <vector>

namespace varnel {
namespace {

// Each record is preceded by a u16 length that includes these two bytes, so a record of 66 bytes
// is written behind the word 68.
constexpr std::size_t kLengthWord = 2;
// Room for one encoded row in WriteSection's scratch buffer.
constexpr std::size_t kItemRecordRoom = 4096;
constexpr std::uint32_t kHighestIngredients = 999999;
constexpr std::uint32_t kHighestScrollMessage = 9;

// Maps a section type to the database table number that holds it and to the longest record a load
// accepts for it; items carry 0 here because LargestRecord works out their size from the setup.
struct TypeTable {
    std::uint16_t type;
    std::uint16_t tableNo;
    std::size_t largest;  // with its length word
};

// The largest item record is 66 or 80 bytes and the longest description. A message record is at
// most 2104 bytes (number, text length and 2100 bytes of text), 2106 with its length word; a campaign
// record 822 (22 and 100 lines of 8), 824 with it; a store record 89, 91 with it; an advertising
// message 103 (market 0), 105 with it.
constexpr TypeTable kTypeTables[] = {
    {DsvItems, 2, 0},      {DsvStores, 7, 91},   {DsvMessages, 4, 2106},   {DsvScrollMessages, 3, 105},
    {DsvCampaigns, 10, 824}, {DsvCoupons, 8, 2106}, {DsvIngredients, 9, 128},
};

// Linear search; a type not in kTypeTables, presets among them, gives null, which TableOf treats
// as not held and LargestRecord as 0.
const TypeTable* FindType(std::uint16_t type)
{
    for (const TypeTable& entry : kTypeTables)
        if (entry.type == type) return &entry;
    return nullptr;
}

struct KeyRange {
    std::uint32_t low;
    std::uint32_t high;
};

// Gives the inclusive key span a write covers: most types start at 1 and end at a setup maximum or
// a fixed cap, while messages start at whatever smallest key the table reports; types not named,
// ingredients among them, take the default.
KeyRange RangeOf(std::uint16_t type, const CDBComTb& table, const CGeneralSetup& setup)
{
    switch (type) {
    case DsvItems: return {1, setup.m_maxPluNo};
    case DsvStores: return {1, setup.m_maxStoreNo};
    case DsvMessages: return {table.GetMinKey(), setup.m_maxExMessageNo};
    case DsvScrollMessages: return {1, kHighestScrollMessage};
    case DsvCampaigns: return {1, setup.m_maxCampaignNo};
    case DsvCoupons: return {1, setup.m_maxExMessageNo};
    default: return {1, kHighestIngredients};
    }
}

// The length word goes first; if writing it fails its error is returned and the record itself is
// not written.
Result<void> WriteRecord(IFile& out, std::span<const std::uint8_t> record)
{
    std::array<std::uint8_t, kLengthWord> length{};
    StoreLe16(length.data(), static_cast<std::uint16_t>(record.size() + kLengthWord));
    if (auto written = WriteBytes(out, length.data(), length.size()); !written) return written;
    return WriteBytes(out, record.data(), record.size());
}

}  // namespace

// Runs before any database change so no prompt waits while the store is locked. Sections of other
// types, or all sections when presets is null, keep their keyboard. A cancel returns false at
// once, leaving later preset sections unset; any other failure leaves that section at keyboard 0,
// which ApplySection passes over, and one message is shown after the loop however many failed.
bool ChoosePresetKeyboards(IKeyboardPresets* presets, std::span<SectionContent> sections)
{
    bool leftOut = false;
    for (SectionContent& section : sections) {
        if (section.type != DsvPresets || presets == nullptr) continue;
        const Result<std::uint16_t> keyboard = presets->ChooseImportKeyboard();
        if (keyboard) {
            section.keyboard = *keyboard;
        } else if (keyboard.GetError().code == Errc::Cancelled) {
            ShowMessage(kMsgNoPresetKeyboardChosen);
            return false;
        } else {
            leftOut = true;
        }
    }
    if (leftOut) ShowMessage(kMsgNoPresetKeyboard);
    return true;
}

// A type is held only if kTypeTables names it, the database returns a table of that number that is
// a CDBComTb, and that table has an item form.
CDBComTb* CDataSaveStore::TableOf(std::uint16_t type) const
{
    const TypeTable* entry = FindType(type);
    if (!entry) return nullptr;
    auto* table = dynamic_cast<CDBComTb*>(m_database.GetTable(entry->tableNo));
    return table && table->HasItemRecords() ? table : nullptr;
}

bool CDataSaveStore::Holds(std::uint16_t type) const
{
    return type == DsvPresets ? m_presets != nullptr : TableOf(type) != nullptr;
}

std::size_t CDataSaveStore::LargestRecord(std::uint16_t type) const
{
    // Presets are bounded by the whole preset piece; items by the length word, the fixed part (80
    // when the setup's item record extension is set, else 66) and the longest description.
    if (type == DsvPresets) return kPresetSectionMax;
    if (type == DsvItems) {
        const std::size_t fixedPart = m_setup.m_itemRecordExtension != 0 ? 80 : 66;
        return kLengthWord + fixedPart + kPluDescMax;
    }
    const TypeTable* entry = FindType(type);
    return entry ? entry->largest : 0;
}

bool CDataSaveStore::ApplyRecord(const SectionContent& section, std::span<const std::uint8_t> record,
                                 std::uint32_t recordNo)
{
    if (section.type == DsvPresets) {
        // The running record number serves as the key address, so record 0 restarts the keyboard;
        // numbers above 0xFFFF are refused, so the truncated address is never used.
        const auto address = static_cast<std::uint16_t>(recordNo);
        return m_presets && recordNo <= 0xFFFF && m_presets->ImportPsetKey(section.keyboard, record, address);
    }
    CDBComTb* table = TableOf(section.type);
    return table && table->DecodeItemRecord(record);
}

bool CDataSaveStore::ApplySection(const SectionContent& section, StoreBatch& batch)
{
    // A preset section left at keyboard 0 by ChoosePresetKeyboards counts as read to its end
    // without touching the batch.
    if (section.type == DsvPresets && section.keyboard == 0) return true;
    bool readToEnd = true;
    ForEachSectionRecord(section.bytes, LargestRecord(section.type), [&](auto record, std::uint32_t recordNo) {
        if (batch.Record([&] { return ApplyRecord(section, record, recordNo); })) return true;
        // The tables say only that a record went in or not: the store's error text tells a write it
        // refused, which goes alone, from a record that its table would not take.
        readToEnd = !m_database.GetLastErrorText().empty();
        return readToEnd;
    });
    // Stays true when the walk stopped on a bad length word, since only a table refusal clears it.
    return readToEnd;
}

CDataSaveStore::LoadOutcome CDataSaveStore::Load(
    std::span<const SectionContent> sections, const std::function<void(const SectionContent&, bool readToEnd)>& applied)
{
    // One batch spans every section, so a failed commit loses all of them; sections whose type is
    // not held are skipped without a call to applied.
    StoreBatch batch(m_database);
    for (const SectionContent& section : sections)
        if (Holds(section.type)) {
            const bool readToEnd = ApplySection(section, batch);
            if (applied) applied(section, readToEnd);
        }
    if (!batch.Commit()) return LoadOutcome::NotLoaded;
    // A commit that succeeded still reports PartlyLoaded when the batch recorded any refused
    // write.
    return batch.StoreRefusedAny() ? LoadOutcome::PartlyLoaded : LoadOutcome::Loaded;
}

std::optional<std::uint16_t> CDataSaveStore::ChoosePresetKeyboardToWrite() const
{
    // Without keyboards 0 is returned at once, meaning no presets are written; NotFound or any
    // other failure also gives 0, and only a cancel gives no value.
    if (!m_presets) return std::uint16_t{0};
    const Result<std::uint16_t> keyboard = m_presets->ChooseExportKeyboard();
    if (keyboard) return *keyboard;
    if (keyboard.GetError().code != Errc::Cancelled) return std::uint16_t{0};
    ShowMessage(kMsgNoPresetKeyboardToWrite);
    return std::nullopt;
}

Result<void> CDataSaveStore::WriteSection(std::uint16_t type, IFile& out, std::uint16_t presetKeyboard)
{
    if (type == DsvPresets) {
        // Keyboard 0, or no keyboards, leaves the preset section empty.
        if (!m_presets || presetKeyboard == 0) return {};
        std::array<std::uint8_t, kPresetSectionMax> presets{};
        // The reported length is clamped to the buffer so a larger count cannot read past it; the
        // piece already carries its own length words, so WriteRecord is not used.
        const std::size_t length = std::min(m_presets->ImportPsetRecords(presetKeyboard, presets), presets.size());
        return WriteBytes(out, presets.data(), length);
    }
    CDBComTb* table = TableOf(type);
    if (!table) return {};
    // Only the PLU table is read through the current price zone's view; the build lock is held
    // while that view is built and encoded.
    auto* plus = dynamic_cast<CPluDefTb*>(table);
    const KeyRange range = RangeOf(type, *table, m_setup);
    std::vector<std::uint8_t> buffer(kItemRecordRoom);
    KeyCursor cursor = range.low;
    // PeekNextRecord moves cursor on from the range's low key, and the first row whose key exceeds
    // range.high ends the walk: with rows 3, 7 and 12 and a high of 10, rows 3 and 7 are written
    // and 12 stops it.
    while (const CDBRecord* row = table->PeekNextRecord(cursor)) {
        if (row->GetKey() > range.high) break;
        std::size_t length = 0;
        if (plus) {
            const BuildLock lock = plus->LockRecordBuild();
            const auto& pluRow = dynamic_cast<const CPluDefRec&>(*row);
            length = plus->EncodeItemRecord(plus->GetCurrentZonePlu(lock, pluRow), buffer);
        } else {
            length = table->EncodeItemRecord(*row, buffer);
        }
        // A row whose values do not fit the item form is left out rather than written wrong.
        if (length == 0) continue;
        if (auto written = WriteRecord(out, std::span(buffer).first(length)); !written) return written;
    }
    return {};
}

// At each position the u16 word gives the whole record size, itself included; the bytes after the
// word go to apply, and the position moves on by the word. Example: bytes 05 00 41 42 43 04 00 44
// give record 0 as 41 42 43 and record 1 as 44; a single trailing byte is ignored because fewer
// than two remain.
void ForEachSectionRecord(std::span<const std::uint8_t> section, std::size_t largest,
                          const std::function<bool(std::span<const std::uint8_t>, std::uint32_t)>& apply)
{
    std::size_t position = 0;
    for (std::uint32_t recordNo = 0; section.size() - position >= kLengthWord; ++recordNo) {
        const std::size_t length = LoadLe16(section.data() + position);
        // Checking against the bytes left keeps subspan in bounds, and a length below two would
        // never advance the position.
        if (length < kLengthWord || length > largest || length > section.size() - position) return;
        if (!apply(section.subspan(position + kLengthWord, length - kLengthWord), recordNo)) return;
        position += length;
    }
}

}  // namespace varnel
