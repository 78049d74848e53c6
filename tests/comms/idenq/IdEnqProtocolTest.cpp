// The ID-ENQ exchanges against the scale simulator: enquiries, frames, NAKs, time-outs, the scale's
// replies and the faults of the line.
#include "LinkTestData.h"
#include "MemoryLink.h"
#include "ScaleSimulator.h"
#include "comms/dialogs/LinkMessages.h"
#include "comms/idenq/IdEnqFrame.h"
#include "comms/idenq/IdEnqMessages.h"
#include "support/TempDir.h"
#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace varnel::test {
namespace {

using namespace idenq;

// Fills `size` bytes cycling through 26 values from `first`: 28 bytes with the default give a..z,
// then a, b.
Bytes Filled(std::size_t size, std::uint8_t first = 'a')
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(first + i % 26);
    return bytes;
}

// The frames the link sent after its enquiry: sequence digits, data and terminator of each.
struct WireFrame {
    std::string digits;
    Bytes data;
    std::uint8_t terminator;
};
// Each kStx starts a candidate frame: the next two bytes are its sequence digits, and its body
// begins three bytes after the kStx.
std::vector<WireFrame> FramesOnWire(const Bytes& wire)
{
    std::vector<WireFrame> frames;
    for (std::size_t i = 0; i < wire.size(); ++i) {
        if (wire[i] != kStx) continue;
        const SequenceDigits digits{wire[i + 1], wire[i + 2]};
        // Widens the candidate end one byte at a time and keeps the first end the frame check
        // accepts, so a terminator byte inside the data that fails the check does not cut the
        // frame short.
        for (std::size_t end = i + 4; end < wire.size(); ++end) {
            // The body runs from i + 3 through `end`; at the first candidate end, i + 4, it holds
            // just two bytes, the terminator and check of an empty frame.
            const auto body = std::span(wire).subspan(i + 3, end - i - 2);
            if (IsCheckedFrameEnd(digits, body, false)) {
                // The last two body bytes are the terminator and the check byte, so the data is
                // the body less two bytes and the terminator is the second-to-last byte.
                frames.push_back({std::string{char(digits[0]), char(digits[1])}, Bytes(body.begin(), body.end() - 2),
                                  body[body.size() - 2]});
                // The scan resumes just past the accepted frame; a kStx with no accepted end is
                // passed over.
                i = end;
                break;
            }
        }
    }
    return frames;
}

// One scale (number 3, machine 7, family 0) on link 1 over an in-memory line; the wire the
// simulator records keeps growing across all calls in a test.
class IdEnqProtocol : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.m_setup.m_market = MarketUsa;
        scale.m_scaleNo = 3;
        scale.m_machineNo = 7;
        scale.m_scaleType = 0;
        link.m_linkId = 1;
        link.SetCurrentScale(&scale);
        link.SetDocument(&document, LinkRoles::Of(frame));
        sim.Start();
        // ASSERT_TRUE stops the test if opening fails, so no test body runs on a closed line.
        ASSERT_TRUE(link.Open());
    }

    // Asks the simulator for PLUs (kind 0: "50000000" on a family-0 scale in the USA) and lets it
    // answer with `packets`; the link's Transact result.
    bool ReceivePackets(std::vector<Bytes> packets)
    {
        // The reply is keyed by the request bytes, so `packets` are sent only after the link asks
        // with exactly this request.
        sim.SetReply(ToBytes("50000000"), std::move(packets));
        link.AddJobScale(&scale);
        link.SetReceiveKind(0);
        return link.Transact();
    }
    // What the receive's end hands to the document.
    std::vector<Bytes> Received()
    {
        (void)link.FinishReceive();
        // FinishReceive's result is dropped; the packets are read back from what the test document
        // stored, in storing order.
        std::vector<Bytes> packets;
        for (const auto& stored : document.m_stored) packets.push_back(stored.packet);
        return packets;
    }
    std::chrono::seconds Elapsed() const
    {
        // Fake monotonic time since the clock's epoch; one test compares it absolutely, the others
        // take differences around a call.
        return std::chrono::duration_cast<std::chrono::seconds>(clock.MonotonicNow().time_since_epoch());
    }
    // Everything the link sent, once the simulator has read the last of it (the link's line is closed).
    Bytes SettledWire()
    {
        // Closing the line and waiting for the simulator to go idle puts the link's last bytes,
        // such as a closing kEot, into the wire before it is read.
        line.Disconnect();
        line.WaitScaleIdle();
        return sim.Wire();
    }
    std::size_t Count(std::uint8_t byte)
    {
        const Bytes wire = SettledWire();
        return static_cast<std::size_t>(std::count(wire.begin(), wire.end(), byte));
    }

    // Order matters: document takes frame, line takes clock, sim and link take line, and members
    // are built in declaration order.
    TestMainFrame frame;
    LinkTestDocument document{frame};
    FakeClock clock;
    InMemoryLine line{clock};
    // The simulator answers machine 7 only, the scale's machine number.
    ScaleSimulator sim{line, {7}};
    CLinkScale scale;
    MemoryLink link{line};
};

TEST_F(IdEnqProtocol, EnquiryClaimsTheScaleByItsMachineId)
{
    EXPECT_EQ(link.SendEnquiry(), 0u);
    // The characters 0 and 7 are the scale's machine number 7 written as two digits.
    EXPECT_EQ(sim.Wire(), (Bytes{0x04, 0x4B, 0x54, 0x30, 0x37, 0x05}));
}

TEST_F(IdEnqProtocol, FourUnansweredEnquiriesGiveTheLineBackAndTimeOut)
{
    sim.SetFaults([](ScaleFaults& f) { f.offline = true; });
    EXPECT_EQ(link.BeginTransmission(), kMsgCommsTimedOut);
    Bytes expected;
    // Four identical enquiries, then one kEot giving the line back.
    for (int i = 0; i < 4; ++i) expected.insert(expected.end(), {0x04, 'K', 'T', '0', '7', 0x05});
    expected.push_back(kEot);
    EXPECT_EQ(SettledWire(), expected);
    // Each unanswered enquiry waits 5 seconds on the fake clock: 4 × 5 = 20 seconds.
    EXPECT_EQ(Elapsed(), std::chrono::seconds(4 * 5));
}

TEST_F(IdEnqProtocol, AnEnquiryAnsweredAfterSilenceOrLateStillClaimsTheLine)
{
    // Three silent enquiries, then the fourth is answered: still within the four-try bound.
    sim.SetFaults([](ScaleFaults& f) { f.silentEnquiries = 3; });
    EXPECT_EQ(link.BeginTransmission(), 0u);
    EXPECT_EQ(sim.EnquiriesSeen(), 4u);

    // An answer 4 seconds late falls inside the 5-second wait, so the enquiry succeeds and the
    // clock moves by exactly 4 seconds.
    sim.SetFaults([](ScaleFaults& f) { f.lateAnswerSeconds = 4; });
    const auto before = Elapsed();
    EXPECT_EQ(link.SendEnquiry(), 0u);
    EXPECT_EQ(Elapsed() - before, std::chrono::seconds(4));
}

TEST_F(IdEnqProtocol, AnEnquiryAnsweredWithAnotherByteIsACommsError)
{
    sim.SetFaults([](ScaleFaults& f) { f.ackByte = kNak; });
    EXPECT_EQ(link.BeginTransmission(), kMsgCommsError);
    // A kNak in place of the acknowledgement fails at once, without a second enquiry.
    EXPECT_EQ(sim.EnquiriesSeen(), 1u);
}

TEST_F(IdEnqProtocol, CancelEndsTheEnquiriesWithEot)
{
    sim.SetFaults([](ScaleFaults& f) { f.offline = true; });
    // Cancelled before the exchange: one enquiry still goes out, then kEot, and the result is the
    // cancel, not a time-out.
    link.Cancel();
    EXPECT_EQ(link.BeginTransmission(), kMsgCancelledByUser);
    EXPECT_EQ(SettledWire().back(), kEot);
    EXPECT_EQ(sim.EnquiriesSeen(), 1u);
}

TEST_F(IdEnqProtocol, PacketsAreCutIntoFramesOfAtMost251Bytes)
{
    struct Case {
        std::size_t size;
        std::vector<std::size_t> frames;
    };
    // Packet size and the frame data sizes expected; 600 bytes become 251 + 251 + 98.
    const Case cases[] = {{1, {1}}, {251, {251}}, {252, {251, 1}}, {600, {251, 251, 98}}};
    ASSERT_EQ(link.SendEnquiry(), 0u);
    std::size_t framesBefore = 0;
    for (const Case& c : cases) {
        const Bytes data = Filled(c.size);
        link.SetData(data);
        ASSERT_EQ(link.SendData(), 0u) << c.size;
        // The wire is never cleared, so this case's frames start after framesBefore.
        const auto frames = FramesOnWire(sim.Wire());
        ASSERT_EQ(frames.size(), framesBefore + c.frames.size()) << c.size;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const WireFrame& sent = frames[framesBefore + i];
            EXPECT_EQ(sent.data.size(), c.frames[i]) << c.size;
            // Every frame of a packet but the last ends with kEtb; the last ends with kEtx.
            EXPECT_EQ(sent.terminator, i + 1 == c.frames.size() ? kEtx : kEtb) << c.size;
        }
        framesBefore = frames.size();
        EXPECT_EQ(sim.Packets(7).back(), data);
    }
}

TEST_F(IdEnqProtocol, SequenceNumbersWrapAndANakedFrameIsBuiltAgainWithTheNextNumber)
{
    ASSERT_EQ(link.SendEnquiry(), 0u);
    // Frame 98 is NAKed once and resent as 99; the packet's second frame wraps to 00.
    link.SetFrameSequence(98);
    sim.SetFaults([](ScaleFaults& f) { f.naksInARow = 1; });
    const Bytes data = Filled(252);
    link.SetData(data);
    ASSERT_EQ(link.SendData(), 0u);
    const auto frames = FramesOnWire(sim.Wire());
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].digits, "98");
    EXPECT_EQ(frames[1].digits, "99");
    // The resent frame carries the same data under a new number.
    EXPECT_EQ(frames[1].data, frames[0].data);
    EXPECT_EQ(frames[2].digits, "00");
    // Only one packet is reassembled, so the NAKed frame is not counted twice.
    EXPECT_EQ(sim.Packets(7), std::vector<Bytes>{data});
}

TEST_F(IdEnqProtocol, TheFifthNakInARowFailsThePacket)
{
    ASSERT_EQ(link.SendEnquiry(), 0u);
    link.SetData(ToBytes("record"));
    sim.SetFaults([](ScaleFaults& f) { f.naksInARow = 4; });
    EXPECT_EQ(link.SendData(), 0u);
    sim.SetFaults([](ScaleFaults& f) { f.naksInARow = 5; });
    EXPECT_EQ(link.SendData(), kMsgCommsError);
    // Five frames each time: four NAKed plus the accepted one, then five NAKed.
    EXPECT_EQ(sim.FramesSeen(), 5u + 5u);
}

TEST_F(IdEnqProtocol, AFrameLeftUnansweredFailsThePacketAfterTheAckTimeout)
{
    ASSERT_EQ(link.SendEnquiry(), 0u);
    link.SetData(ToBytes("record"));
    sim.SetFaults([](ScaleFaults& f) { f.dropFrame = [](std::size_t) { return true; }; });
    const auto before = Elapsed();
    EXPECT_EQ(link.SendData(), kMsgCommsError);
    // Exactly one 5-second wait passes, so an unanswered frame fails the packet without being sent
    // again.
    EXPECT_EQ(Elapsed() - before, std::chrono::seconds(5));
}

TEST_F(IdEnqProtocol, ReceivesThePacketsOfTheRequestedKind)
{
    // The 700-byte middle packet spans several frames.
    const std::vector<Bytes> packets{ToBytes("first"), Filled(700), ToBytes("last")};
    ASSERT_TRUE(ReceivePackets(packets));
    EXPECT_EQ(Received(), packets);
    // The only packet the simulator took from the link is the request itself.
    EXPECT_EQ(sim.Packets(7), std::vector<Bytes>{ToBytes("50000000")});
    // One count per received packet.
    EXPECT_EQ(scale.GetRecordCounter(), 3u);
    EXPECT_EQ(scale.GetLastResult(), 0u);
    EXPECT_TRUE(scale.IsOnline());
}

TEST_F(IdEnqProtocol, ALoneEotEndsTheReceive)
{
    // With no packets the simulator sends only kEot: a success with nothing stored.
    ASSERT_TRUE(ReceivePackets({}));
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(scale.GetLastResult(), 0u);
}

TEST_F(IdEnqProtocol, ARepeatedEnquiryIsAcknowledgedAndTheFrameReadAfterIt)
{
    sim.SetFaults([](ScaleFaults& f) { f.repeatedEnquiries = 1; });
    ASSERT_TRUE(ReceivePackets({ToBytes("plu")}));
    EXPECT_EQ(Received(), std::vector<Bytes>{ToBytes("plu")});
    // ACKs: the scale's enquiry, its repeat, and the frame.
    EXPECT_EQ(Count(kAck), 3u);
}

TEST_F(IdEnqProtocol, AScaleThatOnlyRepeatsItsEnquiryIsGivenUpAfterABound)
{
    sim.SetFaults([](ScaleFaults& f) { f.repeatedEnquiries = 1000000; });
    // Transact still returns true; the failure is recorded on the scale.
    ASSERT_TRUE(ReceivePackets({ToBytes("plu")}));
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(scale.GetLastResult(), kMsgCommsError);
    // ACKs: the scale's enquiry and sixteen repeats.
    EXPECT_EQ(Count(kAck), 17u);
}

TEST_F(IdEnqProtocol, ACancelWhileAPacketIsAwaitedEndsTheExchangeAsCancelled)
{
    // The hook cancels just after the scale claims the line, and the scale then stays silent, so
    // the cancel ends the wait.
    sim.SetFaults([this](ScaleFaults& f) {
        f.afterClaim = [this] { link.Cancel(); };
        f.silentAfterClaim = true;
    });
    // Unlike the scale-side failures, a cancel makes Transact return false and puts the error on
    // the link.
    EXPECT_FALSE(ReceivePackets({ToBytes("plu")}));
    EXPECT_EQ(link.GetCommsError(), kMsgCancelledByUser);
    EXPECT_NE(scale.GetLastResult(), kMsgCommsError);
    EXPECT_TRUE(scale.IsOnline()) << "a cancel says nothing of the scale";
}

TEST_F(IdEnqProtocol, ABadBlockCheckIsNakedAndTheFrameTakenWhenItComesRight)
{
    // Four frames with a bad check byte are each NAKed before the good one is accepted.
    sim.SetFaults([](ScaleFaults& f) { f.badBlockChecks = 4; });
    ASSERT_TRUE(ReceivePackets({ToBytes("plu")}));
    EXPECT_EQ(Received(), std::vector<Bytes>{ToBytes("plu")});
    EXPECT_EQ(Count(kNak), 4u);
}

TEST_F(IdEnqProtocol, TheFifthBadBlockCheckEndsTheReceiveWithEot)
{
    // The fifth bad check gets kEot instead of a kNak, so only four kNaks appear.
    sim.SetFaults([](ScaleFaults& f) { f.badBlockChecks = 5; });
    ASSERT_TRUE(ReceivePackets({ToBytes("plu")}));
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(scale.GetLastResult(), kMsgCommsError);
    // A failed receive marks the scale offline, where a cancel leaves it online.
    EXPECT_FALSE(scale.IsOnline());
    EXPECT_EQ(SettledWire().back(), kEot);
    EXPECT_EQ(Count(kNak), 4u);
}

TEST_F(IdEnqProtocol, DataHoldingEtxAndEtbBytesArrivesWhole)
{
    // Packed-BCD prices and PLU numbers hold 03 and 17; bytes trickle in one at a time, so every one
    // of them ends the bytes in hand at some point.
    Bytes bcd{0x00, 0x03, 0x17, 0x42, kEtx, 0x11, kEtb, kEtx, 0x00, 0x99};
    // Sent one byte at a time, each embedded kEtx or kEtb is at some moment the last byte the link
    // holds.
    sim.SetFaults([](ScaleFaults& f) { f.trickle = true; });
    // The 300-byte packet needs two frames of 251 and 49 bytes.
    ASSERT_TRUE(ReceivePackets({bcd, Filled(300)}));
    EXPECT_EQ(Received(), (std::vector<Bytes>{bcd, Filled(300)}));
    EXPECT_EQ(Count(kNak), 0u);
}

TEST_F(IdEnqProtocol, AConnectionDroppedInsideAFrameFailsTheReceive)
{
    // The connection drops after 5 bytes, inside the packet's only frame.
    sim.SetFaults([](ScaleFaults& f) { f.dropAfterBytes = 5; });
    ASSERT_TRUE(ReceivePackets({ToBytes("a longer packet")}));
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(scale.GetLastResult(), kMsgCommsError);
}

TEST_F(IdEnqProtocol, NoEnquiryFromTheScaleIsACommsErrorNotATimeout)
{
    link.AddJobScale(&scale);
    link.SetReceiveKind(0);  // no reply set: the scale takes the request and never answers
    const auto before = Elapsed();
    ASSERT_TRUE(link.Transact());
    EXPECT_EQ(scale.GetLastResult(), kMsgCommsError);
    // The wait for the scale's enquiry costs exactly 22 seconds on the fake clock before the error
    // is set.
    EXPECT_EQ(Elapsed() - before, std::chrono::seconds(22));
}

TEST_F(IdEnqProtocol, AKindTheScaleCannotSendSkipsIt)
{
    link.AddJobScale(&scale);
    link.SetReceiveKind(40);  // VM images: family 11 only
    ASSERT_TRUE(link.Transact());
    // Not even an enquiry is written, so the kind is checked before the line is used.
    EXPECT_TRUE(sim.Wire().empty());
}

TEST_F(IdEnqProtocol, CapacityCheckReportsAShortfallAndGoesOn)
{
    struct Case {
        const char* reply;
        MessageId linkError;
    };
    // Only the second reply yields kMsgScaleMemoryFull; the first and the too-short reply leave no
    // error on the link.
    const Case cases[] = {{"xxxx00500100x", 0}, {"xxxx01000050x", kMsgScaleMemoryFull}, {"short", 0}};
    for (const Case& c : cases) {
        sim.SetReply(ToBytes("9001"), {ToBytes(c.reply)});
        ASSERT_EQ(link.BeginTransmission(), 0u);
        // CapacityCheck returns 0 in every case; a shortfall shows only as the link's comms error.
        EXPECT_EQ(link.CapacityCheck(), 0u) << c.reply;
        EXPECT_EQ(link.GetCommsError(), c.linkError) << c.reply;
        // The line is claimed again, so the sending exchange goes on.
        link.SetData(ToBytes("next"));
        EXPECT_EQ(link.SendData(), 0u) << c.reply;
        // The third case expects no error right after the second set one, so no error carries from
        // case to case.
        link.ResetJob();
    }
}

}  // namespace
}  // namespace varnel::test
