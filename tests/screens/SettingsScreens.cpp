// The settings dialogs: host interface, e-mail settings, the PLU range profile and the log range.
#include "ScreenShots.h"

#include "keyboards/ui/PresetKeySetupDlg.h"
#include "keyboards/ui/VmKeyTypeDlg.h"
#include "keyboards/ui/VmPresetKeySetupDlg.h"
#include "settings/DefLineFontsForm.h"
#include "settings/EMailSettings.h"
#include "settings/EditPluedPropsForm.h"
#include "settings/HostInterfaceForm.h"
#include "settings/LogViewRangeForm.h"
#include "settings/PickerForm.h"
#include "settings/PluRangeProfileForm.h"
#include "settings/PriceZone.h"
#include "settings/SetPluRangeForm.h"
#include "settings/ui/DefLineFontsDlg.h"
#include "settings/ui/EMailSettingsDlg.h"
#include "settings/ui/EditPluedProps.h"
#include "settings/ui/HostInterfaceDlg.h"
#include "settings/ui/LogDataSelDlg.h"
#include "settings/ui/PickerDlgs.h"
#include "settings/ui/PluRangeProfileDlgs.h"

#include <QTabWidget>

namespace varnel::screens {

namespace {

// The Options sheet of a store with two price zones, once per page.
void OptionsSheet(ScreenShots& shots)
{
    // LoadOptions reads these setup fields together with the event log settings, backup folder,
    // zone field numbers and key types built below. The OptionsValues it returns is what the sheet
    // edits.
    CGeneralSetup setup;
    setup.m_defaultScaleFamily = 9;
    setup.m_labelWidths = {60, 60, 80, 40, 60, 60};
    setup.m_descLengths.fill(100);
    // The from and to arrays have six entries each and pair by index into PLU bands. For example,
    // entry 1 covers 1000 to 1999, and the last covers 5000 to 999999.
    setup.m_labelFromPlu = {1, 1000, 2000, 3000, 4000, 5000};
    setup.m_labelToPlu = {999, 1999, 2999, 3999, 4999, 999999};
    setup.m_labelWidth60mmDots = 440;
    setup.m_reportFontSize = 10;
    setup.m_startDayOfWeek = 1;
    setup.m_priceZoneMode = 0;
    // Zone 2 is the second of the two zones that the price zone list below registers.
    setup.m_localPriceZone = 2;
    EventLogSettings log;
    log.LoggingOn = 1;
    log.LogFile = "/home/ann/Varnel/logs/events.elg";
    log.LogPluUpdates = 1;
    log.PluUpdateLogFile = "/home/ann/Varnel/logs/plu-updates.elg";
    const std::string backupFolder = "/home/ann/Varnel/backup";
    // These two field numbers are the same ones the field map below defines, so each zone field
    // has a definition to show.
    const std::vector<std::uint16_t> zoneFields = {1005, 1006};
    const CKeyTypeDef keyTypes;
    OptionsValues values = LoadOptions({setup, log, backupFolder, zoneFields, keyTypes});
    CPriceZoneList zones;
    zones.SetZone(1, "Head Office");
    zones.SetZone(2, "Harbour St");
    CLabPropMap fields;
    // The map keys 1 and 2 are not the field numbers. Each entry owns its CLabProp through the
    // unique_ptr moved into the map.
    for (const auto& [key, fieldNo, name] : {std::tuple{1, 1005, "Unit Price"}, std::tuple{2, 1006, "Fixed Price"}}) {
        auto field = std::make_unique<CLabProp>();
        field->m_fieldNo = static_cast<std::uint16_t>(fieldNo);
        field->m_name = name;
        fields[static_cast<std::uint16_t>(key)] = std::move(field);
    }
    OptionsSheetContext context;
    // OptionsPages decides which pages the sheet holds, and the loop at the end takes one shot per
    // page, however many there are.
    context.pages = OptionsPages(false, true);
    context.databaseExtension = "mdb";
    context.databasePattern = "*.mdb";
    context.databaseFilter = "MDB database (*.mdb) |*.mdb||";
    // clearTotals does nothing and editPresetKeys always returns false, so no callback the sheet
    // invokes changes anything.
    context.clearTotals = [] {};
    // The zones and fields are passed by address, so both must outlive the sheet. They are locals
    // declared before it, which keeps that true.
    context.priceZones = &zones;
    context.fieldDefinitions = &fields;
    context.editPresetKeys = [](CKeyTypeDef::Codes&, PresetKeySetupForm::Layout) { return false; };
    CEditPluedProps sheet(values, context);
    for (int page = 0; page < sheet.Tabs()->count(); ++page) {
        sheet.Tabs()->setCurrentIndex(page);
        // Page numbers are zero-padded to two digits: page index 0 gives "options-01" and index 9
        // gives "options-10".
        shots.Take(QStringLiteral("options-%1").arg(page + 1, 2, 10, QChar('0')), sheet);
    }
}

}  // namespace

void AddSettingsScreens(ScreenShots& shots)
{
    // Each helper builds its own data and dialog, takes its shots, and lets everything go out of
    // scope before the next one starts.
    OptionsSheet(shots);

    CDefLineFont lineFonts;
    lineFonts.m_perLine[0] = 1;
    lineFonts.m_positions[0] = {2, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    DefLineFontsForm fontsForm(ReadLineFontSets(lineFonts), {true, true, false});
    // These four names are the font choices the dialog offers.
    CDefLineFontsDlg defLineFonts(fontsForm, {"S1 (small)", "S2", "M1 (medium)", "L1 (large)"});
    shots.Take("dialog-default-line-fonts", defLineFonts);

    CKeyTypeDef::Codes keyCodes{};
    // keyCodes is value-initialised, so index 0 stays zero. Meanings 1 to 12 get codes 21 to 32:
    // meaning 1 gets 21 and meaning 12 gets 32.
    for (std::size_t meaning = 1; meaning <= 12; ++meaning) keyCodes[meaning] = static_cast<std::uint8_t>(meaning + 20);
    // The Short and Long forms get the same codes, so the two shots differ only by layout.
    PresetKeySetupForm shortKeys(keyCodes, PresetKeySetupForm::Layout::Short);
    CPresetKeySetupDlg shortKeysDialog(shortKeys);
    shots.Take("dialog-preset-key-setup", shortKeysDialog);
    PresetKeySetupForm longKeys(keyCodes, PresetKeySetupForm::Layout::Long);
    CPresetKeySetupDlg longKeysDialog(longKeys);
    shots.Take("dialog-preset-key-setup-long", longKeysDialog);

    CVmKeySetup vmSetup;
    const std::uint32_t palette[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x808080};
    const char* names[] = {"Red", "Green", "Blue", "Yellow", "Magenta", "Cyan", "Grey"};
    // The loop is bounded by the palette alone, so the names array must have at least as many
    // entries. Each colour is paired with the name at the same index.
    for (std::size_t i = 0; i < std::size(palette); ++i) {
        vmSetup.m_colours[i] = palette[i];
        vmSetup.m_colourNames[i] = names[i];
    }
    // The third constructor argument equals the map key for these entries. The second argument
    // does not always equal it: key 69 holds a type built with 40.
    vmSetup.m_keyTypes[1] = std::make_unique<CVmKeyType>("PLU", 1, 1);
    vmSetup.m_keyTypes[2] = std::make_unique<CVmKeyType>("Tare", 2, 2);
    vmSetup.m_keyTypes[8] = std::make_unique<CVmKeyType>("Operator", 8, 8);
    vmSetup.m_keyTypes[69] = std::make_unique<CVmKeyType>("Group", 40, 69);
    // Scale codes pass 0 as the third argument, while every key type above passes a non-zero
    // value.
    vmSetup.m_scaleCodes[12] = std::make_unique<CVmKeyType>("Clear", 12, 0);
    vmSetup.m_scaleCodes[30] = std::make_unique<CVmKeyType>("Print", 30, 0);
    VmPresetKeySetupForm vmForm(vmSetup);
    CVmPresetKeySetupDlg vmDialog(vmForm, CodePage::Western, CVmPresetKeySetupDlg::RealEditors(MarketUsa, CodePage::Western));
    shots.Take("dialog-vm-preset-key-setup", vmDialog);
    // The single key type form uses the same values as the entry stored under key 8.
    VmKeyTypeForm vmType("Operator", 8, 8);
    CVmKeyTypeDlg vmTypeDialog(vmType, MarketUsa, CodePage::Western);
    shots.Take("dialog-vm-key-type", vmTypeDialog);

    const ScaleChoiceRow scales[] = {{"Deli - Scale 1", true}, {"Deli - Scale 2", false}, {"Meat - Scale 1", false}};
    PickerForm scalePicker = MakeScalePicker(scales, true);
    // The dialog gets an empty second argument and a callback that always returns an empty
    // optional, so it never receives an index from it.
    CSelectScaleDlg selectScale(scalePicker, {}, [] { return std::optional<std::size_t>(); });
    shots.Take("dialog-select-scale", selectScale);
    // The department and profile pickers each list three names with indices 0 to 2. They differ in
    // the third argument: 1 for departments and 0 for profiles.
    PickerForm deptPicker({"Deli", "Meat", "Bakery"}, {0, 1, 2}, 1);
    CSelectDeptDlg selectDept(deptPicker);
    shots.Take("dialog-select-department", selectDept);
    PickerForm profilePicker({"Clerk", "Supervisor", "Manager"}, {0, 1, 2}, 0);
    CSelectUserProfileDlg selectProfile(profilePicker);
    shots.Take("dialog-select-user-profile", selectProfile);

    // The form gets four flags, a file path, and a default-constructed CharRule.
    HostInterfaceForm host({true, false, false, true, "/home/ann/Varnel/pos/POSUPDATE.txt"}, CharRule{});
    CHostInterfaceDlg hostInterface(host);
    shots.Take("dialog-host-interface", hostInterface);

    CEMailSettings mail;
    mail.m_storeId = "0042";
    mail.m_smtpServer = "smtp.example.net";
    mail.m_smtpUserName = "store42";
    mail.m_smtpPassword = "secret";
    mail.m_from = "store42@example.net";
    mail.m_to = "scales@example.net";
    // Only the first body text line is set. The other mail fields not assigned here keep
    // CEMailSettings' defaults.
    mail.m_bodyText1 = "Scale status of store 42.";
    CEMailSettingsDlg eMail(mail, CodePage::Western);
    shots.Take("dialog-email-settings", eMail);

    CPluRangeList ranges;
    ranges.Append(CPluRange(1000, 1999, "Deli specials"));
    ranges.Append(CPluRange(50000, 59999, "Seasonal"));
    // The form gets the two appended ranges, the upper bound 999999 and a default CharRule.
    PluRangeProfileForm profile(ranges, 999999, CharRule{});
    // noPick returns an empty optional for any number, so both range dialogs get nothing back from
    // the picker.
    const PluRangePicker noPick = [](std::uint32_t) { return std::optional<std::uint32_t>(); };
    CEditPluRangeProfileDlg profileDialog(profile, 6, noPick);
    shots.Take("dialog-edit-plu-range-profile", profileDialog);
    // This range repeats the first one in the profile list, with the same value 6 that the profile
    // dialog received.
    SetPluRangeForm setRangeForm(CPluRange(1000, 1999, "Deli specials"), 6);
    CSetPluRangeDlg setRange(setRangeForm, noPick);
    shots.Take("dialog-set-plu-range", setRange);

    // The form is built from the system clock and the value 30.
    LogViewRangeForm logRange(SystemClock(), 30);
    CLogDataSelDlg logData(logRange);
    shots.Take("dialog-select-log-data", logData);
}

}  // namespace varnel::screens
