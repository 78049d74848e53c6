// The text export windows.
#include "tools/ui/TextExportDlgs.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "pluedit/ui/SetFieldSequenceDlg.h"
#include "settings/ui/EntryFields.h"
#include "settings/ui/FieldSetupDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace varnel {

// The dialog holds the form by reference and edits it in place, so the form must outlive the
// dialog. Each control starts from a form field, and TakeValues writes all of them back.
CTextExportSettingsDlg::CTextExportSettingsDlg(TextExportSettingsForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage)
{
    setObjectName("textExportSettingsDialog");
    setWindowTitle("Text File Export Settings");
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    // The file-choice rows are built only for a named definition. Otherwise m_file stays empty,
    // and TakeValues and ShowState check it before use. The two callbacks let those rows write the
    // whole dialog's values into the form and then refresh the enabled state of every control.
    if (form.IsNamed())
        m_file.emplace(*this, *fields, form, codePage, "Display File Save As dialog at run time",
                       [this] { TakeValues(); }, [this] { ShowState(); });
    // Each combo opens on the row stored in the form, passed through StoredComboRow.
    m_dataType = AddCombo(*fields, "Data type", "dataType", form.TypeTexts(), StoredComboRow(form.m_typeRow));
    m_format =
        AddCombo(*fields, "Format", "format", TextExportSettingsForm::FormatTexts(), StoredComboRow(form.m_format));
    m_descFormat = AddCombo(*fields, "Description text format", "descFormat", TextExportSettingsForm::DescFormatTexts(),
                            StoredComboRow(form.m_descFormat));
    layout->addLayout(fields);
    m_headers = MakeCheckBox(*this, "Output column headers", "headers", form.m_headers);
    m_includeZone = MakeCheckBox(*this, "Include price zone", "includeZone", form.m_includeZone);
    m_zone = new QComboBox(this);
    m_zone->setObjectName("zone");
    // Zone names are shown in the form's code page, and the stored m_zoneRow selects one of them.
    for (const std::string& zone : form.ZoneTexts()) m_zone->addItem(ToDisplayText(zone, codePage));
    m_zone->setCurrentIndex(form.m_zoneRow);
    auto* zone = new QHBoxLayout;
    zone->addWidget(m_includeZone);
    zone->addWidget(m_zone, 1);
    m_scaleNames = MakeCheckBox(*this, "Use scale names instead of scale ID", "scaleNames", form.m_scaleNames);
    m_eachScale = MakeCheckBox(*this, "Export production data for each scale", "eachScale", form.m_eachScale);
    m_posCode = MakeCheckBox(*this, "Use POS code instead of PLU", "posCode", form.m_posCode);
    m_specifyFields = MakeButton(*this, "Specify Fields...", "specifyFields");
    layout->addWidget(m_headers);
    layout->addLayout(zone);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_scaleNames, m_eachScale, m_posCode, m_specifyFields})
        layout->addWidget(widget);
    layout->addWidget(MakeOkCancel(*this));
    // Ticking the box or changing the data type first writes every control into the form. This way
    // IsZoneComboEnabled and IsSpecifyFieldsEnabled judge the current choices rather than the ones
    // the dialog opened with.
    connect(m_includeZone, &QCheckBox::toggled, this, [this] {
        TakeValues();
        ShowState();
    });
    // Values go into the form before SpecifyFields, which gets this dialog as its IExportFieldsUi.
    // The form then calls RunFieldSelection and RunFieldSequence below to open the two field
    // windows.
    connect(m_specifyFields, &QPushButton::clicked, this, [this] {
        TakeValues();
        m_form.SpecifyFields(*this);
    });
    connect(m_dataType, &QComboBox::currentIndexChanged, this, [this] {
        TakeValues();
        ShowState();
    });
    // Without this first call, the zone combo and the button would stay enabled whatever the
    // stored settings say until the user changes something.
    ShowState();
}

// Combo choices are stored as row indexes. Qt reports -1 for a combo with no rows.
void CTextExportSettingsDlg::TakeValues()
{
    if (m_file) m_file->TakeValues();
    m_form.m_format = m_format->currentIndex();
    m_form.m_headers = m_headers->isChecked();
    m_form.m_descFormat = m_descFormat->currentIndex();
    m_form.m_includeZone = m_includeZone->isChecked();
    m_form.m_zoneRow = m_zone->currentIndex();
    m_form.m_scaleNames = m_scaleNames->isChecked();
    m_form.m_eachScale = m_eachScale->isChecked();
    m_form.m_posCode = m_posCode->isChecked();
    m_form.m_typeRow = m_dataType->currentIndex();
}

void CTextExportSettingsDlg::ShowState()
{
    if (m_file) m_file->ShowState();
    m_zone->setEnabled(m_form.IsZoneComboEnabled());
    m_specifyFields->setEnabled(m_form.IsSpecifyFieldsEnabled());
}

// Called back by the form during SpecifyFields. It returns true only when the user accepts Field
// Setup, and the window uses this dialog's code page.
bool CTextExportSettingsDlg::RunFieldSelection(FieldSelectionForm& form)
{
    return CFieldSetupDlg(form, m_codePage, this).exec() == QDialog::Accepted;
}

bool CTextExportSettingsDlg::RunFieldSequence(SetFieldSequenceForm& form)
{
    return CSetFieldSequenceDlg(form, m_codePage, this).exec() == QDialog::Accepted;
}

// The dialog closes only if the form's Accept returns true. If it refuses, the dialog stays open,
// but the values have already been written into the form.
void CTextExportSettingsDlg::accept()
{
    TakeValues();
    if (m_form.Accept()) QDialog::accept();
}

// Registers this list dialog with the form as its ITextExportSettingsUi, so the form can call
// RunSettings to open one definition.
CEditTextExportsDlg::CEditTextExportsDlg(EditTextExportsForm& form, CodePage codePage, QWidget* parent)
    : CSettingsListDlg(form, codePage, "Edit Text Export Settings", "editTextExportsDialog", parent)
{
    form.SetUi(*this);
}

bool CEditTextExportsDlg::RunSettings(TextExportSettingsForm& form)
{
    // Opens the settings window modally in the list dialog's code page; it returns true only on
    // OK.
    return CTextExportSettingsDlg(form, GetCodePage(), this).exec() == QDialog::Accepted;
}

bool QtTextExportWindows::RunImportList(EditTextImportsForm& form)
{
    // The code page is read through m_codePage at each call, so each window uses the code page
    // current when it opens. Each Run method shows its window modally over m_parent and returns
    // true only on Accepted.
    return CEditTextImportsDlg(form, m_codePage(), m_parent).exec() == QDialog::Accepted;
}

bool QtTextExportWindows::RunExportList(EditTextExportsForm& form)
{
    return CEditTextExportsDlg(form, m_codePage(), m_parent).exec() == QDialog::Accepted;
}

bool QtTextExportWindows::RunSelectExport(SelectTextExportForm& form)
{
    return CSelectTextExportDlg(form, m_codePage(), m_parent).exec() == QDialog::Accepted;
}

bool QtTextExportWindows::RunSelectImport(SelectTextImportForm& form)
{
    return CSelectTextImportDlg(form, m_codePage(), m_parent).exec() == QDialog::Accepted;
}

}  // namespace varnel
