// What a report draws on: a page in twips with y growing upwards (negative below the page's top), so
// the same drawing serves the screen, the printer and a PDF. The windows paint it with QPainter;
// tests record the calls.
#pragma once

#include "platform/IntRect.h"
#include "platform/RgbImage.h"

#include <string_view>

namespace varnel {

// A rectangle on the page, in twips.
using ReportRect = IntRect;

// The report font at a height (its character height in twips) and weight (400 normal, 800 heavy; 0
// the report font's own).
struct ReportFont {
    static constexpr int kOwnWeight = 0;
    int height = 200;
    int weight = kOwnWeight;
    bool operator==(const ReportFont&) const = default;
};

enum class TextAlign { Left, Centre, Right };

class IReportCanvas {
public:
    virtual ~IReportCanvas() = default;
    virtual void SetFont(const ReportFont& font) = 0;
    // The pen of the lines that follow; width 0 is the thinnest the device draws.
    virtual void SetPen(int width) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    // One line of text (bytes in the store's code page) at the top of `rect`, aligned across it and
    // clipped to it.
    virtual void DrawText(const ReportRect& rect, std::string_view text, TextAlign align) = 0;
    // The width of the text in the current font.
    virtual int TextWidth(std::string_view text) = 0;
    // A picture stretched over `rect`.
    virtual void DrawPicture(const ReportRect& rect, const RgbImage& picture) = 0;
};

// The outline of a rectangle with the current pen, as four lines: from (left, top) to (right, top),
// (right, bottom), (left, bottom) and back; the reports draw their heading boxes with it.
void DrawRect(IReportCanvas& canvas, int left, int top, int right, int bottom);

}  // namespace varnel
