// The prompt while the automation server runs: every message is answered at once, unattended, by the
// quiet prompt (the standard error) with its default button, so a call never waits for anyone and its
// failure always reaches ErrorCode and the error text. When the client asked for messages (ShowErrors)
// and the session has a screen, the message is also put on it as a notice nobody has to answer.
// Nobody is asked for a file.
#pragma once

#include "platform/UnattendedPrompt.h"

#include <string_view>

namespace varnel {

class DocumentAutomation;

// A message put on the screen for whoever sits there; showing it returns at once.
class IScreenNotice {
public:
    virtual ~IScreenNotice() = default;
    virtual void Show(std::string_view text, MessageIcon icon) = 0;
};

class AutomationPrompt final : public UnattendedPrompt {
public:
    // `screen`: null when the session has no display.
    AutomationPrompt(const DocumentAutomation& automation, IUserPrompt& quiet, IScreenNotice* screen)
        : m_automation(automation), m_quiet(quiet), m_screen(screen)
    {
    }

    MessageAnswer Show(MessageId id, std::string_view text, MessageButtons buttons, MessageIcon icon) override;

private:
    const DocumentAutomation& m_automation;
    IUserPrompt& m_quiet;
    IScreenNotice* m_screen;
};

}  // namespace varnel
