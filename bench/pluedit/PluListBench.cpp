// The PLU list over the 65,535-PLU benchmark database: a refresh of the whole list in record order,
// in POS code order and in name order. The PLUs' POS codes and names are shuffled against their
// numbers, so neither sort finds its input in order. Record order without a filter reads no PLU at
// all (the list is the table's positions), so the sorted orders are each measured against record
// order under a department filter that keeps every PLU, which reads each PLU once as a sort must:
// the two refreshes take turns in one loop, timed in the thread's processor time, and the medians
// are compared ("name_order/reference": goal at most 3).
#include "AgainstReference.h"
#include "BenchFrame.h"
#include "db/BenchPlu.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "pluedit/PluListPanelForm.h"
#include "settings/DeptCode.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace varnel;

constexpr std::uint32_t kPlus = 65535;

std::string BenchPath()
{
    char path[80];
    std::snprintf(path, sizeof path, "/tmp/varnel-plu-list-bench-%d.pld", static_cast<int>(::getpid()));
    return path;
}

// A number of 1..kPlus taken to another one of that range, the same for every run.
std::uint32_t Shuffled(std::uint32_t number) { return number * 40507u % kPlus + 1; }

// The benchmark database, made once and kept open for every benchmark of the run.
CPluDatabase& Database()
{
    bench::InstallBenchFrame();
    static CPluDatabase db;
    static bool made = false;
    if (made) return db;
    made = true;
    const std::string path = BenchPath();
    std::remove(path.c_str());
    db.CreateAllTables();
    if (!db.Create(path) || !db.Open(path)) return db;
    for (std::uint32_t number = 1; number <= kPlus; ++number) {
        auto row = std::make_unique<CPluDefRec>();
        bench::MakeStorePlu(*db.GetPluTable(), *row, number);
        char text[32];
        std::snprintf(text, sizeof text, "%u", Shuffled(number) * 7);
        row->Set(PluCol::PosCode, text);
        std::snprintf(text, sizeof text, "Beef mince premium %05u", Shuffled(number));
        row->Set(PluCol::Name, text);
        const std::uint16_t size = row->CalcDataSize();
        db.GetPluTable()->AddPlu(number, size, std::move(row));
    }
    std::atexit([] { std::remove(BenchPath().c_str()); });
    return db;
}

void CreatePanel(PluListPanelForm& panel)
{
    panel.Create({0, 0, 600, 400, 7, 16}, [](std::string_view text) { return static_cast<int>(text.size()) * 7; }, {});
}

// One refresh of the panel, in the thread's processor time.
double TimeRefresh(PluListPanelForm& panel)
{
    const double start = bench::ThreadSeconds();
    panel.Refresh();
    const double seconds = bench::ThreadSeconds() - start;
    benchmark::DoNotOptimize(panel.GetRowCount());
    return panel.GetRowCount() == kPlus ? seconds : 0;
}

void RefreshInRecordOrder(benchmark::State& state)
{
    CPluDatabase& db = Database();
    CDeptCodeList departments;
    PluListPanelForm panel(db.GetPluTable(), departments, PluListSettings{});
    CreatePanel(panel);
    for (auto _ : state) {
        panel.Refresh();
        benchmark::DoNotOptimize(panel.GetRowCount());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kPlus);
}

// A sorted order's refresh, each just after the reference's, both reading every PLU.
void SortedAgainstReading(benchmark::State& state, int order, const char* name)
{
    CPluDatabase& db = Database();
    CDeptCodeList departments;
    departments.Add(std::make_unique<CDeptCode>(0, "Meat", 999999));
    PluListPanelForm reading(db.GetPluTable(), departments, PluListSettings{});
    CreatePanel(reading);
    reading.OnDeptChange(1);
    PluListPanelForm sorted(db.GetPluTable(), departments, PluListSettings{});
    CreatePanel(sorted);
    if (order == PluListPanelForm::kPosCodeOrder) sorted.OnPosCodeChange("");
    if (order == PluListPanelForm::kNameOrder) sorted.OnSortChange(1);
    std::vector<double> references;
    std::vector<double> measured;
    for (auto _ : state) {
        references.push_back(TimeRefresh(reading));
        measured.push_back(TimeRefresh(sorted));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kPlus);
    bench::ReportAgainstReference(state, name, bench::Median(references), bench::Median(measured),
                                  "a refresh did not list every PLU");
}

void PosCodeOrder(benchmark::State& state) { SortedAgainstReading(state, PluListPanelForm::kPosCodeOrder, "pos_code_order"); }
void NameOrder(benchmark::State& state) { SortedAgainstReading(state, PluListPanelForm::kNameOrder, "name_order"); }

BENCHMARK(RefreshInRecordOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(PosCodeOrder)->Unit(benchmark::kMillisecond)->Iterations(101);
BENCHMARK(NameOrder)->Unit(benchmark::kMillisecond)->Iterations(101);

}  // namespace
