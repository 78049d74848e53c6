// The block link's settings dialog (dialog 267): the link and its one scale of families 6 and 8 to 12.
#include "comms/idenq/IdEnqMessages.h"
#include "comms/sorrel/SorrelSocketLink.h"

#include "comms/idenq/LinkSetup.h"

namespace varnel {
namespace {

// Passed to EditLink in the form description, alongside the block TCP shape and the
// socket-settings subject.
constexpr std::uint16_t kNewScaleFamily = 8;

}  // namespace

bool CSorrelSocketLink::EditSettings(const LinkSetupContext& context, ScaleNumberMap& scaleNumbers)
{
    // Copies the link's address, port, connect time-out and records per block into the form; the
    // send time-out is not among the edited fields.
    const auto load = [this](LinkSettingsForm& form) {
        LinkSettingsForm::TcpFields& tcp = form.Tcp();
        tcp.address = m_address;
        tcp.port = m_port;
        tcp.timeout = m_connectTimeout;
        tcp.recordsPerBlock = m_recordsPerBlock;
    };
    const auto store = [this](const LinkSettingsForm& form) {
        const LinkSettingsForm::TcpFields& tcp = form.Tcp();
        m_address = tcp.address;
        m_port = tcp.port;
        m_connectTimeout = tcp.timeout;
        // The form's value is narrowed to the 16-bit setting; a 0 stored here is later read as 1
        // by RecordsPerBlock.
        m_recordsPerBlock = static_cast<std::uint16_t>(tcp.recordsPerBlock);
        // Each store sets eight-bit data on, whatever the dialog held.
        m_eightBitData = 1;
    };
    return EditLink(*this, context, scaleNumbers,
                    {LinkSettingsForm::Shape::BlockTcp, kMsgSocketSettingsSubject, kNewScaleFamily, load, store});
}

bool CSorrelSocketLink::EditScales(const LinkSetupContext& context, ScaleNumberMap& scaleNumbers)
{
    // Scale editing opens the same settings dialog, so both entries lead to one EditLink call.
    return EditSettings(context, scaleNumbers);
}

}  // namespace varnel
