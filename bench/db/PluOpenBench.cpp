// Opening a 65,535-PLU database as a store keeps it (descriptions of two or three lines, names, POS
// codes, and 98,304 prices in price zones in their own rows), in time beside a plain read of the same
// ".pld" file, and in memory beside the row data it holds (the data bytes of every row, the zone rows'
// too). Times are wall-clock (the steady clock), so that work on other threads and waits count.
//   OpenPldOnePerProcess: the open as a program that starts and opens its database meets it, against
//   the plainest way to get the file's bytes. Each side runs in a fresh process of its own (this
//   program started again), read and open processes in turn, one pair untimed first. The open is timed
//   from just before the database is made (its construction, its tables, the open) to the moment its
//   PLUs are there to use; the read from just before the file is opened to the moment it is closed,
//   all its bytes read into memory just allocated. The medians "reference_s" and "open_s", their ratio
//   "open/reference" (the goal is at most 1.2), and the page faults each side's process took in that
//   time ("reference_faults", "open_faults", medians).
//   OpenPld: the open repeated in one process, as a program that closes its database and opens it
//   again meets it, each just after a plain read of the file into memory the process has used before:
//   the medians "reference_s" and "reopen_s" and their ratio "reopen/reference" (no goal of its own:
//   it shows the open's work once the process's memory is warm), and the heap after one more open and
//   at its peak in MB beside the row data (the goal is at most 2 times).
//   OpenMdb: the time of one open in one process ("open_ms"), and the same heap figures for the same
//   PLUs in an ".mdb" file, SQLite's own heap included.
// The heap is counted at the program's operator new (AllocationCount.h) and by SQLite's statistics;
// the timed opens do not count it.
#include "AgainstReference.h"
#include "AllocationCount.h"
#include "BenchFiles.h"
#include "BenchPlu.h"
#include "CommandRun.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluPriceZoneTb.h"
#include "support/TestMainFrame.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace varnel;

constexpr std::uint32_t kPlus = 65535;
constexpr int kRepeats = 31;
constexpr int kProcesses = 15;
constexpr double kMB = 1024.0 * 1024.0;

std::string BenchPath(const char* extension) { return bench::BenchPath("plu-open", extension); }

// The site: three price zones, in which the unit price may differ.
void InstallZoneFrame()
{
    static test::TestMainFrame frame;
    if (!frame.m_priceZoneFields.empty()) return;
    for (std::uint16_t zone = 1; zone <= 3; ++zone) frame.m_priceZones.SetZone(zone, "Zone");
    frame.m_priceZoneFields = {1004, 1005};
}

// The data bytes of every row of the table.
std::uint64_t RowData(const CObjDBTable& table)
{
    std::uint64_t bytes = 0;
    for (const auto& entry : table.GetIndex()) bytes += entry.record->GetLength();
    return bytes;
}

// The same PLUs in both kinds of file, made once; the row data in bytes.
std::uint64_t MakeFiles()
{
    InstallZoneFrame();
    static const std::uint64_t rowData = [] {
        CPluDatabase db;
        if (!bench::CreatePluFile(db, BenchPath("pld"))) return std::uint64_t{0};
        CPluDefTb& plus = *db.GetPluTable();
        CPluPriceZoneTb& zones = *plus.GetPriceZoneTable();
        for (std::uint32_t number = 1; number <= kPlus; ++number)
            if (!bench::AddPlu(plus, number, bench::MakeStorePlu) ||
                !zones.WritePlu(number, bench::StoreZonePrices(number), nullptr))
                return std::uint64_t{0};
        const std::uint64_t bytes = RowData(plus) + RowData(zones);
        const std::string mdb = BenchPath("mdb");
        std::remove(mdb.c_str());
        if (!db.SaveAs(mdb)) return std::uint64_t{0};
        bench::RemoveAtExit(BenchPath("pld"));
        bench::RemoveAtExit(BenchPath("mdb"));
        return bytes;
    }();
    return rowData;
}

// The wall time and the page faults (of the whole process) of a piece of work.
struct Sample {
    double seconds = 0;
    double faults = 0;
};

class SampleClock {
public:
    SampleClock() : m_start(bench::Clock::now()), m_faults(Faults()) {}
    Sample Read() const { return {bench::SecondsSince(m_start), Faults() - m_faults}; }

private:
    static double Faults()
    {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
    }

    bench::Clock::time_point m_start;
    double m_faults;
};

// Opens the file, reads all its bytes into memory just allocated and closes it; no seconds when it
// failed.
Sample PlainRead(const std::string& path)
{
    const SampleClock clock;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) return {};
    const auto size = static_cast<std::size_t>(status.st_size);
    const auto bytes = std::make_unique_for_overwrite<char[]>(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, bytes.get() + done, size - done);
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    benchmark::DoNotOptimize(bytes.get());
    if (done != size) return {};
    return clock.Read();
}

// Makes a database and opens the file into it, up to its PLUs being there to use, without the heap
// counting's own cost; no seconds when it failed.
Sample TimeOpen(const std::string& path)
{
    const bench::UncountedScope uncounted;
    const SampleClock clock;
    auto db = std::make_unique<CPluDatabase>();
    db->CreateAllTables();
    if (!db->Open(path) || db->GetPluTable()->GetRecordCount() != kPlus) return {};
    return clock.Read();
}

// Opens the file into a new database and reports the heap it took, counted from the moment before
// the open, beside the row data.
void ReportMemory(benchmark::State& state, const std::string& path, double rowData)
{
    auto db = std::make_unique<CPluDatabase>();
    db->CreateAllTables();
    const std::int64_t before = bench::HeapBytes();
    bench::ResetHeapPeak();
    sqlite3_memory_highwater(1);
    const std::int64_t sqliteBefore = sqlite3_memory_used();
    if (!db->Open(path) || db->GetPluTable()->GetRecordCount() != kPlus) {
        state.SkipWithError("open failed");
        return;
    }
    const std::int64_t sqlite = sqlite3_memory_used() - sqliteBefore;
    const std::int64_t sqlitePeak = sqlite3_memory_highwater(0) - sqliteBefore;
    const double heapPeak = static_cast<double>(bench::HeapPeak() - before + sqlitePeak) / kMB;
    state.counters["row_data_MB"] = rowData;
    state.counters["heap_after_MB"] = static_cast<double>(bench::HeapBytes() - before + sqlite) / kMB;
    state.counters["heap_peak_MB"] = heapPeak;
    state.counters["peak/row_data"] = heapPeak / rowData;
}

void OpenPld(benchmark::State& state)
{
    const double rowData = static_cast<double>(MakeFiles()) / kMB;
    const std::string path = BenchPath("pld");
    std::vector<double> reads;
    std::vector<double> opens;
    for (auto _ : state) {
        for (int i = 0; i < kRepeats; ++i) {
            reads.push_back(PlainRead(path).seconds);
            opens.push_back(TimeOpen(path).seconds);
        }
    }
    bench::ReportAgainstReference(state, "reopen", bench::MedianOfAll(reads), bench::MedianOfAll(opens),
                                  "a read or open failed");
    ReportMemory(state, path, rowData);
}

// How this program, started again, is asked for one read or open; it prints the seconds and faults.
constexpr const char* kReadOnceArgument = "--time-one-read";
constexpr const char* kOpenOnceArgument = "--time-one-open";

int TimeOnceInThisProcess(const char* argument, const std::string& path)
{
    InstallZoneFrame();
    const Sample sample = std::strcmp(argument, kReadOnceArgument) == 0 ? PlainRead(path) : TimeOpen(path);
    if (sample.seconds <= 0) return 1;
    std::printf("%.9f %.0f\n", sample.seconds, sample.faults);
    return 0;
}

// One read or open in a fresh process: this program started again; no seconds when it failed.
Sample TimeInFreshProcess(const char* argument, const std::string& path)
{
    const bench::CommandRun run = bench::RunCommand({"/proc/self/exe", argument, path});
    Sample sample;
    if (run.status != 0 || std::sscanf(run.output.c_str(), "%lf %lf", &sample.seconds, &sample.faults) != 2) return {};
    return sample;
}

void OpenPldOnePerProcess(benchmark::State& state)
{
    if (MakeFiles() == 0) return state.SkipWithError("the file could not be made");
    const std::string path = BenchPath("pld");
    std::vector<double> reads, opens, readFaults, openFaults;
    for (auto _ : state) {
        // Untimed: the first processes find less of the program and the file in the page cache.
        (void)TimeInFreshProcess(kReadOnceArgument, path);
        (void)TimeInFreshProcess(kOpenOnceArgument, path);
        for (int i = 0; i < kProcesses; ++i) {
            const Sample read = TimeInFreshProcess(kReadOnceArgument, path);
            const Sample open = TimeInFreshProcess(kOpenOnceArgument, path);
            reads.push_back(read.seconds);
            opens.push_back(open.seconds);
            readFaults.push_back(read.faults);
            openFaults.push_back(open.faults);
        }
    }
    bench::ReportAgainstReference(state, "open", bench::MedianOfAll(reads), bench::MedianOfAll(opens),
                                  "a read or open failed");
    state.counters["reference_faults"] = bench::Median(readFaults);
    state.counters["open_faults"] = bench::Median(openFaults);
}

void OpenMdb(benchmark::State& state)
{
    const double rowData = static_cast<double>(MakeFiles()) / kMB;
    const std::string path = BenchPath("mdb");
    for (auto _ : state) {
        const double seconds = TimeOpen(path).seconds;
        if (seconds <= 0) state.SkipWithError("open failed");
        state.counters["open_ms"] = seconds * 1e3;
    }
    ReportMemory(state, path, rowData);
}

}  // namespace

BENCHMARK(OpenPld)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenPldOnePerProcess)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenMdb)->Iterations(1)->Unit(benchmark::kMillisecond);

// The benchmarks' own main, which also serves this program started again for one timed read or open.
int main(int argc, char** argv)
{
    if (argc == 3 && (std::strcmp(argv[1], kReadOnceArgument) == 0 || std::strcmp(argv[1], kOpenOnceArgument) == 0))
        return TimeOnceInThisProcess(argv[1], argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
