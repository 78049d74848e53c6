// The site list editors' entry points.
#include "app/ui/SiteListWindows.h"

#include "app/MainFrame.h"
#include "app/ui/CommandTable.h"
#include "app/ui/MainFrameWindow.h"
#include "comms/manager/SiteScales.h"
#include "db/site/FieldDefSet.h"
#include "db/site/TextRules.h"
#include "settings/EditDeptCodesForm.h"
#include "settings/EditPriceZonesForm.h"
#include "settings/SettingsListChanges.h"
#include "settings/ui/EditDeptCodeDlgs.h"
#include "settings/ui/EditDeptDlgs.h"
#include "settings/ui/EditOperatorDlgs.h"
#include "settings/ui/EditPriceZoneDlgs.h"
#include "settings/ui/EditUserDlgs.h"

#include <QMetaObject>

namespace varnel {
namespace {

// The store code page of the general setup, read anew on each call.
CodePage CodePageOf(const CMainFrame& frame) { return StoreCodePage(frame.GetGeneralSetup()); }

// Built fresh from the frame on each call, so each dialog sees the current setup, fonts and
// production field definitions.
OperatorEntrySite OperatorSiteOf(const CMainFrame& frame)
{
    return OperatorEntrySite::Of(frame.GetGeneralSetup(), frame.GetSystemDoubleByteFlag(), frame.GetScaleFontList(),
                                 frame.GetFieldDefMap(FieldDefMap::Production));
}

// The database files' chooser names, the extension without its dot: a department's or user's database
// is one the site has, so the chooser starts on the open database's format.
DatabaseFileChoice DatabaseFilesOf(const CMainFrame& frame)
{
    // Takes the open database's filter, unlike the options sheet's general one. For example, an
    // extension ".abc" reaches the chooser as "abc".
    const CMainFrame::DatabaseFileFilter files = frame.GetOpenDatabaseFileFilter();
    const std::string& extension = files.extension;
    return {extension.starts_with('.') ? extension.substr(1) : extension, files.pattern, files.filter};
}

}  // namespace

// The last form argument, false, opens the list for editing rather than picking. The return value
// is true when the dialog closed with OK.
bool RunOperatorSettings(CMainFrame& frame, SettingsListChanges& changes, QWidget* parent)
{
    EditOperatorsForm form(frame.Operators(), frame, changes, OperatorSiteOf(frame), false);
    return CEditOperatorsDlg(form, CodePageOf(frame), parent).exec() == QDialog::Accepted;
}

std::optional<std::uint16_t> PickOperator(CMainFrame& frame, std::uint16_t current, QWidget* parent)
{
    SettingsListChanges none(frame.EventLog());  // picking changes nothing
    // The same form in pick mode (true), with `current` as the starting operator.
    EditOperatorsForm form(frame.Operators(), frame, none, OperatorSiteOf(frame), true, current);
    // Cancel gives no operator. Otherwise the form's pick is returned.
    if (CEditOperatorsDlg(form, CodePageOf(frame), parent).exec() != QDialog::Accepted) return std::nullopt;
    return form.GetPicked();
}

bool RunPriceZones(CMainFrame& frame, SettingsListChanges& changes, QWidget* parent)
{
    EditPriceZonesForm form(frame.PriceZones(), changes, frame, frame.GetTextRules().chars);
    return CEditPriceZonesDlg(form, CodePageOf(frame), parent).exec() == QDialog::Accepted;
}

bool RunDepartments(CMainFrame& frame, SettingsListChanges& changes, MainFrameWindow& window)
{
    // The scale choices are built per department, on request, from the frame's links and general
    // setup.
    const auto choices = [&frame](const CMasterScale& department) {
        return BuildScaleChoices(department, frame.Links(), frame.GetGeneralSetup());
    };
    EditDeptSettingsForm form(frame.Departments(), changes, frame, choices, DatabaseFilesOf(frame),
                              frame.GetTextRules().chars);
    // EditDepartmentList gets the list, a callable that runs the dialog, and a callable that posts
    // Change Department. The post is queued, so the command runs from the event loop after this
    // editor has returned, not nested inside it.
    return EditDepartmentList(
        frame.Departments(),
        [&] { return CEditDeptSettingsDlg(form, CodePageOf(frame), &window).exec() == QDialog::Accepted; },
        [&window] {
            QMetaObject::invokeMethod(window.Commands().Action(kChangeDepartmentCommand), &QAction::trigger,
                                      Qt::QueuedConnection);
        });
}

bool RunUserSettings(CMainFrame& frame, SettingsListChanges& changes, bool profiles, QWidget* parent)
{
    const CGeneralSetup& setup = frame.GetGeneralSetup();
    // Aggregate initialisation: the members are set in UserSheetSite's declared order, so that
    // order must be kept here.
    const UserSheetSite site{profiles,
                             setup.m_defaultScaleFamily,
                             frame.UserProfiles(),
                             frame.Departments(),
                             frame.PriceZones(),
                             frame.FieldDefs(FieldDefMap::Plu),
                             DatabaseFilesOf(frame),
                             CharRuleOf(setup, frame.GetSystemDoubleByteFlag()),
                             frame.Access(),
                             RealFileSystem(),
                             frame};
    // Profiles edit the frame's default user profiles; otherwise the access users are edited. Both
    // use the same site.
    EditUsersForm form(profiles ? frame.UserProfiles() : frame.Access().m_users, changes, site);
    return CEditUsersDlg(form, CodePageOf(frame), parent).exec() == QDialog::Accepted;
}

// `plus` may be null, as RunEditor passes it while no database is open.
bool RunDeptCodes(CMainFrame& frame, SettingsListChanges& changes, const CPluDefTb* plus, QWidget* parent)
{
    // The display rule is built from the general setup and the frame's field definitions on every
    // call.
    EditDeptCodesForm form(frame.DeptCodes(), changes, plus, frame,
                           DeptCodeDisplay::Of(frame.GetGeneralSetup(), FieldDefSet(frame)),
                           frame.GetTextRules().chars);
    return CEditDeptCodesDlg(form, CodePageOf(frame), parent).exec() == QDialog::Accepted;
}

}  // namespace varnel
