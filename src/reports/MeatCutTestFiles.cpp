/*
 * Builds the two host files' fixed-width lines. Append writes one zero-padded number and refuses
 * negative values or values wider than their place. AppendAll chains a list of fields and stops at
 * the first that fails. Each line builder appends its fields in host order and returns no line on
 * any failure. The unit price comes from MeatCutUnitPrice, and UnitPriceField turns an
 * out-of-range price into zeros instead of dropping the line.
 */
#include "reports/MeatCutTestFiles.h"

#include <initializer_list>
#include <utility>

namespace varnel {
namespace {

constexpr std::int64_t kUnitPriceLimit = 999999;

std::int64_t Limit(int digits)
{
    // This is the largest value with the given number of digits, 10^digits − 1; for example, 5
    // digits give 99999.
    std::int64_t limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    return limit - 1;
}

// The value zero-padded to `digits`; false when it does not fit.
bool Append(std::string& line, std::int64_t value, int digits)
{
    // The range check guarantees the text is never longer than digits, so the padding below cannot
    // underflow.
    if (value < 0 || value > Limit(digits)) return false;
    std::string text = std::to_string(value);
    // For example, the value 42 in 5 digits becomes "00042".
    line.append(static_cast<std::size_t>(digits) - text.size(), '0');
    line += text;
    return true;
}

bool AppendAll(std::string& line, std::initializer_list<std::pair<std::int64_t, int>> fields)
{
    // On failure the line is left partly built, but every caller discards it.
    for (const auto& [value, digits] : fields)
        if (!Append(line, value, digits)) return false;
    return true;
}

// "%04.4d%02.2d%02.2d".
bool AppendDate(std::string& line, const MeatCutDate& date)
{
    // A year past 9999 or a month or day past 99 fails, and the item gets no line.
    return AppendAll(line, {{date.year, 4}, {date.month, 2}, {date.day, 2}});
}

std::int64_t UnitPriceField(const MeatCutItem& item)
{
    const std::int64_t unitPrice = MeatCutUnitPrice(item.price, item.weight);
    // A unit price outside six digits is written as zeros; the line is kept.
    return unitPrice > kUnitPriceLimit || unitPrice < 0 ? 0 : unitPrice;
}

}  // namespace

std::int64_t MeatCutUnitPrice(std::int64_t price, std::int64_t weight)
{
    if (weight <= 0) return 0;
    // Price 599 and weight 1250 give 4792 tenths. The last digit is 2, so the result is 479; 4795
    // would round up to 480. Price 1000 and weight 3 give 3333333, which becomes 333333.
    const std::int64_t tenths = price * 10000 / weight;
    return (tenths + (tenths % 10 >= 5 ? 10 : 0)) / 10;
}

std::optional<std::string> MeatCutBuyLine(const MeatCutItem& item, bool costPrinted)
{
    std::string line;
    line.reserve(kMeatCutBuyLineLength);
    if (!AppendAll(line, {{item.store, 5}, {item.testNo, 2}}) || !AppendDate(line, item.date) ||
        !AppendAll(line, {{item.pluNo, 6}, {item.vendorNo, 5}, {item.operatorNo, 2}}))
        return std::nullopt;
    // Without the cost printed, price and unit price are zeros, but weight is still written.
    const std::int64_t price = costPrinted ? item.price : 0;
    if (!AppendAll(line, {{price, 8}, {item.weight, 6}, {costPrinted ? UnitPriceField(item) : 0, 6}}))
        return std::nullopt;
    return line;
}

std::optional<std::string> MeatCutSellLine(const MeatCutItem& item)
{
    std::string line;
    line.reserve(kMeatCutSellLineLength);
    // The literal zeros of width 2 are the "00" fillers in the sell layout.
    if (!AppendAll(line, {{item.store, 5}, {item.testNo, 2}}) || !AppendDate(line, item.date) ||
        !AppendAll(line, {{item.pluNo, 6}, {0, 2}, {item.weight, 8}, {UnitPriceField(item), 6}, {0, 2},
                          {item.price, 8}}))
        return std::nullopt;
    return line;
}

}  // namespace varnel
