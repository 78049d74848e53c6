// Key Template Settings.
#include "keyboards/ui/KeyTemplateSettingsDlg.h"

#include "keyboards/ui/KeyFacePainter.h"
#include "platform/ui/CodePageText.h"
#include "platform/ui/NumberEdits.h"
#include "platform/ui/PagePrinting.h"
#include "platform/ui/DialogParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace varnel {
namespace {

// The preview: the key at its size on the sheet, smaller only when the frame cannot hold it.
class KeyPreview final : public QFrame {
public:
    KeyPreview(const KeyTemplateSettingsForm& form, CodePage codePage, QWidget* parent)
        : QFrame(parent), m_form(form), m_codePage(codePage)
    {
        // The object name lets dialog code find the preview.
        setObjectName("1146");
        setFrameShape(QFrame::StyledPanel);
        setMinimumSize(170, 150);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        const KeyTemplateSettingsForm::Key& key = m_form.GetSetup();
        // No key is drawn when its size is not positive. This also keeps the divisions below away
        // from zero.
        if (key.previewWidth <= 0 || key.previewHeight <= 0) return;
        // The key keeps a 6 px margin inside the frame.
        const QRectF room = QRectF(contentsRect()).adjusted(6, 6, -6, -6);
        double scale = logicalDpiX() / kTwipsPerInch;
        // The scale starts at the key's real size on screen and shrinks only to fit. For example,
        // at 96 dpi a key 3600 twips wide would be 240 px; in a 158 px room the scale becomes
        // 158/3600.
        scale = std::min({scale, room.width() / key.previewWidth, room.height() / key.previewHeight});
        // The measure uses the same scale as the painter, so the form breaks the lines where they
        // are drawn.
        QtKeyTextMeasure measure(scale, m_codePage);
        const KeyFace face = m_form.GetPreview(measure, m_codePage);
        // The key is centred in the room at the chosen scale.
        const QPointF origin(room.center().x() - key.previewWidth * scale / 2,
                             room.center().y() - key.previewHeight * scale / 2);
        QPainter painter(this);
        PaintKeyFace(painter, face, origin, scale, m_codePage);
    }

private:
    const KeyTemplateSettingsForm& m_form;
    CodePage m_codePage;
};

QString FromKeyText(const std::string& bytes, CodePage codePage)
{
    // Key text stores CR LF line ends. The editor works with LF alone.
    return ToDisplayText(bytes, codePage).replace("\r\n", "\n");
}

std::string ToKeyText(QString text, CodePage codePage)
{
    // LF is turned back into CR LF before the text is converted to the code page.
    return FromDisplayText(text.replace("\n", "\r\n"), codePage);
}

}  // namespace

CKeyTemplateSettingsDlg::CKeyTemplateSettingsDlg(KeyTemplateSettingsForm& form, Palette& palette, CodePage codePage,
                                                 QWidget* parent)
    : QDialog(parent), m_form(form), m_palette(palette), m_codePage(codePage)
{
    setObjectName("keyTemplateSettingsDialog");
    setWindowTitle("Key Template Settings");

    auto* presets = new QVBoxLayout;
    // The six names are, in order, those of the key type, data, units, Select, description and
    // Copy controls.
    presets->addWidget(MakePreset(Level::Upper, "Key Preset (Upper)", {"1094", "1095", "1070", "3", "1038", "5"}));
    presets->addWidget(MakePreset(Level::Lower, "Key Preset (Lower)", {"1096", "1097", "1071", "4", "1039", "6"}));

    auto* faces = new QVBoxLayout;
    faces->addWidget(MakeFace(Level::Upper, "Text (Upper)", {"1153", "1147", "1148", "1149", "1142", "1225"}));
    faces->addWidget(MakeFace(Level::Lower, "Text (Lower)", {"1154", "1150", "1151", "1152", "1007", "1008"}));
    m_split = MakeCheckBox(*this, "Split key text", "1145", m_form.IsSplit());
    // The initial state comes from the upper key alone.
    m_drawSplit = MakeCheckBox(*this, "Draw split line?", "1155", m_form.GetKey(Level::Upper).m_drawSplit != 0);
    faces->addWidget(m_split);
    faces->addWidget(m_drawSplit);

    auto* join = new QGroupBox(this);
    m_doubleKey = MakeCheckBox(*this, "Double key", "1001", m_form.IsDoubleKey());
    m_right = new QRadioButton("Right-side", join);
    m_right->setObjectName("1002");
    m_below = new QRadioButton("Below", join);
    m_below->setObjectName("1003");
    (m_form.GetJoinDirection() == 2 ? m_below : m_right)->setChecked(true);
    auto* joinLayout = new QVBoxLayout(join);
    joinLayout->addWidget(m_doubleKey);
    joinLayout->addWidget(m_right);
    joinLayout->addWidget(m_below);

    auto* previewBox = new QGroupBox("Preview", this);
    m_preview = new KeyPreview(m_form, m_codePage, previewBox);
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->addWidget(m_preview);
    auto* right = new QVBoxLayout;
    right->addWidget(previewBox, 1);
    right->addWidget(join);

    auto* columns = new QHBoxLayout;
    columns->addLayout(presets, 3);
    columns->addLayout(faces, 3);
    columns->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(MakeOkCancel(*this));

    // Each toggle updates the form first. ShowState then re-reads what the form now enables.
    connect(m_split, &QCheckBox::toggled, this, [this](bool on) {
        m_form.SetSplit(on);
        ShowState();
    });
    connect(m_drawSplit, &QCheckBox::toggled, this, [this](bool on) {
        m_form.SetDrawSplit(on);
        ShowState();
    });
    connect(m_doubleKey, &QCheckBox::toggled, this, [this](bool on) {
        m_form.SetDoubleKey(on);
        ShowState();
    });
    // The radio buttons only set the direction (1 right, 2 below) in the form.
    connect(m_right, &QRadioButton::clicked, this, [this] { m_form.SetJoinDirection(1); });
    connect(m_below, &QRadioButton::clicked, this, [this] { m_form.SetJoinDirection(2); });
    ShowState();
}

QWidget* CKeyTemplateSettingsDlg::MakePreset(Level level, const char* title, const std::array<const char*, 6>& ids)
{
    LevelControls& controls = m_levels[level];
    auto* box = new QGroupBox(title, this);
    controls.function = new QComboBox(box);
    controls.function->setObjectName(ids[0]);
    for (const std::uint16_t function : m_form.GetFunctions())
        controls.function->addItem(QString::fromLatin1(m_form.GetFunctionName(function)));
    // Each list entry matches a position in GetFunctions, so the form's entry index selects the
    // item directly.
    controls.function->setCurrentIndex(static_cast<int>(m_form.GetFunctionEntry(level)));
    controls.data = new QLineEdit(QString::fromStdString(m_form.GetDataText(level)), box);
    controls.data->setObjectName(ids[1]);
    // LimitTyping stops typing at the form's data length limit.
    LimitTyping(*controls.data, KeyTemplateSettingsForm::kMaxDataText);
    controls.units = new QComboBox(box);
    controls.units->setObjectName(ids[2]);
    for (const KeyTemplateSettingsForm::Unit& unit : m_form.GetUnits())
        controls.units->addItem(ToDisplayText(unit.text, m_codePage));
    controls.select = MakeButton(*box, "Select...", ids[3]);
    controls.description = new QLabel(box);
    controls.description->setObjectName(ids[4]);
    controls.description->setFrameShape(QFrame::Panel);
    controls.description->setFrameShadow(QFrame::Sunken);
    controls.description->setMinimumWidth(180);
    controls.copy = MakeButton(*box, "Copy ->", ids[5]);

    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel("Key Type:", box), 0, 0);
    grid->addWidget(controls.function, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Data:", box), 1, 0);
    grid->addWidget(controls.data, 1, 1);
    // The data edit and the unit list share one cell. ShowState shows only one of them at a time.
    grid->addWidget(controls.units, 1, 1);
    grid->addWidget(controls.select, 1, 2);
    grid->addWidget(controls.description, 2, 0, 1, 2);
    grid->addWidget(controls.copy, 2, 2);

    // `activated` fires only on the user's choice, not when ShowState sets the current index, so
    // ShowState does not trigger itself.
    connect(controls.function, &QComboBox::activated, this, [this, level](int entry) {
        m_form.ChooseFunction(level, static_cast<std::size_t>(entry));
        ShowState();
    });
    // Typed data reaches the form only when editing finishes.
    connect(controls.data, &QLineEdit::editingFinished, this, [this, level] {
        m_form.SetDataText(level, m_levels[level].data->text().toStdString());
        ShowState();
    });
    connect(controls.units, &QComboBox::activated, this, [this, level](int entry) {
        m_form.ChooseUnit(level, static_cast<std::size_t>(entry));
        ShowState();
    });
    connect(controls.select, &QPushButton::clicked, this, [this, level] {
        // Text typed but not yet committed is passed on first, so Select starts from it. What the
        // form chose is then shown back in the edit.
        m_form.SetDataText(level, m_levels[level].data->text().toStdString());
        m_form.Select(level);
        m_levels[level].data->setText(QString::fromStdString(m_form.GetDataText(level)));
        ShowState();
    });
    connect(controls.copy, &QPushButton::clicked, this, [this, level] {
        // Copying changes the key's text, so the text edit is reloaded before the other controls.
        m_form.CopyDescription(level);
        ShowText(level);
        ShowState();
    });
    return box;
}

QWidget* CKeyTemplateSettingsDlg::MakeFace(Level level, const char* title, const std::array<const char*, 6>& ids)
{
    LevelControls& controls = m_levels[level];
    auto* box = new QGroupBox(title, this);
    controls.text = new QPlainTextEdit(box);
    controls.text->setObjectName(ids[0]);
    // Tab moves to the next control instead of inserting a tab character.
    controls.text->setTabChangesFocus(true);
    // The edit is three lines tall, plus 12 px for its frame.
    controls.text->setFixedHeight(controls.text->fontMetrics().lineSpacing() * 3 + 12);
    auto* justification = new QButtonGroup(box);
    const char* captions[] = {"Left", "Center", "Right"};
    auto* buttons = new QHBoxLayout;
    for (std::size_t i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(captions[i], box);
        radio->setObjectName(ids[i + 1]);
        // The button ids 0–2 are the justification values the form stores.
        justification->addButton(radio, static_cast<int>(i));
        buttons->addWidget(radio);
        controls.justification[i] = radio;
    }
    const std::uint16_t current = m_form.GetKey(level).m_justification;
    // A stored value above 2 shows as Right.
    controls.justification[std::min<std::size_t>(current, 2)]->setChecked(true);
    controls.color = MakeButton(*box, "Color...", ids[4]);
    controls.font = MakeButton(*box, "Font...", ids[5]);
    // The font dialog has no colour of its own: the text colour has its button beside it.
    controls.textColor = MakeButton(*box, "Text Color...", level == Level::Upper ? "upperTextColor" : "lowerTextColor");
    buttons->addWidget(controls.color);
    buttons->addWidget(controls.font);
    buttons->addWidget(controls.textColor);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(controls.text);
    layout->addLayout(buttons);
    ShowText(level);

    // Every keystroke reaches the form at once, so the preview follows the typing.
    connect(controls.text, &QPlainTextEdit::textChanged, this, [this, level] { TextEdited(level); });
    connect(justification, &QButtonGroup::idClicked, this, [this, level](int id) {
        m_form.SetJustification(level, static_cast<std::uint16_t>(id));
        m_preview->update();
    });
    connect(controls.color, &QPushButton::clicked, this, [this, level] { ChooseColor(level); });
    connect(controls.font, &QPushButton::clicked, this, [this, level] { ChooseFont(level); });
    connect(controls.textColor, &QPushButton::clicked, this, [this, level] { ChooseTextColor(level); });
    return box;
}

void CKeyTemplateSettingsDlg::ShowText(Level level)
{
    QPlainTextEdit* edit = m_levels[level].text;
    // The blocker keeps setPlainText from raising textChanged, which would call TextEdited again.
    const QSignalBlocker quiet(edit);
    edit->setPlainText(FromKeyText(m_form.GetKey(level).m_keyText, m_codePage));
    // The cursor is put at the end, since setPlainText resets it to the start.
    edit->moveCursor(QTextCursor::End);
}

void CKeyTemplateSettingsDlg::TextEdited(Level level)
{
    const std::string typed = ToKeyText(m_levels[level].text->toPlainText(), m_codePage);
    m_form.SetKeyText(level, typed);
    // The edit is reloaded only when the form stored something other than what was typed.
    if (m_form.GetKey(level).m_keyText != typed) ShowText(level);  // longer than the key keeps
    m_preview->update();
}

std::optional<std::uint32_t> CKeyTemplateSettingsDlg::PickColor(std::uint32_t current)
{
    for (std::size_t i = 0; i < m_palette.size(); ++i)
        if (m_palette[i] != 0) QColorDialog::setCustomColor(static_cast<int>(i), ToQColor(m_palette[i]));
    QColorDialog dialog(ToQColor(current), this);
    dialog.setObjectName("colorDialog");
    // On cancel the palette stays as it was and no colour is returned.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    for (std::size_t i = 0; i < m_palette.size(); ++i)
        m_palette[i] = FromQColor(QColorDialog::customColor(static_cast<int>(i)));
    return FromQColor(dialog.selectedColor());
}

void CKeyTemplateSettingsDlg::ChooseColor(Level level)
{
    if (const std::optional<std::uint32_t> color = PickColor(m_form.GetKey(level).m_bkgColor)) {
        m_form.SetBackground(level, *color);
        m_preview->update();
    }
}

void CKeyTemplateSettingsDlg::ChooseTextColor(Level level)
{
    const CKbdKey& key = m_form.GetKey(level);
    if (const std::optional<std::uint32_t> color = PickColor(key.m_charColor)) {
        // The text colour goes through SetFont, with the key's current font kept.
        m_form.SetFont(level, KeyFontOf(key), *color);
        m_preview->update();
    }
}

void CKeyTemplateSettingsDlg::ChooseFont(Level level)
{
    const CKbdKey& key = m_form.GetKey(level);
    // The font is built at scale 1.0, and then its size is reset in points. For example, a height
    // of 240 twips shows as 12 pt in the dialog.
    QFont current = ToQFont(KeyFontOf(key), 1.0);
    current.setPointSizeF(KeyFontOf(key).height / 20.0);
    QFontDialog dialog(current, this);
    dialog.setObjectName("fontDialog");
    if (dialog.exec() != QDialog::Accepted) return;
    KeyFont chosen = FromQFont(dialog.selectedFont());
    // FromQFont leaves the character set to the caller, so the key's own is kept.
    chosen.charSet = key.m_charSet;
    // The existing text colour is passed through unchanged.
    m_form.SetFont(level, chosen, key.m_charColor);
    m_preview->update();
}

void CKeyTemplateSettingsDlg::ShowState()
{
    const bool functions = m_form.UsesFunctions();
    for (const Level level : {Level::Upper, Level::Lower}) {
        LevelControls& controls = m_levels[level];
        controls.function->setEnabled(functions);
        // The form may have moved the choice, for example after a unit or a function change, so
        // the index is read again.
        controls.function->setCurrentIndex(static_cast<int>(m_form.GetFunctionEntry(level)));
        const bool units = m_form.ShowsUnits(level);
        controls.units->setVisible(units);
        const std::optional<std::size_t> unit = m_form.GetUnitEntry(level);
        // -1 clears the list when the form has no unit entry for the level.
        if (units) controls.units->setCurrentIndex(unit ? static_cast<int>(*unit) : -1);
        // The data edit and Select are hidden while the unit list is shown.
        controls.data->setVisible(!units);
        controls.data->setEnabled(m_form.IsDataEnabled(level));
        controls.select->setVisible(!units);
        controls.select->setEnabled(m_form.IsSelectEnabled(level));
        controls.description->setText(ToDisplayText(m_form.GetDescription(level), m_codePage));
        controls.copy->setEnabled(m_form.IsCopyEnabled(level));
    }
    // The lower face's text and justification follow the form's rule for the lower level.
    const bool lower = m_form.IsLowerFaceEnabled();
    m_levels[Level::Lower].text->setEnabled(lower);
    for (QRadioButton* radio : m_levels[Level::Lower].justification) radio->setEnabled(lower);
    m_split->setEnabled(functions);
    m_drawSplit->setEnabled(m_form.IsDrawSplitEnabled());
    m_doubleKey->setEnabled(m_form.IsDoubleKeyEnabled());
    m_doubleKey->setChecked(m_form.IsDoubleKey());
    m_right->setEnabled(m_form.IsJoinDirectionEnabled());
    m_below->setEnabled(m_form.IsJoinDirectionEnabled());
    // Every state change also redraws the preview.
    m_preview->update();
}

void CKeyTemplateSettingsDlg::accept()
{
    // Both data edits are committed first, because `editingFinished` may not have fired for the
    // field still being edited.
    for (const Level level : {Level::Upper, Level::Lower})
        m_form.SetDataText(level, m_levels[level].data->text().toStdString());
    // When the form refuses, the dialog stays open and the refused level's data is focused and
    // selected for correction.
    if (!m_form.OnOK()) {
        QLineEdit* refused = m_levels[m_form.GetRefusedLevel()].data;
        refused->setFocus();
        refused->selectAll();
        return;
    }
    QDialog::accept();
}

}  // namespace varnel
