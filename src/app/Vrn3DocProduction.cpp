// The production commands of the document.
#include "app/AppMessages.h"
#include "app/ProductionCommands.h"

#include "app/MenuCommands.h"
#include "app/Vrn3Doc.h"
#include "comms/dialogs/LinkMessages.h"
#include "comms/manager/IdEnqLinkList.h"
#include "db/site/GeneralSetup.h"
#include "db/site/MainFrame.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "settings/MasterScale.h"

#include <algorithm>

namespace varnel {
namespace {

// Closes the production database when it goes, however the command ends.
class OpenProdDatabase {
public:
    explicit OpenProdDatabase(CVrn3Doc& document) : m_document(document) {}
    ~OpenProdDatabase() { (void)m_document.CloseProdDatabase(); }
    OpenProdDatabase(const OpenProdDatabase&) = delete;
    OpenProdDatabase& operator=(const OpenProdDatabase&) = delete;

private:
    CVrn3Doc& m_document;
};

bool IsShownResult(MessageId result) { return result != 0 && result != kMsgNoLinksEnabled; }

MessageId Show(MessageId result)
{
    if (result != 0) (void)ShowMessage(result);
    return result;
}

enum class StepRule { RunAll, StopAtFailure };

// What the loads of a command brought: the totals records, and the scales that answered (with totals
// or with none).
struct LoadedCounts {
    std::size_t records = 0;
    std::size_t scales = 0;
    LoadedCounts& operator+=(const LoadedCounts& more)
    {
        records += more.records;
        scales += more.scales;
        return *this;
    }
};

struct LoadOutcome {
    enum class Kind { Cancelled, Stopped, OpenFailed, Ran } kind;
    MessageId result = 0;
    LoadedCounts loaded;
};

// "Production data received: <records> record(s) from <scales> scale(s)" on the status line, once
// the loads of a command have run.
void ShowLoaded(CVrn3Doc& document, const LoadedCounts& loaded)
{
    document.ShowStatusText(FormatMessage(kMsgProductionLoaded, static_cast<unsigned long>(loaded.records),
                                          static_cast<unsigned long>(loaded.scales)));
}

// One department's load and delete: the scales chosen, the production database beside `pluPath`
// opened, the loads, the clear request, the database closed. A step that found its link closed does
// not stand in the clear's way: those scales were not read, but they will not hear the clear either.
LoadOutcome LoadAndDelete(CVrn3Doc& document, IProductionServices& services, const CMasterScale* department,
                          const std::string& pluPath, StepRule rule, const ProdScalesOnline& scalesOnline)
{
    const std::optional<ScaleDefs> scales = services.ChooseScales(document, department);
    if (!scales) return {LoadOutcome::Kind::Cancelled, kMsgCancelledByUser, {}};
    // The check has logged and asked already: its cancel needs no further word.
    if (scalesOnline && !scalesOnline(department)) return {LoadOutcome::Kind::Stopped, kMsgCancelledByUser, {}};
    if (pluPath.empty() || !document.OpenProdDatabaseAt(GetProdDatabaseName(pluPath), ProdFileMissing::CreateEmpty))
        return {LoadOutcome::Kind::OpenFailed, kMsgFileOpenError, {}};
    const OpenProdDatabase open(document);
    MessageId result = 0;
    bool everyStepRead = true;
    for (const ProdLoad load : kProdLoadOrder) {
        const MessageId step = services.Load(document, load, *scales);
        if (step == 0) continue;
        result = step;
        if (step == kMsgLinkNotOpened) continue;
        everyStepRead = false;
        if (rule == StepRule::StopAtFailure) break;
    }
    if (everyStepRead && !KeepsTotalsOnScales()) {
        if (const MessageId cleared = services.ClearScaleTotals(document, *scales, ProdClear::AfterLoad);
            cleared != 0 && result == 0)
            result = cleared;
    }
    // The load of the current department leaves its file compact; the all-departments loop does not.
    if (rule == StepRule::RunAll) (void)document.GetProdDatabase().Compact();
    return {LoadOutcome::Kind::Ran, result,
            {document.GetLoadedProdRecordCount(), document.GetProdScalesAnswered().size()}};
}

std::string DepartmentDatabase(const CVrn3Doc& document, const CMasterScale& department)
{
    return department.m_database.empty() ? document.GetPathName() : department.m_database;
}

}  // namespace

bool KeepsTotalsOnScales() { return CurrentGeneralSetup().m_keepProductionAfterLoad != 0; }

std::string LoadProductionCommandText()
{
    std::string text(KeepsTotalsOnScales() ? GetMessageText(kMsgLoadProductionKeepingLabel)
                                           : std::string_view(kLoadProductionLabel));
    std::erase(text, '&');
    return text;
}

MessageId ShowProdOpenFailure(const CVrn3Doc& document)
{
    if (document.HasProdDatabaseFile() || document.GetPathName().empty()) return Show(kMsgProdFileError);
    (void)ShowFormattedMessage(kMsgNoProductionLoaded,
                               FormatMessage(kMsgNoProductionLoaded, LoadProductionCommandText().c_str()),
                               MessageButtons::Ok, MessageIcon::Information);
    return kMsgNoProductionLoaded;
}

MessageId LoadAndDeleteProduction(CVrn3Doc& document, IProductionServices& services, const CMasterScale* department,
                                  const ProdScalesOnline& scalesOnline)
{
    const LoadOutcome outcome =
        LoadAndDelete(document, services, department, document.GetPathName(), StepRule::RunAll, scalesOnline);
    if (outcome.kind == LoadOutcome::Kind::Stopped) return outcome.result;
    if (outcome.kind != LoadOutcome::Kind::Ran) return Show(outcome.result);
    const MessageId shown = IsShownResult(outcome.result) ? Show(outcome.result) : 0;
    ShowLoaded(document, outcome.loaded);
    return shown;
}

MessageId LoadAndDeleteAllDepartments(CVrn3Doc& document, IProductionServices& services,
                                      const std::vector<const CMasterScale*>& departments,
                                      const ProdScalesOnline& scalesOnline)
{
    MessageId last = 0;
    LoadedCounts loaded;
    bool anyLoaded = false;
    for (const CMasterScale* department : departments) {
        const LoadOutcome outcome =
            LoadAndDelete(document, services, department, DepartmentDatabase(document, *department),
                          StepRule::StopAtFailure, scalesOnline);
        if (outcome.kind != LoadOutcome::Kind::Ran) {
            last = outcome.kind == LoadOutcome::Kind::Stopped ? outcome.result : Show(outcome.result);
            break;
        }
        if (IsShownResult(outcome.result)) last = Show(outcome.result);
        loaded += outcome.loaded;
        anyLoaded = true;
    }
    // The departments read before one that stopped the command are loaded all the same.
    if (anyLoaded) ShowLoaded(document, loaded);
    return last;
}

MessageId DeleteScaleProduction(CVrn3Doc& document, IProductionServices& services, const CMasterScale* department,
                                const CIdEnqLinkList& links)
{
    if (ShowMessage(kMsgAskClearScaleProduction, MessageButtons::OkCancel, MessageIcon::Question) != MessageAnswer::Ok)
        return kMsgCancelledByUser;
    ScaleDefs scales;
    if (department != nullptr)
        scales = department->GetScaleDefs();
    else
        links.GetAllScaleDefs(scales);
    const MessageId result = services.ClearScaleTotals(document, scales, ProdClear::AskedByUser);
    return IsShownResult(result) ? Show(result) : 0;
}

MessageId DeletePcProduction(CVrn3Doc& document)
{
    // Before the first load there are no totals to delete, so there is nothing to ask about either.
    if (!document.HasProdDatabaseFile()) return ShowProdOpenFailure(document);
    if (ShowMessage(kMsgAskClearPcProduction, MessageButtons::OkCancel, MessageIcon::Warning) != MessageAnswer::Ok)
        return kMsgCancelledByUser;
    // The file is there: one that does not open is 61295, as the clearing shows it.
    return document.ClearProdTotals(true).result;
}

MessageId LoadMeatTest(CVrn3Doc& document, IProductionServices& services)
{
    const MessageId result = services.LoadMeatTestData(document, {});
    return IsShownResult(result) ? Show(result) : 0;
}

MessageId RunMeatCutTest(CVrn3Doc& document, IProductionServices& services)
{
    if (!document.OpenProdDatabase()) return ShowProdOpenFailure(document);
    const OpenProdDatabase open(document);
    if (!services.HasMeatTestData(document)) return Show(kMsgNoProductionData);
    if (const std::optional<MeatCutTestRange> range = services.RunMeatCutTestDialog(document))
        (void)services.OpenMeatCutTestReport(document, *range);
    return 0;
}

MessageId AdjustProduction(CVrn3Doc& document, IProductionServices& services, ProdAdjust totals)
{
    if (!document.OpenProdDatabase()) return ShowProdOpenFailure(document);
    const OpenProdDatabase open(document);
    services.RunAdjustProdData(document, totals);
    return 0;
}

}  // namespace varnel
