// The link manager's windows: the busy wait and the "Communication Links" list.
#include "comms/dialogs/LinkMessages.h"
#include "comms/manager/IdEnqLinkList.h"

#include "comms/dialogs/CommsDialogs.h"
#include "comms/manager/CommLinksForm.h"
#include "comms/manager/CommsBusyForm.h"

namespace varnel {

// Returns 0 at once when nothing is busy. Otherwise the busy form runs through the dialogs when
// there are any, or unseen on the clock when not. Only an outcome of true returns 0; false or no
// outcome gives the cancel message.
MessageId CIdEnqLinkList::WaitWithBusyDialog(const ScaleDefs*) const
{
    if (!IsBusy()) return 0;
    CommsBusyForm form(*this);
    if (ICommsDialogs* dialogs = GetCommsDialogs())
        (void)dialogs->RunCommsBusy(form);
    else
        form.RunUnseen(m_clock);
    return form.GetOutcome().value_or(false) ? 0 : kMsgCancelledByUser;
}

bool CIdEnqLinkList::EditLinks(const LinkSetupContext& context)
{
    CommLinksForm form(*this, context);
    // With no dialogs the form never runs, so the result is only whatever the form holds as built.
    if (ICommsDialogs* dialogs = GetCommsDialogs()) (void)dialogs->RunCommLinks(form);
    return form.IsChanged();
}

}  // namespace varnel
