// A picture as rows of 32-bit pixels (0xFFRRGGBB), top row first: what the system's own bitmap reader
// decodes, and what the windows and report pages draw, so no framework reader ever sees the file.
#pragma once

#include <cstdint>
#include <vector>

namespace varnel {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // width × height

    bool IsEmpty() const { return pixels.empty(); }
};

}  // namespace varnel
