// Opening a 65,535-PLU database through the document (table cache, open, version check; the links
// not started) beside the record store's own open of the same file, for ".pld" and ".mdb". The
// document should add no more than a tenth to the store's time.
#include "BenchDocumentHost.h"
#include "BenchFiles.h"
#include "PluBenchFiles.h"
#include "app/Vrn3Doc.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "support/TestMainFrame.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace varnel;

constexpr std::uint32_t kPlus = 65535;

std::string BenchPath(const char* extension) { return bench::BenchPath("doc-bench", extension); }

// The same PLUs in both kinds of file, made once.
void MakeFiles()
{
    bench::MakePluFiles(BenchPath("pld"), BenchPath("mdb"), kPlus,
                        [](std::uint32_t plu) { return "Item " + std::to_string(plu); });
}

void BM_StoreOpen(benchmark::State& state, const char* extension)
{
    test::TestMainFrame frame;
    frame.m_setup.m_onlineComms = 0;
    MakeFiles();
    const std::string path = BenchPath(extension);
    for (auto _ : state) {
        state.PauseTiming();
        auto database = std::make_unique<CPluDatabase>();
        state.ResumeTiming();
        database->CreateAllTables();
        if (!database->Open(path)) state.SkipWithError("open failed");
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
}

void BM_DocumentOpen(benchmark::State& state, const char* extension)
{
    test::TestMainFrame frame;
    frame.m_setup.m_onlineComms = 0;
    MakeFiles();
    const std::string path = BenchPath(extension);
    bench::BenchHost host(frame);
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<CVrn3Doc>(host);
        state.ResumeTiming();
        if (!document->OpenDatabase(path)) state.SkipWithError("open failed");
        state.PauseTiming();
        document.reset();  // without the compaction of a close
        state.ResumeTiming();
    }
}

BENCHMARK_CAPTURE(BM_StoreOpen, pld, "pld")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DocumentOpen, pld, "pld")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StoreOpen, mdb, "mdb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DocumentOpen, mdb, "mdb")->Unit(benchmark::kMillisecond);

}  // namespace
