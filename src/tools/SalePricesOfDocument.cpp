/*
 * Implements ISalePrices over the document's PLU table. Each method first fetches the table and,
 * when there is none, answers with an empty result: none, all false, 0 or a default CharRule. A
 * price read looks the PLU up under the table's record-build lock and reads the unit price through
 * the record's zone view. Price writes go as one StoreBatch with one record per change, and a
 * change's slot is marked only when the database reports it kept. Sends hand the requests to the
 * document's immediate send of the PLU table.
 */
#include "app/Vrn3Doc.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/store/StoreTransaction.h"
#include "tools/SalePrices.h"

namespace varnel {

std::optional<std::int32_t> SalePricesOfDocument::GetPrice(std::uint32_t pluNumber, std::uint16_t zone)
{
    CPluDefTb* plus = m_document.GetPluTable();
    if (plus == nullptr) return std::nullopt;
    // The lock is passed to GetZonePlu and lives until the function returns, so it covers both the
    // lookup and the zone read.
    const BuildLock lock = plus->LockRecordBuild();
    const auto* row = dynamic_cast<const CPluDefRec*>(plus->FindRecord(pluNumber));
    if (row == nullptr) return std::nullopt;
    return plus->GetZonePlu(lock, *row, zone).Get(PluCol::UnitPrice);
}

std::vector<bool> SalePricesOfDocument::ChangePrices(std::span<const SalePriceChange> changes)
{
    // All slots start false, so a missing table leaves every change reported as not kept.
    std::vector<bool> kept(changes.size(), false);
    CPluDefTb* plus = m_document.GetPluTable();
    if (plus == nullptr) return kept;
    CObjDatabase& database = *plus->GetDatabase();
    // The answer is `kept`, which only the commit that keeps a price marks: a record the batch drops, or
    // a commit the store refuses, leaves its price unmarked, so neither result is needed here.
    StoreBatch batch(database);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const SalePriceChange& change = changes[i];
        (void)batch.Record([&] {
            if (!plus->ChangePrice(change.pluNumber, change.price, change.zone, false, false)) return false;
            // The slot index is captured by value for each record. A change that ChangePrice
            // accepted stays false unless the commit keeps it.
            database.WhenKept([&kept, i] { kept[i] = true; });
            return true;
        });
    }
    (void)batch.Commit();
    return kept;
}

MessageId SalePricesOfDocument::SendPrices(const SendRequests& requests)
{
    return m_document.SendDataNow(CPluDefTb::kTableNo, false, requests, nullptr);
}

std::uint16_t SalePricesOfDocument::GetPriceDecimals() const
{
    const CPluDefTb* plus = m_document.GetPluTable();
    return plus == nullptr ? 0 : GetFieldDecimals(plufield::kUnitPrice, plus->GetRoles().Fields());
}

std::uint16_t SalePricesOfDocument::GetLocalPriceZone() const
{
    const CPluDefTb* plus = m_document.GetPluTable();
    return plus == nullptr ? 0 : plus->GetRoles().Setup().GetLocalPriceZone();
}

CharRule SalePricesOfDocument::GetCharRule() const
{
    const CPluDefTb* plus = m_document.GetPluTable();
    return plus == nullptr ? CharRule{} : plus->GetRoles().Text().chars;
}

}  // namespace varnel
