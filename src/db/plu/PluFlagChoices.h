// The date, pack time and expiry time flags of a PLU as the comma-separated records carry them: each
// flag split into two scale flags, 0 not printed, 1 the first option, 2 the second; and the flag that
// two such parts make again. In the Taiwan market (of the general setup given) a zero flag still gives
// both parts a value.
#pragma once

#include "db/site/GeneralSetup.h"

#include <cstdint>

namespace varnel {

std::uint8_t DateFlagFirstChoice(std::uint8_t flag, const CGeneralSetup& setup);
std::uint8_t DateFlagSecondChoice(std::uint8_t flag, const CGeneralSetup& setup);
std::uint8_t JoinDateFlag(std::uint8_t first, std::uint8_t second);

std::uint8_t TimeFlagFirstChoice(std::uint8_t flag, const CGeneralSetup& setup);
std::uint8_t TimeFlagSecondChoice(std::uint8_t flag, const CGeneralSetup& setup);
std::uint8_t JoinTimeFlag(std::uint8_t first, std::uint8_t second);

std::uint8_t ExpTimeFlagFirstChoice(std::uint8_t flag, const CGeneralSetup& setup);
std::uint8_t ExpTimeFlagSecondChoice(std::uint8_t flag, const CGeneralSetup& setup);
std::uint8_t JoinExpTimeFlag(std::uint8_t first, std::uint8_t second);

}  // namespace varnel
