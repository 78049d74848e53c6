// The PLU list panel on screen: its host's controls, its scroll bar, the mouse and the keys.
#include "pluedit/ui/PluListPanel.h"

#include "platform/ui/CodePageText.h"
#include "pluedit/ui/FrameReusingScrollBar.h"
#include "pluedit/ui/PluSearchEdit.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>

namespace varnel {

namespace {

// The list's size in the host's template, in dialog units.
constexpr int kListWidthUnits = 280;
constexpr int kListHeightUnits = 195;

// A combo's activated index becomes a selection: 3 gives 3, and Qt's -1 for no row gives none.
std::optional<std::size_t> Selection(int index)
{
    return index < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(index));
}

// Every slider action not listed, including SliderMove and SliderNoAction, is treated as the thumb
// being dragged, so the form uses the position passed with it.
PluListPanelForm::ScrollCode ListScrollCodeOf(int action)
{
    using Code = PluListPanelForm::ScrollCode;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return Code::LineUp;
    case QAbstractSlider::SliderSingleStepAdd: return Code::LineDown;
    case QAbstractSlider::SliderPageStepSub: return Code::PageUp;
    case QAbstractSlider::SliderPageStepAdd: return Code::PageDown;
    case QAbstractSlider::SliderToMinimum: return Code::Top;
    case QAbstractSlider::SliderToMaximum: return Code::Bottom;
    default: return Code::ThumbTrack;
    }
}

// The combo's rows and selection, rewritten only when they changed (a rewrite closes an open list).
void ShowChoices(QComboBox* combo, const std::vector<QString>& items, std::optional<std::size_t> selected)
{
    if (combo == nullptr) return;
    // While blocked, clearing, refilling and reselecting emit no change signals to anything
    // connected to the combo.
    const QSignalBlocker quiet(combo);
    // The rows count as the same only when the count matches and each text matches in order; the
    // loop stops at the first difference.
    bool same = combo->count() == static_cast<int>(items.size());
    for (int row = 0; same && row < combo->count(); ++row) same = combo->itemText(row) == items[static_cast<std::size_t>(row)];
    if (!same) {
        // clear() would also wipe an editable combo's typed text, so that text is put back after
        // the refill.
        const QString text = combo->currentText();
        combo->clear();
        for (const QString& item : items) combo->addItem(item);
        if (combo->isEditable()) combo->setEditText(text);
    }
    // Only non-editable combos take the selection, and no selection shows as index -1. An editable
    // combo such as the search combo keeps its typed text instead.
    if (!combo->isEditable()) combo->setCurrentIndex(selected ? static_cast<int>(*selected) : -1);
}

}  // namespace

CPluListPanel::CPluListPanel(PluListPanelForm& form, CodePage codePage, QWidget* host)
    : QWidget(host), m_form(form), m_codePage(codePage), m_host(host), m_scrollBar(new FrameReusingScrollBar(Qt::Vertical, this))
{
    setObjectName("pluListPanel");
    // The list takes focus only by click, or by the setFocus in mousePressEvent.
    setFocusPolicy(Qt::ClickFocus);
    // paintEvent fills every pixel itself, so Qt does not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_scrollBar->setObjectName("109");
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        // When actionTriggered arrives, sliderPosition already holds where Qt would move to. A
        // negative value is clamped to 0 before it becomes an unsigned position.
        m_form.OnVScroll(ListScrollCodeOf(action), static_cast<std::size_t>(std::max(m_scrollBar->sliderPosition(), 0)));
        // The list's own rule decides where the bar ends up.
        m_scrollBar->setSliderPosition(static_cast<int>(m_form.GetScrollPos()));
        update();
    });
}

// Every text that crosses between the form's code-page bytes and Qt's strings goes through these
// two conversions.
QString CPluListPanel::Display(std::string_view bytes) const { return ToDisplayText(bytes, m_codePage); }
std::string CPluListPanel::Stored(const QString& text) const { return FromDisplayText(text, m_codePage); }

QSize CPluListPanel::sizeHint() const
{
    // Converts dialog units: a horizontal unit is a quarter of the average character width and a
    // vertical unit an eighth of the line height. With 7 and 16 px, the hint is 280*7/4 = 490 by
    // 195*16/8 = 390.
    return {kListWidthUnits * fontMetrics().averageCharWidth() / 4, kListHeightUnits * fontMetrics().height() / 8};
}

PluListArea CPluListPanel::Area() const
{
    const QFontMetrics metrics = fontMetrics();
    // The rows end where the scroll bar begins. A 500 px wide panel with a 17 px bar gives a right
    // edge of 483. The font's average width and line height follow.
    return {0, 0, width() - m_scrollBar->sizeHint().width(), height(), metrics.averageCharWidth(), metrics.height()};
}

bool CPluListPanel::Create()
{
    // All four headers are checked before anything else, so a missing one returns false with
    // m_created still false and nothing connected.
    for (const char* header : {"1437", "1475", "1009", "1438"})
        if (HostControl<QLabel>(header) == nullptr) return false;
    QLabel* pluNoHeader = HostControl<QLabel>("1437");
    // Column widths are measured with the header label's font, not the panel's, so the header text
    // fits over its column.
    const QFontMetrics headerFont(pluNoHeader->font());
    // The form measures text through the callback by converting bytes to display text first. The
    // PLU No. and Dept. & Group header texts go back to it as code-page bytes.
    m_form.Create(Area(), [&](std::string_view text) { return headerFont.horizontalAdvance(Display(text)); },
                  {Stored(pluNoHeader->text()), Stored(HostControl<QLabel>("1009")->text())});
    ShowColumnsOfSettings();
    ConnectHost();
    // m_created is set before PlaceHeaders and Sync, because both return at once while it is
    // false.
    m_created = true;
    PlaceHeaders();
    Sync();
    return true;
}

void CPluListPanel::ShowColumnsOfSettings()
{
    const PluListColumnsShown& shown = m_form.GetColumnsShown();
    const auto show = [this](const char* id, bool visible) {
        if (QWidget* control = HostControl<QWidget>(id)) control->setVisible(visible);
    };
    // One setting shows or hides each whole group: the POS code label, edit and header; the
    // department and group labels, combos and header; and the RRP header.
    for (const char* id : {"1470", "102", "1475"}) show(id, shown.posCode);
    for (const char* id : {"1434", "1494", "1014", "1015", "1009"}) show(id, shown.deptGroup);
    show("1171", shown.costPrice);
    if (shown.posCode) {
        // When shown, the POS code label and header both take the form's name for the POS code.
        for (const char* id : {"1470", "1475"})
            if (QLabel* label = HostControl<QLabel>(id)) label->setText(Display(m_form.GetPosCodeName()));
    }
}

void CPluListPanel::ConnectHost()
{
    // Any of these lookups may return null. Each control is hooked only if present, and Sync skips
    // the null ones.
    m_pluNo = HostControl<QLineEdit>("103");
    m_posCode = HostControl<QLineEdit>("102");
    m_search = HostControl<QComboBox>("123");
    m_dept = HostControl<QComboBox>("1014");
    m_group = HostControl<QComboBox>("1015");
    m_sort = HostControl<QComboBox>("1276");
    if (m_pluNo) {
        m_pluNo->installEventFilter(this);
        // textEdited fires only for the user's typing, so the setText calls in Sync do not feed
        // back into the form.
        connect(m_pluNo, &QLineEdit::textEdited, this, [this](const QString& text) {
            m_form.OnPluNoChange(Stored(text));
            Sync();
        });
    }
    if (m_posCode) {
        m_posCode->installEventFilter(this);
        connect(m_posCode, &QLineEdit::textEdited, this, [this](const QString& text) {
            m_form.OnPosCodeChange(Stored(text));
            Sync();
        });
    }
    if (m_search) {
        // With NoInsert, Enter does not add the typed text to the list; the list is rewritten from
        // the form's history in Sync.
        m_search->setInsertPolicy(QComboBox::NoInsert);
        m_search->installEventFilter(this);
        // A line edit exists only when the combo is editable.
        if (QLineEdit* edit = m_search->lineEdit())
            connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
                m_form.SetSearchText(Stored(text));
                Sync();
            });
        connect(m_search, &QComboBox::activated, this, [this](int index) {
            if (index >= 0) m_form.OnSearchSelect(static_cast<std::size_t>(index));
            Sync();
        });
    }
    if (m_dept)
        connect(m_dept, &QComboBox::activated, this, [this](int index) {
            m_form.OnDeptChange(Selection(index));
            Sync();
        });
    if (m_group)
        connect(m_group, &QComboBox::activated, this, [this](int index) {
            m_form.OnGroupChange(Selection(index));
            Sync();
        });
    if (m_sort)
        connect(m_sort, &QComboBox::activated, this, [this](int index) {
            // A negative index is clamped to the first sort order.
            m_form.OnSortChange(static_cast<std::size_t>(std::max(index, 0)));
            Sync();
        });
}

bool CPluListPanel::eventFilter(QObject* watched, QEvent* event)
{
    const bool focusIn = event->type() == QEvent::FocusIn;
    const bool focusOut = event->type() == QEvent::FocusOut;
    // The search combo's own list taking and giving back the focus is no change of field.
    if ((!focusIn && !focusOut) || static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
        return QWidget::eventFilter(watched, event);
    // Entering an edit hands its present text to the form again. Leaving the search combo adds its
    // text to the history. Other focus changes pass through without a Sync.
    if (focusIn && watched == m_pluNo) m_form.OnPluNoChange(Stored(m_pluNo->text()));
    else if (focusIn && watched == m_posCode) m_form.OnPosCodeChange(Stored(m_posCode->text()));
    else if (focusIn && watched == m_search) m_form.SetSearchText(Stored(m_search->currentText()));
    else if (focusOut && watched == m_search) m_form.AddSearchHistory();
    else return QWidget::eventFilter(watched, event);
    Sync();
    // The event is never consumed: the watched control still gets its focus change.
    return QWidget::eventFilter(watched, event);
}

void CPluListPanel::Sync()
{
    if (!m_created) return;
    const auto showText = [](QLineEdit* edit, const QString& text) {
        // setText runs only when the text differs, because it moves the caret to the end and
        // clears undo, which would disturb typing.
        if (edit && edit->text() != text) edit->setText(text);
    };
    showText(m_pluNo, Display(m_form.GetPluNoText()));
    if (m_pluNo) m_pluNo->setEnabled(m_form.IsPluNoEditEnabled());
    showText(m_posCode, Display(m_form.GetPosCodeText()));
    if (m_search) {
        std::vector<QString> history;
        for (const std::string& entry : m_form.GetSearchHistory()) history.push_back(Display(entry));
        // No selection is passed, because the search combo is editable and keeps its own text.
        ShowChoices(m_search, history, std::nullopt);
        const QString text = Display(m_form.GetSearchComboText());
        if (m_search->currentText() != text) {
            const QSignalBlocker quiet(m_search);
            m_search->setEditText(text);
        }
    }
    const auto showField = [this](QComboBox* combo, const FieldChoices& choices) {
        std::vector<QString> items;
        for (const std::string& item : choices.items) items.push_back(Display(item));
        ShowChoices(combo, items, choices.selected);
    };
    // The department and group combos are updated only while that column is shown.
    if (m_form.GetColumnsShown().deptGroup) {
        showField(m_dept, m_form.GetDeptChoices());
        showField(m_group, m_form.GetGroupChoices());
        if (m_group) m_group->setEnabled(m_form.IsGroupComboEnabled());
    }
    {
        // The blocker keeps setRange and setValue from emitting valueChanged to listeners while
        // the bar takes the form's position.
        const QSignalBlocker quiet(m_scrollBar);
        m_scrollBar->setRange(0, static_cast<int>(m_form.GetScrollMax()));
        // The page step never drops below 1, even when the form reports 0 visible rows.
        m_scrollBar->setPageStep(std::max(m_form.GetRowGeometry().visibleRows, 1));
        m_scrollBar->setValue(static_cast<int>(m_form.GetScrollPos()));
    }
    update();
    emit synced();
}

void CPluListPanel::OnSinkKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    // The form moves the current row first, and then the whole panel and the host's controls are
    // redrawn.
    m_form.OnSinkKeyDown(key, repeat, flags);
    Sync();
}

void CPluListPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The scroll bar is kept along the right edge even before Create. The form's area follows only
    // once the list exists.
    const int barWidth = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    if (!m_created) return;
    m_form.SetArea(Area());
    PlaceHeaders();
    Sync();
}

void CPluListPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Header placement maps through global coordinates, which depend on where the panel and the
    // headers' parent sit, so it is repeated when the panel is shown.
    PlaceHeaders();
}

void CPluListPanel::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // A click the form does not take goes to QWidget's own handling, with no focus change.
    if (!m_form.OnLButtonDown(point.x(), point.y())) return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    Sync();
}

void CPluListPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // A double click is first treated as a press on the row, so listDoubleClicked is emitted with
    // that row already current.
    if (!m_form.OnLButtonDown(point.x(), point.y())) return QWidget::mouseDoubleClickEvent(event);
    Sync();
    emit listDoubleClicked();
}

void CPluListPanel::keyPressEvent(QKeyEvent* event)
{
    const std::optional<std::uint32_t> key = ListMoveKey(*event);
    // Only keys that ListMoveKey maps move the current row; they go through OnSinkKeyDown as a
    // single press. All other keys go to QWidget.
    if (!key) return QWidget::keyPressEvent(event);
    OnSinkKeyDown(*key, 1, 0);
}

}  // namespace varnel
