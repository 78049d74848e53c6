/*
 * Each timer tick asks the link manager whether any link is busy and settles on OK once none is.
 */
#include "comms/manager/CommsBusyForm.h"

#include "comms/manager/IdEnqLinkList.h"

namespace varnel {

void CommsBusyForm::OnTimer()
{
    // A settled outcome, from Cancel or an earlier idle tick, is never overwritten.
    if (m_outcome) return;
    if (!m_links.IsBusy()) m_outcome = true;
}

void CommsBusyForm::RunUnseen(const IClock& clock)
{
    while (!m_outcome) {
        SleepFor(clock, kTimerInterval);
        OnTimer();
    }
}

}  // namespace varnel
