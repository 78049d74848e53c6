// The measure of an operation beside a reference that does the same work the plainest way: the caller
// times each side in seconds (not above 0 when it failed), and the run reports both and their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <time.h>
#include <vector>

namespace varnel::bench {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The processor time of the calling thread, in the kernel too (a read's copy counts), in seconds:
// other programs on a busy machine weigh less on it than on the wall clock.
inline double ThreadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The middle of the values (the upper one of an even count); 0 for none.
inline double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The median of timings of which one not above 0 is a failure: then 0, which fails the run.
inline double MedianOfAll(const std::vector<double>& seconds)
{
    return std::ranges::all_of(seconds, [](double s) { return s > 0; }) ? Median(seconds) : 0;
}

// The counters "reference_s", "<name>_s" and "<name>/reference"; a failed side fails the run with
// `failure`.
inline void ReportAgainstReference(benchmark::State& state, const std::string& name, double reference,
                                   double measured, const char* failure)
{
    if (reference <= 0 || measured <= 0) state.SkipWithError(failure);
    state.counters["reference_s"] = reference;
    state.counters[name + "_s"] = measured;
    state.counters[name + "/reference"] = reference > 0 ? measured / reference : 0;
}

}  // namespace varnel::bench
