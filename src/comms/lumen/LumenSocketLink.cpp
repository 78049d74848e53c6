#include "comms/lumen/LumenSocketLink.h"

#include "platform/ArchiveExchange.h"

namespace varnel {
namespace {

// A transfer's waits, whatever the stored time-outs hold.
constexpr std::chrono::seconds kTransferSendTimeout{5};
constexpr std::chrono::seconds kTransferReceiveTimeout{1};

}  // namespace

VARNEL_IMPLEMENT_SERIAL(CLumenSocketLink, 1)

CLumenSocketLink::CLumenSocketLink(IClock& clock, IFileSystem& fs)
    : CLumenLink(clock, fs), m_line(clock, [this](std::string_view line) { WriteTrace(TraceError, line); })
{
}

CLumenSocketLink::~CLumenSocketLink() { CancelWorker(); }

void CLumenSocketLink::Serialize(CArchive& ar)
{
    CLumenLink::Serialize(ar);
    Exchange(ar, m_port, m_address[0], m_address[1], m_address[2], m_address[3], m_sendTimeout, m_receiveTimeout);
}

bool CLumenSocketLink::Open()
{
    return m_line.IsOpen() ||
           m_line.Connect(PeerOf(m_address, m_port), nullptr, kConnectLimit, nullptr) == ScaleSocket::Outcome::Opened;
}

bool CLumenSocketLink::Close()
{
    return CloseAfterWorker(m_line.IsOpen(), [this] {
        if (const Result<void> closed = m_line.Close(); !closed)
            m_line.TraceError("Error closing link: ", closed.GetError());
    });
}

bool CLumenSocketLink::Send(std::span<const std::uint8_t> bytes, std::size_t& sent)
{
    return m_line.Send(bytes, sent, kTransferSendTimeout);
}

bool CLumenSocketLink::Receive(std::span<std::uint8_t> into, std::size_t& got)
{
    got = 0;
    const Result<std::size_t> read = m_line.Socket().Receive(into, kTransferReceiveTimeout);
    if (!read) {
        // Only a time-out is a read that brought nothing: a broken connection would bring nothing for ever.
        m_line.TraceError("TCP/IP socket receive error: ", read.GetError());
        return read.GetError().code == Errc::Timeout;
    }
    // Nothing read from a stream means the scale closed it.
    if (*read == 0 && !into.empty()) {
        m_line.Trace(ScaleSocket::kScaleClosedConnection);
        return false;
    }
    got = *read;
    return true;
}

}  // namespace varnel
