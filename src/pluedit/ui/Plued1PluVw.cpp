/*
 * Builds the PLU edit view over a PluEditForm and keeps its widgets in step with that form. The
 * constructor has the form lay itself out in dialog units first. BuildTop then makes the top
 * strip: the PLU number, the command buttons, the description editor with its length combo, and
 * the zone, active, host and promotion controls. BuildFields adds a label, an input and an
 * optional picker for each of the form's field controls, and the tab bar chooses which page's
 * fields ShowPage shows. User actions go to the form, and Refresh copies the form's state back
 * into every widget, so it runs after anything the form reports as changed.
 */
#include "pluedit/ui/Plued1PluVw.h"

#include "platform/Messages.h"
#include "platform/ui/CodePageText.h"
#include "platform/ui/NumberEdits.h"
#include "platform/ui/TextWidths.h"
#include "pluedit/PluEditForm.h"
#include "pluedit/ui/DeptCombo.h"
#include "pluedit/ui/DialogUnits.h"
#include "pluedit/ui/LabelTextEdit.h"
#include "pluedit/ui/LabelTextStrip.h"
#include "pluedit/ui/SunkenFrame.h"
#include "settings/SettingsMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace varnel {
namespace {

// Widgets are found by their numeric id as object name, so id 103 becomes the name "103".
QByteArray IdName(int id) { return QByteArray::number(id); }

// A label whose input leaves it too little room (a long field name in a narrow column) ends in "...",
// and says all of it in its tool tip.
void ShowLabelText(QLabel& label, const QString& text)
{
    // The width test uses LabelTextWidth rather than the metrics' own advance, so it must be
    // called after the label's geometry is set, because label.width() is what the text is measured
    // against.
    const QFontMetrics metrics = label.fontMetrics();
    if (LabelTextWidth(metrics, text) <= label.width()) {
        label.setText(text);
        return;
    }
    label.setText(metrics.elidedText(text, Qt::ElideRight, label.width()));
    label.setToolTip(text);
}

// FormRect stores edges and QRect wants a size, so the width and height come from the FormRect's
// own Width() and Height().
QRect ToQRect(const FormRect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

// The buttons that carry out the window's commands, in their row's order.
struct CommandButton {
    int id;
    const char* text;
    std::uint32_t command;
};
// BuildTop walks this table twice, once to create and connect the buttons and once to lay them
// out, and Refresh walks it to enable them, so the row's order is this array's order.
constexpr CommandButton kCommandButtons[] = {
    {PluEditForm::kPrev, "<<Prev", PluEditCommand::kPrev},
    {PluEditForm::kNext, "Next>>", PluEditCommand::kNext},
    {PluEditForm::kNewPlu, "New PLU", PluEditCommand::kNewPlu},
    {PluEditForm::kSave, "Save", PluEditCommand::kSave},
    {1116, "Close", PluEditCommand::kClose},
};

// Each offered width arrives as decimal text and is parsed with std::stoi, so the choice "48"
// becomes 48, narrowed to 16 bits for the strip.
std::vector<std::uint16_t> Widths(const FieldChoices& choices)
{
    std::vector<std::uint16_t> widths;
    for (const std::string& item : choices.items) widths.push_back(static_cast<std::uint16_t>(std::stoi(item)));
    return widths;
}

}  // namespace

CPlued1PluVw::CPlued1PluVw(PluEditForm& form, CodePage codePage, QWidget* parent)
    : QWidget(parent), m_form(form), m_codePage(codePage)
{
    setObjectName("pluEditor");
    // Dialog units follow this widget's font, so the same template numbers give larger pixels with
    // a larger font.
    const FormUnits units = DialogUnitsOf(*this);
    PluLabelFont font;
    // The form measures label text through this callback: code-page bytes are turned into display
    // text and measured with the view's font. It captures this, so the form may only call it while
    // the view exists.
    font.textWidth = [this](std::string_view text) {
        return LabelTextWidth(fontMetrics(), ToDisplayText(text, m_codePage));
    };
    font.pickerWidth = ButtonWidthForText(QPushButton(PickerText(), this));  // measured, not kept
    // Build must come before BuildTop and BuildFields, because both read the form's areas,
    // controls and pages that Build lays out.
    m_form.Build(units, font);
    // The view's size is fixed from the form's size in dialog units. Controls are placed at
    // absolute positions, so the view does not resize.
    setFixedSize(units.X(PluEditAreas::kFormWidth), units.Y(PluEditAreas::kFormHeight));
    BuildTop();
    BuildFields();
    // The current page's fields are made visible before Refresh fills in their values.
    ShowPage();
    Refresh();
    // The commit hook is installed only once every control it may read exists.
    m_form.SetFocusedControlCommit([this] { return CommitFocusedControl(); });
}

// The form outlives its view: it no longer asks the view's controls.
CPlued1PluVw::~CPlued1PluVw() { m_form.SetFocusedControlCommit({}); }

QString CPlued1PluVw::PickerText() const { return ToDisplayText(GetMessageText(kMsgPickerButton), m_codePage); }

void CPlued1PluVw::BuildTop()
{
    const FormUnits units = DialogUnitsOf(*this);
    auto* top = new QWidget(this);
    // The top strip starts 2 units in from the left and top edges and is 4 units narrower than the
    // form, which leaves a 2-unit margin on each side; it is 62 units tall.
    top->setGeometry(units.X(2), units.Y(2), units.X(PluEditAreas::kFormWidth - 4), units.Y(62));

    // Each button made here is recorded in m_buttons under its id for Refresh to show and enable.
    // autoDefault is off, so pressing Enter in an edit does not click it.
    const auto button = [this, top](int id, const char* text) {
        auto* made = new QPushButton(QString::fromLatin1(text), top);
        made->setObjectName(IdName(id));
        made->setAutoDefault(false);
        m_buttons[id] = made;
        return made;
    };
    m_pluNumber = new QLineEdit(top);
    m_pluNumber->setObjectName(IdName(PluEditForm::kPluNumber));
    LimitTyping(*m_pluNumber, 8);
    m_pluNumber->setFixedWidth(units.X(40));
    // The filter lets a focus-out from the PLU number commit it (see eventFilter).
    m_pluNumber->installEventFilter(this);
    auto* commands = new QHBoxLayout;
    commands->addWidget(new QLabel("PLU No.", top));
    commands->addWidget(m_pluNumber);
    commands->addStretch(1);
    // The command value is captured by copy, so each lambda keeps its own command after the loop
    // moves on.
    for (const CommandButton& each : kCommandButtons) {
        connect(button(each.id, each.text), &QPushButton::clicked, this,
                [this, command = each.command] { OnCommand(command); });
    }
    connect(button(PluEditForm::kNutrition, "Nutrition"), &QPushButton::clicked, this, [this] {
        // The view is refreshed only when the form reports that the nutrition step changed
        // something; the same holds for ingredients below.
        if (m_form.OnNutrition()) Refresh();
    });
    connect(button(PluEditForm::kIngredients, "Ingred."), &QPushButton::clicked, this, [this] {
        if (m_form.OnIngredients()) Refresh();
    });
    for (const CommandButton& each : kCommandButtons) commands->addWidget(m_buttons[each.id]);
    commands->addWidget(m_buttons[PluEditForm::kNutrition]);
    commands->addWidget(m_buttons[PluEditForm::kIngredients]);

    // The editor belongs to the view rather than the top strip, because the SunkenFrame made below
    // places it over the form's description area.
    m_editor = new CLabelTextEdit(m_form.Editor(), m_codePage, this);
    m_editor->setObjectName(IdName(PluEditForm::kEditor));
    m_strip = new CLabelTextStrip(*m_editor, top);
    m_descLength = new QComboBox(top);
    m_descLength->setObjectName(IdName(PluEditForm::kDescLength));
    m_descLength->setEditable(true);
    m_descLength->setFixedWidth(units.X(36));
    // The filter runs OnDescLengthLeft when focus leaves this editable combo.
    m_descLength->installEventFilter(this);
    // A length chosen from the list, or confirmed with Enter, goes to the form as its text, and
    // typing continues in the description editor.
    connect(m_descLength, &QComboBox::textActivated, this, [this](const QString& text) {
        m_form.OnDescLengthSelected(text.toStdString());
        m_editor->setFocus(Qt::OtherFocusReason);
    });
    m_length = new QLabel(top);
    m_length->setObjectName(IdName(PluEditForm::kPrintedLength));
    // The printed length label is rewritten each time the editor recounts its lines, not only on
    // Refresh.
    connect(m_editor, &CLabelTextEdit::linesRecounted, this, &CPlued1PluVw::ShowLength);
    auto* description = new QHBoxLayout;
    description->addWidget(m_strip);
    description->addWidget(new QLabel("Length", top));
    description->addWidget(m_descLength);

    m_zoneLabel = new QLabel("Price Zone", top);
    m_zoneLabel->setObjectName(IdName(PluEditForm::kZoneLabel));
    m_zone = new QComboBox(top);
    m_zone->setObjectName(IdName(PluEditForm::kZone));
    m_zone->setMinimumWidth(units.X(80));
    // A row of -1 (no row) reaches the form as no selection.
    connect(m_zone, &QComboBox::activated, this, [this](int row) {
        m_form.OnZoneSelected(row < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(row)));
        Refresh();
    });
    m_active = new QRadioButton("Active", top);
    m_active->setObjectName(IdName(PluEditForm::kActive));
    m_inactive = new QRadioButton("Inactive", top);
    m_inactive->setObjectName(IdName(PluEditForm::kInactive));
    m_activeLabel = new QLabel("Active/\nInactive*", top);
    m_activeLabel->setObjectName("1103");
    m_activeCombo = new QComboBox(top);
    m_activeCombo->setObjectName(IdName(PluEditForm::kActiveCombo));
    m_hostSupported = new QCheckBox("Host-Supported?", top);
    m_hostSupported->setObjectName(IdName(PluEditForm::kHostSupported));
    m_hostControlled = new QCheckBox("Host-Controlled?", top);
    m_hostControlled->setObjectName(IdName(PluEditForm::kHostControlled));
    m_saleCaption = new QLabel("Sale/", top);
    m_saleCaption->setObjectName("1101");
    m_campaignCaption = new QLabel("Campaign", top);
    m_campaignCaption->setObjectName("1102");
    QPushButton* sale = button(PluEditForm::kSale, "$");
    QPushButton* campaign = button(PluEditForm::kCampaign, "%");
    for (QPushButton* indicator : {sale, campaign}) {
        indicator->setFixedWidth(units.X(14));
        // Both indicators make the same call, and no Refresh follows it.
        connect(indicator, &QPushButton::clicked, this, [this] { m_form.OnPromotion(); });
    }
    auto* states = new QHBoxLayout;
    states->addWidget(m_zoneLabel);
    states->addWidget(m_zone);
    states->addSpacing(units.X(6));
    states->addWidget(m_active);
    states->addWidget(m_inactive);
    states->addWidget(m_activeLabel);
    states->addWidget(m_activeCombo);
    states->addSpacing(units.X(6));
    states->addWidget(m_hostSupported);
    states->addWidget(m_hostControlled);
    states->addStretch(1);
    states->addWidget(m_length);
    states->addSpacing(units.X(6));
    states->addWidget(m_saleCaption);
    states->addWidget(m_campaignCaption);
    states->addWidget(sale);
    states->addWidget(campaign);

    auto* layout = new QVBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(units.Y(2));
    layout->addLayout(commands);
    layout->addLayout(description);
    layout->addLayout(states);

    auto* frame = new SunkenFrame(*m_editor, this, SunkenFrame::Swap::WhileFocused);
    frame->setGeometry(ToQRect(units.ToPixels(m_form.GetAreas().description)));

    const PluEditAreas& areas = m_form.GetAreas();
    m_zoneHint = new QLabel("* Price Zone field (Right click with mouse to edit.)", this);
    m_zoneHint->setObjectName(IdName(PluEditForm::kZoneHint));
    // The hint sits one unit below the tabs area; it is 300 units wide and 8 units tall.
    m_zoneHint->setGeometry(units.X(6), units.Y(areas.tabs.bottom + 1), units.X(300), units.Y(8));
    m_zoneHint->setVisible(m_form.IsZoneHintShown());
    m_zoneLabel->setVisible(m_form.IsZoneSelectorShown());
    m_zone->setVisible(m_form.IsZoneSelectorShown());
    m_zone->setEnabled(m_form.IsZoneSelectorEnabled());

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(IdName(PluEditForm::kTabs));
    for (const PluEditPage& page : m_form.GetPages().pages)
        m_tabs->addTab(page.caption != 0 ? ToDisplayText(GetMessageText(page.caption), m_codePage) : QString());
    // The tabs take the strip's last line, below the fields.
    m_tabs->setShape(QTabBar::RoundedSouth);
    const FormRect tabs = units.ToPixels(areas.tabs);
    const int tabHeight = m_tabs->sizeHint().height();
    // The tab bar keeps its own preferred height and sits on the bottom edge of the tabs area.
    // With a bottom edge at 400 px and a height of 24 px, its top is at 376.
    m_tabs->setGeometry(tabs.left, tabs.bottom - tabHeight, tabs.Width(), tabHeight);
    m_tabs->setVisible(m_form.HasTabs());
    // This is connected only after the tabs are added, so the currentChanged that QTabBar emits
    // for its first tab selects no page. An index of -1 skips the form, but the page and values
    // are still redrawn.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0) m_form.SelectPage(static_cast<std::size_t>(index));
        ShowPage();
        Refresh();
    });
}

QWidget* CPlued1PluVw::MakeInput(const PluFieldControl& control)
{
    // The object name carries the field number, so field 12 gets the name "field12".
    const QByteArray name = "field" + QByteArray::number(control.definition->m_fieldNo);
    QWidget* input = nullptr;
    switch (control.kind) {
    case PluControlKind::NumEdit: {
        auto* edit = new CNumEdit(*control.definition, *this, this);
        // Number edits take the form's separator and length limit. The limit counts text or digits
        // depending on whether the field is shown as text.
        edit->SetSeparator(m_form.GetSeparator(control));
        LimitLength(*edit, m_form.GetTextLimit(control),
                    control.show.IsText() ? EditContent::Text : EditContent::Number);
        input = edit;
        break;
    }
    case PluControlKind::PluCombo: input = new CPluCombo(*control.definition, *this, this); break;
    case PluControlKind::DeptCombo: {
        auto* combo = new CDeptCombo(*control.definition, this);
        // One combo type serves both department and group. The chosen index goes to whichever of
        // the two this combo is, and the view refreshes only if the form reports a change.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            const std::optional<std::size_t> chosen = ChosenIndex(*combo);
            if (combo->IsDepartment() ? m_form.OnDeptSelected(chosen) : m_form.OnGroupSelected(chosen)) Refresh();
        });
        input = combo;
        break;
    }
    }
    input->setObjectName(name);
    // Control rectangles are used as pixels here, with no dialog-unit conversion.
    input->setGeometry(ToQRect(control.input));
    return input;
}

void CPlued1PluVw::BuildFields()
{
    for (const PluFieldControl& control : m_form.GetControls()) {
        FieldWidgets field;
        field.control = &control;
        field.label = new QLabel(this);
        field.label->setObjectName("label" + QByteArray::number(control.definition->m_fieldNo));
        field.label->setGeometry(ToQRect(control.label));
        // The geometry has to be set first, because ShowLabelText elides against the label's
        // width.
        ShowLabelText(*field.label, ToDisplayText(m_form.GetLabelText(control), m_codePage));
        field.input = MakeInput(control);
        // A button id of 0 means the field has no picker.
        if (control.button != 0) {
            field.button = new QPushButton(PickerText(), this);
            field.button->setObjectName("picker" + QByteArray::number(control.button));
            field.button->setAutoDefault(false);
            field.button->setGeometry(ToQRect(control.buttonRect));
            connect(field.button, &QPushButton::clicked, this, [this, id = control.button] { OnPicker(id); });
        }
        // The field's label, input and picker are enabled or disabled together; an absent picker
        // is skipped.
        const bool enabled = m_form.IsFieldEnabled(control.definition->m_fieldNo);
        for (QWidget* widget : {static_cast<QWidget*>(field.label), field.input, static_cast<QWidget*>(field.button)})
            if (widget != nullptr) widget->setEnabled(enabled);
        m_fields.push_back(field);
    }
}

void CPlued1PluVw::ShowPage()
{
    for (const FieldWidgets& field : m_fields) {
        // Only fields whose page matches the form's current page stay visible; all the others are
        // hidden.
        const bool shown = field.control->page == m_form.GetCurrentPage();
        for (QWidget* widget : {static_cast<QWidget*>(field.label), field.input, static_cast<QWidget*>(field.button)})
            if (widget != nullptr) widget->setVisible(shown);
    }
}

void CPlued1PluVw::ShowField(const FieldWidgets& field)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field.input))
        edit->setText(ToDisplayText(m_form.GetFieldText(*field.control), m_codePage));
    else
        ShowCombo(field);
}

void CPlued1PluVw::ShowCombo(const FieldWidgets& field)
{
    if (auto* combo = qobject_cast<QComboBox*>(field.input))
        ShowChoices(*combo, m_form.GetChoices(*field.control), m_codePage);
}

void CPlued1PluVw::ShowLength() { m_length->setText(ToDisplayText(m_form.GetLengthText(), m_codePage)); }

void CPlued1PluVw::Refresh()
{
    // The length combo's list is refilled first, and then its edit text is set, because refilling
    // may replace what the combo shows.
    const FieldChoices lengths = m_form.GetDescLengthChoices();
    ShowChoices(*m_descLength, lengths, m_codePage);
    m_descLength->setEditText(QString::fromStdString(m_form.GetDescLengthText()));
    m_strip->SetOfferedWidths(Widths(m_form.GetLabelWidthChoices()));
    m_pluNumber->setText(QString::fromStdString(m_form.GetPluNumberText()));
    const std::vector<PluShownText>& texts = m_form.GetFieldTexts();
    for (const FieldWidgets& field : m_fields) {
        if (auto* edit = qobject_cast<QLineEdit*>(field.input))
            edit->setText(ToDisplayText(texts[field.control->index].text, m_codePage));
        else
            ShowCombo(field);
    }
    for (const CommandButton& each : kCommandButtons)
        m_buttons[each.id]->setEnabled(m_form.IsCommandEnabled(each.command));
    m_buttons[PluEditForm::kNutrition]->setVisible(m_form.IsNutritionShown());
    m_buttons[PluEditForm::kIngredients]->setVisible(m_form.IsIngredientsShown());

    m_buttons[PluEditForm::kSale]->setVisible(m_form.IsSaleShown());
    m_buttons[PluEditForm::kCampaign]->setVisible(m_form.IsCampaignShown());
    // Both captions appear when either promotion button is shown.
    const bool promotion = m_form.IsSaleShown() || m_form.IsCampaignShown();
    m_saleCaption->setVisible(promotion);
    m_campaignCaption->setVisible(promotion);

    const bool hostFlags = m_form.AreHostFlagsShown();
    m_hostSupported->setVisible(hostFlags);
    m_hostControlled->setVisible(hostFlags);
    m_hostSupported->setChecked(m_form.IsHostSupported());
    m_hostControlled->setChecked(m_form.IsHostControlled());

    // The active state appears either as two radio buttons or as a labelled combo, never both, and
    // neither appears in any other mode.
    const PluEditForm::ActiveMode mode = m_form.GetActiveMode();
    m_active->setVisible(mode == PluEditForm::ActiveMode::Radios);
    m_inactive->setVisible(mode == PluEditForm::ActiveMode::Radios);
    m_activeLabel->setVisible(mode == PluEditForm::ActiveMode::Combo);
    m_activeCombo->setVisible(mode == PluEditForm::ActiveMode::Combo);
    if (mode == PluEditForm::ActiveMode::Radios) {
        (m_form.IsActive() ? m_active : m_inactive)->setChecked(true);
        m_active->setEnabled(m_form.AreActiveRadiosEnabled());
        m_inactive->setEnabled(m_form.AreActiveRadiosEnabled());
    } else if (mode == PluEditForm::ActiveMode::Combo) {
        ShowChoices(*m_activeCombo, m_form.GetActiveChoices(), m_codePage);
    }
    // Zone choices are rewritten only while the zone selector is shown.
    if (m_form.IsZoneSelectorShown()) ShowChoices(*m_zone, m_form.GetZoneChoices(), m_codePage);
    ShowLength();
}

void CPlued1PluVw::OnCommand(std::uint32_t command)
{
    switch (command) {
    case PluEditCommand::kSave: OnSave(); break;
    case PluEditCommand::kClose: emit closeRequested(); break;
    // Next and Prev redraw only when the form reports that another PLU was loaded.
    case PluEditCommand::kNext: ShowLoaded(m_form.OnNext()); break;
    case PluEditCommand::kPrev: ShowLoaded(m_form.OnPrev()); break;
    case PluEditCommand::kNewPlu: OnNewPlu(); break;
    case PluEditCommand::kNextLineFont: m_editor->NextLineFont(); break;
    case PluEditCommand::kCopy: m_form.Editor().Copy(); break;
    // Cut and Paste change the editor's text, so the editor is redrawn; Copy leaves it as it is.
    case PluEditCommand::kCut:
        m_form.Editor().Cut();
        m_editor->Refresh();
        break;
    case PluEditCommand::kPaste:
        m_form.Editor().Paste();
        m_editor->Refresh();
        break;
    default: break;
    }
}

PluEditCommandState CPlued1PluVw::StateOf(std::uint32_t command) const
{
    // A command's state is just whether the form enables it, with no second value.
    return {m_form.IsCommandEnabled(command), std::nullopt};
}

void CPlued1PluVw::OnUpdate() { ShowLoaded(m_form.OnUpdate()); }

bool CPlued1PluVw::SaveModified() { return m_form.SaveModified(); }

void CPlued1PluVw::ShowLoaded(bool loaded)
{
    // Nothing is redrawn when no PLU was loaded. Otherwise the font combo is refilled before the
    // editor and the rest of the view are redrawn.
    if (!loaded) return;
    m_strip->FillFontCombo();
    m_editor->Refresh();
    Refresh();
}

void CPlued1PluVw::OnPicker(int button)
{
    if (m_form.OnPicker(button)) Refresh();
}

void CPlued1PluVw::OnDescLengthLeft()
{
    // When the form rejects the typed length, focus goes back to the combo. When it accepts it,
    // the combo shows the form's text in place of what was typed.
    if (!m_form.OnDescLengthKillFocus(m_descLength->currentText().toStdString())) {
        m_descLength->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_descLength->setEditText(QString::fromStdString(m_form.GetDescLengthText()));
}

bool CPlued1PluVw::eventFilter(QObject* watched, QEvent* event)
{
    // Commits happen only on focus-outs that IsFocusMovedWithinWindow accepts. The result of
    // CommitPluNumber is dropped, and the event always passes on to QWidget.
    if (event->type() == QEvent::FocusOut && IsFocusMovedWithinWindow(static_cast<const QFocusEvent&>(*event))) {
        if (watched == m_descLength) OnDescLengthLeft();
        if (watched == m_pluNumber) (void)CommitPluNumber();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace varnel
