/*
 * Stores what the PLU nutrition and ingredients dialogs produce in the nutrition and
 * ingredient-message tables, keyed by the PLU number. The two nutrition stores first check the
 * user's update right; the ingredients path runs its form until the row is stored or the dialog is
 * left. Every path writes its row through StoreRowChange, and only once that succeeds does it log
 * the edit and queue sends. The panel and ingredient paths queue their own row only for an active
 * PLU, and renew the PLU's send when the PLU row exists. The standard path may also point the
 * PLU's NutritionID at its row, within the same StoreAsOneOperation.
 */
#include "scaledata/PluNutrition.h"

#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/store/StoreTransaction.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "pluedit/EditUntilStored.h"
#include "pluedit/PluEditMessages.h"
#include "scaledata/EditExMsgForm.h"
#include "scaledata/ExMsgRec.h"
#include "scaledata/ExMsgTb.h"
#include "scaledata/NutritionTb.h"
#include "scaledata/UserEdits.h"

namespace varnel {
namespace {

// A missing PLU counts as active; a present one is inactive when its control flag 1 is set.
bool IsActive(const CPluDefRec* plu) { return plu == nullptr || !plu->TestCtrlFlag(1); }

}  // namespace

std::optional<std::uint32_t> StoreStandardNutrition(CPluDefTb& plus, CNutritionTb& nutrition,
                                                    const StandardNutrition& values, bool requeuePlu)
{
    if (!nutrition.CheckUserRights(CDBComTb::kRightUpdate, true)) return std::nullopt;
    const std::uint32_t key = values.plu;
    const auto fill = [&values](CNutritionRec& row) {
        row.SetValues(values);
        return static_cast<std::uint16_t>(CNutritionRowBase::kSize);
    };
    auto* plu = dynamic_cast<CPluDefRec*>(plus.FindRecord(key));
    // Renumber only when the PLU exists and names a different nutrition row; for example, PLU 120
    // pointing at row 95 is switched to 120.
    const bool renumber = plu != nullptr && static_cast<std::uint32_t>(plu->Get(PluCol::NutritionID)) != key;
    bool created = false;
    // A false from either write makes the whole operation report failure, and then nothing is
    // logged or queued.
    const bool stored = StoreAsOneOperation(*nutrition.GetDatabase(), [&] {
        if (!StoreRowChange<CNutritionRec>(nutrition, key, CNutritionRowBase::kSize, fill, created)) return false;
        if (!renumber) return true;
        const std::int32_t before = plu->Get(PluCol::NutritionID);
        plu->Set(PluCol::NutritionID, static_cast<std::int32_t>(key));
        if (plus.UpdatePlu(*plu, plu->CalcDataSize())) return true;
        // Puts the old number back so the in-memory PLU matches what the store refused.
        plu->Set(PluCol::NutritionID, before);
        return false;
    });
    if (!stored) return std::nullopt;
    QueueAndLogUserEdit(nutrition, key, created);
    if (renumber) {
        plus.LogRecordUpdated(key, kMsgUserEditOperation, {}, false);
        // The PLU row is logged as changed even when requeuePlu is false; only its send depends on
        // the flag.
        if (requeuePlu) plus.QueuePluSend(*plu);
    }
    return key;
}

bool StorePanelNutrition(CPluDefTb& plus, CNutritionTb& nutrition, const PanelNutrition& values)
{
    if (!nutrition.CheckUserRights(CDBComTb::kRightUpdate, true)) return false;
    const std::uint32_t key = values.plu;
    const auto fill = [&values](CNutrPanelRec& row) {
        row.SetValues(values);
        return static_cast<std::uint16_t>(CNutritionRowBase::kSize);
    };
    bool created = false;
    if (!StoreRowChange<CNutrPanelRec>(nutrition, key, CNutritionRowBase::kSize, fill, created)) return false;
    LogUserEdit(nutrition, key, created);
    const auto* plu = dynamic_cast<const CPluDefRec*>(plus.FindRecord(key));
    if (IsActive(plu)) (void)nutrition.QueueKeySend(key, false);
    if (plu != nullptr) plus.QueuePluSend(*plu);
    return true;
}

bool EditPluIngredients(CPluDefTb& plus, CExMsgTb& ingredients, std::uint32_t pluNumber, std::uint16_t labelWidth,
                        const ExMsgDialog& dialog, const ILabelTextMeasure* measure)
{
    const auto* plu = dynamic_cast<const CPluDefRec*>(plus.FindRecord(pluNumber));
    // A host-controlled PLU gets its warning before the form opens; the dialog still runs, but its
    // OK is treated as a cancel below, so nothing is stored.
    const bool hostControlled = plu != nullptr && plu->IsCtrlFlagPairSet(plus.GetRoles().Setup());
    if (hostControlled) ShowMessage(kMsgHostControlled);
    EditExMsgForm form(ingredients, pluNumber, measure);
    if (const CExMsgRec* row = ingredients.FindMessage(pluNumber)) {
        form.SetName(row->GetName());
        form.SetText(row->GetText(), row->GetLabelWidth());
    } else {
        form.SetName(FormatText("PLU #%d", static_cast<int>(pluNumber)));
        form.SetText({}, labelWidth);
    }
    const auto fill = [&form](CExMsgRec& row) { return FillMessageRow(form, row); };
    bool created = false;
    if (!EditUntilStored(
            ingredients, [&] { return dialog && dialog(form) && !hostControlled; },
            [&] { return StoreRowChange<CExMsgRec>(ingredients, pluNumber, CExMsgRec::kMaxSize, fill, created); }))
        return false;
    LogUserEdit(ingredients, pluNumber, created);
    if (IsActive(plu)) (void)ingredients.QueueKeySend(pluNumber, false);
    if (plu != nullptr) plus.QueuePluSend(*plu);
    return true;
}

}  // namespace varnel
