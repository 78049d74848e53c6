// The program's start as a user meets it: `vrn3 file.pld` started as a fresh process on a 65,535-PLU
// database, to the first frame painted with the PLU list in it, beside a fresh process that only
// opens the same database. Both run offscreen in a site of the run's own, made by a first start of
// the program; they take turns, one of each before the timed runs.
//   StartToFirstFrame: each side timed from the moment it is started to the moment it reports (vrn3
//   with VARNEL_FIRST_FRAME set prints the monotonic clock at its first painted frame; the reference,
//   this program started again, prints it when its open is done), wall time. "reference_s" and
//   "start_s" are the medians, "start/reference" their ratio (the goal is at most 1.2).
//   Beside them, the floor: an empty main window started on the program's libraries, timed to its
//   first painted frame the same way ("empty_window_s", "empty_window/reference"), and the program's
//   start against it ("start/empty_window"), which is what the program's own work adds.
#include "AgainstReference.h"
#include "BenchFrame.h"
#include "CommandRun.h"
#include "db/BenchPlu.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace varnel;

constexpr std::uint32_t kPlus = 65535;
constexpr int kRuns = 9;
constexpr const char* kOpenOnceArgument = "--open-once";

double MonotonicSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The reference's process: opens the database as the program's store does and prints the clock.
int OpenOnce(const char* path)
{
    bench::InstallBenchFrame();
    CPluDatabase db;
    db.CreateAllTables();
    if (!db.Open(path) || db.GetPluTable()->GetRecordCount() != kPlus) return 1;
    std::printf("%.9f\n", MonotonicSeconds());
    return 0;
}

// The seconds from the command's start to the clock it printed last; 0 when it failed.
double TimeToReport(const std::vector<std::string>& words)
{
    const double start = MonotonicSeconds();
    const bench::CommandRun run = bench::RunCommand(words);
    const std::size_t lastLine = run.output.find_last_of('\n', run.output.size() >= 2 ? run.output.size() - 2 : 0);
    const double reported = std::atof(run.output.c_str() + (lastLine == std::string::npos ? 0 : lastLine + 1));
    return run.status == 0 && reported > start ? reported - start : 0;
}

// A fresh site in a temporary HOME, the current directory, made by a first start of the program
// (which makes its setup files and a database of its own), with the PLUs' database in it.
class StartSite {
public:
    StartSite()
    {
        const std::string data = m_home.File(".local/share");
        m_site = data + "/Norvik/Varnel";
        std::filesystem::create_directories(m_site);
        std::filesystem::create_directories(m_home.File(".config"));
        ::setenv("HOME", m_home.Path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", m_home.File(".config").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "VARNEL_FIRST_FRAME"})
            ::unsetenv(variable);
        if (::chdir(m_site.c_str()) != 0) return;
        ::setenv("VARNEL_SMOKE", "1", 1);
        const bench::CommandRun first = bench::RunCommand({VARNEL_PROGRAM, m_site + "/Varnel.pld"});
        ::unsetenv("VARNEL_SMOKE");
        m_made = first.status == 0 && MakeDatabase();
        ::setenv("VARNEL_FIRST_FRAME", "1", 1);
    }
    StartSite(const StartSite&) = delete;
    StartSite& operator=(const StartSite&) = delete;
    ~StartSite()
    {
        ::unsetenv("VARNEL_FIRST_FRAME");
        (void)::chdir("/");
    }

    bool Made() const { return m_made; }
    std::string Database() const { return m_site + "/Shop.pld"; }

private:
    bool MakeDatabase() const
    {
        bench::InstallBenchFrame();
        CPluDatabase db;
        if (!bench::CreatePluFile(db, Database())) return false;
        for (std::uint32_t number = 1; number <= kPlus; ++number)
            if (!bench::AddPlu(*db.GetPluTable(), number, bench::MakeStorePlu)) return false;
        return db.Close();
    }

    test::TempDir m_home;
    std::string m_site;
    bool m_made = false;
};

void StartToFirstFrame(benchmark::State& state)
{
    const StartSite site;
    if (!site.Made()) return state.SkipWithError("the site could not be made");
    const std::vector<std::string> openOnly = {"/proc/self/exe", kOpenOnceArgument, site.Database()};
    const std::vector<std::string> program = {VARNEL_PROGRAM, site.Database()};
    const std::vector<std::string> emptyWindow = {VARNEL_EMPTY_WINDOW};
    if (TimeToReport(openOnly) <= 0 || TimeToReport(program) <= 0 || TimeToReport(emptyWindow) <= 0)
        return state.SkipWithError("a start failed");
    std::vector<double> references;
    std::vector<double> starts;
    std::vector<double> emptyWindows;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            references.push_back(TimeToReport(openOnly));
            starts.push_back(TimeToReport(program));
            emptyWindows.push_back(TimeToReport(emptyWindow));
        }
    }
    const double reference = bench::MedianOfAll(references);
    const double start = bench::MedianOfAll(starts);
    const double emptyWindowStart = bench::MedianOfAll(emptyWindows);
    bench::ReportAgainstReference(state, "start", reference, start, "a start failed");
    if (emptyWindowStart <= 0) return state.SkipWithError("the empty window's start failed");
    state.counters["empty_window_s"] = emptyWindowStart;
    state.counters["empty_window/reference"] = reference > 0 ? emptyWindowStart / reference : 0;
    state.counters["start/empty_window"] = start / emptyWindowStart;
}

}  // namespace

BENCHMARK(StartToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// The benchmarks' own main, which also serves this program started again as the reference's process.
int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kOpenOnceArgument) == 0) return OpenOnce(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
