/*
 * Implements CBlockingSocket's timed IPv4 operations over POSIX sockets, with dotted-address
 * parsing and the returned error type. Create opens the handle and marks both remembered time-outs
 * unset. ConnectTimed switches the socket to non-blocking, starts the connect, and waits for
 * writability in half-second WaitFor steps, reading SO_ERROR for the outcome before switching back
 * to blocking. Send and Receive both run through TransferWithin. Depending on the slice the clock
 * allows, it either sets the kernel time-out and makes one blocking call, or polls for that exact
 * slice and tries once without blocking. SetTimeout remembers the last value per direction, so an
 * unchanged wait costs no setsockopt.
 */
#include "platform/BlockingSocket.h"

#include "platform/SocketAddress.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace varnel {
namespace {

// The longest real wait per ConnectTimed round, so the cancel event is looked at least every half
// second.
constexpr std::chrono::milliseconds kConnectStep(500);

// ("Send", 32) gives "Send error #32"; an error number of 0 marks a failure with no OS error (a
// time-out or cancel), and the number is left out.
std::string SocketErrorMessage(std::string_view operation, int errorNumber)
{
    const std::string name(operation);
    return errorNumber == 0 ? FormatText("%s error", name.c_str())
                            : FormatText("%s error #%d", name.c_str(), errorNumber);
}

// Reads the current flags first so that only O_NONBLOCK changes; failures are labelled "Connect",
// the only operation that calls this.
Result<void> SetBlocking(int handle, bool blocking)
{
    const int flags = fcntl(handle, F_GETFL);
    if (flags < 0) return CBlockingSocketException("Connect", errno);
    const int wanted = blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK;
    if (fcntl(handle, F_SETFL, wanted) < 0) return CBlockingSocketException("Connect", errno);
    return {};
}

}  // namespace

std::string Ipv4Address::DottedText() const
{
    return FormatText("%d.%d.%d.%d", int{octets[0]}, int{octets[1]}, int{octets[2]}, int{octets[3]});
}

std::optional<Ipv4Address> ParseDottedAddress(std::string_view text, std::uint16_t port)
{
    Ipv4Address address{{}, port};
    const char* position = text.data();
    const char* const end = text.data() + text.size();
    for (std::size_t i = 0; i < address.octets.size(); ++i) {
        if (i > 0 && (position == end || *position++ != '.')) return std::nullopt;
        unsigned value = 0;
        const auto [next, error] = std::from_chars(position, end, value);
        if (error != std::errc{} || next == position || value > 255) return std::nullopt;
        address.octets[i] = static_cast<std::uint8_t>(value);
        position = next;
    }
    if (position != end) return std::nullopt;
    return address;
}

CBlockingSocketException::CBlockingSocketException(std::string_view operation, int errorNumber, Errc errorCode,
                                                   SourceLocation location)
    : Error{errorCode, SocketErrorMessage(operation, errorNumber), errorNumber, location}
{
}

CBlockingSocket::~CBlockingSocket() { (void)Close(); }

// The new handle is made before the old one is closed, so a failed socket() leaves any open socket
// as it was; SOCK_CLOEXEC keeps the handle out of child processes.
Result<void> CBlockingSocket::Create(Type type)
{
    const int handle = socket(AF_INET, (type == Type::Stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
    if (handle < 0) return CBlockingSocketException("Create", errno);
    if (type == Type::Stream) {
        // Frames and their one-byte answers go out at once instead of waiting for the peer's ACK.
        const int on = 1;
        (void)setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    (void)Close();
    m_handle = handle;
    // A fresh socket has no time-outs set, so the remembered values are marked unset and the first
    // transfer always sets its own.
    m_receiveTimeout = m_sendTimeout = std::chrono::milliseconds(-1);
    return {};
}

// The member is cleared before close() so that a failed close is never retried on the same number,
// not even by the destructor.
Result<void> CBlockingSocket::Close()
{
    if (m_handle < 0) return {};
    const int handle = m_handle;
    m_handle = -1;
    if (close(handle) < 0) return CBlockingSocketException("Close", errno);
    return {};
}

// The deadline is fixed on entry. Each round checks `cancel`, then polls for at most
// min(remaining, step) as cut by the clock. EINTR counts as nothing ready, and the loop goes on.
// Because the deadline is checked only after a poll, a limit of zero still polls once, for 0 ms.
Result<CBlockingSocket::Wait> CBlockingSocket::WaitFor(short events, std::chrono::milliseconds limit,
                                                       std::chrono::milliseconds step, Event* cancel) const
{
    const auto deadline = m_clock->MonotonicNow() + limit;
    for (;;) {
        if (cancel && cancel->Poll()) return Wait::Cancelled;
        // Rounds up, so 0.3 ms left becomes a 1 ms poll rather than 0 ms, which would return at
        // once and spin; the max clamps a passed deadline to zero.
        const auto remaining =
            std::chrono::ceil<std::chrono::milliseconds>(std::max(deadline - m_clock->MonotonicNow(),
                                                                  std::chrono::steady_clock::duration::zero()));
        const auto slice = m_clock->DeviceWaitSlice(std::min(remaining, step));
        pollfd entry{m_handle, events, 0};
        const int ready = poll(&entry, 1, static_cast<int>(slice.count()));
        if (ready < 0 && errno != EINTR) return CBlockingSocketException("select", errno);
        if (ready > 0) return Wait::Ready;
        if (m_clock->MonotonicNow() >= deadline) return Wait::TimedOut;
    }
}

// EINPROGRESS is the normal start of a non-blocking connect. Once the socket is writable, SO_ERROR
// tells whether the connect succeeded; if getsockopt itself fails, its errno stands in.
Result<void> CBlockingSocket::ConnectTimed(const Ipv4Address& address, std::chrono::seconds limit, Event* cancel)
{
    if (auto blocking = SetBlocking(m_handle, false); !blocking) return blocking;
    const sockaddr_in native = ToSockaddr(address);
    if (connect(m_handle, reinterpret_cast<const sockaddr*>(&native), sizeof native) < 0 && errno != EINPROGRESS)
        return CBlockingSocketException("Connect", errno);
    // Elapsed time counts in whole seconds, as the time-out is given.
    const auto start = m_clock->MonotonicNow();
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            std::max(start + limit - m_clock->MonotonicNow(), std::chrono::steady_clock::duration::zero()));
        const Result<Wait> wait = WaitFor(POLLOUT, std::min(left, kConnectStep), kConnectStep, cancel);
        // A failed wait is relabelled as a Connect error, keeping its OS error number.
        if (!wait) return CBlockingSocketException("Connect", wait.GetError().osError);
        if (*wait == Wait::Cancelled) return CBlockingSocketException("Connect - Cancel", 0, Errc::Cancelled);
        if (*wait == Wait::Ready) {
            int error = 0;
            socklen_t size = sizeof error;
            if (getsockopt(m_handle, SOL_SOCKET, SO_ERROR, &error, &size) < 0) error = errno;
            if (error != 0) return CBlockingSocketException("Connect", error);
            return SetBlocking(m_handle, true);
        }
        // Truncation to whole seconds: with a 2 s limit, 1.9 s elapsed counts as 1 s and the loop
        // goes on, with 100 ms left for the next wait.
        if (std::chrono::duration_cast<std::chrono::seconds>(m_clock->MonotonicNow() - start) >= limit)
            return CBlockingSocketException("Connect - Timeout", 0, Errc::Timeout);
    }
}

// A slice of 1500 ms becomes timeval {1, 500000}. The cache is updated only after setsockopt
// succeeds, so a failed set is tried again on the next call.
Result<void> CBlockingSocket::SetTimeout(int option, std::chrono::milliseconds slice)
{
    // Any option other than SO_RCVTIMEO is taken as the send time-out.
    std::chrono::milliseconds& current = option == SO_RCVTIMEO ? m_receiveTimeout : m_sendTimeout;
    if (current == slice) return {};
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(slice);
    const timeval wait{static_cast<time_t>(seconds.count()),
                       static_cast<suseconds_t>(std::chrono::microseconds(slice - seconds).count())};
    if (setsockopt(m_handle, SOL_SOCKET, option, &wait, sizeof wait) < 0)
        return CBlockingSocketException(option == SO_RCVTIMEO ? "Receive" : "Send", errno);
    current = slice;
    return {};
}

// Each round recomputes the time left and asks the clock for a slice. EAGAIN or EWOULDBLOCK (the
// kernel time-out ran out, or nothing was ready) and EINTR repeat the round until the deadline
// passes. The callers then turn the empty result into a time-out error. A count of 0 is a success.
template <class Transfer>
Result<std::optional<std::size_t>> CBlockingSocket::TransferWithin(int timeoutOption, std::chrono::milliseconds limit,
                                                                   Transfer transfer)
{
    const auto deadline = m_clock->MonotonicNow() + limit;
    for (;;) {
        const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(
            std::max(deadline - m_clock->MonotonicNow(), std::chrono::steady_clock::duration::zero()));
        const auto slice = m_clock->DeviceWaitSlice(remaining);
        int flags = 0;
        if (slice.count() <= 0 || slice < remaining) {
            // A time-out of zero would wait for ever, and the socket's time-outs count in the kernel's
            // ticks: a wait of nothing, or the short slice a test's clock cuts, is waited exactly
            // (poll), then tried once without blocking.
            pollfd entry{m_handle, static_cast<short>(timeoutOption == SO_RCVTIMEO ? POLLIN : POLLOUT), 0};
            // Only a poll error matters here; whether anything is ready is settled by the
            // non-blocking try that follows.
            if (poll(&entry, 1, static_cast<int>(slice.count())) < 0 && errno != EINTR)
                return CBlockingSocketException(timeoutOption == SO_RCVTIMEO ? "Receive" : "Send", errno);
            flags = MSG_DONTWAIT;
        } else if (Result<void> set = SetTimeout(timeoutOption, slice); !set) {
            return set.GetError();
        }
        const ssize_t moved = transfer(flags);
        if (moved >= 0) return std::optional(static_cast<std::size_t>(moved));
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return CBlockingSocketException(timeoutOption == SO_RCVTIMEO ? "Receive" : "Send", errno);
        // Checked after the attempt, so every call makes at least one try, even with a limit of
        // zero.
        if (m_clock->MonotonicNow() >= deadline) return std::optional<std::size_t>();
    }
}

// MSG_NOSIGNAL makes a closed peer an EPIPE error rather than a SIGPIPE for the process; the
// seconds convert to milliseconds for TransferWithin.
Result<std::size_t> CBlockingSocket::Send(std::span<const std::uint8_t> bytes, std::chrono::seconds limit)
{
    const Result<std::optional<std::size_t>> sent = TransferWithin(SO_SNDTIMEO, limit, [&](int flags) {
        return send(m_handle, bytes.data(), bytes.size(), flags | MSG_NOSIGNAL);
    });
    if (!sent) return sent.GetError();
    if (!*sent) return CBlockingSocketException("Send timeout", 0, Errc::Timeout);
    return **sent;
}

// Each Send gets the full `limit` afresh, so the whole call can last several limits; on an error,
// the count of bytes already sent is not returned.
Result<std::size_t> CBlockingSocket::SendAll(std::span<const std::uint8_t> bytes, std::chrono::seconds limit)
{
    for (std::size_t done = 0; done < bytes.size();) {
        Result<std::size_t> sent = Send(bytes.subspan(done), limit);
        if (!sent) return sent;
        done += *sent;
    }
    return bytes.size();
}

// A return of 0 (a stream peer that closed) passes through as a count; only the time-out gets
// Errc::Timeout.
Result<std::size_t> CBlockingSocket::Receive(std::span<std::uint8_t> into, std::chrono::milliseconds limit)
{
    const Result<std::optional<std::size_t>> got = TransferWithin(SO_RCVTIMEO, limit, [&](int flags) {
        return recv(m_handle, into.data(), into.size(), flags);
    });
    if (!got) return got.GetError();
    if (!*got) return CBlockingSocketException("Receive timeout (select)", 0, Errc::Timeout);
    return **got;
}

}  // namespace varnel
