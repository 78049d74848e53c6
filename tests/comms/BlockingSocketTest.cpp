// The blocking socket's time-outs and error texts, the ICMP echo request, and a real ping.
#include "PeerSocket.h"
#include "platform/BlockingSocket.h"
#include "platform/Pinger.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <utility>

namespace varnel::test {
namespace {

// Port 0 asks the system for a free port; the tests read the real one back through LocalAddress.
const Ipv4Address kLoopback{{127, 0, 0, 1}, 0};

TEST(BlockingSocket, ErrorTextsNameTheOperationAndTheNumberWhenThereIsOne)
{
    // A non-zero number follows "#", while code 0 leaves the number out.
    EXPECT_EQ(CBlockingSocketException("Connect", 111).message, "Connect error #111");
    EXPECT_EQ(CBlockingSocketException("Connect - Timeout", 0).message, "Connect - Timeout error");
    EXPECT_EQ(CBlockingSocketException("Send", 32).osError, 32);
}

TEST(BlockingSocket, DottedAddressesParseOnlyFourPartsOfZeroTo255)
{
    EXPECT_EQ(ParseDottedAddress("192.168.0.17", 3001), (Ipv4Address{{192, 168, 0, 17}, 3001}));
    // Each malformed text is refused, including one with a trailing space.
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1..2.3", "a.b.c.d", "1.2.3.4 "})
        EXPECT_FALSE(ParseDottedAddress(bad, 0)) << bad;
}

// A listener whose backlog is full takes no more connections: a connect to it stays pending.
class PendingConnect : public ::testing::Test {
protected:
    void SetUp() override
    {
        Result<PeerSocket> listening = PeerSocket::Listen(kLoopback, 0);
        ASSERT_TRUE(listening);
        listener = std::move(*listening);
        target = *listener.LocalAddress();
        // Fill the backlog with connections nobody accepts.
        for (auto& filler : fillers) {
            // Each filler's connect uses a zero limit, so none waits; its result is ignored.
            ASSERT_TRUE(filler.Create(CBlockingSocket::Type::Stream));
            (void)filler.ConnectTimed(target, std::chrono::seconds(0), nullptr);
        }
        ASSERT_TRUE(socket.Create(CBlockingSocket::Type::Stream));
    }

    PeerSocket listener;
    std::array<CBlockingSocket, 3> fillers;
    Ipv4Address target;
    FakeClock clock;
    // Declared after clock so that the clock exists before the socket that uses it; the socket's
    // time-outs then run on the fake clock.
    CBlockingSocket socket{clock};
};

TEST_F(PendingConnect, EndsWithTheTimeOutOnceTheClockHasMovedOnByTheLimit)
{
    std::atomic<bool> done = false;
    // Advancing one second every 2 ms lets the 5-second limit pass in a few milliseconds of real
    // time.
    std::thread mover([&] {
        while (!done) {
            clock.Advance(std::chrono::seconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const auto start = clock.MonotonicNow();
    const Result<void> connected = socket.ConnectTimed(target, std::chrono::seconds(5), nullptr);
    const auto waited = clock.MonotonicNow() - start;
    // The mover keeps running until ConnectTimed has returned, so the clock cannot stall before
    // the limit is reached.
    done = true;
    mover.join();
    ASSERT_FALSE(connected);
    EXPECT_EQ(connected.GetError().message, "Connect - Timeout error");
    EXPECT_EQ(connected.GetError().code, Errc::Timeout);
    EXPECT_GE(waited, std::chrono::seconds(5));
}

TEST_F(PendingConnect, EndsAtOnceWhenCancelled)
{
    Event cancel(Event::ResetMode::Auto);
    // Set before the call, so ConnectTimed finds the cancel at once.
    cancel.Set();
    const Result<void> connected = socket.ConnectTimed(target, std::chrono::seconds(5), &cancel);
    ASSERT_FALSE(connected);
    EXPECT_EQ(connected.GetError().message, "Connect - Cancel error");
}

TEST(BlockingSocket, AReceiveTimeOutIsToldApartFromARealError)
{
    FakeClock clock;
    const Result<PeerSocket> listener = PeerSocket::Listen(kLoopback, 1);
    ASSERT_TRUE(listener);
    CBlockingSocket socket(clock);
    ASSERT_TRUE(socket.Create(CBlockingSocket::Type::Stream));
    ASSERT_TRUE(socket.ConnectTimed(*listener->LocalAddress(), std::chrono::seconds(5), nullptr));
    std::array<std::uint8_t, 4> buffer{};
    // A limit of 0 polls once.
    const Result<std::size_t> got = socket.Receive(buffer, std::chrono::seconds(0));
    // The listener never sends, so the single poll finds nothing.
    ASSERT_FALSE(got);
    EXPECT_EQ(got.GetError().code, Errc::Timeout);
    EXPECT_EQ(got.GetError().message, "Receive timeout (select) error");
}

TEST(Ping, TheEchoRequestCarriesItsNumbersLittleEndianThePatternAndAValidChecksum)
{
    // The identifier 0x0102 lands as 02 01 and the sequence 0x0304 as 04 03. The 32-bit value
    // lands low byte first at bytes 9 to 12. Bytes 13 and 44 hold the pattern's ends, 0x20 and
    // 0x3F.
    const EchoRequest request = BuildEchoRequest(0x0102, 0x0304, 0x0A0B0C0D);
    EXPECT_EQ(request[0], 8);
    EXPECT_EQ(request[1], 0);
    EXPECT_EQ((std::array{request[4], request[5], request[6], request[7]}), (std::array<std::uint8_t, 4>{2, 1, 4, 3}));
    EXPECT_EQ(request[8], 0);
    EXPECT_EQ((std::array{request[9], request[10], request[11], request[12]}),
              (std::array<std::uint8_t, 4>{0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(request[13], 0x20);
    EXPECT_EQ(request[44], 0x3F);
    // Summing a packet that carries its checksum gives 0 (the complement of all ones).
    EXPECT_EQ(InternetChecksum(request), 0);
}

TEST(Ping, ConsecutivePingsCarryTheNextIdentifierAndSequence)
{
    const auto [firstId, firstSequence] = IcmpPinger::NextEchoNumbers();
    const auto [secondId, secondSequence] = IcmpPinger::NextEchoNumbers();
    // The casts let 0xFFFF wrap to 0 as the uint16 values do.
    EXPECT_EQ(secondId, static_cast<std::uint16_t>(firstId + 1));
    EXPECT_EQ(secondSequence, static_cast<std::uint16_t>(firstSequence + 1));
}

TEST(Ping, TheLoopbackAddressAnswers)
{
    const Result<bool> answered = IcmpPinger().PingHost("127.0.0.1");
    // A machine that refuses an ICMP socket skips this test rather than failing it.
    if (!answered) GTEST_SKIP() << "this machine allows no ICMP socket: " << answered.GetError().message;
    EXPECT_TRUE(*answered);
}

}  // namespace
}  // namespace varnel::test
