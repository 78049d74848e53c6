// The PLU range profile, log view, keyboard template and wrapping machine commands in the command
// table.
#include "app/MainFrame.h"
#include "app/SetupCommands.h"
#include "app/ToolCommands.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/FrameCommandWindows.h"
#include "app/ui/MainFrameWindow.h"

namespace varnel {

// Registers seven commands. Each lambda holds a reference to the site shared through `ui`, which
// must outlive the commands. Keyboard Template takes no site at all.
void RegisterToolCommands(QtFrameCommandUi& ui)
{
    FrameCommandSite& site = ui.Site();
    CommandTable& commands = ui.Window().Commands();
    // Results returned by the handlers are dropped; the command table takes no value back.
    commands.Register(Commands::kPluRangeProfile, "PLU &Range Profile", [&site] { (void)OnEditPluRangeProfile(site); });
    commands.Register(Commands::kViewWholeLog, "&All", [&site] { OnViewWholeLog(site); });
    commands.Register(Commands::kViewTodaysPriceChanges, "Todays &Price Changes",
                      [&site] { OnViewTodaysPriceChanges(site); });
    commands.Register(Commands::kViewTodaysDataImport, "Today's &Data Import",
                      [&site] { OnViewTodaysDataImport(site); });
    commands.Register(Commands::kViewLogRange, "&Customize...", [&site] { (void)OnViewLogRange(site); });
    commands.Register(Commands::kKeyboardTemplate, "Keyboard Template", [] { (void)OnKeyboardTemplate(); });
    commands.Register(Commands::kSerialComms, "Serial Comms (PZ-6602)", [&site] { (void)OnSerialComms(site); });
}

}  // namespace varnel
