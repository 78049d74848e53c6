// The department dialogs.
#include "settings/ui/EditDeptDlgs.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/EntryButtons.h"
#include "settings/ui/EntryFields.h"
#include "settings/ui/PathLabel.h"
#include "settings/ui/PickerDlgs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace varnel {
// The department list; which row carries the star is decided by the form, and the label only
// explains the mark.
CEditDeptSettingsDlg::CEditDeptSettingsDlg(EditDeptSettingsForm& form, CodePage codePage, QWidget* parent)
    : CSettingsListDlg(form, codePage, "Edit Department Settings", "editDeptSettingsDialog", parent)
{
    form.SetUi(*this);
    auto* current = new QLabel("*: Current department", this);
    current->setObjectName("currentNote");
    // Added under the list in the panel's list column.
    Panel().ListColumn()->addWidget(current);
}

bool CEditDeptSettingsDlg::RunDeptEntry(EditDeptForm& entry)
{
    // Modal; true only when the entry dialog ends with OK.
    return CEditDeptDlg(entry, GetCodePage(), this).exec() == QDialog::Accepted;
}

// The path label and scale list are created before the body runs, since the body and ShowScales
// use them.
CEditDeptDlg::CEditDeptDlg(EditDeptForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage), m_database(new PathLabel(this)),
      m_scales(new QListWidget(this))
{
    setObjectName("editDeptDialog");
    setWindowTitle("Edit Department Settings");
    auto* fields = new QFormLayout;
    m_name = AddTextEdit(*fields, "Name", "name", ToDisplayText(form.m_name, codePage), EditDeptForm::kNameLimit);

    auto* databaseGroup = new QGroupBox("Database File", this);
    m_database->setObjectName("database");
    // The form gives the database path in the code page; the label shows it converted.
    m_database->SetPath(ToDisplayText(form.GetDatabase(), codePage));
    QPushButton* change = MakeButton(*databaseGroup, "Change...", "change");
    auto* databaseRow = new QHBoxLayout(databaseGroup);
    databaseRow->addWidget(m_database, 1);
    databaseRow->addWidget(change);
    // The label is updated only when the form reports that the database actually changed.
    connect(change, &QPushButton::clicked, this, [this] {
        if (m_form.ChangeDatabase()) m_database->SetPath(ToDisplayText(m_form.GetDatabase(), m_codePage));
    });

    auto* scalesGroup = new QGroupBox("Scales", this);
    m_scales->setObjectName("scales");
    QPushButton* add = MakeButton(*scalesGroup, "&Add", "addScale");
    // Kept as a member because the selection handler and ShowScales both set whether it is
    // enabled.
    m_deleteScale = MakeButton(*scalesGroup, "&Delete", "deleteScale");
    auto* scaleButtons = new QVBoxLayout;
    scaleButtons->addWidget(add);
    scaleButtons->addWidget(m_deleteScale);
    scaleButtons->addStretch(1);
    auto* scalesRow = new QHBoxLayout(scalesGroup);
    scalesRow->addWidget(m_scales, 1);
    scalesRow->addLayout(scaleButtons);
    // Each new row tells the form which scale is selected, and the form then decides whether
    // Delete is allowed.
    connect(m_scales, &QListWidget::currentRowChanged, this, [this] {
        m_form.SelectScale(SelectedRow(*m_scales));
        m_deleteScale->setEnabled(m_form.IsUnassignEnabled());
    });
    // The picker form comes from the department form; a scale is assigned only when the Select
    // Scale dialog ends with OK and a choice was made.
    connect(add, &QPushButton::clicked, this, [this] {
        PickerForm picker = m_form.MakeScalePicker();
        if (CSelectScaleDlg(picker, {}, {}, this).exec() != QDialog::Accepted) return;
        if (const auto chosen = picker.GetChosenIndex()) m_form.AssignScale(*chosen);
        // The list is redrawn after an accepted pick even when nothing was chosen.
        ShowScales();
    });
    connect(m_deleteScale, &QPushButton::clicked, this, [this] {
        // The form removes the selected scale, and ShowScales then redraws the list and the Delete
        // state from the form.
        m_form.UnassignScale();
        ShowScales();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(databaseGroup);
    layout->addWidget(scalesGroup, 1);
    layout->addWidget(MakeOkCancel(*this));
    // Called last because ShowScales enables m_deleteScale, which is null until the button is
    // made.
    ShowScales();
}

void CEditDeptDlg::ShowScales()
{
    // Without the blocker, clear and setCurrentRow would fire currentRowChanged and send their
    // passing rows to SelectScale, overwriting the form's selection.
    const QSignalBlocker quiet(m_scales);
    m_scales->clear();
    for (const std::string& row : m_form.GetScaleRows()) m_scales->addItem(ToDisplayText(row, m_codePage));
    // Restores the form's own selection; with none, no row is current.
    if (const auto selection = m_form.GetScaleSelection()) m_scales->setCurrentRow(static_cast<int>(*selection));
    m_deleteScale->setEnabled(m_form.IsUnassignEnabled());
}

// Only the name is read here; the database and scales reach the form at once through their
// buttons.
void CEditDeptDlg::accept()
{
    // When Accept refuses, the dialog stays open, but the form already holds the new name.
    m_form.m_name = FromDisplayText(m_name->text(), m_codePage);
    if (m_form.Accept()) QDialog::accept();
}

}  // namespace varnel
