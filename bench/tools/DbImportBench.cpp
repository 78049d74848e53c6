// A database import of 100,000 "Plus" rows, each with ten description lines, and 100,000 "PriceChange"
// rows (unit prices of zone 1, which the PLU rows leave alone) from a source file, into ".pld" and
// ".mdb" databases:
// - into an empty database, beside plain SQLite reading the same rows and inserting them into a new
//   database of the PLU database's schema and settings in one transaction (each PLU row into "Plus",
//   each price change into "PluPriceZone"). Goal: at most three times.
// - the same source again, when nothing changes, beside plain SQLite reading the rows alone. Goal: at
//   most twice.
#include "AgainstReference.h"
#include "BenchDocumentHost.h"
#include "BenchFiles.h"
#include "app/Vrn3Doc.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "platform/SqliteDatabase.h"
#include "support/TestMainFrame.h"
#include "tools/DbImport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace varnel;

constexpr std::uint32_t kPlus = 100000;
constexpr int kDescLines = 10;
constexpr std::uint16_t kZone = 1;

std::string BenchPath(const char* name, const char* extension)
{
    return bench::BenchPath((std::string("db-import-bench-") + name).c_str(), extension);
}

bool Exec(SqliteDatabase& database, const std::string& sql) { return database.Exec(sql).HasValue(); }

// The source: every PLU with its price, name, POS code and ten lines in font '1', and a zone 1 price.
const std::string& SourceFile()
{
    static const std::string path = [] {
        std::string file = BenchPath("source", "mdb");
        bench::RemoveAtExit(file);
        std::remove(file.c_str());
        SqliteDatabase db;
        if (!db.Open(file, SqliteOpen::Create)) return std::string();
        std::string plus = "CREATE TABLE Plus (Plu_No INTEGER, Plu_No1 INTEGER, PriceZone INTEGER, UnitPrice INTEGER, "
                           "Name TEXT, PosCode TEXT";
        std::string insert = "INSERT INTO Plus VALUES (?1, ?1, 0, ?2, ?3, ?4";
        int parameter = 5;
        for (int line = 0; line < kDescLines; ++line) {
            plus += ", DescLine" + std::to_string(line) + " TEXT, DescFont" + std::to_string(line) + " INTEGER";
            insert += ", ?" + std::to_string(parameter++) + ", 49";
        }
        bool ok = Exec(db, "PRAGMA journal_mode = OFF; BEGIN") && Exec(db, "CREATE TABLE Version (Version INTEGER)") &&
                  Exec(db, "INSERT INTO Version VALUES (110)") && Exec(db, plus + ")") &&
                  Exec(db, "CREATE TABLE PriceChange (Plu_No INTEGER, PriceChangeType INTEGER, PriceZone INTEGER, "
                           "Price INTEGER, MarkFlag INTEGER)");
        auto row = db.Prepare(insert + ")");
        auto change = db.Prepare("INSERT INTO PriceChange VALUES (?1, 0, 1, ?2, 0)");
        for (std::uint32_t plu = 1; ok && plu <= kPlus; ++plu) {
            ok = row->BindInt(1, plu) && row->BindInt(2, plu % 1000 + 100) && row->BindText(3, "Item " + std::to_string(plu)) &&
                 row->BindText(4, std::to_string(2000000 + plu));
            for (int line = 0; ok && line < kDescLines; ++line)
                ok = row->BindText(5 + line, "Line " + std::to_string(line) + " of item " + std::to_string(plu) +
                                                 ": fresh, local and packed today")
                         .HasValue();
            ok = ok && row->Step() && change->BindInt(1, plu) && change->BindInt(2, plu % 1000 + 50) && change->Step();
            row->Reset();
            change->Reset();
        }
        return ok && Exec(db, "COMMIT") ? file : std::string();
    }();
    return path;
}

// The frame's scales know font 1; zone 1 holds unit prices of its own.
void SetUpFrame(test::TestMainFrame& frame)
{
    frame.m_setup.m_onlineComms = 0;
    frame.m_setup.m_maxPluNo = kPlus;
    frame.m_setup.m_priceZoneMode = 2;
    frame.m_priceZones.SetZone(kZone, "Coast");
    frame.m_priceZoneFields = {1005};
    frame.AddFieldDef(FieldDefMap::Plu, 1005);
    CScaleFont font;
    font.m_code = '1';
    frame.m_scaleFonts = CScaleFontList{std::vector<CScaleFont>{font}};
}

CDbImport Definition()
{
    CDbImport definition;
    definition.m_useOdbc = 0;
    definition.m_mdbFile = SourceFile();
    definition.m_sendToScales = 0;
    definition.m_importPriceChanges = 1;
    return definition;
}

// Plain SQLite reading every value of the source's two tables; with `into`, each row inserted into
// that database (made by the record store, opened with its settings) in one transaction.
double PlainSeconds(const std::string* into)
{
    SqliteDatabase source;
    SqliteDatabase target;
    if (!source.Open(SourceFile(), SqliteOpen::ReadOnly)) return 0;
    if (into != nullptr && (!target.Open(*into, SqliteOpen::ReadWrite) ||
                            !Exec(target, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = EXTRA; BEGIN")))
        return 0;
    const auto start = bench::Clock::now();
    auto plus = source.Prepare("SELECT * FROM Plus");
    auto changes = source.Prepare("SELECT * FROM PriceChange");
    auto addPlu = target.IsOpen() ? target.Prepare("INSERT INTO Plus (Plu_No, Plu_No1, Name, PosCode, UnitPrice, "
                                                   "\"Desc\") VALUES (?1, ?1, ?2, ?3, ?4, ?5)")
                                  : Result<SqliteStatement>(SqliteStatement());
    auto addZone = target.IsOpen() ? target.Prepare("INSERT INTO PluPriceZone (Plu_No, PriceZoneInfo, Plu_No1) "
                                                    "VALUES (?1, ?2, ?1)")
                                   : Result<SqliteStatement>(SqliteStatement());
    if (!plus || !changes || !addPlu || !addZone) return 0;
    std::size_t values = 0;
    while (plus->Step().Value()) {
        std::string desc;
        for (int column = 0; column < plus->ColumnCount(); ++column) {
            const SqlValue value = plus->ColumnValue(column);
            if (const auto* text = std::get_if<std::string>(&value); text != nullptr && column >= 6) desc += *text;
            ++values;
        }
        if (!target.IsOpen()) continue;
        const bool added = addPlu->BindInt(1, plus->ColumnInt(0)) && addPlu->BindText(2, plus->ColumnText(4)) &&
                           addPlu->BindText(3, plus->ColumnText(5)) && addPlu->BindInt(4, plus->ColumnInt(3)) &&
                           addPlu->BindBlob(5, std::span(reinterpret_cast<const std::uint8_t*>(desc.data()), desc.size())) &&
                           addPlu->Step();
        addPlu->Reset();
        if (!added) return 0;
    }
    std::array<std::uint8_t, 8> entry{};
    while (changes->Step().Value()) {
        for (int column = 0; column < changes->ColumnCount(); ++column) {
            benchmark::DoNotOptimize(changes->ColumnValue(column));
            ++values;
        }
        if (!target.IsOpen()) continue;
        entry[0] = static_cast<std::uint8_t>(changes->ColumnInt(3));
        const bool added = addZone->BindInt(1, changes->ColumnInt(0)) && addZone->BindBlob(2, entry) && addZone->Step();
        addZone->Reset();
        if (!added) return 0;
    }
    if (target.IsOpen() && !Exec(target, "COMMIT")) return 0;
    const double seconds = bench::SecondsSince(start);
    return values >= kPlus * 2 ? seconds : 0;
}

void BM_ImportIntoEmpty(benchmark::State& state, const char* extension)
{
    test::TestMainFrame frame;
    SetUpFrame(frame);
    bench::BenchHost host(frame);
    const std::string database = BenchPath("empty", extension);
    const std::string reference = BenchPath("reference", "mdb");
    bench::RemoveAtExit(database);
    bench::RemoveAtExit(reference);
    if (SourceFile().empty()) {
        state.SkipWithError("the source could not be written");
        return;
    }
    for (auto _ : state) {
        std::remove(database.c_str());
        double measured = 0;
        {
            CVrn3Doc document(host);
            if (!document.OpenDatabase(database)) break;
            const auto start = bench::Clock::now();
            const MessageId result = Definition().Import(document, false);
            measured = result == 0 && document.GetPluTable()->GetRecordCount() == kPlus ? bench::SecondsSince(start) : 0;
            document.CloseDatabase();
        }
        std::remove(reference.c_str());
        CPluDatabase plain;
        plain.CreateAllTables();
        const bool made = plain.Create(reference);
        bench::ReportAgainstReference(state, "import", made ? PlainSeconds(&reference) : 0, measured, "import failed");
    }
}

void BM_ImportUnchanged(benchmark::State& state, const char* extension)
{
    test::TestMainFrame frame;
    SetUpFrame(frame);
    bench::BenchHost host(frame);
    const std::string database = BenchPath("unchanged", extension);
    bench::RemoveAtExit(database);
    std::remove(database.c_str());
    CVrn3Doc document(host);
    if (SourceFile().empty() || !document.OpenDatabase(database) || Definition().Import(document, false) != 0) {
        state.SkipWithError("the first import failed");
        return;
    }
    for (auto _ : state) {
        const double reference = PlainSeconds(nullptr);
        const auto start = bench::Clock::now();
        const MessageId result = Definition().Import(document, false);
        bench::ReportAgainstReference(state, "import", reference, result == 0 ? bench::SecondsSince(start) : 0,
                                      "import failed");
    }
    document.CloseDatabase();
}

BENCHMARK_CAPTURE(BM_ImportIntoEmpty, pld, "pld")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ImportIntoEmpty, mdb, "mdb")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ImportUnchanged, pld, "pld")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ImportUnchanged, mdb, "mdb")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
