/*
 * Carries the Lumen link's bytes over a serial port. The stored settings become a control string
 * at each open; writes and reads go straight to the port, with their failures traced. Close leaves
 * ending the worker to the base before the port closes. Assignment and archiving cover the base's
 * settings first, then the serial ones.
 */
#include "comms/lumen/LumenRs232Link.h"

#include "platform/ArchiveExchange.h"
#include "platform/TextFormat.h"

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CLumenRs232Link, 1)

CLumenRs232Link::CLumenRs232Link(IClock& clock, IFileSystem& fs) : CLumenLink(clock, fs), m_serial(clock, kReadTime) {}

CLumenRs232Link& CLumenRs232Link::operator=(const CLumenRs232Link& other)
{
    CLumenLink::operator=(other);
    LumenSerialSettings::operator=(other);
    return *this;
}

// The worker is cancelled and joined here, while m_serial still exists, because the worker reads
// through it.
CLumenRs232Link::~CLumenRs232Link() { CancelWorker(); }

void CLumenRs232Link::Serialize(CArchive& ar)
{
    CLumenLink::Serialize(ar);
    Exchange(ar, m_port, m_baudRate, m_parity, m_dataBits, m_stopBits, m_useRtsCts);
}

bool CLumenRs232Link::Open()
{
    // A port already open counts as opened and is not reopened, so settings changed meanwhile wait
    // for the next open.
    if (m_serial.IsOpen()) return true;
    // The defaults give "baud=38400 parity=N data=8 stop=1".
    const std::string control = FormatText("baud=%s parity=%s data=%s stop=%s", m_baudRate.c_str(), m_parity.c_str(),
                                           m_dataBits.c_str(), m_stopBits.c_str());
    const std::optional<SerialOpenFailure> failed = m_serial.Open(NativeSerialDeviceName(m_port), control, m_useRtsCts != 0);
    if (!failed) return true;
    WriteTrace(TraceError, DescribeOpenFailure(*failed));
    return false;
}

bool CLumenRs232Link::Close()
{
    return CloseAfterWorker(m_serial.IsOpen(), [this] { m_serial.Close(); });
}

bool CLumenRs232Link::Send(std::span<const std::uint8_t> bytes, std::size_t& sent)
{
    // The count is zeroed first, so a failed write reports nothing sent.
    sent = 0;
    const Result<std::size_t> written = m_serial.Write(bytes);
    if (!written) {
        WriteTrace(TraceError, FormatText("Error or timeout sending to COM port: Error = %ld",
                                          static_cast<long>(written.GetError().osError)));
        return false;
    }
    sent = *written;
    return true;
}

bool CLumenRs232Link::Receive(std::span<std::uint8_t> into, std::size_t& got)
{
    // As in Send, a failed read leaves got at 0.
    got = 0;
    const Result<std::size_t> read = m_serial.Read(into);
    if (!read) {
        WriteTrace(TraceError, "Error reading from COM port");
        return false;
    }
    got = *read;
    return true;
}

}  // namespace varnel
