/*
 * Makes and removes a sale's two scheduler timers. CreateSaleTasks builds one TaskSpec for the
 * start timer and one for the end timer. A custom schedule keeps the existing task's calendar, and
 * any other schedule computes one with SaleCalendar. After both are created, the user may edit
 * custom calendars, and then the calendars are read back into the sale's start and end. Any
 * failing step goes through Unmade, which deletes both timers and clears m_createTasks, so a sale
 * keeps both timers or none. The one exception is two timers written but not set going.
 * DeleteSaleTask and DeleteSaleTasks remove timers, and the user is told of any that remain.
 */
#include "tools/SaleTasks.h"

#include "platform/LocalTime.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

#include <array>
#include <charconv>

namespace varnel {
namespace {

// Index 0 is Sunday; the weekly calendar names each set flag by its position here.
constexpr std::array<const char*, 7> kDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Seconds are always written as 00, so 08:05:42 becomes 08:05:00.
std::string Clock(const DateTimeParts& at) { return FormatText("%02d:%02d:00", at.hour, at.minute); }

std::string DateOf(const DateTimeParts& at) { return FormatText("%04d-%02d-%02d", at.year, at.month, at.day); }

// The calendar's date and time of day ("2024-06-01 08:00:00", or "*-*-*" for `today`); none when it
// names no single start.
std::optional<COleDateTime> CalendarStart(const std::string& calendar, const DateTimeParts& today)
{
    // The calendar is split at the last blank. For "Mon,Fri *-*-* 08:00:00" the time is "08:00:00"
    // and the date is "Mon,Fri *-*-*", which ends with *-*-* and so takes today's date.
    const std::size_t blank = calendar.rfind(' ');
    if (blank == std::string::npos) return std::nullopt;
    const std::string time = calendar.substr(blank + 1);
    const std::string date = calendar.substr(0, blank);
    DateTimeParts parts = today;
    parts.second = 0;
    if (std::sscanf(time.c_str(), "%d:%d", &parts.hour, &parts.minute) != 2) return std::nullopt;
    // An explicit date must be exactly 10 characters: "2024-6-1" parses but is refused.
    if (!date.ends_with("*-*-*") &&
        (std::sscanf(date.c_str(), "%d-%d-%d", &parts.year, &parts.month, &parts.day) != 3 || date.size() != 10))
        return std::nullopt;
    const auto value = PartsToOleDate(parts);
    if (!value) return std::nullopt;
    return COleDateTime{*value, DateTimeStatus::Valid};
}

// A custom timer keeps the calendar it has; a new one starts as once, now.
std::string CustomCalendar(ITaskScheduler& tasks, const std::string& name, const DateTimeParts& now)
{
    // An existing task whose info cannot be read falls through to a new one-time calendar at now.
    if (tasks.TaskExists(name))
        if (const auto info = tasks.GetTaskInfo(name)) return info->calendar;
    return DateOf(now) + " " + Clock(now);
}

// The task's units hold what was asked of them, though it may not have been set going.
bool IsWritten(ITaskScheduler& tasks, const std::string& name, const TaskSpec& spec)
{
    // The whole spec read back is compared, so a task written only in part counts as not written.
    const auto written = tasks.GetTaskInfo(name);
    return written && *written == spec;
}

// Timers that cannot all run are none: one left alone would run half of the sale.
SaleTasksOutcome Unmade(ITaskScheduler& tasks, CSaleWizSale& sale, const std::string& reason)
{
    (void)DeleteSaleTasks(tasks, sale.m_name);
    // The sale is recorded as having no timers, whatever DeleteSaleTasks managed to remove.
    sale.m_createTasks = 0;
    return {kMsgSaleTasksFailed, FormatMessage(kMsgSaleTimersNotMade, sale.m_name.c_str(), reason.c_str())};
}

}  // namespace

std::string SaleEndTaskName(const std::string& sale) { return sale + "_End"; }

std::optional<std::string> SaleCalendar(std::uint32_t scheduleType, const COleDateTime& at, const WeekdayFlags& days)
{
    if (at.status != DateTimeStatus::Valid) return std::nullopt;
    const auto parts = OleDateToParts(at.value);
    if (!parts) return std::nullopt;
    switch (static_cast<ScheduleType>(scheduleType)) {
    case ScheduleType::OneTime: return DateOf(*parts) + " " + Clock(*parts);
    case ScheduleType::Daily: return "*-*-* " + Clock(*parts);
    case ScheduleType::Weekly: {
        std::string names;
        for (std::size_t day = 0; day < days.size(); ++day)
            if (days[day] != 0) names += (names.empty() ? "" : ",") + std::string(kDayNames[day]);
        if (names.empty()) return std::nullopt;
        return names + " *-*-* " + Clock(*parts);
    }
    default: return std::nullopt;
    }
}

SaleTasksOutcome CreateSaleTasks(const SaleTaskSite& site, CSaleWizSale& sale)
{
    const DateTimeParts now = ToLocalParts(site.clock.WallNow());
    const bool custom = sale.m_scheduleType == static_cast<std::uint32_t>(ScheduleType::Custom);
    struct Timer {
        std::string name;
        const char* run;
        COleDateTime* at;
        const WeekdayFlags* days;
    };
    // The start timer passes "1" and the end timer "0" to vrnctl. The pointers into the sale let
    // the last loop write the read-back times into m_start and m_end.
    const std::array<Timer, 2> timers{Timer{sale.m_name, "1", &sale.m_start, &sale.m_startDays},
                                      Timer{SaleEndTaskName(sale.m_name), "0", &sale.m_end, &sale.m_endDays}};
    // Why timers written whole were not set going; how many were.
    std::string notGoing;
    std::size_t going = 0;
    for (const Timer& timer : timers) {
        TaskSpec spec{site.controlProgram, {"--sale", site.database, timer.run, sale.m_name}, site.siteDirectory,
                      kSaleTaskComment, {}};
        if (custom) {
            spec.calendar = CustomCalendar(site.tasks, timer.name, now);
        } else {
            const auto calendar = SaleCalendar(sale.m_scheduleType, *timer.at, *timer.days);
            // A schedule with no calendar stops before the second timer, and Unmade removes a
            // first timer already made.
            if (!calendar) return Unmade(site.tasks, sale, std::string(GetMessageText(kMsgSaleScheduleNamesNoTime)));
            spec.calendar = *calendar;
        }
        if (const Result<void> created = site.tasks.CreateTask(timer.name, spec); created) {
            ++going;
        } else {
            // A failed create that still left the task exactly as asked counts as written but not
            // going. Anything else aborts.
            if (!IsWritten(site.tasks, timer.name, spec)) return Unmade(site.tasks, sale, created.GetError().message);
            if (notGoing.empty()) notGoing = created.GetError().message;
        }
    }
    if (!notGoing.empty()) {
        // With one timer going and the other not, the going one would run half a sale, so both are
        // removed.
        if (going != 0) return Unmade(site.tasks, sale, notGoing);
        // Both stay written, whole but not enabled: they never run, and the sale is kept as one without
        // timers until they are made again.
        sale.m_createTasks = 0;
        return {kMsgSaleTasksFailed, FormatMessage(kMsgSaleTimersNotActive, sale.m_name.c_str(), notGoing.c_str())};
    }
    // The user edits only after both timers exist, and a cancel keeps that task's calendar.
    if (custom && site.askCalendar) {
        for (const Timer& timer : timers) {
            const auto current = site.tasks.GetTaskInfo(timer.name);
            if (!current) return Unmade(site.tasks, sale, current.GetError().message);
            const auto asked = site.askCalendar(timer.name, current->calendar);
            if (!asked) continue;
            if (const Result<void> edited = site.tasks.EditTask(timer.name, *asked); !edited)
                return Unmade(site.tasks, sale, edited.GetError().message);
        }
    }
    for (const Timer& timer : timers) {
        const auto info = site.tasks.GetTaskInfo(timer.name);
        if (!info) return Unmade(site.tasks, sale, info.GetError().message);
        // A calendar that names no single start, such as a weekly one, leaves the sale's time as
        // it was. A daily one at 08:00 sets today's date at 08:00.
        if (const auto start = CalendarStart(info->calendar, now)) *timer.at = *start;
    }
    return {};
}

Result<bool> DeleteSaleTask(ITaskScheduler& tasks, const std::string& task)
{
    // A missing timer is not an error: the answer is false.
    if (!tasks.TaskExists(task)) return false;
    if (Result<void> deleted = tasks.DeleteTask(task); !deleted)
        return MakeError(deleted.GetError().code, task + ": " + deleted.GetError().message, deleted.GetError().osError);
    return true;
}

bool DeleteSaleTasks(ITaskScheduler& tasks, const std::string& sale)
{
    std::string left;
    // Each timer is tried even if the first fails, and their error texts are joined on new lines.
    for (const std::string& task : {sale, SaleEndTaskName(sale)})
        if (const Result<bool> deleted = DeleteSaleTask(tasks, task); !deleted)
            left += (left.empty() ? "" : "\n") + deleted.GetError().message;
    if (left.empty()) return true;
    ShowFormattedMessage(kMsgSaleTimersLeft, FormatMessage(kMsgSaleTimersLeft, sale.c_str(), left.c_str()),
                         MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

}  // namespace varnel
