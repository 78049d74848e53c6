/*
 * Shows the link's text when it differs from the result's message text, otherwise the message
 * itself, or an unknown-error line for a number that has no text.
 */
#include "comms/center/CommsResultMessage.h"

#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

namespace varnel {

void ShowCommsResult(MessageId result, std::string_view described)
{
    if (!described.empty() && described != GetMessageText(result))
        (void)ShowMessageText(described);
    else if (GetMessageText(result).empty())
        (void)ShowMessageText(FormatText("Unknown comms error: %d", static_cast<int>(result)));
    else
        (void)ShowMessage(result);
}

}  // namespace varnel
