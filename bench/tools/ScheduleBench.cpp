// The schedule's arithmetic and its merging of undelivered jobs.
//  - The next run of a one-minute item a year off, beside one missed interval (goal: at most 2 times).
//  - 65,535 single-PLU jobs from each of four scales taken into an item, beside copying the same jobs
//    into a vector (goal: at most 3 times); the entries are checked against the first-match walk.
#include "AgainstReference.h"

#include "tools/ScheduleItem.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using namespace varnel;

constexpr std::uint32_t kJobs = 65535;
constexpr std::uint16_t kScales = 4;
constexpr int kRounds = 20000;

COleDateTime At(int year, int month, int day, int hour, int minute)
{
    return COleDateTime{PartsToOleDate({year, month, day, hour, minute, 0}).value_or(0.0)};
}

// The seconds of `rounds` next-run computations of an item whose next run lies `behind` before now.
double NextRunSeconds(const COleDateTime& next, const COleDateTime& now, int rounds)
{
    CScheduleItem item(now);
    item.m_repeat = 1;
    item.m_interval.days = 1.0 / 1440.0;
    const double start = bench::ThreadSeconds();
    for (int round = 0; round < rounds; ++round) {
        item.m_nextRun = next;
        item.ComputeNextRun(now);
        benchmark::DoNotOptimize(item.m_nextRun.value);
    }
    return bench::ThreadSeconds() - start;
}

void BM_NextRunAfterAYearOff(benchmark::State& state)
{
    const COleDateTime now = At(2026, 3, 9, 10, 0);
    std::vector<double> reference, measured;
    for (auto _ : state) {
        reference.push_back(NextRunSeconds(At(2026, 3, 9, 9, 59), now, kRounds));
        measured.push_back(NextRunSeconds(At(2025, 3, 9, 9, 59), now, kRounds));
    }
    bench::ReportAgainstReference(state, "next_run", bench::Median(reference), bench::Median(measured),
                                  "the next run was not computed");
}
BENCHMARK(BM_NextRunAfterAYearOff)->Unit(benchmark::kMillisecond)->Iterations(5);

std::array<SendQueue, kScales> ScaleQueues()
{
    std::array<SendQueue, kScales> queues;
    for (SendQueue& queue : queues)
        for (std::uint32_t plu = 1; plu <= kJobs; ++plu)
            queue.push_back(std::make_unique<CSendDataLog>(SendRecords, 1, plu * 2, plu * 2));
    return queues;
}

void BM_CollectSinglePluJobs(benchmark::State& state)
{
    const auto queues = ScaleQueues();
    std::vector<double> reference, measured;
    bool sameEntries = true;
    for (auto _ : state) {
        double start = bench::ThreadSeconds();
        std::vector<CSchedSendData> copied;
        for (std::uint16_t scale = 0; scale < kScales; ++scale)
            for (const auto& job : queues[scale]) copied.emplace_back(CScaleDef(1, scale), *job);
        benchmark::DoNotOptimize(copied.data());
        reference.push_back(bench::ThreadSeconds() - start);

        CScheduleItem item(COleDateTime{});
        start = bench::ThreadSeconds();
        for (std::uint16_t scale = 0; scale < kScales; ++scale) item.AddUnsentData(CScaleDef(1, scale), queues[scale]);
        measured.push_back(bench::ThreadSeconds() - start);
        // Jobs apart from one another each stay an entry of their own, as the walk leaves them.
        sameEntries = sameEntries && item.m_unsentData.size() == copied.size();
        for (std::size_t i = 0; sameEntries && i < copied.size(); ++i)
            sameEntries = item.m_unsentData[i]->m_job.m_rangeStart == copied[i].m_job.m_rangeStart &&
                          item.m_unsentData[i]->m_scale == copied[i].m_scale;
    }
    bench::ReportAgainstReference(state, "collect", bench::Median(reference), sameEntries ? bench::Median(measured) : 0,
                                  "the jobs were not taken in as the walk takes them");
}
BENCHMARK(BM_CollectSinglePluJobs)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
