// The setup flags of a site whose scales are of the given families.
#pragma once

#include "app/SetupFlags.h"

#include <cstdint>
#include <set>

namespace varnel::test {

inline SetupFlags FlagsFor(const CGeneralSetup& setup, const std::set<std::uint16_t>& families)
{
    return ComputeSetupFlags(setup, [&](std::uint16_t family) { return families.contains(family); });
}

} // namespace varnel::test
