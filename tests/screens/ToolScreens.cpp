// The text export windows: the definition list, the settings in both templates and the choice of a
// definition to run; the choice of a text import definition.
#include "ScreenShots.h"

#include "settings/AppEventLog.h"
#include "support/TestMainFrame.h"
#include "tools/TextDefinitionLists.h"
#include "tools/ui/TextExportDlgs.h"

namespace varnel::screens {

void AddToolScreens(ScreenShots& shots)
{
    const test::TestMainFrame frame;
    const CAppEventLog log;
    const auto site = [&frame] {
        return TextExportSettingsForm::Site{frame, CharRule{}, {{1, "North"}, {2, "Coast"}}, {2, 4, 8, 14, 18, 19, 20}};
    };
    CTextExportList exports;
    for (const char* name : {"Nightly PLUs", "Price changes for the head office", "Production by scale"}) {
        auto definition = std::make_unique<CTextExport>();
        definition->m_name = name;
        exports.Add(std::move(definition));
    }
    EditTextExportsForm list(exports, log, frame, site);
    CEditTextExportsDlg listDialog(list, CodePage::Western);
    shots.Take("dialog-edit-text-exports", listDialog);

    CTextExport definition;
    definition.m_name = "Nightly PLUs";
    definition.m_selectAtRunTime = 0;
    definition.m_filePath = "/srv/exports/nightly/plus-for-the-head-office.txt";
    definition.m_includePriceZone = 1;
    definition.m_priceZone = 2;
    TextExportSettingsForm named(definition, true, site());
    CTextExportSettingsDlg namedDialog(named, CodePage::Western);
    shots.Take("dialog-text-export-settings", namedDialog);
    TextExportSettingsForm forOneRun(definition, false, site());
    CTextExportSettingsDlg forOneRunDialog(forOneRun, CodePage::Western);
    shots.Take("dialog-text-export-settings-run", forOneRunDialog);

    SelectTextExportForm select(exports, site);
    CSelectTextExportDlg selectDialog(select, CodePage::Western);
    shots.Take("dialog-select-text-export", selectDialog);

    CTextImportList imports;
    for (const char* name : {"Head office PLUs", "Extra messages", "Nightly price updates"}) {
        auto import = std::make_unique<CTextImport>();
        import->m_name = name;
        imports.Add(std::move(import));
    }
    SelectTextImportForm selectImport(imports);
    CSelectTextImportDlg selectImportDialog(selectImport, CodePage::Western);
    shots.Take("dialog-select-text-import", selectImportDialog);
}

}  // namespace varnel::screens
