// "Set Sale Price".
#include "tools/SetSalePriceForm.h"

#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/store/StoreFailure.h"
#include "platform/UserPrompt.h"
#include "settings/PriceZone.h"

namespace varnel {

// True only when the site has price zones and the PLU catalogue marks kUnitPriceField as a price
// zone field.
bool UnitPriceHasZones(const CPluDefTb& plus, const CPriceZoneList& zones)
{
    return !zones.IsEmpty() && IsPriceZoneField(plus.GetRoles().Fields(), SetSalePriceForm::kUnitPriceField);
}

SetSalePriceForm::SetSalePriceForm(CPluDefTb& plus, const CPriceZoneList& zones, PluPicker pickPlu,
                                   CSaleWizSale& sale, const CSalePrice* editing)
    : ChangePricesForm(ChangePricesSite{plus, kMsgPriceChanges, 0, false, {}, {}, std::move(pickPlu)}),
      m_zones(zones), m_sale(sale),
      m_editing(editing != nullptr ? std::optional<CSalePrice>(*editing) : std::nullopt),
      m_field(AmountField::Of(kUnitPriceField, plus.GetRoles().Fields())),
      m_showsZones(UnitPriceHasZones(plus, zones)),
      m_zone(editing != nullptr ? editing->m_priceZone : sale.m_priceZone)
{
}

bool SetSalePriceForm::Open()
{
    if (m_editing) return MoveTo(m_editing->m_pluNumber);
    // Without a picker the form moves to no PLU, as it does when the pick is cancelled.
    const std::optional<std::uint32_t> picked = Site().pickPlu ? Site().pickPlu(1) : std::nullopt;
    return MoveTo(picked);
}

std::string SetSalePriceForm::PriceText(std::int64_t price) const
{
    return FormatFixedPoint(m_field.decimals, '.', price);
}

FieldChoices SetSalePriceForm::GetZoneChoices() const
{
    return m_showsZones ? m_zones.FillCombo(m_zone, true) : FieldChoices{};
}

void SetSalePriceForm::OnZoneChange(std::optional<std::size_t> selection)
{
    if (!m_showsZones || !selection) return;
    // Selection 0 is the default zone and selection n the n-th zone by id; for example, selection
    // 2 takes zones[1]. A selection past the last zone is ignored.
    if (*selection == 0) {
        m_zone = CPriceZoneList::kDefaultZone;
    } else {
        const auto zones = m_zones.SortById();
        if (*selection > zones.size()) return;
        m_zone = zones[*selection - 1]->m_id;
    }
    // The current PLU is shown again, so the old and sale prices follow the new zone.
    Show(CurrentRow());
}

void SetSalePriceForm::Show(const CPluDefRec* row)
{
    if (row == nullptr) {
        m_oldPriceText.clear();
        m_priceText.clear();
    } else {
        // The PLU's unit price as seen in the chosen zone.
        const std::int32_t current = ZoneView(*row, m_zone).Get(PluCol::UnitPrice);
        m_oldPriceText = PriceText(current);
        const CSalePrice* held = m_sale.FindPrice(GetCurrentPlu(), m_zone);
        // A price the sale already holds for this PLU and zone wins over the current price.
        m_shownPrice = held != nullptr ? std::int64_t{held->m_newPrice} : std::int64_t{current};
        m_priceText = PriceText(m_shownPrice);
    }
    // Remembered so that a refused Apply can put this text back.
    m_shownPriceText = m_priceText;
}

bool SetSalePriceForm::Apply()
{
    const TypedAmount price = m_field.Read(m_priceText, m_field.decimals, m_shownPrice);
    // A price that does not read or fit restores the last shown or applied text before the refusal
    // is reported.
    if (price.refusal != 0) {
        m_priceText = m_shownPriceText;
        return RefuseAmount(kSalePrice, m_field, price.refusal);
    }
    const CPluDefRec* row = CurrentRow();
    if (row == nullptr) return Refuse(kSalePrice, kMsgDatabaseError);
    const auto newPrice = static_cast<std::uint32_t>(price.value);
    // An existing entry for this PLU and zone is updated in place, so applying twice adds no
    // second entry. A new entry keeps the new price and the zone's current unit price.
    if (CSalePrice* held = m_sale.FindPrice(GetCurrentPlu(), m_zone)) {
        held->m_newPrice = newPrice;
    } else {
        const auto current = static_cast<std::uint32_t>(ZoneView(*row, m_zone).Get(PluCol::UnitPrice));
        m_sale.m_prices.push_back(std::make_unique<CSalePrice>(GetCurrentPlu(), m_zone, newPrice, current));
    }
    // The accepted text becomes the one that a later refusal restores.
    m_shownPriceText = m_priceText;
    m_shownPrice = price.value;
    return true;
}

}  // namespace varnel
