// The production text files of a year of PLU totals (365 days of 20 scales x 685 PLUs, 5,000,500
// rows, each day's uploads spread over the day so that rows combine), beside a reference measured in
// the same run: the same rows' fields formatted with std::to_chars into a buffered file, no
// combining. Goal: each file at most 2 times the reference.
//   Summed: the summed file (rows within 30 minutes of an entry of their PLU join it). Before it is
//   timed, its entries are checked against the plain way: each row compared with every earlier entry
//   of its PLU in the order they were started.
//   PerScale: the per-scale file, a line per row.
#include "AgainstReference.h"
#include "BenchFiles.h"
#include "BenchFrame.h"
#include "db/store/StoreTransaction.h"
#include "platform/OleDate.h"
#include "reports/ProdDatabase.h"
#include "reports/ProdDates.h"
#include "reports/ProdExport.h"
#include "support/FakeClock.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace varnel;
using bench::Clock;

constexpr int kDays = 365;
constexpr std::uint16_t kScales = 20;
constexpr std::uint32_t kPlus = 685;
const DateTimeParts kToday{2025, 1, 1, 8, 0, 0};

struct Year {
    Year()
    {
        bench::InstallBenchFrame();
        path = bench::BenchPath("prod-export", "pld");
        std::remove(path.c_str());
        bench::RemoveAtExit(path);
        if (!db.Open(path, ProdFileMissing::CreateEmpty)) return;
        table = db.GetPluProdTable(CProdDatabase::kPluProduction);
        const double first = StartOfDay(PartsToOleDate(kToday).value()) - kDays;
        StoreTransaction operation(db);
        std::uint32_t key = 1;
        using namespace plu_prod_columns;
        // Each scale uploads at its own minute of the day: scales 1 to 10 within 30 minutes of the
        // first, the rest an hour later.
        for (int day = 0; day < kDays; ++day)
            for (std::uint32_t plu = 1; plu <= kPlus; ++plu)
                for (std::uint16_t scale = 1; scale <= kScales; ++scale) {
                    auto row = std::make_unique<CPluProdRec>();
                    row->Set(kDate, first + day + 0.75 + (scale * 3.0 + (scale > 10 ? 60 : 0)) / 1440.0);
                    row->Set(kLinkId, scale);
                    row->Set(kPluNo, static_cast<std::int32_t>(plu));
                    row->Set(kQuantity, static_cast<std::int32_t>(plu % 7));
                    row->Set(kWeight, 1500);
                    row->Set(kPrice, static_cast<std::int32_t>(2997 + plu));
                    (void)table->AddRecord(key++, CPluProdRec::kSize, std::move(row));
                }
        if (!operation.Commit()) table = nullptr;
    }

    test::TestMainFrame frame;
    test::FakeClock clock{kToday};
    ProdSite site{frame, frame, clock};
    CProdDatabase db{site};
    std::string path;
    CPluProdTb* table = nullptr;
};

Year& TheYear()
{
    static Year year;
    return year;
}

ProdExportSite Site()
{
    return {RealFileSystem(), [](std::uint16_t) { return std::string(); },
            [](std::uint32_t) { return std::optional<std::string>(); }, "Bar Code"};
}

// The reference: each row's fields (its date's parts, the scale when asked, PLU, quantity, weight,
// price) with std::to_chars into a buffered file.
double TimeReference(const CPluProdTb& table, bool withScale)
{
    using namespace plu_prod_columns;
    const std::string path = bench::BenchPath("prod-export-reference", "txt");
    bench::RemoveAtExit(path);
    const Clock::time_point start = Clock::now();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return 0;
    std::vector<char> buffer(1 << 20);
    (void)std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
    char line[160];
    for (const auto& indexed : table.GetIndex()) {
        const auto& row = *table.RowOf(indexed.record.get());
        const std::optional<DateTimeParts> parts = OleDateToParts(row.Get(kDate));
        if (!parts) return 0;
        char* p = line;
        char* const end = line + sizeof line;
        for (const int field : {parts->month, parts->day, parts->year, parts->hour, parts->minute, parts->second}) {
            p = std::to_chars(p, end, field).ptr;
            *p++ = ',';
        }
        if (withScale) {
            p = std::to_chars(p, end, row.Get(kLinkId)).ptr;
            *p++ = ',';
        }
        for (const std::int32_t value : {row.Get(kPluNo), row.Get(kQuantity), row.Get(kWeight), row.Get(kPrice)}) {
            p = std::to_chars(p, end, value).ptr;
            *p++ = ',';
        }
        p[-1] = '\r';
        *p++ = '\n';
        if (std::fwrite(line, 1, static_cast<std::size_t>(p - line), out) != static_cast<std::size_t>(p - line)) return 0;
    }
    if (std::fclose(out) != 0) return 0;
    return bench::SecondsSince(start);
}

double TimeExport(const CPluProdTb& table, bool perScale, const std::string& path)
{
    const Clock::time_point start = Clock::now();
    if (ExportPluTypeTable(table, path, {0, false, perScale, false, false}, Site()) != 0) return 0;
    return bench::SecondsSince(start);
}

// The summed lines the plain way: each row compared with every earlier entry of its PLU.
std::string PlainSummedFile(const CPluProdTb& table)
{
    using namespace plu_prod_columns;
    struct Entry {
        double date;
        std::uint32_t plu;
        std::int64_t quantity, weight, price;
    };
    std::vector<Entry> entries;
    std::map<std::uint32_t, std::vector<std::size_t>> byPlu;
    for (const auto& indexed : table.GetIndex()) {
        const auto& row = *table.RowOf(indexed.record.get());
        const auto plu = static_cast<std::uint32_t>(row.Get(kPluNo));
        const double date = row.Get(kDate);
        std::vector<std::size_t>& started = byPlu[plu];
        std::size_t* joined = nullptr;
        for (std::size_t& index : started)
            if (std::llabs(std::llround(entries[index].date * 86400) - std::llround(date * 86400)) / 60 < 30) {
                joined = &index;
                break;
            }
        if (joined == nullptr) {
            started.push_back(entries.size());
            entries.push_back({date, plu, 0, 0, 0});
            joined = &started.back();
        }
        Entry& entry = entries[*joined];
        entry.quantity += row.Get(kQuantity);
        entry.weight += row.Get(kWeight);
        entry.price += row.Get(kPrice);
    }
    std::ostringstream file;
    for (const Entry& entry : entries) {
        const DateTimeParts parts = OleDateToParts(entry.date).value();
        std::string date = FormatDateTime(parts);
        if (parts.hour == 0 && parts.minute == 0 && parts.second == 0) date = date.substr(0, 10) + " 0:00:00";
        file << date << ',' << entry.plu << ',' << entry.quantity << ',' << entry.weight << ',' << entry.price
             << "\r\n";
    }
    return file.str();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Summed(benchmark::State& state)
{
    const CPluProdTb* table = TheYear().table;
    if (table == nullptr) return state.SkipWithError("the year was not made");
    const std::string path = bench::BenchPath("prod-export-summed", "txt");
    bench::RemoveAtExit(path);
    if (TimeExport(*table, false, path) <= 0 || ReadFile(path) != PlainSummedFile(*table))
        return state.SkipWithError("the summed file differs from the plain combining");
    double measured = 0;
    double reference = 0;
    for (auto _ : state) {
        reference = TimeReference(*table, false);
        measured = TimeExport(*table, false, path);
        state.SetIterationTime(measured);
    }
    state.counters["rows"] = static_cast<double>(table->GetRecordCount());
    bench::ReportAgainstReference(state, "summed", reference, measured, "an export failed");
}

void PerScale(benchmark::State& state)
{
    const CPluProdTb* table = TheYear().table;
    if (table == nullptr) return state.SkipWithError("the year was not made");
    const std::string path = bench::BenchPath("prod-export-scales", "txt");
    bench::RemoveAtExit(path);
    double measured = 0;
    double reference = 0;
    for (auto _ : state) {
        reference = TimeReference(*table, true);
        measured = TimeExport(*table, true, path);
        state.SetIterationTime(measured);
    }
    state.counters["rows"] = static_cast<double>(table->GetRecordCount());
    bench::ReportAgainstReference(state, "per_scale", reference, measured, "an export failed");
}

}  // namespace

BENCHMARK(Summed)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PerScale)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
