// The import and export commands.
#include "app/ImportCommands.h"

#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "platform/UserPrompt.h"

#include <optional>

namespace varnel {
namespace {

// Each filter is a list of description|pattern pairs ending in "||", the form a file dialog's
// filter string takes.
constexpr const char* kHostFilter = "Host Data Files (*.plu) |*.plu|All Files (*.*)|*.*||";
constexpr const char* kPriceCsvFilter = "Host Data Files (*.csv) |*.csv|All Files (*.*)|*.*||";
constexpr const char* kPriceF25Filter = "Price Data Files (*.f25) |*.f25|All Files (*.*)|*.*||";

std::optional<std::string> AskImportFile(const char* title, const char* extension, const char* filter)
{
    FileRequest request;
    request.kind = FileRequest::Kind::Open;
    request.title = title;
    request.defaultExtension = extension;
    request.filter = filter;
    return AskFileName(request);
}

// Runs the import on the file the user chooses; the views show what it brought in.
bool ImportChosenFile(CVrn3Doc& document, const char* title, const char* extension, const char* filter,
                      const std::function<MessageId(const std::string&)>& import)
{
    const std::optional<std::string> file = AskImportFile(title, extension, filter);
    // A cancelled choice returns false before the import runs, so the views are not refreshed
    // either.
    if (!file) return false;
    (void)import(*file);
    // The import's MessageId is not checked: the views are refreshed and true is returned whatever
    // the import answered.
    document.UpdateAllViews();
    return true;
}

// The command's name: "Import RRPs" or "Import Current Prices".
const char* PriceImportTitle(IImportExport::PriceTarget target)
{
    // Any target other than Rrp is titled as a current-price import.
    return target == IImportExport::PriceTarget::Rrp ? "Import RRPs" : "Import Current Prices";
}

}  // namespace

bool EditImportDefinitions(CMainFrame& frame, IImportExport& imports, ImportDefinitionList list,
                           const EnterSetupPassword& enterPassword)
{
    // The text import and text export lists have their own editors. DatabaseImport breaks out of
    // the switch to the database settings editor, and so would any value the switch does not list.
    const auto editDefinitions = [&](SettingsListChanges& changes) {
        switch (list) {
        case ImportDefinitionList::TextImport: return imports.EditTextImportDefinitions(changes);
        case ImportDefinitionList::TextExport: return imports.EditTextExportDefinitions(changes);
        case ImportDefinitionList::DatabaseImport: break;
        }
        return imports.EditDatabaseImportSettings(changes);
    };
    // The steps are marked password-guarded, and enterPassword goes along with the editor to
    // RunSettingsListCommand.
    return RunSettingsListCommand(frame, SettingsListSteps{.passwordGuarded = true}, enterPassword, editDefinitions);
}

bool ImportHostData(const CGeneralSetup& setup, CVrn3Doc& document, IImportExport& imports)
{
    // The Totara switch is tested first, so with both switches on the Totara import is the one
    // that runs.
    if (setup.m_totaraHostImport != 0) {
        return ImportChosenFile(document, "Import Host Data", "plu", kHostFilter,
                                [&](const std::string& file) { return imports.ImportTotaraHostFile(file); });
    }
    // With Kauri Auckland off, the host file set is imported with no file choice, so this path
    // always returns true.
    if (setup.m_kauriAucklandHostImport == 0) {
        (void)imports.ImportHostFileSet();
        document.UpdateAllViews();
        return true;
    }
    return ImportChosenFile(document, "Import Host Data", "plu", kHostFilter,
                            [&](const std::string& file) { return imports.ImportKauriAucklandHostFile(file); });
}

bool ImportPriceFile(const CGeneralSetup& setup, CVrn3Doc& document, IImportExport& imports,
                     IImportExport::PriceTarget target)
{
    // Kauri Auckland on takes precedence over Totara: both targets read a csv file through
    // ImportPriceFile.
    if (setup.m_kauriAucklandHostImport != 0) {
        return ImportChosenFile(
            document, PriceImportTitle(target), "csv", kPriceCsvFilter,
            [&](const std::string& file) { return imports.ImportPriceFile(document, file, target); });
    }
    // The RRPs come only in the comma-separated files.
    if (target != IImportExport::PriceTarget::UnitPrice || setup.m_totaraHostImport == 0) return false;
    // Only a unit-price import with Totara on reaches this point. An RRP import, or Totara off,
    // returned false above without asking for a file.
    return ImportChosenFile(document, PriceImportTitle(target), "f25", kPriceF25Filter,
                            [&](const std::string& file) { return imports.ImportTotaraPriceFile(document, file); });
}

}  // namespace varnel
