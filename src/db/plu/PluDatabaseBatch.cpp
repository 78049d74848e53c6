// The PLU database's batch hooks: the price-change entries of table 14, the user's selection of the
// entries to apply, and what follows an applied entry (dependent rows, change entries, log lines).
#include "db/plu/PluDatabase.h"

#include "db/store/BatchJournalFormat.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/plu/PriceChangeEntry.h"
#include "db/plu/PriceChangeLog.h"
#include "platform/ByteOrder.h"

#include <string>

namespace varnel {
namespace {

// Message prefix given to the scale-data log lines of each entry applied outside a batch-file
// load.
constexpr MessageId kMsgBatchImportPrefix = 20531;
constexpr std::uint32_t kPluNumberMask = 0xFFFFFF;

// Both helpers read little-endian: the table number from header bytes 0-1 and the key from bytes
// 8-11.
std::uint16_t TableOf(const CDBRecord::Header& header) { return LoadLe16(&header[0]); }
std::uint32_t KeyOf(const CDBRecord::Header& header) { return LoadLe32(&header[8]); }

}  // namespace

// Only table 14 entries that are not deletions, whose data decodes, whose PLU exists and whose
// zone is the store's own (or any zone in head-office mode) change a price. Every other case
// returns true so the batch goes on. The result is false only when the PLU table does not store
// the price.
bool CPluDatabase::ApplyUnknownTableChunk(std::uint16_t kind, const CDBRecord::Header& header,
                                          std::span<const std::uint8_t> data)
{
    if (TableOf(header) != kPriceChangeTableNo || kind == kBatchDeleted) return true;
    const std::optional<PriceChangeEntry> change = DecodePriceChangeEntry(data);
    if (!change) return true;

    const std::uint32_t pluNumber = KeyOf(header);
    CPluDefTb* plus = GetPluTable();
    const auto* row = plus ? dynamic_cast<const CPluDefRec*>(plus->GetRecord(pluNumber)) : nullptr;
    if (!row) return true;
    const CGeneralSetup& setup = plus->GetRoles().Setup();
    if (!setup.IsHeadOfficeMode() && change->zone != setup.GetLocalPriceZone()) return true;

    // Any other decoded kind is handled as a markdown change.
    const bool unitPrice = change->kind == PriceChangeUnitPrice;
    // The line names the price the row had; it is written once the new one is stored.
    const std::string line = PriceChangeLine(plus->GetRoles(), unitPrice ? kMsgPriceChange : kMsgMarkdownPriceChange,
                                             *row, change->price, change->markdownFlag, change->zone);
    // The error is reset to empty text first, so the failure message below carries only a reason
    // the store sets during this change.
    SetLastError(Error{Errc::Io, {}});
    const bool stored = unitPrice ? plus->ChangePrice(pluNumber, change->price, change->zone, false, true)
                                  : plus->ChangeMarkdownPrice(pluNumber, change->price, change->zone,
                                                              change->markdownFlag, false, true);
    if (!stored) {
        const std::string why = GetLastErrorText();
        SetLastError(MakeError(Errc::Io, "the price change of PLU " + std::to_string(pluNumber) +
                                             " could not be stored" + (why.empty() ? "" : ": " + why)));
        return false;
    }
    // The price-change log line is written only outside a batch-file load.
    if (!IsLoadingBatchFile()) WritePriceChangeLine(*plus, line, false);
    if (m_trackChanges) AddChangeEntry(unitPrice ? SendPriceChanges : SendMarkdownChanges, *plus, pluNumber);
    return true;
}

// With a selection, entries are matched in file order. The search starts at the cursor and skips
// selection entries that have no chunk. A chunk with no match from there on is refused without
// moving the cursor. Example: with the selection (10,5 apply) and (12,3 skip), campaign 5 is
// applied and its table 11 lines follow it; keyboard 3 is refused and so are its table 13 keys.
bool CPluDatabase::AcceptBatchChunk(std::uint16_t, const CDBRecord::Header& header)
{
    if (m_selection.empty()) return true;
    const std::uint16_t tableNo = TableOf(header);
    // Campaign PLUs and key data go with the campaign or keyboard entry before them.
    if (tableNo == kCampaignPluTable || tableNo == kKeyDataTable)
        return m_selectionCursor > 0 && m_selection[m_selectionCursor - 1].apply != 0;
    const std::uint32_t key = KeyOf(header);
    for (std::size_t i = m_selectionCursor; i < m_selection.size(); ++i) {
        if (m_selection[i].tableNo != tableNo || m_selection[i].key != key) continue;
        m_selectionCursor = i + 1;
        return m_selection[i].apply != 0;
    }
    return false;
}

bool CPluDatabase::OnBatchChunkApplied(std::uint16_t kind, const CDBRecord::Header& header, CObjDBTable& table)
{
    const std::uint16_t tableNo = table.GetTableNo();
    const std::uint32_t key = KeyOf(header);
    const bool follower = tableNo == kCampaignPluTable || tableNo == kKeyDataTable;
    // Deletes of campaign lines and key data make no change entries of their own.
    if (kind == kBatchDeleted) {
        if (!follower && m_trackChanges) AddChangeEntry(SendKeyDeletes, table, key);
    } else if (tableNo == kCampaignTable) {
        // The campaign's lines follow as entries of their own.
        DeleteKeyRange(kCampaignPluTable, FirstCampaignLine(key), LastCampaignLine(key));
        if (m_trackChanges) AddChangeEntry(SendRecords, table, key);
    } else if (tableNo == kKeyboardTable) {
        // Keyboard 2 covers key data keys 0x20000 to 0x2FFFF.
        const std::uint64_t lastKey = FirstKeyOfKeyboard(key + 1ull) - 1;
        DeleteKeyRange(kKeyDataTable, FirstKeyOfKeyboard(key), lastKey);
        // The scale drops the keyboard's old keys before it takes the new ones, which the keyboard's
        // send walks by key data key.
        if (m_trackChanges) {
            AddChangeEntry(SendKeyDeletes, table, key);
            AddChangeEntry(SendRecords, table, static_cast<std::uint32_t>(FirstKeyOfKeyboard(key)),
                           static_cast<std::uint32_t>(lastKey));
        }
    } else if (tableNo == CPluPriceZoneTb::kTableNo) {
        // The entry may have given an existing row to another PLU.
        if (auto* zones = dynamic_cast<CPluPriceZoneTb*>(&table)) zones->ForgetRowMap();
        // The change entry is made for the PLU whose number is the low 24 bits of the price-zone
        // key.
        if (const CPluDefTb* plus = GetPluTable(); plus && m_trackChanges)
            AddChangeEntry(SendRecords, *plus, key & kPluNumberMask);
    } else if (!follower && m_trackChanges) {
        AddChangeEntry(SendRecords, table, key);
    }

    // Log lines are written only for scale-data tables and only outside a batch-file load; the
    // hook returns true in every case.
    if (auto* scaleData = dynamic_cast<CDBComTb*>(&table); scaleData && !IsLoadingBatchFile()) {
        if (kind == kBatchAdded) scaleData->LogRecordAdded(key, kMsgBatchImportPrefix, {}, true);
        if (kind == kBatchUpdated) scaleData->LogRecordUpdated(key, kMsgBatchImportPrefix, {}, true);
        if (kind == kBatchDeleted) scaleData->LogRecordDeleted(key, kMsgBatchImportPrefix, true);
    }
    return true;
}

// Looks from `first` each round and stops at the first missing row, a key past `last` or a refused
// delete. Rows deleted before a refusal stay deleted.
void CPluDatabase::DeleteKeyRange(std::uint16_t tableNo, std::uint64_t first, std::uint64_t last)
{
    CObjDBTable* table = GetTable(tableNo);
    if (!table) return;
    for (KeyCursor cursor = static_cast<KeyCursor>(first);;) {
        CDBRecord* record = table->PeekNextRecord(cursor);
        if (!record || record->GetKey() > last || !table->DeleteRecord(record)) return;
    }
}

}  // namespace varnel
