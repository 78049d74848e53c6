// Laying plain text out as escape-coded description lines that fit a label: each line opens with the
// font code, characters are measured in scale dots (DescCharWidth.h) against the line's dots (the
// label dots x the label width / 60), lines break after their last ' ', ',' or ')' that fits, escape
// codes already in the text are copied with no width, and in China, Hong Kong and Taiwan ASCII
// becomes its full-width double-byte form. The importers lay every description out this way, and the
// family-2 and family-3 records the texts they append under the Australia/New Zealand layout.
//
// Each routine writes into the first `limit` bytes of `out` (never past them, nor past `out`), stops
// taking text 4 bytes before the limit, ends the text with a 0 byte and returns its length without it.
#pragma once

#include "db/text/DescTextWriter.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace varnel {

// WrapDescTextStyled without a style.
std::size_t WrapDescText(char font, std::uint16_t labelWidth, std::size_t limit, std::span<char> out,
                         std::string_view text, const DescLayoutRules& rules);

// The text in `font` with `style` ('1' to '4'; 0 for none) on over all of it. In Taiwan font '2' takes
// a text of at most 24 half-width units; a longer one is laid out in font '1'.
std::size_t WrapDescTextStyled(char font, char style, std::uint16_t labelWidth, std::size_t limit,
                               std::span<char> out, std::string_view text, const DescLayoutRules& rules);

// Continues the escape-coded text that `out` holds (up to its 0 byte) with `text`: on the last line,
// whose width is estimated as its bytes times the width of 'a' in `font`, breaking after its last
// break character. An empty text first gets a line start.
std::size_t AppendDescText(char font, std::uint16_t labelWidth, std::size_t limit, std::span<char> out,
                           std::string_view text, const DescLayoutRules& rules);

// The walk the routines share: copies the escape codes of `text` and places its characters, turning
// ASCII to full width first where `fullWidth` is set and the market asks for it; stops where the
// writer is 4 bytes from its limit or a piece no longer fits.
void AppendPlainText(DescTextWriter& writer, std::string_view text, bool fullWidth, const DescLayoutRules& rules);

// The half-width units of `text`: 2 for each character, single- or double-byte; codes count nothing.
std::size_t CountHalfWidthUnits(std::string_view text, const CharRule& chars);

}  // namespace varnel
