// How the program's steps stop and start the links, and what they tell the user of the unsent data.
#include "app/LinkStops.h"

#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

namespace varnel {
namespace {

constexpr MessageId kMsgGoOnWithoutUnsentData = 90411;  // the failure's text
constexpr MessageId kMsgUnsentDataStaysWaiting = 90412;  // the failure's text

}  // namespace

bool MayGoOnWithoutWaitingData(const std::string& failure)
{
    const std::string question = FormatMessage(kMsgGoOnWithoutUnsentData, failure.c_str());
    return ShowFormattedMessage(kMsgGoOnWithoutUnsentData, question, MessageButtons::OkCancel, MessageIcon::Warning) ==
           MessageAnswer::Ok;
}

bool MayGoOnAfterStop(const LinksStop& stop, CIdEnqLinkList& links, IDocument* document, const LinkRoles& roles)
{
    if (stop.UnsentKept()) {
        TellIfUnsentDataNotSaved(stop);
        return true;
    }
    if (MayGoOnWithoutWaitingData(stop.unsentSaved.GetError().message)) return true;
    // The queues were kept as they are, and a start on the same file keeps them.
    if (stop.wasStarted) StartLinksLoadingUnsentData(links, document, roles);
    return false;
}

void TellIfUnsentDataNotSaved(const LinksStop& stop)
{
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
    if (const Result<void> loaded = links.StartLinks(document, roles, true); !loaded)
        ShowFormattedMessage(CIdEnqLinkList::kMsgUnsentNotRead, loaded.GetError().message);
}

}  // namespace varnel
