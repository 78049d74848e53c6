// A decoded picture (platform/RgbImage.h) as a QImage, for windows and report pages to draw.
#pragma once

#include "platform/RgbImage.h"

#include <QImage>

namespace varnel {

// A copy of the pixels; a null image for an empty picture.
QImage ToQImage(const RgbImage& image);

}  // namespace varnel
