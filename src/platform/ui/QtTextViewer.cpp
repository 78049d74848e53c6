// Text files in the desktop's viewer or in read-only windows of the program's own.
#include "platform/ui/QtTextViewer.h"

#include "platform/TextFile.h"
#include "platform/ui/CodePageText.h"
#include "platform/ui/DocumentWindow.h"
#include "platform/ui/GuiThread.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>

#include <utility>

namespace varnel {
namespace {

constexpr const char* kWindowName = "textFileWindow";

// The window over `owner` that shows the file already; null when none does.
QPlainTextEdit* WindowShowing(const QWidget* owner, const QString& path)
{
    if (owner == nullptr) return nullptr;
    for (auto* window : owner->findChildren<QPlainTextEdit*>(kWindowName, Qt::FindDirectChildrenOnly))
        if (window->windowFilePath() == path) return window;
    return nullptr;
}

// A plain-text view holds the whole file in one document and lays out only the lines that come into
// view, so that a large log opens quickly. Logs line up in columns, as in a fixed-pitch font unwrapped.
QPlainTextEdit* MakeWindow(QWidget* owner, const QString& path)
{
    auto* window = new QPlainTextEdit(owner);
    window->setObjectName(kWindowName);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowFilePath(path);
    window->setReadOnly(true);
    window->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    window->setLineWrapMode(QPlainTextEdit::NoWrap);
    window->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    MakeDocumentWindow(*window, QFileInfo(path).fileName());
    return window;
}

}  // namespace

QtTextViewer::QtTextViewer(QWidget* owner, std::function<CodePage()> codePage)
    : m_owner(owner), m_codePage(std::move(codePage)), m_previous(SetTextViewer(this))
{
}

QtTextViewer::~QtTextViewer() { SetTextViewer(m_previous); }

Result<void> QtTextViewer::Show(const std::string& path)
{
    if (IsDesktopViewerChosen() && ShowInDesktopViewer(path)) return {};
    return OnGuiThread([this, &path] { return ShowInWindow(path); });
}

Result<void> QtTextViewer::ShowInWindow(const std::string& path) const
{
    const Result<std::string> bytes = ReadTextFile(RealFileSystem(), path);
    if (!bytes) return bytes.GetError();
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* owner = modal != nullptr ? modal : m_owner.data();
    const QString filePath = QString::fromStdString(path);
    QPlainTextEdit* window = WindowShowing(owner, filePath);
    if (window == nullptr) window = MakeWindow(owner, filePath);
    window->setPlainText(ToDisplayText(*bytes, m_codePage()));
    BringDocumentWindowForward(*window);
    return {};
}

}  // namespace varnel
