/*
 * Implements the adjustment form over a PLU production table. The constructor picks the first PLU
 * and fills the list; ChoosePlu and ChooseDay change the PLU or day and refill; Apply parses the
 * three edits and writes them through the one adjustment row that Fill found. Fill is the only
 * place that rebuilds m_rows, m_totals, m_adjustment and m_adjustmentKey. Every path that changes
 * the PLU, the day or the table calls it afterwards, so the shown values and the key of the row
 * Apply edits stay in step. Values are whole integers, and decimal text is made by inserting a
 * point according to each field's decimals.
 */
#include "reports/AdjustProdDataForm.h"

#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/text/NumberText.h"
#include "db/text/PriceText.h"
#include "reports/PluProdTb.h"
#include "reports/ProdDatabase.h"
#include "reports/ProdDates.h"
#include "reports/ReportFormat.h"
#include "settings/AppEventLog.h"
#include "platform/TextFormat.h"

#include <cmath>

namespace varnel {
namespace {

// The fraction of a day at 23:59:59, 86399 / 86400. Added to a midnight date it keeps that day and
// puts the time at its last second.
constexpr double kEndOfDay = (23 * 3600 + 59 * 60 + 59) / 86400.0;
// Characters of the PLU name taken from the first description line.
constexpr std::size_t kNameLength = 40;

// The arguments LogText passes go in this order: PLU as long, date text, then quantity, weight and
// price as ints. Any ProdAdjust other than rewrap, next day or batch logs as PLU production.
const char* LogFormat(ProdAdjust totals)
{
    switch (totals) {
    case ProdAdjust::Rewrap: return "User adjustment Rewrap Prod.: PLU = %ld, Date = %s: Quantity=%d, Weight=%d, Price = %d";
    case ProdAdjust::NextDay:
        return "User adjustment Next Day Prod.: PLU = %ld, Date = %s: Quantity=%d, Weight=%d, Price = %d";
    case ProdAdjust::Batch: return "User adjustment Batch Prod.: PLU = %ld, Date = %s: Quantity=%d, Weight=%d, Price = %d";
    default: return "User adjustment PLU Prod.: PLU = %ld, Date = %s: Quantity=%d, Weight=%d, Price = %d";
    }
}


// Works on the magnitude's digits and puts the sign in front, so InsertDecimalPoint never sees a
// minus sign. For example, -1234 becomes "-" followed by "1234" with its point inserted.
std::string DecimalText(std::int64_t value, std::uint16_t decimals)
{
    const std::string digits = std::to_string(value < 0 ? -value : value);
    return (value < 0 ? "-" : "") + InsertDecimalPoint(digits, decimals);
}

}  // namespace

// Maps the command to its table number in the production database. Unknown values fall to PLU
// production, as they do in LogFormat.
std::uint16_t AdjustedTableNo(ProdAdjust totals)
{
    switch (totals) {
    case ProdAdjust::Rewrap: return CProdDatabase::kRewrapProd;
    case ProdAdjust::NextDay: return CProdDatabase::kNextDayProd;
    case ProdAdjust::Batch: return CProdDatabase::kBatchProd;
    default: return CProdDatabase::kPluProduction;
    }
}

// m_day starts at the opening time itself, not at 23:59:59; only ChooseDay moves it to the end of
// a day.
AdjustProdDataForm::AdjustProdDataForm(AdjustProdDataSite site) : m_site(std::move(site)), m_day(m_site.openedAt)
{
    // The key of the record at position 0 becomes the shown PLU. With no PLU table, or an empty
    // one, m_plu stays 0.
    if (m_site.plus != nullptr && m_site.plus->GetRecordCount() > 0) {
        std::uint32_t key = 0;
        (void)m_site.plus->GetRecordAt(0, key);
        m_plu = key;
    }
    Fill();
}

std::string AdjustProdDataForm::GetPosCode() const
{
    // Looks the current PLU up again on each call. A PLU missing from the table, or a record that
    // is not a CPluDefRec, gives an empty code.
    const auto* plu = m_site.plus ? dynamic_cast<const CPluDefRec*>(m_site.plus->FindRecord(m_plu)) : nullptr;
    return plu ? std::string(plu->Get(PluCol::PosCode)) : std::string();
}

std::string AdjustProdDataForm::GetPluName() const
{
    const auto* plu = m_site.plus ? dynamic_cast<const CPluDefRec*>(m_site.plus->FindRecord(m_plu)) : nullptr;
    if (plu == nullptr) return {};
    std::string name;
    char font = 0;
    (void)plu->GetDescLineFont(0, kNameLength, name, font, m_site.plus->GetRoles().Text().chars);
    return name;
}

// A date that does not convert gives default-constructed parts.
DateTimeParts AdjustProdDataForm::GetDay() const { return OleDateToParts(m_day).value_or(DateTimeParts{}); }

std::uint16_t AdjustProdDataForm::Decimals(Field field) const
{
    // An undefined field has no decimals, so its values show as whole numbers.
    return m_site.fields[field] ? m_site.fields[field]->m_decimals : 0;
}

std::string AdjustProdDataForm::GetEditText(Field field) const { return DecimalText(m_adjustment[field], Decimals(field)); }

std::string AdjustProdDataForm::FormatListValue(Field field, std::int64_t value) const
{
    // A value wider than its field is shown whole: a total must never lose its leading digits.
    std::string text = DecimalText(value, Decimals(field));
    // The width counts the decimal point when there are decimals. With a width of 6 and 2 decimals
    // the target is 7, so "-12.34" (6 characters) becomes " -12.34".
    const std::size_t width = (m_site.fields[field] ? m_site.fields[field]->m_width : 0u) + (Decimals(field) > 0 ? 1u : 0u);
    return text.size() >= width ? text : PadLeft(text, ' ', width);
}

void AdjustProdDataForm::Fill()
{
    using namespace plu_prod_columns;
    // Clears everything first. A PLU or day with no rows then shows an empty list, zero totals and
    // zero edits, and Apply inserts rather than updates.
    m_rows.clear();
    m_totals = {};
    m_adjustment = {};
    m_adjustmentKey = 0;
    const CPluProdTb& table = m_site.table;
    for (const auto& entry : table.GetIndex()) {
        const auto& row = *table.RowOf(entry.record.get());
        // Rows are taken in index order. SameDay matches any time on the chosen date, whether
        // m_day is the opening time or 23:59:59.
        if (static_cast<std::uint32_t>(row.Get(kPluNo)) != m_plu || !SameDay(row.Get(kDate), m_day)) continue;
        const std::array<std::int64_t, 3> values{row.Get(kQuantity), row.Get(kWeight), row.Get(kPrice)};
        m_rows.push_back({m_site.scaleName(row.Get(kLinkId)), values});
        for (std::size_t i = 0; i < values.size(); ++i) m_totals[i] += values[i];
        // The adjustment row counts in the totals like any other row. If several rows carry the
        // adjustment scale, the last in index order is the one Apply edits.
        if (row.Get(kLinkId) == kAdjustmentScale) {
            m_adjustmentKey = entry.key;
            m_adjustment = values;
        }
    }
}

// Looks up the current PLU's place in the PLU index. When found, the picker starts at the next
// record; when not, at the record at the returned position. If GetRecordAt yields null, the
// current PLU is kept.
std::uint32_t AdjustProdDataForm::GetPickerStart() const
{
    if (m_site.plus == nullptr) return m_plu;
    bool found = false;
    const std::size_t position = m_site.plus->GetIndex().FindPosition(m_plu, found);
    std::uint32_t key = 0;
    if (m_site.plus->GetRecordAt(found ? position + 1 : position, key) != nullptr) return key;
    return m_plu;
}

void AdjustProdDataForm::ChoosePlu(std::uint32_t plu)
{
    // Choosing the shown PLU again does not refill the list.
    if (plu == m_plu) return;
    m_plu = plu;
    Fill();
}

void AdjustProdDataForm::ChooseDay(int year, int month, int day)
{
    const DateTimeParts chosen = GetDay();
    // Compares date parts only, so picking the shown day again leaves m_day unchanged, even if it
    // is still the opening time.
    if (chosen.year == year && chosen.month == month && chosen.day == day) return;
    const std::optional<double> picked = PartsToOleDate({year, month, day, 0, 0, 0});
    // A date that PartsToOleDate rejects is ignored, keeping the current day.
    if (!picked) return;
    m_day = *picked + kEndOfDay;
    Fill();
}

std::string AdjustProdDataForm::LogText(const std::array<std::int32_t, 3>& values) const
{
    // Only the first ten characters of the formatted date and time go into the log text.
    const std::string date = FormatDateTime(GetDay()).substr(0, 10);
    return FormatText(LogFormat(m_site.totals), static_cast<long>(m_plu), date.c_str(), values[Quantity],
                      values[Weight], values[Price]);
}

AdjustProdDataForm::Applied AdjustProdDataForm::Apply(const std::array<std::string, 3>& texts, Field& invalid)
{
    using namespace plu_prod_columns;
    // All three fields are parsed before anything is written. An invalid edit therefore leaves the
    // table and the form unchanged and names the first bad field, checked in the order quantity,
    // weight, price.
    std::array<std::int32_t, 3> values{};
    for (const Field field : {Quantity, Weight, Price}) {
        if (!ParseSignedPrice(texts[field], Decimals(field), '.', values[field])) {
            invalid = field;
            return Applied::Invalid;
        }
    }
    CPluProdTb& table = m_site.table;
    // An existing adjustment row is updated in place, even to 0, 0, 0; it is not deleted.
    if (m_adjustmentKey != 0) {
        auto* row = table.RowOf(table.FindRecord(m_adjustmentKey));
        const auto set = [row](const std::array<std::int32_t, 3>& to) {
            row->Set(kQuantity, to[Quantity]);
            row->Set(kWeight, to[Weight]);
            row->Set(kPrice, to[Price]);
        };
        // Keeps the old values so that, if UpdateRecord fails, the in-memory row gets them back.
        const std::array<std::int32_t, 3> before{row->Get(kQuantity), row->Get(kWeight), row->Get(kPrice)};
        set(values);
        if (!table.UpdateRecord(row, row->GetDataSize())) {
            set(before);
            return Applied::NotStored;
        }
    } else if (values == std::array<std::int32_t, 3>{}) {
        // With no adjustment row and all zeros, nothing is written or logged and the list is not
        // refilled.
        return Applied::Nothing;
    } else if (!table.InsertInDateOrder(kDate, [&](CProdRow& row) {
                   row.Set(kDate, m_day);
                   row.Set(kLinkId, kAdjustmentScale);
                   row.Set(kPluNo, static_cast<std::int32_t>(m_plu));
                   row.Set(kQuantity, values[Quantity]);
                   row.Set(kWeight, values[Weight]);
                   row.Set(kPrice, values[Price]);
               })) {
        // Refills after a failed insert as well, so the list shows what the table now holds.
        Fill();
        return Applied::NotStored;
    }
    // Logged only after the table took the change. The log gets the parsed int32 values, not the
    // edit texts.
    m_site.log.WriteEvent(EventUpdated, LogText(values));
    // Refilling picks up a new row's key, so the next Apply updates that row instead of inserting
    // another.
    Fill();
    return Applied::Written;
}

}  // namespace varnel
