/*
 * Runs the import and export commands against the main frame. It builds the settings sites that
 * list which price zones and data types a definition may use, and opens the definition lists and
 * pickers through ITextExportWindows or the optional IDbImportWindows. It copies the chosen
 * definition into a fresh run object, runs it on the document and then shows any failure. The
 * host-file commands find the frame's document themselves and hand it to the matching host
 * importer. PickScheduleOperation uses the same pickers but returns the copied definition as a
 * schedule operation instead of running it.
 */
#include "tools/ToolImportExport.h"

#include "app/AppMessages.h"
#include "app/CommsCommands.h"
#include "app/MainFrame.h"
#include "app/ProductionCommands.h"
#include "app/Vrn3Doc.h"
#include "comms/dialogs/LinkMessages.h"
#include "comms/idenq/IdEnqMessages.h"
#include "platform/UserPrompt.h"
#include "tools/DbImport.h"
#include "tools/TextDefinitionLists.h"
#include "tools/TextImpFS.h"
#include "tools/TextImpFSAuck.h"
#include "tools/TextImpProg.h"
#include "tools/ToolAutomationServices.h"
#include "tools/ToolMessages.h"

#include <algorithm>
#include <array>

namespace varnel {
namespace {

constexpr std::uint32_t kEditTextImports = 32874;
constexpr std::uint32_t kEditTextExports = 32875;
constexpr std::uint32_t kExportNow = 32876;
constexpr std::uint32_t kImportTextNow = 32877;
constexpr std::uint32_t kImportHostData = 32861;
constexpr std::uint32_t kImportRrps = 32907;
constexpr std::uint32_t kImportCurrentPrices = 32909;
constexpr std::uint32_t kImportDatabaseNow = 32910;
constexpr std::uint32_t kEditDatabaseImports = 32911;
// Data types offered for export whatever is in use, then those offered only when in use. Types 70
// to 86, other than 71, also count when in use.
constexpr std::array<std::uint16_t, 3> kAlwaysOffered = {2, 14, 18};
constexpr std::array<std::uint16_t, 16> kOfferedInUse = {3, 4, 8, 9, 10, 11, 19, 20, 29, 30, 34, 37, 39, 50, 51, 53};
constexpr std::uint16_t kFirstFreeMessage = 70;
constexpr std::uint16_t kLastOffered = 86;
// The import lists differ from the export ones: 12 is always imported but not always exported, and
// 71 is importable when in use though the export range leaves it out.
constexpr std::array<std::uint16_t, 3> kAlwaysImported = {2, 12, 14};
constexpr std::array<std::uint16_t, 13> kImportedInUse = {3, 4, 8, 9, 10, 11, 29, 30, 34, 37, 53, 70, 71};
constexpr std::uint16_t kPresetKeys = 85;
constexpr std::uint16_t kIndexKeys = 86;
constexpr std::array<std::uint16_t, 3> kMarketsWithOldDescLines = {MarketThailand, MarketSingapore, MarketMalaysia};

// A linear search of a small fixed list, true when `type` is one of its entries.
template <std::size_t N>
bool Holds(const std::array<std::uint16_t, N>& types, std::uint16_t type)
{
    return std::ranges::find(types, type) != types.end();
}

}  // namespace

TextExportSettingsForm::Site MakeExportSettingsSite(const CMainFrame& frame)
{
    // Zones and offered types start empty and are filled below. Zones go in the id order SortById
    // returns.
    TextExportSettingsForm::Site site{frame, frame.GetTextRules().chars, {}, {}};
    for (const CPriceZone* zone : frame.PriceZones().SortById()) site.zones.emplace_back(zone->m_id, zone->m_name);
    // A type past the end of this set counts as not in use, which the size check below guards
    // before indexing.
    const KindSet inUse = KindsInUseOf(frame).kinds;
    const auto offered = [&inUse](std::uint16_t type) {
        // Example: type 14 is offered even when unused, and type 75 is offered when in use by the
        // range test. Type 71 in use is left out, and type 5 in use is in neither list, so it is
        // left out too.
        return Holds(kAlwaysOffered, type) ||
               (type < inUse.size() && inUse[type] &&
                (Holds(kOfferedInUse, type) || (type >= kFirstFreeMessage && type <= kLastOffered && type != 71)));
    };
    // Types above 86 are never offered because the loop stops there, and the list comes out in
    // ascending order.
    for (std::uint16_t type = 0; type <= kLastOffered; ++type)
        if (offered(type)) site.offeredTypes.push_back(type);
    return site;
}

TextImportSettingsForm::Site MakeImportSettingsSite(const CMainFrame& frame)
{
    // The last field is true only when the general setup's market is one of the three in
    // kMarketsWithOldDescLines.
    TextImportSettingsForm::Site site{frame, frame.GetTextRules().chars, {},
                                      Holds(kMarketsWithOldDescLines, frame.GetGeneralSetup().m_market)};
    const KindSet inUse = KindsInUseOf(frame).kinds;
    // The family's own tables run from the first free message to the preset keys; its ingredients'
    // neighbour 84 is not imported, index keys only by their own switch.
    const auto offered = [&inUse](std::uint16_t type) {
        // Example with every type in use: 72 to 83 and 85 are offered, 84 is not, and 86 is. 71
        // comes through kImportedInUse rather than the range test.
        return Holds(kAlwaysImported, type) ||
               (type < inUse.size() && inUse[type] &&
                (Holds(kImportedInUse, type) || (type > 71 && type <= kPresetKeys && type != 84) ||
                 type == kIndexKeys));
    };
    for (std::uint16_t type = 0; type <= kIndexKeys; ++type)
        if (offered(type)) site.offeredTypes.push_back(type);
    return site;
}

bool ToolImportExport::Runs(std::uint32_t command) const
{
    // RRPs come only in the "HPLU" system's files, current prices also in the numbered-record system's.
    const CGeneralSetup& setup = m_frame.GetGeneralSetup();
    const bool kauriAuckland = setup.m_kauriAucklandHostImport != 0;
    const bool totara = setup.m_totaraHostImport != 0;
    // Host data stays enabled whatever the two host import switches say.
    if (command == kImportHostData) return true;
    if (command == kImportRrps) return kauriAuckland;
    if (command == kImportCurrentPrices) return kauriAuckland || totara;
    // The database commands are enabled only when database windows were handed to the constructor.
    if (command == kImportDatabaseNow || command == kEditDatabaseImports) return m_dbImportWindows != nullptr;
    // Of the rest, only the four text definition commands are enabled, and every other id answers
    // false.
    return command == kEditTextImports || command == kEditTextExports || command == kExportNow || command == kImportTextNow;
}

bool ToolImportExport::EditTextImportDefinitions(SettingsListChanges& changes)
{
    // The form gets a callback rather than a built site, so MakeImportSettingsSite runs whenever
    // the form calls it and reads the frame at that time.
    EditTextImportsForm form(TextImportsOf(m_frame), changes, m_frame,
                             [this] { return MakeImportSettingsSite(m_frame); });
    return m_windows.RunImportList(form);
}

bool ToolImportExport::EditTextExportDefinitions(SettingsListChanges& changes)
{
    EditTextExportsForm form(TextExportsOf(m_frame), changes, m_frame,
                             [this] { return MakeExportSettingsSite(m_frame); });
    return m_windows.RunExportList(form);
}

bool ToolImportExport::EditDatabaseImportSettings(SettingsListChanges& changes)
{
    // Without database windows nothing opens and false is returned.
    if (m_dbImportWindows == nullptr) return false;
    EditDbImportSettingsForm form(DbImportsOf(m_frame), changes, m_frame,
                                  [this] { return MakeDbImportSettingsSite(m_frame); });
    return m_dbImportWindows->RunDbImportList(form);
}

void ToolImportExport::ImportDatabaseNow(CVrn3Doc& document)
{
    if (m_dbImportWindows == nullptr) return;
    SelectDbImportForm form(DbImportsOf(m_frame), [this] { return MakeDbImportSettingsSite(m_frame); });
    // Cancel leaves the document untouched. Otherwise the run works on a copy of the chosen
    // definition, not on the entry in the list.
    if (!m_dbImportWindows->RunSelectDbImport(form)) return;
    CDbImport run;
    run.CopyFrom(form.GetChosen());
    DbImportContext context;
    // The context carries only the frame's current price zone.
    context.currentPriceZone = m_frame.GetCurrentPriceZone();
    (void)run.Import(document, true, context);
}

void ToolImportExport::ExportNow(CVrn3Doc& document)
{
    SelectTextExportForm form(TextExportsOf(m_frame), [this] { return MakeExportSettingsSite(m_frame); });
    if (!m_windows.RunSelectExport(form)) return;
    CTextExport run;
    run.CopyFrom(form.GetChosen());
    // Zero means success and shows nothing. Any other id is shown, except in the production case
    // below.
    const MessageId result = run.Run(document, true);
    // A production export that found no production data says why, as the production reports do.
    if (result == kMsgProdFileError && run.IsProductionExport()) (void)ShowProdOpenFailure(document);
    else if (result != 0) ShowMessage(result);
}

void ToolImportExport::ImportTextNow(CVrn3Doc& document)
{
    SelectTextImportForm form(TextImportsOf(m_frame), [this] { return MakeImportSettingsSite(m_frame); });
    if (!m_windows.RunSelectImport(form)) return;
    CTextImport run;
    run.CopyFrom(form.GetChosen());
    // On failure the text shown is the import's own failure text, not the message for the returned
    // id.
    const MessageId result = run.Import(document, true, MakeTextImportContext(m_frame));
    // A communication failure the send has shown already.
    if (result != 0 && result != kMsgCommsError && result != kMsgLinkNotOpened)
        (void)ShowMessageText(run.GetFailureText());
}

MessageId ToolImportExport::ImportKauriAucklandHostFile(const std::string& file)
{
    // When no document is open, or it is not a CVrn3Doc, the cast yields null and
    // kMsgNoDatabaseOpen is returned without reading the file.
    auto* document = dynamic_cast<CVrn3Doc*>(m_frame.GetDocument());
    if (document == nullptr) return kMsgNoDatabaseOpen;
    return CTextImpFSAuck().ImportHostFile(*document, file, true);
}

MessageId ToolImportExport::ImportHostFileSet()
{
    auto* document = dynamic_cast<CVrn3Doc*>(m_frame.GetDocument());
    if (document == nullptr) return kMsgNoDatabaseOpen;
    // The host file set takes no file name, and the importer is given the frame's import context.
    return CTextImpFS().ImportHostFiles(*document, true, MakeTextImportContext(m_frame));
}

MessageId ToolImportExport::ImportTotaraHostFile(const std::string& file)
{
    auto* document = dynamic_cast<CVrn3Doc*>(m_frame.GetDocument());
    if (document == nullptr) return kMsgNoDatabaseOpen;
    return CTextImpProg().ImportHostFile(*document, file, true);
}

MessageId ToolImportExport::ImportTotaraPriceFile(CVrn3Doc& document, const std::string& file)
{
    return CTextImpProg().ImportPriceFile(document, file, true);
}

MessageId ToolImportExport::ImportPriceFile(CVrn3Doc& document, const std::string& file, PriceTarget target)
{
    // Any target other than Rrp goes to unit prices.
    const auto into = target == PriceTarget::Rrp ? CTextImpFSAuck::PriceTarget::Rrp : CTextImpFSAuck::PriceTarget::UnitPrice;
    return CTextImpFSAuck().ImportPriceFile(document, file, into, true);
}

std::unique_ptr<CSchedOp> ToolImportExport::PickScheduleOperation(int code)
{
    // The operation is created before the picker runs because TakeInto fills it. Cancel or a
    // failed TakeInto returns null, and the new operation is freed.
    if (code == CTextImport::kOpType) {
        SelectTextImportForm form(TextImportsOf(m_frame), [this] { return MakeImportSettingsSite(m_frame); });
        auto operation = std::make_unique<CTextImport>();
        if (!m_windows.RunSelectImport(form) || !form.TakeInto(*operation)) return nullptr;
        return operation;
    }
    if (code == CTextExport::kOpType) {
        SelectTextExportForm form(TextExportsOf(m_frame), [this] { return MakeExportSettingsSite(m_frame); });
        if (!m_windows.RunSelectExport(form)) return nullptr;
        auto operation = std::make_unique<CTextExport>();
        operation->CopyFrom(form.GetChosen());
        return operation;
    }
    // Without database windows the database import code falls through to null, like an unknown
    // code.
    if (code == CDbImport::kOpType && m_dbImportWindows != nullptr) {
        SelectDbImportForm form(DbImportsOf(m_frame), [this] { return MakeDbImportSettingsSite(m_frame); });
        if (!m_dbImportWindows->RunSelectDbImport(form)) return nullptr;
        auto operation = std::make_unique<CDbImport>();
        operation->CopyFrom(form.GetChosen());
        return operation;
    }
    // Any other code gives no operation.
    return nullptr;
}

}  // namespace varnel
