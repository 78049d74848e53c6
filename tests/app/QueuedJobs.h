// The jobs queued on a scale of links that were never started, for tests of what a command queues.
#pragma once

#include "comms/idenq/LinkScale.h"
#include "comms/manager/IdEnqLinkList.h"

#include <cstdint>
#include <tuple>
#include <vector>

namespace varnel::test {

// (kind, first, last) of each job, in queue order.
using QueuedJob = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;

inline std::vector<QueuedJob> QueuedJobs(const CIdEnqLinkList& links, std::uint16_t scaleNo)
{
    std::vector<QueuedJob> jobs;
    for (const auto& job : links.FindScale(scaleNo)->m_sendQueue)
        if (job) jobs.emplace_back(job->m_kind, job->m_rangeStart, job->m_rangeEnd);
    return jobs;
}

}  // namespace varnel::test
