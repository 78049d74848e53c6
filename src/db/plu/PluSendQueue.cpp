// Queueing the send of a PLU (or the delete of an inactive one) with its nutrition and ingredients.
#include "db/plu/PluDefTb.h"

#include "db/plu/Document.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/text/DoubleByteText.h"
#include "db/site/LinkScaleSettings.h"
#include "db/store/ObjDatabase.h"
#include "db/plu/PluPriceZoneTb.h"

namespace varnel {
namespace {

// Numbers of the nutrition and ingredient tables looked up through ScaleDataTable, the
// control-flag bit tested for an inactive PLU, and the show-result flag passed with each queued
// send.
constexpr std::uint16_t kNutritionTable = 9;
constexpr std::uint16_t kIngredientsTable = 78;
constexpr std::uint32_t kInactive = 1;
constexpr bool kShowResult = true;

// Null when the table has no database, or when the numbered table is not a CDBComTb.
CDBComTb* ScaleDataTable(const CPluDefTb& plus, std::uint16_t tableNo)
{
    CObjDatabase* database = plus.GetDatabase();
    return database ? dynamic_cast<CDBComTb*>(database->GetTable(tableNo)) : nullptr;
}

}  // namespace

void CPluDefTb::QueuePluSend(const CPluDefRec& row)
{
    // Ingredients and nutrition go with the PLU only under the AusNz nutrition setup.
    const bool ausNz = IsAusNzNutrition(GetRoles().Setup());
    QueuePluSendEx(row, true, ausNz, ausNz);
}

void CPluDefTb::QueuePluSendEx(const CPluDefRec& row, bool plu, bool ingredients, bool nutrition)
{
    // Sending the PLU also sends its nutrition when the roles allow nutrition editing.
    nutrition = nutrition || (plu && GetRoles().CanEditNutrition());
    const std::uint32_t number = row.GetKey();
    CDBComTb* nutritionTable = nutrition ? ScaleDataTable(*this, kNutritionTable) : nullptr;

    // When active/inactive does not vary by zone, the row's own flag picks a key delete or a key
    // send on each requested table that is found: the PLU, nutrition and ingredient tables.
    if (!IsPriceZoneField(GetRoles().Fields(), plufield::kActiveInactive)) {
        CDBComTb* ingredientTable = ingredients ? ScaleDataTable(*this, kIngredientsTable) : nullptr;
        const bool inactive = row.TestCtrlFlag(kInactive);
        for (CDBComTb* table : {plu ? static_cast<CDBComTb*>(this) : nullptr, nutritionTable, ingredientTable}) {
            if (!table) continue;
            // Deletes and sends of PLU numbers the nutrition and ingredient tables do not hold are refused.
            if (inactive) (void)table->QueueKeyDelete(number, kShowResult);
            else (void)table->QueueKeySend(number, kShowResult);
        }
        return;
    }

    // Each scale sends or deletes the PLU as its zone has it.
    const ISendQueue& sendQueue = GetRoles().sends;
    IDocument* document = sendQueue.GetDocument();
    CPluPriceZoneTb* zones = GetPriceZoneTable();
    // Without a document, this branch sends nothing.
    if (!document) return;
    for (const CLinkScaleSettings* scale : sendQueue.GetLinkScales()) {
        PriceZoneEntries entries;
        // The active/inactive value for each scale's zone decides that scale's request kind: bit 0
        // set queues key deletes, otherwise record sends, for the PLU and nutrition tables only.
        if (zones) (void)zones->LoadZoneEntriesFromIndex(number, scale->m_priceZone, entries);
        const auto ctrlFlag =
            static_cast<std::uint32_t>(GetZoneValue(row, entries, plufield::kActiveInactive, scale->m_priceZone));
        const std::uint32_t kind = (ctrlFlag & kInactive) != 0 ? SendKeyDeletes : SendRecords;
        SendRequests requests;
        if (plu) requests.emplace_back(kind, kTableNo, number, number);
        if (nutritionTable) requests.emplace_back(kind, kNutritionTable, number, number);
        if (!requests.empty()) (void)document->SendDataToScale(IDocument::kDataType, kShowResult, requests, *scale);
    }
}

}  // namespace varnel
