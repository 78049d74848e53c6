/*
 * Builds the scales' palette once and converts picture palette indexes into it in place. Each row
 * is walked in storage order: greys go straight to the ramp, other colours take the error carried
 * to them and go to the cube, and each pixel's leftover is split between the next pixel and a
 * per-column buffer read by the row below.
 */
#include "keyboards/ScalePalette.h"

#include <algorithm>
#include <vector>

namespace varnel {
namespace {

// 255 / 15, so ramp entry i is grey 17i and grey 255 is entry 31.
constexpr int kGreyStep = 17;
constexpr int kCubeStep = 51;
constexpr std::uint8_t kFirstGrey = 16;
constexpr std::uint8_t kFirstCube = 32;

using Channels = std::array<int, 3>;

Palette MakeScalePalette()
{
    Palette palette{};
    constexpr std::array<PaletteColour, 16> kBase = {{{0, 0, 0},
                                                      {0, 0, 255},
                                                      {255, 0, 0},
                                                      {255, 0, 255},
                                                      {0, 255, 0},
                                                      {0, 255, 255},
                                                      {255, 255, 0},
                                                      {255, 255, 255},
                                                      {85, 85, 85},
                                                      {0, 0, 170},
                                                      {170, 0, 0},
                                                      {170, 0, 170},
                                                      {0, 170, 0},
                                                      {0, 170, 170},
                                                      {170, 170, 0},
                                                      {170, 170, 170}}};
    std::ranges::copy(kBase, palette.begin());
    for (std::size_t i = 0; i < 16; ++i) {
        const auto grey = static_cast<std::uint8_t>(kGreyStep * i);
        palette[kFirstGrey + i] = {grey, grey, grey};
    }
    for (std::size_t b = 0; b < 6; ++b)
        for (std::size_t g = 0; g < 6; ++g)
            for (std::size_t r = 0; r < 6; ++r)
                palette[kFirstCube + r + 6 * g + 36 * b] = {static_cast<std::uint8_t>(kCubeStep * r),
                                                            static_cast<std::uint8_t>(kCubeStep * g),
                                                            static_cast<std::uint8_t>(kCubeStep * b)};
    return palette;  // 248-255 stay black
}

std::uint8_t GreyEntry(int grey)
{
    // Nearest step, a remainder of 9 or more rounding up: grey 200 is 11 steps and 13 over, so
    // entry 28.
    const int step = grey / kGreyStep + (grey % kGreyStep > kGreyStep / 2 ? 1 : 0);
    return static_cast<std::uint8_t>(kFirstGrey + step);
}

// The entry of a colour that is not grey, with the error each channel leaves.
std::uint8_t CubeEntry(const Channels& value, Channels& error)
{
    // An exact ramp grey, such as (34, 34, 34) after carried error, takes entry 18 and passes no
    // error.
    if (value[0] == value[1] && value[1] == value[2] && value[0] % kGreyStep == 0) {
        error = {};
        return static_cast<std::uint8_t>(kFirstGrey + value[0] / kGreyStep);
    }
    Channels step{};
    for (std::size_t c = 0; c < 3; ++c) {
        // Nearest of 51: 100 is 1 step and 49 over, so step 2, error -2; (100, 0, 255) gives 32 +
        // 2 + 180 = 214.
        step[c] = value[c] / kCubeStep + (value[c] % kCubeStep > kCubeStep / 2 ? 1 : 0);
        error[c] = value[c] - kCubeStep * step[c];
    }
    return static_cast<std::uint8_t>(kFirstCube + step[0] + 6 * step[1] + 36 * step[2]);
}

}  // namespace

const Palette& ScalePalette()
{
    static const Palette palette = MakeScalePalette();
    return palette;
}

void MapToScalePalette(const Palette& own, std::span<std::uint8_t> rows, std::size_t width, std::size_t stride)
{
    // No stride, or rows wider than their stride, leaves the pixels as they are.
    if (stride == 0 || width > stride) return;
    // By column, half the error of the pixel above; one more column so the last pixel can look ahead.
    std::vector<Channels> below(width + 1, Channels{});
    // Only rows whose whole stride fits in `rows` are converted.
    for (std::size_t start = 0; start + stride <= rows.size(); start += stride) {
        std::span<std::uint8_t> row = rows.subspan(start, width);
        Channels carried = below[0];
        for (std::size_t x = 0; x < width; ++x) {
            const PaletteColour colour = own[row[x]];
            Channels error{};
            // A grey ignores the carried error and leaves none, so the next pixel gets only what
            // the row above left.
            if (colour.red == colour.green && colour.green == colour.blue) {
                row[x] = GreyEntry(colour.red);
            } else {
                const Channels value = {std::clamp(colour.red + carried[0], 0, 255),
                                        std::clamp(colour.green + carried[1], 0, 255),
                                        std::clamp(colour.blue + carried[2], 0, 255)};
                row[x] = CubeEntry(value, error);
            }
            for (std::size_t c = 0; c < 3; ++c) {
                // below[x] already went into this pixel's carried value; below[x + 1] is still the
                // row above's. Halves truncate toward zero: -3 passes -1 each way.
                below[x][c] = error[c] / 2;
                carried[c] = error[c] / 2 + below[x + 1][c];
            }
        }
    }
}

}  // namespace varnel
