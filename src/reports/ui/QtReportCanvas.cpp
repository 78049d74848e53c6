/*
 * Draws report pages on any QPainter. Every position and size in twips passes through one scale
 * transform to device pixels with y flipped, and widths measured on the device are turned back
 * into twips for the report's layout. Fonts are rebuilt from the look's face on each SetFont with
 * shaping turned off. Text bytes are converted from the store's code page unless they are plain
 * ASCII.
 */
#include "reports/ui/QtReportCanvas.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/PagePrinting.h"
#include "platform/ui/RgbImageQt.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace varnel {
namespace {

bool IsAscii(std::string_view bytes)
{
    // Bytes at or above 0x80 depend on the code page; the cast keeps signed chars from passing as
    // ASCII.
    return std::ranges::all_of(bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The face with one glyph a letter where the script allows: a ligature ("fi" as one glyph) reads back
// from a saved PDF as its own character, and a search or copy of "file" in the report would miss.
QFont PlainLetters(QFont face)
{
    face.setStyleStrategy(static_cast<QFont::StyleStrategy>(face.styleStrategy() | QFont::PreferNoShaping));
    return face;
}

}  // namespace

// At 96 dpi the scale is 1/15, so x = 1440 twips maps to 96 pixels and y = -1440 maps to +96,
// below the top edge.
QtReportCanvas::QtReportCanvas(QPainter& painter, const ReportLook& look, double dotsPerInchX, double dotsPerInchY)
    : m_painter(painter),
      m_look(look),
      m_toDevice(QTransform::fromScale(dotsPerInchX / kTwipsPerInch, -dotsPerInchY / kTwipsPerInch))
{
    // Width 0 gives a cosmetic pen, one device pixel wide at any scale, until SetPen sets a width.
    m_painter.setPen(QPen(Qt::black, 0));
    m_painter.setFont(PlainLetters(m_look.face));
}

QString QtReportCanvas::Text(std::string_view bytes) const
{
    // Most report text is plain ASCII, which needs no conversion.
    if (IsAscii(bytes)) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return ToDisplayText(bytes, m_look.codePage);
}

void QtReportCanvas::SetFont(const ReportFont& font)
{
    QFont device = PlainLetters(m_look.face);
    // Pixel size is the twip height times dpiY/1440 (m22 is negative, hence the minus), so 240
    // twips at 96 dpi gives 16 pixels; it never drops below 1.
    device.setPixelSize(std::max(1, static_cast<int>(std::lround(font.height * -m_toDevice.m22()))));
    // kOwnWeight keeps the face's weight, and other weights are clamped into Qt's 100 to 900
    // range. Each call starts from the look's face, so nothing from an earlier SetFont carries
    // over.
    if (font.weight != ReportFont::kOwnWeight) device.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
    m_painter.setFont(device);
}

void QtReportCanvas::SetPen(int width)
{
    // The width in twips is scaled by the x factor: 20 twips at 600 dpi make an 8.33-pixel pen.
    m_painter.setPen(QPen(Qt::black, width * m_toDevice.m11()));
}

void QtReportCanvas::DrawLine(int x1, int y1, int x2, int y2)
{
    m_painter.drawLine(m_toDevice.map(QPointF(x1, y1)), m_toDevice.map(QPointF(x2, y2)));
}

void QtReportCanvas::DrawText(const ReportRect& rect, std::string_view text, TextAlign align)
{
    // mapRect returns a normalised rectangle, so the flipped y does not leave the area upside
    // down.
    const QRectF area = m_toDevice.mapRect(QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom)));
    Qt::Alignment across = Qt::AlignLeft;
    if (align == TextAlign::Centre) across = Qt::AlignHCenter;
    if (align == TextAlign::Right) across = Qt::AlignRight;
    m_painter.drawText(area, static_cast<int>(across | Qt::AlignTop) | Qt::TextSingleLine, Text(text));
}

void QtReportCanvas::DrawPicture(const ReportRect& rect, const RgbImage& picture)
{
    const QRectF area = m_toDevice.mapRect(QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom)));
    m_painter.drawImage(area, ToQImage(picture));
}

int QtReportCanvas::TextWidth(std::string_view text)
{
    const QFontMetricsF metrics(m_painter.font(), m_painter.device());
    // The text is measured on the painter's device and divided by the x scale to get twips: 96
    // pixels at 96 dpi give 1440.
    return static_cast<int>(std::lround(metrics.horizontalAdvance(Text(text)) / m_toDevice.m11()));
}

}  // namespace varnel
