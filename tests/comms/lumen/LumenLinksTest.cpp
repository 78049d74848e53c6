// The serial and socket Lumen links against a simulated Lumen scale on a pseudo-terminal pair and on
// loopback TCP: sends and receives end to end, lines that do not open, a connection the scale closes, a
// read that times out, and the links' archive forms.
#include "LumenScaleSimulator.h"
#include "LumenTestDocument.h"
#include "RealScaleLine.h"
#include "ScriptedLumenUi.h"
#include "comms/dialogs/LinkMessages.h"
#include "comms/lumen/LumenFrames.h"
#include "comms/lumen/LumenRs232Link.h"
#include "comms/lumen/LumenSocketLink.h"
#include "platform/Archive.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"
#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

namespace varnel::test {
namespace {

using Record = LumenTestDocument::Record;

// Transports this file's tests run over: a pseudo-terminal pair for the serial link and loopback
// TCP for the socket link.
enum class Transport { Pty, Tcp };

// Bytes counting up from first and wrapping past 255: Filled(3, 0xF0) is F0 F1 F2, and
// Filled(2048) wraps eight times.
Bytes Filled(std::size_t size, std::uint8_t first = 0)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

class LumenLinks : public ::testing::TestWithParam<Transport> {
protected:
    bool IsPty() const { return GetParam() == Transport::Pty; }
    std::unique_ptr<RealScaleLine> MakeLine()
    {
        // The line shares the fixture's fake clock.
        if (IsPty()) return std::make_unique<PtyScaleLine>(&clock);
        return std::make_unique<TcpScaleLine>(&clock);
    }
    // Builds the link for the chosen transport and points it at the line, so line must already
    // exist; the member order below ensures that.
    std::unique_ptr<CLumenLink> MakeLink()
    {
        std::unique_ptr<CLumenLink> made;
        if (IsPty()) {
            auto serial = std::make_unique<CLumenRs232Link>(clock, RealFileSystem());
            // The serial link opens the pseudo-terminal's name as its port.
            serial->m_port = static_cast<PtyScaleLine&>(*line).PortName();
            made = std::move(serial);
        } else {
            auto socket = std::make_unique<CLumenSocketLink>(clock, RealFileSystem());
            socket->m_address = {127, 0, 0, 1};
            socket->m_port = static_cast<TcpScaleLine&>(*line).Port();
            made = std::move(socket);
        }
        // Both kinds of link trace to lumen.log, which Traced reads.
        made->m_logging = 1;
        made->m_logFile = dir.File("lumen.log");
        return made;
    }
    bool Traced(std::string_view text) const
    {
        return ReadWholeFile(dir.File("lumen.log")).find(text) != std::string::npos;
    }

    TestMainFrame frame;
    RecordingPrompt prompt;
    TempDir dir;
    FakeClock clock;
    // Declared before sim and link, whose initialisers use it; moving it after them would use it
    // before it exists.
    std::unique_ptr<RealScaleLine> line = MakeLine();
    LumenScaleSimulator sim{*line};
    // Built by MakeLink after line, so it holds the live line's port.
    std::unique_ptr<CLumenLink> link = MakeLink();
    LumenTestDocument document;
    ScriptedLumenUi ui;
};

TEST_P(LumenLinks, ABatchIsSentToTheScale)
{
    // The scale refuses the first block once.
    sim.SetFaults([](LumenScaleFaults& f) { f.refuse = [](std::size_t index) { return index == 1; }; });
    sim.Start();
    // Commands 0 and 2 arrive as records 'I' and 'S'; the 2048-byte record goes over several
    // blocks.
    document.toSend = {{0, Filled(251)}, {2, Filled(3, 0xF0)}, {2, Filled(2048)}};
    ASSERT_EQ(link->SendToScale(document, frame.m_setup.m_market, ui), 0u);
    // The user is told once that the data went.
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{CLumenLink::kMsgDataSent});
    EXPECT_EQ(sim.Records(), (std::vector<LumenRecord>{{'I', Filled(251)}, {'S', Filled(3, 0xF0)}, {'S', Filled(2048)}}));
    // The link closes the line when the send ends.
    EXPECT_FALSE(link->IsOpen());
}

TEST_P(LumenLinks, TheScalesBatchIsStored)
{
    // The second frame the scale sends comes with a bad block check, then again sound.
    sim.SetFaults([](LumenScaleFaults& f) { f.badCheck = [](std::size_t index) { return index == 1; }; });
    // A 600-byte record needs several blocks from the scale. Both 'P' and lower-case 'p' are
    // stored under command 3, and 'H' under 9.
    sim.SetBatch({{'P', Filled(600)}, {'p', {0x02, 0x03}}, {'H', Filled(1)}});
    sim.Start();
    ASSERT_EQ(link->ReceiveFromScale(document, frame.m_setup.m_market, ui), 0u);
    EXPECT_EQ(document.stored, (std::vector<Record>{{3, Filled(600)}, {3, {0x02, 0x03}}, {9, Filled(1)}}));
    // Waits for the simulator's exchange to end, so all replies are counted.
    ASSERT_TRUE(sim.WaitExchanges(1));
    // Exactly one refusal: the bad frame drew one, and its sound resend was accepted.
    EXPECT_EQ(std::ranges::count(sim.Received(), lumen::ReplyFrame(false, '0')), 1);
}

TEST_P(LumenLinks, ALineThatDoesNotOpenEndsTheTransferWith61326)
{
    if (IsPty()) {
        // A path that does not exist, so opening the serial port fails.
        static_cast<CLumenRs232Link&>(*link).m_port = dir.File("no-such-port");
    } else {
        static_cast<CLumenSocketLink&>(*link).m_port = 1;  // nothing listens there
    }
    document.toSend = {{0, Filled(1)}};
    // Send and receive both end with the not-opened message.
    EXPECT_EQ(link->SendToScale(document, frame.m_setup.m_market, ui), kMsgLinkNotOpened);
    EXPECT_EQ(link->ReceiveFromScale(document, frame.m_setup.m_market, ui), kMsgLinkNotOpened);
    EXPECT_TRUE(Traced(IsPty() ? "Error : Error opening COM port - CreateFile error code 2"
                               : "Error : Error opening link: Connect error #111"));
    // The document was never asked for data.
    EXPECT_EQ(document.fetches, 0u);
    EXPECT_FALSE(link->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Transports, LumenLinks, ::testing::Values(Transport::Pty, Transport::Tcp),
                         [](const ::testing::TestParamInfo<Transport>& param) {
                             // Gives the test instances the readable suffixes Pty and Tcp.
                             return param.param == Transport::Pty ? "Pty" : "Tcp";
                         });

TEST(LumenSocketLink, AScaleThatClosesTheConnectionEndsTheReceive)
{
    TestMainFrame frame;
    TempDir dir;
    FakeClock clock;
    TcpScaleLine line(&clock);
    // The scale side accepts one connection and drops it at once; a failed accept drops nothing,
    // and the thread just ends.
    std::thread scale([&line] {
        if (const ScaleLine::ConnectionPtr connection = line.Accept()) line.ScaleDrop(connection);
    });
    CLumenSocketLink link(clock, RealFileSystem());
    link.m_address = {127, 0, 0, 1};
    link.m_port = line.Port();
    link.m_logging = 1;
    link.m_logFile = dir.File("lumen.log");
    // Non-default time-outs, checked afterwards to show the transfer does not write its own waits
    // into them.
    link.m_sendTimeout = 30;
    link.m_receiveTimeout = 2;
    LumenTestDocument document;
    ScriptedLumenUi ui;
    // A connection the scale closes aborts the receive rather than timing it out.
    EXPECT_EQ(link.ReceiveFromScale(document, frame.m_setup.m_market, ui), kMsgCommsAborted);
    // Joined before the trace is read, so the scale thread has finished.
    scale.join();
    const std::string trace = ReadWholeFile(dir.File("lumen.log"));
    EXPECT_NE(trace.find(std::string(ScaleSocket::kScaleClosedConnection)), std::string::npos) << trace;
    // The transfer waits its own times: the stored time-outs stay as the setup has them.
    EXPECT_EQ(link.m_sendTimeout, 30u);
    EXPECT_EQ(link.m_receiveTimeout, 2u);
}

TEST(LumenSocketLink, EachReadThatTimesOutIsTracedAndAClosedLinkIsNotClosedAgain)
{
    TempDir dir;
    FakeClock clock;
    TcpScaleLine line(&clock);  // listening: the connect goes through while the scale says nothing
    CLumenSocketLink link(clock, RealFileSystem());
    link.m_address = {127, 0, 0, 1};
    link.m_port = line.Port();
    link.m_logging = 1;
    link.m_logFile = dir.File("lumen.log");
    ASSERT_TRUE(link.Open());
    std::array<std::uint8_t, 6> buffer{};
    // Starts at 99, so the check below shows that Receive reset it to 0.
    std::size_t got = 99;
    // Reads on another thread, because the read waits on the fake clock, which moves only when
    // this thread advances it.
    std::future<bool> read = std::async(std::launch::async, [&] { return link.Receive(buffer, got); });
    while (read.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) clock.Advance(std::chrono::seconds(1));
    EXPECT_TRUE(read.get());  // a time-out is a read that brought nothing
    EXPECT_EQ(got, 0u);
    // The time-out is still traced as a receive error.
    EXPECT_NE(ReadWholeFile(dir.File("lumen.log")).find("TCP/IP socket receive error: "), std::string::npos);
    EXPECT_TRUE(link.Close());
    // A second close fails and traces that the link is already closed.
    EXPECT_FALSE(link.Close());
    EXPECT_NE(ReadWholeFile(dir.File("lumen.log")).find("Error : Error closing link: Already closed"), std::string::npos);
}

TEST(LumenLinkArchive, TheSerialLinksSettingsAreStoredAndAnOldFormatMeansLumen)
{
    const TempDir dir;
    const std::string log = dir.File("Lumen.txt");
    CLumenRs232Link link;
    link.m_name = "Deli";
    link.m_firstFlag = 1;
    link.m_logFile = log;
    link.m_linkNo = 3;
    link.m_scaleType = CLumenLink::kLumen;
    link.m_port = "/dev/ttyUSB1";
    link.m_baudRate = "9600";
    link.m_parity = "E";
    link.m_useRtsCts = 1;
    const auto bytes = SaveArchive([&](CArchive& ar) { link.Serialize(ar); });
    ASSERT_TRUE(bytes);
    // The archive opens with the format number 122 as a four-byte little-endian value.
    EXPECT_EQ(Bytes(bytes->begin(), bytes->begin() + 4), (Bytes{122, 0, 0, 0}));

    CLumenRs232Link loaded;
    ASSERT_TRUE(LoadArchive(*bytes, [&](CArchive& ar) { loaded.Serialize(ar); }));
    EXPECT_EQ(loaded.m_name, "Deli");
    EXPECT_EQ(loaded.m_firstFlag, 1);
    EXPECT_EQ(loaded.m_logging, 1);  // always on after a load
    EXPECT_EQ(loaded.m_logFile, log);
    EXPECT_EQ(loaded.m_linkNo, 3);
    EXPECT_EQ(loaded.m_scaleType, CLumenLink::kLumen);
    EXPECT_EQ(loaded.m_port, "/dev/ttyUSB1");
    EXPECT_EQ(loaded.m_baudRate, "9600");
    EXPECT_EQ(loaded.m_parity, "E");
    EXPECT_EQ(loaded.m_useRtsCts, 1);

    // A link stored in a format before 122 served the Lumen. Every load starts the named trace file
    // afresh: an earlier session's lines go, and the file is made only by the session's first entry.
    link.m_scaleType = CLumenLink::kLumenXt;
    auto older = SaveArchive([&](CArchive& ar) { link.Serialize(ar); });
    ASSERT_TRUE(older);
    (*older)[0] = 121;
    // Old trace content that the load must remove.
    WriteWholeFile(log, "an earlier session's trace\r\n");
    // The older format loads as kLumen, though kLumenXt was saved.
    ASSERT_TRUE(LoadArchive(*older, [&](CArchive& ar) { loaded.Serialize(ar); }));
    EXPECT_EQ(loaded.m_scaleType, CLumenLink::kLumen);
    EXPECT_EQ(loaded.m_logging, 1);
    EXPECT_FALSE(std::filesystem::exists(log));
    // A second load with the file already gone still leaves no file.
    ASSERT_TRUE(LoadArchive(*bytes, [&](CArchive& ar) { loaded.Serialize(ar); }));
    EXPECT_FALSE(std::filesystem::exists(log));
    // The first entry creates the file; an error line is indented two spaces and ends in CR LF.
    loaded.WriteTrace(CLumenLink::TraceError, "Receive Timeout");
    const std::string trace = ReadWholeFile(log);
    EXPECT_NE(trace.find("  Error : Receive Timeout\r\n"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("earlier session"), std::string::npos) << trace;

    // A setup taken in is assigned: the settings alone.
    CLumenRs232Link copy;
    copy = loaded;
    EXPECT_EQ(copy.m_port, "/dev/ttyUSB1");
    EXPECT_EQ(copy.m_name, "Deli");
}

TEST(LumenLinkArchive, TheSocketLinksAddressAndTimeOutsFollowTheBase)
{
    CLumenSocketLink link;
    link.m_logFile.clear();  // nothing to empty on the load
    link.m_address = {192, 168, 1, 40};
    link.m_port = 50021;
    link.m_sendTimeout = 30;
    link.m_receiveTimeout = 2;
    const auto bytes = SaveArchive([&](CArchive& ar) { link.Serialize(ar); });
    ASSERT_TRUE(bytes);
    // After the base: port, the four octets, send and receive time-outs.
    const Bytes tail(bytes->end() - 18, bytes->end());
    EXPECT_EQ(tail, (Bytes{0x65, 0xC3, 192, 0, 168, 0, 1, 0, 40, 0, 30, 0, 0, 0, 2, 0, 0, 0}));
    CLumenSocketLink loaded;
    ASSERT_TRUE(LoadArchive(*bytes, [&](CArchive& ar) { loaded.Serialize(ar); }));
    EXPECT_EQ(loaded.m_address, link.m_address);
    EXPECT_EQ(loaded.m_port, 50021);
    EXPECT_EQ(loaded.m_sendTimeout, 30u);
    EXPECT_EQ(loaded.m_receiveTimeout, 2u);
    // Both links are made by name, as a setup names them.
    for (const char* name : {"CLumenRs232Link", "CLumenSocketLink"}) {
        // Looks the class up by its registered name, as loading a setup would.
        const CRuntimeClass* made = FindSerialClass(name);
        ASSERT_NE(made, nullptr) << name;
        // The object made by name is a CLumenLink.
        EXPECT_NE(dynamic_cast<CLumenLink*>(made->CreateObject().get()), nullptr);
    }
}

}  // namespace
}  // namespace varnel::test
