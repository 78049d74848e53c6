// The scheduler command.
#include "app/ui/SchedulerCommand.h"

#include "app/MainFrame.h"
#include "app/ui/CommandTable.h"
#include "app/ui/MainFrameWindow.h"
#include "platform/ProgramRunner.h"

namespace varnel {

constexpr std::uint32_t kScheduler = 32878;

void RegisterSchedulerCommand(CMainFrame& frame, MainFrameWindow& window)
{
    const auto start = [&frame] {
        const std::string program = GetProgramPath();
        if (program.empty()) return;
        // The copy works on this site: its setup files are in the directory it starts in. Nothing waits
        // for it; it reports its own troubles.
        (void)StartProgram(frame.GetWorkingDirectory(), program, {"-S"});
    };
    window.Commands().Register(kScheduler, "S&cheduler", start);
}

}  // namespace varnel
