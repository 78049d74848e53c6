// The socket and serial links driven by the link manager against simulated scales on loopback TCP and
// UDP and on pseudo-terminals; the socket link's own opening rules and archive form.
#include "LinkTestData.h"
#include "LinkWaits.h"
#include "PeerSocket.h"
#include "RecordingWindow.h"
#include "SimulatedSite.h"
#include "comms/dialogs/LinkMessages.h"
#include "comms/manager/IdEnqLinkList.h"
#include "platform/Archive.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <future>
#include <thread>

namespace varnel::test {
namespace {

// Result each link reports to the window when its job ends; the Site tests wait for it twice, once
// per link.
constexpr std::uint32_t kDone = CIdEnqLink::ResultDone;

// Builds the packets a scale should hold, one ScaleRecordOf per key in the given order, all with
// the same kind and body; Records('P', {1, 3, 17}) gives three packets for keys 1, 3 and 17, each
// with the body "row".
std::vector<Bytes> Records(char kind, std::initializer_list<std::uint32_t> keys, std::string_view body = "row")
{
    std::vector<Bytes> records;
    for (const std::uint32_t key : keys) records.push_back(ScaleRecordOf(kind, key, body));
    return records;
}

class Site : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override
    {
        // Rows 1, 3, 17 and 42 go into table 2. A send of keys 1 to 20 picks the first three,
        // which is what the send test expects.
        document.m_database.Table(2).AddRows({1, 3, 17, 42});
        for (std::uint16_t i = 0; i < 2; ++i) {
            // Each scale gets the address of its own clock, and its link gets the same clock. A
            // scale and its link share time, while the two pairs stay apart.
            scales.push_back(std::make_unique<SimulatedScale>(GetParam(), &linkClocks[i]));
            // Link numbers 1 and 2 carry scale numbers 11 and 12, which is why the tests use
            // FindLink(1) and FindScale(11) for the first pair.
            auto link = scales.back()->MakeLink(static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(11 + i),
                                                linkClocks[i], pinger);
            link->m_logging = true;
            // Each link traces to its own file, link1.log or link2.log, inside the temporary
            // directory.
            link->m_logFile = dir.File("link" + std::to_string(i + 1) + ".log");
            links.Add(std::move(link));
        }
        // A failed start is recorded but does not end SetUp, so the idle wait below still runs.
        EXPECT_TRUE(links.StartLinks(&document, LinkRoles::Of(frame), false));
        // The start polls every scale first.
        ASSERT_TRUE(WaitUntilIdle(links));
    }
    // Stops every link after each test, before the fixture's members are destroyed.
    void TearDown() override { links.StopLinks(false); }

    TestMainFrame frame;
    LinkTestDocument document{frame};
    // The list's own clock, kept apart from the two per-link clocks.
    FakeClock clock;
    // Each link and its scale keep their own time (see SimulatedScale).
    std::array<FakeClock, 2> linkClocks;
    ScriptedPinger pinger;
    TempDir dir;
    std::vector<std::unique_ptr<SimulatedScale>> scales;
    // Declared after the clock and the scales, so it is built after them and destroyed before
    // them.
    CIdEnqLinkList links{clock, RealFileSystem()};
    // Collects the result messages of the queued jobs; the tests wait on it for one result per
    // link.
    RecordingWindow window;
};

TEST_P(Site, ASendReachesTheScalesOfEveryLinkAndEmptiesTheirQueues)
{
    // Sends table 2's keys 1 to 20 to every link through a null scale list. Each link ends with
    // three records, six in all, as CountJobRecords shows.
    links.QueueJob(nullptr, {CSendDataLog(SendRecords, 2, 1, 20)}, &window);
    ASSERT_TRUE(window.WaitFor(kDone, 2));
    for (const auto& scale : scales) EXPECT_EQ(scale->Sim().Packets(1), Records('P', {1, 3, 17}));
    EXPECT_FALSE(links.IsDataWaiting(nullptr));
    EXPECT_EQ(links.CountJobRecords(nullptr), 6u);
    EXPECT_TRUE(links.IsAnyScaleOnline(0));
}

TEST_P(Site, AScaleThatDoesNotAnswerTimesOutAndKeepsItsJobsWhileTheOtherGetsThem)
{
    // Scale 11, behind link 1, stops answering.
    scales[0]->Sim().SetFaults([](ScaleFaults& faults) { faults.offline = true; });
    // Queues key deletes 5 and 6 from table 2. Delete packets carry an empty body, hence Records
    // with "".
    links.QueueJob(nullptr, {CSendDataLog(SendKeyDeletes, 2, 5, 6)}, &window);
    ASSERT_TRUE(window.WaitFor(kDone, 2));
    EXPECT_EQ(scales[1]->Sim().Packets(1), Records('D', {5, 6}, ""));
    EXPECT_TRUE(scales[0]->Sim().Packets(1).empty());
    // Link 1 keeps its job: its scale's last result is the time-out, it is the one offline scale
    // and the one with data waiting, and the unsent-data text lists its name after " - " on a new
    // line.
    EXPECT_EQ(links.FindScale(11)->GetLastResult(), kMsgCommsTimedOut);
    EXPECT_EQ(links.CountOfflineScales(nullptr), 1u);
    EXPECT_EQ(links.CountScalesWithDataWaiting(nullptr), 1u);
    EXPECT_EQ(links.GetUnsentDataText(), "\n - " + links.FindLink(1)->m_name);

    // Back on line, the resend delivers what waited; the link with nothing queued has nothing to do.
    scales[0]->Sim().SetFaults([](ScaleFaults&) {});
    RecordingWindow resend;
    // A new window, so the results counted are only those of the resend.
    links.SendUnsentData(nullptr, &resend);
    ASSERT_TRUE(resend.WaitFor(kDone, 2));
    EXPECT_EQ(scales[0]->Sim().Packets(1), Records('D', {5, 6}, ""));
    // Link 2 had nothing queued, so the resend leaves it without a comms error.
    EXPECT_EQ(links.FindLink(2)->GetCommsError(), 0u);
    EXPECT_FALSE(links.IsDataWaiting(nullptr));
}

TEST_P(Site, AReceiveCollectsWhatTheScalesSendBack)
{
    // Both scales answer the receive with the same header and two records.
    for (const auto& scale : scales) scale->Sim().SetReply(ToBytes("50000000"), {ToBytes("plu 1"), ToBytes("plu 2")});
    links.ReceiveData(nullptr, 0, &window);
    ASSERT_TRUE(window.WaitFor(CIdEnqLink::ResultReceiveDone, 2));
    for (const auto& link : links.GetLinks()) {
        // FinishReceive must return 0 for every link before the stored records are checked; the
        // link's name is printed if one fails.
        ASSERT_EQ(link->FinishReceive(), 0u) << link->m_name;
    }
    // Two records from each of the two scales, stored link by link: index 0 is scale 11's first
    // record, index 3 is scale 12's last.
    ASSERT_EQ(document.m_stored.size(), 4u);
    EXPECT_EQ(document.m_stored[0], (LinkTestDocument::Stored{0, 11, ToBytes("plu 1")}));
    EXPECT_EQ(document.m_stored[3], (LinkTestDocument::Stored{0, 12, ToBytes("plu 2")}));
}

TEST_P(Site, CancelEndsTheSendUnderWayAndTheRestStaysQueued)
{
    // The user cancels while the scale holds back its answer to the second frame.
    std::promise<void> reached;
    std::promise<void> cancelled;
    // Shared, so the callback holds its own copy and can wait on it from the thread that sends the
    // frames.
    std::shared_future<void> cancelDone = cancelled.get_future().share();
    scales[0]->Sim().SetFaults([&](ScaleFaults& faults) {
        // Called for each frame the scale gets. Frame 1 is the second frame, and the callback
        // holds it there until the test has cancelled. Returning false never asks for a NAK.
        faults.nakFrame = [&reached, cancelDone](std::size_t frameNo) {
            if (frameNo == 1) {
                reached.set_value();
                cancelDone.wait();
            }
            return false;
        };
    });
    // Eight rows in table 3, so the job has more to send than the two frames it reaches before the
    // hold.
    document.m_database.Table(3).AddRows({1, 2, 3, 4, 5, 6, 7, 8});
    links.QueueJob(nullptr, {CSendDataLog(SendRecords, 3, 1, 8)}, &window);
    // Blocks until the scale holds the second frame, so the cancel lands while the send is under
    // way.
    reached.get_future().wait();
    const ScaleDefs first{CScaleDef(1, 11)};
    // Cancels only the jobs for scale 11 on link 1.
    links.CancelJobs(&first);
    // Released only after CancelJobs returns, so the link finds its job cancelled when the held
    // frame is answered.
    cancelled.set_value();
    ASSERT_TRUE(WaitUntilIdle(links));
    // The records not yet sent stay queued.
    EXPECT_TRUE(links.IsDataWaiting(nullptr));
    EXPECT_EQ(links.FindScale(11)->GetLastResult(), kMsgCancelledByUser);
}

// Runs every Site test over TCP, UDP and a pseudo-terminal, naming each instance with
// TransportName.
INSTANTIATE_TEST_SUITE_P(Transports, Site, ::testing::Values(Transport::Tcp, Transport::Udp, Transport::Pty),
                         [](const ::testing::TestParamInfo<Transport>& param) { return TransportName(param.param); });

// A socket link whose opens the test drives itself, under the settings it pins as a worker's pass would.
class DrivenSocketLink final : public CIdEnqSocketLink {
public:
    using CIdEnqSocketLink::CIdEnqSocketLink;
    // Stores the settings in the base's m_passSettings, so Open runs under them without a worker
    // pass.
    void PinForPass(SiteSettingsPtr settings) { m_passSettings = std::move(settings); }
};

class SocketLinkOpen : public ::testing::Test {
protected:
    std::string Trace() const { return ReadWholeFile(dir.File("trace.log")); }
    // The link to the scale, under the frame's settings as they stand when it is first asked for.
    CIdEnqSocketLink& Link()
    {
        // Made on first use, so a test can change the frame's setup before the settings are
        // pinned, as the ping-option test does.
        if (!link) {
            link = std::make_unique<DrivenSocketLink>(SystemClock(), RealFileSystem(), pinger);
            link->m_address = {127, 0, 0, 1};
            // The port the simulated TCP scale listens on.
            link->m_port = static_cast<TcpScaleLine&>(scale.Line()).Port();
            link->m_logging = true;
            link->m_logFile = dir.File("trace.log");
            // Pinned once: setup changes made after the first Link() call do not reach this link.
            link->PinForPass(frame.GetSiteSettings());
        }
        return *link;
    }

    TestMainFrame frame;
    TempDir dir;
    ScriptedPinger pinger;
    // A TCP scale built with no clock to share.
    SimulatedScale scale{Transport::Tcp, nullptr};
    std::unique_ptr<DrivenSocketLink> link;
};

TEST_F(SocketLinkOpen, AScaleThatDoesNotAnswerThePingIsNotConnected)
{
    // The pinger reports no answer, so Open fails before any connect.
    pinger.m_answer = false;
    EXPECT_FALSE(Link().Open());
    EXPECT_NE(Trace().find("Error opening link: - Unable to ping scale"), std::string::npos);
    EXPECT_EQ(Link().m_sendTimeout, 21u);  // the setup's, as it was

    // An error in place of a plain no; the trace then carries the error's own text.
    pinger.m_answer = MakeError(Errc::Refused, "no ICMP socket may be opened");
    EXPECT_FALSE(Link().Open());
    EXPECT_NE(Trace().find("Ping could not be sent: no ICMP socket may be opened"), std::string::npos);
}

TEST_F(SocketLinkOpen, WithoutThePingOptionTheLinkConnectsAtOnce)
{
    // Ping is turned off before Link() pins the settings. The open never pings, and m_pings stays
    // 0 even with a pinger that would fail.
    frame.m_setup.m_usePing = 0;
    pinger.m_answer = false;
    ASSERT_TRUE(Link().Open());
    EXPECT_EQ(pinger.m_pings, 0);
    EXPECT_EQ(Link().m_sendTimeout, 21u);  // an open changes nothing of the setup
    // A socket still open refuses a second open.
    EXPECT_FALSE(Link().Open());
    // Closing frees the socket, so the next Open succeeds.
    EXPECT_TRUE(Link().ClosePort());
    EXPECT_TRUE(Link().Open());
    EXPECT_NE(Trace().find("Opened socket: 127.0.0.1 - "), std::string::npos);
}

TEST_F(SocketLinkOpen, ARefusedConnectIsTracedWithTheSocketsErrorText)
{
    // Port 1 refuses the connect, and the trace shows the socket error's number.
    Link().m_port = 1;  // nothing listens there
    EXPECT_FALSE(Link().Open());
    EXPECT_NE(Trace().find("Error opening link: Connect error #111"), std::string::npos);
}

TEST(SocketLinkUdp, ADatagramLargerThanTheRoomIsHandedOutOverSeveralReceives)
{
    TestMainFrame frame;
    // Port 0 lets the system choose a free port, which is read back through LocalAddress.
    Result<PeerSocket> bound = PeerSocket::BindDatagram({{127, 0, 0, 1}, 0});
    ASSERT_TRUE(bound);
    PeerSocket& peer = *bound;
    ScriptedPinger pinger;
    CIdEnqSocketLink link(SystemClock(), RealFileSystem(), pinger);
    link.m_address = {127, 0, 0, 1};
    link.m_port = peer.LocalAddress()->port;
    link.m_useUdp = true;
    ASSERT_TRUE(link.Open());
    std::size_t sent = 0;
    // The link sends first, so the peer learns the link's address from the datagram it receives.
    ASSERT_TRUE(link.Send(ToBytes("hi"), sent));
    std::array<std::uint8_t, 16> buffer{};
    const auto datagram = peer.ReceiveFrom(buffer, std::chrono::seconds(5));
    ASSERT_TRUE(datagram);
    // One ten-byte datagram goes back to where the link's datagram came from.
    ASSERT_TRUE(peer.SendTo(ToBytes("0123456789"), datagram->from));

    std::string received;
    // Ten bytes through a four-byte room come out as 4, 4 and 2. The link keeps what did not fit
    // for the next Receive.
    for (const std::size_t expected : {4u, 4u, 2u}) {
        std::array<std::uint8_t, 4> room{};
        std::size_t got = 0;
        ASSERT_TRUE(link.Receive(room, got));
        ASSERT_EQ(got, expected);
        received.append(reinterpret_cast<const char*>(room.data()), got);
    }
    EXPECT_EQ(received, "0123456789");
}

TEST(SocketLinkArchive, ALoadedConnectTimeOutBelowTwoSecondsBecomesFive)
{
    TestMainFrame frame;
    ScriptedPinger pinger;
    // Stored values 0 and 1 load as 5, while 2 and 30 load unchanged, so the raise applies only
    // below two.
    for (const auto& [stored, loaded] : {std::pair{0u, 5u}, {1u, 5u}, {2u, 2u}, {30u, 30u}}) {
        CIdEnqSocketLink link(SystemClock(), RealFileSystem(), pinger);
        link.m_address = {10, 1, 2, 3};
        link.m_port = 3001;
        link.m_useUdp = true;
        link.m_connectTimeout = stored;
        // The save writes the stored value as it is; only the load raises it, as the tail below
        // shows.
        const auto bytes = SaveArchive([&](CArchive& ar) { link.Serialize(ar); });
        ASSERT_TRUE(bytes);
        CIdEnqSocketLink copy(SystemClock(), RealFileSystem(), pinger);
        ASSERT_TRUE(LoadArchive(*bytes, [&](CArchive& ar) { copy.Serialize(ar); }));
        EXPECT_EQ(copy.m_connectTimeout, loaded) << stored;
        EXPECT_EQ(copy.m_address, link.m_address);
        EXPECT_EQ(copy.m_port, 3001);
        EXPECT_TRUE(copy.m_useUdp);
        // After the base's fields: format 100, the port, the octets, the time-outs, the UDP byte.
        const std::vector<std::uint8_t> tail(bytes->end() - 21, bytes->end());
        EXPECT_EQ(tail, (std::vector<std::uint8_t>{0x64, 0, 0xB9, 0x0B, 10, 0, 1, 0, 2, 0, 3, 0, 21, 0, 0, 0,
                                                   static_cast<std::uint8_t>(stored), 0, 0, 0, 1}));
    }
}

TEST(SocketLinkListing, SetupDetailsStatusAndAddressMatching)
{
    TestMainFrame frame;
    ScriptedPinger pinger;
    CIdEnqSocketLink link(SystemClock(), RealFileSystem(), pinger);
    link.m_address = {192, 168, 1, 20};
    link.m_port = 3001;
    link.m_name = "Deli";
    std::string out;
    // With no connect time-out set, the listing shows 5. Labels pad to a fixed column and lines
    // end in CR LF.
    link.WriteSetupDetails(out);
    EXPECT_EQ(out, "  IP address                          : 192.168.1.20 (Port = 3001)\r\n"
                   "  Connect timeout                     : 5\r\n"
                   "  Use UDP?                            : No\r\n");
    // The status text is the transport label, padding, then the name; an enabled link gets a
    // trailing asterisk.
    EXPECT_EQ(link.GetStatusText(frame.m_setup), "TCP/IP    Deli");
    link.m_enabled = true;
    EXPECT_EQ(link.GetStatusText(frame.m_setup), "TCP/IP    Deli*");
    EXPECT_TRUE(link.IsSameAddress({192, 168, 1, 20}));
    EXPECT_FALSE(link.IsSameAddress({192, 168, 1, 21}));
    link.m_address = {127, 0, 0, 1};
    EXPECT_FALSE(link.IsSameAddress({127, 0, 0, 1}));
}

}  // namespace
}  // namespace varnel::test
