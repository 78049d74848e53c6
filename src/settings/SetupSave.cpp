/*
 * Tells the user how a setup save ended and returns whether the change stands: silently true on
 * success, otherwise the message `inPlace` chooses, with the save's error text added.
 */
#include "settings/SetupSave.h"

#include "platform/UserPrompt.h"
#include "settings/SettingsMessages.h"

#include <string>

namespace varnel {

bool TellSetupSave(const Result<void>& saved, bool inPlace)
{
    if (saved) return true;
    const MessageId id = inPlace ? kMsgSetupSavedNotSynced : kMsgSetupSaveError;
    std::string text(GetMessageText(id));
    if (!saved.GetError().message.empty()) text += "\n" + saved.GetError().message;
    (void)ShowFormattedMessage(id, text);
    return inPlace;
}

}  // namespace varnel
