// Rendering a window into a file.
#include "ScreenShots.h"

#include "support/ui/CutTexts.h"
#include "support/ui/GuiTest.h"

#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <utility>
#include <vector>

namespace varnel::screens {

ScreenShots::ScreenShots(std::string directory, bool checkTexts)
    : m_directory(std::move(directory)), m_checkTexts(checkTexts)
{
}

// Events are processed after show so the layout is done before the checks and the grab. The count
// grows even when saving fails, and closing is also followed by event processing before the next
// window.
void ScreenShots::Take(const QString& name, QWidget& window)
{
    window.show();
    test::ProcessEvents();
    if (m_checkTexts) CheckTexts(name, window);
    const QString path = QString::fromStdString(m_directory) + "/" + name + ".png";
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "screens: cannot write %s\n", path.toLocal8Bit().constData());
        m_failed = true;
    }
    ++m_count;
    window.close();
    test::ProcessEvents();
}

// Starts from the cut-text faults and adds one if the window's frame, with its decorations, is
// wider or taller than the screen's available area. Each fault is printed and marks the run
// failed, but the run goes on.
void ScreenShots::CheckTexts(const QString& name, const QWidget& window)
{
    std::vector<std::string> faults = test::CutTexts(window);
    // What passes the screen's edge is cut off for the user, however whole it is in the window.
    const QSize room = window.screen()->availableGeometry().size();
    const QSize size = window.frameGeometry().size();
    if (size.width() > room.width() || size.height() > room.height()) {
        faults.push_back(QStringLiteral("the window, %1 x %2 px, is larger than the screen's %3 x %4 px")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(room.width())
                             .arg(room.height())
                             .toStdString());
    }
    for (const std::string& fault : faults) {
        std::fprintf(stderr, "screens: %s: %s\n", qPrintable(name), fault.c_str());
        m_failed = true;
    }
}

}  // namespace varnel::screens
