// The control that takes the keyboard for a window that draws its own keys or text (a key grid, the
// keyboard layout editor): it holds the focus for its host, shows nothing (one pixel inside the
// host's left edge), and hands each key to its sink as DeliverKey does: the editing and movement keys
// (Tab and Shift+Tab too, which therefore never leave the host) as virtual keys, Ctrl with a letter as
// a control character, typed text as bytes of the store's code page, and the gain and loss of the
// focus. Escape also goes on to the host, so that a dialog still closes on it; keys that mean nothing
// to a sink (function keys) go on to the host alone.
//
//   auto* capture = new CKeyCaptureEdit(m_sink, codePage, this);   // `this` now focuses the capture
//   connect(capture, &CKeyCaptureEdit::delivered, this, [this] { update(); });
#pragma once

#include "platform/CodePage.h"

#include <QWidget>

namespace varnel {

class CKeyInputSink;

class CKeyCaptureEdit final : public QWidget {
    Q_OBJECT
public:
    // Made inside `host`, which passes its focus on to it from then on.
    CKeyCaptureEdit(CKeyInputSink& sink, CodePage codePage, QWidget* host);

signals:
    // After the sink took a key, a text or a change of the focus: the host shows the result.
    void delivered();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    CKeyInputSink& m_sink;
    CodePage m_codePage;
};

}  // namespace varnel
