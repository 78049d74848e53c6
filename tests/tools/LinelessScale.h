// A site's one scale on a link without a line: the link starts and takes jobs, but the scale never
// answers, so whatever is queued for it stays queued.
#pragma once

#include "MemoryLink.h"
#include "app/MainFrame.h"

#include <memory>

namespace varnel::test {

// Link 1 with its scale 1, both enabled.
inline void AddLinelessScale(CIdEnqLinkList& links)
{
    auto link = std::make_unique<MemoryLink>();
    link->m_linkId = 1;
    link->m_enabled = true;
    auto scale = std::make_unique<CLinkScale>();
    scale->m_scaleNo = 1;
    scale->m_enabled = true;
    link->m_scales.push_back(std::move(scale));
    links.Add(std::move(link));
}

// The same in the frame's links, and on-line comms on.
inline void AddLinelessScale(CMainFrame& frame)
{
    AddLinelessScale(frame.Links());
    frame.GeneralSetup().m_onlineComms = 1;
    frame.RecalcSetupFlags();
}

}  // namespace varnel::test
