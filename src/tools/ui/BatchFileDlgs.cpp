/*
 * Builds the Qt batch file windows and wires them to the batch forms that hold the data. The load
 * dialog collects a path and two options and accepts only an existing file. Both contents dialogs
 * draw their rows from the form's texts and copy the table's row selection into the form's
 * m_selection whenever it changes. They apply Include or Exclude through the form and then redraw
 * from it. The department dialog opens the record dialog on a copy of the chosen records and takes
 * them back only on OK, and QtBatchFileWindows runs each dialog modally over its parent.
 */
#include "tools/ui/BatchFileDlgs.h"

#include "platform/Messages.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/ListColumns.h"
#include "tools/ToolMessages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace varnel {
namespace {

// The list is parented to the dialog, so Qt deletes it with the dialog. Whole rows are selected,
// several at once, for Include and Exclude, and cells cannot be edited, so entries change only
// through the form. Rows are text height plus 6 pixels tall, and the smallest size is 70 average
// characters by 18 text lines.
QTableWidget* MakeList(QDialog& dialog, const QStringList& headings)
{
    auto* list = new QTableWidget(&dialog);
    list->setObjectName("list");
    list->setColumnCount(static_cast<int>(headings.size()));
    list->setHorizontalHeaderLabels(headings);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->horizontalHeader()->setStretchLastSection(true);
    list->setMinimumSize(list->fontMetrics().averageCharWidth() * 70, list->fontMetrics().height() * 18);
    return list;
}

// Texts is any indexable container of std::string, such as a form's row texts. Each entry fills
// the column of the same index, and setItem hands the new item to the table in place of any old
// one.
template <class Texts>
void FillRow(QTableWidget& list, int row, const Texts& texts)
{
    for (std::size_t column = 0; column < texts.size(); ++column)
        list.setItem(row, static_cast<int>(column), new QTableWidgetItem(QString::fromStdString(texts[column])));
}

// Each column as wide as its heading and entries, the last taking what room is left.
void FitToContents(QTableWidget& list)
{
    FitColumns(list, *list.horizontalHeader(), std::vector<int>(static_cast<std::size_t>(list.columnCount()), 0));
}

// The rows chosen in the list, in order.
std::set<std::size_t> ChosenRows(const QTableWidget& list)
{
    // A std::set both sorts the rows and drops repeats, so the form gets each chosen row once.
    std::set<std::size_t> rows;
    for (const QModelIndex& index : list.selectionModel()->selectedRows())
        rows.insert(static_cast<std::size_t>(index.row()));
    return rows;
}

// "&Include", "&Exclude", "Select &All" beside the list, wired to `apply` and `selectAll`; the first two
// in `choice`.
QVBoxLayout* MakeChoiceButtons(QDialog& dialog, const std::function<void(bool)>& apply,
                               const std::function<void()>& selectAll, std::array<QPushButton*, 2>& choice)
{
    auto* buttons = new QVBoxLayout;
    QPushButton* include = MakeButton(dialog, "&Include", "include");
    QPushButton* exclude = MakeButton(dialog, "&Exclude", "exclude");
    // The two are handed back so the dialog can enable them by the form's rules, while Select All
    // stays enabled.
    choice = {include, exclude};
    QPushButton* all = MakeButton(dialog, "Select &All", "selectAll");
    // Each lambda holds its own copy of `apply`, so the buttons keep working after this function
    // returns.
    QObject::connect(include, &QPushButton::clicked, &dialog, [apply] { apply(true); });
    QObject::connect(exclude, &QPushButton::clicked, &dialog, [apply] { apply(false); });
    QObject::connect(all, &QPushButton::clicked, &dialog, selectAll);
    buttons->addWidget(include);
    buttons->addWidget(exclude);
    buttons->addWidget(all);
    return buttons;
}

}  // namespace

CLoadBatchFileDlg::CLoadBatchFileDlg(const BatchLoadChoice& start, bool viewDisabled, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("loadBatchFileDialog");
    // The title is the text of message kMsgLoadBatchFile, read as UTF-8.
    setWindowTitle(QString::fromUtf8(GetMessageText(kMsgLoadBatchFile).data()));
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    m_path = new QLineEdit(QString::fromStdString(start.path), this);
    m_path->setObjectName("path");
    m_path->setMinimumWidth(m_path->fontMetrics().averageCharWidth() * 53);
    QPushButton* browse = MakeButton(*this, "&Browse...", "browse");
    connect(browse, &QPushButton::clicked, this, &CLoadBatchFileDlg::Browse);
    fileRow->addWidget(m_path);
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);

    auto* options = new QGroupBox("Batch Load Options", this);
    auto* optionsLayout = new QVBoxLayout(options);
    // With viewing disabled the box starts unchecked and greyed whatever `start` asked. For
    // example, start.viewContents true with viewDisabled true shows an empty, disabled box, and
    // GetChoice then reports false.
    m_viewContents = MakeCheckBox(*options, "View file contents?", "viewContents", start.viewContents && !viewDisabled);
    m_viewContents->setEnabled(!viewDisabled);
    m_transmit = MakeCheckBox(*options, "Transmit data to scales?", "transmit", start.send);
    optionsLayout->addWidget(m_viewContents);
    optionsLayout->addWidget(m_transmit);
    layout->addWidget(options);
    layout->addWidget(MakeOkCancel(*this));
}

BatchLoadChoice CLoadBatchFileDlg::GetChoice() const
{
    // Fields go in the order path, view contents, transmit.
    return {m_path->text().toStdString(), m_viewContents->isChecked(), m_transmit->isChecked()};
}

void CLoadBatchFileDlg::accept()
{
    // As the open-file dialog it stands for: only a file that is there.
    if (!QFileInfo(m_path->text()).isFile()) {
        Browse();
        return;
    }
    QDialog::accept();
}

void CLoadBatchFileDlg::Browse()
{
    // The open-file dialog starts from the typed path and filters on *.bch. Cancel returns an
    // empty string, which keeps the path as it was.
    const QString chosen = QFileDialog::getOpenFileName(this, windowTitle(), m_path->text(), "Batch files (*.bch)");
    if (!chosen.isEmpty()) m_path->setText(chosen);
}

CBatchContentsDlg::CBatchContentsDlg(BatchRecordsForm& form, QWidget* parent) : QDialog(parent), m_form(form)
{
    setObjectName("batchContentsDialog");
    setWindowTitle("Batch File Contents");
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    m_list = MakeList(*this, {"Import?", "Operation", "Data", "Record ID"});
    body->addWidget(m_list);
    // The include flag picks which form member Apply calls.
    QVBoxLayout* buttons = MakeChoiceButtons(
        *this, [this](bool include) { Apply(include ? &BatchRecordsForm::Include : &BatchRecordsForm::Exclude); },
        [this] { m_list->selectAll(); }, m_choiceButtons);
    buttons->addStretch();
    body->addLayout(buttons);
    layout->addLayout(body);
    layout->addWidget(MakeOkCancel(*this));
    // ShowRows calls TakeSelection itself, which sets the buttons' first state.
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &CBatchContentsDlg::TakeSelection);
    ShowRows();
}

void CBatchContentsDlg::TakeSelection()
{
    // The form, not the dialog, decides from this selection whether Include and Exclude can be
    // pressed.
    m_form.m_selection = ChosenRows(*m_list);
    for (QPushButton* button : m_choiceButtons) button->setEnabled(m_form.AreChoiceCommandsEnabled());
}

void CBatchContentsDlg::Apply(void (BatchRecordsForm::*change)())
{
    // The selection is read again first so the form acts on the rows highlighted now. Then the
    // list is redrawn from the form's changed rows.
    TakeSelection();
    (m_form.*change)();
    ShowRows();
}

void CBatchContentsDlg::ShowRows()
{
    // The selection is cleared before the rows are rebuilt, so old row numbers never point at new
    // rows. TakeSelection at the end then hands the form an empty selection and sets the buttons
    // for it.
    m_list->clearSelection();
    m_list->setRowCount(static_cast<int>(m_form.GetRowCount()));
    for (std::size_t row = 0; row < m_form.GetRowCount(); ++row)
        FillRow(*m_list, static_cast<int>(row), m_form.GetRowTexts(row));
    FitToContents(*m_list);
    TakeSelection();
}

CBatchDeptContentsDlg::CBatchDeptContentsDlg(BatchDepartmentsForm& form,
                                             std::function<bool(std::vector<CBatchRecordEntry>&)> viewRecords,
                                             QWidget* parent)
    : QDialog(parent), m_form(form), m_viewRecords(std::move(viewRecords))
{
    setObjectName("batchDeptContentsDialog");
    setWindowTitle("Batch File Contents - Departments");
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    m_list = MakeList(*this, {"Import?", "Department", "No. Records"});
    body->addWidget(m_list);
    QVBoxLayout* buttons = MakeChoiceButtons(
        *this,
        [this](bool include) { Apply(include ? &BatchDepartmentsForm::Include : &BatchDepartmentsForm::Exclude); },
        [this] { m_list->selectAll(); }, m_choiceButtons);
    // View Records goes under Include, Exclude and Select All, and the stretch keeps all four at
    // the top.
    m_viewButton = MakeButton(*this, "View Records...", "viewRecords");
    connect(m_viewButton, &QPushButton::clicked, this, &CBatchDeptContentsDlg::ViewRecords);
    buttons->addWidget(m_viewButton);
    buttons->addStretch();
    body->addLayout(buttons);
    layout->addLayout(body);
    layout->addWidget(MakeOkCancel(*this));
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &CBatchDeptContentsDlg::TakeSelection);
    ShowRows();
}

void CBatchDeptContentsDlg::TakeSelection()
{
    m_form.m_selection = ChosenRows(*m_list);
    for (QPushButton* button : m_choiceButtons) button->setEnabled(m_form.AreChoiceCommandsEnabled());
    // The view button follows its own rule, CanViewRecords, separate from the two choice buttons.
    m_viewButton->setEnabled(m_form.CanViewRecords());
}

void CBatchDeptContentsDlg::Apply(void (BatchDepartmentsForm::*change)())
{
    TakeSelection();
    (m_form.*change)();
    ShowRows();
}

void CBatchDeptContentsDlg::ViewRecords()
{
    TakeSelection();
    // The check is repeated after refreshing the selection, so a call with no viewable selection
    // does nothing.
    if (!m_form.CanViewRecords()) return;
    std::vector<CBatchRecordEntry> records = m_form.CopyChosenRecords();
    // The record window edits a copy. Only on OK are the edited records handed back to the form,
    // so Cancel leaves the section as it was.
    if (m_viewRecords(records)) m_form.TakeChosenRecords(std::move(records));
}

void CBatchDeptContentsDlg::ShowRows()
{
    m_list->clearSelection();
    m_list->setRowCount(static_cast<int>(m_form.GetRowCount()));
    for (std::size_t row = 0; row < m_form.GetRowCount(); ++row)
        FillRow(*m_list, static_cast<int>(row), m_form.GetRowTexts(row));
    FitToContents(*m_list);
    TakeSelection();
}

std::optional<BatchLoadChoice> QtBatchFileWindows::ChooseBatchFile(const BatchLoadChoice& start, bool viewDisabled)
{
    CLoadBatchFileDlg dialog(start, viewDisabled, m_parent);
    // Cancel gives no choice. An accepted choice named an existing file at the moment OK was
    // pressed.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.GetChoice();
}

bool QtBatchFileWindows::EditRecordContents(std::vector<CBatchRecordEntry>& records)
{
    // The form works on a copy, which is moved back into `records` only on OK, so Cancel leaves
    // the caller's records untouched.
    std::vector<CBatchRecordEntry> edited = records;
    BatchRecordsForm form(edited);
    CBatchContentsDlg dialog(form, m_parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    records = std::move(edited);
    return true;
}

bool QtBatchFileWindows::EditDepartmentContents(std::vector<CBatchFileInfo>& sections)
{
    BatchDepartmentsForm form(sections);
    // View Records in the department window runs the record window through EditRecordContents, so
    // the nested edit is also made on a copy.
    CBatchDeptContentsDlg dialog(form, [this](std::vector<CBatchRecordEntry>& records) {
        return EditRecordContents(records);
    }, m_parent);
    // Answers whether the department window closed with OK.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace varnel
