/*
 * Opens a scale link either as a TCP stream through the network link base or as a connected UDP
 * socket, chosen by the stored UDP switch. For UDP it serves reads from a read-ahead buffer that
 * is filled one datagram at a time. Serialize writes the base link's fields, then a setup format
 * word, then the address, port, timeouts and UDP switch, so a load restores the switch that Open
 * later reads. The description, status text and setup listing all name the link by its TCP/IP
 * message. IsSameAddress compares an address with this link's own and never matches the loopback
 * address.
 */
#include "comms/idenq/IdEnqSocketLink.h"

#include "platform/ArchiveExchange.h"
#include "platform/TextFormat.h"
#include "settings/SetupFormat.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr MessageId kMsgTcpIp = 17595;  // "TCP/IP  "
constexpr std::uint32_t kDefaultConnectTimeout = 5;
constexpr std::uint32_t kLowestConnectTimeout = 2;

}  // namespace

VARNEL_IMPLEMENT_SERIAL(CIdEnqSocketLink, 1)

CIdEnqSocketLink::CIdEnqSocketLink(IClock& clock, IFileSystem& fs, IPinger& pinger)
    : CNetworkLink(clock, fs, pinger, 0)
{
}

CIdEnqSocketLink::~CIdEnqSocketLink() { Close(); }

void CIdEnqSocketLink::Serialize(CArchive& ar)
{
    CIdEnqLink::Serialize(ar);
    // The format word sits between the base class's fields and this class's own, so storing and
    // loading read and write in the same order.
    SerializeSetupVersion(ar, kFormat);
    // The switch travels as one byte: it is stored as 0 or 1, and on load any non-zero byte means
    // UDP.
    std::uint8_t useUdp = m_useUdp ? 1 : 0;
    Exchange(ar, m_port, m_address[0], m_address[1], m_address[2], m_address[3], m_sendTimeout, m_connectTimeout,
             useUdp);
    // Storing ends here; the adjustments below apply only to values just loaded.
    if (ar.IsStoring()) return;
    m_useUdp = useUdp != 0;
    // A loaded timeout of 0 or 1 second becomes the 5-second default, while 2 or more is kept; for
    // example 1 loads as 5.
    if (m_connectTimeout < kLowestConnectTimeout) m_connectTimeout = kDefaultConnectTimeout;
}

bool CIdEnqSocketLink::Open()
{
    return m_useUdp ? OpenUdp(Peer()) : OpenTcp();
}

bool CIdEnqSocketLink::OpenUdp(const Ipv4Address& peer)
{
    // A new connection starts with no buffered bytes, so data left over from an earlier socket is
    // never handed out.
    m_readAhead.clear();
    m_readAheadPosition = 0;
    const std::string text = peer.DottedText();
    Result<void> opened = m_line.Socket().Create(CBlockingSocket::Type::Datagram);
    if (opened) {
        WriteTrace(TraceMessage, FormatText("Connecting to UDP socket :%s - %d", text.c_str(), int{m_port}));
        // The connect waits at most the configured number of seconds and can be cut short through
        // the cancel event.
        opened = m_line.Socket().ConnectTimed(peer, std::chrono::seconds(m_connectTimeout), &m_cancelEvent);
    }
    // A failed create and a failed connect both end here; the socket is closed before the error is
    // traced.
    if (!opened) {
        (void)m_line.Socket().Close();
        m_line.TraceError("Error opening link: ", opened.GetError());
        return false;
    }
    WriteTrace(TraceMessage, "Opened UDP socket");
    return true;
}

bool CIdEnqSocketLink::OpenTcp()
{
    return OpenStream() == ScaleSocket::Outcome::Opened;
}

bool CIdEnqSocketLink::Receive(std::span<std::uint8_t> into, std::size_t& got)
{
    // TCP reads go straight to the network link base; only UDP uses the read-ahead buffer.
    if (!m_useUdp) return CNetworkLink::Receive(into, got);
    got = 0;
    return ReceiveDatagramBytes(into, got);
}

bool CIdEnqSocketLink::ReceiveDatagramBytes(std::span<std::uint8_t> into, std::size_t& got)
{
    // Each pass either serves bytes already buffered or refills the buffer with one receive. An
    // empty datagram leaves got at 0, so the loop receives again.
    while (got == 0) {
        if (m_readAheadPosition < m_readAhead.size()) {
            // No more than the caller's span is copied and the rest waits for the next call; for
            // example a 300-byte datagram read into a 128-byte span gives 128, then 128, then 44.
            got = std::min(m_readAhead.size() - m_readAheadPosition, into.size());
            std::copy_n(m_readAhead.begin() + static_cast<std::ptrdiff_t>(m_readAheadPosition), got, into.begin());
            m_readAheadPosition += got;
            return true;
        }
        // The buffer is sized to kReadAheadSize for the receive and then cut to the bytes actually
        // read, so a failed read leaves it empty.
        m_readAhead.assign(kReadAheadSize, 0);
        m_readAheadPosition = 0;
        const Result<std::size_t> read = m_line.Socket().Receive(m_readAhead, kReceiveWait);
        m_readAhead.resize(read ? *read : 0);
        // A failed read still returns true, with got at 0. A timeout is not traced; any other
        // error is.
        if (!read) {
            if (read.GetError().code != Errc::Timeout)
                m_line.TraceError("TCP/IP socket receive error: ", read.GetError());
            return true;
        }
    }
    return true;
}

std::string CIdEnqSocketLink::GetDescription(const CGeneralSetup& setup) const
{
    return DescribeKind(kMsgTcpIp, setup);
}

std::string CIdEnqSocketLink::GetStatusText(const CGeneralSetup& /*setup*/) const { return StatusText(kMsgTcpIp); }

bool CIdEnqSocketLink::IsSameAddress(const std::array<std::uint16_t, 4>& octets) const
{
    static constexpr std::array<std::uint16_t, 4> kLoopback{127, 0, 0, 1};
    return octets != kLoopback && octets == m_address;
}

void CIdEnqSocketLink::WriteSetupDetails(std::string& out) const
{
    WriteAddressDetails(out);
    out += FormatText("  Use UDP?                            : %s\r\n", m_useUdp ? "Yes" : "No");
}

}  // namespace varnel
