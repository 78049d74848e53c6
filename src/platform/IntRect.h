// A rectangle of whole units (pixels, dialog units, twips) by its four edges; which way y grows is
// the user's to say.
#pragma once

namespace varnel {

struct IntRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const IntRect&) const = default;
};

}  // namespace varnel
