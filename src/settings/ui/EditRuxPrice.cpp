// The price master dialog.
#include "settings/ui/EditRuxPrice.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/NumberEdits.h"
#include "settings/SettingsMessages.h"
#include "settings/ui/EntryFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace varnel {
namespace {

// Dialog units of the window's font: a quarter of the average character width across, an eighth of
// the font's height down.
struct DialogUnits {
    // Measures once from the font the dialog has when it is built.
    explicit DialogUnits(const QWidget& widget)
        : x(widget.fontMetrics().averageCharWidth()), y(widget.fontMetrics().height())
    {
    }
    // Multiplies before dividing so only the final result is rounded down: with an 8-pixel average
    // width, X(90) = 720 / 4 = 180 pixels.
    int X(int units) const { return units * x / 4; }
    // With a 16-pixel font height, Y(12) = 192 / 8 = 24 pixels.
    int Y(int units) const { return units * y / 8; }
    int x;
    int y;
};

// Gap in dialog units between the two field columns.
constexpr int kColumnGap = 6;
// Width in dialog units of each field label; the field's control starts right after it.
constexpr int kLabelUnits = 90;

// Object name of a field's control: field 12 gives "field12".
QByteArray FieldName(std::uint16_t fieldNo) { return "field" + QByteArray::number(fieldNo); }

}  // namespace

CEditRuxPrice::CEditRuxPrice(EditRuxPriceForm& form, IRuxPricePickers& pickers, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_pickers(pickers), m_codePage(codePage), m_tabs(new QTabBar(this)),
      m_usePrice(new QCheckBox("Use Price", this)), m_copy(MakeButton(*this, "Copy Price Info...", "copyPriceInfo"))
{
    setObjectName("editRuxPriceDialog");
    setWindowTitle("Price Master Settings");
    m_tabs->setObjectName("tabs");
    // One tab per price master; the tab index is the master's number in the form.
    for (std::size_t tab = 0; tab < EditRuxPriceForm::kMasters; ++tab)
        m_tabs->addTab(QString::fromStdString(EditRuxPriceForm::GetTabTitle(tab)));
    m_usePrice->setObjectName("usePrice");
    auto* frame = new QWidget(this);
    frame->setObjectName("fields");
    // Built before Refresh runs, because Refresh walks the controls that BuildFields records in
    // m_fieldOf.
    BuildFields(*frame);
    QPushButton* close = MakeButton(*this, "Close", "ok");
    // Enter presses Close, which accepts the dialog.
    close->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(m_usePrice);
    top->addStretch(1);
    top->addWidget(m_copy);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(top);
    layout->addWidget(frame);
    layout->addLayout(bottom);

    // The focused field is committed before SetTab, so its value goes to the master being left;
    // Refresh then shows the new master's values.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) {
        CommitFocus();
        m_form.SetTab(static_cast<std::size_t>(tab));
        Refresh();
    });
    // clicked comes only from the user, so the programmatic setChecked in Refresh does not land
    // here.
    connect(m_usePrice, &QCheckBox::clicked, this, [this](bool on) {
        m_form.SetUsePrice(on);
        Refresh();
    });
    connect(m_copy, &QPushButton::clicked, this, &CEditRuxPrice::OnCopy);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    Refresh();
}

void CEditRuxPrice::BuildFields(QWidget& frame)
{
    const DialogUnits units(*this);
    const EditRuxPriceForm::Layout layout = m_form.ComputeLayout();
    // Two columns share the frame width less one gap; column 1 starts at columnWidth + kColumnGap
    // dialog units and column 0 at 0.
    const int columnWidth = (EditRuxPriceForm::kFrameWidth - kColumnGap) / 2;
    frame.setFixedSize(units.X(EditRuxPriceForm::kFrameWidth), units.Y(EditRuxPriceForm::kFrameHeight));
    const std::vector<CLabProp>& fields = m_form.GetFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const CLabProp& field = fields[i];
        // Placements are indexed like the fields, so places[i] belongs to fields[i].
        const EditRuxPriceForm::Placement place = layout.places[i];
        const int left = static_cast<int>(place.column) * (columnWidth + kColumnGap);
        const int top = static_cast<int>(place.row) * layout.pitch;
        auto* label = new QLabel(ToDisplayText(EditRuxPriceForm::GetLabel(field), m_codePage), &frame);
        label->setGeometry(units.X(left), units.Y(top), units.X(kLabelUnits), units.Y(layout.controlHeight));
        const int controlLeft = left + kLabelUnits;
        // Whatever the column leaves after the label; a picker button later takes its last third.
        int controlWidth = columnWidth - kLabelUnits;
        QWidget* control = nullptr;
        if (EditRuxPriceForm::IsCombo(field)) {
            auto* combo = new QComboBox(&frame);
            combo->setMaxVisibleItems(10);
            for (const std::string& item : m_form.GetChoices(field).items) combo->addItem(ToDisplayText(item, m_codePage));
            // The lambda holds a reference into the form's field vector, so that vector must keep
            // its elements in place while the dialog is open.
            connect(combo, &QComboBox::activated, this, [this, combo, &field] { UpdateFromCombo(*combo, field); });
            // Indexed by field number so ShowField can find the control again.
            m_combos[field.m_fieldNo] = combo;
            control = combo;
        } else {
            auto* edit = new QLineEdit(&frame);
            LimitLength(*edit, EditRuxPriceForm::GetTextLimit(field),
                        EditRuxPriceForm::IsTextField(field.m_fieldNo) ? EditContent::Text : EditContent::Number);
            // The separator character is escaped for the pattern: a '.' gives "[0-9\.]*", so only
            // digits and that separator can be typed.
            const QString separator = QRegularExpression::escape(QString(QChar(EditRuxPriceForm::GetSeparator(field.m_fieldNo))));
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9" + separator + "]*"), edit));
            // Watched for focus-out, which commits the edit's text to the form.
            edit->installEventFilter(this);
            m_edits[field.m_fieldNo] = edit;
            control = edit;
            if (const auto button = EditRuxPriceForm::PickerButton(field.m_fieldNo)) {
                // The edit keeps two thirds of the control width and the button the rest: a
                // 60-unit control gives a 40-unit edit and a 20-unit button at controlLeft + 40.
                const int editWidth = controlWidth * 2 / 3;
                QPushButton* pick = MakeButton(frame, QString::fromUtf8(GetMessageText(kMsgPickerButton)),
                                               ("pick" + QByteArray::number(*button)).constData());
                pick->setGeometry(units.X(controlLeft + editWidth), units.Y(top), units.X(controlWidth - editWidth),
                                  units.Y(layout.controlHeight));
                connect(pick, &QPushButton::clicked, this, [this, &field] {
                    // After a successful pick only the picked field is redrawn.
                    if (m_form.Pick(field.m_fieldNo, m_pickers)) ShowField(field.m_fieldNo);
                });
                m_pickButtons[field.m_fieldNo] = pick;
                controlWidth = editWidth;
            }
        }
        // Picker buttons are named "pick" plus their button number, the controls "field" plus the
        // field number.
        control->setObjectName(QString::fromLatin1(FieldName(field.m_fieldNo)));
        control->setGeometry(units.X(controlLeft), units.Y(top), units.X(controlWidth), units.Y(layout.controlHeight));
        // This map from control to field is what eventFilter, CommitFocus and Refresh use to find
        // a control's field.
        m_fieldOf[control] = &field;
    }
}

bool CEditRuxPrice::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled edit is not committed; the event is always passed on afterwards.
    if (event->type() == QEvent::FocusOut) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        const auto field = m_fieldOf.find(watched);
        if (edit != nullptr && field != m_fieldOf.end() && edit->isEnabled()) UpdateFromEdit(*edit, *field->second);
    }
    return QDialog::eventFilter(watched, event);
}

bool CEditRuxPrice::UpdateFromEdit(QLineEdit& edit, const CLabProp& field)
{
    // A refused value puts focus back in the edit so it can be corrected; accepted values redraw
    // every field the change affects.
    if (!m_form.UpdateFromEdit(field, FromDisplayText(edit.text(), m_codePage))) {
        edit.setFocus();
        return false;
    }
    for (const std::uint16_t shown : EditRuxPriceForm::FieldsShownAfterChange(field.m_fieldNo)) ShowField(shown);
    return true;
}

bool CEditRuxPrice::UpdateFromCombo(QComboBox& combo, const CLabProp& field)
{
    // Unlike the edit path, a refused combo choice leaves focus where it is.
    if (!m_form.UpdateFromCombo(field, ComboSelection(combo))) return false;
    for (const std::uint16_t shown : EditRuxPriceForm::FieldsShownAfterChange(field.m_fieldNo)) ShowField(shown);
    return true;
}

void CEditRuxPrice::ShowField(std::uint16_t fieldNo)
{
    // Every field with that number is shown; a field has an edit, a combo or neither.
    for (const CLabProp& field : m_form.GetFields()) {
        if (field.m_fieldNo != fieldNo) continue;
        if (const auto edit = m_edits.find(fieldNo); edit != m_edits.end())
            edit->second->setText(ToDisplayText(m_form.GetText(field), m_codePage));
        if (const auto combo = m_combos.find(fieldNo); combo != m_combos.end()) {
            // Signals are blocked while the index is set from the form; -1 leaves the combo empty
            // when the form has no selection.
            const QSignalBlocker quiet(combo->second);
            const FieldChoices choices = m_form.GetChoices(field);
            combo->second->setCurrentIndex(choices.selected ? static_cast<int>(*choices.selected) : -1);
        }
    }
}

// Redraws the whole dialog from the form: check box, enabled state of every control and picker
// button, each field's value and the Copy button.
void CEditRuxPrice::Refresh()
{
    {
        // The blocker keeps the check box quiet while it is set from the form.
        const QSignalBlocker quiet(m_usePrice);
        m_usePrice->setChecked(m_form.GetUsePrice());
    }
    m_usePrice->setEnabled(m_form.IsUsePriceEnabled());
    const bool enabled = m_form.AreFieldsEnabled();
    for (const auto& [control, field] : m_fieldOf) {
        static_cast<QWidget*>(control)->setEnabled(enabled);
        ShowField(field->m_fieldNo);
    }
    for (const auto& [fieldNo, button] : m_pickButtons) button->setEnabled(enabled);
    m_copy->setEnabled(m_form.IsCopyEnabled());
}

void CEditRuxPrice::CommitFocus()
{
    // Only a field control with focus is committed; focus anywhere else does nothing.
    QWidget* focus = QApplication::focusWidget();
    const auto field = m_fieldOf.find(focus);
    if (field == m_fieldOf.end()) return;
    if (auto* edit = qobject_cast<QLineEdit*>(focus)) UpdateFromEdit(*edit, *field->second);
    else if (auto* combo = qobject_cast<QComboBox*>(focus)) UpdateFromCombo(*combo, *field->second);
}

void CEditRuxPrice::OnCopy()
{
    // With exactly one source the copy runs without asking; otherwise a menu of the source masters
    // opens at the Copy button's right edge.
    const std::vector<std::size_t> sources = m_form.GetCopySources();
    std::optional<std::size_t> source;
    if (sources.size() == 1) {
        source = sources.front();
    } else {
        QMenu menu(this);
        menu.setObjectName("copyMenu");
        for (const std::size_t master : sources) {
            QAction* action = menu.addAction(QString::fromStdString(EditRuxPriceForm::GetTabTitle(master)));
            // Each action carries the master's number, read back when it is chosen.
            action->setData(static_cast<int>(master));
        }
        // A closed menu returns no action, so nothing is copied.
        if (QAction* chosen = menu.exec(m_copy->mapToGlobal(QPoint(m_copy->width(), 0))))
            source = static_cast<std::size_t>(chosen->data().toInt());
    }
    // Refresh runs only when the form reports that the copy took place.
    if (source && m_form.CopyFrom(*source)) Refresh();
}

// Escape and closing the window end the dialog as accepted, the same as Close.
void CEditRuxPrice::reject() { accept(); }

}  // namespace varnel
