// The font numbers of the quoted text of families 9 to 12 and the font codes of escape-coded text.
// The maps depend on the market: Hong Kong, Taiwan and China; Korean font mode; Australia; the
// Australia/New Zealand nutrition layout; and every other case, for which the Alt maps (families 11,
// and 9 outside Taiwan) differ.
#pragma once

#include "db/site/TextRules.h"

#include <array>
#include <cstdint>

namespace varnel {

// The font number of every font code (indexed by the code's byte) under one map.
using CsvFontsByCode = std::array<std::uint8_t, 256>;
inline std::uint8_t CsvFontOf(const CsvFontsByCode& fonts, char code) { return fonts[static_cast<unsigned char>(code)]; }

char CsvFontToFontCode(const TextRules& rules, std::uint8_t font);
char CsvFontToFontCodeAlt(const TextRules& rules, std::uint8_t font);

// The font numbers of the codes of a family's quoted text: chosen once for a text, then read at each
// of its font codes.
const CsvFontsByCode& CsvFontsOf(const TextRules& rules, std::uint16_t family);

// Whether a family's quoted text takes the Alt maps.
inline bool UsesAltCsvFonts(const TextRules& rules, std::uint16_t family)
{
    return family == 11 || (family == 9 && rules.market != MarketTaiwan);
}

}  // namespace varnel
