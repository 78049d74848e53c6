// The two fixed-width host files of the meat cut test report, one line per item, each ended by CR LF:
//
//   "MeatCutBuyItem.txt", 48 characters:
//     store (5) test (2) date yyyymmdd (8) PLU (6) vendor (5) operator (2) price (8) weight (6)
//     unit price (6); without the cost printed, price and unit price are zeros
//   "MeatCutSellItem.txt", 47 characters:
//     store (5) test (2) date (8) PLU (6) "00" weight (8) unit price (6) "00" price (8)
//
// Every number is zero-padded to its width. The unit price is price × 1000 / weight rounded half up
// (in 64 bits: price × 10000 overflows 32), 0 for no weight, and 0 when it passes its six digits. An
// item with any other value too wide for its place (or negative) has no line: it would shift every
// field after it for the host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace varnel {

inline constexpr const char* kMeatCutBuyFile = "MeatCutBuyItem.txt";
inline constexpr const char* kMeatCutSellFile = "MeatCutSellItem.txt";
inline constexpr std::size_t kMeatCutBuyLineLength = 48;
inline constexpr std::size_t kMeatCutSellLineLength = 47;

struct MeatCutDate {
    int year = 2000;
    int month = 1;
    int day = 1;
};

struct MeatCutItem {
    std::int64_t store = 0;
    std::int64_t testNo = 0;
    MeatCutDate date;
    std::int64_t pluNo = 0;
    std::int64_t vendorNo = 0;    // buy items
    std::int64_t operatorNo = 0;  // buy items
    std::int64_t price = 0;
    std::int64_t weight = 0;
};

// Tenths of a price unit per weight unit × 100: price × 1000 / weight, half up; 0 when weight ≤ 0.
std::int64_t MeatCutUnitPrice(std::int64_t price, std::int64_t weight);

// The line without its CR LF; none when a value does not fit its place.
std::optional<std::string> MeatCutBuyLine(const MeatCutItem& item, bool costPrinted);
std::optional<std::string> MeatCutSellLine(const MeatCutItem& item);

}  // namespace varnel
