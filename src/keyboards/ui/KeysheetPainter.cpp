// The keysheet on a QPainter.
#include "keyboards/ui/KeysheetPainter.h"

#include "keyboards/ui/KeyFacePainter.h"
#include "platform/ui/CodePageText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <cmath>

namespace varnel {
namespace {

constexpr std::uint32_t kRefusedFunctionGrey = 0xC0C0C0;
const QColor kOutlineGrey(0x80, 0x80, 0x80);
constexpr int kFunctionInset = 20;  // twips above and below a function's name
constexpr int kFunctionFontPoints = 12;
constexpr double kSmoothingMargin = 2;  // device pixels round a key that smoothing may touch

// Twips of the sheet (y up) as the key face's y-down twips.
TwipRect FlipY(const IntRect& rect) { return {rect.left, -rect.top, rect.right, -rect.bottom}; }

// A rectangle of the sheet given in millimetres from its top-left corner, y downwards.
IntRect MmBox(int left, int top, int right, int bottom)
{
    return {MmToTwips(left), -MmToTwips(top), MmToTwips(right), -MmToTwips(bottom)};
}

}  // namespace

QRectF SheetMapping::ToDevice(const IntRect& twips) const
{
    return QRectF(ToDevice(twips.left, twips.top), ToDevice(twips.right, twips.bottom)).normalized();
}

QPoint SheetMapping::ToTwips(QPointF device) const
{
    const QPointF offset = device - origin;
    return {static_cast<int>(std::floor(offset.x() / pixelsPerTwip)),
            -static_cast<int>(std::floor(offset.y() / pixelsPerTwip))};
}

KeysheetPainter::KeysheetPainter(const KbdViewForm& form, const KeysheetLook& look, const SheetMapping& mapping,
                                 std::optional<Highlight> focus)
    : m_form(form), m_look(look), m_map(mapping), m_focus(focus)
{
}

QRectF KeysheetPainter::KeyArea(std::size_t position) const
{
    const KeysheetGeometry& sheet = m_form.GetGeometry();
    const QRectF reach = m_map.ToDevice(sheet.KeyRect(position, 1)).united(m_map.ToDevice(sheet.KeyRect(position, 2)));
    return reach.adjusted(-kSmoothingMargin, -kSmoothingMargin, kSmoothingMargin, kSmoothingMargin);
}

void KeysheetPainter::Paint(QPainter& painter, const QRectF& dirty) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    PaintOutline(painter);
    const KeysheetGeometry& sheet = m_form.GetGeometry();
    const std::size_t positions = sheet.Rows() * sheet.Columns() + (sheet.HasExtraKey() ? 1 : 0);
    const bool printedFaces = !m_focus || m_form.GetDisplay() == KbdDisplay::Keysheet;
    for (std::size_t position = 0; position < positions; ++position) {
        if (m_form.IsCovered(position) || !KeyArea(position).intersects(dirty)) continue;
        if (printedFaces)
            PaintKeysheetKey(painter, position);
        else
            PaintFunctionKey(painter, position);
    }
    painter.restore();
}

void KeysheetPainter::PaintOutline(QPainter& painter) const
{
    const KeysheetGeometry& sheet = m_form.GetGeometry();
    painter.fillRect(m_map.ToDevice({0, 0, sheet.SheetWidth(), -sheet.SheetHeight()}), Qt::white);
    if (sheet.SysType() == 6)
        PaintType6Outline(painter);
    else
        PaintFrame(painter);
}

// Type 6's keyboard: a straight-edged shape whose two lower corners are rounded by quarter ellipses
// and whose corner beside the extra key is cut by a quarter circle. Filled as one shape, so that no
// seam shows where its parts meet.
void KeysheetPainter::PaintType6Outline(QPainter& painter) const
{
    static constexpr std::array<std::array<int, 2>, 8> kOutline{
        {{5, 20}, {283, 20}, {282, 46}, {266, 62}, {263, 103}, {251, 112}, {16, 112}, {5, 103}}};
    QPolygonF corners;
    for (const auto& [x, y] : kOutline) corners << m_map.ToDevice(MmToTwips(x), -MmToTwips(y));
    QPainterPath outline;
    outline.addPolygon(corners);
    outline.closeSubpath();
    // The part of an ellipse in the box cut off by the chord of a quarter of it; Qt's angles are
    // degrees anticlockwise from 3 o'clock.
    const auto chord = [this](const IntRect& box, double startAngle) {
        const QRectF rect = m_map.ToDevice(box);
        QPainterPath piece;
        piece.arcMoveTo(rect, startAngle);
        piece.arcTo(rect, startAngle, 90);
        piece.closeSubpath();
        return piece;
    };
    outline = outline.united(chord(MmBox(239, 94, 263, 112), 270))  // lower right
                  .united(chord(MmBox(5, 94, 27, 112), 180))         // lower left
                  .subtracted(chord(MmBox(266, 46, 298, 78), 90));   // the cut beside the extra key
    painter.fillPath(outline, kOutlineGrey);
}

// The other types: a black frame round the key area, the label box under it and the two pieces that
// join the frame's bottom to the box's sides, all corners rounded alike, filled as one shape.
void KeysheetPainter::PaintFrame(QPainter& painter) const
{
    const KeysheetGeometry& sheet = m_form.GetGeometry();
    const int line = sheet.LineWidth();
    const IntRect area = sheet.KeyArea();
    const IntRect frame{area.left - 2 * line, area.top + 2 * line, area.right + 2 * line, area.bottom - 4 * line};
    // A corner of 5 line widths is the width of the ellipse that rounds it.
    const double radius = 2.5 * line * m_map.pixelsPerTwip;
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    shape.addRoundedRect(m_map.ToDevice(frame), radius, radius);
    if (const std::optional<IntRect>& label = sheet.LabelBox()) {
        shape.addRoundedRect(m_map.ToDevice(*label), radius, radius);
        const int inset = line * 5 / 2;
        const int bottom = frame.bottom - 4 * line;
        shape.addRect(m_map.ToDevice(IntRect{frame.left + inset, frame.bottom, label->left, bottom}));
        shape.addRect(m_map.ToDevice(IntRect{label->right, frame.bottom, frame.right - inset, bottom}));
    }
    painter.fillPath(shape.simplified(), Qt::black);
}

void KeysheetPainter::PaintKeysheetKey(QPainter& painter, std::size_t position) const
{
    QtKeyTextMeasure measure(m_map.pixelsPerTwip, m_look.codePage);
    KeyFace face = LayOutKeyFace(m_form.FaceOf(position, 0), m_form.FaceOf(position, 1),
                                 FlipY(m_form.KeyRect(position)), measure, m_look.codePage);
    if (IsFocused(position)) {
        for (KeyFacePart& part : face.parts) {
            part.background = FromQColor(m_focus->background);
            part.textColor = FromQColor(m_focus->text);
        }
    }
    PaintKeyFace(painter, face, m_map.ToDevice(0, 0), m_map.pixelsPerTwip, m_look.codePage);
}

void KeysheetPainter::PaintFunctionKey(QPainter& painter, std::size_t position) const
{
    const std::size_t level = m_form.GetDisplay() == KbdDisplay::LowerKeys ? 1 : 0;
    const KbdViewForm::FunctionFace face = m_form.GetFunctionFace(position, level, m_look.moneyDecimals);
    const bool focused = IsFocused(position);
    const QRectF box = m_map.ToDevice(m_form.KeyRect(position));
    const double radius = kKeyCorner * m_map.pixelsPerTwip / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(focused ? m_focus->background : face.offered ? QColor(Qt::white) : ToQColor(kRefusedFunctionGrey));
    painter.drawRoundedRect(box, radius, radius);
    if (face.name.empty()) return;
    // A serif face as wide as the one the sheets were designed with.
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(kFunctionFontPoints * 20 * m_map.pixelsPerTwip))));
    painter.setFont(font);
    painter.setPen(focused ? m_focus->text : QColor(Qt::black));
    const double inset = kFunctionInset * m_map.pixelsPerTwip;
    const QRectF text = box.adjusted(0, inset, 0, -inset);
    QString name = QString::fromLatin1(face.name.data(), static_cast<qsizetype>(face.name.size()));
    if (QFontMetricsF(font).horizontalAdvance(name) > text.width()) {
        const auto space = name.indexOf(QLatin1Char(' '));
        if (space >= 0) name[space] = QLatin1Char('\n');
    }
    if (!face.data.empty()) name += QLatin1Char('\n') + ToDisplayText(face.data, m_look.codePage);
    painter.drawText(text, Qt::AlignCenter, name);
}

}  // namespace varnel
