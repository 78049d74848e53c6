// The Change Prices dialogs on screen.
#include "pluedit/ui/ChangePriceDlgs.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/NumberEdits.h"
#include "pluedit/ChangeMultiPriceForm.h"
#include "pluedit/ChangePriceForm.h"
#include "pluedit/ChangeZonePriceForm.h"
#include "pluedit/ui/FieldEdits.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <map>
#include <utility>

namespace varnel {
namespace {

// Widgets are named by their numeric control id as text, so ShowForm can find the control the form
// asks to focus with findChild.
QString Id(int id) { return QString::number(id); }

QLabel* Label(QWidget* parent, const QString& text, const QString& id)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(id);
    return label;
}

// Also used for the go-to PLU edit. Typing is limited to `limit` characters, and the fixed width
// is twelve average characters.
QLineEdit* Amount(QWidget* parent, int id, std::size_t limit)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(Id(id));
    LimitTyping(*edit, limit);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(edit->fontMetrics().averageCharWidth() * 12);
    return edit;
}

QComboBox* Flag(QWidget* parent, int id)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(Id(id));
    combo->setMinimumContentsLength(16);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

// The amount caption follows the form's markdown mode in all three dialogs.
QString AmountCaption(const ChangePricesForm& form) { return form.IsMarkdown() ? "Markdown Price" : "Unit Price"; }

}  // namespace

// The part the three share.

CChangePricesView::CChangePricesView(ChangePricesForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_base(form), m_codePage(codePage), m_plu(Label(this, {}, "103")), m_name(Label(this, {}, "104")),
      m_next(MakeButton(*this, "&Next >>", "1069")), m_prev(MakeButton(*this, "<< &Prev.", "1070"))
{
    setWindowTitle(QString::fromStdString(form.GetTitle()));
    m_plu->setMinimumWidth(m_plu->fontMetrics().averageCharWidth() * 10);
    m_name->setMinimumWidth(m_name->fontMetrics().averageCharWidth() * 32);
}

// Each subclass constructor calls this once after building its own grid. The PLU line goes on top,
// the subclass rows in the middle, and Prev, Next, Select, a stretch and OK/Cancel at the bottom.
// Next, Prev and Select go through Run, so the shown texts reach the form before it moves.
void CChangePricesView::Build(QGridLayout* rows)
{
    auto* plu = new QHBoxLayout;
    plu->addWidget(Label(this, "PLU No.", "pluLabel"));
    plu->addWidget(m_plu);
    plu->addWidget(m_name, 1);
    QPushButton* select = MakeButton(*this, "&Select", "3");
    auto* moves = new QHBoxLayout;
    moves->addWidget(m_prev);
    moves->addWidget(m_next);
    moves->addWidget(select);
    moves->addStretch(1);
    QDialogButtonBox* okCancel = MakeOkCancel(*this);
    moves->addWidget(okCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(plu);
    layout->addLayout(rows);
    layout->addLayout(moves);
    connect(m_next, &QPushButton::clicked, this, [this] { Run([this] { return m_base.OnNext(); }); });
    connect(m_prev, &QPushButton::clicked, this, [this] { Run([this] { return m_base.OnPrev(); }); });
    connect(select, &QPushButton::clicked, this, [this] { Run([this] { return m_base.OnSelect(); }); });
}

template <class Step>
void CChangePricesView::Run(Step step)
{
    // When an edit that lost focus had its value refused, the click that took the focus away is
    // swallowed once and the flag is cleared. Otherwise the step runs only if HandOver accepts the
    // texts, and its result is ignored. ShowForm runs in every case, so the screen always shows
    // the form's state.
    if (std::exchange(m_refusedOnLeave, false)) return;
    if (HandOver()) (void)step();
    ShowForm();
}

void CChangePricesView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_started flips once, so OnInitDialog runs only on the first show even if the dialog is
    // shown again.
    if (std::exchange(m_started, true)) return;
    m_base.OnInitDialog();
    ShowForm();
}

void CChangePricesView::accept()
{
    // The dialog closes only when HandOver and the form's OnOK both agree. Otherwise the form is
    // shown again, with focus where the form asks for it.
    if (std::exchange(m_refusedOnLeave, false)) return;
    if (HandOver() && m_base.OnOK()) {
        QDialog::accept();
        return;
    }
    ShowForm();
}

void CChangePricesView::ShowForm()
{
    // The name goes through the code page, while the PLU text is taken as it is.
    m_plu->setText(QString::fromStdString(m_base.GetPluText()));
    m_name->setText(ToDisplayText(m_base.GetNameText(), m_codePage));
    m_next->setEnabled(m_base.CanNext());
    m_prev->setEnabled(m_base.CanPrev());
    // Refresh, supplied by each dialog, fills the rows before focus is placed, so the focused
    // edit's text is the new one when it is selected. The text is selected so that typing replaces
    // it.
    Refresh();
    if (auto* focus = findChild<QWidget*>(Id(m_base.GetFocus())); focus && focus->isEnabled()) {
        focus->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(focus)) edit->selectAll();
    }
}

void CChangePricesView::WatchLeaving(QLineEdit& edit) { edit.installEventFilter(this); }

// Only a focus-out to another widget of this window counts. m_busy stops a focus change made
// inside OnEditLeft, such as putting focus back on a refused edit, from entering again. The event
// is always passed on.
bool CChangePricesView::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::FocusOut && !m_busy &&
        IsFocusMovedWithinWindow(*static_cast<QFocusEvent*>(event))) {
        m_busy = true;
        OnEditLeft(*edit);
        m_busy = false;
    }
    return QDialog::eventFilter(watched, event);
}

// The single-price dialog keeps this empty version, so leaving its edits checks nothing; its texts
// reach the form only through HandOver.
void CChangePricesView::OnEditLeft(QLineEdit&) {}

// One price.

CChangePriceDlg::CChangePriceDlg(ChangePriceForm& form, CodePage codePage, QWidget* parent)
    : CChangePricesView(form, codePage, parent), m_form(form),
      m_amount(Amount(this, ChangePriceForm::kAmount, form.GetAmountTextLimit())),
      m_flag(Flag(this, ChangePriceForm::kFlag)), m_flagLabel(Label(this, "Markdown flag", "1079")),
      m_goTo(Amount(this, ChangePriceForm::kGoToPlu, 8))
{
    setObjectName("changePriceDialog");
    QPushButton* goTo = MakeButton(*this, "Go To", "1071");
    auto* rows = new QGridLayout;
    rows->addWidget(Label(this, AmountCaption(form), "amountLabel"), 0, 0);
    rows->addWidget(m_amount, 0, 1);
    rows->addWidget(m_flagLabel, 0, 2);
    rows->addWidget(m_flag, 0, 3);
    rows->addWidget(Label(this, "Go To PLU", "goToLabel"), 1, 0);
    rows->addWidget(m_goTo, 1, 1);
    rows->addWidget(goTo, 1, 2);
    rows->setColumnStretch(4, 1);
    Build(rows);
    m_flag->setVisible(form.IsFlagShown());
    m_flagLabel->setVisible(form.IsFlagShown());
    // The typed amount is handed over first, so OnFlagChange works on what is on screen. The
    // amount is then shown again because the form may change it with the flag.
    connect(m_flag, &QComboBox::activated, this, [this] {
        m_form.SetAmountText(FromDisplayText(m_amount->text(), Page()));
        m_form.OnFlagChange(ChosenIndex(*m_flag));
        m_amount->setText(ToDisplayText(m_form.GetAmountText(), Page()));
    });
    // Go To hands over and jumps directly rather than through Run, so it does not look at
    // m_refusedOnLeave.
    connect(goTo, &QPushButton::clicked, this, [this] {
        if (HandOver()) (void)m_form.OnGoTo();
        ShowForm();
    });
}

// Nothing is checked here; both texts are stored and the form's own step judges them, so this
// dialog never blocks a step at HandOver.
bool CChangePriceDlg::HandOver()
{
    m_form.SetAmountText(FromDisplayText(m_amount->text(), Page()));
    m_form.SetGoToText(FromDisplayText(m_goTo->text(), Page()));
    return true;
}

void CChangePriceDlg::Refresh()
{
    m_amount->setText(ToDisplayText(m_form.GetAmountText(), Page()));
    m_goTo->setText(QString::fromStdString(m_form.GetGoToText()));
    ShowChoices(*m_flag, m_form.GetFlagChoices(), Page());
    // With current PLU 0, that is no PLU shown, there is no price to change, so the amount edit is
    // disabled.
    m_amount->setEnabled(m_form.GetCurrentPlu() != 0);
}

// Per price zone.

CChangeZonePriceDlg::CChangeZonePriceDlg(ChangeZonePriceForm& form, CodePage codePage, QWidget* parent)
    : CChangePricesView(form, codePage, parent), m_form(form), m_bar(new QScrollBar(Qt::Vertical, this))
{
    setObjectName("changeZonePriceDialog");
    m_bar->setObjectName("1049");
    auto* rows = new QGridLayout;
    rows->addWidget(Label(this, "Price Zone", "zoneHeading"), 0, 0);
    rows->addWidget(Label(this, AmountCaption(form), "amountHeading"), 0, 1);
    if (form.IsMarkdown()) rows->addWidget(Label(this, "Markdown flag", "flagHeading"), 0, 2);
    for (int row = 0; row < kRows; ++row) {
        // Row 0 is the default price and uses its own ids. Screen rows 1 and up use the zone id
        // arrays at row - 1, so `index` is read only when row > 0.
        const auto index = static_cast<std::size_t>(row - 1);
        const int amountId = row == 0 ? ChangeZonePriceForm::kDefaultAmount : ChangeZonePriceForm::kAmounts[index];
        const int flagId = row == 0 ? ChangeZonePriceForm::kDefaultFlag : ChangeZonePriceForm::kFlags[index];
        m_labels[row] = Label(this, {}, row == 0 ? QString("defaultLabel") : Id(ChangeZonePriceForm::kLabels[index]));
        m_labels[row]->setMinimumWidth(m_labels[row]->fontMetrics().averageCharWidth() * 20);
        m_amounts[row] = Amount(this, amountId, form.GetAmountTextLimit());
        WatchLeaving(*m_amounts[row]);
        rows->addWidget(m_labels[row], row + 1, 0);
        rows->addWidget(m_amounts[row], row + 1, 1);
        if (form.IsMarkdown()) {
            m_flags[row] = Flag(this, flagId);
            rows->addWidget(m_flags[row], row + 1, 2);
            connect(m_flags[row], &QComboBox::activated, this, [this, row] {
                // While Refresh is filling the widgets, no change is taken as the user's.
                if (m_filling) return;
                m_form.OnFlagChange(FormRow(row), ChosenIndex(*m_flags[row]));
                Refresh();
            });
        }
    }
    // The bar stands beside the zone rows only (grid rows 2 onward), so scrolling moves the zones
    // while the default row stays put. Its range runs from 0 to the form's last first-row
    // position, and a page step is 5 rows.
    rows->addWidget(m_bar, 2, 3, kRows - 1, 1);
    rows->setColumnStretch(4, 1);
    m_bar->setRange(0, form.GetScrollLast());
    m_bar->setPageStep(5);
    m_bar->setEnabled(form.IsScrollEnabled());
    // Qt's slider actions are mapped to the form's scroll actions; any action not in the map is
    // ignored. For Thumb, the form gets the slider position as dragged.
    connect(m_bar, &QScrollBar::actionTriggered, this, [this](int action) {
        static const std::map<int, ScrollAction> kActions{
            {QAbstractSlider::SliderSingleStepAdd, ScrollAction::LineDown},
            {QAbstractSlider::SliderSingleStepSub, ScrollAction::LineUp},
            {QAbstractSlider::SliderPageStepAdd, ScrollAction::PageDown},
            {QAbstractSlider::SliderPageStepSub, ScrollAction::PageUp},
            {QAbstractSlider::SliderToMinimum, ScrollAction::Top},
            {QAbstractSlider::SliderToMaximum, ScrollAction::Bottom},
            {QAbstractSlider::SliderMove, ScrollAction::Thumb}};
        const auto found = kActions.find(action);
        if (found == kActions.end()) return;
        m_form.OnScroll(found->second, m_bar->sliderPosition());
        // The bar shows the form's position, not the one it would have moved to by itself.
        m_bar->setSliderPosition(m_form.GetFirstVisible());
        Refresh();
    });
    Build(rows);
}

// The form judges the amount of the screen row the edit belongs to. A refusal is noted, so the
// next click's action is dropped by Run or accept, and focus goes back to the edit with its text
// selected. Refresh shows the form's values either way.
void CChangeZonePriceDlg::OnEditLeft(QLineEdit& edit)
{
    if (m_filling) return;
    for (int row = 0; row < kRows; ++row) {
        if (m_amounts[row] != &edit) continue;
        const bool taken = m_form.OnAmountKillFocus(FormRow(row), FromDisplayText(edit.text(), Page()));
        NoteLeft(!taken);
        Refresh();
        if (!taken) {
            edit.setFocus(Qt::OtherFocusReason);
            edit.selectAll();
        }
        return;
    }
}

// Only the edit that still has focus is checked, because the others were checked as they lost
// focus. A refusal stops the pending step or the OK.
bool CChangeZonePriceDlg::HandOver()
{
    for (int row = 0; row < kRows; ++row)
        if (m_amounts[row]->hasFocus() &&
            !m_form.OnAmountKillFocus(FormRow(row), FromDisplayText(m_amounts[row]->text(), Page())))
            return false;
    return true;
}

void CChangeZonePriceDlg::Refresh()
{
    // m_filling stays set while the widgets are rewritten, so OnEditLeft and the flag handlers
    // ignore what this fill causes. The slider is then set to the form's first visible zone.
    m_filling = true;
    for (int row = 0; row < kRows; ++row) {
        const ChangeZonePriceForm::Row& shown = m_form.GetRow(FormRow(row));
        m_labels[row]->setText(ToDisplayText(shown.label, Page()));
        m_labels[row]->setEnabled(shown.enabled);
        m_amounts[row]->setText(ToDisplayText(shown.amount, Page()));
        m_amounts[row]->setEnabled(shown.enabled);
        if (m_flags[row]) {
            ShowChoices(*m_flags[row], shown.flag, Page());
            m_flags[row]->setEnabled(shown.flagEnabled);
        }
    }
    m_bar->setSliderPosition(m_form.GetFirstVisible());
    m_filling = false;
}

// With the price master tables.

CChangeMultiPriceDlg::CChangeMultiPriceDlg(ChangeMultiPriceForm& form, CodePage codePage, QWidget* parent)
    : CChangePricesView(form, codePage, parent), m_form(form)
{
    setObjectName("changeMultiPriceDialog");
    auto* rows = new QGridLayout;
    // Every row is built. Row 0 is hidden unless the form shows the counter row, but its widgets
    // still exist and take part in PassRows and Refresh.
    for (int row = 0; row < kRows; ++row) {
        const auto index = static_cast<std::size_t>(row);
        m_labels[row] = Label(this, ChangeMultiPriceForm::kCaptions[index], QString("priceLabel%1").arg(row));
        m_amounts[row] = Amount(this, ChangeMultiPriceForm::kAmounts[index], form.GetAmountTextLimit());
        WatchLeaving(*m_amounts[row]);
        rows->addWidget(m_labels[row], row, 0);
        rows->addWidget(m_amounts[row], row, 1);
        if (form.IsMarkdown()) {
            m_flags[row] = Flag(this, ChangeMultiPriceForm::kFlags[index]);
            rows->addWidget(m_flags[row], row, 2);
            // A flag change passes all rows and lets the form recompute them; the result is
            // ignored because a flag choice cannot be left with a refused amount.
            connect(m_flags[row], &QComboBox::activated, this, [this] {
                if (m_filling) return;
                PassRows();
                (void)m_form.OnRowsChanged();
                Refresh();
            });
        }
        const bool shown = row != 0 || form.IsCounterRowShown();
        m_labels[row]->setVisible(shown);
        m_amounts[row]->setVisible(shown);
        if (m_flags[row]) m_flags[row]->setVisible(shown);
    }
    rows->setColumnStretch(3, 1);
    Build(rows);
}

void CChangeMultiPriceDlg::PassRows()
{
    // Every row's amount text and flag choice is copied to the form, not only the row that
    // changed, since OnRowsChanged judges them together.
    for (int row = 0; row < kRows; ++row) {
        const auto index = static_cast<std::size_t>(row);
        m_form.SetAmountText(index, FromDisplayText(m_amounts[row]->text(), Page()));
        if (m_flags[row]) m_form.SetFlagSelection(index, ChosenIndex(*m_flags[row]));
    }
}

// Leaving any amount edit passes all rows. On a refusal, ShowForm puts focus on the control the
// form names rather than back on the edit that was left.
void CChangeMultiPriceDlg::OnEditLeft(QLineEdit&)
{
    if (m_filling) return;
    PassRows();
    const bool taken = m_form.OnRowsChanged();
    NoteLeft(!taken);
    if (taken)
        Refresh();
    else
        ShowForm();
}

bool CChangeMultiPriceDlg::HandOver()
{
    // The texts are passed without a check; the form's own steps and OnOK judge them.
    PassRows();
    return true;
}

void CChangeMultiPriceDlg::Refresh()
{
    m_filling = true;
    for (int row = 0; row < kRows; ++row) {
        const ChangeMultiPriceForm::Row& shown = m_form.GetRow(static_cast<std::size_t>(row));
        m_amounts[row]->setText(ToDisplayText(shown.amount, Page()));
        m_amounts[row]->setEnabled(shown.enabled);
        m_labels[row]->setEnabled(shown.enabled);
        if (m_flags[row]) {
            ShowChoices(*m_flags[row], shown.flag, Page());
            // Flags follow the row's enabled state, since this form gives no separate flag state.
            m_flags[row]->setEnabled(shown.enabled);
        }
    }
    m_filling = false;
}

}  // namespace varnel
