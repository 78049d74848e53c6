// The text import definitions' windows on screen:
//
//   CTextImportSettingsDlg  "Text File Import Settings" over TextImportSettingsForm: "name",
//                           "specifyFile", "fileAtRunTime", "selectFile", "filePath" (named only),
//                           "format", "operation", "descFormat", "dataType", "sendToScales",
//                           "includesZone", "posCode", "autoAssign", "oldDescLines" and its note
//                           "oldDescLinesNote" (where the site offers them)
//   CEditTextImportsDlg     "Edit Text Import Settings" over EditTextImportsForm
#pragma once

#include "platform/CodePage.h"
#include "settings/ui/SettingsListDlg.h"
#include "tools/EditTextImportsForm.h"
#include "tools/ui/DefinitionFileChoice.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;

namespace varnel {

class CTextImportSettingsDlg final : public QDialog {
    Q_OBJECT
public:
    CTextImportSettingsDlg(TextImportSettingsForm& form, CodePage codePage, QWidget* parent = nullptr);

    void accept() override;

private:
    void TakeValues();

    TextImportSettingsForm& m_form;
    std::optional<DefinitionFileChoice<TextImportSettingsForm>> m_file;
    QComboBox* m_format;
    QComboBox* m_operation;
    QComboBox* m_descFormat;
    QComboBox* m_dataType;
    QCheckBox* m_sendToScales;
    QCheckBox* m_includesZone;
    QCheckBox* m_posCode;
    QCheckBox* m_autoAssign;
    QCheckBox* m_oldDescLines = nullptr;
};

class CEditTextImportsDlg final : public CSettingsListDlg, private ITextImportSettingsUi {
    Q_OBJECT
public:
    CEditTextImportsDlg(EditTextImportsForm& form, CodePage codePage, QWidget* parent = nullptr);

private:
    bool RunSettings(TextImportSettingsForm& form) override;
};

}  // namespace varnel
