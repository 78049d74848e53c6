// The model of "Set Sale Price" (template 244): a sale's price of one PLU in one price zone. It shows
// the PLU's number (103), description (104) and current price in the zone as the old price (1439),
// and the sale price (edit 1076): the one the sale holds for the PLU and zone, else the current price.
// The zone combo (1113, caption 1114) shows while the unit price takes values by price zone. OK,
// "<< &Prev." (1070), "&Next >>" (1069) and "&Select" (3) first apply the sale price: a sale price of
// the PLU and zone already in the sale takes it, else the PLU joins the sale. A price that does not
// read (61236) or lies outside the unit price's range (61237) is refused and the text shown before
// comes back.
#pragma once

#include "db/plu/FieldChoices.h"
#include "pluedit/ChangePricesForm.h"
#include "tools/SaleWizSale.h"

#include <optional>
#include <string>
#include <string_view>

namespace varnel {

class CPriceZoneList;

// Whether the unit price takes values of its own in price zones at this site.
bool UnitPriceHasZones(const CPluDefTb& plus, const CPriceZoneList& zones);

class SetSalePriceForm final : public ChangePricesForm {
public:
    static constexpr int kSalePrice = 1076;
    static constexpr std::uint16_t kUnitPriceField = 1005;

    // Works on `sale`'s prices. With `editing` (a price of the sale) it opens on that price's PLU and
    // zone; without, on the picker's PLU in the sale's zone.
    SetSalePriceForm(CPluDefTb& plus, const CPriceZoneList& zones, PluPicker pickPlu, CSaleWizSale& sale,
                     const CSalePrice* editing);

    // Shows the first PLU: the edited price's, or the one the picker gives; false (the dialog does not
    // open) when the picker is cancelled.
    bool Open();
    // The dialog opens on what Open showed.
    void OnInitDialog() override {}

    const std::string& GetPriceText() const { return m_priceText; }
    void SetPriceText(std::string_view text) { m_priceText = text; }
    const std::string& GetOldPriceText() const { return m_oldPriceText; }
    // The sale price edit holds no more than a price of the unit price's width and its point.
    std::size_t GetPriceTextLimit() const { return m_field.width + 1U; }

    bool ShowsZones() const { return m_showsZones; }
    FieldChoices GetZoneChoices() const;
    std::uint16_t GetZone() const { return m_zone; }
    // The zone chosen in the combo; the PLU is shown in it.
    void OnZoneChange(std::optional<std::size_t> selection);

protected:
    bool Apply() override;
    void Show(const CPluDefRec* row) override;
    int FirstAmount() const override { return kSalePrice; }

private:
    std::string PriceText(std::int64_t price) const;

    const CPriceZoneList& m_zones;
    CSaleWizSale& m_sale;
    std::optional<CSalePrice> m_editing;
    AmountField m_field;
    bool m_showsZones;
    std::uint16_t m_zone;
    std::string m_priceText;
    std::string m_shownPriceText;  // what the edit held when the PLU was shown or last applied
    std::int64_t m_shownPrice = 0;  // the price it stands for
    std::string m_oldPriceText;
};

}  // namespace varnel
