// The text export windows on screen:
//
//   CTextExportSettingsDlg  "Text File Export Settings" over TextExportSettingsForm: "name",
//                           "specifyFile", "fileAtRunTime", "selectFile", "filePath" (named only),
//                           "format", "headers", "descFormat", "includeZone", "zone", "scaleNames",
//                           "eachScale", "posCode", "dataType", "specifyFields"
//   CEditTextExportsDlg     "Edit Text Export Settings" over EditTextExportsForm
//   CSelectTextExportDlg    "Select Text Export" over SelectTextExportForm: "list", "select",
//                           "customize", "cancel"
//   CSelectTextImportDlg    "Select Text Import" over SelectTextImportForm: the same
//   QtTextExportWindows     these and "Edit Text Import Settings" (TextImportDlgs.h), for
//                           ToolImportExport
//
// "Specify Fields..." opens "Field Setup" (CFieldSetupDlg) and then "Set Field Sequence"
// (CSetFieldSequenceDlg).
#pragma once

#include "platform/CodePage.h"
#include "settings/ui/SettingsListDlg.h"
#include "tools/ui/DefinitionFileChoice.h"
#include "tools/ui/DefinitionPickerDlg.h"
#include "tools/ui/TextImportDlgs.h"
#include "tools/ToolImportExport.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace varnel {

class CTextExportSettingsDlg final : public QDialog, private IExportFieldsUi {
    Q_OBJECT
public:
    CTextExportSettingsDlg(TextExportSettingsForm& form, CodePage codePage, QWidget* parent = nullptr);

    void accept() override;

private:
    bool RunFieldSelection(FieldSelectionForm& form) override;
    bool RunFieldSequence(SetFieldSequenceForm& form) override;
    void TakeValues();
    void ShowState();

    TextExportSettingsForm& m_form;
    CodePage m_codePage;
    std::optional<DefinitionFileChoice<TextExportSettingsForm>> m_file;
    QComboBox* m_format;
    QCheckBox* m_headers;
    QComboBox* m_descFormat;
    QCheckBox* m_includeZone;
    QComboBox* m_zone;
    QCheckBox* m_scaleNames;
    QCheckBox* m_eachScale;
    QCheckBox* m_posCode;
    QComboBox* m_dataType;
    QPushButton* m_specifyFields;
};

class CEditTextExportsDlg final : public CSettingsListDlg, private ITextExportSettingsUi {
    Q_OBJECT
public:
    CEditTextExportsDlg(EditTextExportsForm& form, CodePage codePage, QWidget* parent = nullptr);

private:
    bool RunSettings(TextExportSettingsForm& form) override;
};

class CSelectTextExportDlg final
    : public CDefinitionPickerDlg<SelectTextExportForm, TextExportSettingsForm, CTextExportSettingsDlg> {
public:
    CSelectTextExportDlg(SelectTextExportForm& form, CodePage codePage, QWidget* parent = nullptr)
        : CDefinitionPickerDlg(form, codePage, "selectTextExportDialog", "Select Text Export", parent)
    {
    }
};

class CSelectTextImportDlg final
    : public CDefinitionPickerDlg<SelectTextImportForm, TextImportSettingsForm, CTextImportSettingsDlg> {
public:
    CSelectTextImportDlg(SelectTextImportForm& form, CodePage codePage, QWidget* parent = nullptr)
        : CDefinitionPickerDlg(form, codePage, "selectTextImportDialog", "Select Text Import", parent)
    {
    }
};

class QtTextExportWindows final : public ITextExportWindows {
public:
    QtTextExportWindows(std::function<CodePage()> codePage, QWidget* parent)
        : m_codePage(std::move(codePage)), m_parent(parent)
    {
    }

    bool RunImportList(EditTextImportsForm& form) override;
    bool RunExportList(EditTextExportsForm& form) override;
    bool RunSelectExport(SelectTextExportForm& form) override;
    bool RunSelectImport(SelectTextImportForm& form) override;

private:
    std::function<CodePage()> m_codePage;
    QWidget* m_parent;
};

}  // namespace varnel
