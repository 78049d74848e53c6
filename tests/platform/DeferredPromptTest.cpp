// Work run off the window's thread under a deferred prompt: the window's prompt hears nothing while it
// runs; its messages come, in order, once the window's thread shows them, and a question it met was
// answered cautiously and marks the work as to be done again where the user answers.
#include "platform/DeferredPrompt.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace varnel {
namespace {

// The window's prompt: what it was shown, and Yes to every question.
class WindowPrompt final : public IUserPrompt {
public:
    WindowPrompt() : m_previous(SetUserPrompt(this)) {}
    ~WindowPrompt() override { SetUserPrompt(m_previous); }
    WindowPrompt(const WindowPrompt&) = delete;
    WindowPrompt& operator=(const WindowPrompt&) = delete;

    MessageAnswer Show(MessageId id, std::string_view text, MessageButtons, MessageIcon) override
    {
        shown.push_back(std::to_string(id) + " " + std::string(text));
        return MessageAnswer::Yes;
    }
    std::optional<std::string> AskFileName(const FileRequest&) override { return "chosen.pld"; }

    std::vector<std::string> shown;

private:
    IUserPrompt* m_previous;
};

TEST(DeferredPromptTest, MessagesWaitForTheWindowsThreadAndAQuestionMarksTheWorkToBeDoneAgain)
{
    struct Case {
        const char* what;
        bool asks;
    };
    for (const Case c : {Case{"messages only", false}, Case{"a question among them", true}}) {
        SCOPED_TRACE(c.what);
        WindowPrompt window;
        DeferredPrompt deferred;
        const std::uint64_t raisedHere = PromptsRaisedOnThisThread();
        std::vector<MessageAnswer> answers;
        std::async(std::launch::async, [&] {
            const ThreadPromptScope scope(deferred);
            answers.push_back(ShowFormattedMessage(7, "first"));
            if (c.asks) {
                answers.push_back(ShowMessageText("open it as it is?", MessageButtons::YesNo));
                EXPECT_EQ(AskFileName(FileRequest{}), std::nullopt);
            }
            answers.push_back(ShowFormattedMessage(8, "second", MessageButtons::Ok, MessageIcon::Error));
        }).get();

        EXPECT_TRUE(window.shown.empty());
        EXPECT_EQ(PromptsRaisedOnThisThread(), raisedHere);
        EXPECT_EQ(deferred.WasAsked(), c.asks);
        const std::vector<MessageAnswer> expected =
            c.asks ? std::vector{MessageAnswer::Ok, MessageAnswer::No, MessageAnswer::Ok}
                   : std::vector{MessageAnswer::Ok, MessageAnswer::Ok};
        EXPECT_EQ(answers, expected);
        deferred.ShowKept();
        EXPECT_EQ(window.shown, (std::vector<std::string>{"7 first", "8 second"}));
    }
}

// Off the scope, the thread's prompt is the window's again.
TEST(DeferredPromptTest, TheScopeEndsWithItsThread)
{
    WindowPrompt window;
    DeferredPrompt deferred;
    {
        const ThreadPromptScope scope(deferred);
        (void)ShowMessageText("kept");
    }
    (void)ShowMessageText("shown");
    EXPECT_EQ(window.shown, std::vector<std::string>{"0 shown"});
    EXPECT_TRUE(deferred.HasMessages());
}

}  // namespace
}  // namespace varnel
