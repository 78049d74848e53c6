// The data types (table numbers) that the text imports and exports, the field lists and the sale runs
// treat on their own.
#pragma once

#include <cstdint>

namespace varnel::datatype {

inline constexpr std::uint16_t kPlu = 2;
inline constexpr std::uint16_t kCampaignPlu = 11;
inline constexpr std::uint16_t kPriceChanges = 14;

}  // namespace varnel::datatype
