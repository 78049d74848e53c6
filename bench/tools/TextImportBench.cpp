// A text import of a comma-delimited file of 65,535 PLUs, each with a price, a POS code and ten
// description lines (about 40 MB), into ".pld" and ".mdb" databases:
// - Additions into an empty database, beside the record store adding the same PLUs to an empty
//   database in one transaction as bench/db's bulk add does: each a new PLU given the description,
//   price and POS code the import gave it (read out of an untimed import first). Goal: at most twice.
// - The same file again as Updates, when nothing changes, beside the definitions' line reader reading
//   the file and splitting every line into its fields. Goal: at most ten times.
#include "AgainstReference.h"
#include "BenchDocumentHost.h"
#include "BenchFiles.h"
#include "PluImportFile.h"
#include "app/Vrn3Doc.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/store/StoreTransaction.h"
#include "support/TestMainFrame.h"
#include "tools/FieldCutters.h"
#include "tools/TextImport.h"
#include "tools/TextImportLineReader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace varnel;

constexpr std::uint32_t kPlus = bench::kImportPlus;
constexpr int kDescLines = bench::kImportDescLines;

std::string BenchPath(const char* name, const char* extension)
{
    return bench::BenchPath((std::string("text-import-bench-") + name).c_str(), extension);
}

const std::string& ImportFile()
{
    static const std::string path = [] {
        std::string file = BenchPath("file", "txt");
        bench::RemoveAtExit(file);
        bench::WritePluImportFile(file, bench::ImportKey::PluNumber);
        return file;
    }();
    return path;
}

CTextImport Definition(std::uint16_t operation)
{
    CTextImport definition;
    definition.m_operation = operation;
    definition.m_selectAtRunTime = 0;
    definition.m_sendToScales = 0;
    definition.m_fileName = ImportFile();
    return definition;
}

// What the import gave a PLU.
struct ImportedPlu {
    std::uint32_t number = 0;
    std::int32_t price = 0;
    std::string posCode;
    std::string desc;
};

// The record store adding the PLUs to an empty database at `path`, in one transaction.
double ReferenceAddSeconds(const std::vector<ImportedPlu>& imported, const std::string& path)
{
    std::remove(path.c_str());
    CPluDatabase database;
    database.CreateAllTables();
    if (!database.Create(path) || !database.Open(path)) return 0;
    CPluDefTb& plus = *database.GetPluTable();
    const CharRule chars = plus.GetRoles().Text().chars;
    const auto start = bench::Clock::now();
    StoreTransaction transaction(database);
    for (const ImportedPlu& plu : imported) {
        auto row = std::make_unique<CPluDefRec>();
        plus.InitNewPlu(plu.number, *row);
        row->SetDesc(plu.desc, chars);
        row->Set(PluCol::UnitPrice, plu.price);
        row->Set(PluCol::PosCode, plu.posCode);
        const std::uint16_t size = row->CalcDataSize();
        if (!plus.AddPlu(plu.number, size, std::move(row))) return 0;
    }
    const bool committed = transaction.Commit();
    const double seconds = bench::SecondsSince(start);
    return committed && database.Close() ? seconds : 0;
}

// The line reader reading the file and cutting every line into its fields.
double ReferenceReadSeconds(const CharRule& chars)
{
    const auto start = bench::Clock::now();
    auto file = RealFileSystem().Open(ImportFile(), FileAccess::Read);
    if (!file) return 0;
    TextImportLineReader reader;
    std::string line;
    std::size_t fields = 0;
    while (reader.ReadLine(*file.Value(), line, TextImportLineReader::kMaxLine, chars) == ImportLineRead::Line) {
        TokenCursor rest(line);
        while (NextToken(rest, ',', chars)) ++fields;
    }
    benchmark::DoNotOptimize(fields);
    const std::size_t expected = std::size_t{kPlus + 1} * (3 + 2 * kDescLines);
    return fields == expected ? bench::SecondsSince(start) : 0;
}

// Imports the file as Additions into a new database at `path`: the seconds it took (0 when it failed)
// and what it gave each PLU.
double ImportAdditionsSeconds(bench::BenchHost& host, const std::string& path, std::vector<ImportedPlu>& imported)
{
    std::remove(path.c_str());
    imported.clear();
    CVrn3Doc document(host);
    if (!document.OpenDatabase(path)) return 0;
    const auto start = bench::Clock::now();
    const MessageId result = Definition(CTextImport::Additions).Import(document, false);
    const double seconds =
        result == 0 && document.GetPluTable()->GetRecordCount() == kPlus ? bench::SecondsSince(start) : 0;
    KeyCursor cursor = 0;
    while (const auto* row = dynamic_cast<const CPluDefRec*>(document.GetPluTable()->PeekNextRecord(cursor)))
        imported.push_back({row->GetKey(), row->Get(PluCol::UnitPrice), std::string(row->Get(PluCol::PosCode)),
                            std::string(row->GetDesc())});
    document.CloseDatabase();
    return seconds;
}

void BM_ImportAdditions(benchmark::State& state, const char* extension)
{
    test::TestMainFrame frame;
    bench::SetUpImportFrame(frame);
    bench::BenchHost host(frame);
    const std::string database = BenchPath("additions", extension);
    const std::string reference = BenchPath("reference", extension);
    bench::RemoveAtExit(database);
    bench::RemoveAtExit(reference);
    // An untimed import first gives the rows the reference adds, and grows the heap to what both sides
    // then reuse: otherwise the side timed first alone pays for the process's fresh memory.
    std::vector<ImportedPlu> imported;
    if (ImportAdditionsSeconds(host, database, imported) <= 0) {
        state.SkipWithError("the first import failed");
        return;
    }
    std::vector<double> references;
    std::vector<double> measured;
    std::vector<ImportedPlu> timed;
    for (auto _ : state) {
        measured.push_back(ImportAdditionsSeconds(host, database, timed));
        references.push_back(ReferenceAddSeconds(imported, reference));
    }
    bench::ReportAgainstReference(state, "import", bench::Median(references), bench::Median(measured),
                                  "import failed");
}

void BM_ImportUnchangedUpdates(benchmark::State& state, const char* extension)
{
    test::TestMainFrame frame;
    bench::SetUpImportFrame(frame);
    bench::BenchHost host(frame);
    const std::string database = BenchPath("updates", extension);
    bench::RemoveAtExit(database);
    std::remove(database.c_str());
    CVrn3Doc document(host);
    if (!document.OpenDatabase(database) || Definition(CTextImport::Additions).Import(document, false) != 0) {
        state.SkipWithError("the first import failed");
        return;
    }
    for (auto _ : state) {
        const double reference = ReferenceReadSeconds(frame.GetTextRules().chars);
        const auto start = bench::Clock::now();
        const MessageId result = Definition(CTextImport::Updates).Import(document, false);
        bench::ReportAgainstReference(state, "import", reference, result == 0 ? bench::SecondsSince(start) : 0,
                                      "import failed");
    }
    document.CloseDatabase();
}

BENCHMARK_CAPTURE(BM_ImportAdditions, pld, "pld")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportAdditions, mdb, "mdb")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportUnchangedUpdates, pld, "pld")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportUnchangedUpdates, mdb, "mdb")->Unit(benchmark::kMillisecond);

}  // namespace
