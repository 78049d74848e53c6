/*
 * Decides whether a production load may go on by polling the scales' links and checking that the
 * chosen scales answer. A stop by the user, or offline scales that the user does not accept, logs
 * the cancel and returns false. When the general setup does not ask for the check, the load goes
 * on at once.
 */
#include "app/ProdScalesCheck.h"

#include "comms/dialogs/LinkMessages.h"
#include "comms/idenq/ScaleFamily.h"
#include "comms/manager/IdEnqLinkList.h"
#include "db/site/GeneralSetup.h"
#include "db/site/MainFrame.h"
#include "platform/UserPrompt.h"
#include "settings/AppEventLog.h"
#include "settings/MasterScale.h"

#include <optional>

namespace varnel {
namespace {

void Log(MessageId text) { FrameEventLog().WriteEvent(EventGeneral, GetMessageText(text)); }

// Logs the cancel and returns false, so that every stopping path can end with `return
// Cancelled();`.
bool Cancelled()
{
    Log(kMsgProdLoadCancelled);
    return false;
}

}  // namespace

bool CheckProdScalesOnline(const ProdScalesCheckSite& site, const CMasterScale* department)
{
    Log(kMsgProdLoadStarted);
    // The start is logged before this test, so it is logged even when the check is switched off.
    if (CurrentGeneralSetup().m_checkConnectionBeforeProduction == 0) return true;
    std::optional<ScaleDefs> scales;
    if (department != nullptr) scales = department->GetScaleDefs();
    // With no department there are no scale definitions, and null is passed on as the selection to
    // the poll, the online test and the offline log.
    const ScaleDefs* selection = scales ? &*scales : nullptr;
    CIdEnqLinkList& links = *site.links;
    // The poll waits for busy links first; a cancel there or in "Scale Comms" stops the load.
    const MessageId polled =
        RunScaleComms(links, {ScaleCommsForm::Mode::Poll, selection, nullptr, kNoDataKind, false}, site.comms);
    if (polled == kMsgCancelledByUser) return Cancelled();
    if (links.AreAllScalesOnline(selection)) return true;
    links.LogOfflineScales(selection);
    // Any answer but Ok, including closing the prompt, ends the load.
    if (ShowMessage(kMsgProdScalesOffline, MessageButtons::OkCancel, MessageIcon::Warning) != MessageAnswer::Ok)
        return Cancelled();
    // The callback is optional: an empty one, or one that returns false, ends the load as
    // cancelled.
    if (site.continueInCommCenter && site.continueInCommCenter(department)) return true;
    return Cancelled();
}

}  // namespace varnel
