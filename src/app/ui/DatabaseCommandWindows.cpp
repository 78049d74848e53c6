// The database, department, Data Save open, settings password and setup list commands in the command
// table.
#include "app/DataSaveOpenCommands.h"
#include "app/DatabaseCommands.h"
#include "app/MainFrame.h"
#include "app/SettingsPasswordCommand.h"
#include "app/SetupCommands.h"
#include "app/SetupList.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/FrameCommandWindows.h"
#include "app/ui/MainFrameWindow.h"

namespace varnel {

// Every handler reaches the document, frame and UI through the site by reference, so the site must
// outlive the command table.
void RegisterDatabaseCommands(QtFrameCommandUi& ui)
{
    FrameCommandSite& site = ui.Site();
    CommandTable& commands = ui.Window().Commands();
    // The shared rule disables Change Database, New Database and Open (Data Save) in batch mode;
    // commands registered without a rule are limited only by the data rules.
    const auto notBatch = [&site] { return CommandState{!site.document.IsBatchMode(), std::nullopt}; };
    commands.Register(Commands::kOpenDatabase, "Open &Database", [&site] { (void)OnOpenDatabase(site); });
    commands.Register(Commands::kChangeDatabase, "&Change Database", [&site] { (void)OnChangeDatabase(site); },
                      notBatch);
    commands.Register(Commands::kNewDatabase, "&New Database", [&site] { (void)OnNewDatabase(site); }, notBatch);
    // The windows' titles name the database the program goes on with.
    commands.Register(
        Commands::kSaveDatabaseAs, "Save &As",
        [&site] {
            // The titles are rebuilt only when the save succeeded.
            if (site.document.SaveDatabaseAs()) site.ui.UpdateTitles();
        },
        [&site] {
            return CommandState{site.document.IsDatabaseOpen() && !site.document.IsBatchMode(), std::nullopt};
        });
    commands.Register(Commands::kOpenDepartment, "Open De&partment", [&site] { (void)OnOpenDepartment(site); });
    commands.Register(Commands::kChangeDepartment, "Change &Department", [&site] { (void)OnChangeDepartment(site); },
                      [&site] {
                          const bool any = !site.frame.Departments().GetDepartments().empty();
                          return CommandState{any && site.document.IsDatabaseOpen(), std::nullopt};
                      });
    commands.Register(Commands::kOpenDataSave, "&Open (Data Save)", [&site] { (void)OnOpenDataSave(site); },
                      notBatch);
    // This number has the same label as the one above but runs a different handler, without the
    // batch rule.
    commands.Register(Commands::kOpenDataSaveNoDocument, "&Open (Data Save)",
                      [&site] { (void)OnOpenDataSaveNoDocument(site); });
    commands.Register(Commands::kOutputSetupList, "Output Setup List", [&site] { (void)OnOutputSetupList(site); });
    // No rule is given, and the Ctrl+Alt shortcut is one of the keys the table refreshes the
    // actions for before matching.
    commands.Register(Commands::kShowSettingsPassword, "Show Settings Password",
                      [&site] { (void)OnShowSettingsPassword(site.frame); }, {},
                      QKeySequence(QStringLiteral("Ctrl+Alt+P")));
    // The recent files are read each time the list is offered; the result of opening one is
    // ignored.
    ui.Window().SetRecentFiles([&site] { return OfferedRecentFiles(site.frame); },
                               [&site](const std::string& path) { (void)OpenRecentDatabase(site, path); });
}

}  // namespace varnel
