/*
 * Picks the kind of link a new-scale form starts on from a family number, and gives each kind's
 * display text and the serial port choices.
 */
#include "comms/manager/NewScaleForm.h"

#include "platform/SerialPortChoices.h"

namespace varnel {

NewScaleForm::NewScaleForm(std::uint16_t defaultFamily)
{
    // Families 1 and 3 start on HbkuSerial, and 6 and 8 to 12 on NetworkTcp. Any other, 0
    // included, starts on MasterTcp, so MasterSerial is never the default.
    switch (defaultFamily) {
    case 1:
    case 3: m_kind = Kind::HbkuSerial; break;
    case 6:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12: m_kind = Kind::NetworkTcp; break;
    default: m_kind = Kind::MasterTcp; break;
    }
}

const char* NewScaleForm::KindText(Kind kind)
{
    switch (kind) {
    case Kind::NetworkTcp: return "LumenXT/VM/QF/5400 Series   (TCP/IP)";
    case Kind::MasterTcp: return "TR-5300  (TCP/IP)";
    case Kind::MasterSerial: return "TR-5300/5200  (RS-232C)";
    case Kind::HbkuSerial: return "HBKU  (RS-232C)";
    }
    // Reached only for a value outside the four kinds.
    return "";
}

std::vector<std::string> NewScaleForm::PortChoices() { return SerialPortChoices(); }

}  // namespace varnel
