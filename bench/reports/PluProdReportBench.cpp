// The PLU production report over a year's report of 100,000 PLUs (one summed row each), beside
// references measured in the same run:
//   Export: ExportToText against writing the same numbers and first description lines into the same
//   file directly (goal: at most 1.5 times).
//   DrawPages: DrawPage of every page against drawing the same strings at the same places through the
//   canvas directly (goal: at most 1.5 times).
#include "AgainstReference.h"
#include "BenchDocumentHost.h"
#include "BenchFiles.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "platform/AtomicReplace.h"
#include "platform/TextFormat.h"
#include "reports/PluProdReport.h"
#include "reports/PrintViewForm.h"
#include "reports/ProdDatabase.h"
#include "reports/ProdDates.h"
#include "reports/ReportFormat.h"
#include "support/FakeClock.h"
#include "support/RecordingPrompt.h"
#include "support/TestMainFrame.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace varnel;
using bench::Clock;

constexpr std::uint32_t kPlus = 100000;

// A canvas that only takes in what it is given, so the drawing's own work is what is timed.
class TallyCanvas final : public IReportCanvas {
public:
    void SetFont(const ReportFont&) override {}
    void SetPen(int) override {}
    // Summing the coordinates gives each call an effect that DrawPages hands to
    // benchmark::DoNotOptimize, so the calls cannot be dropped as dead work.
    void DrawLine(int x1, int y1, int x2, int y2) override { m_tally += x1 + y1 + x2 + y2; }
    void DrawText(const ReportRect& rect, std::string_view text, TextAlign) override
    {
        // Only the rectangle's top and the text's length are added, so the characters themselves
        // are never read.
        m_tally += rect.top + text.size();
    }
    // Widths are 100 units per character, so "Quantity" measures 800. Any layout done with this
    // canvas sees that rule.
    int TextWidth(std::string_view text) override { return static_cast<int>(text.size()) * 100; }
    void DrawPicture(const ReportRect& /*rect*/, const RgbImage& /*picture*/) override {}
    long long m_tally = 0;
};

struct Site {
    Site()
    {
        // These three production columns match the reference formats in both benchmarks: quantity
        // with 0 decimals, weight with 3 and value with 2, and widths 6, 7 and 8.
        for (const auto& [fieldNo, name, width, decimals] :
             {std::tuple{1601, "Quantity", 6, 0}, std::tuple{1602, "Weight", 7, 3}, std::tuple{1603, "Value", 8, 2}}) {
            CLabProp& column = frame.AddFieldDef(FieldDefMap::Production, static_cast<std::uint16_t>(fieldNo));
            column.m_name = name;
            column.m_width = static_cast<std::uint16_t>(width);
            column.m_decimals = static_cast<std::uint16_t>(decimals);
            column.m_print = 1;
        }
        // The file is registered for removal before it is made, so it is removed even when a later
        // step returns early.
        const std::string path = bench::BenchPath("plu-prod-report", "pld");
        bench::RemoveAtExit(path);
        bench::RemoveAtExit(bench::BenchPath("plu-prod-reportProd", "pld"));
        {
            // The block ends this database object's life before the document opens the same path.
            CPluDatabase made;
            made.CreateAllTables();
            // Each early return leaves report null, and both benchmarks check for that and skip.
            if (!made.Create(path)) return;
        }
        if (!document.OpenDatabase(path)) return;
        CPluDefTb& plus = *document.GetPluTable();
        for (std::uint32_t plu = 1; plu <= kPlus; ++plu) {
            auto row = std::make_unique<CPluDefRec>();
            plus.InitNewPlu(plu, *row);
            // The references use only the text between the "C1" and "C2" markers, "Product number
            // N", which FirstLines rebuilds.
            row->SetDesc("\x1B" "C1Product number " + std::to_string(plu) + "\x1B" "C2second line",
                         CurrentTextRules().chars);
            // The size is taken before the row is moved into AddPlu.
            const std::uint16_t size = row->CalcDataSize();
            (void)plus.AddPlu(plu, size, std::move(row));
        }
        if (!document.OpenProdDatabase(ProdFileMissing::CreateEmpty)) return;
        auto* table = dynamic_cast<CPluProdTb*>(document.GetProdTable(CProdDatabase::kPluProduction));
        // Adding 0.4 of a day to the start of 8 March gives 9:36 that morning, one row per PLU.
        const double day = StartOfDay(PartsToOleDate({2024, 3, 8, 9, 0, 0}).value()) + 0.4;
        for (std::uint32_t plu = 1; plu <= kPlus; ++plu) {
            using namespace plu_prod_columns;
            auto row = std::make_unique<CPluProdRec>();
            row->Set(kDate, day);
            row->Set(kLinkId, 1);
            row->Set(kPluNo, static_cast<std::int32_t>(plu));
            // These values must match the references' formulas. For PLU 100 they give quantity 3,
            // weight 1300 and value 2900, which the references write as "3", "1.300" and "29.00".
            row->Set(kQuantity, static_cast<std::int32_t>(plu % 97));
            row->Set(kWeight, static_cast<std::int32_t>(plu * 13));
            row->Set(kPrice, static_cast<std::int32_t>(plu * 29));
            (void)table->AddRecord(plu, CPluProdRec::kSize, std::move(row));
        }
        (void)document.CloseProdDatabase();
        ReportSettings settings;
        // The PLU range is set to cover every PLU added above.
        settings.maxPluNo = kPlus;
        auto made = std::make_unique<CPluProdReport>(ReportContext{document, settings, {}});
        // Init(1) must succeed before report is set; on failure report stays null.
        if (!made->Init(1)) return;
        // The raw pointer is taken before ownership moves into the form. It stays valid as long as
        // form holds the report.
        report = made.get();
        form = std::make_unique<PrintViewForm>(std::move(made), kDefaultReportPage, clock);
    }

    test::TestMainFrame frame;
    test::FakeClock clock{DateTimeParts{2024, 3, 9, 10, 0, 0}};
    bench::BenchHost host{frame};
    // Members are built in declaration order, so frame, clock and host exist before the document
    // that takes them. All of them exist before the constructor body runs.
    CVrn3Doc document{host, RealFileSystem(), clock, std::make_unique<CProdDatabase>(ProdSite{frame, frame, clock})};
    CPluProdReport* report = nullptr;
    std::unique_ptr<PrintViewForm> form;
};

Site& TheSite()
{
    // The function-local static builds the 100,000-PLU site on first use only. Both benchmarks
    // share it, and it is built outside their timed loops.
    static Site site;
    return site;
}

// The first description lines, made once: the references only write and draw them.
const std::vector<std::string>& FirstLines()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> made;
        // Element plu - 1 holds PLU plu's line, so the vector is indexed from 0.
        for (std::uint32_t plu = 1; plu <= kPlus; ++plu) made.push_back("Product number " + std::to_string(plu));
        return made;
    }();
    return lines;
}

void Export(benchmark::State& state)
{
    Site& site = TheSite();
    test::RecordingPrompt prompt;
    const std::string path = bench::BenchPath("plu-prod-export", "txt");
    bench::RemoveAtExit(path);
    const std::vector<std::string>& descriptions = FirstLines();
    for (auto _ : state) {
        if (site.report == nullptr) {
            state.SkipWithError("the report was not made");
            break;
        }
        Clock::time_point start = Clock::now();
        // The reference builds the whole file in memory and writes it with one WriteBytes call.
        const Result<void> written = ReplaceFile(RealFileSystem(), path, [&descriptions](IFile& file) {
            std::string text = "PLU No.,Description,Quantity,Weight,Value\r\n";
            for (std::uint32_t plu = 1; plu <= kPlus; ++plu) {
                text += std::to_string(plu) + ",\"" + descriptions[plu - 1] + "\"," +
                        FormatFixedPoint(0, '.', plu % 97) + "," + FormatFixedPoint(3, '.', std::int64_t{plu} * 13) + "," +
                        FormatFixedPoint(2, '.', std::int64_t{plu} * 29) + "\r\n";
            }
            return WriteBytes(file, text.data(), text.size());
        });
        // A failed reference write is reported as 0 seconds.
        const double reference = written ? bench::SecondsSince(start) : 0;
        // The path is queued as the name the save prompt answers, so the export overwrites the
        // reference's file.
        prompt.QueueSaveName(path);
        start = Clock::now();
        site.report->ExportToText();
        const double measured = bench::SecondsSince(start);
        bench::ReportAgainstReference(state, "export", reference, measured, "the export failed");
    }
}

void DrawPages(benchmark::State& state)
{
    Site& site = TheSite();
    if (site.report == nullptr) {
        state.SkipWithError("the report was not made");
        return;
    }
    CPluProdReport& report = *site.report;
    const std::size_t pages = site.form->PageCount();
    // Y falls downward: the area runs from -2000 down to -14620.
    const ReportRect area{500, -2000, 11020, -14620};
    TallyCanvas layout;
    ReportRect body{500, -1000, 11020, -1400};
    // Column layout is done once with a throwaway canvas, before and outside the timed loop.
    report.LayoutColumns(layout, 120, body);
    for (auto _ : state) {
        TallyCanvas reference;
        Clock::time_point start = Clock::now();
        // The same strings the pages draw, made and drawn directly.
        int y = area.top;
        for (std::uint32_t plu = 1; plu <= kPlus; ++plu) {
            // "%06u" zero-pads the PLU number, so 42 becomes "000042".
            reference.DrawText({540, y, 1300, y - 260}, FormatText("%06u", plu), TextAlign::Left);
            reference.DrawText({1340, y, 7000, y - 260}, FirstLines()[plu - 1], TextAlign::Left);
            reference.DrawText({7040, y, 8000, y - 260}, FormatRightAligned(0, '.', plu % 97, 6), TextAlign::Right);
            reference.DrawText({8040, y, 9000, y - 260}, FormatRightAligned(3, '.', std::int64_t{plu} * 13, 7), TextAlign::Right);
            reference.DrawText({9040, y, 10000, y - 260}, FormatRightAligned(2, '.', std::int64_t{plu} * 29, 8), TextAlign::Right);
            // Rows are 260 tall and wrap to the top when the next would pass the bottom. From
            // -2000 that gives 49 rows, the last at -14480.
            y = y - 260 < area.bottom ? area.top : y - 260;
        }
        const double referenceSeconds = bench::SecondsSince(start);
        TallyCanvas canvas;
        start = Clock::now();
        for (std::size_t page = 0; page < pages; ++page) report.DrawPage(canvas, page, area);
        const double measured = bench::SecondsSince(start);
        // Both tallies are used, so neither drawing loop can be optimized away.
        benchmark::DoNotOptimize(reference.m_tally + canvas.m_tally);
        // With no pages the measured time is passed as 0, together with the "no pages" message.
        bench::ReportAgainstReference(state, "draw", referenceSeconds, pages > 0 ? measured : 0, "no pages");
    }
    state.counters["pages"] = static_cast<double>(pages);
}

// Each benchmark runs exactly three iterations and reports in milliseconds.
BENCHMARK(Export)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DrawPages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
