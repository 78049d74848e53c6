// Price files of 65,535 PLUs into ".pld" and ".mdb" databases, each timed against a reference in the
// same run, both on the one thread, in its processor time (a busy machine weighs less on it), the
// medians of the iterations:
// - The 65,535-PLU file (a price, a POS code and ten description lines a PLU) as Updates keyed by POS
//   code, beside the same file keyed by PLU number, into databases holding those PLUs: once giving
//   every PLU a new price, once changing nothing (where finding the PLUs weighs most).
//   Goal: at most 1.2 times.
// - A price-change file of 65,535 lines, a new unit price for every PLU, beside the record store
//   changing the same prices in one transaction. Goal: at most twice.
#include "AgainstReference.h"
#include "BenchDocumentHost.h"
#include "BenchFiles.h"
#include "PluImportFile.h"
#include "app/Vrn3Doc.h"
#include "db/BenchPlu.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/store/StoreTransaction.h"
#include "support/TestMainFrame.h"
#include "tools/TextImport.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace varnel;

constexpr std::uint32_t kPlus = bench::kImportPlus;
constexpr std::uint16_t kPriceChangeFile = 14;
constexpr std::array<std::uint32_t, 3> kSamplePlus{1, 777, kPlus};

std::string BenchPath(const char* name, const char* extension)
{
    std::string path = bench::BenchPath((std::string("price-import-bench-") + name).c_str(), extension);
    bench::RemoveAtExit(path);
    return path;
}

CTextImport Definition(const std::string& file, std::uint16_t fileType, bool byPosCode)
{
    CTextImport definition;
    definition.m_operation = CTextImport::Updates;
    definition.m_fileType = fileType;
    definition.m_usePosCode = byPosCode ? 1 : 0;
    definition.m_selectAtRunTime = 0;
    definition.m_sendToScales = 0;
    definition.m_fileName = file;
    return definition;
}

// The unit prices of a few PLUs: both sides of a benchmark must leave the same.
std::vector<std::int32_t> SamplePrices(const CPluDefTb& plus)
{
    std::vector<std::int32_t> prices;
    for (const std::uint32_t plu : kSamplePlus) {
        const auto* row = dynamic_cast<const CPluDefRec*>(plus.FindRecord(plu));
        prices.push_back(row != nullptr ? row->Get(PluCol::UnitPrice) : -1);
    }
    return prices;
}

// Runs the definition on the database at `path`: its seconds (0 when it failed) and the sample prices.
double TimedImport(bench::BenchHost& host, const std::string& path, const CTextImport& definition,
                   std::vector<std::int32_t>& prices)
{
    CVrn3Doc document(host);
    if (!document.OpenDatabase(path)) return 0;
    const double start = bench::ThreadSeconds();
    const MessageId result = CTextImport(definition).Import(document, false);
    const double seconds = bench::ThreadSeconds() - start;
    prices = SamplePrices(*document.GetPluTable());
    document.CloseDatabase();
    return result == 0 ? seconds : 0;
}

void BM_PosCodeKeys(benchmark::State& state, const char* extension, bool newPrices)
{
    test::TestMainFrame frame;
    bench::SetUpImportFrame(frame);
    bench::BenchHost host(frame);
    const std::string byNumber = BenchPath("by-number", extension);
    const std::string byPosCode = BenchPath("by-pos-code", extension);
    const std::string numberFile = BenchPath("by-number", "txt");
    const std::string posCodeFile = BenchPath("by-pos-code", "txt");
    {
        // Both databases hold the file's PLUs as its shift 0 gives them.
        std::remove(byNumber.c_str());
        bench::WritePluImportFile(numberFile, bench::ImportKey::PluNumber);
        CTextImport additions = Definition(numberFile, 2, false);
        additions.m_operation = CTextImport::Additions;
        CVrn3Doc document(host);
        if (!document.OpenDatabase(byNumber) || CTextImport(additions).Import(document, false) != 0) {
            state.SkipWithError("filling the database failed");
            return;
        }
        document.CloseDatabase();
        std::filesystem::copy_file(byNumber, byPosCode, std::filesystem::copy_options::overwrite_existing);
    }
    std::vector<double> reference, measured;
    std::uint32_t shift = 0;
    for (auto _ : state) {
        if (newPrices) ++shift;
        bench::WritePluImportFile(numberFile, bench::ImportKey::PluNumber, shift);
        bench::WritePluImportFile(posCodeFile, bench::ImportKey::PosCode, shift);
        frame.m_events.clear();
        std::vector<std::int32_t> expected, found;
        reference.push_back(TimedImport(host, byNumber, Definition(numberFile, 2, false), expected));
        measured.push_back(TimedImport(host, byPosCode, Definition(posCodeFile, 2, true), found));
        if (found != expected) measured.back() = 0;
    }
    bench::ReportAgainstReference(state, "pos_code_keys", bench::Median(reference), bench::Median(measured),
                                  "an import failed or the POS codes found other PLUs");
}

// The price-change file giving PLU n the unit price 10.00 + n mod 500 cents + `shift`.
std::int32_t NewPrice(std::uint32_t plu, std::uint32_t shift)
{
    return static_cast<std::int32_t>(1000 + plu % 500 + shift);
}

void WritePriceChangeFile(const std::string& path, std::uint32_t shift)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "Plu_No,UnitPrice\r\n";
    char line[32];
    for (std::uint32_t plu = 1; plu <= kPlus; ++plu) {
        const std::int32_t price = NewPrice(plu, shift);
        std::snprintf(line, sizeof line, "%u,%d.%02d\r\n", plu, price / 100, price % 100);
        out << line;
    }
}

// The record store changing every PLU's unit price to the file's in one transaction.
double ReferencePriceChangeSeconds(CPluDatabase& database, std::uint32_t shift, std::vector<std::int32_t>& prices)
{
    CPluDefTb& plus = *database.GetPluTable();
    const double start = bench::ThreadSeconds();
    StoreTransaction transaction(database);
    for (std::uint32_t plu = 1; plu <= kPlus; ++plu)
        if (!plus.ChangePrice(plu, NewPrice(plu, shift), 0, false, false)) return 0;
    const bool committed = transaction.Commit();
    const double seconds = bench::ThreadSeconds() - start;
    prices = SamplePrices(plus);
    return committed ? seconds : 0;
}

void BM_PriceChangeFile(benchmark::State& state, const char* extension)
{
    test::TestMainFrame frame;
    bench::SetUpImportFrame(frame);
    frame.AddFieldDef(FieldDefMap::Plu, 1005).m_decimals = 2;  // "12.34" is 1234
    bench::BenchHost host(frame);
    const std::string referencePath = BenchPath("reference", extension);
    const std::string importPath = BenchPath("import", extension);
    const std::string file = BenchPath("changes", "txt");
    CPluDatabase reference;
    {
        bool filled = bench::CreatePluFile(reference, referencePath);
        if (filled) {
            StoreTransaction transaction(reference);
            for (std::uint32_t plu = 1; filled && plu <= kPlus; ++plu)
                filled = bench::AddPlu(*reference.GetPluTable(), plu, bench::MakeStorePlu);
            filled = filled && transaction.Commit();
        }
        if (!filled || !reference.Close()) {
            state.SkipWithError("filling the database failed");
            return;
        }
        std::filesystem::copy_file(referencePath, importPath, std::filesystem::copy_options::overwrite_existing);
        reference.CreateAllTables();  // an ".mdb" database loads the tables made before it opens
        if (!reference.Open(referencePath)) {
            state.SkipWithError("opening the database failed");
            return;
        }
    }
    CVrn3Doc document(host);
    if (!document.OpenDatabase(importPath)) {
        state.SkipWithError("opening the database failed");
        return;
    }
    const CTextImport changes = Definition(file, kPriceChangeFile, false);
    std::vector<double> referenceSeconds, measured;
    std::uint32_t shift = 0;
    for (auto _ : state) {
        WritePriceChangeFile(file, ++shift);
        frame.m_events.clear();
        std::vector<std::int32_t> expected;
        referenceSeconds.push_back(ReferencePriceChangeSeconds(reference, shift, expected));
        const double start = bench::ThreadSeconds();
        const MessageId result = CTextImport(changes).Import(document, false);
        const double seconds = bench::ThreadSeconds() - start;
        const bool same = SamplePrices(*document.GetPluTable()) == expected;
        measured.push_back(result == 0 && same && frame.m_events.size() >= kPlus ? seconds : 0);
    }
    document.CloseDatabase();
    (void)reference.Close();
    bench::ReportAgainstReference(state, "price_file", bench::Median(referenceSeconds), bench::Median(measured),
                                  "the price-change import failed or changed other prices");
}

BENCHMARK_CAPTURE(BM_PosCodeKeys, pld_new_prices, "pld", true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_PosCodeKeys, pld_unchanged, "pld", false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_PosCodeKeys, mdb_new_prices, "mdb", true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_PosCodeKeys, mdb_unchanged, "mdb", false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_PriceChangeFile, pld, "pld")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_PriceChangeFile, mdb, "mdb")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
