// The PLU list over the 65,535-PLU benchmark database: a refresh of the whole list in record order,
// in POS code order and in name order. The PLUs' POS codes and names are shuffled against their
// numbers, so neither sort finds its input in order. Record order without a filter reads no PLU at
// all (the list is the table's positions), so the sorted orders are each measured against record
// order under a department filter that keeps every PLU, which reads each PLU once as a sort must:
// the two refreshes take turns in one loop, timed in the thread's processor time, and the medians
// are compared ("name_order/reference": goal at most 3).
#include "AgainstReference.h"
#include "pluedit/ListBenchDatabase.h"
#include "pluedit/PluListPanelForm.h"
#include "settings/DeptCode.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace varnel;

using bench::kListPlus;
using bench::ListDatabase;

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
    return panel.GetRowCount() == kListPlus ? seconds : 0;
}

void RefreshInRecordOrder(benchmark::State& state)
{
    CPluDatabase& db = ListDatabase();
    CDeptCodeList departments;
    PluListPanelForm panel(db.GetPluTable(), departments, PluListSettings{});
    CreatePanel(panel);
    for (auto _ : state) {
        panel.Refresh();
        benchmark::DoNotOptimize(panel.GetRowCount());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kListPlus);
}

// A sorted order's refresh, each just after the reference's, both reading every PLU.
void SortedAgainstReading(benchmark::State& state, int order, const char* name)
{
    CPluDatabase& db = ListDatabase();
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
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kListPlus);
    bench::ReportAgainstReference(state, name, bench::Median(references), bench::Median(measured),
                                  "a refresh did not list every PLU");
}

void PosCodeOrder(benchmark::State& state) { SortedAgainstReading(state, PluListPanelForm::kPosCodeOrder, "pos_code_order"); }
void NameOrder(benchmark::State& state) { SortedAgainstReading(state, PluListPanelForm::kNameOrder, "name_order"); }

BENCHMARK(RefreshInRecordOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(PosCodeOrder)->Unit(benchmark::kMillisecond)->Iterations(101);
BENCHMARK(NameOrder)->Unit(benchmark::kMillisecond)->Iterations(101);

}  // namespace
