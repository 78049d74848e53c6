/*
 * Takes the keyboard for a host from an invisible one-pixel child made the host's focus proxy. Key
 * presses and committed input-method text go to the sink through DeliverKey and DeliverText, and
 * focus changes go to its focus handlers. Every delivery emits delivered so that the host can
 * repaint.
 */
#include "pluedit/ui/KeyCaptureEdit.h"

#include "pluedit/KeyInputSink.h"
#include "pluedit/ui/KeyCapture.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace varnel {

CKeyCaptureEdit::CKeyCaptureEdit(CKeyInputSink& sink, CodePage codePage, QWidget* host)
    : QWidget(host), m_sink(sink), m_codePage(codePage)
{
    setObjectName(QStringLiteral("keyCapture"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setGeometry(0, 0, 1, 1);
    host->setFocusProxy(this);
}

// Tab and Shift+Tab are keys of the sink, not moves to the next control.
bool CKeyCaptureEdit::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget::event would use Tab for a focus move before keyPressEvent saw it, so the key is
        // delivered here.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

// Returning false keeps the focus chain from leaving the capture.
bool CKeyCaptureEdit::focusNextPrevChild(bool /*next*/) { return false; }

void CKeyCaptureEdit::keyPressEvent(QKeyEvent* event)
{
    if (!DeliverKey(m_sink, *event, m_codePage)) {
        // Ignoring the event passes keys the sink refuses on to the parent.
        event->ignore();
        return;
    }
    emit delivered();
    // Escape reaches the sink and is then ignored, so it also propagates to the host.
    if (event->key() == Qt::Key_Escape) event->ignore();
}

void CKeyCaptureEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty()) {
        DeliverText(m_sink, event->commitString(), m_codePage);
        emit delivered();
    }
    event->accept();
}

void CKeyCaptureEdit::focusInEvent(QFocusEvent* /*event*/)
{
    m_sink.OnSinkSetFocus();
    emit delivered();
}

void CKeyCaptureEdit::focusOutEvent(QFocusEvent* /*event*/)
{
    m_sink.OnSinkKillFocus();
    emit delivered();
}

}  // namespace varnel
