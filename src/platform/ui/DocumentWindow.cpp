#include "platform/ui/DocumentWindow.h"

#include <QFontMetrics>
#include <QInputDialog>
#include <QKeySequence>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

namespace varnel {
namespace {

// Selects the next place of `text` after the selection, going on from the top; says so when there is none.
template <class View>
void FindNext(View& view, const QString& text)
{
    if (view.find(text)) return;
    const QTextCursor before = view.textCursor();
    view.moveCursor(QTextCursor::Start);
    if (view.find(text)) return;
    view.setTextCursor(before);
    QMessageBox::information(&view, view.windowTitle(), QString("Cannot find \"%1\".").arg(text));
}

template <class View>
void AskAndFind(View& view, QString& text)
{
    bool ok = false;
    const QString asked = QInputDialog::getText(&view, "Find", "Find what:", QLineEdit::Normal, text, &ok);
    if (!ok || asked.isEmpty()) return;
    text = asked;
    FindNext(view, text);
}

// Puts the cursor at the document's start or end and scrolls all the way there: moving the cursor
// alone stops a margin short.
template <class View>
void GoToStart(View& view)
{
    view.moveCursor(QTextCursor::Start);
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
}

template <class View>
void GoToEnd(View& view)
{
    view.moveCursor(QTextCursor::End);
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
}

template <class View>
void MakeWindow(View& view, const QString& title)
{
    view.setWindowFlag(Qt::Window);
    view.setWindowTitle(title);
    const QFontMetrics metrics = view.fontMetrics();
    view.document()->setDocumentMargin(metrics.averageCharWidth() * 2);
    view.resize(metrics.averageCharWidth() * 110, metrics.lineSpacing() * 40);

    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), &view), &QShortcut::activated, &view, &QWidget::close);
    // A read-only view takes Home and End but leaves Ctrl+Home and Ctrl+End unanswered.
    QObject::connect(new QShortcut(QKeySequence::MoveToStartOfDocument, &view), &QShortcut::activated, &view,
                     [&view] { GoToStart(view); });
    QObject::connect(new QShortcut(QKeySequence::MoveToEndOfDocument, &view), &QShortcut::activated, &view,
                     [&view] { GoToEnd(view); });
    // The text last looked for, shared by the two shortcuts for as long as the window lives.
    auto sought = std::make_shared<QString>();
    QObject::connect(new QShortcut(QKeySequence::Find, &view), &QShortcut::activated, &view,
                     [&view, sought] { AskAndFind(view, *sought); });
    QObject::connect(new QShortcut(QKeySequence::FindNext, &view), &QShortcut::activated, &view, [&view, sought] {
        if (sought->isEmpty()) AskAndFind(view, *sought);
        else FindNext(view, *sought);
    });
}

}  // namespace

void MakeDocumentWindow(QTextEdit& view, const QString& title) { MakeWindow(view, title); }

void MakeDocumentWindow(QPlainTextEdit& view, const QString& title) { MakeWindow(view, title); }

void ShowDocumentStart(QTextEdit& view) { GoToStart(view); }

void BringDocumentWindowForward(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace varnel
