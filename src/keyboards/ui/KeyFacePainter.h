// Key faces (keyboards/KeyFace.h) on a QPainter: twips become device pixels by one scale (the
// device's pixels per inch / 1440, times the zoom), fonts are the keys' fonts at that scale, and the
// store's bytes turn into the screen's text here. The measure and the painter must share the scale,
// so that the lines break where they are drawn.
#pragma once

#include "keyboards/KeyFace.h"

#include <QColor>
#include <QFont>
#include <QPointF>

class QPainter;

namespace varnel {

// A key's 0x00BBGGRR colour and back.
QColor ToQColor(std::uint32_t keyColor);
std::uint32_t FromQColor(const QColor& color);

// The key font at `pixelsPerTwip`; and a chosen font as a key font (its point size, weight and
// effects; the character set stays the caller's).
QFont ToQFont(const KeyFont& font, double pixelsPerTwip);
KeyFont FromQFont(const QFont& font);

class QtKeyTextMeasure final : public IKeyTextMeasure {
public:
    QtKeyTextMeasure(double pixelsPerTwip, CodePage codePage) : m_pixelsPerTwip(pixelsPerTwip), m_codePage(codePage) {}

    int TextWidth(const KeyFont& font, std::string_view text) override;
    int LineHeight(const KeyFont& font) override;

private:
    double m_pixelsPerTwip;
    CodePage m_codePage;
};

// Draws the face with its twip (0, 0) at `origin` in device pixels.
void PaintKeyFace(QPainter& painter, const KeyFace& face, QPointF origin, double pixelsPerTwip, CodePage codePage);

}  // namespace varnel
