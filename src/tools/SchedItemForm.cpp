/*
 * Holds the editable copy of one schedule item while its dialog is open. The constructor splits
 * the item into fields: a date, a time, window times, the interval as day, hour and minute texts,
 * choices and a duplicate of the operation. Toggles and choosers change only this copy, and some
 * of them prompt the user. Accept checks the interval texts and stores their numbers; ApplyTo then
 * writes everything back and moves the operation into the item. ApplyTo relies on numbers that
 * only a successful Accept sets.
 */
#include "tools/SchedItemForm.h"

#include "app/MainFrame.h"
#include "platform/NumberEntry.h"
#include "platform/UserPrompt.h"
#include "settings/SettingsMessages.h"
#include "tools/SchedOps.h"
#include "tools/ScheduleItem.h"

#include <cmath>

namespace varnel {
namespace {

constexpr std::uint32_t kMaxDays = 99999;
constexpr std::uint32_t kMaxHours = 23;
constexpr std::uint32_t kMaxMinutes = 59;

DateTimeParts PartsOf(const COleDateTime& date) { return OleDateToParts(date.value).value_or(DateTimeParts{}); }

DateTimeParts DateOnly(DateTimeParts parts)
{
    parts.hour = parts.minute = parts.second = 0;
    return parts;
}

// 1899-12-30 is day zero of an OLE date, so the result converts to the time of day alone, as a
// fraction of a day.
DateTimeParts TimeOnly(const DateTimeParts& parts) { return {1899, 12, 30, parts.hour, parts.minute, parts.second}; }

// Parts that do not form a date convert to 0.0.
double DaysOf(const DateTimeParts& parts) { return PartsToOleDate(parts).value_or(0.0); }

}  // namespace

SchedItemForm::SchedItemForm(const CScheduleItem& item, const CMainFrame& frame, Choosers choosers)
    : m_name(item.m_name), m_date(DateOnly(PartsOf(item.m_nextRun))), m_time(TimeOnly(PartsOf(item.m_nextRun))),
      m_enabled(item.m_enabled != 0), m_repeat(item.m_repeat != 0), m_deleteWhenFinished(item.m_deleteWhenFinished != 0),
      m_logErrors(item.m_logErrorsToFile != 0), m_windowStart(TimeOnly(PartsOf(item.m_windowStart))),
      m_windowEnd(TimeOnly(PartsOf(item.m_windowEnd))), m_errorLogFile(item.m_errorLogFile),
      m_databaseChoice(item.m_databaseChoice), m_database(item.m_database), m_state(item.m_state), m_frame(frame),
      m_choosers(std::move(choosers)), m_operation(CSchedOp::Duplicate(item.m_operation.get())),
      m_hasDepartments(!frame.Departments().GetDepartments().empty())
{
    // The interval is rounded to whole seconds, and a non-finite one counts as 0. Its sign is
    // dropped. For example, 1.5 days gives 129600 s, which becomes "1" day, "12" hours and "0"
    // minutes. Leftover seconds are not shown.
    const long long seconds =
        std::isfinite(item.m_interval.days) ? std::llround(std::fabs(item.m_interval.days) * kSecondsPerDay) : 0;
    // Days are capped at 99999, the most that Accept lets back in.
    m_days = std::to_string(std::min<long long>(seconds / kSecondsPerDay, kMaxDays));
    m_hours = std::to_string(seconds % kSecondsPerDay / 3600);
    m_minutes = std::to_string(seconds % 3600 / 60);
    // A department choice with no departments to choose from falls back to the current database.
    if (!m_hasDepartments && m_databaseChoice == CScheduleItem::Department) {
        m_databaseChoice = CScheduleItem::CurrentDatabase;
        m_database.clear();
    }
}

SchedItemForm::~SchedItemForm() = default;

std::string SchedItemForm::ComboText(int code)
{
    static constexpr const char* kTexts[kOperationCount] = {
        "Execute batch file",
        "Read production data from scales",
        "Text file import",
        "Text file export",
        "Database (ODBC) import",
        "Save schedule and exit",
        "Compact database",
        "Compare scale vs. DB data",
        "Compare & Synchronize scale vs. DB data",
        "Update scale status log",
        "<Reserved - do not use>",
        "Delete all PLUs from database and scales",
        CLoadBuyTestOp::kName,
    };
    // Codes outside the table give an empty text.
    return code >= 0 && code < kOperationCount ? kTexts[code] : "";
}

std::string SchedItemForm::GetStatusText() const { return CScheduleItem::StateText(m_state); }

std::string SchedItemForm::GetLogFileText() const
{
    return m_errorLogFile.empty() ? std::string("No file selected!") : m_errorLogFile;
}

std::string SchedItemForm::GetDatabaseFileText() const
{
    return m_databaseChoice == CScheduleItem::DatabaseFile ? m_database : std::string();
}

std::string SchedItemForm::GetDepartmentText() const
{
    return m_databaseChoice == CScheduleItem::Department ? m_database : std::string();
}

bool SchedItemForm::IsResetEnabled() const
{
    return m_state == CScheduleItem::Done || m_state == CScheduleItem::Failed || m_state == CScheduleItem::Retrying;
}

bool SchedItemForm::IsOperationSettingsEnabled() const
{
    const int code = GetOperationCode();
    // These codes are the batch file, text import, text export, ODBC import and load-buy-test
    // operations in ComboText's table, the ones with settings to edit.
    return code == 0 || code == 2 || code == 3 || code == 4 || code == 12;
}

void SchedItemForm::ToggleEnabled()
{
    m_enabled = !m_enabled;
    // Enabling always resets the state to waiting, whatever it was before.
    m_state = m_enabled ? CScheduleItem::Waiting : CScheduleItem::Disabled;
}

void SchedItemForm::ToggleRepeat()
{
    m_repeat = !m_repeat;
    // Repeat and delete-when-finished exclude each other: turning either one on or off clears the
    // other.
    m_deleteWhenFinished = false;
}

void SchedItemForm::ToggleDeleteWhenFinished()
{
    m_deleteWhenFinished = !m_deleteWhenFinished;
    m_repeat = false;
}

void SchedItemForm::ToggleLogErrors()
{
    m_logErrors = !m_logErrors;
    // Only switching logging on asks for a file. Cancelling keeps the previous file name, which
    // may be empty.
    if (m_logErrors) ChooseLogFile();
}

void SchedItemForm::ChooseLogFile()
{
    FileRequest request;
    request.kind = FileRequest::Kind::Save;
    request.title = std::string(GetMessageText(kMsgSelectLogFile));
    request.defaultExtension = "txt";
    request.fileName = m_errorLogFile.empty() ? std::string("*.txt") : m_errorLogFile;
    request.filter = "Text Files (*.txt) |*.txt|All Files (*.*)|*.*||";
    if (const std::optional<std::string> chosen = AskFileName(request)) m_errorLogFile = *chosen;
}

bool SchedItemForm::ResetStatus(const COleDateTime& now)
{
    m_state = CScheduleItem::Waiting;
    // The chosen date, at midnight, is compared with the start of today. A run set for today
    // counts as still to come; only an earlier day asks for a new time. The state is set to
    // waiting in both cases.
    if (DaysOf(m_date) >= std::floor(now.value)) return false;
    ShowMessage(kMsgSetNewExecutionTime);
    return true;
}

void SchedItemForm::EditOperationSettings()
{
    if (m_operation && IsOperationSettingsEnabled()) (void)m_operation->Edit();
}

bool SchedItemForm::ChooseOperation(int code)
{
    const int old = GetOperationCode();
    if (code == old) return true;
    // Leaving code 1 never asks for confirmation. A refusal changes nothing and returns false.
    if (m_operation && old != 1 &&
        ShowMessage(kMsgDeleteOperationSettings, MessageButtons::OkCancel, MessageIcon::Question) != MessageAnswer::Ok)
        return false;
    m_operation.reset();
    // The definition-based operations come only from `pickDefinition`. Without a chooser, or when
    // it gives nothing, the form has no operation and Accept will refuse it.
    if (code == 2 || code == 3 || code == 4) {
        if (m_choosers.pickDefinition) m_operation = m_choosers.pickDefinition(code);
        return true;
    }
    m_operation = CSchedOp::Create(code);
    // The batch file and load-buy-test operations open their settings as soon as they are chosen.
    if (m_operation && (code == 0 || code == 12)) (void)m_operation->Edit();
    return true;
}

void SchedItemForm::UseCurrentDatabase()
{
    m_databaseChoice = CScheduleItem::CurrentDatabase;
    m_database.clear();
}

void SchedItemForm::ChooseDatabaseFile()
{
    const CMainFrame::DatabaseFileFilter filter = m_frame.GetOpenDatabaseFileFilter();
    FileRequest request;
    request.kind = FileRequest::Kind::Open;
    request.title = "Select Database File";
    request.defaultExtension = filter.extension;
    // A path is offered only when it belongs to a database file choice; otherwise the filter's
    // pattern is shown.
    request.fileName = m_databaseChoice == CScheduleItem::DatabaseFile && !m_database.empty() ? m_database : filter.pattern;
    request.filter = filter.filter;
    if (const std::optional<std::string> chosen = AskFileName(request)) {
        m_databaseChoice = CScheduleItem::DatabaseFile;
        m_database = *chosen;
    }
}

void SchedItemForm::ChooseDepartment()
{
    if (!m_choosers.chooseDepartment) return;
    const std::string current = m_databaseChoice == CScheduleItem::Department ? m_database : std::string();
    // An empty or cancelled answer keeps the current choice.
    if (const std::optional<std::string> chosen = m_choosers.chooseDepartment(current); chosen && !chosen->empty()) {
        m_databaseChoice = CScheduleItem::Department;
        m_database = *chosen;
    }
}

bool SchedItemForm::Accept()
{
    if (!m_operation) {
        ShowMessage(kMsgOperationRequired);
        return false;
    }
    // Names that are too long are cut to the limit rather than refused.
    if (m_name.size() > CScheduleItem::kMaxNameLength) m_name.resize(CScheduleItem::kMaxNameLength);
    // Each text must read as a number within its range. The first failure stops Accept and leaves
    // the stored numbers as they were.
    const auto days = ReadNumberInRange(m_days, 0, kMaxDays);
    if (!days) return false;
    const auto hours = ReadNumberInRange(m_hours, 0, kMaxHours);
    if (!hours) return false;
    const auto minutes = ReadNumberInRange(m_minutes, 0, kMaxMinutes);
    if (!minutes) return false;
    m_daysValue = *days;
    m_hoursValue = *hours;
    m_minutesValue = *minutes;
    return true;
}

void SchedItemForm::ApplyTo(CScheduleItem& item)
{
    item.m_name = m_name;
    DateTimeParts next = m_date;
    next.hour = m_time.hour;
    next.minute = m_time.minute;
    next.second = m_time.second;
    item.m_nextRun = COleDateTime{DaysOf(next)};
    item.m_enabled = m_enabled ? 1 : 0;
    item.m_repeat = m_repeat ? 1 : 0;
    item.m_deleteWhenFinished = m_deleteWhenFinished ? 1 : 0;
    item.m_logErrorsToFile = m_logErrors ? 1 : 0;
    // For example, 2 days, 3 hours and 15 minutes come to 172800 + 10800 + 900 = 184500 s, which
    // is stored as 2.1354 days.
    const long long seconds = static_cast<long long>(m_daysValue) * kSecondsPerDay + m_hoursValue * 3600LL + m_minutesValue * 60LL;
    item.m_interval = {static_cast<double>(seconds) / static_cast<double>(kSecondsPerDay)};
    item.m_windowStart = COleDateTime{DaysOf(TimeOnly(m_windowStart))};
    item.m_windowEnd = COleDateTime{DaysOf(TimeOnly(m_windowEnd))};
    item.m_errorLogFile = m_errorLogFile;
    item.m_databaseChoice = m_databaseChoice;
    item.m_database = m_database;
    item.m_state = m_state;
    // The form's operation is left empty, so a second ApplyTo would give the item no operation.
    item.m_operation = std::move(m_operation);
}

}  // namespace varnel
