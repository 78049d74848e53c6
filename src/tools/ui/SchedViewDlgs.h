// The scheduler on screen: the schedule window of scheduler mode over SchedViewForm, and "Edit
// Scheduler Operation" over SchedItemForm. Object names:
//
//   CSchedView      scheduleList (Status, Next Run Time, Operation, Name), addButton, editButton,
//                   deleteButton, startStopButton, status
//   CSchedItemDlg   name, operation, operationSettings, description, date, time, enabled, repeat,
//                   deleteWhenFinished, days, hours, minutes, windowStart, windowEnd, logErrors,
//                   selectLogFile, logFile, currentDatabase, databaseFile, selectDatabaseFile,
//                   databaseFileName, department, selectDepartment, departmentName, status, resetStatus
#pragma once

#include "tools/SchedItemForm.h"
#include "tools/SchedViewForm.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QTreeWidget;

namespace varnel {

// The window's timer on a QTimer.
class QtSchedTimer final : public ISchedTimer {
public:
    explicit QtSchedTimer(std::function<void()> tick);
    bool Set(std::chrono::milliseconds after) override;
    void Kill() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

class CSchedView final : public QWidget {
    Q_OBJECT
public:
    // `editItem`: the item's dialog; `timer`: the window's timer (none: a QTimer calling OnTimer).
    CSchedView(CMainFrame& frame, CVrn3Doc& document, SchedViewForm::EditItem editItem,
               ISchedTimer* timer = nullptr, QWidget* parent = nullptr);
    ~CSchedView() override;

    SchedViewForm& Form() { return *m_form; }
    // Edit and Delete, on the selected row.
    bool AreEntryCommandsEnabled() const { return m_form->AreEntryCommandsEnabled(SelectedRow().has_value()); }
    // The rows anew, the selection kept where it can be.
    void Refresh();
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnStartStop();
    void OnTimer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Select(std::optional<std::size_t> row);
    std::optional<std::size_t> SelectedRow() const;
    void ShowState();
    void ShowItemButtons();

    std::unique_ptr<QtSchedTimer> m_ownTimer;
    std::unique_ptr<SchedViewForm> m_form;
    SchedViewForm::EditItem m_editItem;
    QTreeWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_delete;
    QPushButton* m_startStop;
    QLabel* m_status;
    bool m_shown = false;
};

class CSchedItemDlg final : public QDialog {
    Q_OBJECT
public:
    CSchedItemDlg(SchedItemForm& form, QWidget* parent = nullptr);

    void accept() override;

private:
    void ShowForm();
    void TakeFields();
    void TakeDatabaseChoice(int choice);

    SchedItemForm& m_form;
    QLineEdit* m_name;
    QComboBox* m_operation;
    QPushButton* m_operationSettings;
    QLabel* m_description;
    QDateEdit* m_date;
    QTimeEdit* m_time;
    QCheckBox* m_enabled;
    QCheckBox* m_repeat;
    QCheckBox* m_deleteWhenFinished;
    QLineEdit* m_days;
    QLineEdit* m_hours;
    QLineEdit* m_minutes;
    QTimeEdit* m_windowStart;
    QTimeEdit* m_windowEnd;
    QCheckBox* m_logErrors;
    QPushButton* m_selectLogFile;
    QLabel* m_logFile;
    QRadioButton* m_currentDatabase;
    QRadioButton* m_databaseFile;
    QPushButton* m_selectDatabaseFile;
    QLabel* m_databaseFileName;
    QRadioButton* m_department;
    QPushButton* m_selectDepartment;
    QLabel* m_departmentName;
    QLabel* m_status;
    QPushButton* m_resetStatus;
    QList<QWidget*> m_repeatControls;
};

// The item's dialog as the view's EditItem: the form on the item, OK takes it over.
SchedViewForm::EditItem SchedItemEditor(CMainFrame& frame, SchedItemForm::Choosers choosers, QWidget* parent);

}  // namespace varnel
