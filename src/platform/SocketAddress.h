// An IPv4 address and port in the form the socket calls take, for the platform's sockets and the
// tests' scale side of a socket. It includes the system's socket headers: only sources that make
// socket calls include it.
#pragma once

#include "platform/BlockingSocket.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>

namespace varnel {

inline sockaddr_in ToSockaddr(const Ipv4Address& address)
{
    sockaddr_in native{};
    native.sin_family = AF_INET;
    native.sin_port = htons(address.port);
    std::memcpy(&native.sin_addr.s_addr, address.octets.data(), address.octets.size());
    return native;
}

}  // namespace varnel
