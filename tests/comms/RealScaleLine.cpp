/*
 * Provides the real-transport scale lines. RealScaleLine holds the shared waiting: it waits in
 * short real-time slices and, after each empty slice, moves the test clock one second when the
 * link recorded at least kLinkWaitingTicks device waits meanwhile. TcpScaleLine accepts
 * connections on a loopback listener and reads each through its PeerSocket. SingleConnectionLine
 * hands out placeholder connections and reads through ReadSome, which UdpScaleLine serves from a
 * datagram socket and PtyScaleLine from a pseudo-terminal master. Stop sets an atomic flag that
 * every loop checks.
 */
#include "RealScaleLine.h"

#include <thread>
#include <utility>

namespace varnel::test {
namespace {

// Short so that a Stop is noticed, and the clock checked, about every 5 ms.
constexpr std::chrono::milliseconds kIdleSlice(5);
// How long a real transport is given to bring the rest of what the link sent at once.
constexpr std::chrono::milliseconds kFollowGap(20);
// The link's device waits that show it kept waiting while the simulator did.
constexpr std::uint64_t kLinkWaitingTicks = 3;
// The room given to one read; more bytes arrive over several reads.
constexpr std::size_t kReadRoom = 4096;

// SocketOf downcasts to this, so TcpScaleLine may only be given connections made by its own
// Accept.
struct TcpConnection final : ScaleLine::Connection {
    explicit TcpConnection(PeerSocket accepted) : socket(std::move(accepted)) {}
    PeerSocket socket;
};

PeerSocket& SocketOf(const ScaleLine::ConnectionPtr& connection)
{
    return static_cast<TcpConnection&>(*connection).socket;
}

// Port 0 lets the system choose a free port, read back with LocalAddress.
const Ipv4Address kLoopback{{127, 0, 0, 1}, 0};

}  // namespace

// Waits 20 ms of real time, not test-clock time.
bool RealScaleLine::MoreFollows(const ConnectionPtr& connection) { return WaitReadable(connection, kFollowGap); }

bool RealScaleLine::WaitForBytes(const ConnectionPtr& connection)
{
    while (!m_stopped) {
        const std::uint64_t before = LinkDeviceWaits();
        if (WaitReadable(connection, kIdleSlice)) return true;
        IdleTick(before);
    }
    return false;
}

// Example: 10 device waits before a slice and 13 after give a difference of 3, which advances the
// clock one second; 12 after does not. With no clock nothing happens.
void RealScaleLine::IdleTick(std::uint64_t deviceWaitsBefore)
{
    if (m_clock && m_clock->DeviceWaits() - deviceWaitsBefore >= kLinkWaitingTicks)
        m_clock->Advance(std::chrono::seconds(1));
}

// Without a test clock it sleeps the whole duration and Stop cannot cut it short. With one, it
// sleeps in slices until the test clock reaches `until`, which takes IdleTick or another caller
// advancing the clock.
bool RealScaleLine::ScaleSleep(std::chrono::seconds duration)
{
    if (!m_clock) {
        std::this_thread::sleep_for(duration);
        return !m_stopped;
    }
    const auto until = m_clock->MonotonicNow() + duration;
    while (!m_stopped && m_clock->MonotonicNow() < until) {
        const std::uint64_t before = m_clock->DeviceWaits();
        std::this_thread::sleep_for(kIdleSlice);
        IdleTick(before);
    }
    return !m_stopped;
}

void RealScaleLine::Stop()
{
    // Takes the mutex before notifying, so a WaitScaleIdle caller between its predicate check and
    // its wait cannot miss the change.
    m_stopped = true;
    const std::lock_guard lock(m_mutex);
    m_changed.notify_all();
}

void RealScaleLine::NoteAccepting()
{
    const std::lock_guard lock(m_mutex);
    // Nothing here clears the flag, so later WaitScaleIdle calls return at once.
    m_accepting = true;
    m_changed.notify_all();
}

void RealScaleLine::WaitScaleIdle()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_accepting || m_stopped; });
}

TcpScaleLine::TcpScaleLine(FakeClock* clock) : RealScaleLine(clock)
{
    // If the listener cannot be made, m_port stays 0.
    Result<PeerSocket> listening = PeerSocket::Listen(kLoopback, 8);
    if (!listening) return;
    m_listener = std::move(*listening);
    if (const Result<Ipv4Address> bound = m_listener.LocalAddress()) m_port = bound->port;
}

ScaleLine::ConnectionPtr TcpScaleLine::Accept()
{
    NoteAccepting();
    // Retries on any accept failure, not only a time-out, in 20 ms slices so a Stop is noticed;
    // nullptr once stopped.
    while (!Stopped()) {
        const std::uint64_t before = LinkDeviceWaits();
        if (Result<PeerSocket> accepted = m_listener.Accept(kFollowGap))
            return std::make_shared<TcpConnection>(std::move(*accepted));
        // A link pausing before it connects again waits on the clock too.
        IdleTick(before);
    }
    return nullptr;
}

bool TcpScaleLine::WaitReadable(const ConnectionPtr& connection, std::chrono::milliseconds slice)
{
    const Result<bool> ready = SocketOf(connection).WaitReadable(slice);
    return !ready || *ready;  // an error shows as something to read: the read then tells it
}

ScaleLine::ReadResult TcpScaleLine::ScaleRead(const ConnectionPtr& connection, Bytes& bytes)
{
    // The read itself waits, a slice at a time.
    bytes.resize(kReadRoom);
    // Each Receive waits up to 5 ms. A time-out ticks the clock and loops, zero bytes means the
    // peer closed, and any other error ends as Closed unless stopped.
    while (!Stopped()) {
        const std::uint64_t before = LinkDeviceWaits();
        const Result<std::size_t> got = SocketOf(connection).Receive(bytes, kIdleSlice);
        if (got) {
            bytes.resize(*got);
            return bytes.empty() ? ReadResult::Closed : ReadResult::Data;
        }
        if (got.GetError().code != Errc::Timeout) break;
        IdleTick(before);
    }
    bytes.clear();
    return Stopped() ? ReadResult::Stopped : ReadResult::Closed;
}

bool TcpScaleLine::ScaleWrite(const ConnectionPtr& connection, std::span<const std::uint8_t> bytes)
{
    return SocketOf(connection).SendAll(bytes).HasValue();
}

void TcpScaleLine::ScaleDrop(const ConnectionPtr& connection) { SocketOf(connection).Close(); }

// Each call makes a fresh empty Connection; the line's own socket or terminal serves them all.
ScaleLine::ConnectionPtr SingleConnectionLine::Accept()
{
    NoteAccepting();
    return Stopped() ? nullptr : std::make_shared<Connection>();
}

// Repeats until a read brings at least one byte, since ReadSome gives 0 on an error or an empty
// datagram; it never reports Closed.
ScaleLine::ReadResult SingleConnectionLine::ScaleRead(const ConnectionPtr& connection, Bytes& bytes)
{
    bytes.clear();
    while (bytes.empty()) {
        if (!WaitForBytes(connection)) return ReadResult::Stopped;
        bytes.resize(kReadRoom);
        bytes.resize(ReadSome(bytes));
    }
    return ReadResult::Data;
}

UdpScaleLine::UdpScaleLine(FakeClock* clock) : SingleConnectionLine(clock)
{
    Result<PeerSocket> bound = PeerSocket::BindDatagram(kLoopback);
    if (!bound) return;
    m_socket = std::move(*bound);
    if (const Result<Ipv4Address> local = m_socket.LocalAddress()) m_port = local->port;
}

// Unlike the TCP line, a poll error counts as nothing to read, so WaitForBytes goes on waiting.
bool UdpScaleLine::WaitReadable(const ConnectionPtr&, std::chrono::milliseconds slice)
{
    const Result<bool> ready = m_socket.WaitReadable(slice);
    return ready && *ready;
}

std::size_t UdpScaleLine::ReadSome(Bytes& bytes)
{
    // A zero limit only reads what WaitReadable found. The sender is kept so that replies go to
    // whoever wrote last.
    const Result<PeerSocket::Datagram> got = m_socket.ReceiveFrom(bytes, std::chrono::milliseconds(0));
    if (!got) return 0;
    m_peer = got->from;
    return got->size;
}

// Fails until a datagram has arrived. Example: 10 bytes with a limit of 4 go as datagrams of 4, 4
// and 2.
bool UdpScaleLine::ScaleWrite(const ConnectionPtr&, std::span<const std::uint8_t> bytes)
{
    if (!m_peer) return false;
    const std::size_t limit = m_datagramLimit == 0 ? bytes.size() : m_datagramLimit;
    for (std::size_t done = 0; done < bytes.size(); done += limit)
        if (!m_socket.SendTo(bytes.subspan(done, std::min(limit, bytes.size() - done)), *m_peer)) return false;
    return true;
}

PtyScaleLine::PtyScaleLine(FakeClock* clock) : SingleConnectionLine(clock)
{
    if (Result<PseudoTerminal> opened = PseudoTerminal::Open()) m_pty = std::move(*opened);
}

bool PtyScaleLine::WaitReadable(const ConnectionPtr&, std::chrono::milliseconds slice)
{
    const Result<bool> ready = m_pty.WaitReadable(slice);
    return ready && *ready;
}

std::size_t PtyScaleLine::ReadSome(Bytes& bytes)
{
    // An error gives 0, which ScaleRead treats as nothing read and waits again.
    const Result<std::size_t> got = m_pty.Read(bytes, std::chrono::milliseconds(0));
    return got ? *got : 0;
}

bool PtyScaleLine::ScaleWrite(const ConnectionPtr&, std::span<const std::uint8_t> bytes)
{
    return m_pty.Write(bytes).HasValue();
}

}  // namespace varnel::test
