// The link's archive form, its requests, its worker's start and stop, and the operations on its
// scales and their send queues.
//
// Archive form (after the subclass's class tag), little-endian:
//   u16 format 100 (absent in setups of the oldest format), string name, u16 enabled, u16 8-bit data,
//   u16 link id, u16 logging, string trace file, object list of CLinkScale
#include "comms/idenq/IdEnqLink.h"

#include "comms/dialogs/LinkMessages.h"
#include "db/plu/BuildLock.h"
#include "platform/ArchiveCollections.h"
#include "platform/ArchiveExchange.h"
#include "platform/LocalTime.h"
#include "platform/TextFormat.h"
#include "settings/SetupFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

namespace varnel {

CIdEnqLink::CIdEnqLink(IClock& clock, IFileSystem& fs) : m_clock(clock), m_fs(fs) {}

// The worker's lambda captures this, so the thread must be stopped before the members it uses go
// away.
CIdEnqLink::~CIdEnqLink() { StopThread(); }

void CIdEnqLink::Serialize(CArchive& ar)
{
    SerializeSetupVersion(ar, kVersion);
    // The bools travel as 16-bit words. On a load these locals receive the stored words and are
    // turned back into bools further down.
    std::uint16_t enabled = m_enabled ? 1 : 0;
    std::uint16_t logging = m_logging ? 1 : 0;
    Exchange(ar, m_name, enabled, m_eightBitData, m_linkId, logging, m_logFile);
    SerializeObjectList(ar, m_scales);
    // Storing ends here; the null check and the log trimming apply only to a load.
    if (ar.IsStoring()) return;
    m_enabled = enabled != 0;
    m_logging = logging != 0;
    // A null entry fails the archive as corrupt, because the members below dereference every scale
    // without checking.
    if (std::ranges::any_of(m_scales, [](const auto& scale) { return scale == nullptr; }))
        ar.Fail(Errc::Corrupt, "a link holds a null scale");
    if (!ar.Ok()) return;
    // The comms log size is in kilobytes; for example, 64 gives a limit of 65536 bytes.
    m_maxLogSize = std::uint32_t{GetSetupCommsLogSize(ar)} * 1024;
    TrimLogFile();
}

bool CIdEnqLink::PostRequest(std::uint32_t code, IMessageWindow* notify, bool interactive)
{
    // The settings snapshot is taken before the queue lock, so the site is never asked for
    // settings while that lock is held.
    SiteSettingsPtr settings = m_site != nullptr ? m_site->GetSiteSettings() : nullptr;
    const std::lock_guard lock(m_queueLock);
    // Only a free slot takes the request. The snapshot is stored only then, so a refused request
    // leaves the worker's settings as they were; the settings lock nests inside the queue lock.
    if (m_request == RequestIdle) {
        m_request = code;
        m_notifyWindow = notify;
        if (settings) {
            const std::lock_guard settingsLock(m_settingsLock);
            m_settings = std::move(settings);
        }
        return true;
    }
    // When the slot is taken, a background request is dropped yet reported as taken, so its caller
    // still wakes the worker; any other request is refused.
    return notify == nullptr && !interactive;
}

void CIdEnqLink::SubmitRequest(std::uint32_t code, IMessageWindow* notify, bool interactive)
{
    if (PostRequest(code, notify, interactive)) {
        m_requestEvent.Set();
        return;
    }
    // A refused request sets the busy error. If a window is waiting, it is answered at once:
    // result 5 for a receive, 4 for every other code, with the link id as lParam.
    m_linkError = kMsgScaleBusy;
    if (notify != nullptr) notify->Post(kResultMessage, code == RequestReceive ? ResultReceiveDone : ResultDone, m_linkId);
}

void CIdEnqLink::ClearNotifyWindow()
{
    const std::lock_guard lock(m_queueLock);
    m_notifyWindow = nullptr;
}

void CIdEnqLink::StartLink(IDocument* document, const LinkRoles& roles)
{
    // A worker left running after its kill still uses this link: a second one would race it.
    if (IsThreadAbandoned()) return;
    {
        // Reached only when no abandoned worker is still running, so the flag can be cleared.
        const std::lock_guard lock(m_endLock);
        m_threadAbandoned = false;
    }
    // Any previous worker is stopped before the slot and events are reset, so it cannot consume
    // the fresh state.
    StopThread();
    m_linkError = 0;
    m_passSettings.reset();
    {
        const std::lock_guard lock(m_queueLock);
        m_notifyWindow = nullptr;
        // Freeing the slot and notifying releases callers blocked in WaitRequestEnded or
        // WaitWorkerIdle on a request the old worker never finished.
        m_request = RequestIdle;
    }
    m_requestEnded.notify_all();
    AttachDocument(document, roles);
    // The auto-reset events are cleared, so a kill, cancel or request left set for the old worker
    // does not fire at the new one.
    m_killEvent.Reset();
    m_cancelEvent.Reset();
    m_requestEvent.Reset();
    m_threadEndedEvent.Reset();
    m_stopRequested = false;
    {
        const std::lock_guard lock(m_endLock);
        m_threadFinished = false;
    }
    m_thread = std::thread([this] {
        const LinkWorkerThread worker;
        RunThread();
        MarkPassUnderWay(false);
        // The link is moved out under the end lock. It is destroyed only when the lambda returns,
        // after the guard's scope has released that lock, which is itself a member of the link.
        std::unique_ptr<CIdEnqLink> handedOver;
        {
            const std::lock_guard lock(m_endLock);
            m_threadFinished = true;
            handedOver = std::move(m_freedByWorker);
        }
        // A link handed over to its abandoned worker ends with it; nothing of it is touched after.
    });
}

void CIdEnqLink::AttachDocument(IDocument* document, const LinkRoles& roles)
{
    // The settings lock and the document lock are taken one after the other, never nested.
    m_site = &roles.site;
    SiteSettingsPtr settings = roles.site.GetSiteSettings();
    {
        const std::lock_guard lock(m_settingsLock);
        m_settings = std::move(settings);
    }
    const std::lock_guard lock(m_documentLock);
    m_document = document;
    m_eventLog = &roles.log;
    m_commsStatus = &roles.status;
}

SiteSettingsPtr CIdEnqLink::Settings() const
{
    // The pass's own snapshot is used when one is set; otherwise the latest snapshot the link was
    // handed.
    if (m_passSettings) return m_passSettings;
    SiteSettingsPtr latest = SettingsForPass();
    if (!latest) {
        std::fprintf(stderr, "Link %s was asked for its settings before it was handed any.\n", m_name.c_str());
        // The process aborts rather than return null, so callers such as FamilyOf may dereference
        // the result.
        std::abort();
    }
    return latest;
}

std::uint16_t CIdEnqLink::FamilyOf(const CLinkScaleSettings& scale) const
{
    return scale.GetScaleType(Settings()->setup.m_defaultScaleFamily);
}

bool CIdEnqLink::IsThreadAbandoned() const
{
    const std::lock_guard lock(m_endLock);
    // True only between AbandonThread and the moment the worker sets its finished flag.
    return m_threadAbandoned && !m_threadFinished;
}

void CIdEnqLink::LetWorkerFree(std::unique_ptr<CIdEnqLink> link)
{
    if (!link) return;
    CIdEnqLink& handed = *link;
    const std::lock_guard lock(handed.m_endLock);
    // The hand-over is decided under the same end lock the worker takes to set m_threadFinished.
    // The link is therefore freed exactly once, either by the worker or here.
    if (handed.m_threadAbandoned && !handed.m_threadFinished) handed.m_freedByWorker = std::move(link);
    // Otherwise the worker has ended (or never ran detached): the link goes here, once the lock is
    // released (the unique_ptr outlives the guard).
}

void CIdEnqLink::StopThread(std::chrono::milliseconds wait)
{
    // Returns at once when no thread is attached, including after a join or AbandonThread's
    // detach.
    if (!m_thread.joinable()) return;
    AskThreadToEnd();
    if (WaitThreadEnded(wait)) return;
    KillThread();
    // This join has no time limit; it returns once the worker notices the kill event.
    m_thread.join();
}

void CIdEnqLink::AskThreadToEnd()
{
    if (!m_thread.joinable()) return;
    // Cancel ends the operation under way; the stop flag marks a stop that no busy slot can
    // refuse; the window is cleared so no result is posted; the request event wakes a waiting
    // worker.
    m_cancelEvent.Set();
    m_stopRequested = true;
    ClearNotifyWindow();
    m_requestEvent.Set();
}

bool CIdEnqLink::WaitThreadEnded(std::chrono::milliseconds limit)
{
    if (!m_thread.joinable()) return true;
    // On time-out the thread stays joinable, so the caller can go on to KillThread or
    // AbandonThread.
    if (!m_threadEndedEvent.WaitFor(limit, m_clock)) return false;
    m_thread.join();
    return true;
}

void CIdEnqLink::KillThread()
{
    m_killEvent.Set();
    // The request event is set as well, so a worker waiting for a request wakes and sees the kill.
    m_requestEvent.Set();
}

void CIdEnqLink::AbandonThread()
{
    if (!m_thread.joinable()) return;
    {
        // The worker's outside pointers are cleared under the document lock, so once detached it
        // reaches nothing of the document or its logs.
        const std::lock_guard lock(m_documentLock);
        m_document = nullptr;
        m_eventLog = nullptr;
        m_commsStatus = nullptr;
        m_currentTable = nullptr;
    }
    // Once the flag is set, IsThreadAbandoned refuses restarts and frees until the worker marks
    // itself finished.
    m_thread.detach();
    {
        const std::lock_guard lock(m_endLock);
        m_threadAbandoned = true;
    }
}

SiteSettingsPtr CIdEnqLink::SettingsForPass() const
{
    const std::lock_guard lock(m_settingsLock);
    return m_settings;
}

bool CIdEnqLink::IsRequestPending() const
{
    const std::lock_guard lock(m_queueLock);
    return m_request != RequestIdle;
}

bool CIdEnqLink::WaitRequestEnded(const IClock& clock, std::chrono::steady_clock::time_point deadline) const
{
    std::unique_lock lock(m_queueLock);
    return clock.WaitUntil(m_requestEnded, lock, deadline, [this] { return m_request == RequestIdle; });
}

bool CIdEnqLink::WaitWorkerIdle(const IClock& clock, std::chrono::steady_clock::time_point deadline) const
{
    std::unique_lock lock(m_queueLock);
    return clock.WaitUntil(m_requestEnded, lock, deadline,
                           [this] { return m_request == RequestIdle && !m_passUnderWay; });
}

void CIdEnqLink::ResetJob()
{
    m_linkError = 0;
    const std::lock_guard lock(m_queueLock);
    m_jobScales.clear();
    // Every scale is reset, not only the job's scales: last result, current job start, record
    // counter and refusals.
    for (const auto& scale : m_scales) {
        scale->SetLastResult(0);
        scale->m_currentJobStart.reset();
        scale->SetRecordCounter(0);
        scale->ClearRefusals();
    }
}

void CIdEnqLink::AddJobScale(CLinkScale* scale)
{
    const std::lock_guard lock(m_queueLock);
    m_jobScales.push_back(scale);
    // The result is cleared as the scale joins the job, so GetCommsError sees only this job's
    // outcome.
    scale->SetLastResult(0);
}

std::vector<CLinkScale*> CIdEnqLink::GetJobScales() const
{
    const std::lock_guard lock(m_queueLock);
    return m_jobScales;
}

void CIdEnqLink::MarkJobStart(const ScaleDefs* scales)
{
    const std::lock_guard lock(m_queueLock);
    for (const auto& scale : m_scales)
        if (scale->m_enabled && IsScaleSelected(*scale, scales)) scale->m_currentJobStart = scale->m_sendQueue.size();
}

void CIdEnqLink::QueueSendData(const ScaleDefs* scales, const SendRequests& jobs)
{
    // The time is read once, so every copy queued by this call bears the same stamp.
    const COleDateTime now{ToLocalOleDate(m_clock.WallNow()), DateTimeStatus::Valid};
    const std::lock_guard lock(m_queueLock);
    for (const CSendDataLog& job : jobs) {
        // Each job is copied once per enabled, selected scale; for example, 2 jobs and 3 scales
        // queue 6 entries, each scale getting the jobs in the given order.
        for (const auto& scale : m_scales) {
            if (!scale->m_enabled || !IsScaleSelected(*scale, scales)) continue;
            auto queued = std::make_unique<CSendDataLog>(job);
            queued->m_queued = now;
            scale->m_sendQueue.push_back(std::move(queued));
        }
    }
}

bool CIdEnqLink::IsScaleSelected(const CLinkScale& scale, const ScaleDefs* scales) const
{
    // A null list selects every scale; otherwise the pair of this link's id and the scale's number
    // must be in it.
    return scales == nullptr || std::ranges::find(*scales, CScaleDef(m_linkId, scale.m_scaleNo)) != scales->end();
}

bool CIdEnqLink::IsLinkSelected(const ScaleDefs* scales) const
{
    return scales == nullptr ||
           std::ranges::any_of(*scales, [this](const CScaleDef& def) { return def.m_linkId == m_linkId; });
}

bool CIdEnqLink::IsSameJob(const CSendDataLog& a, const CSendDataLog& b)
{
    if (a.m_tableId != b.m_tableId || a.m_rangeStart != b.m_rangeStart || a.m_rangeEnd != b.m_rangeEnd) return false;
    // A send and a delete of one range are the same job; two kinds of delete are not.
    const auto sendOrDelete = [](std::uint32_t x, std::uint32_t y) {
        // A send on one side matches only the two delete kinds on the other. For example, a send
        // and a key delete of one range match, while a key delete and an existing delete do not.
        return x == SendRecords && (y == SendKeyDeletes || y == SendExistingDeletes);
    };
    return a.m_kind == b.m_kind || sendOrDelete(a.m_kind, b.m_kind) || sendOrDelete(b.m_kind, a.m_kind);
}

void CIdEnqLink::RemoveDuplicateJobs()
{
    // A job is a duplicate when a later job that is no duplicate itself is the same job; walking from
    // the back, the jobs kept so far are exactly those later ones. They are indexed by table and range,
    // outside which no two jobs are the same, so a long queue is not compared job by job.
    using RangeKey = std::tuple<std::uint16_t, std::uint32_t, std::uint32_t>;
    const auto keyOf = [](const CSendDataLog& job) { return RangeKey{job.m_tableId, job.m_rangeStart, job.m_rangeEnd}; };
    const std::lock_guard lock(m_queueLock);
    for (const auto& scale : m_scales) {
        SendQueue& queue = scale->m_sendQueue;
        std::map<RangeKey, std::vector<const CSendDataLog*>> kept;
        SendQueue unique;
        for (auto slot = queue.rbegin(); slot != queue.rend(); ++slot) {
            // Empty slots are kept in place and never compared.
            if (const CSendDataLog* job = slot->get()) {
                std::vector<const CSendDataLog*>& sameRange = kept[keyOf(*job)];
                if (std::ranges::any_of(sameRange, [job](const CSendDataLog* later) { return IsSameJob(*job, *later); }))
                    continue;
                sameRange.push_back(job);
            }
            unique.push_back(std::move(*slot));
        }
        // The kept entries were gathered back to front, so reversing restores queue order. For
        // example, A, B, A2 (the same job as A) becomes B, A2.
        std::ranges::reverse(unique);
        queue = std::move(unique);
    }
}

void CIdEnqLink::ClearQueues(const ScaleDefs* scales, bool onlineOnly, bool currentJobOnly)
{
    for (const auto& scale : m_scales) {
        // The queue lock is taken per scale, so other threads may touch the queues between scales;
        // IsOnline is read outside the lock.
        if (!IsScaleSelected(*scale, scales) || (onlineOnly && !scale->IsOnline())) continue;
        const std::lock_guard lock(m_queueLock);
        if (currentJobOnly)
            scale->DropCurrentJob();
        else
            scale->ClearSendQueue();
    }
}

CLinkScale* CIdEnqLink::FindScale(std::uint16_t id) const
{
    // Returns the first scale with that number; null when there is none.
    const auto found = std::ranges::find_if(m_scales, [id](const auto& scale) { return scale->m_scaleNo == id; });
    return found == m_scales.end() ? nullptr : found->get();
}

CLinkScale* CIdEnqLink::FindScaleByName(std::string_view name) const
{
    const auto found = std::ranges::find_if(m_scales, [name](const auto& scale) { return scale->m_name == name; });
    return found == m_scales.end() ? nullptr : found->get();
}

MessageId CIdEnqLink::GetCommsError() const
{
    // The link's own error comes first, then the first job scale whose result is neither 0 nor
    // no-data, then refused records. No-data on its own therefore yields 0.
    if (const MessageId error = m_linkError.load(); error != 0) return error;
    for (const CLinkScale* scale : GetJobScales()) {
        const MessageId result = scale->GetLastResult();
        if (result != 0 && result != kMsgNoData) return result;
    }
    for (const CLinkScale* scale : GetJobScales())
        if (scale->GetRefusedCounter() != 0) return kMsgRecordsNotSent;
    return 0;
}

std::string CIdEnqLink::DescribeResult(MessageId result) const
{
    // The store's own words are added on a second line only when there are any.
    if (result == kMsgReceivedNotStored && !m_storeRefusal.empty())
        return std::string(GetMessageText(result)) + "\n" + m_storeRefusal;
    if (result != kMsgRecordsNotSent) return std::string(GetMessageText(result));
    std::uint32_t refused = 0;
    std::string first;
    for (const CLinkScale* scale : GetJobScales()) {
        const std::uint32_t count = scale->GetRefusedCounter();
        // The reason shown is the first refusal of the first job scale that refused; the count
        // adds up every job scale, so 3 and 2 refusals give 5.
        if (count != 0 && first.empty()) first = scale->GetFirstRefusal();
        refused += count;
    }
    return FormatMessage(kMsgRecordsNotSent, static_cast<unsigned>(refused), first.c_str());
}

bool CIdEnqLink::IsAnyScaleOnline() const
{
    // A disabled scale never counts, whatever its line state.
    return std::ranges::any_of(m_scales, [](const auto& scale) { return scale->m_enabled && scale->IsOnline(); });
}

}  // namespace varnel
