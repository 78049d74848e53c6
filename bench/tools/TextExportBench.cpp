// A text export of a 65,535-PLU table (every PLU field, descriptions line by line, a price zone
// column) in the delimited and the fixed format, from ".pld" and ".mdb" databases, beside a reference
// that writes the same fields of the same rows with std::to_chars into a buffered file in the same
// run. The goal: the export takes no more than twice the reference (medians of the iterations).
#include "AgainstReference.h"
#include "BenchDocumentHost.h"
#include "BenchFiles.h"
#include "PluBenchFiles.h"
#include "app/Vrn3Doc.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluLayout.h"
#include "support/TestMainFrame.h"
#include "tools/TextExport.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace varnel;

constexpr std::uint32_t kPlus = 65535;
constexpr std::size_t kReferenceBuffer = 1 << 16;

std::string BenchPath(const char* extension) { return bench::BenchPath("text-export-bench", extension); }

// The same PLUs, each with a three-line description, in both kinds of file, made once.
void MakeFiles()
{
    static const bool removesExport = [] {
        bench::RemoveAtExit(BenchPath("txt"));
        return true;
    }();
    (void)removesExport;
    bench::MakePluFiles(BenchPath("pld"), BenchPath("mdb"), kPlus, [](std::uint32_t plu) {
        return "\x1B"
               "C2Item " +
               std::to_string(plu) +
               "\x1B"
               "C1Fresh today\x1B"
               "C3"
               "Keep cool";
    });
}

// A frame that defines every PLU field, so every field is exported.
void DefineEveryField(test::TestMainFrame& frame)
{
    frame.m_setup.m_onlineComms = 0;
    for (const ColumnDef& column : kPluColumns)
        if (column.fieldNo != 0) frame.AddFieldDef(FieldDefMap::Plu, column.fieldNo);
}

// The reference: each field of each row read from its place and written with std::to_chars (texts
// copied) into a file written a buffer at a time.
double ReferenceSeconds(CPluDefTb& plus, const std::string& path)
{
    const auto start = bench::Clock::now();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::vector<char> buffer(kReferenceBuffer * 2);
    std::size_t used = 0;
    KeyCursor cursor = 0;
    while (const CDBRecord* row = plus.PeekNextRecord(cursor)) {
        for (const DBFieldDef& field : plus.GetFields()) {
            const std::span<const std::uint8_t> bytes = row->FieldSpan(field);
            char* out = buffer.data() + used;
            if (field.m_daoType == DaoText || field.m_daoType == DaoLongBinary) {
                const std::size_t length = strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size());
                const std::size_t room = std::min(length, buffer.size() - used - 64);
                std::memcpy(out, bytes.data(), room);
                used += room;
            } else {
                std::int64_t value = 0;
                if (field.m_offset == DBFieldDef::kKeyOffset) {
                    value = row->GetKey();
                } else if (bytes.size() >= field.m_size && field.m_size <= sizeof(std::int32_t)) {
                    std::int32_t word = 0;
                    std::memcpy(&word, bytes.data(), field.m_size);
                    value = field.m_size == 1   ? static_cast<std::uint8_t>(word)
                            : field.m_size == 2 ? static_cast<std::int16_t>(word)
                                                : word;
                }
                used = static_cast<std::size_t>(std::to_chars(out, out + 24, value).ptr - buffer.data());
            }
            buffer[used++] = ',';
        }
        buffer[used++] = '\r';
        buffer[used++] = '\n';
        if (used >= kReferenceBuffer) {
            std::fwrite(buffer.data(), 1, used, file);
            used = 0;
        }
    }
    std::fwrite(buffer.data(), 1, used, file);
    const bool closed = std::fclose(file) == 0;
    return closed ? bench::SecondsSince(start) : 0;
}

void BM_TextExport(benchmark::State& state, const char* extension, std::uint16_t format)
{
    test::TestMainFrame frame;
    DefineEveryField(frame);
    MakeFiles();
    bench::BenchHost host(frame);
    CVrn3Doc document(host);
    if (!document.OpenDatabase(BenchPath(extension))) {
        state.SkipWithError("open failed");
        return;
    }
    CTextExport definition;
    definition.m_format = format;
    definition.m_selectAtRunTime = 0;
    definition.m_filePath = BenchPath("txt");
    definition.m_descFormat = 1;
    definition.m_includePriceZone = 1;
    // The medians of the iterations: one slow write on a busy machine does not decide the figure.
    std::vector<double> references;
    std::vector<double> measured;
    for (auto _ : state) {
        references.push_back(ReferenceSeconds(*document.GetPluTable(), BenchPath("txt")));
        const auto start = bench::Clock::now();
        const MessageId result = definition.ExportTable(document, false);
        // Rows too wide for the fixed columns are left out by design; either way the file is written.
        measured.push_back(result == 0 || result == 61333 ? bench::SecondsSince(start) : 0);
    }
    bench::ReportAgainstReference(state, "export", bench::MedianOfAll(references), bench::MedianOfAll(measured),
                                  "export failed");
}

BENCHMARK_CAPTURE(BM_TextExport, pld_delimited, "pld", CTextExport::CommaDelimited)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
BENCHMARK_CAPTURE(BM_TextExport, pld_fixed, "pld", CTextExport::SeAsia)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(BM_TextExport, mdb_delimited, "mdb", CTextExport::CommaDelimited)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
BENCHMARK_CAPTURE(BM_TextExport, mdb_fixed, "mdb", CTextExport::SeAsia)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
