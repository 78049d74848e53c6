// The production reports over a year of a 20-scale store (Arg 1 a ".mdb" production database, 0 a
// ".pld"): 365 days of 20 scales x 1,500 PLUs in "PluProduction" (10,950,000 rows), 100 batches a
// scale and day in "BatchProd", every scale's 24 hours in "HourlyProduction" and 8 operators a scale
// and day in "OpProduction". Each report over the whole year (every scale, PLUs 1 to 1,500, all
// operators) is timed from its Init to its last page laid out and its text export written, beside
// the bare query it runs (the production database opened, the table's query, closed) in the same run,
// the faster of two runs of each. Goal: at most 1.2 times.
#include "AgainstReference.h"
#include "BenchDocumentHost.h"
#include "BenchFiles.h"
#include "app/ProdDatabase.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/store/StoreTransaction.h"
#include "reports/HourlyProdTb.h"
#include "reports/OpProdTb.h"
#include "reports/PrintViewForm.h"
#include "reports/ProdDatabase.h"
#include "reports/ProdDates.h"
#include "reports/ProdReportParts.h"
#include "reports/ReportMaker.h"
#include "support/FakeClock.h"
#include "support/RecordingPrompt.h"
#include "support/TestMainFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace varnel;
using bench::Clock;

// Derived row counts: PluProduction has 365 × 1,500 × 20 = 10,950,000 rows, BatchProd 365 × 100 ×
// 20 = 730,000, HourlyProduction 365 × 24 × 20 = 175,200 and OpProduction 365 × 20 × 8 = 58,400.
constexpr int kDays = 365;
constexpr std::uint16_t kScales = 20;
constexpr std::uint32_t kPlus = 1500;
constexpr std::uint32_t kBatches = 100;
constexpr std::uint16_t kOperators = 8;

// The day after the year.
const DateTimeParts kToday{2025, 1, 1, 8, 0, 0};

// The start of kToday as an OLE date (days as a double) minus 365, so the year's last day is the
// day before kToday.
double FirstDay() { return StartOfDay(PartsToOleDate(kToday).value()) - kDays; }

// The setup dialogs answered for the whole year, every scale and PLUs 1 to 1,500.
class WholeYear final : public IProdQuerySetup {
public:
    // Gives the same answer whatever the dialog number: FirstDay through FirstDay + 364 and PLUs 1
    // to kPlus.
    bool Run(std::uint16_t /*dialogNo*/, ProdQuery& query) override
    {
        query.from = FirstDay();
        query.to = FirstDay() + kDays - 1;
        query.selection = PeriodSelection::PluRange;
        query.pluFrom = 1;
        query.pluTo = kPlus;
        return true;
    }
};

// Makes a default row and lets the caller's lambda fill its columns before it is handed to
// AddRecord.
template <class Row>
std::unique_ptr<Row> NewRow(const std::function<void(Row&)>& fill)
{
    auto row = std::make_unique<Row>();
    fill(*row);
    return row;
}

// Keys run 1, 2, 3 and so on across day, number and scale. For BatchProd, `numbers` is kBatches,
// so the batch number fills kPluNo. AddRecord results are discarded.
void AddPluTypeRows(CPluProdTb& table, std::uint32_t numbers)
{
    using namespace plu_prod_columns;
    std::uint32_t key = 1;
    for (int day = 0; day < kDays; ++day)
        for (std::uint32_t number = 1; number <= numbers; ++number)
            for (std::uint16_t scale = 1; scale <= kScales; ++scale)
                (void)table.AddRecord(key++, CPluProdRec::kSize, NewRow<CPluProdRec>([&](CPluProdRec& row) {
                                          // Plus 0.75 of a day puts every row at 18:00 of its day.
                                          row.Set(kDate, FirstDay() + day + 0.75);
                                          row.Set(kLinkId, scale);
                                          row.Set(kPluNo, static_cast<std::int32_t>(number));
                                          row.Set(kQuantity, 3);
                                          row.Set(kWeight, 1500);
                                          row.Set(kPrice, 2997);
                                      }));
}

void AddHourlyRows(CHourlyProdTb& table)
{
    using namespace hourly_prod_columns;
    std::uint32_t key = 1;
    for (int day = 0; day < kDays; ++day)
        for (int hour = 0; hour < 24; ++hour)
            for (std::uint16_t scale = 1; scale <= kScales; ++scale)
                (void)table.AddRecord(key++, CHourlyProdRec::kSize, NewRow<CHourlyProdRec>([&](CHourlyProdRec& row) {
                                          // One row per hour of each day and scale, 24 a day.
                                          row.Set(kDate, AtHour(FirstDay() + day, hour));
                                          row.Set(kLinkId, scale);
                                          row.Set(kQuantity, 40);
                                          row.Set(kWeight, 20000);
                                          row.Set(kPrice, 39960);
                                      }));
}

void AddOperatorRows(COpProdTb& table)
{
    using namespace op_prod_columns;
    std::uint32_t key = 1;
    for (int day = 0; day < kDays; ++day)
        for (std::uint16_t scale = 1; scale <= kScales; ++scale)
            for (std::uint16_t op = 1; op <= kOperators; ++op)
                (void)table.AddRecord(key++, COpProdRec::kSize, NewRow<COpProdRec>([&](COpProdRec& row) {
                                          // Each operator's shift runs from midnight to 18:00 of
                                          // the same day.
                                          row.Set(kStartDate, FirstDay() + day);
                                          row.Set(kEndDate, FirstDay() + day + 0.75);
                                          row.Set(kLinkId, scale);
                                          row.Set(kOperator, op);
                                          row.Set(kQuantity, 500);
                                          row.Set(kWeight, 250000);
                                          row.Set(kPrice, 499500);
                                      }));
}

struct Site {
    // Registers the seven production columns the reports print, each with its name, width and
    // decimals, and with printing switched on.
    Site()
    {
        for (const auto& [fieldNo, name, width, decimals] :
             {std::tuple{1600, "Sales Period", 10, 0}, std::tuple{1601, "Quantity", 8, 0},
              std::tuple{1602, "Weight", 9, 3}, std::tuple{1603, "Value", 10, 2}, std::tuple{1604, "Hour", 2, 0},
              std::tuple{1605, "Operator", 4, 0}, std::tuple{1610, "Batch No", 8, 0}}) {
            CLabProp& column = frame.AddFieldDef(FieldDefMap::Production, static_cast<std::uint16_t>(fieldNo));
            column.m_name = name;
            column.m_width = static_cast<std::uint16_t>(width);
            column.m_decimals = static_cast<std::uint16_t>(decimals);
            column.m_print = 1;
        }
    }

    // The PLU database of the kind and its production database with the year, made once per kind;
    // the document on them.
    CVrn3Doc* Document(bool mdb)
    {
        // Slot 1 is ".mdb" and slot 0 is ".pld". A kind is built only once; a failure leaves its
        // slot empty, so a later call tries again.
        std::unique_ptr<CVrn3Doc>& document = documents[mdb ? 1 : 0];
        if (document) return document.get();
        const char* extension = mdb ? "mdb" : "pld";
        const std::string path = bench::BenchPath("totals-year", extension);
        // The production database's path is derived from the PLU database's path.
        const std::string prodPath = GetProdDatabaseName(path);
        bench::RemoveAtExit(path);
        bench::RemoveAtExit(prodPath);
        // Old files are removed so that both databases are made afresh.
        std::remove(path.c_str());
        std::remove(prodPath.c_str());
        if (!MakePlus(path) || !MakeYear(prodPath)) return nullptr;
        document = std::make_unique<CVrn3Doc>(host, RealFileSystem(), clock,
                                              std::make_unique<CProdDatabase>(ProdSite{frame, frame, clock}));
        if (!document->OpenDatabase(path)) {
            document.reset();
            return nullptr;
        }
        // The 1,500 PLUs are added through the open document's table. Their departments and groups
        // feed PluTableDeptGroups in RunQuery.
        AddPlus(*document);
        return document.get();
    }

    static bool MakePlus(const std::string& path)
    {
        CPluDatabase made;
        made.CreateAllTables();
        return made.Create(path);
    }

    static void AddPlus(CVrn3Doc& document)
    {
        CPluDefTb& plus = *document.GetPluTable();
        for (std::uint32_t plu = 1; plu <= kPlus; ++plu) {
            auto row = std::make_unique<CPluDefRec>();
            plus.InitNewPlu(plu, *row);
            // Departments cycle 1 to 9 and groups 1 to 4; PLU 10 gets department 2 and group 3.
            row->Set(PluCol::Dept, static_cast<std::uint16_t>(plu % 9 + 1));
            row->Set(PluCol::Group, static_cast<std::uint16_t>(plu % 4 + 1));
            // The size is read before the row is moved into AddPlu.
            const std::uint16_t size = row->CalcDataSize();
            (void)plus.AddPlu(plu, size, std::move(row));
        }
    }

    bool MakeYear(const std::string& path)
    {
        // All four tables are written in one StoreTransaction, and nothing counts as made unless
        // it commits.
        CProdDatabase db(ProdSite{frame, frame, clock});
        if (!db.Open(path, ProdFileMissing::CreateEmpty)) return false;
        StoreTransaction operation(db);
        AddPluTypeRows(*db.GetPluProdTable(CProdDatabase::kPluProduction), kPlus);
        AddPluTypeRows(*db.GetPluProdTable(CProdDatabase::kBatchProd), kBatches);
        AddHourlyRows(*db.GetHourlyTable());
        AddOperatorRows(*db.GetOpTable(CProdDatabase::kOpProduction));
        return operation.Commit();
    }

    test::TestMainFrame frame;
    // The fake clock is fixed at kToday, so the year stays the same from run to run.
    test::FakeClock clock{kToday};
    bench::BenchHost host{frame};
    WholeYear setup;
    std::unique_ptr<CVrn3Doc> documents[2];
};

Site& TheSite()
{
    // A single Site, so each kind's year is built once and reused by every report type that uses
    // that kind.
    static Site site;
    return site;
}

// The query a report type runs, on the open production database; false when it found nothing.
bool RunQuery(CVrn3Doc& document, int type, IProdQuerySetup& setup)
{
    // Only the report type is set here; the date and PLU range come from `setup`.
    ProdQuery query;
    query.reportType = static_cast<std::uint16_t>(type);
    // Each report type's table is reached through the document's open production database and cast
    // to its concrete table type.
    const auto pluTable = [&document](std::uint16_t tableNo) {
        return dynamic_cast<const CPluProdTb*>(document.GetProdTable(tableNo));
    };
    std::vector<ProdTotalsRow> rows;
    switch (type) {
    case 2:
    case 3:
        return pluTable(CProdDatabase::kPluProduction)
                   ->QueryPeriodTotals(query, &setup, PluTableDeptGroups(document.GetPluTable()), rows) == 0;
    case 14: {
        std::vector<CProdGroupTotal> groups;
        return pluTable(CProdDatabase::kPluProduction)
                   ->QueryDeptGroupTotals(query, &setup, PluTableDeptGroups(document.GetPluTable()), groups) == 0;
    }
    case 30: return pluTable(CProdDatabase::kBatchProd)->QueryBatchTotals(query, &setup, rows) != 0;
    case 33: return pluTable(CProdDatabase::kPluProduction)->QueryScaleTotals(query, &setup, rows) == 0;
    case 4: {
        const auto* hourly =
            dynamic_cast<const CHourlyProdTb*>(document.GetProdTable(CProdDatabase::kHourlyProduction));
        return hourly->QueryHourlyTotals(query, &setup, rows) == 0;
    }
    case 5: {
        const auto* operators = dynamic_cast<const COpProdTb*>(document.GetProdTable(CProdDatabase::kOpProduction));
        std::vector<OpTotalsRow> totals;
        return operators->QueryOperatorTotals(query, &setup, totals) == 0;
    }
    // A type not listed counts as a failed query.
    default: return false;
    }
}

// The faster of two timings, a failed one (not above 0) failing both.
double Faster(double previous, double seconds)
{
    // Example: 0 and 1.2 gives 1.2; then 1.0 gives 1.0; a later 0 gives -1, and -1 then stays -1
    // whatever follows.
    if (seconds <= 0) return -1;
    return previous == 0 ? seconds : previous < 0 ? previous : std::min(previous, seconds);
}

// Arg 0: the report type; Arg 1: 1 for ".mdb".
void Report(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    const bool mdb = state.range(1) != 0;
    Site& site = TheSite();
    CVrn3Doc* document = site.Document(mdb);
    if (document == nullptr) {
        state.SkipWithError("the year was not made");
        return;
    }
    // The maker gets its own WholeYear, so the report's dialogs get the same answers as the bare
    // query.
    ReportMaker maker(
        BuiltReports(), [] { return ReportSettings{}; }, PluPicker{}, nullptr, std::make_unique<WholeYear>());
    test::RecordingPrompt prompt;
    const std::string exportPath = bench::BenchPath("totals-export", "txt");
    bench::RemoveAtExit(exportPath);
    // Each side twice, alternately, the faster of each counted: the first open of the year warms the
    // allocator and the file's pages for whichever follows.
    double reference = 0;
    double measured = 0;
    for (auto _ : state) {
        // The two sides alternate within one iteration, and each side's faster run is kept.
        for (int round = 0; round < 2; ++round) {
            Clock::time_point start = Clock::now();
            // The production database is closed even when opening it or the query fails, so the
            // next round starts closed.
            bool ran = document->OpenProdDatabase() && RunQuery(*document, type, site.setup);
            (void)document->CloseProdDatabase();
            reference = Faster(reference, ran ? bench::SecondsSince(start) : 0);

            // A save name is queued each round, one for each export.
            prompt.QueueSaveName(exportPath);
            start = Clock::now();
            // The time runs from making the report to its pages laid out and its text export
            // written.
            std::unique_ptr<IReport> made = maker.MakeReport(*ReportObjectFor(type), *document);
            ran = made != nullptr && made->Prepare(type);
            std::size_t pages = 0;
            if (ran) {
                // The form takes ownership of the report released from `made`.
                PrintViewForm form(std::unique_ptr<CReportBase>(dynamic_cast<CReportBase*>(made.release())),
                                   kDefaultReportPage, site.clock);
                form.Report().ExportToText();
                pages = form.PageCount();
            }
            // A report with no pages counts as a failure, just as one that did not prepare.
            measured = Faster(measured, ran && pages > 0 ? bench::SecondsSince(start) : 0);
            // Shows the page count from the last round.
            state.counters["pages"] = static_cast<double>(pages);
        }
        // Reported once per iteration, after both rounds of both sides.
        bench::ReportAgainstReference(state, "report", reference, measured, "the report did not open");
    }
}

// Registers each of the seven types for ".pld" and then for ".mdb", fourteen runs in all.
void Types(benchmark::internal::Benchmark* bench)
{
    for (const int mdb : {0, 1})
        for (const int type : {2, 3, 14, 30, 33, 4, 5}) bench->Args({type, mdb});
}

BENCHMARK(Report)->Apply(Types)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
