// The label text editor control.
#include "pluedit/ui/LabelTextEdit.h"

#include "pluedit/ui/FontDetailDlg.h"
#include "pluedit/ui/KeyCapture.h"
#include "pluedit/ui/LabelTextPaint.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace varnel {

// What the form asks of its window, as signals and focus moves.
class CLabelTextEdit::Host final : public ILabelTextHost {
public:
    // The edit owns the host through m_host. The form only holds a pointer, set in the constructor
    // and cleared in the destructor.
    explicit Host(CLabelTextEdit& edit) : m_edit(edit) {}
    void OnLinesRecounted() override { emit m_edit.linesRecounted(); }
    void OnEditorFocused() override { emit m_edit.editorFocused(); }
    // Hands the move back to Qt's focus chain: next is the opposite of backwards.
    void MoveFocus(bool backwards) override { m_edit.focusNextPrevChild(!backwards); }
    void OnEscape() override { emit m_edit.escapePressed(); }

private:
    CLabelTextEdit& m_edit;
};

namespace {

// Returns nullopt for SliderNoAction and any other action, which OnScrollAction ignores.
std::optional<ScrollCode> ScrollCodeOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return ScrollCode::LineBack;
    case QAbstractSlider::SliderSingleStepAdd: return ScrollCode::LineForward;
    case QAbstractSlider::SliderPageStepSub: return ScrollCode::PageBack;
    case QAbstractSlider::SliderPageStepAdd: return ScrollCode::PageForward;
    case QAbstractSlider::SliderMove: return ScrollCode::ThumbTrack;
    case QAbstractSlider::SliderToMinimum: return ScrollCode::Start;
    case QAbstractSlider::SliderToMaximum: return ScrollCode::End;
    default: return std::nullopt;
    }
}

}  // namespace

CLabelTextEdit::CLabelTextEdit(LabelTextEditForm& form, CodePage codePage, QWidget* parent)
    : QWidget(parent), m_form(form), m_codePage(codePage), m_clipboard(codePage), m_host(std::make_unique<Host>(*this)),
      m_vertical(new QScrollBar(Qt::Vertical, this)), m_horizontal(new QScrollBar(Qt::Horizontal, this))
{
    setObjectName("labelTextEdit");
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::IBeamCursor);
    m_vertical->setObjectName("verticalScrollBar");
    m_horizontal->setObjectName("horizontalScrollBar");
    // Without focus, clicking a bar leaves the keyboard in the editor.
    m_vertical->setFocusPolicy(Qt::NoFocus);
    m_horizontal->setFocusPolicy(Qt::NoFocus);
    // The host and the clipboard are given to the form before anything can call back into it.
    m_form.SetHost(m_host.get());
    m_form.SetClipboard(&m_clipboard);
    // The window's face: the Thai, Hong Kong and Taiwan texts are drawn in it rather than in a fixed pitch.
    m_form.SetScreenFace(font().family().toStdString());
    connect(m_vertical, &QScrollBar::actionTriggered, this, [this](int action) { OnScrollAction(*m_vertical, action); });
    connect(m_horizontal, &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(*m_horizontal, action); });
    m_blink.setInterval(kCaretBlinkMs);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_caretPhase = !m_caretPhase;
        const CaretRect caret = m_form.GetCaretRect();
        // The timer only toggles the phase and repaints the caret's rectangle. The right and
        // bottom edges are exclusive, so left 10 and right 12 give a width of 2.
        if (m_form.HasFocus() && !caret.IsEmpty())
            update(QRect(caret.left, caret.top, caret.right - caret.left, caret.bottom - caret.top));
    });
    m_blink.start();
    // Sets the form's view size from the initial geometry.
    PlaceScrollBars();
}

CLabelTextEdit::~CLabelTextEdit()
{
    // The form is only referenced, so it is left holding no pointer to the host and clipboard that
    // die with this edit.
    m_form.SetHost(nullptr);
    m_form.SetClipboard(nullptr);
}

QSize CLabelTextEdit::sizeHint() const { return {400, 160}; }

// The vertical bar always takes its width from the right side. The horizontal bar takes height
// only when the form shows it, and both extents are floored at 0. At 400x160 with 16-pixel bars
// and the horizontal bar shown, the view is 384x144.
void CLabelTextEdit::PlaceScrollBars()
{
    const int barWidth = m_vertical->sizeHint().width();
    const int barHeight = m_horizontal->sizeHint().height();
    const bool horizontal = m_form.IsHScrollShown();
    const int areaWidth = std::max(0, width() - barWidth);
    const int areaHeight = std::max(0, height() - (horizontal ? barHeight : 0));
    m_vertical->setGeometry(areaWidth, 0, barWidth, height());
    m_horizontal->setGeometry(0, areaHeight, areaWidth, barHeight);
    m_horizontal->setVisible(horizontal);
    // The form is told only when the size actually changed.
    if (m_form.GetViewWidth() != areaWidth || m_form.GetViewHeight() != areaHeight)
        m_form.SetViewSize(areaWidth, areaHeight);
}

// The bars are laid out first, so the page steps below use the current view size. The blockers
// keep range and value changes from signalling while the form's values are copied in.
void CLabelTextEdit::Refresh()
{
    PlaceScrollBars();
    const QSignalBlocker blockVertical(m_vertical);
    const QSignalBlocker blockHorizontal(m_horizontal);
    m_vertical->setRange(0, m_form.GetTotalHeight());
    // Floored at 1, because an empty view would give a zero page step.
    m_vertical->setPageStep(std::max(1, m_form.GetViewHeight()));
    m_vertical->setValue(m_form.GetVScroll());
    m_horizontal->setRange(0, m_form.GetHScrollRange());
    m_horizontal->setPageStep(std::max(1, m_form.GetViewWidth()));
    m_horizontal->setValue(m_form.GetHScroll());
    // The caret restarts visible, so it shows right after every change.
    m_caretPhase = true;
    update();
    emit changed();
}

// The form applies the action, and the bar is then set back to the form's scroll value. Only the
// text area is repainted; changed is not emitted.
void CLabelTextEdit::OnScrollAction(QScrollBar& bar, int action)
{
    const std::optional<ScrollCode> code = ScrollCodeOf(action);
    if (!code) return;
    if (&bar == m_vertical) {
        m_form.OnVScroll(*code, bar.sliderPosition());
        bar.setSliderPosition(m_form.GetVScroll());
    } else {
        m_form.OnHScroll(*code, bar.sliderPosition());
        bar.setSliderPosition(m_form.GetHScroll());
    }
    update();
}

void CLabelTextEdit::OnEffectButton(LabelEffect effect)
{
    m_form.OnEffectButton(effect);
    // A clicked button took the focus, so the editor takes it back before refreshing.
    setFocus(Qt::OtherFocusReason);
    Refresh();
}

void CLabelTextEdit::OnFormat()
{
    std::optional<FontDetailForm> detail = m_form.MakeFontDetail();
    if (detail) {
        CFontDetailDlg dialog(*detail, this);
        // The dialog edits the detail in place. It reaches the form only on Accepted.
        if (dialog.exec() == QDialog::Accepted) m_form.ApplyFontDetail(*detail);
    }
    setFocus(Qt::OtherFocusReason);
    Refresh();
}

void CLabelTextEdit::SetLinesFont(int row)
{
    // Row -1, meaning no font row, changes nothing but still returns the focus to the editor.
    if (row >= 0) m_form.SetLinesFont(static_cast<std::size_t>(row));
    setFocus(Qt::OtherFocusReason);
    Refresh();
}

void CLabelTextEdit::NextLineFont()
{
    m_form.NextLineFont();
    Refresh();
}

void CLabelTextEdit::SetLabelWidth(const QString& text)
{
    m_form.SetLabelWidth(std::string_view(text.toStdString()));
    Refresh();
}

// QWidget::event would use Tab for a focus move. Delivering it lets the form decide, and it may
// move the focus itself through the host's MoveFocus.
bool CLabelTextEdit::event(QEvent* event)
{
    // Tab and Shift+Tab are the editor's keys: it moves the focus itself.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void CLabelTextEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The caret is drawn only while the form has the focus and the blink phase is on.
    PaintLabelText(painter, m_form, m_codePage, palette(), m_form.HasFocus() && m_caretPhase);
}

void CLabelTextEdit::resizeEvent(QResizeEvent*) { Refresh(); }

void CLabelTextEdit::keyPressEvent(QKeyEvent* event)
{
    // Keys the form does not take go to the base handler, which ignores them so the parent sees
    // them.
    if (!DeliverKey(m_form, *event, m_codePage)) {
        QWidget::keyPressEvent(event);
        return;
    }
    Refresh();
}

void CLabelTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty()) {
        DeliverText(m_form, event->commitString(), m_codePage);
        Refresh();
    }
    event->accept();
}

// A menu that opens over the editor leaves it the focus: the commands it offers (Next Line Font, the
// clipboard) act on the editor.
void CLabelTextEdit::focusInEvent(QFocusEvent* event)
{
    // A menu opening over the editor is not treated as a loss or gain of focus.
    if (event->reason() == Qt::PopupFocusReason) return;
    m_form.OnSinkSetFocus();
    Refresh();
}

void CLabelTextEdit::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() == Qt::PopupFocusReason) return;
    m_form.OnSinkKillFocus();
    Refresh();
}

void CLabelTextEdit::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are ignored. The click gives the editor the focus before the form places the
    // caret.
    if (event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    m_form.OnLButtonDown(event->position().toPoint().x(), event->position().toPoint().y());
    Refresh();
}

void CLabelTextEdit::mouseMoveEvent(QMouseEvent* event)
{
    // Moves matter only while the form reports mouse capture, as in a drag selection.
    if (!m_form.HasMouseCapture()) return;
    m_form.OnMouseMove(event->position().toPoint().x(), event->position().toPoint().y());
    Refresh();
}

void CLabelTextEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    m_form.OnLButtonUp(event->position().toPoint().x(), event->position().toPoint().y());
    Refresh();
}

// Forwarded to the vertical bar, so the wheel reaches the form through the bar's slider actions.
void CLabelTextEdit::wheelEvent(QWheelEvent* event) { QApplication::sendEvent(m_vertical, event); }

}  // namespace varnel
