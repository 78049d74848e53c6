// VM-8100b/QF Preset Key Setup.
#include "keyboards/ui/VmPresetKeySetupDlg.h"

#include "db/ui/FieldSetupDlgs.h"
#include "keyboards/ui/KeyFacePainter.h"
#include "keyboards/ui/VmKeyTypeDlg.h"
#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/EntryButtons.h"
#include "platform/ui/TextWidths.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {
namespace {

// The object names of each colour row's name edit and Color... button. Both arrays are indexed by
// colour number from 0 to kColours-1.
constexpr std::array<const char*, CVmKeySetup::kColours> kNameIds = {
    "1239", "1230", "1231", "1012", "1013", "1014", "1015", "1016",
    "1017", "1018", "1019", "1020", "1021", "1022", "1023", "1024"};
constexpr std::array<const char*, CVmKeySetup::kColours> kColourIds = {
    "1240", "1220", "1221", "1222", "1223", "1224", "1225", "1226",
    "1227", "1228", "1229", "1232", "1233", "1234", "1235", "1236"};

// A list line: "%03.3d  " and a key type's name.
constexpr int kLineCharacters = 5 + static_cast<int>(VmKeyTypeForm::kMaxName);

void Fill(QListWidget& list, const std::vector<std::string>& lines, CodePage codePage, int current)
{
    list.clear();
    for (const std::string& line : lines) list.addItem(ToDisplayText(line, codePage));
    // The wanted row is clamped to the last line. For example, after deleting the last of six
    // lines, row 5 becomes 4. An empty list gives -1, so no row is current.
    list.setCurrentRow(std::min(current, list.count() - 1));
    KeepListWideForItems(list, kLineCharacters);
}

// A list with its Add, Edit and Delete buttons beside it. The lists stand one above the other, so
// that the dialog with lines of full width still fits a small screen.
QListWidget* AddList(QWidget& parent, QGridLayout& grid, int row, const char* listId,
                     const std::array<const char*, 3>& buttonIds, std::array<QPushButton*, 3>& buttons)
{
    auto* list = new QListWidget(&parent);
    list->setObjectName(listId);
    // Monospace keeps the zero-padded numbers and names in columns.
    list->setFont(QFont("Monospace"));
    grid.addWidget(list, row, 0);
    auto* column = new QVBoxLayout;
    constexpr std::array<const char*, 3> kTexts = {"&Add...", "&Edit...", "&Delete..."};
    // The buttons are filled in the order Add, Edit, Delete, and the callers use indices 0, 1 and
    // 2 in that sense.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] = MakeButton(parent, kTexts[i], buttonIds[i]);
        column->addWidget(buttons[i]);
    }
    column->addStretch();
    grid.addLayout(column, row, 1);
    return list;
}

}  // namespace

// The dialog opens its colour picker and its key type and scale code editors only through these
// three callables.
CVmPresetKeySetupDlg::Editors CVmPresetKeySetupDlg::RealEditors(std::uint16_t market, CodePage codePage)
{
    Editors editors;
    editors.pickColour = [](std::uint32_t rgb, QWidget* parent) -> std::optional<std::uint32_t> {
        const QColor chosen = QColorDialog::getColor(ToQColor(rgb), parent);
        // Cancelling the colour dialog yields an invalid colour, which becomes none and leaves the
        // colour unchanged.
        if (!chosen.isValid()) return std::nullopt;
        return FromQColor(chosen);
    };
    editors.editKeyType = [market, codePage](VmKeyTypeForm& form, QWidget* parent) {
        // Only an accepted editor returns true. The form it was given has been edited in place.
        return CVmKeyTypeDlg(form, market, codePage, parent).exec() == QDialog::Accepted;
    };
    editors.editScaleCode = [codePage](CPropValue& value, QWidget* parent) {
        return CSetPropValueDlg(value, codePage, parent).exec() == QDialog::Accepted;
    };
    return editors;
}

CVmPresetKeySetupDlg::CVmPresetKeySetupDlg(VmPresetKeySetupForm& form, CodePage codePage, Editors editors,
                                           QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage), m_editors(std::move(editors)), m_keyTypes(nullptr),
      m_scaleCodes(nullptr)
{
    setObjectName("vmPresetKeySetupDialog");
    setWindowTitle("VM-8100b/QF Preset Key Setup");

    auto* colours = new QGroupBox("Key Colors", this);
    auto* colourGrid = new QGridLayout(colours);
    colourGrid->addWidget(new QLabel("Name", colours), 0, 1);
    for (std::size_t i = 0; i < CVmKeySetup::kColours; ++i) {
        const int row = static_cast<int>(i) + 1;
        auto* name = new QLineEdit(ToDisplayText(m_form.GetColourName(i), m_codePage), colours);
        name->setObjectName(kNameIds[i]);
        name->setMaxLength(static_cast<int>(VmPresetKeySetupForm::kMaxColourName));
        name->setMinimumWidth(LineEditWidth(*name, static_cast<int>(VmPresetKeySetupForm::kMaxColourName)));
        // textEdited fires only for typing, so the initial text is not written back to the form.
        connect(name, &QLineEdit::textEdited, this,
                [this, i](const QString& text) { m_form.SetColourName(i, FromDisplayText(text, m_codePage)); });
        m_swatches[i] = new QLabel(colours);
        // Each swatch is twice as wide as a name edit is tall.
        m_swatches[i]->setFixedSize(name->sizeHint().height() * 2, name->sizeHint().height());
        m_swatches[i]->setFrameShape(QFrame::Box);
        QPushButton* pick = MakeButton(*colours, "Color...", kColourIds[i]);
        connect(pick, &QPushButton::clicked, this, [this, i] { PickColour(i); });
        // Colours are numbered from 0, while grid rows start at 1 because row 0 holds the "Name"
        // heading.
        colourGrid->addWidget(new QLabel(QString::number(i), colours), row, 0);
        colourGrid->addWidget(name, row, 1);
        colourGrid->addWidget(m_swatches[i], row, 2);
        colourGrid->addWidget(pick, row, 3);
        ShowColour(i);
    }

    auto* types = new QGroupBox("Preset Key Types", this);
    auto* typeGrid = new QGridLayout(types);
    std::array<QPushButton*, 3> first{};
    std::array<QPushButton*, 3> second{};
    m_keyTypes = AddList(*types, *typeGrid, 0, "1237", {"122", "1006", "1002"}, first);
    m_scaleCodes = AddList(*types, *typeGrid, 1, "1238", {"123", "1007", "1003"}, second);
    KeepEntryButtons(*m_keyTypes, {first[1], first[2]});
    KeepEntryButtons(*m_scaleCodes, {second[1], second[2]});
    connect(first[0], &QPushButton::clicked, this, [this] { EditKeyType(std::nullopt); });
    connect(first[1], &QPushButton::clicked, this, [this] {
        if (const auto row = SelectedRow(*m_keyTypes)) EditKeyType(row);
    });
    // When no row is selected, SelectedRow gives none, and the double click then opens a blank key
    // type, as Add does.
    connect(m_keyTypes, &QListWidget::itemDoubleClicked, this, [this] { EditKeyType(SelectedRow(*m_keyTypes)); });
    connect(first[2], &QPushButton::clicked, this, [this] {
        const auto row = SelectedRow(*m_keyTypes);
        if (!row) return;
        m_form.DeleteKeyType(*row);
        // The same row index is refilled, and Fill moves it to the new last line when the deleted
        // line was the last.
        FillLists(static_cast<int>(*row), m_scaleCodes->currentRow());
    });
    connect(second[0], &QPushButton::clicked, this, [this] { EditScaleCode(std::nullopt); });
    connect(second[1], &QPushButton::clicked, this, [this] {
        if (const auto row = SelectedRow(*m_scaleCodes)) EditScaleCode(row);
    });
    connect(m_scaleCodes, &QListWidget::itemDoubleClicked, this,
            [this] { EditScaleCode(SelectedRow(*m_scaleCodes)); });
    connect(second[2], &QPushButton::clicked, this, [this] {
        const auto row = SelectedRow(*m_scaleCodes);
        if (!row) return;
        m_form.DeleteScaleCode(*row);
        FillLists(m_keyTypes->currentRow(), static_cast<int>(*row));
    });
    // Both lists start at their first line, or at no line when empty.
    FillLists(0, 0);

    auto* body = new QHBoxLayout;
    body->addWidget(colours);
    body->addWidget(types, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(MakeOkCancel(*this));
}

void CVmPresetKeySetupDlg::PickColour(std::size_t row)
{
    // When the picker returns none, neither the form nor the swatch changes.
    if (const std::optional<std::uint32_t> chosen = m_editors.pickColour(m_form.GetColour(row), this)) {
        m_form.SetColour(row, *chosen);
        ShowColour(row);
    }
}

void CVmPresetKeySetupDlg::ShowColour(std::size_t row)
{
    // The swatch is painted with the colour's "#rrggbb" name as its background.
    m_swatches[row]->setStyleSheet(QString("background-color: %1").arg(ToQColor(m_form.GetColour(row)).name()));
}

void CVmPresetKeySetupDlg::EditKeyType(std::optional<std::size_t> row)
{
    // Edits go to this local form, so a cancelled editor leaves the setup form untouched. A new
    // type starts from a default VmKeyTypeForm.
    VmKeyTypeForm edited = row ? m_form.EditKeyType(*row) : VmKeyTypeForm();
    if (!m_editors.editKeyType(edited, this)) return;
    // StoreKeyType returns the row where the type now stands, and that row becomes current while
    // the scale code list keeps its row.
    const std::size_t stored = m_form.StoreKeyType(row, edited);
    FillLists(static_cast<int>(stored), m_scaleCodes->currentRow());
}

void CVmPresetKeySetupDlg::EditScaleCode(std::optional<std::size_t> row)
{
    CPropValue edited = row ? m_form.EditScaleCode(*row) : CPropValue();
    if (!m_editors.editScaleCode(edited, this)) return;
    // As with key types, the returned row is selected and the other list keeps its current row.
    const std::size_t stored = m_form.StoreScaleCode(row, edited);
    FillLists(m_keyTypes->currentRow(), static_cast<int>(stored));
}

// Both lists are rebuilt on every change, and each one is given its own wanted row.
void CVmPresetKeySetupDlg::FillLists(int keyTypeRow, int scaleCodeRow)
{
    Fill(*m_keyTypes, m_form.GetKeyTypeLines(), m_codePage, keyTypeRow);
    Fill(*m_scaleCodes, m_form.GetScaleCodeLines(), m_codePage, scaleCodeRow);
}

}  // namespace varnel
