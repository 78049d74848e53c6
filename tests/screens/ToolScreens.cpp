// The text export and import and the database import windows: each kind's definition list, its
// settings in both templates and the choice of a definition to run; the schedule of a sale's custom
// timer.
#include "ScreenShots.h"

#include "settings/AppEventLog.h"
#include "settings/FieldSelectionForm.h"
#include "settings/ui/FieldSetupDlg.h"
#include "support/TestMainFrame.h"
#include "tools/DbImport.h"
#include "tools/TextDefinitionLists.h"
#include "tools/ui/CalendarExpressionDlg.h"
#include "tools/ui/DbImportDlgs.h"
#include "tools/ui/TextExportDlgs.h"
#include "tools/ui/TextImportDlgs.h"

namespace varnel::screens {

void AddToolScreens(ScreenShots& shots)
{
    // The frame, the event log and the change tracker are shared by all three editor kinds below.
    const test::TestMainFrame frame;
    const CAppEventLog log;
    SettingsListChanges changes(log);  // never released: the screens change nothing
    // site builds a new Site on each call and captures the frame by reference, so the frame must
    // outlive every form that keeps the lambda.
    const auto site = [&frame] {
        return TextExportSettingsForm::Site{frame, CharRule{}, {{1, "North"}, {2, "Coast"}}, {2, 4, 8, 14, 18, 19, 20}};
    };
    CTextExportList exports;
    for (const char* name : {"Nightly PLUs", "Price changes for the head office", "Production by scale"}) {
        auto definition = std::make_unique<CTextExport>();
        definition->m_name = name;
        exports.Add(std::move(definition));
    }
    // The list and select forms take the lambda itself, while each settings form below gets one
    // Site value by calling it.
    EditTextExportsForm list(exports, changes, frame, site);
    CEditTextExportsDlg listDialog(list, CodePage::Western);
    shots.Take("dialog-edit-text-exports", listDialog);

    CTextExport definition;
    definition.m_name = "Nightly PLUs";
    // m_selectAtRunTime is 0 in both the export and import definitions shot here.
    definition.m_selectAtRunTime = 0;
    definition.m_filePath = "/srv/exports/nightly/plus-for-the-head-office.txt";
    definition.m_includePriceZone = 1;
    definition.m_priceZone = 2;
    // The same definition is shot twice: true gives the named settings shot and false gives the
    // for-one-run shot.
    TextExportSettingsForm named(definition, true, site());
    CTextExportSettingsDlg namedDialog(named, CodePage::Western);
    shots.Take("dialog-text-export-settings", namedDialog);
    TextExportSettingsForm forOneRun(definition, false, site());
    CTextExportSettingsDlg forOneRunDialog(forOneRun, CodePage::Western);
    shots.Take("dialog-text-export-settings-run", forOneRunDialog);

    CLabPropMap pluFields;
    // The map is keyed by field number, and each key repeats the number stored in its CLabProp.
    for (const auto& [fieldNo, name] : std::initializer_list<std::pair<std::uint16_t, const char*>>{
             {1001, "PLU No."}, {1002, "Unit Price"}, {1005, "Tare"}, {1026, "Shelf Life"}, {1044, "Department"}}) {
        auto field = std::make_unique<CLabProp>();
        field->m_fieldNo = fieldNo;
        field->m_name = name;
        pluFields[fieldNo] = std::move(field);
    }
    // The first argument is empty, and the five PLU fields above are what the dialog lists.
    FieldSelectionForm fields = FieldSelectionForm::ForTextExport({}, pluFields);
    CFieldSetupDlg fieldsDialog(fields, CodePage::Western);
    shots.Take("dialog-text-export-fields", fieldsDialog);

    SelectTextExportForm select(exports, site);
    CSelectTextExportDlg selectDialog(select, CodePage::Western);
    shots.Take("dialog-select-text-export", selectDialog);

    CTextImportList imports;
    for (const char* name : {"Head office PLUs", "Extra messages", "Nightly price updates"}) {
        auto import = std::make_unique<CTextImport>();
        import->m_name = name;
        imports.Add(std::move(import));
    }
    const auto importSite = [&frame] {
        // This Site gets four numbers and a true flag in place of the export site's zone names.
        return TextImportSettingsForm::Site{frame, CharRule{}, {2, 4, 12, 14}, true};
    };
    EditTextImportsForm importList(imports, changes, frame, importSite);
    CEditTextImportsDlg importListDialog(importList, CodePage::Western);
    shots.Take("dialog-edit-text-imports", importListDialog);

    CTextImport import;
    import.m_name = "Head office PLUs";
    import.m_selectAtRunTime = 0;
    import.m_fileName = "/srv/host/outbound/nightly/plus-for-every-store.csv";
    import.m_operation = CTextImport::Updates;
    // The import settings follow the export pattern: true for the named shot and false for the run
    // shot.
    TextImportSettingsForm namedImport(import, true, importSite());
    CTextImportSettingsDlg namedImportDialog(namedImport, CodePage::Western);
    shots.Take("dialog-text-import-settings", namedImportDialog);
    TextImportSettingsForm importForOneRun(import, false, importSite());
    CTextImportSettingsDlg importForOneRunDialog(importForOneRun, CodePage::Western);
    shots.Take("dialog-text-import-settings-run", importForOneRunDialog);

    SelectTextImportForm selectImport(imports, importSite);
    CSelectTextImportDlg selectImportDialog(selectImport, CodePage::Western);
    shots.Take("dialog-select-text-import", selectImportDialog);

    CDbImportList dbImports;
    for (const char* name : {"Head office", "Nightly prices"}) {
        auto dbImport = std::make_unique<CDbImport>();
        dbImport->m_name = name;
        dbImports.Add(std::move(dbImport));
    }
    // This Site passes nullptr as its third member.
    const auto dbImportSite = [&frame] { return DbImportSettingsForm::Site{frame, CharRule{}, nullptr}; };
    EditDbImportSettingsForm dbImportList(dbImports, changes, frame, dbImportSite);
    CEditDbImportSettingsDlg dbImportListDialog(dbImportList, CodePage::Western);
    shots.Take("dialog-edit-db-imports", dbImportListDialog);

    CDbImport dbImport;
    dbImport.m_name = "Head office";
    dbImport.m_connect = "DSN=HeadOffice;UID=store12";
    dbImport.m_importCoupons = 1;
    DbImportSettingsForm namedDbImport(dbImport, true, dbImportSite());
    CDbImportSettingsDlg namedDbImportDialog(namedDbImport, CodePage::Western);
    shots.Take("dialog-db-import-settings", namedDbImportDialog);
    // The ODBC flag is cleared and a file is set only after the named shot, so the for-one-run
    // shot shows the file variant.
    dbImport.m_useOdbc = 0;
    dbImport.m_mdbFile = "/srv/host/outbound/prices.mdb";
    DbImportSettingsForm dbImportForOneRun(dbImport, false, dbImportSite());
    CDbImportSettingsDlg dbImportForOneRunDialog(dbImportForOneRun, CodePage::Western);
    shots.Take("dialog-db-import-settings-run", dbImportForOneRunDialog);

    SelectDbImportForm selectDbImport(dbImports, dbImportSite);
    CSelectDbImportDlg selectDbImportDialog(selectDbImport, CodePage::Western);
    shots.Take("dialog-select-db-import", selectDbImportDialog);

    // The validator accepts every string, so the schedule text is never rejected.
    CalendarExpressionForm calendar("Spring Sale_End", "Mon,Fri *-*-* 20:00:00", [](const std::string&) { return true; });
    CCalendarExpressionDlg calendarDialog(calendar, CodePage::Western);
    shots.Take("dialog-timer-schedule", calendarDialog);
}

}  // namespace varnel::screens
