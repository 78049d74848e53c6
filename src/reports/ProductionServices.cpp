/*
 * Carries out the production commands on the open production database. Each load is driven by a
 * row of kLoadSteps naming its table, data kind and offering setup flag, and each runs in the same
 * order: prepare the table, receive from the scales, finish the table. Loads fill the document's
 * record of which scales answered which kinds. The clear after a load reads that record to choose
 * where the clear jobs go and which block-protocol scales hear totals deletes. The meat cut test
 * load fills the buy and then the sell table, and its dialog and report are built on a context
 * taken from the general setup.
 */
#include "reports/ProductionServices.h"

#include "app/AppMessages.h"
#include "app/ProductionCommands.h"
#include "app/Vrn3Doc.h"
#include "comms/idenq/LinkScale.h"
#include "comms/manager/IdEnqLinkList.h"
#include "comms/sorrel/SorrelCodes.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/SendDataLog.h"
#include "db/site/MainFrame.h"
#include "platform/LocalTime.h"
#include "reports/AdjustProdDataForm.h"
#include "reports/MeatCutTestForm.h"
#include "reports/MeatTestTb.h"
#include "reports/ProdDatabase.h"
#include "reports/ProdReportParts.h"
#include "settings/MasterScale.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>
#include <vector>

namespace varnel {
namespace {

// The wait before every load but the PLU one, and the shorter wait before each meat cut test
// receive.
constexpr std::chrono::milliseconds kBetweenLoads{500};
constexpr std::chrono::milliseconds kBetweenMeatTestLoads{200};
constexpr std::uint16_t kBuyItemsKind = 41;
constexpr std::uint16_t kSellItemsKind = 42;
constexpr std::uint16_t kMeatTestFamily = 9;

// Only the font size, maximum PLU number and market come from the general setup; every other
// setting keeps its default, and the context has no PLU picker or setup site.
ReportContext MeatCutReportContext(CVrn3Doc& document)
{
    const CGeneralSetup& setup = CurrentGeneralSetup();
    ReportSettings settings;
    settings.fontSize = setup.m_reportFontSize;
    settings.maxPluNo = setup.m_maxPluNo;
    settings.market = setup.m_market;
    return ReportContext{document, settings, {}};
}


// One load's row: the table its rows go to, the data kind asked of the scales, and the setup flag
// that must be on for it to run.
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

// The load must have a row in kLoadSteps; each of the seven loads has one.
const LoadStep& StepOf(ProdLoad load)
{
    return *std::ranges::find(kLoadSteps, load, &LoadStep::load);
}

// The families of the block protocol, which are told to delete each kind of totals a load stored.
bool IsBlockFamily(std::uint16_t family) { return family == 6 || family == 8 || (family >= 9 && family <= 12); }

}  // namespace

// Always gives scales: the department's own, or, with no department, every scale the links hold.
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
    // A load whose setup flag is off does nothing and answers 0, just as a load that went well
    // does.
    if (step.offeredBy && !m_site.setupFlags()[*step.offeredBy]) return 0;
    // The PLU load starts a run, so it empties the list of scales that delivered totals instead of
    // waiting; every later load waits 500 ms first.
    if (what == ProdLoad::Plu)
        document.ClearLoadedProdItems();
    else
        SleepFor(m_site.clock, kBetweenLoads);
    IProdDatabase& database = document.GetProdDatabase();
    if (!database.IsOpen()) return kMsgFileOpenError;
    // A failed prepare stops the load before any scale is asked for data.
    if (!database.PrepareUpload(step.tableNo)) return kMsgFileNotSaved;
    const MessageId received = document.RequestScaleData(step.dataKind, false, scales);
    // What arrived is kept whatever ended the receive.
    if (!database.FinishUpload(step.tableNo)) return kMsgFileNotSaved;
    return received;
}

ScaleDefs CProductionServices::LoadedScalesToClear(const CVrn3Doc& document) const
{
    const std::uint16_t defaultFamily = CurrentGeneralSetup().m_defaultScaleFamily;
    ScaleDefs targets;
    // Only a scale the links still hold is looked into: one a setup load took away is gone.
    for (const CScaleDef& loaded : document.GetLoadedProdItems()) {
        // A scale is skipped when no link holds it, or when its family is a block-protocol one,
        // which hears totals deletes instead.
        const CLinkScale* scale = m_site.links.FindScaleByDef(loaded);
        if (scale != nullptr && !IsBlockFamily(scale->GetScaleType(defaultFamily))) targets.push_back(loaded);
    }
    return targets;
}

MessageId CProductionServices::ClearScaleTotals(CVrn3Doc& document, const ScaleDefs& scales, ProdClear why)
{
    // Asked by the user, the chosen scales are cleared as given; after a load the targets come
    // from the scales that delivered totals.
    const ScaleDefs targets = why == ProdClear::AskedByUser ? scales : LoadedScalesToClear(document);
    MessageId result = 0;
    if (!targets.empty()) {
        // Totals types 1 to 4 are cleared, or 1 to 6 with the production option flag on; each type
        // is one job whose two numbers are both that type.
        const std::uint32_t lastType = m_site.setupFlags()[SetupFlagProductionOption] ? 6 : 4;
        SendRequests jobs;
        for (std::uint32_t type = 1; type <= lastType; ++type) jobs.emplace_back(SendProductionRequest, 0, type, type);
        result = document.RunSendDialog(false, jobs, &targets);
    }
    // After a load the block-protocol deletes run even when the clear send failed; the clear's
    // failure is answered in preference to theirs.
    if (why == ProdClear::AskedByUser) return result;
    const MessageId deleted = DeleteLoadedBlockTotals(document);
    return result != 0 ? result : deleted;
}

MessageId CProductionServices::DeleteLoadedBlockTotals(CVrn3Doc& document) const
{
    const CGeneralSetup& setup = CurrentGeneralSetup();
    // A nonzero keep setting leaves the totals on every scale and sends nothing.
    if (setup.m_keepProductionAfterLoad != 0) return 0;
    const sorrel::CodeSettings codes = sorrel::CodeSettings::Of(setup);
    // Each block scale the links still hold, with the kinds it answered that its family deletes.
    std::vector<std::pair<CScaleDef, std::vector<std::uint16_t>>> kindsByScale;
    for (const CVrn3Doc::ProdKindAnswered& answered : document.GetProdKindsAnswered()) {
        const CLinkScale* scale = m_site.links.FindScaleByDef(answered.scale);
        if (scale == nullptr) continue;
        const std::uint16_t family = scale->GetScaleType(setup.m_defaultScaleFamily);
        // A kind whose delete code for the scale's family is 0 is skipped.
        if (!IsBlockFamily(family) || sorrel::GetDeleteTotalsCode(answered.dataKind, family, codes) == 0) continue;
        auto found = std::ranges::find(kindsByScale, answered.scale, &decltype(kindsByScale)::value_type::first);
        // A scale's first answer adds its entry at the end, so scales keep the order they first
        // answered in, and kinds the order they were answered in.
        if (found == kindsByScale.end()) found = kindsByScale.insert(found, {answered.scale, {}});
        found->second.push_back(answered.dataKind);
    }
    // The scales that answered the same kinds hear their deletes in one send.
    std::map<std::vector<std::uint16_t>, ScaleDefs> scalesByKinds;
    // For example, A answering 14 and 17, B answering 14 and 17, and C answering 14 give two sends
    // in the map's lexicographic order: first {14} to C, then {14, 17} to A and B.
    for (const auto& [scale, kinds] : kindsByScale) scalesByKinds[kinds].push_back(scale);
    MessageId result = 0;
    for (const auto& [kinds, scales] : scalesByKinds) {
        SendRequests jobs;
        for (const std::uint16_t kind : kinds) jobs.emplace_back(SendTotalsDelete, 0, kind, kind);
        // Every group is sent even after one fails; only the first nonzero result is kept.
        if (const MessageId sent = document.RunSendDialog(false, jobs, &scales); result == 0) result = sent;
    }
    return result;
}

void CProductionServices::RunAdjustProdData(CVrn3Doc& document, ProdAdjust totals)
{
    // Nothing runs without the concrete production database, its table for these totals, or a
    // dialog to run.
    auto* database = dynamic_cast<CProdDatabase*>(&document.GetProdDatabase());
    CPluProdTb* table = database ? database->GetPluProdTable(AdjustedTableNo(totals)) : nullptr;
    if (table == nullptr || !m_site.adjustDialog) return;
    const CPluDefTb* plus = document.GetPluTable();
    // The site names scales through the link list and carries the local date of the clock's wall
    // time.
    AdjustProdDataSite site{*table, totals, plus, {}, [this](std::uint16_t scaleNo) {
                                return m_site.links.GetScaleName(scaleNo);
                            },
                            m_site.log, ToLocalOleDate(m_site.clock.WallNow())};
    if (plus != nullptr) {
        const FieldDefSet fields = plus->GetRoles().Fields();
        // Up to three production field definitions are looked up in the PLU table's production
        // field map; a definition that is not found leaves its slot as constructed.
        constexpr std::array<std::uint16_t, 3> kFields = {1601, 1602, 1603};
        for (std::size_t i = 0; i < kFields.size(); ++i)
            if (const CLabProp* field = FindFieldDef(kFields[i], fields.Map(FieldDefMap::Production)))
                site.fields[i] = *field;
    }
    AdjustProdDataForm form(std::move(site));
    m_site.adjustDialog(form);
}

MessageId CProductionServices::LoadMeatTestTables(CVrn3Doc& document, const ScaleDefs& scales,
                                                  std::size_t& buyRowsBefore)
{
    // Reset first, so every early return leaves the caller counting from 0.
    buyRowsBefore = 0;
    if (!m_site.setupFlags()[SetupFlagProductionOption]) return 0;
    // This starts a load of its own, so it empties the list of scales that delivered totals.
    document.ClearLoadedProdItems();
    auto* database = dynamic_cast<CProdDatabase*>(&document.GetProdDatabase());
    if (database == nullptr || !database->IsOpen()) return kMsgFileOpenError;
    CTestBuyTb& buys = *database->GetTestBuyTable();
    CTestSellTb& sells = *database->GetTestSellTable();
    SleepFor(m_site.clock, kBetweenMeatTestLoads);
    if (!database->PrepareUpload(CProdDatabase::kTestBuy)) return kMsgFileNotSaved;
    // The count taken before the buy receive marks where the newly received buy items start;
    // LoadMeatTestData reads them from this position on.
    buyRowsBefore = buys.GetRecordCount();
    const MessageId bought = document.RequestScaleData(kBuyItemsKind, false, scales);
    SleepFor(m_site.clock, kBetweenMeatTestLoads);
    // No test bought: nothing was sold from one either.
    if (buys.GetRecordCount() == buyRowsBefore) return bought;
    if (!database->PrepareUpload(CProdDatabase::kTestSell)) return kMsgFileNotSaved;
    const MessageId sold = document.RequestScaleData(kSellItemsKind, false, scales);
    // A failed dating answers the not-saved message instead of either receive's result.
    if (!buys.DateFromSellTests(sells)) return kMsgFileNotSaved;
    // The sell receive's failure is answered in preference to the buy receive's.
    return sold != 0 ? sold : bought;
}

MessageId CProductionServices::LoadMeatTestData(CVrn3Doc& document, const std::string& exportDirectory)
{
    if (!m_site.setupFlags()[SetupFlagProductionOption]) return 0;
    // Keeps the production database open for this call, creating an empty file when it is missing.
    const ProdDatabaseOpen open(document, ProdFileMissing::CreateEmpty);
    if (!open.IsOpen()) return kMsgFileOpenError;
    ScaleDefs scales;
    m_site.links.GetAllScaleDefs(scales);
    std::size_t before = 0;
    MessageId result = LoadMeatTestTables(document, scales, before);
    // Block-protocol scales are told to delete their tests only when the whole meat test load
    // answered 0.
    if (result == 0) result = DeleteLoadedBlockTotals(document);
    auto* database = dynamic_cast<CProdDatabase*>(&document.GetProdDatabase());
    // Without a folder or the concrete database, nothing is exported.
    if (exportDirectory.empty() || database == nullptr) return result;
    const CTestBuyTb& buys = *database->GetTestBuyTable();
    std::optional<double> first;
    std::optional<double> last;
    // Takes the date span of only the buy items received in this run; when there are none, nothing
    // is exported.
    for (std::size_t position = before; position < buys.GetRecordCount(); ++position) {
        std::uint32_t key = 0;
        const double date = buys.RowOf(buys.GetRecordAt(position, key))->Get(test_buy_columns::kDate);
        first = std::min(first.value_or(date), date);
        last = std::max(last.value_or(date), date);
    }
    if (!first) return result;
    CMeatCutTestReport report(MeatCutReportContext(document));
    report.LoadData();
    // The host's files missing or short of a test is the run's failure too, once the load itself went well.
    const MessageId exported = report.Load(*first, *last, 0) ? report.ExportItems(exportDirectory) : 0;
    // The load's own failure is answered in preference to the export's.
    return result != 0 ? result : exported;
}

bool CProductionServices::HasMeatTestData(CVrn3Doc& document)
{
    auto* database = dynamic_cast<CProdDatabase*>(&document.GetProdDatabase());
    return database != nullptr && database->IsOpen() && database->GetTestBuyTable()->GetRecordCount() > 0;
}

std::optional<MeatCutTestRange> CProductionServices::RunMeatCutTestDialog(CVrn3Doc& document)
{
    auto* database = dynamic_cast<CProdDatabase*>(&document.GetProdDatabase());
    if (!m_site.meatCutTestDialog || database == nullptr || !database->IsOpen()) return std::nullopt;
    const CTestBuyRec* last = database->GetTestBuyTable()->GetLastRow();
    // The dialog opens on the date of the last buy row, or on the clock's local date when there
    // are no buy rows.
    const double day = last != nullptr ? last->Get(test_buy_columns::kDate) : ToLocalOleDate(m_site.clock.WallNow());
    std::vector<MeatCutStore> stores;
    const std::uint16_t defaultFamily = CurrentGeneralSetup().m_defaultScaleFamily;
    // Every family-9 scale on every link becomes a store, with its name, scale number and store
    // number, in link order.
    for (const auto& link : m_site.links.GetLinks())
        for (const auto& scale : link->m_scales)
            if (scale->GetScaleType(defaultFamily) == kMeatTestFamily)
                stores.push_back({scale->m_name, scale->m_scaleNo, scale->m_storeNumber});
    CMeatCutTestReport report(MeatCutReportContext(document));
    MeatCutTestForm form(report, std::move(stores), day);
    // None when the dialog is not offered, the database is not open, or the dialog was closed
    // other than by Print.
    if (!m_site.meatCutTestDialog(form)) return std::nullopt;
    return form.GetRange();
}

bool CProductionServices::OpenMeatCutTestReport(CVrn3Doc& document, const MeatCutTestRange& range)
{
    auto report = std::make_unique<CMeatCutTestReport>(MeatCutReportContext(document));
    report->LoadData();
    // The range's store is narrowed to 16 bits for the report's load; a failed load shows nothing.
    if (!report->Load(range.from, range.to, static_cast<std::uint16_t>(range.store))) return false;
    return document.ShowReport(std::move(report), CMeatCutTestReport::kType);
}

}  // namespace varnel
