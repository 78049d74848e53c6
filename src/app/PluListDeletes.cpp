// The PLU list's deletes: of the current PLU, of a range, of the cut PLU, and of the current PLU's
// nutrition and ingredients. Each is one operation on the store; the scales, the POS update file and
// the event log hear of a deletion afterwards, and only when the store kept it, so a write the store
// refused never reaches them as done.
#include "app/PluListViewForm.h"

#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "db/store/StoreFailure.h"
#include "db/store/StoreTransaction.h"
#include "platform/UserPrompt.h"
#include "pluedit/PluEditMessages.h"
#include "pluedit/PluListPanelForm.h"
#include "scaledata/NutritionTb.h"

#include <algorithm>
#include <optional>
#include <set>

namespace varnel {
namespace {

// The keys of the table's records from `from` to `to`, highest first: deleting from the end of the
// key index moves nothing behind the deleted entry.
std::vector<std::uint32_t> KeysDescending(const CObjDBTable& table, std::uint32_t from, std::uint32_t to)
{
    std::vector<std::uint32_t> keys;
    bool found = false;
    const CDBKeyIndex& index = table.GetIndex();
    for (auto entry = index.begin() + static_cast<std::ptrdiff_t>(index.FindPosition(from, found));
         entry != index.end() && entry->key <= to; ++entry)
        keys.push_back(entry->key);
    std::reverse(keys.begin(), keys.end());
    return keys;
}

// Holds the wait cursor for the life of a long operation.
class WaitCursor {
public:
    explicit WaitCursor(IPluListViewHost& host) : m_host(host) { m_host.BeginWaitCursor(); }
    ~WaitCursor() { m_host.EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    IPluListViewHost& m_host;
};

}  // namespace

// How the scales hear of a record a delete took: by its own key; through the request of the range,
// made only once the whole range is deleted (and by its key when it is not); or not at all.
enum class PluListViewForm::ScalesHear { OfTheKey, OfTheRange, Nothing };

struct PluListViewForm::Deletion {
    struct Record {
        CDBComTb* table;
        std::uint32_t key;
        ScalesHear hear;
    };
    std::vector<CPluDefRec> plus;  // each PLU's row as it was before the delete, for its POS update line
    std::vector<Record> records;   // their nutrition and table-8 records
};

std::uint32_t PluListViewForm::NutritionKey(const CPluDefRec& row) const
{
    return m_settings.nutritionPerPlu ? static_cast<std::uint32_t>(row.Get(PluCol::PluNo1))
                                      : static_cast<std::uint32_t>(row.Get(PluCol::NutritionID));
}

bool PluListViewForm::DeleteKeyedRecord(CDBComTb* table, std::uint32_t key, ScalesHear hear, Deletion& deletion)
{
    if (table == nullptr || key == 0 || table->FindRecord(key) == nullptr) return true;
    deletion.records.push_back({table, key, hear});
    return table->DeleteKey(key);
}

bool PluListViewForm::ReleaseSharedNutrition(std::vector<std::uint32_t> numbers, Deletion& deletion) const
{
    CNutritionTb* nutrition = Nutrition();
    std::set<std::uint32_t> unused(numbers.begin(), numbers.end());
    unused.erase(0);
    if (nutrition == nullptr || unused.empty()) return true;
    for (const auto& entry : Plus()->GetIndex()) {
        if (const auto* row = dynamic_cast<const CPluDefRec*>(entry.record.get()))
            unused.erase(static_cast<std::uint32_t>(row->Get(PluCol::NutritionID)));
        if (unused.empty()) return true;
    }
    return std::ranges::all_of(unused, [&](std::uint32_t number) {
        return DeleteKeyedRecord(nutrition, number, ScalesHear::OfTheKey, deletion);
    });
}

bool PluListViewForm::DeleteCompanions(const CPluDefRec& row, ScalesHear hear, Deletion& deletion,
                                       std::vector<std::uint32_t>& sharedNutrition) const
{
    const std::uint32_t plu = row.GetKey();
    CNutritionTb* nutrition = Nutrition();
    if (m_settings.nutritionPerPlu) {
        if (!DeleteKeyedRecord(nutrition, plu, hear, deletion)) return false;
    } else {
        sharedNutrition.push_back(static_cast<std::uint32_t>(row.Get(PluCol::NutritionID)));
    }
    // The Australian/New Zealand panel and ingredients are kept by the PLU's number.
    return !m_settings.ausNzNutrition ||
           (DeleteKeyedRecord(nutrition, plu, hear, deletion) && DeleteKeyedRecord(Ingredients(), plu, hear, deletion));
}

bool PluListViewForm::DeletePlus(const std::vector<std::uint32_t>& keys, bool companions,
                                 const std::optional<PluDeleteRange>& range)
{
    CPluDefTb& plus = *Plus();
    const ScalesHear hear = range ? ScalesHear::OfTheRange : ScalesHear::OfTheKey;
    Deletion deletion;
    const bool stored = StoreAsOneOperation(m_database, [&] {
        std::optional<WaitCursor> wait;
        if (range) wait.emplace(m_host);
        std::vector<std::uint32_t> sharedNutrition;
        for (const std::uint32_t plu : keys) {
            const auto* row = dynamic_cast<const CPluDefRec*>(plus.FindRecord(plu));
            if (row == nullptr) continue;
            deletion.plus.push_back(*row);
            if (!m_database.DeletePlu(plu) ||
                (companions && !DeleteCompanions(deletion.plus.back(), hear, deletion, sharedNutrition)))
                return false;
        }
        return ReleaseSharedNutrition(std::move(sharedNutrition), deletion);
    });
    if (stored && range) TellRangeDeleted(*range, deletion);
    TellDeleted(deletion, stored && range);
    if (!stored) ShowStoreFailure(m_database);
    Refresh();
    return stored;
}

void PluListViewForm::TellDeleted(const Deletion& deletion, bool rangeTold) const
{
    // A record the table holds again was not deleted: the operation was rolled back. A database
    // closed by a rollback that could not read its rows back tells nothing. The requests' results are
    // the sends' own to report; a job a scale does not take waits in its queue.
    if (!m_database.IsOpen()) return;
    CPluDefTb& plus = *Plus();
    for (const CPluDefRec& row : deletion.plus) {
        const std::uint32_t plu = row.GetKey();
        if (plus.FindRecord(plu) != nullptr) continue;
        plus.LogRecordDeleted(plu, kMsgUserEditOperation, false);
        plus.WritePosUpdateLine(&row, 'D', false);
        if (!rangeTold) (void)plus.QueueDeletedKey(plu, false);
    }
    for (const auto& [table, key, hear] : deletion.records) {
        if (table->FindRecord(key) != nullptr) continue;
        if (hear == ScalesHear::OfTheKey || (hear == ScalesHear::OfTheRange && !rangeTold))
            (void)table->QueueDeletedKey(key, false);
        table->LogRecordDeleted(key, kMsgUserEditOperation, false);
    }
}

// As in TellDeleted, the requests' results are the sends' own to report.
void PluListViewForm::TellRangeDeleted(const PluDeleteRange& range, const Deletion& deletion) const
{
    CPluDefTb& plus = *Plus();
    CNutritionTb* nutrition = Nutrition();
    const bool nutritionInUse = m_settings.standardNutrition || m_settings.customNutrition;
    if (range.all) {
        (void)plus.DeleteAllRecords(false);
        if (nutritionInUse && nutrition != nullptr) (void)nutrition->QueueDeleteAll(false);
        return;
    }
    if (deletion.plus.empty()) return;
    // The whole range: a scale may hold PLUs of it that the database lacked.
    (void)plus.DeleteRecordRange(range.from, range.to);
    if (!m_settings.nutritionPerPlu || !nutritionInUse || nutrition == nullptr) return;
    std::vector<std::uint32_t> keys;
    for (const auto& [table, key, hear] : deletion.records)
        if (table == nutrition && hear == ScalesHear::OfTheRange) keys.push_back(key);
    (void)nutrition->QueueDeletedKeys(keys);
}

bool PluListViewForm::DeleteSelectedPlu()
{
    const std::optional<std::uint32_t> plu = Selected();
    if (!IsEnabled(PluCommand::kDeletePlu) || !plu || RowToChange(*plu) == nullptr) return false;
    if (ShowMessage(kMsgDeletePlu, MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes) return false;
    return DeletePlus({*plu}, true, std::nullopt);
}

bool PluListViewForm::DeletePluRange()
{
    if (!IsEnabled(PluCommand::kDeleteRange)) return false;
    const std::optional<PluDeleteRange> range = m_host.PickDeleteRange();
    if (!range) return false;
    CPluDefTb& plus = *Plus();
    const std::optional<std::uint32_t> edited = m_host.GetPluInEditor();
    const std::uint32_t from = range->all ? 0 : range->from;
    const std::uint32_t to = range->all ? plus.GetMaxKey() : range->to;
    if (edited && (range->all || (*edited >= from && *edited <= to))) {
        ShowMessage(kMsgPluBeingEdited);
        return false;
    }
    const std::vector<std::uint32_t> keys = KeysDescending(plus, from, to);
    return DeletePlus(keys, true, PluDeleteRange{range->all, from, to}) && !keys.empty();
}

bool PluListViewForm::DeleteSelectedNutrition()
{
    const std::optional<std::uint32_t> plu = Selected();
    if (!IsEnabled(PluCommand::kDeleteNutrition) || !plu) return false;
    CPluDefRec* row = RowToChange(*plu);
    if (row == nullptr) return false;
    if (ShowMessage(kMsgDeleteNutrition, MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes)
        return false;
    CPluDefTb& plus = *Plus();
    const std::uint32_t shared = static_cast<std::uint32_t>(row->Get(PluCol::NutritionID));
    Deletion deletion;
    const bool stored = StoreAsOneOperation(m_database, [&] {
        if (shared != 0) {
            row->Set(PluCol::NutritionID, 0);
            if (!plus.UpdatePlu(*row, row->CalcDataSize())) {
                row->Set(PluCol::NutritionID, static_cast<std::int32_t>(shared));
                return false;
            }
        }
        return m_settings.nutritionPerPlu ? DeleteKeyedRecord(Nutrition(), *plu, ScalesHear::OfTheKey, deletion)
                                          : ReleaseSharedNutrition({shared}, deletion);
    });
    // The row as the store kept it: a rolled-back operation gave it its nutrition number again.
    const auto* kept = dynamic_cast<const CPluDefRec*>(plus.FindRecord(*plu));
    const bool numberCleared = shared != 0 && kept != nullptr && kept->Get(PluCol::NutritionID) == 0;
    if (numberCleared) plus.LogRecordUpdated(*plu, kMsgUserEditOperation, {}, false);
    TellDeleted(deletion, false);
    if (kept != nullptr && (stored || numberCleared)) plus.QueuePluSend(*kept);
    if (!stored) ShowStoreFailure(m_database);
    Refresh();
    return stored;
}

bool PluListViewForm::DeleteSelectedIngredients()
{
    const std::optional<std::uint32_t> plu = Selected();
    CDBComTb* ingredients = Ingredients();
    if (!IsEnabled(PluCommand::kDeleteIngredients) || !plu || ingredients == nullptr) return false;
    const auto* row = dynamic_cast<const CPluDefRec*>(Plus()->FindRecord(*plu));
    if (row == nullptr || ingredients->FindRecord(*plu) == nullptr) return false;
    if (row->IsCtrlFlagPairSet(m_site.GetGeneralSetup())) {
        ShowMessage(kMsgHostControlled);
        return false;
    }
    if (!ingredients->CheckUserRights(CDBComTb::kRightUpdate, true)) return false;
    // An inactive PLU's ingredients are not on the scales.
    const ScalesHear hear = row->TestCtrlFlag(kPluInactiveFlag) ? ScalesHear::Nothing : ScalesHear::OfTheKey;
    Deletion deletion;
    const bool stored = StoreAsOneOperation(m_database, [&] { return DeleteKeyedRecord(ingredients, *plu, hear, deletion); });
    TellDeleted(deletion, false);
    if (stored)
        Plus()->QueuePluSend(*row);
    else
        ShowStoreFailure(m_database);
    Refresh();
    return stored;
}

}  // namespace varnel
