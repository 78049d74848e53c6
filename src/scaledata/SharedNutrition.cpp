/*
 * Keeps nutrition rows and the PLUs that name them consistent: each PLU names a nutrition row by
 * number, several PLUs may share one, and a row that no PLU names is deleted. ApplySharedNutrition
 * runs as a single store operation: it sets the PLUs that name the number but are not assigned to
 * 0, points the assigned PLUs at the number, deletes rows they left unnamed and stores the values.
 * A Written record collects what changed, so that the scales and the event log are told only after
 * the store kept the whole operation. ReleaseNutrition performs only the deletion step.
 */
#include "scaledata/SharedNutrition.h"

#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/store/StoreTransaction.h"
#include "pluedit/PluEditMessages.h"
#include "scaledata/NutritionTb.h"
#include "scaledata/UserEdits.h"

#include <algorithm>

namespace varnel {
namespace {

// What a shared nutrition change wrote, told to the scales and the event log once the store kept all
// of it.
struct Written {
    // The PLUs whose nutrition number was changed, each to be sent and logged after the operation
    // is kept.
    std::vector<std::uint32_t> renamedPlus;
    // Nutrition rows deleted because no PLU names them any more.
    std::vector<std::uint32_t> releasedRows;
    bool rowCreated = false;
};

// The PLU's row names `number` from now on (put back as it was when the store refuses it); `old` is
// the number it named, none for a PLU the table lacks. False when the store refused.
bool RenameNutrition(CPluDefTb& plus, std::uint32_t pluNumber, std::uint32_t number, std::optional<std::uint32_t>& old,
                     Written& written)
{
    // Reset first, so a PLU the table lacks leaves `old` empty.
    old.reset();
    auto* row = dynamic_cast<CPluDefRec*>(plus.FindRecord(pluNumber));
    if (row == nullptr) return true;
    old = static_cast<std::uint32_t>(row->Get(PluCol::NutritionID));
    // Already naming the number: nothing is written and the PLU is not recorded as renamed.
    if (*old == number) return true;
    row->Set(PluCol::NutritionID, static_cast<std::int32_t>(number));
    if (!plus.UpdatePlu(*row, row->CalcDataSize())) {
        // Refused: the in-memory row gets its old number back.
        row->Set(PluCol::NutritionID, static_cast<std::int32_t>(*old));
        return false;
    }
    written.renamedPlus.push_back(pluNumber);
    return true;
}

// Deletes the row of the number when no PLU names it any more; false when the store refused.
bool DeleteUnnamed(const CPluDefTb& plus, CNutritionTb& nutrition, std::uint32_t number, Written& written)
{
    // Number 0 names no row, and a row that is still named or missing is left alone; all three
    // cases report success.
    if (number == 0 || !FindPlusOfNutrition(plus, number).empty() || nutrition.FindRecord(number) == nullptr)
        return true;
    if (!nutrition.DeleteKey(number)) return false;
    written.releasedRows.push_back(number);
    return true;
}

void TellReleased(CNutritionTb& nutrition, std::uint32_t number)
{
    (void)nutrition.QueueDeletedKey(number, false);
    nutrition.LogRecordDeleted(number, kMsgUserEditOperation, false);
}

}  // namespace

std::vector<std::uint32_t> FindPlusOfNutrition(const CPluDefTb& plus, std::uint32_t number)
{
    std::vector<std::uint32_t> found;
    if (number == 0) return found;
    // A linear scan over every PLU, returned in table position order.
    for (std::size_t position = 0; position < plus.GetRecordCount(); ++position) {
        std::uint32_t key = 0;
        const auto* row = dynamic_cast<const CPluDefRec*>(plus.GetRecordAt(position, key));
        if (row != nullptr && static_cast<std::uint32_t>(row->Get(PluCol::NutritionID)) == number) found.push_back(key);
    }
    return found;
}

bool ReleaseNutrition(CPluDefTb& plus, CNutritionTb& nutrition, std::uint32_t number)
{
    Written written;
    // Also false when nothing was deleted, because the row was still named, missing or 0.
    if (!DeleteUnnamed(plus, nutrition, number, written) || written.releasedRows.empty()) return false;
    TellReleased(nutrition, number);
    return true;
}

SharedNutritionChange ApplySharedNutrition(CPluDefTb& plus, CNutritionTb& nutrition, std::uint32_t number,
                                           const StandardNutrition& values, const std::vector<std::uint32_t>& assigned,
                                           std::uint32_t editedPlu)
{
    // Number 0 asks the table for a free number, based on the edited PLU.
    if (number == 0) number = nutrition.GetFreeNumber(editedPlu);
    SharedNutritionChange change;
    Written written;
    StandardNutrition stored = values;
    // The values are stored under the nutrition number, whatever number they carried.
    stored.plu = number;
    const auto listed = [&assigned](std::uint32_t plu) { return std::ranges::find(assigned, plu) != assigned.end(); };
    const bool kept = StoreAsOneOperation(*nutrition.GetDatabase(), [&] {
        std::optional<std::uint32_t> old;
        // PLUs naming the number but missing from the list are set to 0; when the edited PLU is
        // one of them, the change reports 0 for it.
        for (const std::uint32_t plu : FindPlusOfNutrition(plus, number)) {
            if (listed(plu)) continue;
            if (!RenameNutrition(plus, plu, 0, old, written)) return false;
            if (plu == editedPlu) change.editedPluNumber = 0;
        }
        // With no PLU assigned, the row is deleted once nothing names it, and the values are not
        // stored.
        if (assigned.empty()) return DeleteUnnamed(plus, nutrition, number, written);
        for (const std::uint32_t plu : assigned) {
            if (!RenameNutrition(plus, plu, number, old, written)) return false;
            // Nothing to release when the PLU is absent or already named the number.
            if (!old || *old == number) continue;
            if (!DeleteUnnamed(plus, nutrition, *old, written)) return false;
            if (plu == editedPlu) change.editedPluNumber = number;
        }
        const std::function<std::uint16_t(CNutritionRec&)> fill = [&stored](CNutritionRec& row) {
            row.SetValues(stored);
            return static_cast<std::uint16_t>(CNutritionRowBase::kSize);
        };
        return StoreRowChange<CNutritionRec>(nutrition, number, CNutritionRowBase::kSize, fill, written.rowCreated);
    });
    // Refused: neither the scales nor the event log are told anything.
    if (!kept) return {.refused = true};
    // Sent and logged only now, after the store kept the operation.
    for (const std::uint32_t plu : written.renamedPlus) {
        if (const auto* row = dynamic_cast<const CPluDefRec*>(plus.FindRecord(plu))) plus.QueuePluSend(*row);
        plus.LogRecordUpdated(plu, kMsgUserEditOperation, {}, false);
    }
    for (const std::uint32_t released : written.releasedRows) TellReleased(nutrition, released);
    // Only an operation that stored values reports `stored`.
    if (!assigned.empty()) {
        QueueAndLogUserEdit(nutrition, number, written.rowCreated);
        change.stored = true;
    }
    return change;
}

}  // namespace varnel
