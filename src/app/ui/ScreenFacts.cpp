// Screen measures from Qt.
#include "app/ui/ScreenFacts.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

namespace varnel {

// Reads the primary screen's full geometry, not its available area, and three pixel metrics of the
// application's style. With no primary screen, the two screen sizes keep ScreenMetrics' own
// starting values.
ScreenMetrics CurrentScreenMetrics()
{
    ScreenMetrics metrics;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        metrics.screenWidth = screen->geometry().width();
        metrics.screenHeight = screen->geometry().height();
    }
    const QStyle* style = QApplication::style();
    metrics.scrollBarWidth = style->pixelMetric(QStyle::PM_ScrollBarExtent);
    metrics.borderWidth = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    // The style's caption height serves as the least window height.
    metrics.minWindowHeight = style->pixelMetric(QStyle::PM_TitleBarHeight);
    return metrics;
}

}  // namespace varnel
