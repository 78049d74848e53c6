// The main frame's settings commands.
#include "app/SetupCommands.h"

#include "app/GeneralSetupChange.h"
#include "app/MainFrame.h"
#include "app/SiteListsChange.h"
#include "keyboards/VmPresetKeySetupForm.h"
#include "settings/DefLineFontsForm.h"
#include "settings/HostInterfaceForm.h"
#include "settings/OptionsConversions.h"
#include "settings/SettingsListChanges.h"
#include "settings/UserSetup.h"
#include "settings/UserSetupList.h"

#include <optional>

namespace varnel {

// Returns true without a prompt when the setup password is not in use. Otherwise it returns
// whatever enterPassword answers for the setup's password text.
bool PassSetupPassword(const CGeneralSetup& setup, const EnterSetupPassword& enterPassword)
{
    return setup.m_setupPasswordInUse == 0 || enterPassword(SetupPasswordText(setup.m_setupPassword));
}

// The steps run in this order: password check, change object, editor, save, release of the
// recorded changes, and flag recalculation. Exactly one change object is made, chosen by
// steps.siteSetup, and it is made before the editor runs.
bool RunSettingsListCommand(CMainFrame& frame, const SettingsListSteps& steps, const EnterSetupPassword& enterPassword,
                            const SettingsListEditor& runEditor)
{
    if (steps.passwordGuarded && !PassSetupPassword(frame.GetGeneralSetup(), enterPassword)) return false;
    std::optional<SiteListsChange> siteLists;
    std::optional<GeneralSetupChange> generalSettings;
    if (steps.siteSetup) siteLists.emplace(frame);
    else generalSettings.emplace(frame);
    SettingsListChanges changes(frame.EventLog());
    const bool ok = runEditor(changes);
    // With savedAnyway set, a declined editor still saves and releases its changes, but the
    // function returns false. For example, ok false with a save that succeeds gives Release, an
    // optional recalc and then false.
    if (!ok && !steps.savedAnyway) return false;
    // Each save says itself when it fails, and leaves its file as it was.
    const bool saved = siteLists ? siteLists->Keep() : generalSettings->Keep();
    if (!saved) return false;
    // The recorded changes are handed on only after the save succeeded.
    changes.Release(frame.Operators(), frame, frame.GetGeneralSetup());
    if (steps.recalcFlags) frame.RecalcSetupFlags();
    return ok;
}

bool EditHostInterface(CMainFrame& frame, const std::function<bool(HostInterfaceForm&)>& runDialog)
{
    HostInterfaceForm form(ReadHostInterface(frame.GetGeneralSetup(), frame.EventLog()), frame.GetTextRules().chars);
    if (!runDialog(form)) return false;
    // The links read the general setup: it is replaced whole, never edited field by field in place.
    CGeneralSetup setup = frame.GetGeneralSetup();
    if (!StoreHostInterface(form.Settings(), frame, setup, frame.EventLog())) return false;
    frame.GeneralSetup() = setup;
    return true;
}

bool EditEMailSettings(CMainFrame& frame, const std::function<bool(CEMailSettings&)>& runDialog)
{
    // The dialog edits a copy, which replaces the frame's settings only when the dialog returns
    // true.
    CEMailSettings settings = frame.EMailSettings();
    if (!runDialog(settings)) return false;
    frame.EMailSettings() = settings;
    return true;
}

bool EditDefaultLineFonts(CMainFrame& frame, const std::function<bool(DefLineFontsForm&)>& runDialog)
{
    // Which of the optional texts a site uses is not known here: every tab is offered.
    DefLineFontsForm form(ReadLineFontSets(frame.LineFonts()), {true, true, true});
    if (!runDialog(form)) return false;
    // Permission is checked after the dialog, so a user without update rights can see the dialog,
    // but nothing is stored.
    if (!CheckUserPermission(frame, kSetupTable, AccessUpdate, true)) return false;
    GeneralSetupChange change(frame);
    StoreLineFontSets(form.GetSets(), frame.LineFonts());
    return change.Keep();
}

bool EditVmKeySetup(CMainFrame& frame, const std::function<bool(VmPresetKeySetupForm&)>& runDialog)
{
    VmPresetKeySetupForm form(*frame.VmKeySetup().Get());
    if (!runDialog(form)) return false;
    // As with the line fonts, the change object is made before the store, and Keep saves the
    // general setup.
    if (!CheckUserPermission(frame, kSetupTable, AccessUpdate, true)) return false;
    GeneralSetupChange change(frame);
    frame.VmKeySetup().Set(form.GetSetup());
    return change.Keep();
}

}  // namespace varnel
