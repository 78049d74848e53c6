// The user's guide.
#include "app/ui/HelpCommands.h"

#include "app/ui/CommandTable.h"
#include "app/ui/MainFrameWindow.h"

#include <QFile>
#include <QTextBrowser>
#include <QTextDocument>

namespace varnel {
namespace {

// One help window per main window: shown again and brought to the front by every later command.
void ShowGuide(MainFrameWindow& window)
{
    auto* help = window.findChild<QTextBrowser*>("helpWindow", Qt::FindDirectChildrenOnly);
    if (help == nullptr) {
        help = new QTextBrowser(&window);
        help->setObjectName("helpWindow");
        help->setWindowFlag(Qt::Window);
        help->setWindowTitle("Varnel Help");
        help->setMarkdown(UserGuideText());
        const QFontMetrics metrics = help->fontMetrics();
        help->document()->setDocumentMargin(metrics.averageCharWidth() * 2);
        help->resize(metrics.averageCharWidth() * 110, metrics.lineSpacing() * 40);
    }
    help->show();
    help->raise();
    help->activateWindow();
}

}  // namespace

QString UserGuideText()
{
    QFile guide(":/help/guide.md");
    if (!guide.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(guide.readAll());
}

void RegisterHelpCommands(MainFrameWindow& window)
{
    window.Commands().Register(Commands::kHelpIndex, "&Index", [&window] { ShowGuide(window); });
    window.Commands().Register(Commands::kUsingHelp, "&Using Help", [&window] { ShowGuide(window); });
}

}  // namespace varnel
