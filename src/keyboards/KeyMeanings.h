// The preset key meanings: a key's Type is an index 0 to 87 into one fixed list of functions (PLU,
// tare, discounts, messages ...), named here; what a scale calls each one is CKeyTypeDef's code.
#pragma once

#include <cstdint>
#include <string_view>

namespace varnel {

constexpr std::uint16_t kKeyMeanings = 88;
constexpr std::uint16_t kMeaningPlu = 1;
constexpr std::uint16_t kMeaningTare = 2;
constexpr std::uint16_t kMeaningDollarDiscount = 3;
constexpr std::uint16_t kMeaningPercentDiscount = 4;
constexpr std::uint16_t kMeaningOperator = 8;
constexpr std::uint16_t kMeaningMarkdown = 11;
constexpr std::uint16_t kMeaningPop = 27;
constexpr std::uint16_t kMeaningKeyImage = 52;

// The meaning's name on the market (meaning 7 is "Ingredients" in New Zealand and "Lot Msg" in
// Australia); empty for 88 or more.
std::string_view GetKeyFunctionName(std::uint16_t type, std::uint16_t market);

// True when the editor keeps the data field of a key of that meaning closed on a keyboard of
// `sysType`: on types 6, 8 and 12 the meanings that carry no value; never on the other types.
bool KeyTypeHasNoData(std::uint16_t type, std::uint16_t sysType, std::uint16_t market);

}  // namespace varnel
