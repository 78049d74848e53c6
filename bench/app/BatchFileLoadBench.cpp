// Loading a batch file of 65,535 PLU records in four department sections into the batch list (a
// department current: each section copied into its part file, its records listed) beside its
// reference measured in the same run: the same bytes read whole and written to one other file. The
// time shown is the load's; counters give the reference's and the load's seconds and their ratio
// (medians of the iterations; the goal is at most 1.5: reading the chunks costs little beside moving
// their bytes).
#include "AgainstReference.h"
#include "BenchDocumentHost.h"
#include "BenchFiles.h"
#include "app/BatchFileList.h"
#include "db/plu/UnbuiltTable.h"
#include "db/store/BatchJournalFormat.h"
#include "settings/MasterScale.h"
#include "settings/MasterScaleList.h"
#include "support/TestMainFrame.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace varnel;

constexpr std::uint32_t kPlus = 65535;
constexpr std::size_t kRecordBytes = 400;  // about a PLU row with a few description lines
const char* const kDepartments[] = {"Deli", "Bakery", "Butchery", "Produce"};

// The batch file, made once for the run: its PLUs shared out over the four departments in turn.
const std::string& BatchFile(std::uint16_t version)
{
    static const std::string path = [version] {
        std::string made = bench::BenchPath("batch-load", "bch");
        bench::RemoveAtExit(made);
        std::vector<std::uint8_t> bytes = EncodeBatchVersion(version);
        CByteRowRecord record(kRecordBytes);
        const std::uint32_t perSection = (kPlus + 3) / 4;
        for (std::uint32_t number = 1; number <= kPlus; ++number) {
            if ((number - 1) % perSection == 0) {
                const auto chunk = EncodeDepartmentChunk(kDepartments[(number - 1) / perSection], "/srv/shop.pld");
                bytes.insert(bytes.end(), chunk->begin(), chunk->end());
            }
            std::fill_n(record.GetData(), kRecordBytes, static_cast<std::uint8_t>(number));
            record.SetHeader(2, kRecordBytes, kRecordBytes, number);
            const std::vector<std::uint8_t> chunk = EncodeRecordChunk(kBatchAdded, record);
            bytes.insert(bytes.end(), chunk.begin(), chunk.end());
        }
        std::ofstream(made, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return made;
    }();
    return path;
}

// The file's bytes read whole and written to another file.
double CopySeconds(const std::string& from, const std::string& to)
{
    const bench::Clock::time_point start = bench::Clock::now();
    std::ifstream in(from, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    const double seconds = bench::SecondsSince(start);
    std::remove(to.c_str());
    return out ? seconds : 0;
}

void BM_BatchFileLoad(benchmark::State& state)
{
    static test::TestMainFrame frame;
    bench::BenchHost host(frame);
    CVrn3Doc document(host);
    CMasterScaleList departments;
    for (std::uint16_t id = 1; id <= 4; ++id) {
        auto department = std::make_unique<CMasterScale>();
        department->m_id = id;
        department->m_name = kDepartments[id - 1];
        departments.Add(std::move(department));
    }
    departments.SetCurrent(1);
    const std::string& path = BatchFile(CObjDatabase::kPluDatabaseVersion);
    const std::string copy = bench::BenchPath("batch-copy", "bch");
    CBatchFileList list({document, departments, frame, RealFileSystem()});
    // The medians of the iterations: one slow write on a busy machine does not decide the figure.
    std::vector<double> references;
    std::vector<double> measured;
    for (auto _ : state) {
        references.push_back(CopySeconds(path, copy));
        const bench::Clock::time_point start = bench::Clock::now();
        const bool loaded = list.LoadBatchFile(path, true) && list.Sections().size() == 4;
        measured.push_back(loaded ? bench::SecondsSince(start) : 0);
        state.SetIterationTime(measured.back());
        list.FreeBatchList();
    }
    bench::ReportAgainstReference(state, "load", bench::MedianOfAll(references), bench::MedianOfAll(measured),
                                  "the batch file did not load");
}
BENCHMARK(BM_BatchFileLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
