// The PLU list's copy, cut and paste through the PLU clipboard block.
#include "app/PluClipboardRecord.h"
#include "app/PluListViewForm.h"

#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/site/SiteRules.h"
#include "db/store/StoreFailure.h"
#include "db/store/StoreTransaction.h"
#include "platform/UserPrompt.h"
#include "pluedit/PluListPanelForm.h"
#include "scaledata/NutritionTb.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace varnel {
namespace {

// Writes the nutrition record's 512 bytes under the key, made when missing.
bool StoreNutrition(CNutritionTb& nutrition, std::uint32_t key, const std::vector<std::uint8_t>& bytes)
{
    const auto size = static_cast<std::uint16_t>(bytes.size());
    if (CDBRecord* stored = nutrition.FindRecord(key)) {
        const std::vector<std::uint8_t> before(stored->GetData(), stored->GetData() + size);
        std::memcpy(stored->GetData(), bytes.data(), bytes.size());
        if (nutrition.UpdateRecord(stored, size)) return true;
        std::memcpy(stored->GetData(), before.data(), before.size());
        return false;
    }
    std::unique_ptr<CDBRecord> made = nutrition.CreateRecord(size);
    if (made == nullptr) return false;
    std::memcpy(made->GetData(), bytes.data(), bytes.size());
    return nutrition.AddRecord(key, size, std::move(made));
}

// Adds the pasted row under the target, or overwrites the target's row with it in place (put back as
// it was when the store refuses).
bool StorePastedRow(CPluDefTb& plus, std::uint32_t target, std::unique_ptr<CPluDefRec> pasted)
{
    const std::uint16_t size = pasted->CalcDataSize();
    auto* stored = dynamic_cast<CPluDefRec*>(plus.FindRecord(target));
    if (stored == nullptr) return plus.AddPlu(target, size, std::move(pasted));
    const CPluDefRec before = *stored;
    stored->CopyDataFrom(*pasted);
    if (plus.UpdatePlu(*stored, size)) return true;
    stored->CopyDataFrom(before);
    return false;
}

}  // namespace

bool PluListViewForm::CopySelectedPlu()
{
    const std::optional<std::uint32_t> plu = Selected();
    if (!IsEnabled(PluCommand::kCopy) || !plu) return false;
    const auto* row = dynamic_cast<const CPluDefRec*>(Plus()->FindRecord(*plu));
    if (row == nullptr) return false;

    PluClipboardRecord record;
    const std::span<const std::uint8_t> bytes = row->Bytes().first(row->CalcDataSize());
    record.row.assign(bytes.begin(), bytes.end());
    if (const CNutritionTb* nutrition = Nutrition())
        if (CDBRecord* stored = nutrition->FindRecord(NutritionKey(*row)))
            record.nutrition.assign(stored->GetData(), stored->GetData() + PluClipboardRecord::kNutritionSize);
    if (CPluPriceZoneTb* zones = Zones()) (void)zones->LoadAllEntries(*plu, record.zones);
    const std::optional<std::vector<std::uint8_t>> block = WritePluClipboardRecord(record);
    if (!block) return false;
    m_host.PutPluBlock(*block);
    return true;
}

bool PluListViewForm::CutSelectedPlu()
{
    const std::optional<std::uint32_t> plu = Selected();
    if (!IsEnabled(PluCommand::kCut) || !plu) return false;
    if (RowToChange(*plu) == nullptr || !CopySelectedPlu()) return false;
    // The zone values went to the clipboard with the row; left behind they would be taken by the next
    // PLU of this number. A cut the store refuses leaves the PLU where it was, as a copy.
    return DeletePlus({*plu}, false, std::nullopt);
}

bool PluListViewForm::PastePlu()
{
    if (!IsEnabled(PluCommand::kPaste)) return false;
    const std::optional<std::vector<std::uint8_t>> block = m_host.GetPluBlock();
    if (!block) return false;
    const std::optional<PluClipboardRecord> record = ReadPluClipboardRecord(*block);
    if (!record) return false;
    const std::optional<std::uint32_t> selected = Selected();
    const std::optional<PasteChoice> choice = m_host.AskPasteTarget(record->GetPluNumber(), selected.has_value());
    if (!choice) return false;

    std::optional<std::uint32_t> target;
    switch (choice->target) {
    case PasteTarget::SelectedPlu: target = selected; break;
    case PasteTarget::TypedPlu: target = choice->typedPlu; break;
    case PasteTarget::UnusedPlu: target = FirstFreePlu(); break;
    }
    if (!target || !m_site.IsPluNumberAllowed(*target) || *target > Plus()->GetMaxKey()) return false;
    CPluDefTb& plus = *Plus();
    CPluDefRec* stored = dynamic_cast<CPluDefRec*>(plus.FindRecord(*target));
    // An overwritten PLU is checked as the current one is, however it was chosen.
    if (stored != nullptr && RowToChange(*target) == nullptr) return false;

    auto pasted = std::make_unique<CPluDefRec>(record->row.size());
    std::copy(record->row.begin(), record->row.end(), pasted->Bytes().begin());
    pasted->Set(PluCol::PluNo1, static_cast<std::int32_t>(*target));
    // The block's name may be stale or empty; the list and name searches read the description's.
    pasted->SetNameFromDesc(plus.GetRoles().Text().chars);
    pasted->Normalize(plus.GetRoles().Setup(), plus.GetRoles().Fields());
    const std::span<const std::uint8_t> used = pasted->Bytes().first(pasted->CalcDataSize());
    const std::vector<std::uint8_t> pastedBytes(used.begin(), used.end());
    const bool created = stored == nullptr;
    // The links build the PLU's records before the paste or after its commit or rollback, never from a
    // row the store may yet refuse.
    BuildLock building = plus.LockRecordBuild();
    const bool written = StoreAsOneOperation(m_database, [&] {
        if (!StorePastedRow(plus, *target, std::move(pasted))) return false;
        if (m_settings.nutritionPerPlu && !record->nutrition.empty())
            if (CNutritionTb* nutrition = Nutrition(); nutrition != nullptr &&
                                                       !StoreNutrition(*nutrition, *target, record->nutrition))
                return false;
        CPluPriceZoneTb* zones = Zones();
        if (zones == nullptr) return true;
        // Only values of defined zones and of price-zone fields are kept, as the table keeps them.
        PriceZoneEntries entries;
        for (const PriceZoneEntry& entry : record->zones)
            if (zones->IsZoneDefined(entry.zone) && zones->IsZoneField(entry.fieldNo)) entries.push_back(entry);
        return zones->DeletePlu(*target) &&
               zones->WritePlu(*target, entries, dynamic_cast<const CPluDefRec*>(plus.FindRecord(*target)));
    });
    building.Unlock();
    // The row as the store kept it: the pasted one unless the paste was refused or rolled back.
    auto* row = dynamic_cast<CPluDefRec*>(plus.FindRecord(*target));
    if (row != nullptr && std::ranges::equal(row->Bytes().first(row->CalcDataSize()), pastedBytes)) {
        plus.WritePosUpdateLine(row, created ? 'N' : 'C', false);
        plus.QueuePluSend(*row);
    }
    if (!written) ShowStoreFailure(m_database);
    m_panel.Refresh();
    if (row != nullptr) m_panel.SelectPlu(*target);
    m_host.UpdateAllViews();
    return written;
}

}  // namespace varnel
