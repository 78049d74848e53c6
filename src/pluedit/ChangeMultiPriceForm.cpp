// "Change Prices" with the extra price tables.
#include "pluedit/ChangeMultiPriceForm.h"

#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PriceChangeLog.h"
#include "db/plu/RuxPriceLayout.h"
#include "db/site/FieldValueRange.h"
#include "platform/UserPrompt.h"

#include <algorithm>

namespace varnel {
namespace {

// IsMarkdown picks one of these in the constructor; its AmountField gives the width, decimals and
// range that every row uses.
constexpr std::uint16_t kRuxUnitPriceField = 1200;
constexpr std::uint16_t kRuxMarkdownPriceField = 1201;

// Finds the named column in kRuxPriceColumns and returns the number read into a value that starts
// at 0.
std::int32_t ReadColumn(const RuxPriceRecordBytes& record, std::string_view name)
{
    std::int32_t value = 0;
    (void)ReadNumber(record, FindColumn(kRuxPriceColumns, name), value);
    return value;
}

}  // namespace

// A non-zero m_noAutoRuxPriceRecord keeps the counter scale price apart from Price #1.
ChangeMultiPriceForm::ChangeMultiPriceForm(ChangePricesSite site, const CLabProp* flagDefinition, std::uint16_t zone)
    : ChangePricesForm(std::move(site)), m_flagDefinition(flagDefinition), m_zone(zone),
      m_field(AmountFieldOf(IsMarkdown() ? kRuxMarkdownPriceField : kRuxUnitPriceField)),
      m_counterApart(Site().plus.GetRoles().Setup().m_noAutoRuxPriceRecord != 0)
{
}

std::uint16_t ChangeMultiPriceForm::DecimalsOf(const Price& price) const
{
    return PriceDecimals(m_field.decimals, price.salesMode, price.flag);
}

void ChangeMultiPriceForm::Show(const CPluDefRec* row)
{
    // Everything is reset first, so a null row leaves every row empty and disabled.
    m_view.reset();
    m_prices = {};
    m_changed = false;
    if (row) {
        // Row 0 is the PLU's own price as seen in the zone and is always in use. Rows 1 to 5 come
        // from price tables 1 to 5, looked up by the PLU's key.
        m_view = ZoneView(*row, m_zone);
        const CPluDefRec& view = *m_view;
        m_prices[0] = {IsMarkdown() ? view.Get(PluCol::MarkPrice) : view.Get(PluCol::UnitPrice),
                       view.Get(PluCol::MarkFlag), view.Get(PluCol::SalesMode), true};
        const IRuxPriceTables* tables = Site().plus.GetRuxPriceTables();
        for (std::size_t n = 1; n < kRows; ++n) {
            const std::optional<RuxPriceRecordBytes> record =
                tables ? tables->FindRecord(static_cast<int>(n), row->GetKey()) : std::nullopt;
            if (!record) {
                // Without a record of its own, Price #1 is the counter scale price unless kept apart.
                if (n == 1 && !m_counterApart) m_prices[1] = m_prices[0];
                continue;
            }
            // The flag is read only for markdowns, and a non-zero PriceNo sets inUse.
            m_prices[n] = {ReadColumn(*record, IsMarkdown() ? "MarkPrice" : "UnitPrice"),
                           static_cast<std::uint8_t>(IsMarkdown() ? ReadColumn(*record, "MarkFlag") : 0),
                           static_cast<std::uint8_t>(ReadColumn(*record, "SalesMode")), ReadColumn(*record, "PriceNo") != 0};
        }
    }
    Fill();
}

void ChangeMultiPriceForm::Fill()
{
    for (std::size_t n = 0; n < kRows; ++n) {
        const Price& price = m_prices[n];
        Row& shown = m_shown[n];
        shown = Row{};
        if (!m_view) continue;
        // A stored amount above the field's maximum shows as the maximum.
        shown.amount = FormatFixedPoint(DecimalsOf(price), '.', std::min(price.value, m_field.range.max));
        if (IsMarkdown() && m_flagDefinition)
            shown.flag = PropValueChoices(*m_flagDefinition, price.flag, Site().plus.GetRoles().Text().chars);
        // Each row is enabled only while its price is in use.
        shown.enabled = price.inUse;
    }
}

bool ChangeMultiPriceForm::ReadRows()
{
    // Every row is read even after a refusal. Only the first refusal gives a message, and read
    // stays false from then on.
    bool read = true;
    for (std::size_t n = 0; n < kRows; ++n) {
        Price& price = m_prices[n];
        if (IsMarkdown() && m_flagDefinition)
            if (const CPropValue* chosen = GetSelectedPropValue(*m_flagDefinition, m_shown[n].flag.selected);
                chosen && chosen->m_number != price.flag) {
                price.flag = static_cast<std::uint8_t>(chosen->m_number);
                m_changed = true;
            }
        // Each row is parsed at the decimals of its own sales mode and flag, with its current
        // value passed in.
        const TypedAmount typed = m_field.Read(m_shown[n].amount, DecimalsOf(price), price.value);
        if (typed.refusal != 0 && read) (void)RefuseAmount(kAmounts[n], m_field, typed.refusal);
        read = read && typed.refusal == 0;
        // An amount that does not read is 0; one the field cannot hold keeps the amount it had.
        std::int32_t value = typed.value;
        // Example: an amount above the range leaves price.value as it was, while an unreadable one
        // takes typed.value.
        if (typed.refusal == kMsgValueOutOfRange) value = price.value;
        if (value != price.value) {
            price.value = value;
            m_changed = true;
        }
    }
    // Refilled so the rows show what was kept; a refused out-of-range amount returns to its
    // previous text.
    Fill();
    return read;
}

// With nothing shown there is nothing to read, which counts as success.
bool ChangeMultiPriceForm::OnRowsChanged() { return !m_view || ReadRows(); }

bool ChangeMultiPriceForm::Apply()
{
    const CPluDefRec* row = CurrentRow();
    if (!row || !m_view) return true;
    if (!ReadRows()) return false;
    if (!m_changed) return true;
    const std::uint32_t plu = GetCurrentPlu();
    // A PLU that IsBeingEdited reports is not written, and Apply still returns true.
    if (IsBeingEdited(plu)) return true;
    // Percentages are checked only for markdowns and only on rows in use. The first failure
    // returns before anything is stored.
    if (IsMarkdown())
        for (std::size_t n = 0; n < kRows; ++n)
            if (m_prices[n].inUse && !CheckPercentage(m_prices[n].flag, m_prices[n].value, DecimalsOf(m_prices[n]),
                                                      kAmounts[n]))
                return false;
    // With the counter row hidden, row 0 takes Price #1, matching what Show mirrored when loading.
    if (!m_counterApart) {
        m_prices[0].value = m_prices[1].value;
        m_prices[0].flag = m_prices[1].flag;
    }
    CPluDefTb::RuxPrices values{};
    CPluDefTb::RuxMarkdownFlags flags{};
    for (std::size_t n = 0; n < kRows; ++n) {
        values[n] = m_prices[n].value;
        flags[n] = m_prices[n].flag;
    }
    bool stored = false;
    (void)(IsMarkdown() ? Site().plus.ChangeMarkdownWithRuxPrices(plu, values, flags, m_zone, Site().send, true, &stored)
                        : Site().plus.ChangePriceWithRuxPrices(plu, values, m_zone, Site().send, true, &stored));
    if (!stored) return RefuseStoreFailure(FirstAmount());
    const CPluDefRec& before = *m_view;
    // Only the PLU's own price is logged, compared with the view captured by Show; for a plain
    // price the flag is not compared.
    const bool ownChanged = IsMarkdown() ? values[0] != before.Get(PluCol::MarkPrice) || flags[0] != before.Get(PluCol::MarkFlag)
                                         : values[0] != before.Get(PluCol::UnitPrice);
    if (ownChanged)
        LogPriceChange(Site().plus, IsMarkdown() ? kMsgMarkdownPriceChange : kMsgPriceChange, before,
                       values[0], flags[0], m_zone, false);
    m_changed = false;
    // The current row is fetched again after the store; m_changed is cleared first.
    ChangeDone(*CurrentRow());
    return true;
}

}  // namespace varnel
