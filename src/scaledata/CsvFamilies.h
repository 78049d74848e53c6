// Which scale families take their records as comma-separated text.
#pragma once

#include <cstdint>

namespace varnel {

inline bool IsCsvFamily(std::uint16_t family) { return family >= 9 && family <= 12; }

}  // namespace varnel
