// "Daily/Weekly Production Report": the "Total By" buttons enable the entries of their mode.
#include "platform/ui/DialogParts.h"
#include "pluedit/ui/FieldEdits.h"
#include "reports/ui/ReportSetupDlgs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace varnel {

CPeriodReportDlg::CPeriodReportDlg(PeriodReportForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage)
{
    setObjectName("periodReportDialog");
    setWindowTitle("Daily/Weekly Production Report");
    auto* layout = new QVBoxLayout(this);
    auto* dates = new QGroupBox("Date Range", this);
    auto* dateLayout = new QFormLayout(dates);
    // The date edits show the form's dates, and their values go back to the form only in accept,
    // through Store.
    m_dates = std::make_unique<ReportDateEdits>(*dates, *dateLayout, form.Dates());
    layout->addWidget(dates);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel("Scale:", this));
    scaleRow->addWidget(MakeScaleCombo(*this, form.Scales(), codePage), 1);
    layout->addLayout(scaleRow);

    auto* totalBy = new QGroupBox("Total By", this);
    auto* grid = new QGridLayout(totalBy);
    m_modes = new QButtonGroup(this);
    // Each PLU entry's select button calls the form's Select with that entry.
    const auto select = [&form](PluEntry& entry) { return form.Select(entry); };
    const auto modeButton = [&](const QString& text, const char* id, PeriodSelection mode, int row) {
        auto* button = new QRadioButton(text, totalBy);
        button->setObjectName(id);
        // Each radio's id is its PeriodSelection value, so idClicked and button() map directly
        // between buttons and modes.
        m_modes->addButton(button, static_cast<int>(mode));
        grid->addWidget(button, row, 0);
    };
    // Each entry puts its edit in the given column and its select button in the next column on the
    // same row.
    const auto entryRow = [&](std::unique_ptr<PluEntryEdit>& edit, PluEntry& entry, const char* editId,
                              const char* buttonId, int row, int column) {
        edit = std::make_unique<PluEntryEdit>(*totalBy, entry, select, editId, buttonId);
        grid->addWidget(edit->Edit(), row, column);
        grid->addWidget(edit->Button(), row, column + 1);
    };
    modeButton(QString::fromStdString(form.SinglePluCaption()), "1236", PeriodSelection::OnePlu, 0);
    entryRow(m_single, form.SinglePlu(), "1115", "1231", 0, 1);
    modeButton(QString::fromStdString(form.PluRangeCaption()), "1237", PeriodSelection::PluRange, 1);
    entryRow(m_from, form.PluFrom(), "1113", "1227", 1, 1);
    grid->addWidget(new QLabel("to", totalBy), 1, 3);
    // The "to" label takes column 3, between the range's first entry (columns 1–2) and its second
    // (columns 4–5).
    entryRow(m_to, form.PluTo(), "1114", "1228", 1, 4);
    modeButton("Department", "1238", PeriodSelection::Department, 2);
    m_department = new QComboBox(totalBy);
    m_department->setObjectName("1233");
    grid->addWidget(m_department, 2, 1, 1, 2);
    modeButton("Dept. + Group", "1239", PeriodSelection::DepartmentAndGroup, 3);
    m_groupDepartment = new QComboBox(totalBy);
    m_groupDepartment->setObjectName("1234");
    grid->addWidget(m_groupDepartment, 3, 1, 1, 2);
    m_group = new QComboBox(totalBy);
    m_group->setObjectName("1235");
    grid->addWidget(m_group, 3, 4, 1, 2);
    layout->addWidget(totalBy);
    layout->addWidget(MakeOkCancel(*this));

    // Departments are filled once; the group departments and groups go through ShowGroups, which
    // runs again whenever the group department changes.
    ShowChoices(*m_department, form.Departments(), codePage);
    ShowGroups();
    // activated fires only on the user's choice, so the refills that ShowChoices makes don't reach
    // the form.
    connect(m_department, &QComboBox::activated, this, [this] { m_form.ChooseDepartment(ChosenIndex(*m_department)); });
    connect(m_groupDepartment, &QComboBox::activated, this, [this] {
        m_form.ChooseGroupDepartment(ChosenIndex(*m_groupDepartment));
        ShowGroups();
    });
    connect(m_group, &QComboBox::activated, this, [this] { m_form.ChooseGroup(ChosenIndex(*m_group)); });
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int mode) {
        // The form takes the mode and decides which controls are enabled; ShowMode then mirrors
        // the form.
        m_form.SetMode(static_cast<PeriodSelection>(mode));
        ShowMode();
    });
    ShowMode();
}

CPeriodReportDlg::~CPeriodReportDlg() = default;

void CPeriodReportDlg::ShowGroups()
{
    ShowChoices(*m_groupDepartment, m_form.GroupDepartments(), m_codePage);
    ShowChoices(*m_group, m_form.Groups(), m_codePage);
}

void CPeriodReportDlg::ShowMode()
{
    using C = PeriodReportForm::Control;
    // The checked radio is the form's mode, so the buttons follow the form rather than the click.
    m_modes->button(static_cast<int>(m_form.GetMode()))->setChecked(true);
    // Only the department and dept.+group radios can be disabled here; the PLU radios are never
    // touched.
    m_modes->button(static_cast<int>(PeriodSelection::Department))->setEnabled(m_form.IsEnabled(C::kDepartmentButton));
    m_modes->button(static_cast<int>(PeriodSelection::DepartmentAndGroup))
        ->setEnabled(m_form.IsEnabled(C::kDeptGroupButton));
    // Each entry's edit and its select button are enabled separately.
    m_single->SetEnabled(m_form.IsEnabled(C::kSinglePlu), m_form.IsEnabled(C::kSelectSingle));
    m_from->SetEnabled(m_form.IsEnabled(C::kFromPlu), m_form.IsEnabled(C::kSelectFrom));
    m_to->SetEnabled(m_form.IsEnabled(C::kToPlu), m_form.IsEnabled(C::kSelectTo));
    m_department->setEnabled(m_form.IsEnabled(C::kDepartment));
    m_groupDepartment->setEnabled(m_form.IsEnabled(C::kGroupDepartment));
    m_group->setEnabled(m_form.IsEnabled(C::kGroup));
}

void CPeriodReportDlg::accept()
{
    // The dates reach the form before Apply checks it; if Apply fails, the dialog stays open and
    // the form keeps the dates.
    m_dates->Store(m_form.Dates());
    if (m_form.Apply()) QDialog::accept();
}

}  // namespace varnel
