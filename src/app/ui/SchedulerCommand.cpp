// The scheduler command.
#include "app/ui/SchedulerCommand.h"

#include "app/MainFrame.h"
#include "app/ui/CommandTable.h"
#include "app/ui/MainFrameWindow.h"
#include "platform/ProgramRunner.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

namespace varnel {
namespace {

constexpr std::uint32_t kScheduler = 32878;
constexpr MessageId kMsgSchedulerNotStarted = 90440;

}  // namespace

void RegisterSchedulerCommand(CMainFrame& frame, MainFrameWindow& window)
{
    const auto start = [&frame] {
        const std::string program = GetProgramPath();
        // The copy works on this site: its setup files are in the directory it starts in. Nothing waits
        // for it; once started it reports its own troubles, and one that never started is told here.
        const Result<void> started = program.empty() ? MakeError(Errc::NotFound, "the program's own file is not known")
                                                     : StartProgram(frame.GetWorkingDirectory(), program, {"-S"});
        if (!started)
            (void)ShowFormattedMessage(kMsgSchedulerNotStarted,
                                       FormatMessage(kMsgSchedulerNotStarted, started.GetError().message.c_str()),
                                       MessageButtons::Ok, MessageIcon::Error);
    };
    window.Commands().Register(kScheduler, "S&cheduler", start);
}

}  // namespace varnel
