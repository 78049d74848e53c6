// The texts of a PLU list row.
#include "pluedit/PluListRow.h"

#include "db/plu/PluDefRec.h"
#include "db/plu/PluFieldAccess.h"
#include "db/text/DbcsString.h"
#include "db/text/DescText.h"
#include "db/text/NumberText.h"

namespace varnel {
namespace {

// The name column shows at most this many bytes of the name.
constexpr std::size_t kNameBytes = 29;
// The byte limit given to ExtractDescLine for the second line taken from the description.
constexpr std::size_t kDescBytes = 2050;

std::string FormatPrice(std::int32_t price, std::uint16_t decimals) { return FormatFixedPoint(decimals, '.', price); }

}  // namespace

std::string DoubleAmpersands(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

PluListRow MakePluListRow(const CPluDefRec& plu, std::uint32_t pluNumber, const PluListSettings& settings,
                          const PluListFieldWidths& widths, const PluListColumnsShown& shown)
{
    PluListRow row;
    // Red only when the setting asks for it and the PLU's inactive flag is set.
    row.red = settings.inactiveInRed && plu.TestCtrlFlag(kPluInactiveFlag);
    FormatPluNumber(pluNumber, settings.maxPluNo, row.pluNumber);
    // The POS code is left-padded with zeros to the field's width.
    if (shown.posCode) row.posCode = PadLeft(plu.Get(PluCol::PosCode), '0', widths.posCode);
    if (shown.deptGroup)
        row.deptGroup = FormatLongPadded(plu.GetDept(), '0', widths.dept) + "-" +
                        FormatLongPadded(plu.Get(PluCol::Group), '0', widths.group);
    row.name = DoubleAmpersands(DbcsLeft(plu.Get(PluCol::Name), kNameBytes, settings.chars));
    if (settings.twoLines) row.line2 = DoubleAmpersands(ExtractDescLine(plu.GetDesc(), 1, kDescBytes, settings.chars));
    // With the fixed price decimal setting and a nonzero sales mode, prices get one more decimal:
    // 2 become 3.
    const bool extraDecimal = settings.fixedPriceDecimal && plu.Get(PluCol::SalesMode) != 0;
    const auto decimals = static_cast<std::uint16_t>(widths.priceDecimals + (extraDecimal ? 1 : 0));
    row.unitPrice = FormatPrice(plu.Get(PluCol::UnitPrice), decimals);
    // The cost price uses the same decimals as the unit price.
    if (shown.costPrice) row.costPrice = FormatPrice(plu.Get(PluCol::CostPrice), decimals);
    return row;
}

}  // namespace varnel
