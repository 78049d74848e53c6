// Campaign prices and sales modes as typed and shown.
#include "scaledata/CampaignPrice.h"

#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/site/SiteRules.h"
#include "db/text/PriceText.h"

#include <array>

namespace varnel {
namespace {

// Stored sales mode numbers. Outside the second list, a mode is also its position in the first
// list, so Unit Price is 0, Fixed Price 1 and the per-weight discount item, appended sixth, is 5.
// Swedish campaigns store 8 or 9 in place of a list position.
constexpr std::uint32_t kUnitPriceMode = 0;
constexpr std::uint32_t kFixedPriceMode = 1;
constexpr std::uint32_t kDiscountMode = 5;
constexpr std::uint32_t kSwedishUnitPrice = 8;
constexpr std::uint32_t kSwedishOther = 9;
constexpr std::uint32_t kSecondListFirstMode = 2;

// Shown under every rule except the second list. GetSalesModeItems appends the items that only
// some markets and families get.
constexpr std::array<const char*, 5> kFirstListItems = {"Unit Price", "Fixed Price", "Mkd. Price", "Minus Price",
                                                        "Minus %"};
// Position p of this list stands for mode p + 2, so "Mkd. Price" is mode 2 and "Price" is mode 8.
constexpr std::array<const char*, 7> kSecondListItems = {"Mkd. Price",    "Minus Price",    "Minus %", "Disc. $/lb",
                                                         "- Unit Price", "- % Unit Price", "Price"};

}  // namespace

bool IsPercentCampaignMode(std::uint32_t mode) { return mode == 4 || mode == 7; }

CampaignPriceRules CampaignPriceRules::Of(const ISiteRules& site)
{
    const CGeneralSetup& setup = site.GetGeneralSetup();
    CampaignPriceRules rules;
    rules.market = setup.m_market;
    rules.family = setup.m_defaultScaleFamily;
    // Whole percents are shown and typed in tenths only in the USA, and only when a family 10, 11
    // or 12 scale type is enabled.
    rules.tenthPercent = setup.m_market == MarketUsa &&
                         (site.HasEnabledScaleType(10) || site.HasEnabledScaleType(12) || site.HasEnabledScaleType(11));
    rules.extraDecimal = setup.m_unitFixedPriceDecimal != 0;
    rules.family9Enabled = site.HasEnabledScaleType(9);
    const FieldDefSet fields(site);
    // Without a unit price field definition, priceDecimals and priceMax keep their defaults.
    if (const CLabProp* price = FindPluFieldDefAny(plufield::kUnitPrice, fields)) {
        rules.priceDecimals = GetFieldDecimals(plufield::kUnitPrice, fields);
        rules.priceMax = price->m_max;
    }
    return rules;
}

bool CampaignPriceRules::HasOldPrice() const { return market == MarketSweden; }

bool CampaignPriceRules::IsSalesModeEnabled() const { return !IsFixedPriceFamily(); }

bool CampaignPriceRules::UsesSecondList() const { return family >= 10 && family <= 12 && market == MarketUsa; }

std::vector<std::string> CampaignPriceRules::GetSalesModeItems() const
{
    std::vector<std::string> items(kFirstListItems.begin(), kFirstListItems.end());
    // These cases get only the five first items. Sweden still picks by position 0 against any
    // other position, which SelectionOfMode maps from modes 0/8 and everything else.
    if (IsFixedPriceFamily() || family == 7 || market == MarketSweden) return items;
    items.emplace_back(GetMessageText(market == MarketUsa ? kMsgDiscountPerLb : kMsgDiscountPerKg));
    // For South Africa with family 9 enabled, positions 6 and 7 are added after the discount item
    // at position 5.
    if (market == MarketSouthAfrica && family9Enabled) {
        items.push_back(std::string(GetMessageText(kMsgMinusUnitPrice)) + " (PZ only)");
        items.push_back(std::string(GetMessageText(kMsgMinusPercentUnitPrice)) + " (PZ only)");
    }
    return items;
}

std::vector<std::string> CampaignPriceRules::GetSecondListItems()
{
    return {kSecondListItems.begin(), kSecondListItems.end()};
}

int CampaignPriceRules::SelectionOfMode(std::uint32_t mode) const
{
    // Modes below 2 fall to position 0. For example, mode 4 gives position 2 ("Minus %"), and mode
    // 9 gives 7, which is past the seven items and returns -1.
    if (UsesSecondList()) {
        if (mode < kSecondListFirstMode) return 0;
        const std::uint32_t position = mode - kSecondListFirstMode;
        return position < kSecondListItems.size() ? static_cast<int>(position) : -1;
    }
    if (market == MarketSweden) return mode == kUnitPriceMode || mode == kSwedishUnitPrice ? 0 : 1;
    // Mode 5 has a position only where the discount item was appended. For families that keep five
    // items, it returns -1.
    return mode < GetSalesModeItems().size() ? static_cast<int>(mode) : -1;
}

std::uint32_t CampaignPriceRules::ModeOfSelection(int position) const
{
    // A negative position, meaning nothing is selected, is read as position 0.
    const auto chosen = static_cast<std::uint32_t>(position < 0 ? 0 : position);
    if (UsesSecondList()) return chosen + kSecondListFirstMode;
    if (market == MarketSweden) return chosen == 0 ? kSwedishUnitPrice : kSwedishOther;
    return chosen;
}

std::string CampaignPriceRules::SalesModeName(std::uint32_t mode) const
{
    // Gives an empty name for a mode with no position in the list in use.
    const std::vector<std::string> items = UsesSecondList() ? GetSecondListItems() : GetSalesModeItems();
    const int position = SelectionOfMode(mode);
    return position >= 0 && static_cast<std::size_t>(position) < items.size() ? items[static_cast<std::size_t>(position)]
                                                                               : std::string();
}

std::size_t CampaignPriceRules::PluTextLimit() const
{
    switch (family) {
    case 0:
    case 1:
    case 4:
    case 5: return 6;
    case 2:
    case 3: return 4;
    default: return 8;
    }
}

bool CampaignPriceRules::StoresPercentTimesTen(std::uint32_t mode) const
{
    // In this case a percent is stored ten times over: 15% is stored as 150. FormatPrice,
    // ReadPrice and UpperLimit all use this to scale.
    return IsPercentCampaignMode(mode) && market == MarketUsa && !tenthPercent;
}

std::uint16_t CampaignPriceRules::ShownDecimals(std::uint32_t mode) const
{
    if (IsPercentCampaignMode(mode)) return tenthPercent ? 1 : 0;
    const bool weighed = mode == kUnitPriceMode || mode == kDiscountMode;
    // Only weighed modes (0 and 5) gain the extra decimal. For example, with 2 price decimals,
    // mode 0 shows 3 decimals and mode 1 shows 2.
    return static_cast<std::uint16_t>(priceDecimals + (extraDecimal && weighed ? 1 : 0));
}

std::size_t CampaignPriceRules::PriceTextLimit(std::uint32_t mode) const
{
    if (IsShortPriceFamily()) return 6;
    if (IsPercentCampaignMode(mode)) return tenthPercent ? 4 : 2;
    return 8;
}

std::string CampaignPriceRules::FormatPrice(std::uint32_t mode, std::uint32_t price) const
{
    // For example, with tenths, a stored 125 shows "12.5". When stored times ten, 150 shows "15".
    // Otherwise the stored number is shown as it is.
    if (IsPercentCampaignMode(mode) && !IsShortPriceFamily())
        return tenthPercent ? FormatFixedPoint(1, '.', static_cast<std::int32_t>(price))
                            : std::to_string(StoresPercentTimesTen(mode) ? price / 10 : price);
    // A short-price family shows any price above 99999 as zero.
    if (IsShortPriceFamily() && price > 99999) price = 0;
    return FormatFixedPoint(ShownDecimals(mode), '.', static_cast<std::int32_t>(price));
}

std::optional<std::int64_t> CampaignPriceRules::ReadPrice(std::uint32_t mode, std::string_view text) const
{
    std::int32_t value = 0;
    if (!ParsePrice(text, ShownDecimals(mode), '.', value)) return std::nullopt;
    // For example, "15" read for a USA whole-percent mode gives 15 and is returned as 150.
    return StoresPercentTimesTen(mode) ? std::int64_t{value} * 10 : std::int64_t{value};
}

std::int64_t CampaignPriceRules::UpperLimit(std::uint32_t mode) const
{
    if (!IsPercentCampaignMode(mode)) return priceMax;
    // For percent modes the limit is 99, or 999 in tenths, and becomes 990 when stored times ten.
    const std::int64_t limit = tenthPercent ? 999 : 99;
    return StoresPercentTimesTen(mode) ? limit * 10 : limit;
}

std::uint32_t CampaignPriceRules::FinishPrice(std::uint32_t mode, std::uint32_t price) const
{
    // With the extra decimal, fixed prices drop their last digit: 1234 becomes 1230.
    return extraDecimal && mode == kFixedPriceMode ? price / 10 * 10 : price;
}

std::uint32_t CampaignPriceRules::ModeOfPlu(std::uint8_t pluSalesMode) const
{
    // Sweden maps PLU sales mode 0 to 8 and every other mode to 9. Other markets pass the mode
    // through unchanged.
    if (market == MarketSweden) return pluSalesMode == kUnitPriceMode ? kSwedishUnitPrice : kSwedishOther;
    return pluSalesMode;
}

}  // namespace varnel
