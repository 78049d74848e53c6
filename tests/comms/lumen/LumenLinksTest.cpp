// The serial Lumen link against a simulated Lumen scale on a pseudo-terminal pair: sends and receives
// end to end, a line that does not open, and the link's archive form.
#include "LumenScaleSimulator.h"
#include "LumenTestDocument.h"
#include "RealScaleLine.h"
#include "ScriptedLumenUi.h"
#include "comms/lumen/LumenFrames.h"
#include "comms/lumen/LumenRs232Link.h"
#include "platform/Archive.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"
#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace varnel::test {
namespace {

using Record = LumenTestDocument::Record;

Bytes Filled(std::size_t size, std::uint8_t first = 0)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

class LumenLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        link.m_port = line.PortName();
        link.m_logging = 1;
        link.m_logFile = dir.File("lumen.log");
    }
    bool Traced(std::string_view text) const
    {
        return ReadWholeFile(dir.File("lumen.log")).find(text) != std::string::npos;
    }

    TestMainFrame frame;
    RecordingPrompt prompt;
    TempDir dir;
    FakeClock clock;
    PtyScaleLine line{&clock};
    LumenScaleSimulator sim{line};
    CLumenRs232Link link{clock, RealFileSystem()};
    LumenTestDocument document;
    ScriptedLumenUi ui;
};

TEST_F(LumenLinks, ABatchIsSentToTheScale)
{
    // The scale refuses the first block once.
    sim.SetFaults([](LumenScaleFaults& f) { f.refuse = [](std::size_t index) { return index == 1; }; });
    sim.Start();
    document.toSend = {{0, Filled(251)}, {2, Filled(3, 0xF0)}, {2, Filled(2048)}};
    ASSERT_EQ(link.SendToScale(document, frame.m_setup.m_market, ui), 0u);
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{CLumenLink::kMsgDataSent});
    EXPECT_EQ(sim.Records(), (std::vector<LumenRecord>{{'I', Filled(251)}, {'S', Filled(3, 0xF0)}, {'S', Filled(2048)}}));
    EXPECT_FALSE(link.IsOpen());
}

TEST_F(LumenLinks, TheScalesBatchIsStored)
{
    // The second frame the scale sends comes with a bad block check, then again sound.
    sim.SetFaults([](LumenScaleFaults& f) { f.badCheck = [](std::size_t index) { return index == 1; }; });
    sim.SetBatch({{'P', Filled(600)}, {'p', {0x02, 0x03}}, {'H', Filled(1)}});
    sim.Start();
    ASSERT_EQ(link.ReceiveFromScale(document, frame.m_setup.m_market, ui), 0u);
    EXPECT_EQ(document.stored, (std::vector<Record>{{3, Filled(600)}, {3, {0x02, 0x03}}, {9, Filled(1)}}));
    ASSERT_TRUE(sim.WaitExchanges(1));
    EXPECT_EQ(std::ranges::count(sim.Received(), lumen::ReplyFrame(false, '0')), 1);
}

TEST_F(LumenLinks, ALineThatDoesNotOpenEndsTheTransferWith61326)
{
    link.m_port = dir.File("no-such-port");
    document.toSend = {{0, Filled(1)}};
    EXPECT_EQ(link.SendToScale(document, frame.m_setup.m_market, ui), CLumenLink::kMsgCannotOpen);
    EXPECT_EQ(link.ReceiveFromScale(document, frame.m_setup.m_market, ui), CLumenLink::kMsgCannotOpen);
    EXPECT_TRUE(Traced("Error : Error opening COM port - CreateFile error code 2"));
    EXPECT_EQ(document.fetches, 0u);
    EXPECT_FALSE(link.IsOpen());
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
    WriteWholeFile(log, "an earlier session's trace\r\n");
    ASSERT_TRUE(LoadArchive(*older, [&](CArchive& ar) { loaded.Serialize(ar); }));
    EXPECT_EQ(loaded.m_scaleType, CLumenLink::kLumen);
    EXPECT_EQ(loaded.m_logging, 1);
    EXPECT_FALSE(std::filesystem::exists(log));
    ASSERT_TRUE(LoadArchive(*bytes, [&](CArchive& ar) { loaded.Serialize(ar); }));
    EXPECT_FALSE(std::filesystem::exists(log));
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

}  // namespace
}  // namespace varnel::test
