// The site list editors run over the main frame's own lists: each entry point builds its dialog's
// site from the frame (market, fonts, field definitions, links, database files), runs the dialog and
// changes the list in place. The editors hold in `changes` what the scales and the event log are to
// hear. The commands that call them add the settings password before and save
// the setup files after (when the list dialog closed with OK, which "Close" is), and tell the changes
// once the file keeps them.
//
//   RunOperatorSettings     "Edit Operator Settings" on the operators
//   PickOperator            the same list in pick mode, on `current`: the operator chosen
//   RunPriceZones           "Edit Price Zones"
//   RunDepartments          "Edit Department Settings"; after OK, with departments but none current,
//                           61327 and "Change Department" (32873) posted to the main window
//   RunUserSettings         "Edit User Settings", or "Edit Default User Profiles" on the profiles
//   RunDeptCodes            "Edit Department Codes"; "Auto-Generate List" reads `plus`, the open
//                           database's PLUs (none while no database is open)
#pragma once

#include <cstdint>
#include <optional>

class QWidget;

namespace varnel {

class CMainFrame;
class CPluDefTb;
class MainFrameWindow;
class SettingsListChanges;

inline constexpr std::uint32_t kChangeDepartmentCommand = 32873;

bool RunOperatorSettings(CMainFrame& frame, SettingsListChanges& changes, QWidget* parent);
std::optional<std::uint16_t> PickOperator(CMainFrame& frame, std::uint16_t current, QWidget* parent);
bool RunPriceZones(CMainFrame& frame, SettingsListChanges& changes, QWidget* parent);
bool RunDepartments(CMainFrame& frame, SettingsListChanges& changes, MainFrameWindow& window);
bool RunUserSettings(CMainFrame& frame, SettingsListChanges& changes, bool profiles, QWidget* parent);
bool RunDeptCodes(CMainFrame& frame, SettingsListChanges& changes, const CPluDefTb* plus, QWidget* parent);

}  // namespace varnel
