// The scales' fixed 256-colour palette and the conversion of a picture's colours into it.
//
//   entries    colours
//   0-15       black, blue, red, magenta, green, cyan, yellow, white, grey 85, then the dark ones:
//              (0,0,170), (170,0,0), (170,0,170), (0,170,0), (0,170,170), (170,170,0), grey 170
//   16-31      the grey ramp 17 × i
//   32-247     the colour cube: 32 + r + 6g + 36b is red 51r, green 51g, blue 51b (r, g, b 0 to 5)
//   248-255    black
//
// The conversion diffuses each pixel's error: half to the pixel after it in its row, half to the
// pixel below it. Greys, and colours that land on a grey exactly, take the grey ramp with no error.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace varnel {

struct PaletteColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const PaletteColour&) const = default;
};

using Palette = std::array<PaletteColour, 256>;

const Palette& ScalePalette();

// Replaces each pixel of `rows` (of `width` pixels each, `stride` bytes apart, in storage order) by the
// scale palette entry of its colour in `own`.
void MapToScalePalette(const Palette& own, std::span<std::uint8_t> rows, std::size_t width, std::size_t stride);

}  // namespace varnel
