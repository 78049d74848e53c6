// The path label's elision.
#include "settings/ui/PathLabel.h"

#include "platform/ui/TextWidths.h"

#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

namespace varnel {
namespace {

// The characters of average width that the label keeps room for at least: a short path shows whole.
constexpr int kLeastCharacters = 40;

// What the label shows of `path` in `width` pixels of these metrics: the path, or its folders elided
// in the middle before the whole file name, or, where not even the name fits, the name elided.
QString ElidePathKeepingName(const QString& path, const QFontMetrics& metrics, int width)
{
    // Measured as the label lays its text out, whose width may pass the sum of the advances.
    const auto fits = [&metrics, width](const QString& text) { return LabelTextWidth(metrics, text) <= width; };
    if (fits(path)) return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    const QString folders = path.left(slash + 1);
    const int nameWidth = LabelTextWidth(metrics, name);
    for (int room = width; room > 0; --room) {
        QString shown = nameWidth < room ? metrics.elidedText(folders, Qt::ElideMiddle, room - nameWidth) + name
                                         : metrics.elidedText(name, Qt::ElideMiddle, room);
        if (fits(shown)) return shown;
    }
    return {};
}

}  // namespace

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void PathLabel::SetPath(const QString& path)
{
    m_path = path;
    setToolTip(path);
    ShowInRoom();
    updateGeometry();
}

QSize PathLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    return {fontMetrics().averageCharWidth() * kLeastCharacters + margins.left() + margins.right(),
            QLabel::minimumSizeHint().height()};
}

QSize PathLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int whole = LabelTextWidth(fontMetrics(), m_path) + margins.left() + margins.right();
    return {std::max(whole, minimumSizeHint().width()), QLabel::sizeHint().height()};
}

void PathLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    ShowInRoom();
}

void PathLabel::ShowInRoom() { setText(ElidePathKeepingName(m_path, fontMetrics(), contentsRect().width())); }

}  // namespace varnel
