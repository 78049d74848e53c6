// The main frame's small settings commands (Host Interface, e-Mail Settings), the settings list
// commands around their editors, and the rule that enables the setup commands. Each small command runs
// its dialog through a caller's function on a copy of the settings and stores the copy back only when
// the dialog ends with OK. The settings list editors change the frame's lists and settings in place;
// those are put back as their setup file (site or general) holds them unless the file keeps the change,
// and only then are the scales and the event log told of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace varnel {

class CEMailSettings;
struct CGeneralSetup;
class CMainFrame;
class DefLineFontsForm;
class HostInterfaceForm;
class SettingsListChanges;
class VmPresetKeySetupForm;

namespace Commands {
inline constexpr std::uint32_t kOptions = 32802;
inline constexpr std::uint32_t kDefaultFonts = 32857;
inline constexpr std::uint32_t kHostInterface = 32906;
inline constexpr std::uint32_t kEMailSettings = 32963;
inline constexpr std::uint32_t kOperators = 32870;
inline constexpr std::uint32_t kPriceZones = 32888;
inline constexpr std::uint32_t kDepartments = 32872;
inline constexpr std::uint32_t kUsers = 32871;
inline constexpr std::uint32_t kUserProfiles = 32856;
inline constexpr std::uint32_t kDeptCodes = 32930;
}  // namespace Commands

// `enterPassword` gets the stored setup password and answers whether it was entered.
using EnterSetupPassword = std::function<bool(const std::string& password)>;
// True when the setup password is off, or on and entered.
bool PassSetupPassword(const CGeneralSetup& setup, const EnterSetupPassword& enterPassword);

// What a settings list command does around its editor.
struct SettingsListSteps {
    bool passwordGuarded = false;  // the setup password is asked first
    bool siteSetup = false;        // saves "SITESETUP.DEF", else "GENSETUP.DEF"
    bool savedAnyway = false;      // saved however the editor ended
    bool recalcFlags = false;      // the derived setup flags follow the change
};
// A settings list editor: true when it ended with OK. An editor of the site's lists holds in the changes
// what the scales and the event log are to hear once the site setup keeps the lists.
using SettingsListEditor = std::function<bool(SettingsListChanges& changes)>;
// The password (when guarded), then `runEditor`, then the setup file saved and the flags recomputed.
// An editor that did not end with OK (and is not saved anyway), or a save that failed (which says so),
// puts back what its setup file keeps as it was, and its changes are never told; after a good save
// they are.
// Answers whether the editor ended with OK and the setup file was saved; a refused password changes
// nothing and opens no editor.
bool RunSettingsListCommand(CMainFrame& frame, const SettingsListSteps& steps, const EnterSetupPassword& enterPassword,
                            const SettingsListEditor& runEditor);

// `runDialog` answers whether the dialog ended with OK. The host interface is stored only when the
// user may update the setup (61328 otherwise); the answer is whether anything was stored.
bool EditHostInterface(CMainFrame& frame, const std::function<bool(HostInterfaceForm&)>& runDialog);
bool EditEMailSettings(CMainFrame& frame, const std::function<bool(CEMailSettings&)>& runDialog);
// "Default Fonts": the five line font sets, stored after OK when the user may update the setup (61328
// otherwise) and saved with the general setup; a save that fails (and says so) puts them back. The
// answer is whether the general setup file keeps them.
bool EditDefaultLineFonts(CMainFrame& frame, const std::function<bool(DefLineFontsForm&)>& runDialog);
// The Options sheet's "VM-8100b/QF...": the VM key setup edited on a copy; on OK, with the right to
// update the setup, it is stored and "GENSETUP.DEF" saved at once, or put back when the save fails.
bool EditVmKeySetup(CMainFrame& frame, const std::function<bool(VmPresetKeySetupForm&)>& runDialog);

}  // namespace varnel
