// How much of a label line a character of a description takes, in scale dots: the width of its font
// in the scale font list, or in Thailand the built-in dot tables of the scales' fonts, where a letter
// and the marks drawn over or under it make one cell.
#pragma once

#include "db/site/TextRules.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace varnel {

class CScaleFontList;

// What laying a description out reads of the site: the market and character rule of its text rules,
// the widths of its scale fonts and the general setup's dots across a 60 mm label.
struct DescLayoutRules {
    const TextRules& text;
    const CScaleFontList& fonts;
    std::uint16_t labelDots = 440;

    // The dots a line of a label `labelWidth` mm wide holds: labelDots x labelWidth / 60.
    std::uint32_t LineLimit(std::uint16_t labelWidth) const;
};

// The width of character `ch` in `font` (a code such as '1'; a digit counts as its value) from the
// built-in tables: 0 below 32 and above 127, where the tables have no entry.
std::uint16_t CharDotWidth(std::uint8_t font, std::uint8_t ch);

struct MeasuredChar {
    std::size_t length = 0;  // bytes
    std::uint32_t width = 0;  // dots
};

// A font as the layout measures with it: its code and its width in the scale font list, looked up
// once for a line instead of for each character.
struct DescFont {
    std::uint8_t code = '1';
    std::uint16_t listWidth = 0;  // dots
};

// `font` (a font code) with its width in `fonts` (the first font's where the list has no such font).
DescFont DescFontOf(std::uint8_t font, const CScaleFontList& fonts);

// The character (in Thailand the cell) at `position` of `text` in `font`; nothing where the text
// ends (its end, a 0 byte, or a lead byte without its second byte).
std::optional<MeasuredChar> MeasureChar(std::string_view text, std::size_t position, DescFont font,
                                        const TextRules& rules);

}  // namespace varnel
