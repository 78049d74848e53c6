// The setup copy and schedule file commands in the command table.
#include "app/MainFrame.h"
#include "app/ScheduleCommands.h"
#include "app/SetupFileCommands.h"
#include "app/ui/CommandTable.h"
#include "app/ui/FrameCommandWindows.h"
#include "app/ui/MainFrameWindow.h"

namespace varnel {

// Each command calls its handler on the site shared through `ui`. The lambdas hold a reference to
// that site, so it must outlive every registered command. Every handler's result is dropped.
void RegisterSetupFileCommands(QtFrameCommandUi& ui)
{
    FrameCommandSite& site = ui.Site();
    CommandTable& commands = ui.Window().Commands();
    commands.Register(Commands::kSaveGeneralSetup, "&Save General Setup", [&site] { (void)OnSaveGeneralSetup(site); });
    commands.Register(Commands::kLoadGeneralSetup, "&Load General Setup", [&site] { (void)OnLoadGeneralSetup(site); });
    commands.Register(Commands::kSaveSiteSetup, "Sa&ve Site Setup", [&site] { (void)OnSaveSiteSetup(site); });
    commands.Register(Commands::kLoadSiteSetup, "Lo&ad Site Setup", [&site] { (void)OnLoadSiteSetup(site); });
    // The four schedule commands act on the same site as the setup file commands above.
    commands.Register(Commands::kNewSchedule, "&New", [&site] { (void)OnNewSchedule(site); });
    commands.Register(Commands::kOpenSchedule, "&Open", [&site] { (void)OnOpenSchedule(site); });
    commands.Register(Commands::kSaveSchedule, "&Save", [&site] { (void)OnSaveSchedule(site); });
    commands.Register(Commands::kSaveScheduleAs, "Save &As", [&site] { (void)OnSaveScheduleAs(site); });
}

}  // namespace varnel
