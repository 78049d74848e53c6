/*
 * Drives the scheduler view: the rows of the schedule list, adding, editing and deleting items,
 * and starting and stopping the run on a timer. Each tick kills the timer, resends unsent data
 * once more than five whole minutes have passed, runs the due items and arms the timer again. A
 * timer that cannot be armed leaves the scheduler marked as stopped. `m_running` decides the
 * status and button texts, and every change to the list marks the run's schedule as modified.
 */
#include "tools/SchedViewForm.h"

#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "platform/UserPrompt.h"
#include "settings/SettingsMessages.h"
#include "tools/SchedOps.h"
#include "tools/ScheduleList.h"

#include <cmath>

namespace varnel {
namespace {

constexpr MessageId kMsgStartingScheduler = 20525;
constexpr MessageId kMsgHaltingScheduler = 20526;
constexpr MessageId kMsgStartScheduler = 17632;
constexpr MessageId kMsgEndScheduler = 17633;
constexpr MessageId kMsgActive = 18093;
constexpr MessageId kMsgIdle = 18094;
// A resend once more than this many whole minutes passed since the last.
constexpr long long kResendMinutes = 5;

long long WholeMinutesBetween(const COleDateTime& earlier, const COleDateTime& later)
{
    // The difference in days is rounded to whole seconds and then cut down to whole minutes. A gap
    // of 0.0042 days is 363 seconds, which gives 6 minutes and so a resend.
    const long long seconds = std::llround((later.value - earlier.value) * 86400.0);
    return seconds / 60;
}

}  // namespace

// Resends are counted from the moment the view is made.
SchedViewForm::SchedViewForm(CMainFrame& frame, CVrn3Doc& document, ISchedTimer& timer)
    : m_frame(frame), m_document(document), m_timer(timer), m_lastResend(ScheduleNow(frame))
{
}

CScheduleList& SchedViewForm::Schedule() const { return ScheduleOf(m_frame); }

void SchedViewForm::MarkModified() { m_frame.GetRun().scheduleModified = true; }

void SchedViewForm::OnInitialUpdate()
{
    Schedule().SetItemDatabases(m_frame);
    // Without the run switch the timer is never armed here. Otherwise the first tick finds
    // `m_running` false and calls Start.
    if (!m_frame.GetRun().options.switches.runSchedule) return;
    m_running = false;
    Arm(kFirstTickAfterStart);
}

std::string SchedViewForm::OperationText(int code)
{
    // Code 12 shows the text of its choice in the item's dialog.
    constexpr MessageId kTexts[] = {18091, 18092, 18090, 17539, 16431, 17528, 17548, 17608, 17609, 17566, 17639, 18159};
    // Code 12 is handled before the table, because the table covers only codes 0 to 11.
    if (code == CLoadBuyTestOp::kOpType) return CLoadBuyTestOp::kName;
    // A code outside the table shows an empty text.
    return code >= 0 && static_cast<std::size_t>(code) < std::size(kTexts) ? std::string(GetMessageText(kTexts[code]))
                                                                           : std::string();
}

std::vector<SchedViewForm::Row> SchedViewForm::GetRows() const
{
    std::vector<Row> rows;
    for (const auto& item : Schedule().GetItems()) {
        // A next-run value that does not convert to a date shows as empty.
        const std::optional<DateTimeParts> next = OleDateToParts(item->m_nextRun.value);
        rows.push_back({CScheduleItem::StateText(item->m_state), next ? FormatDateTime(*next) : std::string(),
                        OperationText(item->GetOpType()), item->m_name});
    }
    return rows;
}

std::string SchedViewForm::GetStatusText() const
{
    return std::string(GetMessageText(m_running ? kMsgActive : kMsgIdle));
}

std::string SchedViewForm::GetStartStopText() const
{
    return std::string(GetMessageText(m_running ? kMsgEndScheduler : kMsgStartScheduler));
}

std::optional<std::size_t> SchedViewForm::Add(const EditItem& edit)
{
    auto item = std::make_unique<CScheduleItem>(ScheduleNow(m_frame));
    item->InitDatabase(m_frame);
    // The editor opens again while the name stays empty; cancelling drops the new item without
    // adding it.
    for (;;) {
        if (!edit(*item)) return std::nullopt;
        if (!item->m_name.empty()) break;
        ShowMessage(kMsgNameRequired);
    }
    Schedule().Add(std::move(item));
    MarkModified();
    // The new item was appended, so its row is the last one.
    return Schedule().GetItems().size() - 1;
}

bool SchedViewForm::Edit(std::size_t row, const EditItem& edit)
{
    if (row >= Schedule().GetItems().size() || !edit(*Schedule().GetItems()[row])) return false;
    MarkModified();
    return true;
}

std::optional<std::size_t> SchedViewForm::Delete(std::size_t row)
{
    const std::size_t count = Schedule().GetItems().size();
    if (row >= count) return std::nullopt;
    if (ShowMessage(kMsgDeleteScheduleItem, MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes)
        return row;
    Schedule().RemoveAt(row);
    MarkModified();
    if (count == 1) return std::nullopt;
    // The row after the deleted one is selected, or the new last row. With 3 items, deleting row 2
    // selects row 1 and deleting row 0 selects row 0; deleting the only item selects nothing.
    return std::min(row, count - 2);
}

void SchedViewForm::StartStop()
{
    if (m_running)
        Stop();
    else
        Start();
}

void SchedViewForm::Start()
{
    m_running = true;
    FrameEventLog().WriteEvent(EventGeneral, GetMessageText(kMsgStartingScheduler));
    m_lastResend = ScheduleNow(m_frame);
    (void)Schedule().RunDueItems(m_document);
    Arm(kTickInterval);
}

void SchedViewForm::Arm(std::chrono::milliseconds after)
{
    if (m_timer.Set(after)) return;
    // Without its tick the scheduler runs nothing more: it shows as stopped, and says why.
    m_running = false;
    ShowMessage(kMsgTimerNotStarted);
}

void SchedViewForm::Stop()
{
    m_timer.Kill();
    m_running = false;
    FrameEventLog().WriteEvent(EventGeneral, GetMessageText(kMsgHaltingScheduler));
    ShowMessage(kMsgSchedulerHalted);
}

void SchedViewForm::OnTimer()
{
    // The timer is killed before the work and armed again only after it, so one tick's work is
    // finished before the next is set.
    m_timer.Kill();
    if (!m_running) {
        Start();
        return;
    }
    const COleDateTime now = ScheduleNow(m_frame);
    // A resend happens only after more than five whole minutes; the stamp moves only when one is
    // made.
    if (WholeMinutesBetween(m_lastResend, now) > kResendMinutes) {
        m_lastResend = now;
        Schedule().ResendUnsentData(m_document);
    }
    (void)Schedule().RunDueItems(m_document);
    Arm(kTickInterval);
}

}  // namespace varnel
