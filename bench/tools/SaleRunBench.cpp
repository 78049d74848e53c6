// Starting and ending a sale of 10,000 PLUs kept in a sale file of 100 sales (no links), in a ".pld"
// file and in an ".mdb" database, beside a reference that changes the same prices with the PLU table's
// ChangePrice in one bulk operation and reads and writes the same file once for each run, in the same
// run, the medians of a few rounds. The goal: the sale takes no more than 1.3 times the reference. The
// counters add the syncs the database made for each: a run is one commit, never one per price.
#include "AgainstReference.h"
#include "BenchDocumentHost.h"
#include "BenchFiles.h"
#include "PluBenchFiles.h"
#include "app/Vrn3Doc.h"
#include "db/plu/PluDefTb.h"
#include "db/store/StoreTransaction.h"
#include "platform/AtomicReplace.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/StoreFaults.h"
#include "support/TestMainFrame.h"
#include "tools/SalePrices.h"
#include "tools/SaleRun.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace varnel;

constexpr std::uint32_t kPlus = 10000;
constexpr std::uint32_t kSales = 100;
constexpr std::uint32_t kOtherSalePlus = 100;
constexpr int kRounds = 5;

std::string BenchPath(const char* extension) { return bench::BenchPath("sale-run-bench", extension); }

// The sale "Target" of every PLU among 99 smaller ones.
CSaleWizList MakeSales()
{
    CSaleWizList list;
    for (std::uint32_t number = 1; number <= kSales; ++number) {
        auto sale = std::make_unique<CSaleWizSale>();
        const bool target = number == kSales / 2;
        sale->m_name = target ? "Target" : "Sale " + std::to_string(number);
        sale->m_id = NewSaleId();
        for (std::uint32_t plu = 1; plu <= (target ? kPlus : kOtherSalePlus); ++plu)
            sale->m_prices.push_back(std::make_unique<CSalePrice>(plu, 0, 100 + plu, 50 + plu));
        list.GetSales().push_back(std::move(sale));
    }
    return list;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    return static_cast<bool>(ReplaceFile(RealFileSystem(), path,
                                         [&](IFile& file) { return WriteBytes(file, bytes.data(), bytes.size()); }));
}

// The reference: the prices changed by the table in one bulk operation, and the file read and written,
// for a start and an end.
double ReferenceSeconds(CPluDefTb& plus, const std::string& path)
{
    const auto start = bench::Clock::now();
    for (const bool starting : {true, false}) {
        auto opened = RealFileSystem().Open(path, FileAccess::Read);
        if (!opened) return 0;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*(*opened)->Length()));
        if (!ReadExact(**opened, bytes.data(), bytes.size())) return 0;
        opened->reset();
        const bool changed = StoreAsOneOperation(*plus.GetDatabase(), [&] {
            for (std::uint32_t plu = 1; plu <= kPlus; ++plu)
                if (!plus.ChangePrice(plu, static_cast<std::int32_t>(starting ? 100 + plu : 50 + plu), 0, false, false))
                    return false;
            return true;
        });
        if (!changed || !WriteFile(path, bytes)) return 0;
    }
    return bench::SecondsSince(start);
}

void BM_SaleStartAndEnd(benchmark::State& state)
{
    const bool mdb = state.range(0) != 0;
    test::FaultInjectingFileSystem fs;
    test::StoreFaults faults(fs, mdb ? "mdb" : "pld");
    test::TestMainFrame frame;
    frame.m_setup.m_onlineComms = 0;
    frame.AddFieldDef(FieldDefMap::Plu, 1005);
    bench::MakePluFiles(BenchPath("pld"), BenchPath("mdb"), kPlus, [](std::uint32_t plu) {
        return "Item " + std::to_string(plu);
    });
    const std::string site = BenchPath("site");
    std::filesystem::create_directories(site);
    bench::RemoveAtExit(site + "/SaleWiz.def");
    bench::RemoveAtExit(site + "/SaleWiz.def.lock");
    bench::RemoveAtExit(site + "/SaleWizLog.txt");
    bench::RemoveAtExit(site);
    const SaleWizSite files{RealFileSystem(), SystemClock(), site};
    if (!WriteFile(files.FilePath(), MakeSales().SaveToBytes())) {
        state.SkipWithError("the sale file was not written");
        return;
    }
    bench::BenchHost host(frame);
    CVrn3Doc document(host, fs);
    if (!document.OpenDatabase(BenchPath(mdb ? "mdb" : "pld"))) {
        state.SkipWithError("open failed");
        return;
    }
    SalePricesOfDocument prices(document);
    const SaleRunSite run{files, prices, frame};
    CSaleWizList list;
    // The machine may be shared: each round runs the reference and then the sale, so both see the same
    // load, and the counters are the medians of the rounds.
    for (auto _ : state) {
        std::vector<double> references;
        std::vector<double> sales;
        for (int round = 0; round < kRounds; ++round) {
            const std::uint64_t referenceSyncs = faults.Syncs();
            references.push_back(ReferenceSeconds(*document.GetPluTable(), files.FilePath()));
            state.counters["reference_syncs"] = static_cast<double>(faults.Syncs() - referenceSyncs);
            const std::uint64_t saleSyncs = faults.Syncs();
            const auto start = bench::Clock::now();
            const bool ran = RunStoredSale(run, list, "Target", true).result == 0 &&
                             RunStoredSale(run, list, "Target", false).result == 0;
            sales.push_back(ran ? bench::SecondsSince(start) : 0);
            state.counters["sale_syncs"] = static_cast<double>(faults.Syncs() - saleSyncs);
        }
        bench::ReportAgainstReference(state, "sale", bench::MedianOfAll(references), bench::MedianOfAll(sales),
                                      "sale failed");
    }
    document.CloseDatabase();
}

BENCHMARK(BM_SaleStartAndEnd)->ArgName("mdb")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
