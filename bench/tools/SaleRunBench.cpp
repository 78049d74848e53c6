// Starting and ending a sale of 10,000 PLUs kept in a sale file of 100 sales (no links), beside a
// reference that changes the same prices with the PLU table's ChangePrice and reads and writes the
// same file once for each run, in the same run. The goal: the sale takes no more than 1.5 times the
// reference.
#include "AgainstReference.h"
#include "BenchDocumentHost.h"
#include "BenchFiles.h"
#include "PluBenchFiles.h"
#include "app/Vrn3Doc.h"
#include "db/plu/PluDefTb.h"
#include "platform/AtomicReplace.h"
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

// The reference: the prices changed by the table, and the file read and written, for a start and an end.
double ReferenceSeconds(CPluDefTb& plus, const std::string& path)
{
    const auto start = bench::Clock::now();
    for (const bool starting : {true, false}) {
        auto opened = RealFileSystem().Open(path, FileAccess::Read);
        if (!opened) return 0;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*(*opened)->Length()));
        if (!ReadExact(**opened, bytes.data(), bytes.size())) return 0;
        opened->reset();
        for (std::uint32_t plu = 1; plu <= kPlus; ++plu)
            if (!plus.ChangePrice(plu, static_cast<std::int32_t>(starting ? 100 + plu : 50 + plu), 0, false, false))
                return 0;
        if (!WriteFile(path, bytes)) return 0;
    }
    return bench::SecondsSince(start);
}

void BM_SaleStartAndEnd(benchmark::State& state)
{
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
    CVrn3Doc document(host);
    if (!document.OpenDatabase(BenchPath("pld"))) {
        state.SkipWithError("open failed");
        return;
    }
    SalePricesOfDocument prices(document);
    const SaleRunSite run{files, prices, frame};
    CSaleWizList list;
    for (auto _ : state) {
        const double reference = ReferenceSeconds(*document.GetPluTable(), files.FilePath());
        const auto start = bench::Clock::now();
        const bool ran = RunStoredSale(run, list, "Target", true).result == 0 &&
                         RunStoredSale(run, list, "Target", false).result == 0;
        bench::ReportAgainstReference(state, "sale", reference, ran ? bench::SecondsSince(start) : 0, "sale failed");
    }
}

BENCHMARK(BM_SaleStartAndEnd)->Unit(benchmark::kMillisecond);

}  // namespace
