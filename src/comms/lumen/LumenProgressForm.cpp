/*
 * Queues the link worker's posted progress codes under a mutex and hands them, in arrival order,
 * to the dialog's thread, which turns each into a status line, a fetch or store answer on the
 * link, or the end of the dialog. Post only queues and wakes, so the link's GetDataToSend and
 * StoreReceived run only inside Dispatch, on the dialog's thread. Once an outcome is set, Dispatch
 * leaves any later codes queued.
 */
#include "comms/lumen/LumenProgressForm.h"

#include "platform/TextFormat.h"

namespace varnel {

LumenProgressForm::LumenProgressForm(CLumenLink& link, CLumenLink::Mode mode, std::uint16_t scaleType)
    : m_link(link), m_mode(mode), m_scaleType(scaleType)
{
}

std::string LumenProgressForm::GetCaption() const
{
    if (m_mode == CLumenLink::ModeSend) return "Communicating with Scales";
    return m_scaleType == CLumenLink::kLumen ? "Communicating with Scale (Lumen)" : "Communicating with Scale (LumenXT)";
}

void LumenProgressForm::OnShown() { m_link.SignalStart(); }

void LumenProgressForm::OnCancel()
{
    m_link.ClearProgressWindow();
    // With the outcome set, later Dispatch calls stop handling the codes still queued.
    m_outcome = false;
}

void LumenProgressForm::Post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t)
{
    // Posts of any other message are dropped, and lParam, the link number, is not used.
    if (message != CLumenLink::kProgressMessage) return;
    std::function<void()> wake;
    {
        const std::lock_guard lock(m_mutex);
        m_codes.push_back(static_cast<std::uint32_t>(wParam));
        // The wake is copied under the lock and called after it is released, so a wake that posts
        // or dispatches can take this non-recursive mutex without deadlock.
        wake = m_wake;
    }
    m_posted.notify_all();
    if (wake) wake();
}

void LumenProgressForm::SetWake(std::function<void()> wake)
{
    const std::lock_guard lock(m_mutex);
    m_wake = std::move(wake);
}

void LumenProgressForm::Dispatch(std::size_t most)
{
    for (; most > 0; --most) {
        std::uint32_t code = 0;
        {
            const std::lock_guard lock(m_mutex);
            // The lock is released before Handle, so a post arriving while the link answers a
            // request is not held up.
            if (m_codes.empty() || m_outcome) return;
            code = m_codes.front();
            m_codes.pop_front();
        }
        Handle(code);
    }
}

void LumenProgressForm::WaitForPost(std::size_t count)
{
    std::unique_lock lock(m_mutex);
    // The predicate counts codes still queued, not codes handled, and is checked first, so posts
    // made before the wait are not missed.
    m_posted.wait(lock, [&] { return m_codes.size() >= count; });
}

void LumenProgressForm::Handle(std::uint32_t code)
{
    switch (code) {
    case CLumenLink::ProgressFinished:
    case CLumenLink::ProgressClose:
        m_link.ClearProgressWindow();
        m_outcome = true;
        break;
    case CLumenLink::ProgressFetch:
        // The counter starts at -1, so the first fetch shows "Sent 0 records" and the second "Sent
        // 1 records".
        ++m_counter;
        m_status = FormatMessage(kMsgSent, m_counter);
        m_link.GetDataToSend();
        break;
    case CLumenLink::ProgressStore:
        // Only the first store brings the counter to 0, so only it hides the instructions.
        if (++m_counter == 0) m_showsInstructions = false;
        m_status = FormatMessage(kMsgReceived, m_counter);
        m_link.StoreReceived();
        break;
    default:
        break;
    }
}

}  // namespace varnel
