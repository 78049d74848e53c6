// The text import definitions' windows.
#include "tools/ui/TextImportDlgs.h"

#include "settings/ui/EntryFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace varnel {

// Unlike the export dialog, this one keeps no code page, because it opens no further windows.
CTextImportSettingsDlg::CTextImportSettingsDlg(TextImportSettingsForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form)
{
    setObjectName("textImportSettingsDialog");
    setWindowTitle("Text File Import Settings");
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    // File rows appear only for a named definition. Their refresh callback redraws only those
    // rows, since no other control here changes its enabled state.
    if (form.IsNamed())
        m_file.emplace(*this, *fields, form, codePage, "Display File Open dialog at run time",
                       [this] { TakeValues(); }, [this] { m_file->ShowState(); });
    m_dataType = AddCombo(*fields, "Import data", "dataType", form.TypeTexts(), StoredComboRow(form.m_typeRow));
    m_format = AddCombo(*fields, "File format", "format", TextImportSettingsForm::FormatTexts(),
                        StoredComboRow(form.m_format));
    m_operation = AddCombo(*fields, "Operation", "operation", TextImportSettingsForm::OperationTexts(),
                           StoredComboRow(form.m_operation));
    m_descFormat = AddCombo(*fields, "Description text format", "descFormat", TextImportSettingsForm::DescFormatTexts(),
                            StoredComboRow(form.m_descFormat));
    layout->addLayout(fields);
    m_sendToScales = MakeCheckBox(*this, "Send to scales?", "sendToScales", form.m_sendToScales);
    m_includesZone = MakeCheckBox(*this, "Contains price zone field?", "includesZone", form.m_includesZone);
    m_posCode = MakeCheckBox(*this, "Use bar code instead of PLU*", "posCode", form.m_posCode);
    m_autoAssign = MakeCheckBox(*this, "Auto-assign PLU No. by dept.", "autoAssign", form.m_autoAssign);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_sendToScales, m_includesZone, m_posCode, m_autoAssign})
        layout->addWidget(widget);
    // The checkbox and its note exist only where the form offers them. Otherwise m_oldDescLines
    // stays null.
    if (form.ShowsOldDescLines()) {
        m_oldDescLines = MakeCheckBox(*this, "Use old description line data*", "oldDescLines", form.m_oldDescLines);
        auto* note = new QLabel("* When a description line in the file is blank, the PLU keeps its old line "
                                "(line by line updates only).",
                                this);
        note->setObjectName("oldDescLinesNote");
        note->setWordWrap(true);
        layout->addWidget(m_oldDescLines);
        layout->addWidget(note);
    }
    layout->addWidget(MakeOkCancel(*this));
    // Sets the file rows' enabled state from the stored values before the dialog is shown.
    if (m_file) m_file->ShowState();
}

void CTextImportSettingsDlg::TakeValues()
{
    if (m_file) m_file->TakeValues();
    m_form.m_format = m_format->currentIndex();
    m_form.m_operation = m_operation->currentIndex();
    m_form.m_descFormat = m_descFormat->currentIndex();
    m_form.m_typeRow = m_dataType->currentIndex();
    m_form.m_sendToScales = m_sendToScales->isChecked();
    m_form.m_includesZone = m_includesZone->isChecked();
    m_form.m_posCode = m_posCode->isChecked();
    m_form.m_autoAssign = m_autoAssign->isChecked();
    // When the checkbox was never built, the form keeps its stored m_oldDescLines value unchanged.
    if (m_oldDescLines != nullptr) m_form.m_oldDescLines = m_oldDescLines->isChecked();
}

// The form's Accept decides whether the dialog closes. On refusal the dialog stays open with the
// form already updated.
void CTextImportSettingsDlg::accept()
{
    TakeValues();
    if (m_form.Accept()) QDialog::accept();
}

CEditTextImportsDlg::CEditTextImportsDlg(EditTextImportsForm& form, CodePage codePage, QWidget* parent)
    : CSettingsListDlg(form, codePage, "Edit Text Import Settings", "editTextImportsDialog", parent)
{
    // Registers this list dialog as the form's ITextImportSettingsUi, through which the form calls
    // RunSettings.
    form.SetUi(*this);
}

bool CEditTextImportsDlg::RunSettings(TextImportSettingsForm& form)
{
    // Shows the settings window modally and returns true only when it is accepted.
    return CTextImportSettingsDlg(form, GetCodePage(), this).exec() == QDialog::Accepted;
}

}  // namespace varnel
