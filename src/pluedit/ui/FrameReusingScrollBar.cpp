/*
 * Paints the scroll bar from a cached pixmap. paintEvent gathers a Look of everything the drawing
 * depends on, draws into m_frame only when that Look differs from the stored one, and otherwise
 * copies the stored frame. A hovered or pressed bar, or any held mouse button, bypasses the cache
 * and empties it.
 */
#include "pluedit/ui/FrameReusingScrollBar.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionSlider>

namespace varnel {

void FrameReusingScrollBar::paintEvent(QPaintEvent* event)
{
    // A part under the mouse or pressed is drawn lit or sunken: those frames are drawn afresh.
    if (underMouse() || isSliderDown() || QApplication::mouseButtons() != Qt::NoButton) {
        m_frame = QPixmap();
        return QScrollBar::paintEvent(event);
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Every part is drawn with none active, so the cached frame is the idle look.
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    const Look look{size(),
                    style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                    option.state,
                    option.sliderValue == option.minimum,
                    option.sliderValue == option.maximum,
                    palette().cacheKey(),
                    style(),
                    devicePixelRatio()};
    if (m_frame.isNull() || !(look == m_look)) {
        // The pixmap is sized in device pixels: a 100x16 bar at ratio 2 gets 200x32.
        m_frame = QPixmap(size() * look.pixelRatio);
        m_frame.setDevicePixelRatio(look.pixelRatio);
        m_frame.fill(Qt::transparent);
        QPainter frame(&m_frame);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &frame, this);
        m_look = look;
    }
    QPainter(this).drawPixmap(0, 0, m_frame);
}

}  // namespace varnel
