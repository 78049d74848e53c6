// A prompt for work run off the window's thread while that thread waits for it (ThreadPromptScope):
// nobody can be shown anything meanwhile. A message is kept, to be shown once the window's thread takes
// the work up; a question or a file chooser gets its most cautious answer, and the work is marked as
// resting on an answer nobody gave, for the window's thread to do it again where the user answers.
#pragma once

#include "platform/UserPrompt.h"

#include <string>
#include <vector>

namespace varnel {

class DeferredPrompt final : public IUserPrompt {
public:
    MessageAnswer Show(MessageId id, std::string_view text, MessageButtons buttons, MessageIcon icon) override;
    std::optional<std::string> AskFileName(const FileRequest& request) override;

    // Whether the work asked something that only the user could answer.
    bool WasAsked() const { return m_asked; }
    // Whether it showed a message.
    bool HasMessages() const { return !m_messages.empty(); }
    // Shows the kept messages through the calling thread's prompt, in the order the work showed them.
    void ShowKept() const;

private:
    struct Message {
        MessageId id;
        std::string text;
        MessageIcon icon;
    };
    std::vector<Message> m_messages;
    bool m_asked = false;
};

}  // namespace varnel
