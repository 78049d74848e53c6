/*
 * Runs a transfer with a Lumen scale on a worker thread while the caller's thread shows a progress
 * form. The worker gets each record to send, or has each received record stored, by posting a
 * progress code to the form and waiting, with a deadline, on a signal. GetDataToSend and
 * StoreReceived answer that post on the form's side under m_lock, and only while their code is
 * awaited. m_document is set only for the length of SendToScale or ReceiveFromScale, and the
 * worker's outcome in m_result becomes the returned message.
 */
#include "comms/lumen/LumenLink.h"

#include "comms/dialogs/LinkMessages.h"
#include "comms/lumen/LumenProgressForm.h"
#include "comms/lumen/LumenTransferUi.h"
#include "db/plu/Document.h"
#include "platform/ArchiveExchange.h"
#include "platform/UserPrompt.h"
#include "settings/LogFile.h"

#include <algorithm>
#include <utility>

namespace varnel {
namespace {

// Any result without its own case, ResultRunning among them, becomes kMsgCommsAborted.
MessageId MessageOfResult(CLumenLink::TransferResult result)
{
    switch (result) {
    case CLumenLink::ResultDone: return 0;
    case CLumenLink::ResultCancelled: return kMsgCancelledByUser;
    case CLumenLink::ResultTimeout: return kMsgCommsTimedOut;
    case CLumenLink::ResultNotStored: return kMsgReceivedNotStored;
    default: return kMsgCommsAborted;
    }
}

}  // namespace

CLumenLink::CLumenLink(IClock& clock, IFileSystem& fs) : m_clock(clock), m_fs(fs), m_signals(clock) {}

// Only the LumenLinkSettings part is copied; the clock, file system, signals, worker thread and
// transfer state stay this object's own.
CLumenLink& CLumenLink::operator=(const CLumenLink& other)
{
    if (this == &other) return *this;
    LumenLinkSettings::operator=(other);
    return *this;
}

// A std::thread still joinable when destroyed would terminate the program, so a live worker is
// cancelled and joined first.
CLumenLink::~CLumenLink() { CancelWorker(); }

// Saving always writes kFormat; loading reads the stored format into `format`, so a file older
// than kFormat gets the kLumen scale type. Logging is switched on after every load, whatever was
// stored.
void CLumenLink::Serialize(CArchive& ar)
{
    std::uint32_t format = kFormat;
    Exchange(ar, format, m_name, m_firstFlag, m_logging, m_logFile, m_linkNo, m_scaleType);
    if (!ar.IsLoading()) return;
    m_logging = 1;
    if (format < kFormat) m_scaleType = kLumen;
    // Each session's trace starts afresh: the last one's goes, and the first entry makes the file
    // anew, so that a session that traces nothing leaves no empty file behind.
    if (!m_logFile.empty()) {
        const auto lock = LockLogFiles();
        if (m_fs.Exists(m_logFile)) (void)m_fs.Remove(m_logFile);
    }
}

MessageId CLumenLink::SendToScale(IDocument& document, std::uint16_t market, ILumenTransferUi& ui)
{
    m_document = &document;
    const MessageId result = RunTransfer(ModeSend, market, ui);
    m_document = nullptr;
    if (result == 0) ShowMessage(kMsgDataSent, MessageButtons::Ok, MessageIcon::Information);
    return result;
}

MessageId CLumenLink::ReceiveFromScale(IDocument& document, std::uint16_t market, ILumenTransferUi& ui)
{
    m_document = &document;
    const MessageId result = RunTransfer(ModeReceive, market, ui);
    m_document = nullptr;
    return result;
}

// The order matters: the line is opened before mode and form are published under the lock, and the
// worker starts only then. Closing the form early raises Cancel for the worker.
MessageId CLumenLink::RunTransfer(Mode mode, std::uint16_t market, ILumenTransferUi& ui)
{
    if (mode == ModeSend) {
        const std::optional<bool> chosen = ui.AskAddMode(m_addMode);
        if (!chosen) return kMsgCancelledByUser;
        m_addMode = *chosen;
        if (!ui.ShowStartInstructions(m_scaleType)) return kMsgCancelledByUser;
    }
    m_letters = lumen::CommandLetters::ForMarketVersion(market);
    LumenProgressForm form(*this, mode, m_scaleType);
    m_open = Open();
    if (!m_open) return kMsgLinkNotOpened;
    {
        const std::lock_guard lock(m_lock);
        m_mode = mode;
        m_progress = &form;
        // A worker that never gets to start has been cancelled.
        m_result = ResultCancelled;
    }
    StartThread();
    if (!ui.RunProgress(form)) m_signals.Set(LumenSignals::Cancel);
    Close();
    // The form goes with this call: the worker must be gone and the window cleared whatever Close did.
    EndWorker();
    ClearProgressWindow();
    m_open = false;
    return MessageOfResult(GetResult());
}

void CLumenLink::ClearProgressWindow()
{
    const std::lock_guard lock(m_lock);
    m_progress = nullptr;
}

// A call that comes after AskDialog gave up finds nothing awaited and does nothing. A record
// longer than kBufferSize counts as refused, with length 0.
void CLumenLink::GetDataToSend()
{
    const std::lock_guard lock(m_lock);
    if (m_awaited != ProgressFetch) return;
    m_awaited.reset();
    std::uint32_t command = m_command;
    std::uint32_t length = kBufferSize;
    m_refused = m_document == nullptr || !m_document->GetNextLumenRecord(command, m_buffer, length) ||
                length > kBufferSize;
    m_command = command;
    m_dataLength = m_refused ? 0 : length;
    m_signals.Set(LumenSignals::DataReady);
}

// As with fetching, a late call after the wait ended stores nothing; a missing document counts as
// a refusal.
void CLumenLink::StoreReceived()
{
    const std::lock_guard lock(m_lock);
    if (m_awaited != ProgressStore) return;
    m_awaited.reset();
    m_refused = m_document == nullptr ||
                !m_document->StoreLumenRecord(m_command, std::span(m_buffer).first(m_dataLength));
    m_signals.Set(LumenSignals::ReceivedDone);
}

CLumenLink::TransferResult CLumenLink::GetResult() const
{
    const std::lock_guard lock(m_lock);
    return m_result;
}

bool CLumenLink::CloseAfterWorker(bool lineOpen, const std::function<void()>& closeLine)
{
    if (!lineOpen) {
        WriteTrace(TraceError, "Error closing link: Already closed");
        return false;
    }
    EndWorker();
    closeLine();
    return true;
}

// The worker gets kCloseWait to signal its end; without that signal it is cancelled, and the join
// still waits until it stops.
void CLumenLink::EndWorker()
{
    if (!m_worker.joinable()) return;
    if (!m_signals.WaitAnyUntil({LumenSignals::ThreadEnded}, m_clock.MonotonicNow() + kCloseWait)) {
        WriteTrace(TraceError, "Error closing link: No end notification from thread");
        m_signals.Set(LumenSignals::Cancel);
    }
    m_worker.join();
}

void CLumenLink::CancelWorker()
{
    if (!m_worker.joinable()) return;
    m_signals.Set(LumenSignals::Cancel);
    m_worker.join();
}

// Clearing every signal first keeps a Cancel or ThreadEnded left from the last transfer from
// ending this one.
void CLumenLink::StartThread()
{
    m_signals.ResetAll();
    m_worker = std::thread([this] { RunWorker(); });
}

void CLumenLink::RunWorker()
{
    // A Cancel before Start skips Transfer and leaves m_result at the ResultCancelled that
    // RunTransfer set.
    if (m_signals.WaitAny({LumenSignals::Cancel, LumenSignals::Start}) == LumenSignals::Start) Transfer();
    m_signals.Set(LumenSignals::ThreadEnded);
}

void CLumenLink::Transfer()
{
    // The mode is taken and cleared under the lock. If SendAll or ReceiveAll never calls Finish,
    // ResultRunning stays and is reported as kMsgCommsAborted.
    Mode mode = ModeNone;
    {
        const std::lock_guard lock(m_lock);
        mode = std::exchange(m_mode, ModeNone);
        m_result = ResultRunning;
    }
    if (mode == ModeSend) {
        SendAll();
    } else if (mode == ModeReceive) {
        ReceiveAll();
    } else {
        Finish(ResultDone);
    }
    Post(ProgressFinished);
}

void CLumenLink::Post(ProgressCode code)
{
    const std::lock_guard lock(m_lock);
    if (m_progress) m_progress->Post(kProgressMessage, code, m_linkNo);
}

// The answering signal is reset and m_awaited set under the same lock as the post, so an answer
// cannot come before the wait is ready for it. If m_awaited is still set after the wait, nobody
// answered, and clearing it makes a later answer do nothing. For example, an answer at three
// seconds gives Given or Refused, and none by the deadline gives TimedOut.
CLumenLink::Answer CLumenLink::AskDialog(ProgressCode code)
{
    const LumenSignals::Signal answered = code == ProgressFetch ? LumenSignals::DataReady : LumenSignals::ReceivedDone;
    // The five seconds count from the post.
    const auto deadline = m_clock.MonotonicNow() + kHandshakeWait;
    {
        const std::lock_guard lock(m_lock);
        m_signals.Reset(answered);
        m_awaited = code;
        m_refused = false;
        if (m_progress) m_progress->Post(kProgressMessage, code, m_linkNo);
    }
    const std::optional<LumenSignals::Signal> signal = m_signals.WaitAnyUntil({answered, LumenSignals::Cancel}, deadline);
    const std::lock_guard lock(m_lock);
    if (m_awaited) {
        m_awaited.reset();
        return signal == LumenSignals::Cancel ? Answer::Cancelled : Answer::TimedOut;
    }
    return m_refused ? Answer::Refused : Answer::Given;
}

void CLumenLink::Finish(TransferResult result)
{
    const std::lock_guard lock(m_lock);
    m_result = result;
}

}  // namespace varnel
