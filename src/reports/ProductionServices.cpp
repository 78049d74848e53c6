#include "reports/ProductionServices.h"

#include "app/ProductionCommands.h"
#include "app/Vrn3Doc.h"
#include "comms/idenq/LinkScale.h"
#include "comms/manager/IdEnqLinkList.h"
#include "db/plu/SendDataLog.h"
#include "db/site/MainFrame.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "platform/LocalTime.h"
#include "reports/AdjustProdDataForm.h"
#include "reports/ProdDatabase.h"
#include "settings/MasterScale.h"

#include <algorithm>
#include <chrono>

namespace varnel {
namespace {

constexpr std::chrono::milliseconds kBetweenLoads{500};

struct LoadStep {
    ProdLoad load;
    std::uint16_t tableNo;
    std::uint16_t dataKind;
    std::optional<SetupFlag> offeredBy;  // none: always
};

constexpr LoadStep kLoadSteps[] = {
    {ProdLoad::Plu, CProdDatabase::kPluProduction, 14, std::nullopt},
    {ProdLoad::Hourly, CProdDatabase::kHourlyProduction, 17, SetupFlagHourlyProduction},
    {ProdLoad::OperatorOverrides, CProdDatabase::kOpOverride, 19, SetupFlagOperatorOverrideProduction},
    {ProdLoad::Operator, CProdDatabase::kOpProduction, 18, SetupFlagOperatorProduction},
    {ProdLoad::Rewrap, CProdDatabase::kRewrapProd, 16, SetupFlagRewrapProduction},
    {ProdLoad::NextDay, CProdDatabase::kNextDayProd, 15, SetupFlagNextDayProduction},
    {ProdLoad::Batch, CProdDatabase::kBatchProd, 39, SetupFlagBatchProduction},
};

const LoadStep& StepOf(ProdLoad load)
{
    return *std::ranges::find(kLoadSteps, load, &LoadStep::load);
}

// The families that clear their totals themselves as they send them.
bool ClearsAsItSends(std::uint16_t family) { return family == 6 || family == 8 || (family >= 9 && family <= 12); }

}  // namespace

std::optional<ScaleDefs> CProductionServices::ChooseScales(CVrn3Doc&, const CMasterScale* department)
{
    if (department != nullptr) return department->GetScaleDefs();
    ScaleDefs all;
    m_site.links.GetAllScaleDefs(all);
    return all;
}

MessageId CProductionServices::Load(CVrn3Doc& document, ProdLoad what, const ScaleDefs& scales)
{
    const LoadStep& step = StepOf(what);
    if (step.offeredBy && !m_site.setupFlags()[*step.offeredBy]) return 0;
    if (what == ProdLoad::Plu)
        document.ClearLoadedProdItems();
    else
        SleepFor(m_site.clock, kBetweenLoads);
    IProdDatabase& database = document.GetProdDatabase();
    if (!database.IsOpen()) return kMsgProdFileOpenError;
    if (!database.PrepareUpload(step.tableNo)) return CVrn3Doc::kMsgSaveError;
    const MessageId received = document.RequestScaleDataFrom(step.dataKind, false, scales);
    // What arrived is kept whatever ended the receive.
    if (!database.FinishUpload(step.tableNo)) return CVrn3Doc::kMsgSaveError;
    return received;
}

ScaleDefs CProductionServices::LoadedScalesToClear(const CVrn3Doc& document) const
{
    const std::uint16_t defaultFamily = CurrentGeneralSetup().m_defaultScaleFamily;
    ScaleDefs targets;
    for (const CLinkScale* loaded : document.GetLoadedProdItems()) {
        if (ClearsAsItSends(loaded->GetScaleType(defaultFamily))) continue;
        for (const auto& link : m_site.links.GetLinks()) {
            const auto held = std::ranges::find_if(link->m_scales, [loaded](const auto& s) { return s.get() == loaded; });
            if (held == link->m_scales.end()) continue;
            targets.emplace_back(link->m_linkId, loaded->m_scaleNo);
            break;
        }
    }
    return targets;
}

MessageId CProductionServices::ClearScaleTotals(CVrn3Doc& document, const ScaleDefs& scales, ProdClear why)
{
    const ScaleDefs targets = why == ProdClear::AskedByUser ? scales : LoadedScalesToClear(document);
    if (targets.empty()) return 0;
    const std::uint32_t lastType = m_site.setupFlags()[SetupFlagProductionOption] ? 6 : 4;
    SendRequests jobs;
    for (std::uint32_t type = 1; type <= lastType; ++type) jobs.emplace_back(SendProductionRequest, 0, type, type);
    return document.RunSendDialog(false, jobs, &targets);
}

void CProductionServices::RunAdjustProdData(CVrn3Doc& document, ProdAdjust totals)
{
    auto* database = dynamic_cast<CProdDatabase*>(&document.GetProdDatabase());
    CPluProdTb* table = database ? database->GetPluProdTable(AdjustedTableNo(totals)) : nullptr;
    if (table == nullptr || !m_site.adjustDialog) return;
    const CPluDefTb* plus = document.GetPluTable();
    AdjustProdDataSite site{*table, totals, plus, {}, [this](std::uint16_t scaleNo) {
                                return m_site.links.GetScaleName(scaleNo);
                            },
                            m_site.log, ToLocalOleDate(m_site.clock.WallNow())};
    if (plus != nullptr) {
        const FieldDefSet fields = plus->GetRoles().Fields();
        constexpr std::array<std::uint16_t, 3> kFields = {1601, 1602, 1603};
        for (std::size_t i = 0; i < kFields.size(); ++i)
            if (const CLabProp* field = FindFieldDef(kFields[i], fields.Map(FieldDefMap::Production)))
                site.fields[i] = *field;
    }
    AdjustProdDataForm form(std::move(site));
    m_site.adjustDialog(form);
}

}  // namespace varnel
