// Totals summed in memory: an upload's totals per key before they are written as rows (each sum
// must still fit the 32-bit field it goes to), and a query's sums (64 bits, so a department's year
// never wraps).
#pragma once

#include <cstdint>
#include <string>

namespace varnel {

struct ProdSums {
    std::int64_t quantity = 0;
    std::int64_t weight = 0;
    std::int64_t price = 0;

    void Add(std::int64_t q, std::int64_t w, std::int64_t p)
    {
        quantity += q;
        weight += w;
        price += p;
    }
    // Whether every sum still fits a stored 32-bit field.
    bool FitsStoredFields() const;
};

// One entry of an upload's totals: the row it becomes.
struct UploadTotals {
    double date = 0;
    std::uint16_t linkId = 0;
    std::uint32_t pluNo = 0;
    ProdSums sums;
};

// The price text of the long-price setting: the price in decimal followed by "00".
std::string LongPriceText(std::int64_t price);

}  // namespace varnel
