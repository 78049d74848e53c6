/*
 * Builds the PLU database's tables and keeps its list of changes to send. CreateTable prefers a
 * registered class and wires the PLU table to the companion data made at construction. Failing
 * that it makes a byte-holding placeholder for a number listed in kPlaceholders, and otherwise
 * nothing. Writes to scale-data tables leave change entries, added without duplicates once the
 * database keeps the write; SendChangeEntries hands them to the document in one send and empties
 * the list. DeletePlu removes a PLU from its table, its price zones and the price master tables,
 * in that order.
 */
#include "db/plu/PluDatabase.h"

#include "db/plu/Document.h"
#include "db/site/SendQueue.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/plu/PluTableRegistry.h"
#include "db/plu/RuxPriceRecord.h"
#include "db/plu/RuxPriceTables.h"
#include "db/plu/UnbuiltTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace varnel {
namespace {

// The tables whose class no subsystem registered yet, by number, with the base their class will have:
// each keeps its rows as bytes in a placeholder of that base (UnbuiltTable.h). A registered class
// (PluTableRegistry.h) takes the number's place.
enum class TableBase { Plain, ScaleData };
struct Placeholder {
    std::uint16_t tableNo;
    TableBase base;
};
using enum TableBase;
constexpr Placeholder kPlaceholders[] = {
    {5, Plain},                                                      // table 5
    {6, Plain},                                                      // preset-key pages
    {11, Plain},                                                     // campaign PLUs
    {13, Plain},                                                     // key data
    {87, Plain},     {88, Plain},     {89, Plain},     {90, Plain},     {91, Plain},  // price masters
    {3, ScaleData},  {4, ScaleData},  {7, ScaleData},  {8, ScaleData},  {9, ScaleData},  {10, ScaleData},
    {12, ScaleData}, {29, ScaleData}, {30, ScaleData}, {34, ScaleData}, {37, ScaleData}, {53, ScaleData},
    {70, ScaleData}, {71, ScaleData}, {72, ScaleData}, {73, ScaleData}, {74, ScaleData}, {75, ScaleData},
    {76, ScaleData}, {77, ScaleData}, {78, ScaleData}, {79, ScaleData}, {80, ScaleData}, {81, ScaleData},
    {82, ScaleData}, {83, ScaleData},
};

const Placeholder* FindPlaceholder(std::uint16_t tableNo)
{
    const auto found = std::ranges::find(kPlaceholders, tableNo, &Placeholder::tableNo);
    return found == std::end(kPlaceholders) ? nullptr : &*found;
}

// A number with neither a registered class nor a placeholder gets no table from CreateAllTables.
bool HasTable(std::uint16_t tableNo) { return IsPluTableRegistered(tableNo) || FindPlaceholder(tableNo); }

// A scale-data table of no registered class logs and sends as the registered ones do; without them it
// would have nowhere to.
TableRoles PlaceholderRoles()
{
    const std::optional<TableRoles> roles = RegisteredPluTableRoles();
    if (!roles) {
        std::fprintf(stderr, "A scale-data table was made before the PLU tables were registered.\n");
        // Ends the program rather than give the table no roles.
        std::abort();
    }
    return *roles;
}

}  // namespace

// The companion data is made once and handed to each PLU table CreateTable makes. When it is null,
// the PLU table gets none.
CPluDatabase::CPluDatabase(IFileSystem& fs)
    : CObjDatabase(kHighestTableNo, fs), m_companions(MakeRegisteredPluCompanionData(*this))
{
}

std::unique_ptr<CObjDBTable> CPluDatabase::CreateTable(std::uint16_t tableNo)
{
    // A registered class wins even where kPlaceholders also lists the number.
    if (std::unique_ptr<CObjDBTable> table = MakeRegisteredPluTable(tableNo, this)) {
        if (auto* plus = dynamic_cast<CPluDefTb*>(table.get()); plus && m_companions) {
            plus->SetCompanionData(m_companions.get());
            // Companions that hold the price master tables also take their parts of received PLU records.
            if (auto* prices = dynamic_cast<IRuxPriceTables*>(m_companions.get())) plus->SetRuxPriceTables(prices);
        }
        return table;
    }
    const Placeholder* placeholder = FindPlaceholder(tableNo);
    if (!placeholder) return nullptr;
    if (placeholder->base == ScaleData) return std::make_unique<CUnbuiltScaleDataTb>(tableNo, this, PlaceholderRoles());
    // Every other listed number gets a plain byte table.
    return std::make_unique<CUnbuiltPlainTb>(tableNo, this);
}

void CPluDatabase::CreateAllTables()
{
    // Each table number from 1 to kHighestTableNo that has a class or a placeholder is created
    // now.
    for (std::uint16_t tableNo = 1; tableNo <= kHighestTableNo; ++tableNo)
        if (HasTable(tableNo)) (void)GetOrCreateTable(tableNo);
}

CPluDefTb* CPluDatabase::GetPluTable() const { return dynamic_cast<CPluDefTb*>(GetTable(CPluDefTb::kTableNo)); }

bool CPluDatabase::DeletePlu(std::uint32_t pluNumber)
{
    // The row goes first: a store that refuses writes refuses it, and the PLU then keeps all it had.
    CPluDefTb* plus = GetPluTable();
    // A missing PLU table, or a refused delete, stops before any other table is touched.
    if (plus == nullptr || !plus->DeleteKey(pluNumber)) return false;
    if (auto* zones = dynamic_cast<CPluPriceZoneTb*>(GetTable(CPluPriceZoneTb::kTableNo)))
        if (!zones->DeletePlu(pluNumber)) return false;
    // A price master table is asked to delete only when it holds the PLU, so a PLU with no prices
    // there is no failure. A refused delete returns false but leaves the earlier deletes done.
    for (std::uint16_t tableNo = kFirstRuxPriceTable; tableNo < kFirstRuxPriceTable + kRuxPriceTableCount; ++tableNo)
        if (CObjDBTable* prices = GetTable(tableNo); prices != nullptr && prices->FindRecord(pluNumber) != nullptr)
            if (!prices->DeleteKey(pluNumber)) return false;
    return true;
}

void CPluDatabase::AddChangeEntry(std::uint32_t kind, const CObjDBTable& table, std::uint32_t first,
                                  std::uint32_t last)
{
    // Changes to tables that are not scale data are never queued for sending.
    if (!table.IsScaleDataTable()) return;
    // The entry is built now but added only when the write is kept, so a rolled-back operation
    // leaves no entry.
    WhenKept([this, entry = CSendDataLog(kind, table.GetTableNo(), first, last)] { KeepChangeEntry(entry); });
}

void CPluDatabase::KeepChangeEntry(const CSendDataLog& entry)
{
    // An entry equal in kind, table and range to one already held is dropped. Writing PLU 100
    // twice therefore queues one send of 100 to 100.
    const bool held = std::ranges::any_of(m_changes, [&](const CSendDataLog& present) {
        return present.m_kind == entry.m_kind && present.m_tableId == entry.m_tableId &&
               present.m_rangeStart == entry.m_rangeStart && present.m_rangeEnd == entry.m_rangeEnd;
    });
    if (!held) m_changes.push_back(entry);
}

bool CPluDatabase::SendChangeEntries(const ISendQueue& sends, bool showResult)
{
    // An empty list sends nothing and returns showResult as it was given.
    if (m_changes.empty()) return showResult;
    // The list is emptied before the send, so entries of a failed send, or of a send with no
    // document, are not kept.
    const SendRequests entries = std::exchange(m_changes, {});
    IDocument* document = sends.GetDocument();
    // Sends to all scales (null department) and waits for the end; true only for result 0.
    return document && document->SendDataNow(IDocument::kDataType, showResult, entries, nullptr) == 0;
}

void CPluDatabase::RefreshSendRecords(const SendRequests& requests)
{
    // Only a shared database rereads. `reread` steps the cursor from `first` until a record's key
    // passes `last` or none is left, fetching each record of the range again.
    if (!IsShared()) return;
    const auto reread = [](CObjDBTable& table, std::uint64_t first, std::uint64_t last) {
        for (KeyCursor cursor = static_cast<KeyCursor>(first);;) {
            const CDBRecord* record = table.GetNextRecord(cursor);
            if (!record || record->GetKey() > last) return;
        }
    };
    for (const CSendDataLog& request : requests) {
        // Only record sends that name a table are reread. For a campaign, the campaign PLU lines
        // from FirstCampaignLine of its start to LastCampaignLine of its end are reread too.
        if (request.m_kind != SendRecords || request.m_tableId == 0) continue;
        CObjDBTable* table = GetTable(request.m_tableId);
        if (!table) continue;
        reread(*table, request.m_rangeStart, request.m_rangeEnd);
        if (request.m_tableId != kCampaignTable) continue;
        if (CObjDBTable* lines = GetTable(kCampaignPluTable))
            reread(*lines, FirstCampaignLine(request.m_rangeStart), LastCampaignLine(request.m_rangeEnd));
    }
}

void CPluDatabase::ConvertAllRecords()
{
    // Works only in Pld mode. Slot 0 is skipped, and every record of every present table is
    // converted.
    if (GetMode() != DbMode::Pld) return;
    for (std::size_t tableNo = 1; tableNo < GetTableSlots(); ++tableNo)
        if (CObjDBTable* table = GetTable(static_cast<std::uint16_t>(tableNo)))
            for (const auto& entry : table->GetIndex()) entry.record->ConvertOldLayout();
}

void CPluDatabase::SetBatchSelection(std::vector<BatchSelectionEntry> selection)
{
    m_selection = std::move(selection);
    // A new selection starts again at its first entry.
    m_selectionCursor = 0;
}

}  // namespace varnel
