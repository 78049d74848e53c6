// The site's list editors: operators, departments, users and profiles, price zones, department codes,
// with their entry dialogs, and the price master dialog.
#include "ScreenShots.h"

#include "app/DefaultFieldDefs.h"

#include "db/text/ScaleFontList.h"
#include "settings/AppEventLog.h"
#include "settings/EditDeptCodesForm.h"
#include "settings/EditDeptSettingsForm.h"
#include "settings/MasterScaleList.h"
#include "settings/EditOperatorsForm.h"
#include "support/TestMainFrame.h"
#include "settings/EditPriceZonesForm.h"
#include "settings/EditRuxPriceForm.h"
#include "settings/EditUsersForm.h"
#include "settings/AccessSettings.h"
#include "platform/FileSystem.h"
#include "settings/OperatorList.h"
#include "settings/PriceZone.h"
#include "settings/SettingsListChanges.h"
#include "settings/ui/EditDeptCodeDlgs.h"
#include "settings/ui/EditDeptDlgs.h"
#include "settings/ui/PickerDlgs.h"
#include "settings/ui/EditOperatorDlgs.h"
#include "settings/ui/EditPriceZoneDlgs.h"
#include "settings/ui/EditRuxPrice.h"
#include "settings/ui/EditUserDlgs.h"
#include "settings/ui/FieldSetupDlg.h"

#include <QTabWidget>

namespace varnel::screens {
namespace {

// Every operator gets the same password. SetOperator takes ownership of the record.
void AddOperator(COperatorList& operators, std::uint16_t id, std::string name)
{
    auto op = std::make_unique<COperator>();
    op->m_id = id;
    op->m_name = std::move(name);
    op->m_password = "1234";
    operators.SetOperator(std::move(op));
}

void OperatorScreens(ScreenShots& shots)
{
    CGeneralSetup setup;
    // Family 10 drives ChooseScaleFontSet. The font list must be built from that choice before
    // OperatorEntrySite::Of reads it.
    setup.m_defaultScaleFamily = 10;
    CScaleFontList fonts;
    const ScaleFontSetChoice choice = ChooseScaleFontSet(setup);
    fonts.Build(setup, choice.fontSet, choice.series);
    const OperatorEntrySite site = OperatorEntrySite::Of(setup, true, fonts, {});
    COperatorList operators;
    // The ids 1, 4 and 12 are not contiguous, so the entry form below looks up id 4 with Find
    // rather than by position.
    AddOperator(operators, 1, "Anna");
    AddOperator(operators, 4, "Bob");
    AddOperator(operators, 12, "Cy");
    const CAppEventLog log;
    SettingsListChanges changes(log);  // never released: the screens change nothing
    const test::TestMainFrame frame;
    // The last argument is false here. The same list is opened again with true for the shot named
    // as the select-operator dialog.
    EditOperatorsForm list(operators, frame, changes, site, false);
    CEditOperatorsDlg listDialog(list, CodePage::Western);
    shots.Take("dialog-edit-operators", listDialog);
    // An empty list produces the empty-state shot. It shares the frame, the change tracker and the
    // site with the full list.
    COperatorList none;
    EditOperatorsForm emptyList(none, frame, changes, site, false);
    CEditOperatorsDlg emptyDialog(emptyList, CodePage::Western);
    shots.Take("dialog-edit-operators-empty", emptyDialog);
    EditOperatorsForm picker(operators, frame, changes, site, true);
    CEditOperatorsDlg pickDialog(picker, CodePage::Western);
    shots.Take("dialog-select-operator", pickDialog);
    // Find(4) is dereferenced without a check, so an operator with id 4 must have been added
    // above.
    EditOperatorForm entry(site, *operators.Find(4));
    CEditOperatorDlg entryDialog(entry, CodePage::Western);
    shots.Take("dialog-edit-operator", entryDialog);
}

void PriceZoneScreens(ScreenShots& shots)
{
    // Zone 14 leaves a gap after zone 2, so the list shows numbers that are not consecutive.
    CPriceZoneList zones;
    zones.SetZone(1, "Head Office");
    zones.SetZone(2, "Harbour St");
    zones.SetZone(14, "Mall");
    const CAppEventLog log;
    SettingsListChanges changes(log);  // never released: the screens change nothing
    const test::TestMainFrame rights;  // nobody is logged in: every right
    EditPriceZonesForm list(zones, changes, rights, CharRule{});
    CEditPriceZonesDlg listDialog(list, CodePage::Western);
    shots.Take("dialog-edit-price-zones", listDialog);
    // The entry form takes the id and name directly instead of reading them from the zone list.
    EditPriceZoneForm entry(2, "Harbour St", CharRule{});
    CEditPriceZoneDlg entryDialog(entry, CodePage::Western);
    shots.Take("dialog-edit-price-zone", entryDialog);
}

void DeptCodeScreens(ScreenShots& shots)
{
    CDeptCodeList codes;
    // Meat is built separately so its two groups can be pushed before the list takes ownership.
    // After the move below, the local pointer is empty.
    auto meat = std::make_unique<CDeptCode>(12, "Meat", 999999);
    meat->m_groups.push_back(std::make_unique<CGroupCode>(1, "Beef"));
    meat->m_groups.push_back(std::make_unique<CGroupCode>(4, "Lamb"));
    // Deli (5) is added before Meat (12), so Meat sits at index 1 whether the list keeps insertion
    // order or number order. Both GetAt(1) calls below read that position.
    codes.Add(std::make_unique<CDeptCode>(5, "Deli", 999999));
    codes.Add(std::move(meat));
    const CAppEventLog log;
    SettingsListChanges changes(log);  // never released: the screens change nothing
    const test::TestMainFrame rights;  // nobody is logged in: every right
    // The fourth argument is nullptr. The rights frame has nobody logged in, as the existing
    // comment notes.
    EditDeptCodesForm list(codes, changes, nullptr, rights, DeptCodeDisplay{}, CharRule{});
    CEditDeptCodesDlg listDialog(list, CodePage::Western);
    shots.Take("dialog-edit-dept-codes", listDialog);
    EditDeptCodeForm entry(codes.GetAt(1), rights, DeptCodeDisplay{}, CharRule{});
    CEditDeptCodeDlg entryDialog(entry, CodePage::Western);
    shots.Take("dialog-edit-dept-code", entryDialog);
    // m_groups[1] is the second group pushed onto Meat, the one numbered 4.
    EditGroupCodeForm group(*codes.GetAt(1).m_groups[1], DeptCodeDisplay{}, CharRule{});
    CEditGroupCodeDlg groupDialog(group, CodePage::Western);
    shots.Take("dialog-edit-group-code", groupDialog);
}

void DepartmentScreens(ScreenShots& shots)
{
    CMasterScaleList departments;
    // Deli and Bakery share link 1. Each department holds one CScaleDef built from its link and 1.
    for (const auto& [id, name, link] : {std::tuple{1, "Deli", 1}, std::tuple{2, "Meat", 2}, std::tuple{3, "Bakery", 1}}) {
        auto department = std::make_unique<CMasterScale>();
        department->m_id = static_cast<std::uint16_t>(id);
        department->m_name = name;
        // Each database path is a fixed folder plus the department name with a .pld extension,
        // matching the files filter below.
        department->m_database = std::string("/home/ann/.local/share/Norvik/Varnel/departments/") + name + ".pld";
        department->m_scales.push_back(std::make_unique<CScaleDef>(static_cast<std::uint16_t>(link), 1));
        departments.Add(std::move(department));
    }
    // The value 2 reaches the change-department picker through GetCurrent.
    departments.SetCurrent(2);
    // The lambda marks a row as selected when any scale the department holds equals a CScaleDef
    // built from that row's two ids. Deli holds (1, 1), so only "Deli - Scale 1" comes back
    // selected for it.
    const auto choices = [](const CMasterScale& department) {
        std::vector<CScaleChoice> all = {{1, 1, "Deli - Scale 1", false}, {1, 2, "Deli - Scale 2", false},
                                         {2, 1, "Meat - Scale 1", false}};
        for (CScaleChoice& choice : all)
            for (const auto& held : department.m_scales)
                choice.selected = choice.selected || *held == CScaleDef(choice.linkId, choice.scaleId);
        return all;
    };
    const DatabaseFileChoice files{"pld", "*.pld", "Varnel database (*.pld) |*.pld||"};
    const CAppEventLog log;
    SettingsListChanges changes(log);  // never released: the screens change nothing
    const test::TestMainFrame rights;  // nobody is logged in: every right
    EditDeptSettingsForm list(departments, changes, rights, choices, files, CharRule{});
    CEditDeptSettingsDlg listDialog(list, CodePage::Western);
    shots.Take("dialog-edit-departments", listDialog);
    // Index 0 is the first department added, which the entry dialog shows together with its own
    // scale choices.
    const CMasterScale& deli = *departments.GetDepartments()[0];
    EditDeptForm entry(deli, choices(deli), files, CharRule{});
    CEditDeptDlg entryDialog(entry, CodePage::Western);
    shots.Take("dialog-edit-department", entryDialog);
    PickerForm change = MakeDepartmentPicker(departments, departments.GetCurrent(), CharRule{});
    CChangeDeptDlg changeDialog(change);
    shots.Take("dialog-change-department", changeDialog);
}

void UserScreens(ScreenShots& shots)
{
    AccessSettings access;
    // Users that are not admins get view-only access in every table slot. The admin keeps
    // CUserSetup's default permissions.
    for (const auto& [name, admin] : {std::pair{"ann", true}, std::pair{"bob", false}, std::pair{"meg", false}}) {
        auto user = std::make_unique<CUserSetup>();
        user->m_name = name;
        if (!admin) user->m_tablePermission.fill(AccessView);
        access.m_users.Add(std::move(user));
    }
    // Index 0 is the first user added, the admin.
    access.m_users.SetCurrentUser(0);
    CUserSetupList profiles;
    auto clerk = std::make_unique<CUserSetup>();
    clerk->m_name = "Clerk";
    profiles.Add(std::move(clerk));
    CMasterScaleList departments;
    CPriceZoneList zones;
    zones.SetZone(1, "Head Office");
    zones.SetZone(2, "Harbour St");
    const CLabPropMap fields;
    const DatabaseFileChoice files{"pld", "*.pld", "Varnel database (*.pld) |*.pld||"};
    const test::TestMainFrame rights;  // nobody is logged in: every right
    // The user site and the profile site differ only in their first two values (false and 10
    // against true and 0). The profile list below uses the profile site.
    const UserSheetSite site{false, 10,         profiles, departments,      zones, fields,
                             files, CharRule{}, access,   RealFileSystem(), rights};
    const UserSheetSite profileSite{true,  0,          profiles, departments,      zones, fields,
                                    files, CharRule{}, access,   RealFileSystem(), rights};
    const CAppEventLog log;
    SettingsListChanges changes(log);  // never released: the screens change nothing
    EditUsersForm users(access.m_users, changes, site);
    CEditUsersDlg usersDialog(users, CodePage::Western);
    shots.Take("dialog-edit-users", usersDialog);
    EditUsersForm profileList(profiles, changes, profileSite);
    CEditUsersDlg profilesDialog(profileList, CodePage::Western);
    shots.Take("dialog-edit-user-profiles", profilesDialog);

    // GetAt(1) is the second user added. These changes are made after the list shots, so only the
    // user sheet and the field selection show them.
    CUserSetup& bob = access.m_users.GetAt(1);
    bob.m_rights[RightTiedToDatabase] = 1;
    bob.m_database = "/home/ann/Varnel/databases/store-42/Deli.pld";
    bob.m_priceZone = 2;
    EditUserForm sheet(bob, site);
    CEditUser sheetDialog(sheet, CodePage::Western);
    // findChild returns null if the dialog has no child named "pages". The loop dereferences the
    // result, so the dialog must create that tab widget.
    auto* pages = sheetDialog.findChild<QTabWidget*>("pages");
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        // These names are not padded: page index 0 gives "dialog-edit-user-1".
        shots.Take(QStringLiteral("dialog-edit-user-%1").arg(page + 1), sheetDialog);
    }
    // The field selection is built from the sheet after the user above was modified.
    FieldSelectionForm selection = sheet.MakeFieldSelection();
    CFieldSetupDlg fieldSetup(selection, CodePage::Western);
    shots.Take("dialog-user-field-selection", fieldSetup);
}

void PriceMasterScreens(ScreenShots& shots)
{
    CLabPropMap definitions;
    AddExtraPriceFieldDefs(definitions);
    // Records{} is value-initialised, so every byte starts at zero. Only the entries set below
    // differ.
    EditRuxPriceForm::Records records{};
    // Rows 0 and 2 get a 1 in their first byte, and row 1 stays all zero. Row 0 also gets the two
    // bytes the existing comment reads as the unit price.
    records[0][0] = 1;
    records[0][32] = 0xE2;  // unit price 4.82
    records[0][33] = 0x01;
    records[2][0] = 1;
    const RuxPriceDialogSite site{definitions, false, false, CharRule{}};
    EditRuxPriceForm form(records, site);
    // NoLists overrides nothing. It compiles only because IRuxPricePickers has no pure virtual
    // member.
    struct NoLists final : IRuxPricePickers {
    } pickers;
    CEditRuxPrice dialog(form, pickers, CodePage::Western);
    shots.Take("dialog-price-master", dialog);
}

}  // namespace

void AddSiteListScreens(ScreenShots& shots)
{
    // Each helper owns its data, so the order matters only for the order in which the shots are
    // taken.
    OperatorScreens(shots);
    PriceZoneScreens(shots);
    DeptCodeScreens(shots);
    DepartmentScreens(shots);
    UserScreens(shots);
    PriceMasterScreens(shots);
}

}  // namespace varnel::screens
