// A year of production totals of a 20-scale store in the PLU production table (365 days of 20 scales
// x 685 PLUs, 5,000,500 rows; Arg 1 a ".mdb" file, 0 a ".pld"), and the figures of its daily use, each
// beside a reference measured in the same run:
//   DailyUpload: the day's upload of 60,000 records (3,000 from each scale, each of its PLUs 4 or 5 times): purge of
//   the oldest day, the records summed and written as today's rows. Reference: plain SQLite making the
//   same changes in one transaction (".mdb"), or a plain read and write of a file of that size
//   (".pld"). Goal: at most 3 times.
//   YearQuery: QueryPluTotals over the whole year. Reference: one plain summing pass over the same
//   rows held as plain structs. Goal: at most 2 times.
//   OpenMemory: the heap the open of the year takes at its peak beside the rows' bytes (goal: at most 2).
#include "AgainstReference.h"
#include "AllocationCount.h"
#include "BenchFiles.h"
#include "BenchFrame.h"
#include "db/store/StoreTransaction.h"
#include "reports/ProdDatabase.h"
#include "reports/ProdDates.h"
#include "support/FakeClock.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace varnel;
using bench::Clock;

constexpr int kDays = 365;
constexpr std::uint16_t kScales = 20;
constexpr std::uint32_t kPlus = 685;
constexpr std::size_t kUploadRecords = 60000;
constexpr double kMB = 1024.0 * 1024.0;

// The day after the year: the upload's "now".
const DateTimeParts kToday{2025, 1, 1, 8, 0, 0};

std::string YearPath(bool mdb) { return bench::BenchPath("prod-year", mdb ? "mdb" : "pld"); }

struct Site {
    Site() { bench::InstallBenchFrame(); }
    test::TestMainFrame frame;
    test::FakeClock clock{kToday};
    ProdSite site{frame, frame, clock};
};

Site& TheSite()
{
    static Site site;
    return site;
}

void AddRow(CPluProdTb& table, std::uint32_t key, double date, std::uint16_t scale, std::uint32_t plu)
{
    using namespace plu_prod_columns;
    auto row = std::make_unique<CPluProdRec>();
    row->Set(kDate, date);
    row->Set(kLinkId, scale);
    row->Set(kPluNo, static_cast<std::int32_t>(plu));
    row->Set(kQuantity, 3);
    row->Set(kWeight, 1500);
    row->Set(kPrice, 2997);
    (void)table.AddRecord(key, CPluProdRec::kSize, std::move(row));
}

// The year's file, made once per kind; the rows' count.
std::size_t MakeYear(bool mdb)
{
    static std::size_t made[2] = {0, 0};
    if (made[mdb] != 0) return made[mdb];
    const std::string path = YearPath(mdb);
    std::remove(path.c_str());
    CProdDatabase db(TheSite().site);
    if (!db.Open(path, ProdFileMissing::CreateEmpty)) return 0;
    CPluProdTb& table = *db.GetPluProdTable(CProdDatabase::kPluProduction);
    const double first = StartOfDay(PartsToOleDate(kToday).value()) - kDays;
    StoreTransaction operation(db);
    std::uint32_t key = 1;
    for (int day = 0; day < kDays; ++day)
        for (std::uint32_t plu = 1; plu <= kPlus; ++plu)
            for (std::uint16_t scale = 1; scale <= kScales; ++scale)
                AddRow(table, key++, first + day + 0.75, scale, plu);
    if (!operation.Commit()) return 0;
    db.Close();
    bench::RemoveAtExit(path);
    made[mdb] = key - 1;
    return made[mdb];
}

// A fresh copy of the year's file to change.
std::string CopyOfYear(bool mdb)
{
    const std::string copy = bench::BenchPath("prod-day", mdb ? "mdb" : "pld");
    std::filesystem::copy_file(YearPath(mdb), copy, std::filesystem::copy_options::overwrite_existing);
    bench::RemoveAtExit(copy);
    return copy;
}

std::vector<std::string> DayRecords()
{
    std::vector<std::string> records;
    records.reserve(kUploadRecords);
    for (std::size_t i = 0; i < kUploadRecords; ++i)
        records.push_back(std::to_string(i / kScales % kPlus + 1) + ",1,500,999");
    return records;
}

double TimeUpload(bool mdb)
{
    const std::string path = CopyOfYear(mdb);
    const std::vector<std::string> records = DayRecords();
    CProdDatabase db(TheSite().site);
    if (!db.Open(path, ProdFileMissing::FailOpen)) return 0;
    CPluProdTb& table = *db.GetPluProdTable(CProdDatabase::kPluProduction);
    table.SetKeepDays(kDays - 1);
    std::vector<CLinkScaleSettings> scales(kScales);
    for (std::uint16_t i = 0; i < kScales; ++i) {
        scales[i].m_scaleNo = static_cast<std::uint16_t>(i + 1);
        scales[i].m_scaleType = 9;
    }
    const Clock::time_point start = Clock::now();
    if (!table.PrepareUpload()) return 0;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!table.ParseScaleRecord(scales[i % kScales],
                                    {reinterpret_cast<const std::uint8_t*>(records[i].data()), records[i].size()}))
            return 0;
    if (!table.FinishUpload()) return 0;
    const double seconds = bench::SecondsSince(start);
    return table.GetRecordCount() == MakeYear(mdb) ? seconds : 0;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The same changes in plain SQLite: the oldest day deleted, the rest renumbered, the day's rows added.
double ReferenceMdb()
{
    const std::string path = CopyOfYear(true);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 0;
    const Clock::time_point start = Clock::now();
    const double today = StartOfDay(PartsToOleDate(kToday).value());
    const std::string purge = "DELETE FROM PluProduction WHERE Date < " + std::to_string(today - (kDays - 1)) + ";";
    const std::string renumber =
        "UPDATE PluProduction SET Record_No = Record_No - " + std::to_string(kPlus * kScales) + ";";
    bool ok = Exec(db, "BEGIN;") && Exec(db, purge.c_str()) && Exec(db, renumber.c_str());
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db,
                                  "INSERT INTO PluProduction (Record_No, Date, LinkId, PluNo, Quantity, Weight, "
                                  "Price, StrPrice) VALUES (?, ?, ?, ?, 3, 1500, 2997, ' ')",
                                  -1, &insert, nullptr) == SQLITE_OK;
    std::int64_t key = std::int64_t{kDays - 1} * kPlus * kScales + 1;
    for (std::uint32_t plu = 1; ok && plu <= kPlus; ++plu)
        for (int scale = 1; ok && scale <= kScales; ++scale) {
            sqlite3_bind_int64(insert, 1, key++);
            sqlite3_bind_double(insert, 2, today + 1.0 / 3);
            sqlite3_bind_int(insert, 3, scale);
            sqlite3_bind_int(insert, 4, static_cast<int>(plu));
            ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
        }
    sqlite3_finalize(insert);
    ok = ok && Exec(db, "COMMIT;");
    const double seconds = bench::SecondsSince(start);
    sqlite3_close(db);
    return ok ? seconds : 0;
}

// A plain read of the file and a write of its bytes to another file.
double ReferencePld()
{
    const std::string path = YearPath(false);
    const std::string copy = bench::BenchPath("prod-plain", "pld");
    bench::RemoveAtExit(copy);
    const Clock::time_point start = Clock::now();
    const int in = ::open(path.c_str(), O_RDONLY);
    const auto size = static_cast<std::size_t>(::lseek(in, 0, SEEK_END));
    const auto bytes = std::make_unique_for_overwrite<char[]>(size);
    const bool read = ::pread(in, bytes.get(), size, 0) == static_cast<ssize_t>(size);
    ::close(in);
    const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool written = ::pwrite(out, bytes.get(), size, 0) == static_cast<ssize_t>(size);
    ::close(out);
    const double seconds = bench::SecondsSince(start);
    return read && written ? seconds : 0;
}

void DailyUpload(benchmark::State& state)
{
    const bool mdb = state.range(0) != 0;
    if (MakeYear(mdb) == 0) {
        state.SkipWithError("the year's file was not made");
        return;
    }
    double measured = 0;
    double reference = 0;
    for (auto _ : state) {
        reference = mdb ? ReferenceMdb() : ReferencePld();
        measured = TimeUpload(mdb);
        state.SetIterationTime(measured);
    }
    state.counters["rows"] = static_cast<double>(MakeYear(mdb));
    bench::ReportAgainstReference(state, "upload", reference, measured, "an upload failed");
}

// Every PLU's totals of the year, summed by PLU.
class WholeYear final : public IProdQuerySetup {
public:
    bool Run(std::uint16_t, ProdQuery& query) override
    {
        query.from = 0;
        return true;
    }
};

class NoPlus final : public IPluDeptGroups {
public:
    std::optional<std::uint32_t> DeptGroupOf(std::uint32_t) const override { return std::nullopt; }
};

struct PlainRow {
    double date;
    std::uint16_t linkId;
    std::uint32_t pluNo;
    std::int32_t quantity;
    std::int32_t weight;
    std::int32_t price;
};

void YearQuery(benchmark::State& state)
{
    const bool mdb = state.range(0) != 0;
    if (MakeYear(mdb) == 0) {
        state.SkipWithError("the year's file was not made");
        return;
    }
    CProdDatabase db(TheSite().site);
    if (!db.Open(YearPath(mdb), ProdFileMissing::FailOpen)) {
        state.SkipWithError("open failed");
        return;
    }
    const CPluProdTb& table = *db.GetPluProdTable(CProdDatabase::kPluProduction);
    std::vector<PlainRow> plain;
    plain.reserve(table.GetRecordCount());
    for (const auto& entry : table.GetIndex()) {
        using namespace plu_prod_columns;
        const auto& row = *table.RowOf(entry.record.get());
        plain.push_back({row.Get(kDate), row.Get(kLinkId), static_cast<std::uint32_t>(row.Get(kPluNo)),
                         row.Get(kQuantity), row.Get(kWeight), row.Get(kPrice)});
    }
    WholeYear year;
    NoPlus plus;
    double measured = 0;
    double reference = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        std::unordered_map<std::uint32_t, ProdSums> sums;
        for (const PlainRow& row : plain)
            if (row.date >= 0) sums[row.pluNo].Add(row.quantity, row.weight, row.price);
        benchmark::DoNotOptimize(sums.size());
        reference = bench::SecondsSince(start);

        start = Clock::now();
        ProdQuery query;
        std::vector<ProdTotalsRow> rows;
        const MessageId result = table.QueryPluTotals(query, &year, plus, rows);
        measured = result == 0 && rows.size() == kPlus ? bench::SecondsSince(start) : 0;
        state.SetIterationTime(measured);
    }
    bench::ReportAgainstReference(state, "query", reference, measured, "the query failed");
}

void OpenMemory(benchmark::State& state)
{
    const bool mdb = state.range(0) != 0;
    const std::size_t rows = MakeYear(mdb);
    for (auto _ : state) {
        CProdDatabase db(TheSite().site);
        const std::int64_t before = bench::HeapBytes();
        bench::ResetHeapPeak();
        sqlite3_memory_highwater(1);
        const std::int64_t sqliteBefore = sqlite3_memory_used();
        if (!db.Open(YearPath(mdb), ProdFileMissing::FailOpen)) {
            state.SkipWithError("open failed");
            return;
        }
        const double peak =
            static_cast<double>(bench::HeapPeak() - before + sqlite3_memory_highwater(0) - sqliteBefore) / kMB;
        const double rowBytes = static_cast<double>(rows * CPluProdRec::kSize) / kMB;
        state.counters["row_MB"] = rowBytes;
        state.counters["heap_peak_MB"] = peak;
        state.counters["peak/rows"] = peak / rowBytes;
    }
}

}  // namespace

BENCHMARK(DailyUpload)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(YearQuery)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OpenMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
