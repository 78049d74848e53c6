// How the program's steps stop and start the links, and what they tell the user of the unsent data.
#include "app/LinkStops.h"

#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

namespace varnel {
namespace {

// Formatted with the failure's text and then WhatOkDoes's phrase, in that order.
constexpr MessageId kMsgGoOnWithoutUnsentData = 90411;  // the failure's text, what OK does
constexpr MessageId kMsgUnsentDataStaysWaiting = 90412;  // the failure's text

// The phrase the question gives for OK. A step outside the enumerators gets "goes on".
const char* WhatOkDoes(StepWithoutData step)
{
    switch (step) {
    case StepWithoutData::EndVarnel: return "ends Varnel";
    case StepWithoutData::ChangeDepartment: return "changes the department";
    case StepWithoutData::OpenDatabase: return "opens the other database";
    case StepWithoutData::CloseDatabase: return "closes the database";
    case StepWithoutData::ReadDatabaseAgain: return "reads the database again";
    case StepWithoutData::LoadGeneralSetup: return "loads the general setup";
    case StepWithoutData::LoadSiteSetup: return "loads the site setup";
    case StepWithoutData::EditLinks: return "opens the links for editing";
    }
    return "goes on";
}

}  // namespace

// True only for the OK answer; any other answer keeps the step from going on.
bool MayGoOnWithoutWaitingData(const std::string& failure, StepWithoutData step)
{
    const std::string question = FormatMessage(kMsgGoOnWithoutUnsentData, failure.c_str(), WhatOkDoes(step));
    return ShowFormattedMessage(kMsgGoOnWithoutUnsentData, question, MessageButtons::OkCancel, MessageIcon::Warning) ==
           MessageAnswer::Ok;
}

// When the stop kept the unsent data, the step goes on without a question, and
// TellIfUnsentDataNotSaved speaks only if the save reported an error.
bool MayGoOnAfterStop(const LinksStop& stop, CIdEnqLinkList& links, IDocument* document, const LinkRoles& roles,
                      StepWithoutData step)
{
    if (stop.UnsentKept()) {
        TellIfUnsentDataNotSaved(stop);
        return true;
    }
    if (MayGoOnWithoutWaitingData(stop.unsentSaved.GetError().message, step)) return true;
    // The queues were kept as they are, and a start on the same file keeps them.
    if (stop.wasStarted) StartLinksLoadingUnsentData(links, document, roles);
    return false;
}

void TellIfUnsentDataNotSaved(const LinksStop& stop)
{
    // There are three outcomes: a clean save says nothing, kept data with a save error gets the
    // not-confirmed warning, and anything else gets the stays-waiting message.
    if (stop.unsentSaved) return;
    if (stop.UnsentKept()) {
        (void)ShowFormattedMessage(CIdEnqLinkList::kMsgUnsentNotConfirmed, stop.unsentSaved.GetError().message,
                                   MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    ShowFormattedMessage(kMsgUnsentDataStaysWaiting,
                         FormatMessage(kMsgUnsentDataStaysWaiting, stop.unsentSaved.GetError().message.c_str()));
}

void StartLinksLoadingUnsentData(CIdEnqLinkList& links, IDocument* document, const LinkRoles& roles)
{
    // `true` asks StartLinks to load the document's unsent data. A failed start is only shown with
    // its error and is not returned, so callers go on either way.
    if (const Result<void> loaded = links.StartLinks(document, roles, true); !loaded)
        ShowFormattedMessage(CIdEnqLinkList::kMsgUnsentNotRead, loaded.GetError().message);
}

}  // namespace varnel
