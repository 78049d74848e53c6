// The scale's side of a socket on loopback, for the scale simulators and the socket tests: a TCP
// listener and the connections it accepts, or a datagram socket that answers whoever wrote to it.
// The code under test connects to it with its own CBlockingSocket. Waits are real time, as a scale's
// are.
#pragma once

#include "platform/BlockingSocket.h"
#include "platform/Result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace varnel::test {

class PeerSocket {
public:
    PeerSocket() = default;
    PeerSocket(PeerSocket&& other) noexcept;
    PeerSocket& operator=(PeerSocket&& other) noexcept;
    PeerSocket(const PeerSocket&) = delete;
    PeerSocket& operator=(const PeerSocket&) = delete;
    ~PeerSocket();

    // A stream socket listening on `address` (port 0: a free one) with room for `backlog` connects
    // that nobody has accepted yet.
    static Result<PeerSocket> Listen(const Ipv4Address& address, int backlog);
    // A datagram socket bound to `address` (port 0: a free one).
    static Result<PeerSocket> BindDatagram(const Ipv4Address& address);

    Result<Ipv4Address> LocalAddress() const;
    // Whether bytes (or a closed peer) are there to read within `limit`.
    Result<bool> WaitReadable(std::chrono::milliseconds limit);
    void Close();

    // A listener's next connection, within `limit` (Errc::Timeout when none came).
    Result<PeerSocket> Accept(std::chrono::milliseconds limit);
    // A connection's bytes that arrived within `limit`, at most into.size(); 0 when the other side
    // closed; Errc::Timeout when nothing came. The wait is the read itself: one system call a frame,
    // as a plain peer's, so that a link benchmark measures the link rather than its peer.
    Result<std::size_t> Receive(std::span<std::uint8_t> into, std::chrono::milliseconds limit);
    Result<void> SendAll(std::span<const std::uint8_t> bytes);

    struct Datagram {
        std::size_t size = 0;
        Ipv4Address from;
    };
    // A datagram socket's next datagram within `limit`, cut to into.size().
    Result<Datagram> ReceiveFrom(std::span<std::uint8_t> into, std::chrono::milliseconds limit);
    Result<void> SendTo(std::span<const std::uint8_t> bytes, const Ipv4Address& to);

private:
    explicit PeerSocket(int handle) : m_handle(handle) {}

    int m_handle = -1;
    std::chrono::milliseconds m_receiveTimeout{-1};  // the one set on the handle; negative while unset
};

}  // namespace varnel::test
