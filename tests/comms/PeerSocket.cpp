/*
 * Wraps POSIX sockets for the scale's side of a loopback link. Listen and BindDatagram create
 * bound sockets, Accept hands out connected stream sockets, and Receive/SendAll or
 * ReceiveFrom/SendTo move the bytes. Each PeerSocket owns one descriptor, -1 when empty, and
 * closes it in Close or the destructor; moves hand the descriptor over. A failing system call
 * becomes an Errc::Io error carrying errno, and a wait that sees nothing becomes Errc::Timeout.
 */
#include "PeerSocket.h"

#include "platform/SocketAddress.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <utility>

namespace varnel::test {
namespace {

// Reads errno at once, so it must be called right after the failing call, before anything else can
// overwrite errno.
Error SocketError(const char* what) { return MakeError(Errc::Io, std::string(what) + " failed", errno); }

Ipv4Address AddressOf(const sockaddr_in& native)
{
    Ipv4Address address;
    std::memcpy(address.octets.data(), &native.sin_addr.s_addr, address.octets.size());
    address.port = ntohs(native.sin_port);
    return address;
}

// Turns off Nagle's algorithm so small replies go out without waiting to be batched; a failure is
// ignored because the socket still works.
void SendAtOnce(int handle)
{
    const int on = 1;
    (void)setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace

// The moved-from socket is left with -1, so its destructor closes nothing.
PeerSocket::PeerSocket(PeerSocket&& other) noexcept
    : m_handle(std::exchange(other.m_handle, -1)), m_receiveTimeout(other.m_receiveTimeout)
{
}

// Swapping rather than closing hands this socket's old descriptor to `other`, whose destructor
// closes it.
PeerSocket& PeerSocket::operator=(PeerSocket&& other) noexcept
{
    std::swap(m_handle, other.m_handle);
    std::swap(m_receiveTimeout, other.m_receiveTimeout);
    return *this;
}

PeerSocket::~PeerSocket() { Close(); }

void PeerSocket::Close()
{
    if (m_handle >= 0) close(std::exchange(m_handle, -1));
}

Result<PeerSocket> PeerSocket::Listen(const Ipv4Address& address, int backlog)
{
    // On any failure after socket(), returning the error destroys `socket`, which closes the
    // descriptor.
    PeerSocket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.m_handle < 0) return SocketError("socket");
    // SO_REUSEADDR lets a port still in TIME_WAIT be bound again; its failure is not fatal.
    const int on = 1;
    (void)setsockopt(socket.m_handle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in native = ToSockaddr(address);
    if (bind(socket.m_handle, reinterpret_cast<const sockaddr*>(&native), sizeof native) < 0) return SocketError("bind");
    if (listen(socket.m_handle, backlog) < 0) return SocketError("listen");
    return socket;
}

Result<PeerSocket> PeerSocket::BindDatagram(const Ipv4Address& address)
{
    PeerSocket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (socket.m_handle < 0) return SocketError("socket");
    const sockaddr_in native = ToSockaddr(address);
    if (bind(socket.m_handle, reinterpret_cast<const sockaddr*>(&native), sizeof native) < 0) return SocketError("bind");
    return socket;
}

// With port 0 given to Listen or BindDatagram, this is how the chosen port is learned.
Result<Ipv4Address> PeerSocket::LocalAddress() const
{
    sockaddr_in native{};
    socklen_t size = sizeof native;
    if (getsockname(m_handle, reinterpret_cast<sockaddr*>(&native), &size) < 0) return SocketError("getsockname");
    return AddressOf(native);
}

// Retries poll when a signal interrupts it; a zero limit only checks, and a negative one waits
// without end.
Result<bool> PeerSocket::WaitReadable(std::chrono::milliseconds limit)
{
    pollfd entry{m_handle, POLLIN, 0};
    int ready = 0;
    do {
        ready = poll(&entry, 1, static_cast<int>(limit.count()));
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) return SocketError("poll");
    return ready > 0;
}

// Polling first bounds the wait by `limit`, so accept4 is not left blocking; accepted sockets get
// TCP_NODELAY.
Result<PeerSocket> PeerSocket::Accept(std::chrono::milliseconds limit)
{
    const Result<bool> ready = WaitReadable(limit);
    if (!ready) return ready.GetError();
    if (!*ready) return MakeError(Errc::Timeout, "no connection came");
    PeerSocket accepted(accept4(m_handle, nullptr, nullptr, SOCK_CLOEXEC));
    if (accepted.m_handle < 0) return SocketError("accept");
    SendAtOnce(accepted.m_handle);
    return accepted;
}

Result<std::size_t> PeerSocket::Receive(std::span<std::uint8_t> into, std::chrono::milliseconds limit)
{
    // A limit of zero or less reads without blocking, so an empty socket gives EAGAIN at once and
    // thus Errc::Timeout.
    int flags = 0;
    if (limit.count() <= 0) {
        // A time-out of zero would wait for ever.
        flags = MSG_DONTWAIT;
    } else if (limit != m_receiveTimeout) {
        // Splits the limit into seconds and microseconds: 1500 ms gives 1 s and 500000 µs.
        const timeval wait{static_cast<time_t>(limit.count() / 1000),
                           static_cast<suseconds_t>(limit.count() % 1000 * 1000)};
        if (setsockopt(m_handle, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) < 0) return SocketError("setsockopt");
        // Caching the limit set on the handle lets repeated reads with the same limit skip
        // setsockopt.
        m_receiveTimeout = limit;
    }
    ssize_t got = 0;
    do {
        got = recv(m_handle, into.data(), into.size(), flags);
    } while (got < 0 && errno == EINTR);
    // Zero bytes means the peer closed the connection.
    if (got >= 0) return static_cast<std::size_t>(got);
    // An expired SO_RCVTIMEO makes recv fail with EAGAIN or EWOULDBLOCK.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return MakeError(Errc::Timeout, "nothing came");
    return SocketError("recv");
}

// send may take only part of the bytes, so the loop goes on from `done` until all are sent.
// MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE. An empty span
// sends nothing and succeeds.
Result<void> PeerSocket::SendAll(std::span<const std::uint8_t> bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t sent = send(m_handle, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            return SocketError("send");
        }
        done += static_cast<std::size_t>(sent);
    }
    return {};
}

Result<PeerSocket::Datagram> PeerSocket::ReceiveFrom(std::span<std::uint8_t> into, std::chrono::milliseconds limit)
{
    const Result<bool> ready = WaitReadable(limit);
    if (!ready) return ready.GetError();
    if (!*ready) return MakeError(Errc::Timeout, "no datagram came");
    sockaddr_in native{};
    socklen_t size = sizeof native;
    // Records the sender's address so a reply can go back to it.
    const ssize_t got = recvfrom(m_handle, into.data(), into.size(), 0, reinterpret_cast<sockaddr*>(&native), &size);
    if (got < 0) return SocketError("recvfrom");
    return Datagram{static_cast<std::size_t>(got), AddressOf(native)};
}

// A single sendto, so the whole span goes as one datagram.
Result<void> PeerSocket::SendTo(std::span<const std::uint8_t> bytes, const Ipv4Address& to)
{
    const sockaddr_in native = ToSockaddr(to);
    if (sendto(m_handle, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&native),
               sizeof native) < 0)
        return SocketError("sendto");
    return {};
}

}  // namespace varnel::test
