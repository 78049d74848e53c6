// The import and export commands.
#include "app/ui/ImportCommandWindows.h"

#include "app/ImportCommands.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/EnterPasswordDlg.h"
#include "app/ui/MainFrameWindow.h"
#include "db/site/TextRules.h"

namespace varnel {
namespace {

// A command that edits one of the import definition lists: the command id, the menu text and which
// list it edits.
struct DefinitionListCommand {
    std::uint32_t command;
    const char* menuText;
    ImportDefinitionList list;
};
constexpr DefinitionListCommand kDefinitionLists[] = {
    {32874, "Text File &Import", ImportDefinitionList::TextImport},
    {32875, "Text File &Export", ImportDefinitionList::TextExport},
    {32911, "Data&base Import", ImportDefinitionList::DatabaseImport},
};

constexpr std::uint32_t kHostData = 32861;
constexpr std::uint32_t kImportRrps = 32907;
constexpr std::uint32_t kImportPrices = 32909;
constexpr std::uint32_t kExportNow = 32876;
constexpr std::uint32_t kTextImportNow = 32877;
constexpr std::uint32_t kDatabaseImportNow = 32910;

}  // namespace

void RegisterImportCommands(CMainFrame& frame, MainFrameWindow& window, CVrn3Doc& document, IImportExport* imports)
{
    CommandTable& commands = window.Commands();
    // Entries are references into the constant table, so capturing them by reference stays valid
    // after the loop.
    for (const DefinitionListCommand& entry : kDefinitionLists) {
        // These definition commands are enabled whenever the subsystem says it runs the command.
        // Unlike the commands below, their rule does not ask for an open database.
        commands.Register(
            entry.command, entry.menuText,
            [&frame, &window, imports, &entry] {
                // Without the import subsystem the command does nothing; the definitions are
                // edited only after the setup password, asked with the store code page.
                if (imports == nullptr) return;
                (void)EditImportDefinitions(frame, *imports, entry.list, [&frame, &window](const std::string& password) {
                    return AskSetupPassword(password, StoreCodePage(frame.GetGeneralSetup()), &window);
                });
            },
            [imports, &entry] { return EnabledWhen(imports != nullptr && imports->Runs(entry.command)); });
    }

    // Builds the enable rule shared by the remaining commands: the subsystem is present, it runs
    // that command, and a database is open.
    const auto whenRuns = [imports, &document](std::uint32_t command) {
        return [imports, &document, command] {
            return EnabledWhen(imports != nullptr && imports->Runs(command) && document.IsDatabaseOpen());
        };
    };
    // Builds a run action from a member function pointer. The refresh flag redraws every view
    // after the run; the two imports ask for it and the export does not.
    const auto runNow = [imports, &document](void (IImportExport::*run)(CVrn3Doc&), bool refresh) {
        return [imports, &document, run, refresh] {
            if (imports == nullptr) return;
            (imports->*run)(document);
            if (refresh) document.UpdateAllViews();
        };
    };
    commands.Register(kExportNow, "&Export to Text File...", runNow(&IImportExport::ExportNow, false),
                      whenRuns(kExportNow));
    commands.Register(kTextImportNow, "&Import from Text File...", runNow(&IImportExport::ImportTextNow, true),
                      whenRuns(kTextImportNow));
    commands.Register(kDatabaseImportNow, "Import from &Database...", runNow(&IImportExport::ImportDatabaseNow, true),
                      whenRuns(kDatabaseImportNow));

    // Host data reads the general setup when the command runs, not when it is registered.
    commands.Register(
        kHostData, "Import &Host Data",
        [&frame, &document, imports] {
            if (imports == nullptr) return;
            (void)ImportHostData(frame.GetGeneralSetup(), document, *imports);
        },
        whenRuns(kHostData));
    // Builds the price file import action; the RRP and current price commands differ only in the
    // target passed to ImportPriceFile.
    const auto priceFile = [&frame, &document, imports](IImportExport::PriceTarget target) {
        return [&frame, &document, imports, target] {
            if (imports == nullptr) return;
            (void)ImportPriceFile(frame.GetGeneralSetup(), document, *imports, target);
        };
    };
    commands.Register(kImportRrps, "Import RRPs", priceFile(IImportExport::PriceTarget::Rrp), whenRuns(kImportRrps));
    commands.Register(kImportPrices, "Import Current Prices", priceFile(IImportExport::PriceTarget::UnitPrice),
                      whenRuns(kImportPrices));
}

}  // namespace varnel
