/*
 * Names the 88 key meanings by index and decides, for each keyboard system type, which meanings
 * keep a key's data field closed. The names and the data sets are fixed tables read by linear
 * search.
 */
#include "keyboards/KeyMeanings.h"

#include "db/site/GeneralSetup.h"

#include <algorithm>
#include <array>
#include <span>

namespace varnel {
namespace {

// Indexed by meaning number, so the order must match the header's constants: entry 1 is PLU, 27 is
// POP Message and 52 is Key Image.
constexpr std::array<std::string_view, kKeyMeanings> kNames = {
    "None", "PLU", "Tare", "$ Discount", "% Discount", "Extra Message", "Logo", "Coupon", "Operator ID",
    "Fixed Price", "X", "Mkd. Price", "Save", "Void", "Interval", "99", "00", "Prop. Tare", "Sub-Total",
    "Extra Msg. #2", "Extra Msg. #3", "Batch Print", "Store Name", "Label Format", "Logo #1", "Logo #2",
    "Peel Sensor", "POP Message", "Pack Quantity", "Unit", "Cash Drawer", "Weigh Mode", "Special U/P",
    "Fixed Weight", "Shelf Life", "-$ Unit Price", "-% Unit Price", "Logout", "Bar Code Print",
    "Print Ingredients Info.", "Print 2nd Label", "Batch No.", "Target PCS", "No. of Fix. Price Labels",
    "Operator Print", "Cassette No.", "Reprint", "Target Weight", "Target Price", "Expiry Date", "Sales Mode",
    "Taiwan Calendar", "Key Image", "Repeat", "INPUT Number Subtract", "INPUT Number Addition",
    "Weighing Subtraction", "Weighing Addition", "Total Display", "Calculator", "Logo 3",
    "Sensor level adjustment", "Print", "Date", "Free Message #1", "Free Message #2", "Free Message #3",
    "Free Message #4", "Free Message #5", "Group", "Category", "Bouquet", "+$", "+%", "Label Batch Accum.",
    "Label Batch Print", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Net Weight (lb/oz)",
    "Net Weight (gram)",
};

// The meanings whose keys carry a value on types 8 and 12 (12 without 38 and 71).
constexpr std::uint8_t kType8Data[] = {1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 14, 17, 19, 20, 22, 23, 24, 25, 27,
                                       32, 35, 36, 38, 41, 42, 45, 47, 48, 49, 50, 51, 71, 72, 73};
// On type 6 these meanings carry a value in every market; the USA list adds two more only there.
constexpr std::uint8_t kType6Data[] = {1, 2, 8, 27, 29};
constexpr std::uint8_t kType6UsaData[] = {4, 36};

bool Holds(std::span<const std::uint8_t> list, std::uint16_t type)
{
    return std::ranges::find(list, type) != list.end();
}

}  // namespace

std::string_view GetKeyFunctionName(std::uint16_t type, std::uint16_t market)
{
    constexpr std::uint16_t kCoupon = 7;
    // A meaning past the table gives an empty view before kNames is indexed.
    if (type >= kKeyMeanings) return {};
    if (type == kCoupon && market == MarketNewZealand) return "Ingredients";
    if (type == kCoupon && market == MarketAustralia) return "Lot Msg";
    return kNames[type];
}

bool KeyTypeHasNoData(std::uint16_t type, std::uint16_t sysType, std::uint16_t market)
{
    switch (sysType) {
    // On type 6, meaning 4 has an open field only when the market is the USA.
    case 6: return !Holds(kType6Data, type) && !(market == MarketUsa && Holds(kType6UsaData, type));
    case 8: return !Holds(kType8Data, type);
    // Type 12 shares type 8's list but also closes meanings 38 and 71.
    case 12: return !Holds(kType8Data, type) || type == 38 || type == 71;
    // Every other type keeps the field open for any meaning, including one of 88 or more.
    default: return false;
    }
}

}  // namespace varnel
