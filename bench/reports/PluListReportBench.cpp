// The alphabetical PLU list of 100,000 PLUs in full mode with nutrition and three price zones: the
// rows built, every page paginated and the export written, beside a reference measured in the same
// run that sorts the same descriptions with std::stable_sort and writes as many bytes to a file (goal:
// at most 3 times).
#include "AgainstReference.h"
#include "BenchDocumentHost.h"
#include "BenchFiles.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluPriceZoneTb.h"
#include "platform/AtomicReplace.h"
#include "reports/PluListReport.h"
#include "reports/PrintViewForm.h"
#include "scaledata/NutritionTb.h"
#include "support/FakeClock.h"
#include "support/RecordingPrompt.h"
#include "support/ScaleDataRegistration.h"
#include "support/TestMainFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace varnel;
using bench::Clock;

constexpr std::uint32_t kPlus = 100000;
constexpr std::uint16_t kUnitPrice = 1005;

// A description whose first word runs backwards through the numbers, so the order is no number order.
std::string DescriptionOf(std::uint32_t plu)
{
    // PLU 1 gives "Item 99999 LAMB" and PLU 2 "Item 99998 beef"; compared as text, "Item 10 beef"
    // (PLU 99990) sorts before "Item 9 LAMB" (PLU 99991).
    return "Item " + std::to_string(kPlus - plu) + (plu % 2 == 0 ? " beef" : " LAMB");
}

struct Site {
    Site()
    {
        test::RegisterScaleDataTablesForTests();
        CLabProp& price = frame.AddFieldDef(FieldDefMap::Plu, kUnitPrice);
        price.m_name = "Unit Price";
        price.m_width = 6;
        price.m_decimals = 2;
        price.m_print = 1;
        // Four printed nutrition fields, 1400 to 1403.
        for (std::uint16_t fieldNo = 1400; fieldNo < 1404; ++fieldNo) {
            CLabProp& value = frame.AddFieldDef(FieldDefMap::Nutrition, fieldNo);
            value.m_name = "Nutrient " + std::to_string(fieldNo);
            value.m_print = 1;
        }
        frame.m_priceZoneFields = {kUnitPrice};
        for (const std::uint16_t zone : {2, 3, 4}) (void)frame.m_priceZones.SetZone(zone, "Zone " + std::to_string(zone));
        const std::string path = bench::BenchPath("plu-list-report", "pld");
        bench::RemoveAtExit(path);
        {
            CPluDatabase made;
            made.CreateAllTables();
            if (!made.Create(path)) return;
        }
        if (!document.OpenDatabase(path)) return;
        CPluDefTb& plus = *document.GetPluTable();
        auto* nutrition = dynamic_cast<CNutritionTb*>(document.GetCachedTable(CNutritionTb::kTableNo));
        if (nutrition == nullptr) return;
        for (std::uint32_t plu = 1; plu <= kPlus; ++plu) {
            auto row = std::make_unique<CPluDefRec>();
            plus.InitNewPlu(plu, *row);
            // The escape and "C1"/"C2" are separate literals so that the hex escape ends after 1B;
            // written as one, the C would be read as a further hex digit.
            row->SetDesc("\x1B" "C1" + DescriptionOf(plu) + "\x1B" "C2second line", CurrentTextRules().chars);
            // The unit price equals the PLU number.
            row->Set(PluCol::UnitPrice, static_cast<std::int32_t>(plu));
            const std::uint16_t size = row->CalcDataSize();
            (void)plus.AddPlu(plu, size, std::move(row));
            auto values = std::make_unique<CNutritionRec>();
            StandardNutrition standard;
            standard.plu = plu;
            // The 16-bit cast wraps above 65,535: PLU 70,000 gets 4,464.
            standard.energyKj = static_cast<std::uint16_t>(plu);
            values->SetValues(standard);
            (void)nutrition->AddRecord(plu, CNutritionRowBase::kSize, std::move(values));
        }
        // Every tenth PLU (1, 11, 21, …) gets a zone 2 unit price one above its own, 10,000 zone
        // values in all.
        for (std::uint32_t plu = 1; plu <= kPlus; plu += 10)
            (void)document.GetPriceZoneTable()->SetZoneValue(plu, kUnitPrice, 2, static_cast<std::int32_t>(plu + 1), nullptr);
        ReportSettings settings;
        settings.customNutrition = true;
        settings.priceZones = {CPriceZone(2, "Zone 2"), CPriceZone(3, "Zone 3"), CPriceZone(4, "Zone 4")};
        settings.priceZoneFields = {kUnitPrice};
        options = {false, false, false, true, true, true, true, false};
        auto made = std::make_unique<CPluListReport>(ReportContext{document, settings, {}, nullptr, nullptr, {}, &options});
        // The report is kept only when Init lists exactly kPlus rows.
        if (!made->Init(0) || made->Rows().size() != kPlus) return;
        made->SetDescMode(1);
        // The form owns the report after the move; this pointer stays valid only while the form
        // holds it.
        report = made.get();
        form = std::make_unique<PrintViewForm>(std::move(made), kDefaultReportPage, clock);
    }

    test::TestMainFrame frame;
    // A fixed clock, so any time the report reads is the same in every run.
    test::FakeClock clock{DateTimeParts{2024, 3, 9, 10, 0, 0}};
    bench::BenchHost host{frame};
    // Members are constructed in declaration order, so the document must stay below the host and
    // the clock it is given.
    CVrn3Doc document{host, RealFileSystem(), clock};
    ListReportOptions options;
    CPluListReport* report = nullptr;
    std::unique_ptr<PrintViewForm> form;
};

void SortPaginateExport(benchmark::State& state)
{
    // Static, so the 100,000 PLUs are made once, outside the timed loop.
    static Site site;
    test::RecordingPrompt prompt;
    const std::string path = bench::BenchPath("plu-list-export", "txt");
    const std::string referencePath = bench::BenchPath("plu-list-reference", "txt");
    bench::RemoveAtExit(path);
    bench::RemoveAtExit(referencePath);
    std::vector<std::string> descriptions;
    // The reference sorts the plain descriptions, without the escape markers or second lines.
    for (std::uint32_t plu = 1; plu <= kPlus; ++plu) descriptions.push_back(DescriptionOf(plu));
    for (auto _ : state) {
        if (site.report == nullptr) {
            state.SkipWithError("the report was not made");
            break;
        }
        Clock::time_point start = Clock::now();
        site.form->Paginate();
        prompt.QueueSaveName(path);
        site.report->ExportToText();
        // Times pagination and export only; the rows were built by Init.
        const double measured = bench::SecondsSince(start);
        std::error_code error;
        // The error_code overload does not throw; when it fails, the size is not used below and 0
        // takes its place.
        const auto bytes = static_cast<std::size_t>(std::filesystem::file_size(path, error));

        // Copied before the clock starts, so the copy is not timed.
        std::vector<std::string> sorted = descriptions;
        start = Clock::now();
        std::ranges::stable_sort(sorted);
        // As many bytes as the export wrote, or none when its size was unknown.
        const std::string text(error ? 0 : bytes, 'x');
        const Result<void> written = ReplaceFile(RealFileSystem(), referencePath, [&text](IFile& file) {
            return WriteBytes(file, text.data(), text.size());
        });
        // A failed write gives a reference of 0.
        const double reference = written ? bench::SecondsSince(start) : 0;
        benchmark::DoNotOptimize(sorted.data());
        // Reported in every iteration, so the last of the three iterations sets the final
        // counters.
        bench::ReportAgainstReference(state, "list", reference, error ? 0 : measured, "the export failed");
        state.counters["pages"] = static_cast<double>(site.form->PageCount());
        state.counters["bytes"] = static_cast<double>(bytes);
    }
}

BENCHMARK(SortPaginateExport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
