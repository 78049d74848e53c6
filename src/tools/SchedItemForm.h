// "Edit Scheduler Operation": one schedule item's name, operation, next run, repeat inside a daily
// window, error log and database, edited on copies (the operation too, so Cancel changes nothing).
//
//   Enable?                         state 0 when set, 3 when cleared
//   Repeat? / Delete when finished? each clears the other; Repeat? is disabled while the other is set
//   Reset Status (states 1, 2, 4)   state 0; 61325 when the date shown has passed
//   Operation                       another code deletes the settings after 61320 (OK/Cancel) unless
//                                   the old code is 1; codes 0 and 12 open their settings at once,
//                                   2, 3 and 4 pick one of the user's definitions
//   OK                              61323 without an operation; name at most 30 characters, days
//                                   0-99999, hours 0-23, minutes 0-59
#pragma once

#include "platform/Messages.h"
#include "platform/OleDate.h"
#include "tools/SchedOp.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace varnel {

class CMainFrame;
class CScheduleItem;

inline constexpr MessageId kMsgDeleteOperationSettings = 61320;
inline constexpr MessageId kMsgOperationRequired = 61323;
inline constexpr MessageId kMsgSetNewExecutionTime = 61325;

class SchedItemForm {
public:
    struct Choosers {
        // "Select Department" over the frame's departments: the name chosen; none on Cancel.
        std::function<std::optional<std::string>(const std::string& current)> chooseDepartment;
        // A copy of one of the user's text import (2), text export (3) or database import (4)
        // definitions; none on Cancel.
        std::function<std::unique_ptr<CSchedOp>(int code)> pickDefinition;
    };
    static constexpr int kOperationCount = 13;

    SchedItemForm(const CScheduleItem& item, const CMainFrame& frame, Choosers choosers);
    ~SchedItemForm();
    SchedItemForm(const SchedItemForm&) = delete;
    SchedItemForm& operator=(const SchedItemForm&) = delete;

    // The operation combo's texts in code order.
    static std::string ComboText(int code);

    // The copies the dialog's controls exchange.
    std::string m_name;
    DateTimeParts m_date;  // the next run's date
    DateTimeParts m_time;  // and its time of day
    bool m_enabled = false;
    bool m_repeat = false;
    bool m_deleteWhenFinished = false;
    bool m_logErrors = false;
    std::string m_days, m_hours, m_minutes;
    DateTimeParts m_windowStart;
    DateTimeParts m_windowEnd;
    std::string m_errorLogFile;
    std::uint16_t m_databaseChoice = 0;
    std::string m_database;
    std::uint16_t m_state = 3;

    // What the controls show and offer.
    int GetOperationCode() const { return m_operation ? m_operation->GetOpType() : -1; }
    std::string GetDescription() const { return m_operation ? m_operation->GetDescription() : std::string(); }
    std::string GetStatusText() const;
    std::string GetLogFileText() const;
    std::string GetDatabaseFileText() const;
    std::string GetDepartmentText() const;
    bool IsResetEnabled() const;
    bool AreRepeatControlsEnabled() const { return m_repeat; }
    bool IsRepeatCheckEnabled() const { return !m_deleteWhenFinished; }
    bool IsOperationSettingsEnabled() const;
    bool IsLogFileButtonEnabled() const { return m_logErrors; }
    bool IsDatabaseFileButtonEnabled() const { return m_databaseChoice == 1; }
    bool IsDepartmentButtonEnabled() const { return m_databaseChoice == 2; }
    const CMainFrame& Frame() const { return m_frame; }
    // Without departments the department choice is hidden.
    bool HasDepartments() const { return m_hasDepartments; }

    void ToggleEnabled();
    void ToggleRepeat();
    void ToggleDeleteWhenFinished();
    // Setting the flag opens the log file chooser at once.
    void ToggleLogErrors();
    void ChooseLogFile();
    // True when the date must be set anew (61325 shown): the dialog then moves the focus to it.
    bool ResetStatus(const COleDateTime& now);
    void EditOperationSettings();
    // The operation of the combo's code; false when the user kept the old one (the combo goes back).
    bool ChooseOperation(int code);
    void UseCurrentDatabase();
    // The choosers; Cancel leaves the choice as it was.
    void ChooseDatabaseFile();
    void ChooseDepartment();
    // OK: false, having said why, while something is missing or out of range.
    bool Accept();
    // The copies into the item (the operation replaces the item's).
    void ApplyTo(CScheduleItem& item);

private:
    const CMainFrame& m_frame;
    Choosers m_choosers;
    std::unique_ptr<CSchedOp> m_operation;
    bool m_hasDepartments = false;
    std::uint32_t m_daysValue = 0, m_hoursValue = 0, m_minutesValue = 0;  // read by Accept
};

}  // namespace varnel
