// A database import of 100,000 "Plus" rows, each with ten description lines, and 100,000 "PriceChange"
// rows (unit prices of zone 1, which the PLU rows leave alone) from a source file, into ".pld" and
// ".mdb" databases:
// - into an empty database, beside plain SQLite reading the same rows and inserting them into a new
//   database of the PLU database's schema and settings in one transaction (each PLU row into "Plus",
//   each price change into "PluPriceZone"). Goal: at most three times.
// - the same source again, when nothing changes, beside plain SQLite reading the rows alone. Goal: at
//   most twice.
// The source gives a value in every column the import reads, as the import tests' sources do. A run
// whose import does not take every row (the source refused, a row skipped, a price not stored) fails
// with the import's result and its remarks instead of reporting figures.
#include "AgainstReference.h"
#include "BenchDocumentHost.h"
#include "BenchFiles.h"
#include "app/Vrn3Doc.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluPriceZoneTb.h"
#include "platform/SqliteDatabase.h"
#include "settings/AppEventLog.h"
#include "support/DbImportSourceSql.h"
#include "support/TestMainFrame.h"
#include "tools/DbImport.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace varnel;

constexpr std::uint32_t kPlus = 100000;
constexpr std::uint16_t kZone = 1;
constexpr std::uint16_t kUnitPriceField = 1005;

std::int64_t UnitPrice(std::uint32_t plu) { return plu % 1000 + 100; }
std::int64_t ZonePrice(std::uint32_t plu) { return plu % 1000 + 50; }

std::string BenchPath(const char* name, const char* extension)
{
    return bench::BenchPath((std::string("db-import-bench-") + name).c_str(), extension);
}

bool Exec(SqliteDatabase& database, const std::string& sql) { return database.Exec(sql).HasValue(); }

// A "Plus" row of the source: the PLU number (?1), its price (?2), name (?3), POS code (?4) and ten
// lines (?5 on) in font '1' without styles, and a value in every other column the import reads.
std::map<std::string, std::string> PluRowValues()
{
    std::map<std::string, std::string> values = {{"Plu_No", "?1"}, {"Plu_No1", "?1"}, {"UnitPrice", "?2"},
                                                 {"Name", "?3"},   {"PosCode", "?4"}, {"RegCode", "'0010'"}};
    for (int line = 0; line < test::kSourceDescLines; ++line) {
        const std::array<std::string, 6> columns = test::LineColumns(line);
        values.emplace(columns[0], "?" + std::to_string(5 + line));
        values.emplace(columns[1], "49");
        for (std::size_t style = 2; style < columns.size(); ++style) values.emplace(columns[style], "0");
    }
    test::ZeroPluNumbers(values);
    return values;
}

// The source: every PLU as above, and a zone 1 price for each.
const std::string& SourceFile()
{
    static const std::string path = [] {
        std::string file = BenchPath("source", "mdb");
        bench::RemoveAtExit(file);
        std::remove(file.c_str());
        SqliteDatabase db;
        bool ok = db.Open(file, SqliteOpen::Create) && Exec(db, "PRAGMA journal_mode = OFF; BEGIN");
        for (const std::string& statement : test::SourceSchemaSql(110, true)) ok = ok && Exec(db, statement);
        auto row = db.Prepare(test::InsertSql("Plus", PluRowValues()));
        auto change = db.Prepare("INSERT INTO PriceChange VALUES (?1, 0, 1, ?2, 0)");
        ok = ok && row && change;
        for (std::uint32_t plu = 1; ok && plu <= kPlus; ++plu) {
            ok = row->BindInt(1, plu) && row->BindInt(2, UnitPrice(plu)) &&
                 row->BindText(3, "Item " + std::to_string(plu)) && row->BindText(4, std::to_string(2000000 + plu));
            // At most 49 characters, all a line keeps: no text is cut.
            for (int line = 0; ok && line < test::kSourceDescLines; ++line)
                ok = row->BindText(5 + line, "Line " + std::to_string(line) + " of item " + std::to_string(plu) +
                                                 ": fresh, local, packed today")
                         .HasValue();
            ok = ok && row->Step() && change->BindInt(1, plu) && change->BindInt(2, ZonePrice(plu)) && change->Step();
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
    frame.m_priceZoneFields = {kUnitPriceField};
    frame.AddFieldDef(FieldDefMap::Plu, kUnitPriceField);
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

// What the document lacks after an import that gave `result`: nothing when it gave 0 and holds every
// PLU of the source with its price and its zone 1 price; else the result and the counts, with the
// import's own remarks in the event log from `firstEvent` on.
std::string ImportShortfall(CVrn3Doc& document, MessageId result, const test::TestMainFrame& frame,
                            std::size_t firstEvent)
{
    CPluDefTb& plus = *document.GetPluTable();
    CPluPriceZoneTb& zones = *plus.GetPriceZoneTable();
    std::uint32_t missing = 0;
    std::uint32_t wrong = 0;
    for (std::uint32_t number = 1; number <= kPlus; ++number) {
        const auto* plu = dynamic_cast<const CPluDefRec*>(plus.FindRecord(number));
        PriceZoneEntries entries;
        if (plu == nullptr) ++missing;
        else if (plu->Get(PluCol::UnitPrice) != UnitPrice(number) ||
                 !zones.LoadZoneEntriesFromIndex(number, kZone, entries) ||
                 GetZoneValue(*plu, entries, kUnitPriceField, kZone) != ZonePrice(number))
            ++wrong;
    }
    if (result == 0 && missing == 0 && wrong == 0) return {};
    std::string shortfall = "the import gave " + std::to_string(result) + ", " + std::to_string(missing) +
                            " PLUs missing, " + std::to_string(wrong) + " with another price";
    for (std::size_t event = firstEvent; event < frame.m_events.size(); ++event)
        if (frame.m_events[event].first == EventGeneral) shortfall += "; " + frame.m_events[event].second;
    return shortfall;
}

// The column of the statement's rows of that name; -1 for none.
int ColumnOf(const SqliteStatement& statement, std::string_view name)
{
    for (int column = 0; column < statement.ColumnCount(); ++column)
        if (statement.ColumnName(column) == name) return column;
    return -1;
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
    const int key = ColumnOf(*plus, "Plu_No");
    const int name = ColumnOf(*plus, "Name");
    const int posCode = ColumnOf(*plus, "PosCode");
    const int price = ColumnOf(*plus, "UnitPrice");
    std::vector<bool> lineText(static_cast<std::size_t>(plus->ColumnCount()));
    for (int line = 0; line < test::kSourceDescLines; ++line)
        if (const int column = ColumnOf(*plus, test::LineColumns(line)[0]); column >= 0)
            lineText[static_cast<std::size_t>(column)] = true;
    std::size_t values = 0;
    SqlValue value;
    while (plus->Step().Value()) {
        std::string desc;
        for (int column = 0; column < plus->ColumnCount(); ++column) {
            plus->ReadColumnValue(column, value);
            if (const auto* text = std::get_if<std::string>(&value);
                text != nullptr && lineText[static_cast<std::size_t>(column)])
                desc += *text;
            ++values;
        }
        if (!target.IsOpen()) continue;
        const bool added =
            addPlu->BindInt(1, plus->ColumnInt(key)) && addPlu->BindText(2, plus->ColumnText(name)) &&
            addPlu->BindText(3, plus->ColumnText(posCode)) && addPlu->BindInt(4, plus->ColumnInt(price)) &&
            addPlu->BindBlob(5, std::span(reinterpret_cast<const std::uint8_t*>(desc.data()), desc.size())) &&
            addPlu->Step();
        addPlu->Reset();
        if (!added) return 0;
    }
    std::array<std::uint8_t, 8> entry{};
    while (changes->Step().Value()) {
        for (int column = 0; column < changes->ColumnCount(); ++column) {
            changes->ReadColumnValue(column, value);
            benchmark::DoNotOptimize(value);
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
    return values >= std::size_t{kPlus} * 2 ? seconds : 0;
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
        std::string shortfall;
        {
            CVrn3Doc document(host);
            if (!document.OpenDatabase(database)) {
                state.SkipWithError("the database could not be made");
                break;
            }
            const std::size_t firstEvent = frame.m_events.size();
            const auto start = bench::Clock::now();
            const MessageId result = Definition().Import(document, false);
            measured = bench::SecondsSince(start);
            shortfall = ImportShortfall(document, result, frame, firstEvent);
            document.CloseDatabase();
        }
        if (!shortfall.empty()) {
            state.SkipWithError(shortfall.c_str());
            break;
        }
        std::remove(reference.c_str());
        CPluDatabase plain;
        plain.CreateAllTables();
        const bool made = plain.Create(reference);
        bench::ReportAgainstReference(state, "import", made ? PlainSeconds(&reference) : 0, measured,
                                      "the reference failed");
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
    if (SourceFile().empty() || !document.OpenDatabase(database)) {
        state.SkipWithError("the source or the database could not be made");
        return;
    }
    if (const std::string shortfall = ImportShortfall(document, Definition().Import(document, false), frame, 0);
        !shortfall.empty()) {
        state.SkipWithError(("the first import: " + shortfall).c_str());
        return;
    }
    for (auto _ : state) {
        const double reference = PlainSeconds(nullptr);
        const std::size_t firstEvent = frame.m_events.size();
        const auto start = bench::Clock::now();
        const MessageId result = Definition().Import(document, false);
        const double measured = bench::SecondsSince(start);
        if (const std::string shortfall = ImportShortfall(document, result, frame, firstEvent); !shortfall.empty()) {
            state.SkipWithError(shortfall.c_str());
            break;
        }
        bench::ReportAgainstReference(state, "import", reference, measured, "the reference failed");
    }
    document.CloseDatabase();
}

BENCHMARK_CAPTURE(BM_ImportIntoEmpty, pld, "pld")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ImportIntoEmpty, mdb, "mdb")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ImportUnchanged, pld, "pld")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ImportUnchanged, mdb, "mdb")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
