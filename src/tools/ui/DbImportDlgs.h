// The database import definitions' windows on screen, their controls named by their ids:
//
//   CDbImportSettingsDlg         "Database Import Settings" over DbImportSettingsForm: name "1004"
//                                (named only), "1451" ODBC Data Source, "1453" connect string, "1460"
//                                Browse..., "1454" MDB File, "1270" Select File, "1459" the file, "1455"
//                                PLUs, "1456" Price Changes, "1457" Extra Messages, "1458" Coupons,
//                                "1377" Send to scales?
//   CSelectDataSourceDlg         "Select Data Source": the data sources "Browse..." offers ("1003")
//   CEditDbImportSettingsDlg     "Edit Database Import Settings" over EditDbImportSettingsForm (the
//                                settings list's controls, SettingsListDlg.h)
//   CSelectDbImportDlg           "Select Database Import" over SelectDbImportForm (the picker's
//                                controls, DefinitionPickerDlg.h)
//   QtDbImportWindows            these, for ToolImportExport and the scheduler's operations
#pragma once

#include "platform/CodePage.h"
#include "settings/ui/SettingsListDlg.h"
#include "tools/ToolImportExport.h"
#include "tools/ui/DefinitionPickerDlg.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace varnel {

class CDbImportSettingsDlg final : public QDialog {
    Q_OBJECT
public:
    CDbImportSettingsDlg(DbImportSettingsForm& form, CodePage codePage, QWidget* parent = nullptr);

    void accept() override;

private:
    void TakeValues();
    void ShowState();

    DbImportSettingsForm& m_form;
    CodePage m_codePage;
    QLineEdit* m_name = nullptr;
    QRadioButton* m_odbc;
    QLineEdit* m_connect;
    QPushButton* m_browse;
    QRadioButton* m_mdbFile;
    QPushButton* m_selectFile;
    QLabel* m_file;
    QCheckBox* m_plus;
    QCheckBox* m_priceChanges;
    QCheckBox* m_extraMessages;
    QCheckBox* m_coupons;
    QCheckBox* m_sendToScales;
};

class CSelectDataSourceDlg final : public QDialog {
    Q_OBJECT
public:
    CSelectDataSourceDlg(const std::vector<OdbcDataSource>& sources, CodePage codePage, QWidget* parent = nullptr);

    std::optional<std::size_t> GetChosen() const { return m_chosen; }
    void accept() override;

private:
    QListWidget* m_list;
    std::optional<std::size_t> m_chosen;
};

class CEditDbImportSettingsDlg final : public CSettingsListDlg, private IDbImportSettingsUi {
    Q_OBJECT
public:
    CEditDbImportSettingsDlg(EditDbImportSettingsForm& form, CodePage codePage, QWidget* parent = nullptr);

private:
    bool RunSettings(DbImportSettingsForm& form) override;
};

class CSelectDbImportDlg final
    : public CDefinitionPickerDlg<SelectDbImportForm, DbImportSettingsForm, CDbImportSettingsDlg> {
public:
    CSelectDbImportDlg(SelectDbImportForm& form, CodePage codePage, QWidget* parent = nullptr);
};

class QtDbImportWindows final : public IDbImportWindows {
public:
    QtDbImportWindows(std::function<CodePage()> codePage, QWidget* parent)
        : m_codePage(std::move(codePage)), m_parent(parent)
    {
    }

    bool RunDbImportList(EditDbImportSettingsForm& form) override;
    bool RunSelectDbImport(SelectDbImportForm& form) override;
    // The short "Database Import Settings" of a schedule item's operation.
    bool RunSettings(DbImportSettingsForm& form);

private:
    std::function<CodePage()> m_codePage;
    QWidget* m_parent;
};

}  // namespace varnel
