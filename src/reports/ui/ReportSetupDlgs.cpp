// The report setup dialogs but the period one (PeriodReportDlg.cpp).
#include "reports/ui/ReportSetupDlgs.h"

#include "platform/ui/DialogParts.h"
#include "pluedit/ui/FieldEdits.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace varnel {
namespace {

// The date edits are built into the box's form layout, while the ReportDateEdits object that reads
// them back goes to the dialog through edits.
QGroupBox* DateBox(QWidget& parent, const ReportDates& dates, std::unique_ptr<ReportDateEdits>& edits)
{
    auto* box = new QGroupBox("Date Range", &parent);
    auto* layout = new QFormLayout(box);
    edits = std::make_unique<ReportDateEdits>(*box, *layout, dates);
    return box;
}

// The scale combo takes all the row's width the label leaves.
QWidget* ScaleRow(QWidget& parent, ScaleChoice& scales, CodePage codePage)
{
    auto* row = new QWidget(&parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel("Scale:", row);
    label->setObjectName("1204");
    layout->addWidget(label);
    layout->addWidget(MakeScaleCombo(*row, scales, codePage), 1);
    return row;
}

// The From and To PLU edits with their "Select..." buttons.
QGroupBox* PluRangeBox(QWidget& parent, PluEntry& from, PluEntry& to, const std::function<bool(PluEntry&)>& select)
{
    auto* box = new QGroupBox("PLU Range", &parent);
    auto* layout = new QFormLayout(box);
    // PluEntryEdit only builds the controls here. Its connections capture the widgets, the entry
    // and the select callback, not the object itself, so they keep working after it goes out of
    // scope at the end of the lambda.
    const auto addRow = [&](const char* label, PluEntry& entry, const char* editId, const char* buttonId) {
        const PluEntryEdit edit(*box, entry, select, editId, buttonId);
        auto* row = new QHBoxLayout;
        row->addWidget(edit.Edit());
        row->addWidget(edit.Button());
        layout->addRow(label, row);
    };
    // The entries must outlive these widgets, since each edit writes into its entry on every
    // change.
    addRow("From:", from, "1113", "1227");
    addRow("To:", to, "1114", "1228");
    return box;
}

}  // namespace

CPluProdReportDlg::CPluProdReportDlg(PluProdReportForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form)
{
    setObjectName("pluProdReportDialog");
    setWindowTitle("Setup PLU Production Report");
    auto* layout = new QVBoxLayout(this);
    // DateBox fills m_dates, which accept later reads.
    layout->addWidget(DateBox(*this, form.Dates(), m_dates));
    layout->addWidget(ScaleRow(*this, form.Scales(), codePage));
    layout->addWidget(new DeptGroupRangeBox(form.Range(), codePage, this));
    layout->addWidget(PluRangeBox(*this, form.PluFrom(), form.PluTo(),
                                  [&form](PluEntry& entry) { return form.Select(entry); }));
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(new QLabel("Sort By:", this));
    m_sort = new QComboBox(this);
    m_sort->setObjectName("1226");
    // The combo's rows follow kSortItems in order, so a row index is the sort value the form
    // keeps.
    for (const std::string_view item : PluProdReportForm::kSortItems)
        m_sort->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
    m_sort->setCurrentIndex(static_cast<int>(form.GetSort()));
    sortRow->addWidget(m_sort, 1);
    layout->addLayout(sortRow);
    layout->addWidget(MakeOkCancel(*this));
}

void CPluProdReportDlg::accept()
{
    // Dates are stored before Apply, so Apply checks the dates on screen; when Apply refuses, the
    // dialog stays open with the entries as typed.
    m_dates->Store(m_form.Dates());
    // currentIndex is -1 when nothing is selected, so it is raised to 0 before going to the form.
    m_form.SetSort(static_cast<std::size_t>(std::max(0, m_sort->currentIndex())));
    if (m_form.Apply()) QDialog::accept();
}

CScaleReportDlg::CScaleReportDlg(ScaleReportForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form)
{
    setObjectName("scaleReportDialog");
    setWindowTitle("Setup Production Report");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DateBox(*this, form.Dates(), m_dates));
    layout->addWidget(ScaleRow(*this, form.Scales(), codePage));
    layout->addWidget(MakeOkCancel(*this));
}

void CScaleReportDlg::accept()
{
    // The scale reaches the form through its combo as it changes, so only the dates are copied
    // here.
    m_dates->Store(m_form.Dates());
    if (m_form.Apply()) QDialog::accept();
}

COperatorReportDlg::COperatorReportDlg(OperatorReportForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form)
{
    setObjectName("operatorReportDialog");
    setWindowTitle("Setup Operator Production Report");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DateBox(*this, form.Dates(), m_dates));
    layout->addWidget(ScaleRow(*this, form.Scales(), codePage));
    auto* operatorRow = new QHBoxLayout;
    operatorRow->addWidget(new QLabel("Operator:", this));
    auto* operators = new QComboBox(this);
    operators->setObjectName("1290");
    // The combo is filled before its signal is connected, so filling it does not write back to the
    // form.
    ShowChoices(*operators, {{}, form.Operators(), form.SelectedOperator()}, codePage);
    connect(operators, &QComboBox::currentIndexChanged, this,
            [this, operators] { m_form.SelectOperator(ChosenIndex(*operators)); });
    operatorRow->addWidget(operators, 1);
    layout->addLayout(operatorRow);
    layout->addWidget(MakeOkCancel(*this));
}

void COperatorReportDlg::accept()
{
    m_dates->Store(m_form.Dates());
    if (m_form.Apply()) QDialog::accept();
}

CDeptGroupReportDlg::CDeptGroupReportDlg(DeptGroupReportForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form)
{
    setObjectName("deptGroupReportDialog");
    setWindowTitle("Department & Group Production Report");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DateBox(*this, form.Dates(), m_dates));
    layout->addWidget(ScaleRow(*this, form.Scales(), codePage));
    auto* content = new QGroupBox("Report Content", this);
    auto* contentLayout = new QHBoxLayout(content);
    auto* group = new QButtonGroup(this);
    // Each button's content value doubles as its id in the button group, so idClicked hands it
    // straight to SetContent; "&&" shows a single ampersand.
    const struct {
        const char* text;
        const char* id;
        int content;
    } buttons[] = {{"Department only", "1238", 1}, {"Department && Group", "1239", 0}};
    for (const auto& b : buttons) {
        auto* button = new QRadioButton(b.text, content);
        button->setObjectName(b.id);
        // The button matching the form's current content starts checked.
        button->setChecked(form.GetContent() == b.content);
        group->addButton(button, b.content);
        contentLayout->addWidget(button);
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { m_form.SetContent(id); });
    layout->addWidget(content);
    layout->addWidget(new DeptGroupRangeBox(form.Range(), codePage, this));
    layout->addWidget(MakeOkCancel(*this));
}

void CDeptGroupReportDlg::accept()
{
    m_dates->Store(m_form.Dates());
    if (m_form.Apply()) QDialog::accept();
}

CPluListReportDlg::CPluListReportDlg(PluListReportForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form)
{
    setObjectName("pluListReportDialog");
    setWindowTitle("PLU List Report");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PluRangeBox(*this, form.PluFrom(), form.PluTo(),
                                  [&form](PluEntry& entry) { return form.Select(entry); }));
    layout->addWidget(new DeptGroupRangeBox(form.Range(), codePage, this));
    layout->addWidget(MakeOkCancel(*this));
}

void CPluListReportDlg::accept()
{
    // This dialog has no dates, so OK only applies the form.
    if (m_form.Apply()) QDialog::accept();
}

}  // namespace varnel
