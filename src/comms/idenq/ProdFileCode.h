// The record that tells a scale to clear one type of its production totals, in the scale family's
// form, and the file number it goes to:
//
//   family      types cleared                        record                      file number
//   0, 4, 5     1                                    "1701" ("17" in market 0)   none (0)
//   2           1                                    "17"                        none
//   1, 3        1                                    "19000000" with the Australia/New Zealand
//                                                    layout, else "720000"       none
//   6, 8        0 to 3                               four zero bytes             type + 10
//   9           1, 2; 3 in market 10; 5 and 6 with   8-byte record header, "0,"  type + 30; 5: 48; 6: 42
//               the meat cut test switch
//   10          1 to 4                               header, "0,"                type + 30; 4: 41
//   11, 12      1 to 3                               header, "0,"                type + 30
//   7, others   none
//
// The market, the nutrition layout and the meat cut test switch are the general setup's. A family
// that has no record for a type is left alone: the link skips the type for that scale.
#pragma once

#include "db/site/GeneralSetup.h"
#include "db/site/LinkScaleSettings.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace varnel {

constexpr std::uint32_t kPluTotals = 1;

// Writes the record to `out` (a text code gets a 0 byte after it that `length` does not count) and
// its file number (0 for the families that take a text code). False, writing nothing, for a family
// that does not clear that totals type, or when `out` cannot hold the record.
bool GetProdFileCode(const CLinkScaleSettings& scale, const CGeneralSetup& setup, std::uint32_t totalsType,
                     std::span<std::uint8_t> out, std::size_t& length, std::uint16_t& fileNumber);

}  // namespace varnel
