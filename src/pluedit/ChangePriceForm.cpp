// "Change Prices", one price.
#include "pluedit/ChangePriceForm.h"

#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/plu/PriceChangeLog.h"
#include "db/store/StoreFailure.h"
#include "db/text/PriceText.h"
#include "pluedit/PluEditMessages.h"

namespace varnel {
namespace {

// Markdown flags used when the dialog offers no flag choice: ChosenFlag gives 1 for a nonzero
// Sales Mode and 2 for a Sales Mode of 0.
constexpr std::uint8_t kCountedFlag = 1;
constexpr std::uint8_t kWeighedFlag = 2;

}  // namespace

// The flag definition is set to null when the setup's market is MarketSweden, so that ChosenFlag
// then takes the flag from Sales Mode. m_field is the markdown price field in markdown mode and
// the unit price field otherwise. It is built after the base, whose Site() it reads.
ChangePriceForm::ChangePriceForm(ChangePricesSite site, const CLabProp* flagDefinition, std::uint16_t zone)
    : ChangePricesForm(std::move(site)),
      m_flagDefinition(Site().plus.GetRoles().Setup().m_market == MarketSweden ? nullptr : flagDefinition),
      m_zone(zone), m_field(AmountFieldOf(IsMarkdown() ? plufield::kMarkdownPrice : plufield::kUnitPrice))
{
}

// With a definition, the flag is the number of the selected choice. When nothing is selected or
// the selection resolves to no value, it falls back to the flag the PLU has stored in the zone.
std::uint8_t ChangePriceForm::ChosenFlag(const CPluDefRec& view) const
{
    if (!m_flagDefinition) return view.Get(PluCol::SalesMode) != 0 ? kCountedFlag : kWeighedFlag;
    const CPropValue* chosen = GetSelectedPropValue(*m_flagDefinition, m_flagChoices.selected);
    return chosen ? static_cast<std::uint8_t>(chosen->m_number) : view.Get(PluCol::MarkFlag);
}

std::uint16_t ChangePriceForm::DecimalsOf(const CPluDefRec& view, std::uint8_t flag) const
{
    return PriceDecimals(m_field.decimals, view.Get(PluCol::SalesMode), flag);
}

// Uses the stored flag, not the chosen one, so the text shows the stored amount with the decimals
// it was stored under.
std::string ChangePriceForm::FormatAmount(const CPluDefRec& view) const
{
    const std::uint8_t flag = view.Get(PluCol::MarkFlag);
    const std::int32_t amount = IsMarkdown() ? view.Get(PluCol::MarkPrice) : view.Get(PluCol::UnitPrice);
    return FormatFixedPoint(DecimalsOf(view, flag), '.', amount);
}

// The fields are cleared first, so a null row leaves the dialog blank with no stale PLU values.
void ChangePriceForm::Show(const CPluDefRec* row)
{
    m_flagChoices = {};
    m_amountText.clear();
    m_goToText.clear();
    if (!row) return;
    const CPluDefRec view = ZoneView(*row, m_zone);
    if (IsFlagShown())
        m_flagChoices =
            PropValueChoices(*m_flagDefinition, view.Get(PluCol::MarkFlag), Site().plus.GetRoles().Text().chars);
    m_amountText = FormatAmount(view);
    // The go-to text is preset to the PLU after the one shown, or to the one shown when it is the
    // last.
    m_goToText = std::to_string(NextPlu(GetCurrentPlu()).value_or(GetCurrentPlu()));
}

// The order matters: the amount is parsed with the decimals of the flag still selected, and only
// then is the new selection stored. ChosenFlag reads m_flagChoices.selected, so the amount is then
// reformatted with the new flag's decimals. The integer amount stays the same and only the decimal
// point moves. Text that does not parse is left as typed.
void ChangePriceForm::OnFlagChange(std::optional<std::size_t> selection)
{
    const CPluDefRec* row = CurrentRow();
    if (!row) return;
    const CPluDefRec view = ZoneView(*row, m_zone);
    std::int32_t amount = 0;
    const bool read = ParsePrice(m_amountText, DecimalsOf(view, ChosenFlag(view)), '.', amount);
    m_flagChoices.selected = selection;
    if (read) m_amountText = FormatFixedPoint(DecimalsOf(view, ChosenFlag(view)), '.', amount);
}

// Applies first, so a refused amount keeps the dialog on the current PLU. The number is parsed
// with 0 decimals. It goes to the first PLU at or above that number, else to the last one below
// it. MoveTo fails only when the table has no PLU.
bool ChangePriceForm::OnGoTo()
{
    if (!Apply()) return false;
    std::int32_t number = 0;
    if (!ParsePrice(m_goToText, 0, 0, number)) return Refuse(kGoToPlu, kMsgNotNumeric);
    const auto wanted = static_cast<std::uint32_t>(number);
    std::optional<std::uint32_t> found = PluAtOrAbove(wanted);
    if (!found) found = PluAtOrBelow(wanted);
    return MoveTo(found);
}

// With no PLU shown there is nothing to apply, and the move may go on. A row that has disappeared
// since it was shown is refused as a database error.
bool ChangePriceForm::Apply()
{
    if (GetCurrentPlu() == 0) return true;
    const CPluDefRec* row = CurrentRow();
    if (!row) return Refuse(kAmount, kMsgDatabaseError);
    const CPluDefRec view = ZoneView(*row, m_zone);
    // Only markdowns take the flag from the dialog. A unit price is read with the decimals of the
    // stored flag.
    const std::uint8_t flag = IsMarkdown() ? ChosenFlag(view) : view.Get(PluCol::MarkFlag);
    const std::uint16_t decimals = DecimalsOf(view, flag);
    const TypedAmount amount =
        m_field.Read(m_amountText, decimals, IsMarkdown() ? view.Get(PluCol::MarkPrice) : view.Get(PluCol::UnitPrice));
    // On refusal the stored amount is shown again before the message, so the edit never keeps a
    // value that was not accepted.
    if (amount.refusal != 0) {
        m_amountText = FormatAmount(view);
        return RefuseAmount(kAmount, m_field, amount.refusal);
    }
    return IsMarkdown() ? ApplyMarkdown(view, amount.value, flag, decimals) : ApplyPrice(view, amount.value);
}

// An unchanged amount, or a PLU open in the PLU editor, counts as success without storing
// anything, so navigation continues. `stored`, not the call's return value, decides whether the
// change is logged. The row is read again for ChangeDone so that the update log gets the stored
// values.
bool ChangePriceForm::ApplyPrice(const CPluDefRec& view, std::int32_t amount)
{
    const std::uint32_t plu = GetCurrentPlu();
    if (amount == view.Get(PluCol::UnitPrice) || IsBeingEdited(plu)) return true;
    bool stored = false;
    (void)Site().plus.ChangePrice(plu, amount, m_zone, Site().send, true, &stored);
    if (!stored) return RefuseStoreFailure(kAmount);
    LogPriceChange(Site().plus, kMsgPriceChange, view, amount, 0, m_zone, false);
    ChangeDone(*CurrentRow());
    return true;
}

bool ChangePriceForm::ApplyMarkdown(const CPluDefRec& view, std::int32_t amount, std::uint8_t flag,
                                    std::uint16_t decimals)
{
    const std::uint32_t plu = GetCurrentPlu();
    // The percentage limit is checked before the unchanged test, so it also applies to an amount
    // left as stored.
    const bool changed = amount != view.Get(PluCol::MarkPrice) || flag != view.Get(PluCol::MarkFlag);
    if (!CheckPercentage(flag, amount, decimals, kAmount)) return false;
    if (!changed) return true;
    // A nonzero markdown with flag 0 is refused. Flag 0 with amount 0 passes.
    if (flag == 0 && amount != 0) return Refuse(kAmount, kMsgFlagNone);
    if (IsBeingEdited(plu)) return true;
    bool stored = false;
    (void)Site().plus.ChangeMarkdownPrice(plu, amount, m_zone, flag, Site().send, true, &stored);
    if (!stored) return RefuseStoreFailure(kAmount);
    LogPriceChange(Site().plus, kMsgMarkdownPriceChange, view, amount, flag, m_zone, false);
    ChangeDone(*CurrentRow());
    return true;
}

}  // namespace varnel
