/*
 * Builds and runs the modeless popup that edits one field's value for every price zone. The
 * constructor lays out, in dialog units, one label and one input per shown row: a numeric edit, or
 * a combo when the form is a combo. It adds a vertical scroll bar when the form wants one and
 * places the dialog beside the clicked control through the form. The form holds every value and
 * the scroll position, and the widgets only show the rows ShowRows reads from it. Entries go back
 * row by row through CommitRow: when an input loses the focus, before a scroll moves the rows, and
 * for every row in Close, which hides the popup and emits valuesCommitted.
 */
#include "pluedit/ui/EditPriceZoneValues.h"

#include "db/site/LabProp.h"
#include "platform/ui/CodePageText.h"
#include "platform/ui/NumberEdits.h"
#include "pluedit/ui/DialogUnits.h"

#include <QEvent>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>
#include <map>
#include <utility>

namespace varnel {
namespace {

// Caps a combo's drop list. Visible items are this divided by one row's pixel height, at least
// one; a row of 18 px gives 100 / 18 = 5 items.
constexpr int kMaxDropHeight = 100;  // pixels

}  // namespace

CEditPriceZoneValues::CEditPriceZoneValues(PluEditForm& plu, const CLabProp& definition, const QRect& control,
                                           const QRect& workArea, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(plu, definition), m_codePage(codePage)
{
    setObjectName("editPriceZoneValues");
    setModal(false);
    const FormUnits units = DialogUnitsOf(*this);
    using Form = EditPriceZoneValuesForm;
    // Combos get one row pitch more width than edits. Every row shares this width, and the scroll
    // bar's x position follows it.
    const int inputWidth = units.X(Form::kInputWidth + (m_form.IsCombo() ? Form::kRowPitch : 0));
    // The rows are made once, for the shown count only. Scrolling reuses them and changes only
    // what they show, so m_labels[i] and m_inputs[i] always belong to shown row i.
    for (std::size_t row = 0; row < m_form.GetShownRowCount(); ++row) {
        const int top = units.Y(Form::kMargin + static_cast<int>(row) * Form::kRowPitch);
        auto* label = new QLabel(this);
        label->setObjectName(QByteArray::number(Form::kLabelIdBase + static_cast<int>(row)));
        label->setGeometry(units.X(Form::kMargin), top, units.X(Form::kLabelWidth), units.Y(Form::kRowPitch - 3));
        QWidget* input = nullptr;
        if (m_form.IsCombo()) {
            auto* combo = new CPluCombo(definition, *this, this);
            combo->setObjectName(QByteArray::number(1900 + static_cast<int>(row)));
            // The inner max guards a zero row height; the outer one keeps at least one visible
            // item.
            combo->setMaxVisibleItems(std::max(1, kMaxDropHeight / std::max(1, units.Y(Form::kRowPitch))));
            input = combo;
        } else {
            auto* edit = new CNumEdit(definition, *this, this);
            edit->setObjectName(QByteArray::number(1800 + static_cast<int>(row)));
            LimitTyping(*edit, m_form.GetTextLimit());
            input = edit;
        }
        // The input starts 10 units past the label width, on the label's top. Three units less
        // than the pitch leaves a gap between rows.
        input->setGeometry(units.X(Form::kLabelWidth + 10), top, inputWidth, units.Y(Form::kRowPitch - 3));
        // Both vectors are pushed in row order, so an input's index is its row; RowOf depends on
        // this.
        m_labels.push_back(label);
        m_inputs.push_back(input);
    }
    if (m_form.HasScrollBar()) {
        m_scrollBar = new QScrollBar(Qt::Vertical, this);
        m_scrollBar->setObjectName(QByteArray::number(Form::kScrollBarId));
        // Positions are first-row indices. A page step of one row less than the visible rows keeps
        // one row in view across a page: with V rows shown, a page moves V - 1.
        m_scrollBar->setRange(0, static_cast<int>(m_form.GetLastPosition()));
        m_scrollBar->setPageStep(static_cast<int>(Form::kVisibleRows - 1));
        // The bar sits 2 units right of the inputs and is as tall as the visible rows.
        m_scrollBar->setGeometry(units.X(Form::kLabelWidth + 10) + inputWidth + units.X(2), units.Y(Form::kMargin),
                                 units.X(Form::kScrollBarWidth),
                                 units.Y(static_cast<int>(Form::kVisibleRows) * Form::kRowPitch));
        // When this fires, sliderPosition already holds the position the action proposes, such as
        // the dragged one for SliderMove. The form decides the real position.
        connect(m_scrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
            static const std::map<int, Form::Scroll> kActions{
                {QAbstractSlider::SliderSingleStepSub, Form::Scroll::LineUp},
                {QAbstractSlider::SliderSingleStepAdd, Form::Scroll::LineDown},
                {QAbstractSlider::SliderPageStepSub, Form::Scroll::PageUp},
                {QAbstractSlider::SliderPageStepAdd, Form::Scroll::PageDown},
                {QAbstractSlider::SliderMove, Form::Scroll::Thumb},
                {QAbstractSlider::SliderToMinimum, Form::Scroll::Top},
                {QAbstractSlider::SliderToMaximum, Form::Scroll::Bottom}};
            const auto found = kActions.find(action);
            // Actions without a form code, such as SliderNoAction, change nothing.
            if (found == kActions.end()) return;
            Scroll(found->second, m_scrollBar->sliderPosition());
            // The bar shows the form's position, not the one it would have moved to by itself.
            m_scrollBar->setSliderPosition(static_cast<int>(m_form.GetFirstRow()));
        });
        // A position set from outside the bar's own actions.
        connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int position) {
            // Setting the slider from the action handler also raises valueChanged. Comparing with
            // the form's first row stops that from scrolling twice, so only positions set from
            // elsewhere become a Thumb scroll.
            if (position != static_cast<int>(m_form.GetFirstRow())) Scroll(Form::Scroll::Thumb, position);
        });
    }
    // QRect's right() and bottom() are the last pixel, so 1 is added to get the far edge. A
    // control at left 10 and 50 wide has right() 59 and is passed as 60.
    const FormRect placed = m_form.Place({control.left(), control.top(), control.right() + 1, control.bottom() + 1},
                                         {workArea.left(), workArea.top(), workArea.right() + 1, workArea.bottom() + 1},
                                         units);
    setGeometry(placed.left, placed.top, placed.Width(), placed.Height());
    // Runs after the layout, so the new rows show the form's values from the start.
    ShowRows();
}

// The focused input must be committed before OnScroll, because afterwards the same widget shows
// another zone. RowOf returns the input count for a widget that is not a row input, such as the
// scroll bar, and the check skips it. A negative position is clamped to 0 before the unsigned
// cast. The rows are redrawn only when the form reports a move.
void CEditPriceZoneValues::Scroll(EditPriceZoneValuesForm::Scroll action, int position)
{
    // The row being typed into is taken before the rows move, or its entry would be lost.
    if (QWidget* focused = focusWidget(); focused != nullptr && RowOf(*focused) < m_inputs.size())
        CommitRow(RowOf(*focused));
    if (m_form.OnScroll(action, static_cast<std::size_t>(std::max(0, position)))) ShowRows();
}

void CEditPriceZoneValues::ShowRows()
{
    // Labels are converted from the code page, and edit text is taken as it is. Combos are
    // refilled through ShowChoices, which blocks their signals.
    for (std::size_t row = 0; row < m_inputs.size(); ++row) {
        m_labels[row]->setText(ToDisplayText(m_form.GetRowLabel(row), m_codePage));
        if (auto* edit = qobject_cast<CNumEdit*>(m_inputs[row]))
            edit->setText(QString::fromStdString(m_form.GetRowText(row)));
        else if (auto* combo = qobject_cast<QComboBox*>(m_inputs[row]))
            ShowChoices(*combo, m_form.GetRowChoices(row), m_codePage);
    }
}

// Returns m_inputs.size() when the widget is not one of the inputs, so callers must range-check.
std::size_t CEditPriceZoneValues::RowOf(const QWidget& input) const
{
    return static_cast<std::size_t>(std::ranges::find(m_inputs, &input) - m_inputs.begin());
}

void CEditPriceZoneValues::CommitRow(std::size_t row)
{
    // Also catches the not-found value from RowOf.
    if (row >= m_inputs.size()) return;
    if (auto* edit = qobject_cast<CNumEdit*>(m_inputs[row])) {
        // When the form refuses the text, the edit takes the focus back so the row can be
        // corrected. It does not do this while the form reports that it is closing.
        if (!m_form.CommitRowEdit(row, FromDisplayText(edit->text(), m_codePage)) && !m_form.IsClosing())
            edit->setFocus(Qt::OtherFocusReason);
    } else if (auto* combo = qobject_cast<QComboBox*>(m_inputs[row])) {
        // An empty selection reaches the form as nullopt.
        m_form.CommitRowCombo(row, ChosenIndex(*combo));
    }
    // A new default shows in every zone without its own value.
    ShowRows();
}

// Reached from the input's focus-out hand-off, once the focus moved to another control of the
// popup.
void CEditPriceZoneValues::UpdateFromEdit(CNumEdit& edit) { CommitRow(RowOf(edit)); }

void CEditPriceZoneValues::UpdateFromCombo(CPluCombo& combo) { CommitRow(RowOf(combo)); }

void CEditPriceZoneValues::Close()
{
    // The form decides which rows to commit and calls back for each one.
    m_form.CommitAll([this](std::size_t row) { CommitRow(row); });
    // The dialog is only hidden, not deleted.
    hide();
    emit valuesCommitted();
}

// Escape keeps the values entered, as OK does.
void CEditPriceZoneValues::accept() { Close(); }

// Neither path calls QDialog's own accept or reject. The host learns of the close only from
// valuesCommitted.
void CEditPriceZoneValues::reject() { Close(); }

// m_active is set on the first activation and cleared by the exchange on deactivation. A
// deactivation before the popup was ever active, or a second one in a row, therefore does not
// close it. Closing is also skipped while hidden, while the form is busy or while it is already
// closing.
void CEditPriceZoneValues::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    // Another window taking over closes the popup, unless a row's own check or message did.
    if (isActiveWindow())
        m_active = true;
    else if (std::exchange(m_active, false) && isVisible() && !m_form.IsBusy() && !m_form.IsClosing())
        Close();
}

}  // namespace varnel
