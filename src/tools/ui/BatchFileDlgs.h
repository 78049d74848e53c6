// The batch file windows on screen:
//
//   CLoadBatchFileDlg        "Load Batch File": the file ("path", "browse" opens the open-file dialog
//                            for "*.bch") and the "Batch Load Options": "viewContents" ("View file
//                            contents?"), "transmit" ("Transmit data to scales?"); OK only with an
//                            existing file
//   CBatchContentsDlg        "Batch File Contents" over BatchRecordsForm: "list" (Import?,
//                            Operation, Data, Record ID), "include", "exclude", "selectAll"
//   CBatchDeptContentsDlg    "Batch File Contents - Departments" over BatchDepartmentsForm: "list"
//                            (Import?, Department, No. Records), "include", "exclude", "selectAll",
//                            "viewRecords"
//   QtBatchFileWindows       the three, for the load command and the scheduler's batch operation
#pragma once

#include "app/BatchFileCommand.h"
#include "tools/BatchContentsForms.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace varnel {

class CLoadBatchFileDlg final : public QDialog {
    Q_OBJECT
public:
    CLoadBatchFileDlg(const BatchLoadChoice& start, bool viewDisabled, QWidget* parent = nullptr);

    BatchLoadChoice GetChoice() const;
    void accept() override;

private:
    void Browse();

    QLineEdit* m_path;
    QCheckBox* m_viewContents;
    QCheckBox* m_transmit;
};

class CBatchContentsDlg final : public QDialog {
    Q_OBJECT
public:
    CBatchContentsDlg(BatchRecordsForm& form, QWidget* parent = nullptr);

private:
    void Apply(void (BatchRecordsForm::*change)());
    void TakeSelection();
    void ShowRows();

    BatchRecordsForm& m_form;
    QTableWidget* m_list;
    std::array<QPushButton*, 2> m_choiceButtons{};  // "&Include" and "&Exclude"
};

class CBatchDeptContentsDlg final : public QDialog {
    Q_OBJECT
public:
    // `viewRecords` runs the record window on copies of a section's entries: true on OK.
    CBatchDeptContentsDlg(BatchDepartmentsForm& form,
                          std::function<bool(std::vector<CBatchRecordEntry>&)> viewRecords,
                          QWidget* parent = nullptr);

private:
    void Apply(void (BatchDepartmentsForm::*change)());
    void ViewRecords();
    void TakeSelection();
    void ShowRows();

    BatchDepartmentsForm& m_form;
    std::function<bool(std::vector<CBatchRecordEntry>&)> m_viewRecords;
    QTableWidget* m_list;
    std::array<QPushButton*, 2> m_choiceButtons{};  // "&Include" and "&Exclude"
    QPushButton* m_viewButton;
};

class QtBatchFileWindows final : public IBatchFileWindows {
public:
    explicit QtBatchFileWindows(QWidget* parent) : m_parent(parent) {}

    std::optional<BatchLoadChoice> ChooseBatchFile(const BatchLoadChoice& start, bool viewDisabled) override;
    bool EditRecordContents(std::vector<CBatchRecordEntry>& records) override;
    bool EditDepartmentContents(std::vector<CBatchFileInfo>& sections) override;

private:
    QWidget* m_parent;
};

}  // namespace varnel
