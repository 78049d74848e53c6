// User-level operations on a 65,535-PLU ".mdb" database, each beside its reference measured in the same
// run: the same rows written by plain SQLite in one transaction, into a file of the same schema (made
// by the store) with the same settings (journal, sync and locking as the store opens with).
//   AddAllPlus: every PLU added, as one operation; the reference inserts the same rows (goal: at most
//   1.3 times the reference).
//   ChangeEveryPrice: every PLU's unit price changed, as one operation; the reference updates the
//   price column of each row by its key (goal: at most 1.5 times the reference).
// Reference and store take turns, seven times each. The time shown is the store's median; counters
// give the medians of the reference's and the store's wall seconds and their ratio, and the same of
// the processor time of the thread ("_cpu_s", "store/reference_cpu"), which the machine's load weighs
// on less.
#include "AgainstReference.h"
#include "BenchFiles.h"
#include "BenchPlu.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "db/store/StoreTransaction.h"
#include "support/TestMainFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace varnel;

constexpr std::uint32_t kPlus = 65535;
constexpr int kRuns = 7;
using bench::Clock;

// The wall and processor seconds of one side's run; none above 0 when it failed.
struct Timing {
    double wall = -1;
    double cpu = -1;
};

class Stopwatch {
public:
    Timing Read(bool ok) const
    {
        if (!ok) return {};
        return {bench::SecondsSince(m_start), bench::ThreadSeconds() - m_cpuStart};
    }

private:
    Clock::time_point m_start = Clock::now();
    double m_cpuStart = bench::ThreadSeconds();
};

// The medians of each side's runs.
class Runs {
public:
    void Add(const Timing& reference, const Timing& store)
    {
        m_reference.push_back(reference.wall);
        m_store.push_back(store.wall);
        m_referenceCpu.push_back(reference.cpu);
        m_storeCpu.push_back(store.cpu);
    }
    void Report(benchmark::State& state) const
    {
        bench::ReportAgainstReference(state, "store", bench::MedianOfAll(m_reference), bench::MedianOfAll(m_store),
                                      "an operation failed");
        const double referenceCpu = bench::MedianOfAll(m_referenceCpu);
        const double storeCpu = bench::MedianOfAll(m_storeCpu);
        state.counters["reference_cpu_s"] = referenceCpu;
        state.counters["store_cpu_s"] = storeCpu;
        state.counters["store/reference_cpu"] = referenceCpu > 0 ? storeCpu / referenceCpu : 0;
    }
    // The iteration's time: the store's median.
    void EndIteration(benchmark::State& state) const { state.SetIterationTime(std::max(bench::MedianOfAll(m_store), 1e-9)); }

private:
    std::vector<double> m_reference, m_store, m_referenceCpu, m_storeCpu;
};

std::string BenchPath() { return bench::BenchPath("mdb-operation", "mdb"); }

// A new, empty database file of every table; the store's own schema.
bool CreateFile(const std::string& path)
{
    std::remove(path.c_str());
    CPluDatabase db;
    db.CreateAllTables();
    return db.Create(path);
}

// A plain connection with the settings the store opens with.
void OpenPlain(SqliteDatabase& db, const std::string& path)
{
    (void)db.Open(path, SqliteOpen::ReadWrite);
    (void)db.Exec("PRAGMA journal_mode = DELETE; PRAGMA synchronous = EXTRA; PRAGMA locking_mode = EXCLUSIVE");
}

Result<void> Bind(SqliteStatement& statement, int index, const FieldVariant& value)
{
    return std::visit(
        [&](const auto& v) -> Result<void> {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_integral_v<V>) return statement.BindInt(index, v);
            else if constexpr (std::is_same_v<V, std::string>) return statement.BindText(index, v);
            else if constexpr (std::is_same_v<V, std::vector<std::uint8_t>>) return statement.BindBlob(index, v);
            else if constexpr (std::is_same_v<V, COleDateTime>) return statement.BindDouble(index, v.value);
            else return statement.BindNull(index);
        },
        value);
}

bool Run(SqliteStatement& statement)
{
    const bool done = statement.Step().HasValue();
    statement.Reset();
    return done;
}

// The reference of AddAllPlus: each row made as the store's run makes it, its columns bound in one
// INSERT statement.
Timing PlainInsert(const std::string& path, const CPluDefTb& plus)
{
    const std::vector<DBFieldDef>& columns = plus.GetFields();
    SqliteDatabase db;
    OpenPlain(db, path);
    std::string names;
    std::string values;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        names += (i ? ", " : "") + SqliteQuoteName(columns[i].m_name);
        values += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    auto insert = db.Prepare("INSERT INTO \"Plus\" (" + names + ") VALUES (" + values + ")");
    CPluDefRec row;
    const Stopwatch watch;
    bool ok = insert && db.Exec("BEGIN").HasValue();
    for (std::uint32_t number = 1; ok && number <= kPlus; ++number) {
        bench::MakeBenchPlu(plus, row, number);
        row.SetKey(number);
        for (std::size_t i = 0; ok && i < columns.size(); ++i)
            ok = Bind(*insert, static_cast<int>(i + 1), row.GetFieldVariant(columns[i])).HasValue();
        ok = ok && Run(*insert);
    }
    ok = ok && db.Exec("COMMIT").HasValue();
    return watch.Read(ok);
}

// The store's side: the database opened, `change` made to every PLU in one operation.
template <class Change>
Timing StoreOperation(const std::string& path, Change change)
{
    CPluDatabase db;
    db.CreateAllTables();
    if (!db.Open(path)) return {};
    CPluDefTb& plus = *db.GetPluTable();
    const Stopwatch watch;
    StoreTransaction operation(db);
    bool ok = true;
    for (std::uint32_t number = 1; ok && number <= kPlus; ++number) ok = change(plus, number);
    ok = ok && operation.Commit();
    return watch.Read(ok);
}

// AddAllPlus of the store.
Timing StoreInsert(const std::string& path) { return StoreOperation(path, bench::AddBenchPlu); }

// ChangeEveryPrice's reference: the price column of each row updated by its key, in one transaction.
Timing PlainPriceUpdate(const std::string& path, std::int32_t price)
{
    SqliteDatabase db;
    OpenPlain(db, path);
    auto update = db.Prepare("UPDATE \"Plus\" SET \"UnitPrice\" = ?1 WHERE \"Plu_No\" = ?2");
    const Stopwatch watch;
    bool ok = update && db.Exec("BEGIN").HasValue();
    for (std::uint32_t number = 1; ok && number <= kPlus; ++number)
        ok = update->BindInt(1, price).HasValue() && update->BindInt(2, number).HasValue() && Run(*update);
    ok = ok && db.Exec("COMMIT").HasValue();
    return watch.Read(ok);
}

// ChangeEveryPrice of the store.
Timing StorePriceChange(const std::string& path, std::int32_t price)
{
    return StoreOperation(path, [price](CPluDefTb& plus, std::uint32_t number) {
        return plus.ChangePrice(number, price, 0, false, false);
    });
}

void AddAllPlus(benchmark::State& state)
{
    test::TestMainFrame frame;
    const std::string path = BenchPath();
    CPluDatabase layout;  // the table whose columns, defaults and text rules the reference's rows take
    layout.CreateAllTables();
    Runs runs;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            if (!CreateFile(path)) return state.SkipWithError("creating the file failed");
            const Timing reference = PlainInsert(path, *layout.GetPluTable());
            if (!CreateFile(path)) return state.SkipWithError("creating the file failed");
            runs.Add(reference, StoreInsert(path));
        }
        runs.EndIteration(state);
    }
    std::remove(path.c_str());
    runs.Report(state);
}

void ChangeEveryPrice(benchmark::State& state)
{
    test::TestMainFrame frame;
    const std::string path = BenchPath();
    std::int32_t price = 2000;
    Runs runs;
    for (auto _ : state) {
        if (!CreateFile(path) || StoreInsert(path).wall < 0) return state.SkipWithError("filling the database failed");
        for (int run = 0; run < kRuns; ++run) {
            const Timing reference = PlainPriceUpdate(path, ++price);
            runs.Add(reference, StorePriceChange(path, ++price));
        }
        runs.EndIteration(state);
    }
    std::remove(path.c_str());
    runs.Report(state);
}

}  // namespace

BENCHMARK(AddAllPlus)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeEveryPrice)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
