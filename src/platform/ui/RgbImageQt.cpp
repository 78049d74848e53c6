/*
 * Copies a decoded RgbImage into a Format_RGB32 QImage, row by row.
 */
#include "platform/ui/RgbImageQt.h"

#include <algorithm>

namespace varnel {

QImage ToQImage(const RgbImage& image)
{
    if (image.IsEmpty()) return {};
    QImage result(image.width, image.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height; ++y) {
        const auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
        // pixels holds width elements per row, back to back; each element becomes one 32-bit
        // pixel.
        std::copy(row, row + image.width, reinterpret_cast<std::uint32_t*>(result.scanLine(y)));
    }
    return result;
}

}  // namespace varnel
