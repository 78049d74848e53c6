// A block link to one simulated scale on loopback TCP, as a site of the real link manager adds it.
#pragma once

#include "comms/idenq/LinkScale.h"
#include "comms/sorrel/SorrelSocketLink.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <memory>

namespace varnel::test {

// The link numbered `scaleNo`, enabled, to the scale listening on `port`; its one scale is of `family`
// and numbered `scaleNo` too.
inline std::unique_ptr<CSorrelSocketLink> MakeBlockScaleLink(std::uint16_t port, std::uint16_t scaleNo,
                                                             std::uint16_t family, IClock& clock, IPinger& pinger)
{
    auto link = std::make_unique<CSorrelSocketLink>(clock, RealFileSystem(), pinger);
    link->m_linkId = scaleNo;
    link->m_enabled = true;
    link->m_address = {127, 0, 0, 1};
    link->m_port = port;
    auto scale = std::make_unique<CLinkScale>();
    scale->m_scaleNo = scaleNo;
    scale->m_scaleType = family;
    link->m_scales.push_back(std::move(scale));
    return link;
}

}  // namespace varnel::test
