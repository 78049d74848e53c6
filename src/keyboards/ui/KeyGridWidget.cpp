// The preset key grid on screen.
#include "keyboards/ui/KeyGridWidget.h"

#include "platform/ui/CodePageText.h"
#include "pluedit/ui/DialogUnits.h"
#include "pluedit/ui/KeyCaptureEdit.h"

#include <QMouseEvent>
#include <QPainter>

namespace varnel {
namespace {

// Ctrl chooses between copy and move for the drag cursor and the drop.
bool CtrlHeld(const QInputEvent& event) { return (event.modifiers() & Qt::ControlModifier) != 0; }

}  // namespace

KeyGridWidget::KeyGridWidget(KeyGridForm& form, CodePage codePage, QWidget* parent)
    : QWidget(parent), m_form(form), m_codePage(codePage)
{
    setObjectName(QStringLiteral("keyGrid"));
    setFocusPolicy(Qt::StrongFocus);
    // The capture edit gets this widget as its sink and takes the key input. The grid is redrawn
    // whenever the edit delivers one.
    auto* capture = new CKeyCaptureEdit(*this, codePage, this);
    connect(capture, &CKeyCaptureEdit::delivered, this, [this] { update(); });
    m_capture = capture;
    // The layout runs here, so the widget has its fixed size before it is first shown.
    LayOut();
}

KeyGridWidget::~KeyGridWidget() { delete m_capture; }

void KeyGridWidget::KeepWithin(int width)
{
    // A width of 0 removes the limit.
    m_widest = width;
    LayOut();
}

void KeyGridWidget::LayOut()
{
    FormUnits units = DialogUnitsOf(*this);
    m_form.Layout(units);
    // While the grid plus its outline pixel is wider than the limit, the horizontal dialog unit
    // shrinks one step at a time and the form is laid out again. The loop stops at 1. For example,
    // a 600 px grid under a 500 px limit narrows until it fits or baseX reaches 1.
    while (m_widest > 0 && m_form.GetGridRect().Width() + 1 > m_widest && units.baseX > 1) {
        --units.baseX;
        m_form.Layout(units);
    }
    const IntRect& grid = m_form.GetGridRect();
    // A stroked QRect covers one pixel more than its size, so the widget is one pixel wider and
    // taller than the grid.
    setFixedSize(grid.Width() + 1, grid.Height() + 1);
}

void KeyGridWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Dialog units come from the font, so a font change needs a fresh layout.
    if (event->type() == QEvent::FontChange) LayOut();
}

QPoint KeyGridWidget::ToForm(QPointF point) const
{
    const IntRect& grid = m_form.GetGridRect();
    // Fractional positions are truncated before the grid's offset is added back.
    return {static_cast<int>(point.x()) + grid.left, static_cast<int>(point.y()) + grid.top};
}

QRect KeyGridWidget::ToWidget(const IntRect& rect) const
{
    const IntRect& grid = m_form.GetGridRect();
    // IntRect's right and bottom are exclusive, while QRect(QPoint, QPoint) is inclusive, hence
    // the -1. For example, left 10 and right 20, with the grid at 10, gives x 0–9, a width of 10.
    return QRect(QPoint(rect.left - grid.left, rect.top - grid.top), QPoint(rect.right - grid.left - 1, rect.bottom - grid.top - 1));
}

QPoint KeyGridWidget::CellCentre(std::size_t cell) const { return ToWidget(m_form.GetCellRect(cell)).center(); }

void KeyGridWidget::Refresh()
{
    update();
    setFocus();
}

// Words wider than the cell are cut with an ellipsis where the grid asks for it.
QString KeyGridWidget::LabelText(std::size_t cell, int width) const
{
    QString text = ToDisplayText(m_form.GetCellLabel(cell), m_codePage);
    // When the grid does not elide, the label is drawn as is and word wrapping alone handles its
    // length.
    if (!m_form.ElidesLongWords()) return text;
    const QFontMetrics metrics = fontMetrics();
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        QStringList words = line.split(QLatin1Char(' '));
        // Only single words are cut, each to the label width. Lines and spaces are kept, so
        // wrapping still happens in paintEvent.
        for (QString& word : words) word = metrics.elidedText(word, Qt::ElideRight, width);
        line = words.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

QColor KeyGridWidget::FocusFill() const
{
    return hasFocus() ? palette().color(QPalette::Highlight) : palette().color(QPalette::Disabled, QPalette::WindowText);
}

void KeyGridWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    // The whole grid is filled black first, and the cells are drawn over it.
    painter.drawRect(ToWidget(m_form.GetGridRect()));
    PaintCells(painter);
}

void KeyGridWidget::PaintCells(QPainter& painter)
{
    for (std::size_t cell = 0; cell < m_form.GetCellCount(); ++cell) {
        const bool isFocus = cell == m_form.GetFocusCell();
        painter.setPen(Qt::black);
        painter.setBrush(isFocus ? FocusFill() : QColor(Qt::white));
        painter.drawRect(ToWidget(m_form.GetCellRect(cell)));
        const QRect label = ToWidget(m_form.GetLabelRect(cell));
        painter.setPen(isFocus ? palette().color(QPalette::HighlightedText) : QColor(Qt::black));
        // The label is elided to the same width it is drawn in, and then wrapped and centred.
        painter.drawText(label, Qt::AlignCenter | Qt::TextWordWrap, LabelText(cell, label.width()));
    }
}

void KeyGridWidget::mousePressEvent(QMouseEvent* event)
{
    // Only the left button reaches the form.
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = ToForm(event->position());
    // The form decides whether the press hit something. Only then does the grid take the focus,
    // redraw and report a change.
    if (!m_form.OnButtonDown(at.x(), at.y())) return;
    setFocus();
    update();
    emit changed();
}

void KeyGridWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The cursor is shown only during a drag the form started.
    if (!m_form.IsDragging()) return;
    const QPoint at = ToForm(event->position());
    switch (m_form.GetDragCursor(at.x(), at.y(), CtrlHeld(*event))) {
    case KeyGridForm::DragCursor::NoDrop: setCursor(Qt::ForbiddenCursor); break;
    case KeyGridForm::DragCursor::Copy: setCursor(Qt::DragCopyCursor); break;
    case KeyGridForm::DragCursor::Move: setCursor(Qt::DragMoveCursor); break;
    }
}

void KeyGridWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A release only finishes a drag. The cursor goes back to normal before the drop.
    if (event->button() != Qt::LeftButton || !m_form.IsDragging()) return;
    unsetCursor();
    const QPoint at = ToForm(event->position());
    m_form.OnButtonUp(at.x(), at.y(), CtrlHeld(*event));
    update();
    emit changed();
}

void KeyGridWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = ToForm(event->position());
    m_form.OnDoubleClick(at.x(), at.y());
    // Refresh redraws the grid and takes the keyboard focus back.
    Refresh();
    emit changed();
}

void KeyGridWidget::OnSinkKeyDown(std::uint32_t key, std::uint32_t /*repeat*/, std::uint32_t flags)
{
    switch (m_form.OnKeyDown(key, flags)) {
    case KeyGridForm::KeyResult::Ignored: return;
    // The form can hand the focus on, as Tab would, to the next or the previous control.
    case KeyGridForm::KeyResult::NextControl: (void)focusNextPrevChild(true); return;
    case KeyGridForm::KeyResult::PreviousControl: (void)focusNextPrevChild(false); return;
    case KeyGridForm::KeyResult::Handled:
        // Enter may have opened a dialog that took the focus.
        Refresh();
        emit changed();
        return;
    }
}

}  // namespace varnel
