// A host file of 65,535 PLUs with ten description columns (about 40 MB): each line reader with its
// field cutter against a plain buffered read that finds the line ends with memchr (goal: at most 2
// times), and laying out every description against a plain loop that copies the same bytes and adds
// a width per byte from a 256-entry table (goal: at most 3 times). Both sides are timed in the
// thread's processor time (the reads' copies included), which other programs on a busy machine
// disturb less than the wall clock.
#include "AgainstReference.h"
#include "BenchFiles.h"

#include "db/text/ScaleFontList.h"
#include "db/text/WrapDescText.h"
#include "tools/FieldCutters.h"
#include "tools/LineFile.h"
#include "tools/TextImportLineReader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace varnel {
namespace {

using bench::ThreadSeconds;

constexpr std::uint32_t kPlus = 65535;
constexpr int kDescColumns = 10;
constexpr std::string_view kWords[] = {"Beef",    "rump",  "steak", "(aged",  "21",    "days),", "sliced",
                                       "thin,",   "value", "pack",  "Pork",   "loin",  "chops",  "free",
                                       "range),", "lamb",  "shank", "marinated,", "fresh", "local"};

const std::string& HostFile()
{
    static const std::string path = [] {
        std::string file = bench::BenchPath("host-text", "txt");
        bench::RemoveAtExit(file);
        std::FILE* out = std::fopen(file.c_str(), "wb");
        std::string line;
        for (std::uint32_t plu = 1; out != nullptr && plu <= kPlus; ++plu) {
            line = std::to_string(plu) + "," + std::to_string(100 + plu % 9000) + "." + std::to_string(plu % 100);
            for (int column = 0; column < kDescColumns; ++column) {
                // About 55 bytes of words, with the blanks, commas and parentheses the layout breaks at.
                const std::size_t start = line.size();
                line += ",\"";
                for (std::size_t word = 0; line.size() - start < 55; ++word)
                    line.append(kWords[(plu + word * 7 + static_cast<std::size_t>(column)) % std::size(kWords)]).append(" ");
                line += "\"";
            }
            line += "\r\n";
            std::fwrite(line.data(), 1, line.size(), out);
        }
        if (out != nullptr) std::fclose(out);
        return file;
    }();
    return path;
}

// The reference: the file read in 16 KB blocks and its lines counted with memchr.
double PlainRead(std::size_t& lines)
{
    const double start = ThreadSeconds();
    std::FILE* in = std::fopen(HostFile().c_str(), "rb");
    if (in == nullptr) return -1;
    std::vector<char> buffer(16384);
    lines = 0;
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;)
        for (const char* p = buffer.data(); (p = static_cast<const char*>(std::memchr(p, '\n', got - static_cast<std::size_t>(p - buffer.data())))) != nullptr; ++p)
            ++lines;
    std::fclose(in);
    return ThreadSeconds() - start;
}

// Times `read`, which counts the lines it reads and says whether it reached the file's end, beside
// the reference.
template <class Read>
void AgainstPlainRead(benchmark::State& state, const char* name, Read read)
{
    double reference = 0;
    double measured = 0;
    std::size_t lines = 0;
    for (auto _ : state) {
        reference = PlainRead(lines);
        lines = 0;
        const double start = ThreadSeconds();
        measured = read(lines) ? ThreadSeconds() - start : -1;
        state.SetIterationTime(std::max(measured, 0.0));
    }
    if (lines != kPlus) state.SkipWithError("the lines read are not the file's");
    bench::ReportAgainstReference(state, name, reference, measured, "a read failed");
}

void LineFileWithSplitFields(benchmark::State& state)
{
    AgainstPlainRead(state, "line_file", [](std::size_t& lines) {
        CLineFile file(RealFileSystem());
        std::vector<std::string_view> fields;
        std::size_t count = 0;
        if (!file.Open(HostFile())) return false;
        while (const auto line = file.ReadLine()) {
            SplitFields(*line, fields, true, CharRule{});
            count += fields.size();
            ++lines;
        }
        benchmark::DoNotOptimize(count);
        return file.GetState() == CLineFile::State::EndOfFile;
    });
}

void ImportReaderWithNextToken(benchmark::State& state)
{
    AgainstPlainRead(state, "import_reader", [](std::size_t& lines) {
        auto file = RealFileSystem().Open(HostFile(), FileAccess::Read);
        if (!file) return false;
        TextImportLineReader reader;
        std::string line;
        std::size_t count = 0;
        ImportLineRead read;
        while ((read = reader.ReadLine(*file.Value(), line, TextImportLineReader::kMaxLine, CharRule{})) ==
               ImportLineRead::Line) {
            TokenCursor rest(line);
            while (NextToken(rest, ',', CharRule{})) ++count;
            ++lines;
        }
        benchmark::DoNotOptimize(count);
        return read == ImportLineRead::EndOfFile;
    });
}

// Every description column of the file, as the importers hand them to the layout.
std::vector<std::string> Descriptions()
{
    std::vector<std::string> descriptions;
    CLineFile file(RealFileSystem());
    std::vector<std::string_view> fields;
    if (!file.Open(HostFile())) return descriptions;
    while (const auto line = file.ReadLine())
        if (SplitFields(*line, fields, true, CharRule{}) && fields.size() > 2)
            for (std::size_t field = 2; field < fields.size(); ++field) descriptions.emplace_back(fields[field]);
    return descriptions;
}

void LayOutEveryDescription(benchmark::State& state)
{
    const std::vector<std::string> descriptions = Descriptions();
    CGeneralSetup setup;
    const TextRules text = TextRules::Of(setup, true);
    const CScaleFontList fonts = ScaleFontListOf(setup);
    const DescLayoutRules rules{text, fonts, setup.m_labelWidth60mmDots};
    std::array<std::uint16_t, 256> widths{};
    for (std::size_t ch = 0; ch < widths.size(); ++ch) widths[ch] = CharDotWidth('1', static_cast<std::uint8_t>(ch));
    std::vector<char> out(2050);
    double reference = 0;
    double measured = 0;
    for (auto _ : state) {
        double start = ThreadSeconds();
        std::uint64_t total = 0;
        for (const std::string& desc : descriptions) {
            std::memcpy(out.data(), desc.data(), desc.size());
            for (const char c : desc) total += widths[static_cast<std::uint8_t>(c)];
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::DoNotOptimize(total);
        reference = ThreadSeconds() - start;
        start = ThreadSeconds();
        std::size_t bytes = 0;
        for (const std::string& desc : descriptions) bytes += WrapDescText('1', 60, out.size(), out, desc, rules);
        benchmark::DoNotOptimize(bytes);
        measured = ThreadSeconds() - start;
        state.SetIterationTime(measured);
    }
    if (descriptions.size() != std::size_t{kPlus} * kDescColumns) state.SkipWithError("the descriptions are not the file's");
    bench::ReportAgainstReference(state, "layout", reference, measured, "no descriptions");
}

}  // namespace
}  // namespace varnel

BENCHMARK(varnel::LineFileWithSplitFields)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(varnel::ImportReaderWithNextToken)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(varnel::LayOutEveryDescription)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kMillisecond);
