// FrameReusingScrollBar: a scroll bar that draws its look once and shows that frame again while
// nothing it shows has changed. On a long list a page moves the slider by less than a pixel, and the
// style's drawing of a tall bar costs about as much as the list's rows.
#pragma once

#include <QPixmap>
#include <QScrollBar>
#include <QStyle>

namespace varnel {

class FrameReusingScrollBar final : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the drawing depends on, besides the style and palette.
    struct Look {
        QSize size;
        QRect slider;
        QStyle::State state;
        bool atMinimum = false;
        bool atMaximum = false;
        qint64 palette = 0;
        const QStyle* style = nullptr;
        qreal pixelRatio = 1;
        bool operator==(const Look&) const = default;
    };

    Look m_look;
    QPixmap m_frame;
};

}  // namespace varnel
