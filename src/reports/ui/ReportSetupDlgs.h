// The report setup dialogs on screen, each over its form (ReportSetupForm.h) with its controls named
// by their ids; OK applies the form and closes only when it took the entries.
//
//   CPluProdReportDlg    179 "Setup PLU Production Report"
//   CPeriodReportDlg     181 "Daily/Weekly Production Report"
//   CScaleReportDlg      199 "Setup Production Report"
//   COperatorReportDlg   200 "Setup Operator Production Report"
//   CDeptGroupReportDlg  255 "Department & Group Production Report"
//   CPluListReportDlg    337 "PLU List Report"
#pragma once

#include "reports/ReportSetupForm.h"
#include "reports/ui/ReportSetupWidgets.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QComboBox;

namespace varnel {

class CPluProdReportDlg final : public QDialog {
    Q_OBJECT
public:
    CPluProdReportDlg(PluProdReportForm& form, CodePage codePage, QWidget* parent = nullptr);
    void accept() override;

private:
    PluProdReportForm& m_form;
    std::unique_ptr<ReportDateEdits> m_dates;
    QComboBox* m_sort;
};

class CPeriodReportDlg final : public QDialog {
    Q_OBJECT
public:
    CPeriodReportDlg(PeriodReportForm& form, CodePage codePage, QWidget* parent = nullptr);
    ~CPeriodReportDlg() override;
    void accept() override;

private:
    void ShowMode();
    void ShowGroups();

    PeriodReportForm& m_form;
    CodePage m_codePage;
    std::unique_ptr<ReportDateEdits> m_dates;
    QButtonGroup* m_modes;
    std::unique_ptr<PluEntryEdit> m_single;
    std::unique_ptr<PluEntryEdit> m_from;
    std::unique_ptr<PluEntryEdit> m_to;
    QComboBox* m_department;
    QComboBox* m_groupDepartment;
    QComboBox* m_group;
};

class CScaleReportDlg final : public QDialog {
    Q_OBJECT
public:
    CScaleReportDlg(ScaleReportForm& form, CodePage codePage, QWidget* parent = nullptr);
    void accept() override;

private:
    ScaleReportForm& m_form;
    std::unique_ptr<ReportDateEdits> m_dates;
};

class COperatorReportDlg final : public QDialog {
    Q_OBJECT
public:
    COperatorReportDlg(OperatorReportForm& form, CodePage codePage, QWidget* parent = nullptr);
    void accept() override;

private:
    OperatorReportForm& m_form;
    std::unique_ptr<ReportDateEdits> m_dates;
};

class CDeptGroupReportDlg final : public QDialog {
    Q_OBJECT
public:
    CDeptGroupReportDlg(DeptGroupReportForm& form, CodePage codePage, QWidget* parent = nullptr);
    void accept() override;

private:
    DeptGroupReportForm& m_form;
    std::unique_ptr<ReportDateEdits> m_dates;
};

class CPluListReportDlg final : public QDialog {
    Q_OBJECT
public:
    CPluListReportDlg(PluListReportForm& form, CodePage codePage, QWidget* parent = nullptr);
    void accept() override;

private:
    PluListReportForm& m_form;
};

}  // namespace varnel
