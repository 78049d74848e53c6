/*
 * Installs itself as an application-wide event filter when built and watches for the first Paint
 * event sent to the object named pluListPanel. It then removes itself and defers the report to a
 * zero-delay timer, which prints the monotonic time and runs the end callback.
 */
#include "app/ui/FirstFrameReport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace varnel {

FirstFrameReport::FirstFrameReport(std::function<void()> end) : m_end(std::move(end))
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool FirstFrameReport::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_seen && event->type() == QEvent::Paint && watched->objectName() == QLatin1String("pluListPanel")) {
        m_seen = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // The frame this paint belongs to is drawn and flushed before the event loop turns again.
        QTimer::singleShot(0, this, [this] {
            timespec now{};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            // The time is printed as seconds and nine-digit nanoseconds, e.g. 12.000000345. The
            // flush lets a reader on a pipe get the line before the end callback runs.
            std::printf("%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
            std::fflush(stdout);
            m_end();
        });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace varnel
