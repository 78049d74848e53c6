// Messages shown to the user and questions asked of them. The core calls these; the GUI installs a
// prompt that shows a message box, automation and tests install their own. With none installed
// nothing is shown and every question gets its most cautious answer.
#pragma once

#include "platform/Messages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };
enum class MessageIcon { None, Information, Warning, Error, Question };

// A file chooser with its title and starting folder; empty texts take the dialog's defaults. The title
// says what the chooser is for ("Open Database"); without one it is titled by its kind ("Open", "Save
// As"). The chooser starts on the filter of the default extension, and a name typed without an
// extension takes the extension of the filter chosen.
struct FileRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string title;
    std::string defaultExtension;  // "pld" or ".pld"
    std::string fileName;
    std::string filter;  // "Name (*.ext) |*.ext|...||"
    std::string initialDirectory;
    bool askOverwrite = true;  // a save dialog asks before an existing file is chosen
};

class IUserPrompt {
public:
    virtual ~IUserPrompt() = default;
    virtual MessageAnswer Show(MessageId id, std::string_view text, MessageButtons buttons, MessageIcon icon) = 0;
    // The file chosen in an open or save dialog (overwriting asked about by a save dialog that the
    // request says should); none when the user cancelled.
    virtual std::optional<std::string> AskFileName(const FileRequest& request) = 0;
};

// The answer given while no prompt is installed: Ok, No, or Cancel where there is one.
MessageAnswer CautiousAnswer(MessageButtons buttons);

// Installs the process's prompt (null removes it) and returns the one it replaces.
IUserPrompt* SetUserPrompt(IUserPrompt* prompt);

// Puts `prompt` in the place of the process's for the calling thread alone while it lives: work run
// off the window's thread while that thread waits for it must not wait on the window's prompt.
class ThreadPromptScope {
public:
    explicit ThreadPromptScope(IUserPrompt& prompt);
    ~ThreadPromptScope();
    ThreadPromptScope(const ThreadPromptScope&) = delete;
    ThreadPromptScope& operator=(const ThreadPromptScope&) = delete;

private:
    IUserPrompt* m_previous;
};

// How many messages, questions and file choosers the calling thread has raised so far, shown or not:
// two counts around a piece of work tell whether it said anything to the user itself.
std::uint64_t PromptsRaisedOnThisThread();

// Asks for a file name to save to in a chooser titled `title`; none while no prompt is installed.
// `filter` is in the form "Name (*.ext) |*.ext|...||".
std::optional<std::string> AskSaveFileName(std::string_view defaultExtension, std::string_view fileName,
                                           std::string_view filter, std::string_view title = {});

// Asks for a file by the request; none while no prompt is installed.
std::optional<std::string> AskFileName(const FileRequest& request);

// Shows message `id` from the message table.
MessageAnswer ShowMessage(MessageId id, MessageButtons buttons = MessageButtons::Ok,
                          MessageIcon icon = MessageIcon::Warning);
// Shows message `id` with its placeholders filled in (`text`, made with FormatMessage).
MessageAnswer ShowFormattedMessage(MessageId id, std::string_view text, MessageButtons buttons = MessageButtons::Ok,
                                   MessageIcon icon = MessageIcon::Warning);
// Shows a text that is not in the message table (a system error text, a formatted message); `id` is 0.
MessageAnswer ShowMessageText(std::string_view text, MessageButtons buttons = MessageButtons::Ok,
                              MessageIcon icon = MessageIcon::Warning);

}  // namespace varnel
