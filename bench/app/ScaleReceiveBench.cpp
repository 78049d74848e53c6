// 65,535 PLUs received from a family-0 scale simulator on loopback TCP into a database of each kind:
// the link's worker takes the transfer, then the link hands the packets to the document on the window's
// thread (FinishReceive), which is timed alone; beside it, one bulk operation storing the same packets
// through the PLU table. The goal: the receive's store costs at most 1.3 times the bulk operation. The
// counters give the medians of both times over a few rounds, their ratio, and the syncs of each: the
// receive commits every few thousand records, never once per record.
#include "AgainstReference.h"
#include "BenchDocumentHost.h"
#include "PluBenchFiles.h"
#include "RealScaleLine.h"
#include "RecordingWindow.h"
#include "ScaleSimulator.h"
#include "comms/idenq/IdEnqSocketLink.h"
#include "comms/idenq/LinkScale.h"
#include "db/store/StoreTransaction.h"
#include "platform/Pinger.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/StoreFaults.h"
#include "support/TestMainFrame.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace varnel;
using namespace varnel::test;

constexpr std::uint32_t kPlus = 65535;
constexpr std::uint16_t kPluTable = 2;
constexpr int kRounds = 5;

class AnswerAlways final : public IPinger {
public:
    Result<bool> PingHost(std::string_view) override { return true; }
};

// Until every link's worker waits for its next request.
bool WaitUntilIdle(const CIdEnqLinkList& links)
{
    const auto guard = SystemClock().MonotonicNow() + std::chrono::seconds(120);
    for (const auto& link : links.GetLinks())
        if (!link->WaitWorkerIdle(SystemClock(), guard)) return false;
    return true;
}

void BM_ReceivePlus(benchmark::State& state)
{
    const bool mdb = state.range(0) != 0;
    // The fields and fonts the PLU records of family 0 need.
    TestMainFrame frame;
    frame.m_setup.m_onlineComms = 1;
    frame.m_setup.m_usePing = 0;
    frame.AddFieldDef(FieldDefMap::Plu, 1014).m_width = 3;
    frame.AddFieldDef(FieldDefMap::Plu, 1015).m_width = 2;
    frame.SelectScaleFontSet();
    const std::string pld = bench::BenchPath("scale-receive-bench", "pld");
    const std::string mdbPath = bench::BenchPath("scale-receive-bench", "mdb");
    bench::MakePluFiles(pld, mdbPath, kPlus, [](std::uint32_t plu) { return "Item " + std::to_string(plu); });
    FaultInjectingFileSystem fs;
    StoreFaults faults(fs, mdb ? "mdb" : "pld");
    bench::BenchHost host(frame);
    TcpScaleLine line(nullptr);
    ScaleSimulator scale(line, {1});
    scale.Start();
    AnswerAlways pinger;
    auto made = std::make_unique<CIdEnqSocketLink>(SystemClock(), RealFileSystem(), pinger);
    made->m_linkId = 1;
    made->m_enabled = true;
    made->m_address = {127, 0, 0, 1};
    made->m_port = line.Port();
    auto scaleSettings = std::make_unique<CLinkScale>();
    scaleSettings->m_scaleNo = 11;
    scaleSettings->m_machineNo = 1;
    scaleSettings->m_scaleType = 0;
    scaleSettings->m_enabled = true;
    made->m_scales.push_back(std::move(scaleSettings));
    CIdEnqLink& link = *made;
    CIdEnqLinkList& links = host.GetLinks();
    links.Add(std::move(made));
    CVrn3Doc document(host, fs);
    frame.m_document = &document;
    if (!document.OpenDatabase(mdb ? mdbPath : pld)) {
        state.SkipWithError("open failed");
        return;
    }
    if (!links.StartLinks(&document, host.GetLinkRoles(), false) || !WaitUntilIdle(links)) {
        state.SkipWithError("the link did not start");
        return;
    }
    // The scale answers a PLU request with what it was sent: every PLU of the database.
    {
        RecordingWindow window;
        links.QueueJob(nullptr, {CSendDataLog(SendRecords, kPluTable, 1, kPlus)}, &window);
        if (!window.WaitFor(CIdEnqLink::ResultDone) || !WaitUntilIdle(links) || scale.Packets(1).size() != kPlus) {
            state.SkipWithError("the PLUs did not reach the scale");
            return;
        }
    }
    const std::vector<Bytes> packets = scale.Packets(1);
    scale.SetReply(ToBytes("50000000"), packets);
    CLinkScale& from = *link.m_scales.front();
    CObjDatabase& database = document.GetDatabase();
    CPluDefTb& plus = *document.GetPluTable();

    // The machine may be shared: each round receives and then stores the same packets in bulk, so both
    // see the same load, and the counters are the medians of the rounds.
    for (auto _ : state) {
        std::vector<double> receives;
        std::vector<double> references;
        for (int round = 0; round < kRounds; ++round) {
            RecordingWindow window;
            links.ReceiveData(nullptr, 0, &window);
            if (!window.WaitFor(CIdEnqLink::ResultReceiveDone) || !WaitUntilIdle(links)) {
                state.SkipWithError("the receive did not end");
                return;
            }
            const std::uint64_t receiveSyncs = faults.Syncs();
            auto start = bench::Clock::now();
            const bool received = link.FinishReceive() == 0;
            receives.push_back(received ? bench::SecondsSince(start) : 0);
            state.counters["receive_syncs"] = static_cast<double>(faults.Syncs() - receiveSyncs);

            const std::uint64_t referenceSyncs = faults.Syncs();
            start = bench::Clock::now();
            const bool stored = StoreAsOneOperation(database, [&] {
                for (const Bytes& packet : packets)
                    if (!plus.ReceiveScaleRecord(from, packet)) return false;
                return true;
            });
            references.push_back(stored ? bench::SecondsSince(start) : 0);
            state.counters["reference_syncs"] = static_cast<double>(faults.Syncs() - referenceSyncs);
        }
        bench::ReportAgainstReference(state, "receive", bench::MedianOfAll(references), bench::MedianOfAll(receives),
                                      "the PLUs were not stored");
    }
    (void)links.StopLinks(false);
    document.CloseDatabase();
    frame.m_document = nullptr;
}

BENCHMARK(BM_ReceivePlus)->ArgName("mdb")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
