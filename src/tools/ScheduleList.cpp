/*
 * Runs the schedule's items. Each due or named item opens its database, may start the scale links
 * with its undelivered data queued, executes its operation and reports any failure. It then stops
 * the links, taking what is still queued back into the item, closes the database and sets its
 * state and next run. A WorkplaceRestore guards each run so that the frame's database path comes
 * back and no department stays current. Save-and-exit items never open a database. The loops
 * remove finished items marked for deletion, so their index moves on only when the item stays.
 */
#include "tools/ScheduleList.h"

#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "comms/idenq/IdEnqLink.h"
#include "comms/idenq/IdEnqMessages.h"
#include "platform/ArchiveCollections.h"
#include "tools/SchedOpSite.h"
#include "tools/SchedOps.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr MessageId kMsgExecuting = 20528;  // "Executing scheduler operation: "
constexpr MessageId kMsgCannotOpenDatabase = 61345;
constexpr std::uint32_t kLinksIdleSeconds = 5;
// Fifty-nine seconds in days: a repeating item whose database did not open becomes due again that
// long after now, so a tick 60 s later finds it due, since IsDue needs the next run strictly
// before now.
constexpr double kRetryDelayDays = 59.0 / 86400.0;

bool InAutomation(const CMainFrame& frame) { return frame.GetRun().options.mode == RunMode::Automation; }

void MarkModified(CMainFrame& frame) { frame.GetRun().scheduleModified = true; }

void LogExecuting(const CSchedOp& operation)
{
    FrameEventLog().WriteEvent(EventGeneral, std::string(GetMessageText(kMsgExecuting)) + operation.GetDescription());
}

// Puts the frame's current database back and makes no department current when it goes, so neither
// the next item nor automation works on the database of the item that ran.
class WorkplaceRestore {
public:
    explicit WorkplaceRestore(CMainFrame& frame) : m_frame(frame), m_path(frame.GetLastDatabasePath()) {}
    // Runs on every return from the scope that holds it, the failed-open return of RunItem
    // included.
    ~WorkplaceRestore()
    {
        m_frame.SetLastDatabasePath(m_path);
        m_frame.Departments().SetCurrent(0);
    }
    WorkplaceRestore(const WorkplaceRestore&) = delete;
    WorkplaceRestore& operator=(const WorkplaceRestore&) = delete;

private:
    CMainFrame& m_frame;
    std::string m_path;
};

// The links run for an item: its undelivered data queued, the links started for the scheduler and
// what waits for the current department's scales sent.
void StartItemLinks(SchedOpSite& site, CScheduleItem& item, CVrn3Doc& document)
{
    CIdEnqLinkList& links = site.frame.Links();
    // The item's jobs are queued before the links start; those of scales that are gone or disabled
    // stay in the item.
    item.QueueUnsentData(links);
    // Nothing is loaded, so nothing can fail.
    (void)links.StartLinks(&document, site.host.GetLinkRoles(), false);
    site.host.SetLinksStarted(true);
    (void)links.WaitUntilIdle(nullptr, kLinksIdleSeconds);
    (void)document.DoSendUnsentData(false, site.frame.Departments().GetCurrent());
}

// The links stopped without their unsent-data file; what is still queued goes back into the item.
void StopItemLinks(SchedOpSite& site, CScheduleItem& item)
{
    (void)site.frame.Links().StopLinks(false);
    site.host.SetLinksStarted(false);
    item.CollectUnsentData(site.frame);
}

// The words of a failure where its message alone would not do: records the scales refused are told
// with their count and the first one's reason, as the document's last send described them; a database
// that did not open, with the reason the document's open gave.
std::string DescribedFailure(MessageId result, const CVrn3Doc& document)
{
    // For refused records the document's own text from the last send replaces the message
    // entirely.
    if (result == CIdEnqLink::kMsgRecordsNotSent) return document.GetCommsResultText();
    if (result == kMsgCannotOpenDatabase && !document.GetOpenFailureText().empty())
        return std::string(GetMessageText(result)) + "\n" + document.GetOpenFailureText();
    return {};
}

// A repeating item keeps running: its next run moves past now and it is Waiting on success,
// Retrying on failure. A one-shot item ends as Done or Failed, and only Done lets RemoveIfFinished
// delete it.
void SetStateAfterRun(CScheduleItem& item, MessageId result, const COleDateTime& now)
{
    if (item.m_repeat != 0) {
        item.ComputeNextRun(now);
        item.m_state = result == 0 ? CScheduleItem::Waiting : CScheduleItem::Retrying;
    } else {
        item.m_state = result == 0 ? CScheduleItem::Done : CScheduleItem::Failed;
    }
}

// In automation nothing is done and the run counts as success. Otherwise the state is set before
// the schedule is saved, so the saved file already holds the item as run, and the program is then
// closed.
bool RunSaveAndExit(SchedOpSite& site, CScheduleItem& item)
{
    if (InAutomation(site.frame)) return true;
    SetStateAfterRun(item, 0, ScheduleNow(site.frame));
    LogExecuting(*item.m_operation);
    if (site.saveSchedule) (void)site.saveSchedule();
    if (site.closeProgram) site.closeProgram();
    return true;
}

}  // namespace

void CScheduleList::Serialize(CArchive& ar) { SerializeObjectList(ar, m_items); }

void CScheduleList::RemoveAt(std::size_t index)
{
    if (index < m_items.size()) m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
}

void CScheduleList::SetItemDatabases(const CMainFrame& frame)
{
    for (const auto& item : m_items) item->SetDefaultDatabase(frame);
}

bool CScheduleList::RunItem(CScheduleItem& item, CVrn3Doc& document)
{
    SchedOpSite* site = GetSchedOpSite();
    if (site == nullptr) return false;
    CMainFrame& frame = site->frame;
    if (item.GetOpType() == CSaveExitOp::kOpType) return RunSaveAndExit(*site, item);

    // Declared before the database opens, so a failed open is restored too.
    const WorkplaceRestore restore(frame);
    const bool automation = InAutomation(frame);
    if (!item.OpenDatabase(frame, document)) {
        item.ReportResult(kMsgCannotOpenDatabase, DescribedFailure(kMsgCannotOpenDatabase, document));
        if (item.m_repeat != 0) {
            item.m_nextRun = COleDateTime{ScheduleNow(frame).value + kRetryDelayDays};
            item.m_state = CScheduleItem::Retrying;
        } else {
            item.m_state = CScheduleItem::Failed;
        }
        if (!automation) document.UpdateAllViews();
        return false;
    }

    // An item without an operation keeps kNotRun as its result.
    MessageId result = CSchedOp::kNotRun;
    if (item.m_operation) {
        const bool withLinks = frame.IsOnlineCommsActive() && item.m_operation->NeedsLinks();
        if (withLinks) StartItemLinks(*site, item, document);
        LogExecuting(*item.m_operation);
        result = item.m_operation->Execute(document);
        item.ReportResult(result, DescribedFailure(result, document));
        // A comms error is reported but then counted as success, so the item goes on as Waiting or
        // Done; what its links could not deliver is collected back into the item when they stop.
        if (result == kMsgCommsError) result = 0;
        if (withLinks) {
            (void)frame.Links().WaitWithBusyDialog(nullptr);
            StopItemLinks(*site, item);
        }
    }
    if (!automation) document.UpdateAllViews();
    (void)CScheduleItem::CloseDatabase(document);
    SetStateAfterRun(item, result, ScheduleNow(frame));
    return result == 0;
}

bool CScheduleList::RemoveIfFinished(std::size_t index)
{
    // The index must be below the item count; it is not checked here.
    const CScheduleItem& item = *m_items[index];
    if (item.m_deleteWhenFinished == 0 || item.m_state != CScheduleItem::Done) return false;
    RemoveAt(index);
    return true;
}

bool CScheduleList::RunDueItems(CVrn3Doc& document)
{
    SchedOpSite* site = GetSchedOpSite();
    if (site == nullptr) return false;
    const COleDateTime now = ScheduleNow(site->frame);
    bool allSucceeded = true;
    // The index advances only when the item stays: a removal shifts the next item into the same
    // index.
    for (std::size_t index = 0; index < m_items.size();) {
        CScheduleItem& item = *m_items[index];
        if (!item.IsDue(now)) {
            ++index;
            continue;
        }
        const bool saveAndExit = item.GetOpType() == CSaveExitOp::kOpType;
        // RunItem is written first so that it runs even after an earlier failure, which would
        // otherwise short-circuit the call.
        allSucceeded = RunItem(item, document) && allSucceeded;
        if (!saveAndExit) MarkModified(site->frame);
        // A finished save-and-exit item is removed and the schedule saved again, so the stored
        // schedule no longer holds it.
        if (!RemoveIfFinished(index)) {
            ++index;
        } else if (saveAndExit && site->saveSchedule) {
            (void)site->saveSchedule();
        }
    }
    return allSucceeded;
}

bool CScheduleList::RunItemByName(CVrn3Doc& document, const std::string& name)
{
    // Every enabled item with that name runs; the answer is the last one's result, and false when
    // none matched.
    bool answer = false;
    for (std::size_t index = 0; index < m_items.size();) {
        CScheduleItem& item = *m_items[index];
        if (item.m_enabled == 0 || item.m_name != name) {
            ++index;
            continue;
        }
        answer = RunItem(item, document);
        if (!RemoveIfFinished(index)) ++index;
    }
    return answer;
}

void CScheduleList::ResendUnsentData(CVrn3Doc& document)
{
    SchedOpSite* site = GetSchedOpSite();
    // Without online comms nothing is resent and no database is opened.
    if (site == nullptr || !site->frame.IsOnlineCommsActive()) return;
    CMainFrame& frame = site->frame;
    const CIdEnqLinkList& links = frame.Links();
    for (const auto& item : m_items) {
        if (item->m_enabled == 0 || !item->HasUnsentDataForLinks(links)) continue;
        // Scoped to the loop body, so each item's database path and department are put back before
        // the next item.
        const WorkplaceRestore restore(frame);
        if (!item->OpenDatabase(frame, document)) continue;
        StartItemLinks(*site, *item, document);
        MarkModified(frame);
        StopItemLinks(*site, *item);
        (void)CScheduleItem::CloseDatabase(document);
    }
}

// The dynamic_cast to a reference throws std::bad_cast when the frame's schedule is of another
// type.
CScheduleList& ScheduleOf(CMainFrame& frame) { return dynamic_cast<CScheduleList&>(frame.Schedule()); }

void RegisterScheduleList(CMainFrame& frame) { frame.SetScheduleList(std::make_unique<CScheduleList>()); }

}  // namespace varnel
