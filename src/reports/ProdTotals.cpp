/*
 * Checks that each 64-bit sum fits a stored signed 32-bit field, and turns a price into the
 * long-price setting's text.
 */
#include "reports/ProdTotals.h"

#include <cstdint>

namespace varnel {
namespace {

bool FitsLong(std::int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

}  // namespace

bool ProdSums::FitsStoredFields() const { return FitsLong(quantity) && FitsLong(weight) && FitsLong(price); }

std::string LongPriceText(std::int64_t price) { return std::to_string(price) + "00"; }

}  // namespace varnel
