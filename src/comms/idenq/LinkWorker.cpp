// The link's worker thread: its loop, the requests it carries out, the unsent-data checks, and the
// poll and send operations over the job scales.
#include "comms/dialogs/LinkMessages.h"
#include "comms/idenq/IdEnqLink.h"

#include "comms/idenq/IdEnqFrame.h"
#include "comms/idenq/IdEnqMessages.h"
#include "platform/TextFormat.h"
#include "settings/AppEventLog.h"

namespace varnel {
namespace {

// How long a worker with jobs queued for its scales waits before it tries them again.
constexpr std::chrono::milliseconds kUnsentRetryInterval(60000);
// Terminate writes this to the event log with the link's name, but only when a scale refused
// records or its memory was full.
constexpr MessageId kMsgScaleReportedError = 20574;  // "Communication error reported by scale [%s] : %s"

}  // namespace

// Counts an operation's comms state up while the scope lives and back down when it ends, under the
// document lock. Copying is deleted so each increment is matched by exactly one decrement.
class CIdEnqLink::CommsStateScope {
public:
    CommsStateScope(const CIdEnqLink& link, std::uint32_t state) : m_link(link), m_state(state)
    {
        const std::lock_guard lock(m_link.m_documentLock);
        if (m_link.m_commsStatus) m_link.m_commsStatus->IncCommsState(m_state);
    }
    ~CommsStateScope()
    {
        const std::lock_guard lock(m_link.m_documentLock);
        if (m_link.m_commsStatus) m_link.m_commsStatus->DecCommsState(m_state);
    }
    CommsStateScope(const CommsStateScope&) = delete;
    CommsStateScope& operator=(const CommsStateScope&) = delete;

private:
    const CIdEnqLink& m_link;
    std::uint32_t m_state;
};

void CIdEnqLink::WriteWorkerEvent(std::uint16_t kind, std::string_view text) const
{
    const std::lock_guard lock(m_documentLock);
    if (m_eventLog) m_eventLog->WriteEvent(kind, text);
}

// The flag is set under the queue lock, but waiters are woken only when a pass ends, outside the
// lock.
void CIdEnqLink::MarkPassUnderWay(bool underWay)
{
    {
        const std::lock_guard lock(m_queueLock);
        m_passUnderWay = underWay;
    }
    if (!underWay) m_requestEnded.notify_all();
}

// Each pass waits for a request. While jobs are unsent, the wait gives up after the retry interval
// and `woken` is false; the pass then skips the request and goes straight to the unsent-data
// check.
void CIdEnqLink::RunThread()
{
    for (;;) {
        // Unsent data is looked for before the wait because it decides whether the wait has a time
        // limit.
        const bool unsent = m_enabled && HasUnsentData();
        if (KillRequested()) return;
        bool woken = true;
        // A pass is marked as not under way before waiting, which wakes threads waiting for the
        // current request to end.
        MarkPassUnderWay(false);
        if (unsent)
            woken = m_requestEvent.WaitFor(kUnsentRetryInterval, m_clock);
        else
            m_requestEvent.Wait();
        MarkPassUnderWay(true);
        if (KillRequested()) return;
        if (m_stopRequested) break;
        // The settings are taken once per pass and stay pinned by the scope until the loop's
        // iteration ends.
        m_passSettings = SettingsForPass();
        const SiteSettingsScope pinned(m_passSettings);
        if (woken) {
            std::uint32_t code = RequestIdle;
            {
                const std::lock_guard lock(m_queueLock);
                code = m_request;
            }
            if (code == RequestStop) break;
            // A disabled link still answers the request, so its caller's wait ends. A receive gets
            // ReceiveDone and every other request gets Done.
            if (!m_enabled) {
                PostResult(code == RequestReceive ? ResultReceiveDone : ResultDone, true);
                continue;
            }
            bool sentAfterOpen = false;
            CarryOutRequest(code, sentAfterOpen);
            // A send that opened the line has already gone through the queues, so the unsent check
            // is skipped for this pass.
            if (sentAfterOpen || m_stopRequested) continue;
        }
        // A request taken while this one ended is carried out first: its own pass sends what waits,
        // where a look for unsent data now would send its jobs and leave it a transfer of nothing.
        if (IsRequestPending()) continue;
        CheckUnsentData();
    }
    m_threadEndedEvent.Set();
}

// The thread-ended event is set here because RunThread returns at once and never reaches its own
// Set.
bool CIdEnqLink::KillRequested()
{
    if (!m_killEvent.Poll()) return false;
    WriteTrace(TraceMessage, FormatText("****** Kill Link %s *****", m_name.c_str()));
    ClosePort();
    m_threadEndedEvent.Set();
    return true;
}

// Scales with nothing waiting have their send queues emptied; any one scale with data waiting
// makes the result true.
bool CIdEnqLink::HasUnsentData()
{
    const std::lock_guard lock(m_queueLock);
    bool unsent = false;
    for (const auto& scale : m_scales) {
        if (scale->HasDataWaiting())
            unsent = true;
        else
            scale->m_sendQueue.clear();
    }
    return unsent;
}

void CIdEnqLink::CarryOutRequest(std::uint32_t code, bool& sentAfterOpen)
{
    switch (code) {
    case RequestPoll: {
        const CommsStateScope state(*this, CommsStatePoll);
        const std::vector<CLinkScale*> scales = GetJobScales();
        if (OpenLink(scales)) {
            PollScales(scales);
            ClosePort();
        }
        break;
    }
    case RequestReceive: {
        {
            const CommsStateScope state(*this, CommsStateReceive);
            FreeReceivedData();
            if (OpenLink(GetJobScales())) {
                Transact();
                ClosePort();
            }
            // Terminate sets m_linkError, so data received in a failed transaction is freed rather
            // than kept.
            if (m_linkError != 0) FreeReceivedData();
        }
        // Receive ends its request with ReceiveDone and returns; the other requests fall through
        // to a plain Done.
        PostResult(ResultReceiveDone, true);
        return;
    }
    case RequestSendNow:
    case RequestSendUnsent: {
        const CommsStateScope state(*this, CommsStateSend);
        if (OpenLink(GetJobScales())) {
            ProcessQueue();
            ClosePort();
            sentAfterOpen = true;
        }
        break;
    }
    default:
        break;
    }
    PostResult(ResultDone, true);
}

// Off-line scales are polled first. Those that answer are set on-line by TakePollAnswer, so the
// second scan of IsOnline picks them up and sends their jobs in the same pass.
void CIdEnqLink::CheckUnsentData()
{
    const auto scalesWithJobs = [this](bool online) {
        std::vector<CLinkScale*> scales;
        const std::lock_guard lock(m_queueLock);
        for (const auto& scale : m_scales) {
            // Disabled scales are skipped. Enabled scales of the other on-line state are left for
            // the other scan.
            if (!scale->m_enabled || scale->IsOnline() != online) continue;
            if (scale->HasDataWaiting())
                scales.push_back(scale.get());
            else
                scale->m_sendQueue.clear();
        }
        return scales;
    };
    // Every off-line scale with jobs waiting is asked whether it is back (not only those of the last
    // request, which may not include it: its jobs would then wait for ever).
    if (const std::vector<CLinkScale*> offline = scalesWithJobs(false); !offline.empty()) {
        const CommsStateScope state(*this, CommsStatePoll);
        if (OpenLink(offline)) {
            PollScales(offline);
            ClosePort();
        }
    }
    if (const std::vector<CLinkScale*> online = scalesWithJobs(true); !online.empty()) {
        WriteTrace(TraceNote, "Starting to send unsent data");
        const CommsStateScope state(*this, CommsStateSend);
        if (OpenLink(online)) {
            ProcessQueue();
            ClosePort();
        }
    }
}

// A failed open marks every given scale off-line and, if the setup asks for it, clears all queues.
// Terminate then posts the error and returns false.
bool CIdEnqLink::OpenLink(const std::vector<CLinkScale*>& scales)
{
    if (Open()) return true;
    for (CLinkScale* scale : scales) scale->SetOnline(false);
    if (Settings()->setup.m_discardUnsentOnOpenFailure != 0) ClearQueues(nullptr, false, false);
    return Terminate(kMsgLinkNotOpened);
}

// Each scale gets an empty sent-trace entry, an enquiry and an EOT. A cancel stops the loop before
// the remaining scales are polled.
void CIdEnqLink::PollScales(const std::vector<CLinkScale*>& scales)
{
    for (CLinkScale* scale : scales) {
        m_currentScale = scale;
        WriteTrace(TraceSent, std::span<const std::uint8_t>{});
        const MessageId result = SendEnquiry();
        SendControl(idenq::kEot);
        if (!TakePollAnswer(*scale, result)) return;
    }
}

// A result of 0 sets the scale on-line. Any other result except a cancel is kept as the scale's
// last result and sets it off-line.
bool CIdEnqLink::TakePollAnswer(CLinkScale& scale, MessageId result)
{
    if (result == kMsgCancelledByUser) {
        Terminate(kMsgCancelledByUser);
        return false;
    }
    if (result != 0) scale.SetLastResult(result);
    scale.SetOnline(result == 0);
    return true;
}

// Goes over every scale of the link, not only the scales that were opened. A scale with no job, or
// one whose transmission fails to begin, gets an EOT and the loop moves on to the next scale.
bool CIdEnqLink::ProcessQueue()
{
    for (const auto& scale : m_scales) {
        m_currentScale = scale.get();
        if (!StartNextJob()) {
            SendControl(idenq::kEot);
            continue;
        }
        if (const MessageId begun = BeginTransmission(); begun != 0) {
            if (begun == kMsgCancelledByUser) return Terminate(kMsgCancelledByUser);
            scale->SetLastResult(begun);
            scale->SetOnline(false);
            SendControl(idenq::kEot);
            continue;
        }
        scale->SetOnline(true);
        // Records are sent until NextRecords reports none left. A failed record sets the scale
        // off-line and ends only that scale's jobs.
        for (bool done = false; !done;) {
            WriteTrace(TraceSent, std::span<const std::uint8_t>(m_data.data(), m_dataLength));
            const MessageId sent = SendData(true);
            if (sent == 0) {
                NoteRecordDelivered();
                done = !NextRecords();
            } else if (sent == kMsgCancelledByUser) {
                return Terminate(kMsgCancelledByUser);
            } else {
                scale->SetLastResult(sent);
                scale->SetOnline(false);
                done = true;
            }
            // The cancel event is checked after each record, and an EOT is sent before the
            // operation is terminated.
            if (m_cancelEvent.Poll()) {
                SendControl(idenq::kEot);
                return Terminate(kMsgCancelledByUser);
            }
        }
        SendControl(idenq::kEot);
    }
    return true;
}

// A message of 0 means success and returns true, so callers can return Terminate's result
// directly.
bool CIdEnqLink::Terminate(MessageId message)
{
    if (message == 0) return true;
    const std::string text(GetMessageText(message));
    if (message == kMsgScaleRefusedRecords || message == kMsgScaleMemoryFull) {
        WriteWorkerEvent(EventGeneral, FormatMessage(kMsgScaleReportedError, m_name.c_str(), text.c_str()));
    }
    WriteTrace(TraceMessage, FormatText("Terminated comms operation: Error = %s", text.c_str()));
    m_linkError = message;
    // The error result does not end the request: for example, after a failed poll open,
    // CarryOutRequest still posts Done, and that ends it.
    PostResult(ResultError, false);
    return false;
}

// Posts only while a window waits for results. Ending a request resets it to idle and drops the
// window, then wakes waiters outside the lock.
void CIdEnqLink::PostResult(std::uint32_t code, bool endRequest)
{
    {
        const std::lock_guard lock(m_queueLock);
        if (m_notifyWindow != nullptr) m_notifyWindow->Post(kResultMessage, code, m_linkId);
        if (!endRequest) return;
        m_request = RequestIdle;
        m_notifyWindow = nullptr;
    }
    m_requestEnded.notify_all();
}

}  // namespace varnel
