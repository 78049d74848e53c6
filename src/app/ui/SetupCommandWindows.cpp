// The main frame's settings commands.
#include "app/ui/SetupCommandWindows.h"

#include "app/MainFrame.h"
#include "app/OptionsCommand.h"
#include "app/ProductionCommands.h"
#include "app/SetupCommands.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/EnterPasswordDlg.h"
#include "app/ui/MainFrameWindow.h"
#include "db/text/DoubleByteText.h"
#include "keyboards/ui/PresetKeySetupDlg.h"
#include "keyboards/ui/VmPresetKeySetupDlg.h"
#include "settings/DefLineFontsForm.h"
#include "settings/ui/DefLineFontsDlg.h"
#include "settings/ui/EMailSettingsDlg.h"
#include "settings/ui/EditPluedProps.h"
#include "settings/ui/HostInterfaceDlg.h"


namespace varnel {

namespace {

// Builds the options sheet's context from the frame, then hands RunOptionsCommand the callbacks it
// needs: the password, the sheet and the refresh. The `ui` callbacks hold references to the locals
// `context` and `window`, so they are usable only during this call.
void RunOptions(CMainFrame& frame, MainFrameWindow& window, CVrn3Doc& document)
{
    // The code page is read once and copied into the callbacks that need it.
    const CodePage codePage = StoreCodePage(frame.GetGeneralSetup());
    const CMainFrame::DatabaseFileFilter files = frame.GetDatabaseFileFilter();
    OptionsSheetContext context;
    context.pages = OptionsPagesFor(frame);
    // The chooser takes the extension without its dot: ".abc" becomes "abc", and an extension with
    // no dot is kept as it is.
    context.databaseExtension = files.extension.starts_with('.') ? files.extension.substr(1) : files.extension;
    context.databasePattern = files.pattern;
    context.databaseFilter = files.filter;
    context.chars = frame.GetTextRules().chars;
    // The same command as "Delete Production Totals on PC".
    if (document.IsDatabaseOpen()) context.clearTotals = [&document] { (void)DeletePcProduction(document); };
    context.priceZones = &frame.PriceZones();
    context.fieldDefinitions = &frame.FieldDefs(FieldDefMap::Plu);
    context.codePage = codePage;
    // The codes are edited in the form and written back only on OK. On Cancel the caller's codes
    // stay untouched and false is returned.
    context.editPresetKeys = [&window](CKeyTypeDef::Codes& codes, PresetKeySetupForm::Layout layout) {
        PresetKeySetupForm form(codes, layout);
        if (CPresetKeySetupDlg(form, &window).exec() != QDialog::Accepted) return false;
        codes = form.GetCodes();
        return true;
    };
    // The editors are built from the market and code page each time the command runs;
    // EditVmKeySetup's result is dropped.
    context.editVmKeySetup = [&frame, &window, codePage] {
        const CVmPresetKeySetupDlg::Editors editors =
            CVmPresetKeySetupDlg::RealEditors(frame.GetGeneralSetup().m_market, codePage);
        (void)EditVmKeySetup(frame, [&](VmPresetKeySetupForm& form) {
            return CVmPresetKeySetupDlg(form, codePage, editors, &window).exec() == QDialog::Accepted;
        });
    };
    OptionsCommandUi ui;
    ui.enterPassword = [&window, codePage](const std::string& password) {
        return AskSetupPassword(password, codePage, &window);
    };
    // True only when the sheet closed with OK.
    ui.runSheet = [&window, &context](OptionsValues& values) {
        return CEditPluedProps(values, context, &window).exec() == QDialog::Accepted;
    };
    ui.updateViews = [&window, &document] {
        document.UpdateAllViews();
        window.UpdateFrameTitle();
    };
    // The price zone table is passed only while a database is open, otherwise null.
    RunOptionsCommand(frame, {&document, document.IsDatabaseOpen() ? document.GetPriceZoneTable() : nullptr}, ui);
}

}  // namespace

// Registers four commands, none with an enable rule of its own.
void RegisterSetupCommands(CMainFrame& frame, MainFrameWindow& window, CVrn3Doc& document)
{
    CommandTable& commands = window.Commands();
    commands.Register(Commands::kOptions, "&Options",
                      [&frame, &window, &document] { RunOptions(frame, window, document); });
    commands.Register(
        Commands::kDefaultFonts, "Default Fonts", [&frame, &window] {
            // The font names are copied from the scale font list, in its order, on every run, so
            // the dialog offers the list as it stands at that moment.
            EditDefaultLineFonts(frame, [&frame, &window](DefLineFontsForm& form) {
                std::vector<std::string> names;
                const CScaleFontList& fonts = frame.GetScaleFontList();
                for (std::size_t i = 0; i < fonts.GetSize(); ++i) names.push_back(fonts.GetAt(i).m_name);
                return CDefLineFontsDlg(form, names, &window).exec() == QDialog::Accepted;
            });
        });
    commands.Register(
        Commands::kHostInterface, "Host Interface", [&frame, &window] {
            // The dialog edits the form, and the result tells EditHostInterface whether it closed
            // with OK.
            EditHostInterface(frame, [&window](HostInterfaceForm& form) {
                return CHostInterfaceDlg(form, &window).exec() == QDialog::Accepted;
            });
        });
    commands.Register(Commands::kEMailSettings, "e-Mail Settings", [&frame, &window] {
        // The settings are edited in the store code page that is current when the command runs.
        EditEMailSettings(frame, [&frame, &window](CEMailSettings& settings) {
            return CEMailSettingsDlg(settings, StoreCodePage(frame.GetGeneralSetup()), &window).exec() ==
                   QDialog::Accepted;
        });
    });
}

}  // namespace varnel
