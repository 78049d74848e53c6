// Rendering a window into a file.
#include "ScreenShots.h"

#include "support/ui/CutTexts.h"
#include "support/ui/GuiTest.h"

#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

namespace varnel::screens {
namespace {

// Windows whose cut texts are left to other work on them: what the check finds in them is printed,
// but does not fail the run. Take a name out once its window is mended.
constexpr std::string_view kBeingMended[] = {
    // the "..." picker buttons (4 px short) and, at 12 points, "Label Format (XT/ZNQ)" (1 px short)
    "view-plu-editor-fresh-site",
};

bool IsBeingMended(const QString& name)
{
    return std::find(std::begin(kBeingMended), std::end(kBeingMended), name.toStdString()) != std::end(kBeingMended);
}

}  // namespace

ScreenShots::ScreenShots(std::string directory, bool checkTexts)
    : m_directory(std::move(directory)), m_checkTexts(checkTexts)
{
}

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

void ScreenShots::CheckTexts(const QString& name, const QWidget& window)
{
    const bool mending = IsBeingMended(name);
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
        std::fprintf(stderr, "screens: %s: %s%s\n", qPrintable(name), fault.c_str(), mending ? " (being mended)" : "");
        if (!mending) m_failed = true;
    }
}

}  // namespace varnel::screens
