// The host-file imports of 50,000 PLUs into empty ".pld" and ".mdb" databases, each beside reading the
// same lines plainly and adding the same finished PLU rows through the record store in one
// transaction (the rows read out of the import's database first). Goal: at most twice.
// - An "HPLU" file: for each PLU a 'P' record, two 'N' description lines and one 'I' ingredient line.
// - A numbered-record file: for each PLU a type 1 record with two description lines; the import also
//   writes "PLUSEND.GEN" for the other maker's scales.
#include "AgainstReference.h"
#include "BenchDocumentHost.h"
#include "BenchFiles.h"
#include "app/Vrn3Doc.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/store/StoreTransaction.h"
#include "support/RecordingDocument.h"
#include "support/TestMainFrame.h"
#include "tools/LineFile.h"
#include "tools/TextImpFSAuck.h"
#include "tools/TextImpProg.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace varnel;

// The number of PLUs written to each file, and the exact row count the import's table must reach
// before its time counts.
constexpr std::uint32_t kPlus = 50000;

// Starts from `length` blanks with `kind` at offset 0, then writes each field at its offset; a
// field at offset 0 overwrites `kind`. A field running past the end lengthens the string, so
// substr cuts it back. Example: Fixed('N', 13, {{1, "000007"}, {7, "01"}}) gives "N00000701"
// followed by four blanks.
std::string Fixed(char kind, std::size_t length, const std::map<std::size_t, std::string>& fields)
{
    std::string line(length, ' ');
    line[0] = kind;
    for (const auto& [offset, text] : fields) line.replace(offset, text.size(), text);
    return line.substr(0, length);
}

// Zero-pads `value` to `width` digits, so Digits(7, 6) is "000007". The 16-byte buffer holds any
// 32-bit value at the widths used here.
std::string Digits(std::uint32_t value, int width)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*u", width, value);
    return text;
}

// Writes the header `first` and then each PLU from 1 to kPlus through `writePlu`. The file is
// truncated on opening and registered for removal when the program exits.
std::string WriteFile(const char* name, const std::function<void(std::ofstream&, std::uint32_t)>& writePlu,
                      const std::string& first)
{
    std::string path = bench::BenchPath(name, "txt");
    bench::RemoveAtExit(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << first;
    for (std::uint32_t plu = 1; plu <= kPlus; ++plu) writePlu(out, plu);
    return path;
}

// The static means the file is written once per process and shared by the ".pld" and ".mdb" runs.
const std::string& HostPluFile()
{
    static const std::string path = WriteFile("host-bench-hplu", [](std::ofstream& out, std::uint32_t plu) {
        out << Fixed('P', 110, {{1, Digits(plu, 6)}, {7, "BEEF MINCE " + Digits(plu, 6)}, {25, "012"}, {28, "003"},
                                {35, "0001"}, {43, "001250"}, {59, "005"}, {62, "007"}, {65, "000"},
                                {101, Digits(100 + plu % 900, 6)}, {107, "F"}, {108, "00"}})
            << "\r\n"
            << Fixed('N', 13, {{1, Digits(plu, 6)}, {7, "01"}}) << "Beef mince of item " << plu << "\r\n"
            << Fixed('N', 13, {{1, Digits(plu, 6)}, {7, "02"}}) << "premium, lean and fresh\r\n"
            << Fixed('I', 13, {{1, Digits(plu, 6)}}) << "Beef 100%, no additives\r\n";
    }, "HPLU 2024\r\n");
    return path;
}

const std::string& NumberedFile()
{
    // The "001" field at offset 0 replaces the '0' kind byte. The file has no header line.
    static const std::string path = WriteFile("host-bench-numbered", [](std::ofstream& out, std::uint32_t plu) {
        std::string line = Fixed('0', 640, {{0, "001"}, {6, Digits(plu, 5)}, {31, "Chicken breast " + std::to_string(plu)},
                                            {57, "free range"}, {161, "007"}, {167, "W"}, {169, "Y"}});
        out << line << "\r\n";
    }, "");
    return path;
}

// Every line read plainly, then the PLU rows added to an empty database at `path` in one transaction.
double ReferenceSeconds(const std::string& file, const std::vector<std::unique_ptr<CPluDefRec>>& rows,
                        const std::string& path)
{
    // Removing any earlier file lets Create start from an empty database.
    std::remove(path.c_str());
    CPluDatabase database;
    database.CreateAllTables();
    // Returning 0 marks a failure, here and at each later early return.
    if (!database.Create(path) || !database.Open(path)) return 0;
    CPluDefTb& plus = *database.GetPluTable();
    // The clock starts after the database is created, just as the import's clock starts after
    // OpenDatabase.
    const auto start = bench::Clock::now();
    CLineFile lines(RealFileSystem());
    if (!lines.Open(file)) return 0;
    std::size_t bytes = 0;
    while (const std::optional<std::string_view> line = lines.ReadLine()) bytes += line->size();
    // Keeps the read from being optimized away, since its only result is this byte count.
    benchmark::DoNotOptimize(bytes);
    StoreTransaction transaction(database);
    for (const auto& row : rows) {
        // Each row is copied because AddPlu takes ownership of the record, and `rows` must stay
        // intact for later iterations.
        auto copy = std::make_unique<CPluDefRec>();
        copy->CopyDataFrom(*row);
        // The size is taken before `copy` is moved into AddPlu.
        const std::uint16_t size = copy->CalcDataSize();
        if (!plus.AddPlu(row->GetKey(), size, std::move(copy))) return 0;
    }
    // One commit covers all kPlus adds. The seconds count only if the commit succeeds and the
    // database then closes.
    const bool committed = transaction.Commit();
    const double seconds = bench::SecondsSince(start);
    return committed && database.Close() ? seconds : 0;
}

template <class Importer>
void BM_HostImport(benchmark::State& state, const char* extension, const std::string& (*file)(),
                   MessageId (Importer::*run)(CVrn3Doc&, const std::string&, bool))
{
    test::TestMainFrame frame;
    // Setting m_maxPluNo to 99999 admits every PLU number up to kPlus.
    frame.m_setup.m_onlineComms = 0;
    frame.m_setup.m_maxPluNo = 99999;
    // The numbered records' POS codes are 6 digits: at the default width "PLUSEND.GEN" would refuse them all.
    frame.AddFieldDef(FieldDefMap::Plu, 1026).m_width = 6;
    // "PLUSEND.GEN" goes to a folder of this run's own.
    frame.m_scaleDataDirectory = bench::BenchPath("host-bench-data", "dir");
    // The directory must exist before the importer writes into it.
    std::filesystem::create_directories(frame.m_scaleDataDirectory);
    bench::BenchHost host(frame);
    const std::string name = std::string("host-bench-") + extension;
    const std::string database = bench::BenchPath(name.c_str(), extension);
    const std::string reference = bench::BenchPath((name + "-reference").c_str(), extension);
    bench::RemoveAtExit(database);
    bench::RemoveAtExit(reference);
    const std::string& input = file();
    for (auto _ : state) {
        // Each iteration removes the database so that the import starts from an empty one.
        std::remove(database.c_str());
        std::vector<std::unique_ptr<CPluDefRec>> rows;
        double measured = 0;
        {
            CVrn3Doc document(host);
            // If the database fails to open, the loop is left and no further iterations run.
            if (!document.OpenDatabase(database)) break;
            test::RecordingDocument sends(frame);
            Importer importer;
            // The importer's sends go to the recording document.
            importer.SendTo(&sends);
            frame.m_document = &document;
            const auto start = bench::Clock::now();
            const MessageId result = (importer.*run)(document, input, false);
            // The time counts only when the import returns 0 and the table holds exactly kPlus
            // rows; otherwise it stays 0.
            measured = result == 0 && document.GetPluTable()->GetRecordCount() == kPlus ? bench::SecondsSince(start) : 0;
            KeyCursor cursor = 0;
            // Walks the table from cursor 0 until PeekNextRecord yields nothing or a record that
            // is not a CPluDefRec. The key is set apart from the copied data.
            while (const auto* row = dynamic_cast<const CPluDefRec*>(document.GetPluTable()->PeekNextRecord(cursor))) {
                rows.push_back(std::make_unique<CPluDefRec>());
                rows.back()->CopyDataFrom(*row);
                rows.back()->SetKey(row->GetKey());
            }
            frame.m_document = nullptr;
            document.CloseDatabase();
        }
        // The reference runs only after the import's document has closed, and it writes its own
        // database file.
        bench::ReportAgainstReference(state, "import", ReferenceSeconds(input, rows, reference), measured,
                                      "import failed");
    }
    // Removes the folder, including any "PLUSEND.GEN" the numbered import wrote.
    std::filesystem::remove_all(frame.m_scaleDataDirectory);
}

void BM_HostPluFile(benchmark::State& state, const char* extension)
{
    BM_HostImport<CTextImpFSAuck>(state, extension, &HostPluFile, &CTextImpFSAuck::ImportHostFile);
}

void BM_NumberedRecordFile(benchmark::State& state, const char* extension)
{
    BM_HostImport<CTextImpProg>(state, extension, &NumberedFile, &CTextImpProg::ImportHostFile);
}

// Four benchmarks cover each file type into each database type, with times reported in
// milliseconds.
BENCHMARK_CAPTURE(BM_HostPluFile, pld, "pld")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostPluFile, mdb, "mdb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NumberedRecordFile, pld, "pld")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NumberedRecordFile, mdb, "mdb")->Unit(benchmark::kMillisecond);

}  // namespace
