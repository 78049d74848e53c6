// Key faces on a QPainter.
#include "keyboards/ui/KeyFacePainter.h"

#include "platform/ui/CodePageText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace varnel {

// Colours are kept as 0x00BBGGRR, so the low byte is red. For example, 0x00FF8000 gives red 0x00,
// green 0x80 and blue 0xFF.
QColor ToQColor(std::uint32_t keyColor)
{
    return {static_cast<int>(keyColor & 0xFF), static_cast<int>((keyColor >> 8) & 0xFF),
            static_cast<int>((keyColor >> 16) & 0xFF)};
}

std::uint32_t FromQColor(const QColor& color)
{
    // This is the inverse of ToQColor. The colour's alpha is dropped, so the high byte is always
    // zero.
    return static_cast<std::uint32_t>(color.red()) | static_cast<std::uint32_t>(color.green()) << 8 |
           static_cast<std::uint32_t>(color.blue()) << 16;
}

QFont ToQFont(const KeyFont& font, double pixelsPerTwip)
{
    QFont qt;
    // An empty face name leaves Qt's default family in place.
    if (!font.face.empty()) qt.setFamily(QString::fromLatin1(font.face.data(), static_cast<qsizetype>(font.face.size())));
    // The height in twips is scaled to pixels, with at least 1 pixel. For example, 240 twips at
    // 96/1440 pixels per twip gives 16 px.
    qt.setPixelSize(std::max(1, static_cast<int>(std::lround(font.height * pixelsPerTwip))));
    // A weight of 0 keeps Qt's default weight. Any other value is clamped into the 100–900 range
    // that QFont::Weight covers.
    if (font.weight != 0) qt.setWeight(static_cast<QFont::Weight>(std::clamp<int>(font.weight, 100, 900)));
    qt.setItalic(font.italic);
    qt.setUnderline(font.underline);
    qt.setStrikeOut(font.strikeOut);
    return qt;
}

KeyFont FromQFont(const QFont& font)
{
    KeyFont key;
    // There are 20 twips to a point, so a 12 pt font is stored as 240.
    key.height = static_cast<int>(std::lround(font.pointSizeF() * 20));
    key.weight = static_cast<std::uint16_t>(font.weight());
    key.italic = font.italic();
    key.underline = font.underline();
    key.strikeOut = font.strikeOut();
    key.face = font.family().toStdString();
    return key;
}

int QtKeyTextMeasure::TextWidth(const KeyFont& font, std::string_view text)
{
    const QFontMetricsF metrics(ToQFont(font, m_pixelsPerTwip));
    // The advance in pixels is turned back into twips and rounded up, so the measured width is
    // never short of the drawn one. For example, 50 px at 96/1440 gives 750 twips.
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(ToDisplayText(text, m_codePage)) / m_pixelsPerTwip));
}

int QtKeyTextMeasure::LineHeight(const KeyFont& font)
{
    const QFontMetricsF metrics(ToQFont(font, m_pixelsPerTwip));
    return static_cast<int>(std::ceil(metrics.height() / m_pixelsPerTwip));
}

void PaintKeyFace(QPainter& painter, const KeyFace& face, QPointF origin, double pixelsPerTwip, CodePage codePage)
{
    // Twip coordinates are mapped to device pixels, relative to `origin`.
    const auto toDevice = [&](int x, int y) { return origin + QPointF(x * pixelsPerTwip, y * pixelsPerTwip); };
    const auto boxOf = [&](const TwipRect& rect) {
        return QRectF(toDevice(rect.left, rect.top), toDevice(rect.right, rect.bottom));
    };
    // A key's corner is the width of the ellipse that rounds it.
    const double radius = face.corner * pixelsPerTwip / 2;
    // The pen, brush, clip and hints set below are undone at restore(), so the caller's painter
    // state is unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const KeyFacePart& part : face.parts) {
        // The background is filled without an outline.
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToQColor(part.background));
        painter.drawRoundedRect(boxOf(part.box), radius, radius);
        const QFont font = ToQFont(part.font, pixelsPerTwip);
        painter.setFont(font);
        painter.setPen(ToQColor(part.textColor));
        painter.setClipRect(boxOf(part.box));  // a character wider than the key stays on it
        // drawText at a point places the baseline there, so adding the ascent puts the top of the
        // text at the line's top.
        const double ascent = QFontMetricsF(font).ascent();
        for (const KeyTextLine& line : part.lines)
            painter.drawText(toDevice(line.left, line.top) + QPointF(0, ascent), ToDisplayText(line.text, codePage));
        // Clipping is turned off before the next part and before the split line, so each part is
        // clipped only to its own box.
        painter.setClipping(false);
    }
    if (face.splitLine) {
        // The split line's width scales with the zoom, but it is never thinner than one pixel.
        painter.setPen(QPen(Qt::black, std::max(1.0, kKeyLineWidth * pixelsPerTwip / 4)));
        painter.drawLine(toDevice(face.splitLine->left, face.splitLine->top),
                         toDevice(face.splitLine->right, face.splitLine->bottom));
    }
    painter.restore();
}

}  // namespace varnel
