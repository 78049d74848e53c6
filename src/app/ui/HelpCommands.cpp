// The user's guide.
#include "app/ui/HelpCommands.h"

#include "app/ui/CommandTable.h"
#include "app/ui/MainFrameWindow.h"
#include "platform/ui/DocumentWindow.h"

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
        // The guide is text to read, never markup to obey: a word in angle brackets is shown as it
        // stands instead of being taken for an HTML tag that swallows the rest of the guide.
        help->document()->setMarkdown(UserGuideText(), QTextDocument::MarkdownFeatures(
                                                           QTextDocument::MarkdownDialectGitHub |
                                                           QTextDocument::MarkdownNoHTML));
        MakeDocumentWindow(*help, "Varnel Help");
    }
    // Every opening starts at the top of the guide (putting the text in leaves the cursor at its end,
    // where the first showing would scroll to); a help window already open keeps its reader's place.
    if (!help->isVisible()) ShowDocumentStart(*help);
    BringDocumentWindowForward(*help);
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
