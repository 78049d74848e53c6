// The settings list commands.
#include "app/ui/SettingsListCommands.h"

#include "app/MainFrame.h"
#include "app/SetupCommands.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/EnterPasswordDlg.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/SiteListWindows.h"
#include "db/text/DoubleByteText.h"

namespace varnel {
namespace {

// One row per command: its id, its menu text and the steps handed unchanged to
// RunSettingsListCommand.
struct SettingsListCommand {
    std::uint32_t command;
    const char* menuText;
    SettingsListSteps steps;
};

constexpr SettingsListCommand kSettingsListCommands[] = {
    {Commands::kDeptCodes, "Department Codes", {false, false, true, false}},
    {Commands::kUsers, "&Users", {true, true, false, true}},
    {Commands::kUserProfiles, "User Profiles", {false, true, false, false}},
    {Commands::kDepartments, "&Departments", {true, true, false, false}},
    {Commands::kPriceZones, "Price &Zones", {true, false, false, false}},
    {Commands::kOperators, "&Operators", {false, true, false, false}},
};

// Maps a command id to its list editor. Any id without its own case, operators included, falls to
// the operator editor, so a new table row needs a case here. Department codes get the PLU table
// only while a database is open, otherwise nullptr. Users and user profiles share one editor, told
// apart by the bool.
bool RunEditor(std::uint32_t command, CMainFrame& frame, MainFrameWindow& window, const CVrn3Doc& document,
               SettingsListChanges& changes)
{
    switch (command) {
    case Commands::kDeptCodes:
        return RunDeptCodes(frame, changes, document.IsDatabaseOpen() ? document.GetPluTable() : nullptr, &window);
    case Commands::kUsers: return RunUserSettings(frame, changes, false, &window);
    case Commands::kUserProfiles: return RunUserSettings(frame, changes, true, &window);
    case Commands::kDepartments: return RunDepartments(frame, changes, window);
    case Commands::kPriceZones: return RunPriceZones(frame, changes, &window);
    default: return RunOperatorSettings(frame, changes, &window);
    }
}

}  // namespace

void RegisterSettingsListCommands(CMainFrame& frame, MainFrameWindow& window, CVrn3Doc& document)
{
    CommandTable& commands = window.Commands();
    for (const SettingsListCommand& entry : kSettingsListCommands) {
        // The lambda captures `entry` by reference. This stays valid after the loop because the
        // table is a namespace-scope constexpr array with static storage.
        const auto run = [&frame, &window, &document, &entry] {
            // The code page is read from the general setup each time the password is asked, so it
            // follows later setup changes.
            const auto enterPassword = [&frame, &window](const std::string& password) {
                return AskSetupPassword(password, StoreCodePage(frame.GetGeneralSetup()), &window);
            };
            // The steps chosen by the table row run around the editor, and `ok` is their combined
            // result.
            const bool ok =
                RunSettingsListCommand(frame, entry.steps, enterPassword, [&](SettingsListChanges& changes) {
                    return RunEditor(entry.command, frame, window, document, changes);
                });
            // Users decide what the menus and views offer; department codes name what the views show.
            if (entry.command == Commands::kDeptCodes || (ok && entry.command == Commands::kUsers)) {
                document.UpdateAllViews();
                window.UpdateFrameTitle();
            }
        };
        // No enable rule is passed here.
        commands.Register(entry.command, entry.menuText, run);
    }
}

}  // namespace varnel
