// The ID-ENQ socket link's settings dialogs: one scale (dialog 182), or a list of scales (dialog 235)
// when the general setup lets a link carry several.
#include "comms/idenq/IdEnqMessages.h"
#include "comms/idenq/IdEnqSocketLink.h"

#include "comms/idenq/LinkSetup.h"

namespace varnel {
namespace {

// Copies the link's socket settings into the form's fields; the stored integer eight-bit setting
// shows as checked when nonzero.
LinkSettingsForm::TcpFields TcpFieldsOf(const CIdEnqSocketLink& link)
{
    LinkSettingsForm::TcpFields fields;
    fields.address = link.m_address;
    fields.port = link.m_port;
    fields.timeout = link.m_connectTimeout;
    fields.eightBit = link.m_eightBitData != 0;
    fields.udp = link.m_useUdp;
    return fields;
}

// Stores the form's fields back into the link, with the eight-bit check stored as 1 or 0.
void StoreTcpFields(const LinkSettingsForm::TcpFields& fields, CIdEnqSocketLink& link)
{
    link.m_address = fields.address;
    link.m_port = fields.port;
    link.m_connectTimeout = fields.timeout;
    link.m_eightBitData = fields.eightBit ? 1 : 0;
    link.m_useUdp = fields.udp;
}

// The lambdas hold the link by reference, so the run must not outlive it. The first fills the form
// from the link and the second stores the form into the link.
LinkSetupRun SocketRun(CIdEnqSocketLink& link, LinkSettingsForm::Shape shape)
{
    return {shape, kMsgSocketSettingsSubject, CLinkScaleSettings::kDefaultFamily,
            [&link](LinkSettingsForm& form) { form.Tcp() = TcpFieldsOf(link); },
            [&link](const LinkSettingsForm& form) { StoreTcpFields(form.Tcp(), link); }};
}

}  // namespace

// With daisy-chained comms set in the general setup, the scale-list form is used, otherwise the
// single-scale TCP form.
bool CIdEnqSocketLink::EditSettings(const LinkSetupContext& context, ScaleNumberMap& scaleNumbers)
{
    if (context.Setup().m_daisyChainedComms != 0) return EditScales(context, scaleNumbers);
    return EditLink(*this, context, scaleNumbers, SocketRun(*this, LinkSettingsForm::Shape::Tcp));
}

bool CIdEnqSocketLink::EditScales(const LinkSetupContext& context, ScaleNumberMap& scaleNumbers)
{
    return EditLink(*this, context, scaleNumbers, SocketRun(*this, LinkSettingsForm::Shape::TcpScales));
}

}  // namespace varnel
