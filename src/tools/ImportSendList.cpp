#include "tools/ImportSendList.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr std::array<SendJobKind, 4> kJobKinds = {SendRecords, SendKeyDeletes, SendPriceChanges,
                                                  SendMarkdownChanges};

}  // namespace

void ImportSendList::Queue(Kind kind, std::uint16_t table, std::uint32_t key)
{
    const Entry entry{kind, table, key};
    if (m_last == entry) return;
    m_last = entry;
    if (kind == Kind::Send) m_entries[static_cast<std::size_t>(Kind::Delete)].erase({table, key});
    if (kind == Kind::Delete) m_entries[static_cast<std::size_t>(Kind::Send)].erase({table, key});
    m_entries[static_cast<std::size_t>(kind)].insert({table, key});
}

void ImportSendList::QueueRange(SendJobKind kind, std::uint16_t table, std::uint32_t first, std::uint32_t last)
{
    const bool queued = std::ranges::any_of(m_ranges, [&](const CSendDataLog& job) {
        return job.m_kind == kind && job.m_tableId == table && job.m_rangeStart == first && job.m_rangeEnd == last;
    });
    if (!queued) m_ranges.emplace_back(kind, table, first, last);
}

void ImportSendList::Clear()
{
    for (Entries& entries : m_entries) entries.clear();
    m_last.reset();
    m_ranges.clear();
}

std::size_t ImportSendList::GetCount() const
{
    std::size_t count = m_ranges.size();
    for (const Entries& entries : m_entries) count += entries.size();
    return count;
}

SendRequests ImportSendList::ToRequests() const
{
    SendRequests requests;
    requests.reserve(GetCount());
    for (std::size_t kind = 0; kind < m_entries.size(); ++kind)
        for (const auto& [table, key] : m_entries[kind]) requests.emplace_back(kJobKinds[kind], table, key, key);
    requests.insert(requests.end(), m_ranges.begin(), m_ranges.end());
    return requests;
}

}  // namespace varnel
