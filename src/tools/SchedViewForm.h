// The scheduler window of scheduler mode: the schedule's rows (status, next run, operation, name),
// Add, Edit and Delete while the scheduler is idle, and Start/Stop. While it runs, its timer runs the
// due items every minute and resends undelivered data once more than 5 whole minutes passed since the
// last resend; a start from the command line sets the timer to 1 second once, and that first tick
// starts the scheduler.
//
//   idle    --Start: 20525 logged, due items run, timer 60 s-->  running ("ACTIVE")
//   running --Stop: timer killed, 20526 logged, 61321 shown-->   idle ("IDLE")
//   idle    --Start with a timer that cannot be set: 61322-->    idle
#pragma once

#include "platform/EntryCommands.h"
#include "platform/Messages.h"
#include "platform/OleDate.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

class CMainFrame;
class CScheduleItem;
class CScheduleList;
class CVrn3Doc;

inline constexpr MessageId kMsgSchedulerHalted = 61321;
inline constexpr MessageId kMsgTimerNotStarted = 61322;
inline constexpr MessageId kMsgDeleteScheduleItem = 61324;

// The window's timer (id 4): set to fire after a while, or killed. Set answers false when the timer
// could not be set.
class ISchedTimer {
public:
    virtual ~ISchedTimer() = default;
    virtual bool Set(std::chrono::milliseconds after) = 0;
    virtual void Kill() = 0;
};

class SchedViewForm {
public:
    static constexpr std::chrono::milliseconds kTickInterval{60000};
    static constexpr std::chrono::milliseconds kFirstTickAfterStart{1000};

    struct Row {
        std::string status;
        std::string nextRun;
        std::string operation;
        std::string name;
    };
    // The item's dialog on an item: true on OK (the item then holds what was set).
    using EditItem = std::function<bool(CScheduleItem& item)>;

    SchedViewForm(CMainFrame& frame, CVrn3Doc& document, ISchedTimer& timer);

    // The first showing: items that have not chosen a database take the current one; with the run
    // switch the timer fires after 1 second and its tick starts the scheduler.
    void OnInitialUpdate();

    std::vector<Row> GetRows() const;
    std::string GetStatusText() const;
    std::string GetStartStopText() const;
    // Add, Edit and Delete are offered only while the scheduler is idle; Edit and Delete act on the
    // selected row and are off without one as well (EntryCommands.h).
    bool AreItemCommandsEnabled() const { return !m_running; }
    bool AreEntryCommandsEnabled(bool rowSelected) const
    {
        return IsEntryCommandEnabled(rowSelected, AreItemCommandsEnabled());
    }

    // A new item through the dialog, asked again while its name is empty; the row of the item added.
    std::optional<std::size_t> Add(const EditItem& edit);
    // The item of the row through the dialog; whether it was changed.
    bool Edit(std::size_t row, const EditItem& edit);
    // The item of the row, after 61324; the row selected afterwards (none when the schedule is empty).
    std::optional<std::size_t> Delete(std::size_t row);
    // Start when idle, stop when running.
    void StartStop();
    void OnTimer();

    // The operation column's text of an operation code; empty for an unknown one.
    static std::string OperationText(int code);

private:
    CScheduleList& Schedule() const;
    void Start();
    void Stop();
    // Sets the timer; when it cannot be set the scheduler stops, with 61322.
    void Arm(std::chrono::milliseconds after);
    void MarkModified();

    CMainFrame& m_frame;
    CVrn3Doc& m_document;
    ISchedTimer& m_timer;
    bool m_running = false;
    COleDateTime m_lastResend;
};

}  // namespace varnel
