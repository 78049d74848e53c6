/*
 * Every message is answered first by the quiet prompt; only then, with ShowErrors on and a screen
 * present, is the text also shown there.
 */
#include "app/AutomationPrompt.h"

#include "app/DocumentAutomation.h"

namespace varnel {

MessageAnswer AutomationPrompt::Show(MessageId id, std::string_view text, MessageButtons buttons, MessageIcon icon)
{
    const MessageAnswer answer = m_quiet.Show(id, text, buttons, icon);
    if (m_screen != nullptr && m_automation.GetShowErrors()) m_screen->Show(text, icon);
    return answer;
}

}  // namespace varnel
