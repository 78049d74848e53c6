// The sale wizard's working copy and its first two pages.
#include "tools/SaleWizForm.h"

#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "platform/EntryCommands.h"
#include "settings/PriceZone.h"

#include <algorithm>

namespace varnel {

// The sale is copied, so the pages edit only m_sale. m_originalName keeps the name the sale had on
// opening, even after page 1 renames it.
SaleWizForm::SaleWizForm(SaleWizardSite site, const CSaleWizSale& sale, bool isNew)
    : m_site(std::move(site)), m_sale(sale), m_isNew(isNew), m_originalName(sale.m_name)
{
}

const std::string& SaleWiz1Form::GetName() const { return m_sheet.Sale().m_name; }

void SaleWiz1Form::SetName(std::string name) { m_sheet.Sale().m_name = std::move(name); }

std::string SaleWiz1Form::GetZoneName() const { return m_sheet.Site().zones.GetName(m_sheet.Sale().m_priceZone); }

std::vector<std::string> SaleWiz2Form::GetColumnTitles()
{
    return {"PLU No.", "Description", "Zone", "Old Price", "New Price"};
}

bool SaleWiz2Form::ShowsZoneColumn() const { return UnitPriceHasZones(m_sheet.Site().plus, m_sheet.Site().zones); }

std::size_t SaleWiz2Form::GetPriceCount() const { return m_sheet.Sale().m_prices.size(); }

std::vector<std::string> SaleWiz2Form::GetPriceTexts(std::size_t index) const
{
    const auto& prices = m_sheet.Sale().m_prices;
    // An index past the last price gives an empty row.
    if (index >= prices.size()) return {};
    const CSalePrice& price = *prices[index];
    CPluDefTb& plus = m_sheet.Site().plus;
    // A PLU number missing from the table gives an empty description, and the rest of the row
    // still shows.
    const auto* plu = dynamic_cast<const CPluDefRec*>(plus.GetRecord(price.m_pluNumber));
    // Both prices are formatted with the unit-price field's number of decimals and '.' as the
    // point.
    const AmountField field = AmountField::Of(SetSalePriceForm::kUnitPriceField, plus.GetRoles().Fields());
    return {std::to_string(price.m_pluNumber), plu != nullptr ? std::string(plu->Get(PluCol::Name)) : std::string(),
            std::to_string(price.m_priceZone), FormatFixedPoint(field.decimals, '.', price.m_oldPrice),
            FormatFixedPoint(field.decimals, '.', price.m_newPrice)};
}

void SaleWiz2Form::OnSetActive(const PriceDialog& dialog)
{
    // A prices page is opened straight into the dialog only while it is empty; coming back to a
    // page that holds prices does not reopen it.
    if (GetPriceCount() == 0) OnAddItems(dialog);
}

void SaleWiz2Form::OnAddItems(const PriceDialog& dialog) { RunPriceDialog(dialog, nullptr); }

bool SaleWiz2Form::ArePriceCommandsEnabled() const
{
    // A selection of -1, or one at or past the count, turns both commands off.
    return IsEntryCommandEnabled(m_selected >= 0 && static_cast<std::size_t>(m_selected) < GetPriceCount());
}

void SaleWiz2Form::OnEdit(const PriceDialog& dialog)
{
    if (!ArePriceCommandsEnabled()) return;
    // The selected price is passed from the sale's own list, together with the sale itself.
    RunPriceDialog(dialog, m_sheet.Sale().m_prices[static_cast<std::size_t>(m_selected)].get());
}

void SaleWiz2Form::OnDelete()
{
    if (!ArePriceCommandsEnabled()) return;
    auto& prices = m_sheet.Sale().m_prices;
    // The guard above keeps m_selected within range, so the erase is valid.
    prices.erase(prices.begin() + m_selected);
    // Deleting the last of three rows with selection 2 leaves two rows and a selection of 1, and
    // deleting the only row leaves -1.
    KeepSelection();
}

void SaleWiz2Form::RunPriceDialog(const PriceDialog& dialog, const CSalePrice* editing)
{
    const SaleWizardSite& site = m_sheet.Site();
    SetSalePriceForm form(site.plus, site.zones, site.pickPlu, m_sheet.Sale(), editing);
    // The dialog runs only when the form opens and a callback is set. The selection is rechecked
    // either way, since the price count may have changed.
    if (form.Open() && dialog) dialog(form);
    KeepSelection();
}

void SaleWiz2Form::KeepSelection()
{
    const int count = static_cast<int>(GetPriceCount());
    // The zero case comes first because std::clamp(m_selected, 0, -1) would have a high bound
    // below its low bound.
    m_selected = count == 0 ? -1 : std::clamp(m_selected, 0, count - 1);
}

}  // namespace varnel
