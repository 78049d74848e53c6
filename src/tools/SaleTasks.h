// A sale's two timers: "<sale>" starts it at its start and "<sale>_End" ends it at its end, each
// running `vrnctl --sale <database> 1|0 <sale>` in the site's directory.
#pragma once

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/TaskScheduler.h"
#include "tools/SaleWizSale.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace varnel {

constexpr MessageId kMsgSaleTasksFailed = 31494;
constexpr MessageId kMsgSaleTaskStartDeleted = 31485;
constexpr MessageId kMsgSaleTaskEndDeleted = 31486;
constexpr MessageId kMsgSaleTimersLeft = 90856;
constexpr MessageId kMsgSaleStartedTimerLeft = 90857;
constexpr MessageId kMsgSaleEndedTimerLeft = 90858;
constexpr MessageId kMsgSaleTimersNotActive = 91071;
constexpr MessageId kMsgSaleTimersNotMade = 91072;
constexpr MessageId kMsgSaleScheduleNamesNoTime = 91073;
inline constexpr const char* kSaleTaskComment = "This task is generated automatically by Varnel. Please do not delete.";

std::string SaleEndTaskName(const std::string& sale);

// The calendar of a one-time ("2024-06-01 08:00:00"), daily ("*-*-* 08:00:00") or weekly
// ("Mon,Fri *-*-* 08:00:00") timer at the date-time's hour and minute; none for a custom schedule,
// a weekly one without days, or a date-time that names no date.
std::optional<std::string> SaleCalendar(std::uint32_t scheduleType, const COleDateTime& at, const WeekdayFlags& days);

struct SaleTaskSite {
    ITaskScheduler& tasks;
    const IClock& clock;
    std::string controlProgram;  // vrnctl's path
    std::string siteDirectory;
    std::string database;        // the open database's path
    // A custom schedule's calendar asked of the user for the task, starting from its current one;
    // none when the user cancels (the task keeps what it has).
    std::function<std::optional<std::string>(const std::string& task, const std::string& current)> askCalendar;
};

// What making a sale's timers came to: 0, or 31494 with what the user is told (why, and what to do).
struct SaleTasksOutcome {
    MessageId result = 0;
    std::string text;
};

// Makes or updates both timers, then reads their calendars back into the sale's start and end where
// they name a date and time. The two are made whole or not at all: where both are written but cannot
// be set going (no user manager runs) they stay written, not active (91071); after any other failure
// no timer of the sale is left (91072). A sale whose timers do not run is kept without them.
SaleTasksOutcome CreateSaleTasks(const SaleTaskSite& site, CSaleWizSale& sale);

// Deletes the timer when there is one: true when it deleted one, false when there was none; an error,
// its text naming the timer, when it remains.
Result<bool> DeleteSaleTask(ITaskScheduler& tasks, const std::string& task);

// Deletes both timers, each on its own, and names to the user (90856) those that remain, with why: a
// timer left behind runs the sale again. True when neither remains.
bool DeleteSaleTasks(ITaskScheduler& tasks, const std::string& sale);

}  // namespace varnel
