// The field setup dialogs.
#include "db/ui/FieldSetupDlgs.h"

#include "db/text/DoubleByteText.h"
#include "platform/NumberEntry.h"
#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/EntryButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace varnel {
namespace {

// The largest int32, held as unsigned, caps every range read in accept. A value that passes fits
// the signed fields m_default, m_min and m_max without turning negative.
constexpr std::uint32_t kMaxValue = std::numeric_limits<std::int32_t>::max();

// Each button is owned by `parent` and named so it can be found by name. Auto-default is turned
// off, so a focused button does not take the Enter key from the dialog's default button. The
// button is returned so the caller can connect it.
QPushButton* AddButton(QBoxLayout& column, QWidget& parent, const char* text, const char* objectName)
{
    auto* button = new QPushButton(text, &parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    column.addWidget(button);
    return button;
}

// QListWidget reports -1 when no row is current, and that becomes nullopt. Every handler that
// reads a row therefore does nothing on an empty list or with no selection.
std::optional<std::size_t> CurrentRow(const QListWidget& list)
{
    const int row = list.currentRow();
    return row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row)) : std::nullopt;
}

}  // namespace

// Field Setup.

CPluFieldSetupDlg::CPluFieldSetupDlg(FieldSetupForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage), m_frame(new QWidget(this))
{
    setObjectName("fieldSetupDialog");
    setWindowTitle("Field Setup");
    // The frame measures at least 400 by 210 dialog units; a horizontal unit is a quarter of the average
    // width of the letters, as dialog units are reckoned (the font's own average runs narrower).
    const QFontMetrics metrics = fontMetrics();
    // A horizontal dialog unit is a quarter of the average letter width, rounded up by the +51.
    // For example, an advance of 370 for the 52 letters gives (370 + 51) / 52 = 8, so the width is
    // 400 * 8 / 4 = 800. A vertical unit is an eighth of the font height, so a height of 16 gives
    // 210 * 16 / 8 = 420.
    static constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int letterWidth = (metrics.horizontalAdvance(kLetters) + 51) / 52;
    // m_frameSize is only the smallest size; BuildGrid widens the columns when a name needs more
    // room.
    m_frameSize = QSize(400 * letterWidth / 4, 210 * metrics.height() / 8);
    m_frame->setObjectName("grid");
    auto* buttons = new QHBoxLayout;
    auto* advanced = new QPushButton("&Advanced Settings...", this);
    advanced->setObjectName("advanced");
    advanced->setAutoDefault(false);
    auto* clearAll = new QPushButton("Clear All", this);
    clearAll->setObjectName("clearAll");
    clearAll->setAutoDefault(false);
    connect(advanced, &QPushButton::clicked, this, &CPluFieldSetupDlg::OnAdvanced);
    // The boxes are written to the form before ClearAll so the form starts from what is on screen.
    // The grid is then rebuilt from the form's rows, because the old boxes still show the states
    // from before the clear.
    connect(clearAll, &QPushButton::clicked, this, [this] {
        TakeBoxes();
        m_form.ClearAll();
        BuildGrid();
    });
    buttons->addWidget(advanced);
    buttons->addWidget(clearAll);
    buttons->addStretch();
    buttons->addWidget(MakeOkCancel(*this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_frame);
    layout->addLayout(buttons);
    // BuildGrid reads m_frameSize, so it runs only after the size is set.
    BuildGrid();
}

void CPluFieldSetupDlg::BuildGrid()
{
    // Every direct child of the frame (old boxes and headings) is deleted. m_rows pointed at those
    // boxes, so it is emptied at once to drop the dangling pointers.
    for (QWidget* child : m_frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
    m_rows.clear();
    int widestName = 0;
    for (const FieldSetupForm::Row& row : m_form.GetRows()) {
        auto* display = new QCheckBox(ToDisplayText(row.name, m_codePage), m_frame);
        display->setObjectName(QString("display%1").arg(row.key));
        display->setChecked(row.display);
        // Fixed rows keep the states the form gives them; both of their boxes are disabled.
        display->setEnabled(!row.fixed);
        // The display box's size hint includes its name, so this is the width the widest name
        // needs.
        widestName = std::max(widestName, display->sizeHint().width());
        auto* print = new QCheckBox(m_frame);
        print->setObjectName(QString("print%1").arg(row.key));
        print->setChecked(row.print);
        print->setEnabled(!row.fixed);
        m_rows.push_back({row.key, display, print});
    }
    // A column is a quarter of the frame, and so wide that the widest name fits, then the "Print?"
    // heading with its box below it, then a gap of two letters before the next column.
    const QString printHeading = QStringLiteral("Print?");
    // One gap is one average letter; the column holds name, gap, print area, then two gaps.
    const int gap = fontMetrics().averageCharWidth();
    // Every print box is an unlabelled check box made the same way, so the first one's width
    // stands for all of them. With no rows the width is 0.
    const int printBoxWidth = m_rows.empty() ? 0 : m_rows.front().print->sizeHint().width();
    const int printWidth = std::max(printBoxWidth, fontMetrics().horizontalAdvance(printHeading));
    // For example, a frame width of 800 gives a quarter of 200. With widestName 150, gap 7 and
    // printWidth 40, the sum is 150 + 7 + 40 + 14 = 211, so columns are 211 wide and the frame
    // becomes 844.
    const int columnWidth = std::max(m_frameSize.width() / 4, widestName + gap + printWidth + 2 * gap);
    m_frame->setFixedSize(4 * columnWidth, m_frameSize.height());
    // Rows are at least a line of text plus 4, or the check box's own height if that is taller.
    const int rowHeight =
        std::max(fontMetrics().height() + 4, m_rows.empty() ? 0 : m_rows.front().display->sizeHint().height());
    // This is the print area's offset inside a column. With the numbers above it is 211 - 40 - 14
    // = 157.
    const int printOffset = columnWidth - printWidth - 2 * gap;
    int lastColumnX = -1;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // The rows go below the headings of their column.
        GridPlace place = PlaceGridRow(i, rowHeight, m_frame->width(), m_frame->height() - rowHeight);
        place.y += rowHeight;
        // A change of x marks the first row of a new column, which gets its two headings. Starting
        // at -1 makes the first row always draw them.
        if (place.x != lastColumnX) {
            lastColumnX = place.x;
            auto* display = new QLabel("Display?", m_frame);
            display->adjustSize();
            display->move(place.x, 0);
            auto* print = new QLabel(printHeading, m_frame);
            print->adjustSize();
            // The heading is centred over the print area, as the boxes are below it.
            print->move(place.x + printOffset + (printWidth - print->width()) / 2, 0);
        }
        // The display box is cut to end half a gap before the print area, so a long name cannot
        // run under the print box. With the numbers above its width is 157 - 3 = 154.
        m_rows[i].display->setFixedSize(printOffset - gap / 2, m_rows[i].display->sizeHint().height());
        m_rows[i].display->move(place.x, place.y);
        m_rows[i].print->adjustSize();
        m_rows[i].print->move(place.x + printOffset + (printWidth - printBoxWidth) / 2, place.y);
    }
    // Widgets made after the frame is shown stay hidden until shown. BuildGrid also runs from
    // Clear All and Advanced, when the dialog is already visible.
    for (QWidget* child : m_frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->show();
}

void CPluFieldSetupDlg::TakeBoxes()
{
    // Both boxes of every row are written by key, including disabled rows, which pass their
    // unchanged states.
    for (const GridRow& row : m_rows) m_form.SetBoxes(row.key, row.display->isChecked(), row.print->isChecked());
}

void CPluFieldSetupDlg::OnAdvanced()
{
    // The boxes are taken first so the copy made for the advanced form carries the states on
    // screen.
    TakeBoxes();
    AdvFieldSetupForm advanced(m_form.CopyForAdvanced(), m_form.GetRange());
    CAdvFieldSetupDlg dialog(advanced, m_form.GetRange(), m_codePage, this);
    // The advanced dialog works on its own form; only an accepted dialog hands its definitions
    // back to m_form. A cancel changes nothing.
    if (dialog.exec() == QDialog::Accepted) m_form.TakeAdvanced(advanced.TakeDefinitions());
    // The grid is rebuilt either way, from whatever rows the form now holds.
    BuildGrid();
}

void CPluFieldSetupDlg::accept()
{
    // The boxes reach the form only through TakeBoxes, so it must run before the dialog closes.
    TakeBoxes();
    QDialog::accept();
}

// Advanced Field Setup.

CAdvFieldSetupDlg::CAdvFieldSetupDlg(AdvFieldSetupForm& form, FieldRange range, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_range(range), m_codePage(codePage), m_list(new QListWidget(this))
{
    setObjectName("advFieldSetupDialog");
    setWindowTitle("Advanced Field Setup");
    m_list->setObjectName("definitions");
    // A double-click edits the row that is current, the same as the Edit button.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CAdvFieldSetupDlg::OnEdit);
    auto* buttons = new QVBoxLayout;
    connect(AddButton(*buttons, *this, "&Add", "add"), &QPushButton::clicked, this, &CAdvFieldSetupDlg::OnAdd);
    QPushButton* edit = AddButton(*buttons, *this, "&Edit", "edit");
    QPushButton* remove = AddButton(*buttons, *this, "&Delete", "delete");
    KeepEntryButtons(*m_list, {edit, remove});
    connect(edit, &QPushButton::clicked, this, &CAdvFieldSetupDlg::OnEdit);
    // Delete works only with a selected row. The list is rebuilt afterwards because the indexes
    // after the removed row shift.
    connect(remove, &QPushButton::clicked, this, [this] {
        if (const auto row = CurrentRow(*m_list)) {
            m_form.Delete(*row);
            ShowRows();
        }
    });
    buttons->addStretch();
    buttons->addWidget(MakeOkCancel(*this, Qt::Vertical));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    ShowRows();
}

void CAdvFieldSetupDlg::ShowRows()
{
    m_list->clear();
    // List row i stands for the form's entry i; Delete, GetDefinition and Edit rely on that order.
    for (const std::string& row : m_form.GetRows()) m_list->addItem(ToDisplayText(row, m_codePage));
}

void CAdvFieldSetupDlg::OnAdd()
{
    // A new definition goes through its own edit form and reaches m_form only if the dialog is
    // accepted and Add accepts it. When Add refuses, the list stays as it was.
    EditPluFieldForm edit(m_form.NewDefinition(), m_range);
    if (CEditPluFieldDlg(edit, m_codePage, this).exec() != QDialog::Accepted) return;
    if (m_form.Add(edit.Definition(), edit.GetTypeIndex())) ShowRows();
}

void CAdvFieldSetupDlg::OnEdit()
{
    const auto row = CurrentRow(*m_list);
    if (!row) return;
    EditPluFieldForm edit(m_form.GetDefinition(*row), m_range);
    // The edited definition is stored by Edit only after acceptance; a cancel leaves row `row` as
    // it was.
    if (CEditPluFieldDlg(edit, m_codePage, this).exec() != QDialog::Accepted) return;
    if (m_form.Edit(*row, edit.Definition(), edit.GetTypeIndex())) ShowRows();
}

// Edit PLU Field.

CEditPluFieldDlg::CEditPluFieldDlg(EditPluFieldForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage), m_name(new QLineEdit(this)), m_type(new QComboBox(this)),
      m_values(new QListWidget(this)), m_default(new QLineEdit(this)), m_min(new QLineEdit(this)),
      m_max(new QLineEdit(this)), m_width(new QLineEdit(this)), m_decimals(new QLineEdit(this)),
      m_display(new QCheckBox("Display?", this)), m_print(new QCheckBox("Print in Report?", this))
{
    setObjectName("editPluFieldDialog");
    setWindowTitle("Edit PLU Field");
    const CLabProp& definition = form.Definition();
    const std::pair<QWidget*, const char*> names[] = {
        {m_name, "name"},   {m_type, "fieldType"}, {m_values, "values"}, {m_default, "default"},
        {m_min, "minimum"}, {m_max, "maximum"},    {m_width, "width"},   {m_decimals, "decimals"},
        {m_display, "display"}, {m_print, "print"}};
    for (const auto& [widget, name] : names) widget->setObjectName(name);
    m_name->setText(ToDisplayText(definition.m_name, m_codePage));
    for (const std::string& caption : form.GetTypeCaptions()) m_type->addItem(QString::fromStdString(caption));
    // The combo's items follow GetTypeCaptions, so the form's type index selects the matching
    // caption.
    m_type->setCurrentIndex(form.GetTypeIndex());
    m_default->setText(QString::number(definition.m_default));
    m_min->setText(QString::number(definition.m_min));
    m_max->setText(QString::number(definition.m_max));
    m_width->setText(QString::number(definition.m_width));
    m_decimals->setText(QString::number(definition.m_decimals));
    m_display->setChecked(definition.m_display != 0);
    m_print->setChecked(definition.m_print != 0);
    connect(m_values, &QListWidget::itemDoubleClicked, this, &CEditPluFieldDlg::OnEditValue);

    auto* top = new QFormLayout;
    top->addRow("Name", m_name);
    top->addRow("Field Type", m_type);
    auto* valueButtons = new QVBoxLayout;
    connect(AddButton(*valueButtons, *this, "&Add", "addValue"), &QPushButton::clicked, this,
            &CEditPluFieldDlg::OnAddValue);
    QPushButton* editValue = AddButton(*valueButtons, *this, "&Edit", "editValue");
    QPushButton* deleteValue = AddButton(*valueButtons, *this, "&Delete", "deleteValue");
    QPushButton* setDefault = AddButton(*valueButtons, *this, "&Set Default", "setDefault");
    KeepEntryButtons(*m_values, {editValue, deleteValue, setDefault});
    connect(editValue, &QPushButton::clicked, this, &CEditPluFieldDlg::OnEditValue);
    // ShowValues runs even with no selection; it only redraws the list.
    connect(deleteValue, &QPushButton::clicked, this, [this] {
        if (const auto row = CurrentRow(*m_values)) m_form.DeleteValue(*row);
        ShowValues();
    });
    connect(setDefault, &QPushButton::clicked, this, [this] {
        if (const auto row = CurrentRow(*m_values)) {
            m_form.SetDefault(*row);
            // The default field is refreshed from the definition. Without this, accept would read
            // the old text back and undo SetDefault.
            m_default->setText(QString::number(m_form.Definition().m_default));
        }
        ShowValues();
    });
    valueButtons->addStretch();
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(m_values, 1);
    valueRow->addLayout(valueButtons);
    auto* ranges = new QFormLayout;
    ranges->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    ranges->addRow("Default", m_default);
    ranges->addRow("Minimum", m_min);
    ranges->addRow("Maximum", m_max);
    ranges->addRow(new QLabel("(Leave blank if any value can be set)", this));
    ranges->addRow("Display Width", m_width);
    ranges->addRow("Digits after Dec. Pt.", m_decimals);
    ranges->addRow(m_display);
    ranges->addRow(m_print);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel("Field Values", this));
    layout->addLayout(valueRow);
    layout->addLayout(ranges);
    layout->addWidget(new QLabel("*: Default value", this));
    layout->addWidget(MakeOkCancel(*this));
    ShowValues();
}

void CEditPluFieldDlg::ShowValues()
{
    m_values->clear();
    for (const std::string& row : m_form.GetValueRows()) m_values->addItem(ToDisplayText(row, m_codePage));
}

void CEditPluFieldDlg::OnAddValue()
{
    // AddValue is called only when the dialog was accepted, since && stops at a cancel.
    std::unique_ptr<CPropValue> value = CLabProp::NewValue();
    if (CSetPropValueDlg(*value, m_codePage, this).exec() == QDialog::Accepted && m_form.AddValue(std::move(value)))
        ShowValues();
}

void CEditPluFieldDlg::OnEditValue()
{
    const auto row = CurrentRow(*m_values);
    if (!row) return;
    // The dialog edits a local copy, so a cancel leaves the stored value as it was; EditValue
    // stores the copy only after acceptance.
    CPropValue value = m_form.GetValue(*row);
    if (CSetPropValueDlg(value, m_codePage, this).exec() == QDialog::Accepted && m_form.EditValue(*row, value))
        ShowValues();
}

void CEditPluFieldDlg::accept()
{
    // Each range is checked as the fields are taken; a refusal keeps the dialog on that field.
    // A blank minimum or maximum means any value.
    const struct {
        QLineEdit* edit;
        std::uint32_t min, max, blank;
    } fields[] = {{m_default, 0, kMaxValue, 0}, {m_min, 0, kMaxValue, 0}, {m_max, 0, kMaxValue, kMaxValue},
                  {m_width, 1, 28, 1},          {m_decimals, 0, 4, 0}};
    // Values are held here until every field passes, so a refusal leaves the definition untouched.
    std::uint32_t values[std::size(fields)] = {};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        // Trimming makes a box of spaces count as blank.
        const QString text = fields[i].edit->text().trimmed();
        const std::optional<std::uint32_t> value =
            text.isEmpty() ? std::optional(fields[i].blank)
                           : ReadNumberInRange(text.toStdString(), fields[i].min, fields[i].max);
        if (!value) {
            fields[i].edit->setFocus();
            return;
        }
        values[i] = *value;
    }
    CLabProp& definition = m_form.Definition();
    definition.m_name = FromDisplayText(m_name->text(), m_codePage);
    m_form.SetTypeIndex(m_type->currentIndex());
    // Each range tops out at kMaxValue, so the casts keep the sign.
    definition.m_default = static_cast<std::int32_t>(values[0]);
    definition.m_min = static_cast<std::int32_t>(values[1]);
    definition.m_max = static_cast<std::int32_t>(values[2]);
    // Width is at most 28 and decimals at most 4, so both fit 16 bits.
    definition.m_width = static_cast<std::uint16_t>(values[3]);
    definition.m_decimals = static_cast<std::uint16_t>(values[4]);
    definition.m_display = m_display->isChecked() ? 1 : 0;
    definition.m_print = m_print->isChecked() ? 1 : 0;
    QDialog::accept();
}

// Set Property Value.

CSetPropValueDlg::CSetPropValueDlg(CPropValue& value, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_value(value), m_codePage(codePage),
      m_text(new QLineEdit(ToDisplayText(value.m_text, m_codePage), this)),
      m_number(new QLineEdit(QString::number(value.m_number), this))
{
    setObjectName("setPropValueDialog");
    setWindowTitle("Set Property Value");
    m_text->setObjectName("text");
    m_number->setObjectName("number");
    auto* fields = new QFormLayout;
    fields->addRow("Name", m_text);
    fields->addRow("Value", m_number);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(MakeOkCancel(*this));
}

void CSetPropValueDlg::accept()
{
    // The range 0 to 65535 matches the 16-bit m_number, so the cast below loses nothing.
    const std::optional<std::uint32_t> number = ReadNumberInRange(m_number->text().toStdString(), 0, 65535);
    if (!number) {
        m_number->setFocus();
        return;
    }
    // The text is stored only once the number has passed, so a refusal changes neither field.
    m_value.m_text = FromDisplayText(m_text->text(), m_codePage);
    m_value.m_number = static_cast<std::uint16_t>(*number);
    QDialog::accept();
}

// PLU Fields.

CPluFieldsDlg::CPluFieldsDlg(const CLabPropMap& definitions, FieldRange range, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_rows(PluFieldsRows(definitions, range)), m_codePage(codePage), m_list(new QListWidget(this))
{
    setObjectName("pluFieldsDialog");
    setWindowTitle("PLU Fields");
    m_list->setObjectName("definitions");
    for (const CLabProp* definition : m_rows) m_list->addItem(ToDisplayText(definition->m_name, m_codePage));
    // The first row is preselected so Select works without a click.
    if (!m_rows.empty()) m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CPluFieldsDlg::accept);
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton* select = buttons->addButton("Select", QDialogButtonBox::AcceptRole);
    select->setObjectName("select");
    select->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &CPluFieldsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
}

void CPluFieldsDlg::accept()
{
    const auto row = CurrentRow(*m_list);
    // With no current row, or a row past m_rows, the choice is null, yet the dialog still closes
    // as accepted. Callers must check m_chosen for null.
    m_chosen = row && *row < m_rows.size() ? m_rows[*row] : nullptr;
    QDialog::accept();
}

}  // namespace varnel
