/*
 * Records each message and file request the code under test makes, answering from scripted queues
 * and falling back to defaults once they run dry; construction installs it as the user prompt and
 * destruction restores the one it replaced.
 */
#include "support/RecordingPrompt.h"

namespace varnel::test {

RecordingPrompt::RecordingPrompt() : m_previous(SetUserPrompt(this)) {}

RecordingPrompt::~RecordingPrompt() { SetUserPrompt(m_previous); }

MessageAnswer RecordingPrompt::Show(MessageId id, std::string_view text, MessageButtons buttons, MessageIcon)
{
    m_ids.push_back(id);
    m_texts.emplace_back(text);
    if (!m_answers.empty()) {
        const MessageAnswer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    // With no scripted answer left, yes/no questions get Yes and all others get Ok.
    return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageAnswer::Yes
                                                                                       : MessageAnswer::Ok;
}

std::optional<std::string> RecordingPrompt::AskFileName(const FileRequest& request)
{
    m_fileRequests.push_back(request);
    ++m_saveDialogs;
    // An empty queue means Cancel; a queued nullopt cancels too.
    if (m_saveNames.empty()) return std::nullopt;
    std::optional<std::string> name = std::move(m_saveNames.front());
    m_saveNames.pop_front();
    return name;
}

}  // namespace varnel::test
