/*
 * Show keeps each Ok-only message, in order, for ShowKept to replay later on the window's thread.
 * A message offering any choice gets CautiousAnswer and marks the prompt as asked. AskFileName
 * always declines and marks it too.
 */
#include "platform/DeferredPrompt.h"

namespace varnel {

MessageAnswer DeferredPrompt::Show(MessageId id, std::string_view text, MessageButtons buttons, MessageIcon icon)
{
    if (buttons != MessageButtons::Ok) {
        m_asked = true;
        return CautiousAnswer(buttons);
    }
    m_messages.push_back({id, std::string(text), icon});
    return MessageAnswer::Ok;
}

std::optional<std::string> DeferredPrompt::AskFileName(const FileRequest&)
{
    m_asked = true;
    return std::nullopt;
}

void DeferredPrompt::ShowKept() const
{
    for (const Message& message : m_messages)
        (void)ShowFormattedMessage(message.id, message.text, MessageButtons::Ok, message.icon);
}

}  // namespace varnel
