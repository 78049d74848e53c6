// The process's prompt and the cautious answers given while none is installed.
#include "platform/UserPrompt.h"

#include <atomic>
#include <utility>

namespace varnel {
namespace {

// Atomic so that a prompt installed on one thread is read safely from others.
std::atomic<IUserPrompt*> g_prompt{nullptr};
// Set by ThreadPromptScope; while set it takes the place of `g_prompt` for this thread.
thread_local IUserPrompt* t_prompt = nullptr;
thread_local std::uint64_t t_raised = 0;

// The prompt that takes what the calling thread raises, counted; null while none is installed.
IUserPrompt* TakingPrompt()
{
    // Counted even while no prompt is installed, so the count covers what was raised and not what
    // was shown.
    ++t_raised;
    return t_prompt != nullptr ? t_prompt : g_prompt.load();
}

}  // namespace

MessageAnswer CautiousAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    // A yes-or-no question gets No; each choice below with Cancel gets Cancel.
    case MessageButtons::YesNo: return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
    case MessageButtons::RetryCancel: return MessageAnswer::Cancel;
    }
    // Reached only for a value outside the enumerators.
    return MessageAnswer::Cancel;
}

namespace {

MessageAnswer Dispatch(MessageId id, std::string_view text, MessageButtons buttons, MessageIcon icon)
{
    IUserPrompt* prompt = TakingPrompt();
    return prompt ? prompt->Show(id, text, buttons, icon) : CautiousAnswer(buttons);
}

}  // namespace

IUserPrompt* SetUserPrompt(IUserPrompt* prompt)
{
    return g_prompt.exchange(prompt);
}

// The scope saves the thread's previous prompt and puts it back when it goes, so nested scopes
// unwind in reverse order.
ThreadPromptScope::ThreadPromptScope(IUserPrompt& prompt) : m_previous(std::exchange(t_prompt, &prompt)) {}

ThreadPromptScope::~ThreadPromptScope() { t_prompt = m_previous; }

std::uint64_t PromptsRaisedOnThisThread() { return t_raised; }

std::optional<std::string> AskSaveFileName(std::string_view defaultExtension, std::string_view fileName,
                                           std::string_view filter, std::string_view title)
{
    FileRequest request;
    request.kind = FileRequest::Kind::Save;
    request.title = title;
    request.defaultExtension = defaultExtension;
    request.fileName = fileName;
    request.filter = filter;
    return AskFileName(request);
}

std::optional<std::string> AskFileName(const FileRequest& request)
{
    IUserPrompt* prompt = TakingPrompt();
    // With no prompt installed no file is chosen, as if the user cancelled.
    return prompt ? prompt->AskFileName(request) : std::nullopt;
}

MessageAnswer ShowMessage(MessageId id, MessageButtons buttons, MessageIcon icon)
{
    return Dispatch(id, GetMessageText(id), buttons, icon);
}

MessageAnswer ShowFormattedMessage(MessageId id, std::string_view text, MessageButtons buttons, MessageIcon icon)
{
    return Dispatch(id, text, buttons, icon);
}

MessageAnswer ShowMessageText(std::string_view text, MessageButtons buttons, MessageIcon icon)
{
    // 0 marks a text that is not in the message table.
    return Dispatch(0, text, buttons, icon);
}

}  // namespace varnel
