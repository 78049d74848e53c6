#include "tools/ImportSendList.h"

#include <algorithm>
#include <array>

namespace varnel {
namespace {

constexpr std::array<SendJobKind, 4> kJobKinds = {SendRecords, SendKeyDeletes, SendPriceChanges,
                                                  SendMarkdownChanges};

}  // namespace

void ImportSendList::Queue(Kind kind, std::uint16_t table, std::uint32_t key)
{
    const Entry entry{table, kind, key};
    // An import queues a record for each change it makes to it: the same entry comes in runs.
    if (!m_queued.empty() && m_queued.back() == entry) return;
    m_queued.push_back(entry);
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
    m_queued.clear();
    m_ranges.clear();
}

SendRequests ImportSendList::ToRequests() const
{
    // Each record's entries together, in the order they were queued.
    std::vector<Entry> entries = m_queued;
    const auto before = [](const Entry& a, const Entry& b) {
        return a.table != b.table ? a.table < b.table : a.key < b.key;
    };
    // An import that stores its records in key order queues them in that order already.
    if (!std::ranges::is_sorted(entries, before)) std::ranges::stable_sort(entries, before);
    std::array<SendRequests, 4> byKind;
    // Most entries are sends.
    byKind[0].reserve(entries.size());
    for (auto first = entries.begin(); first != entries.end();) {
        const auto last = std::find_if(first, entries.end(), [&](const Entry& entry) {
            return entry.table != first->table || entry.key != first->key;
        });
        std::array<bool, 4> queued{};
        for (auto entry = first; entry != last; ++entry) {
            queued[static_cast<std::size_t>(entry->kind)] = true;
            // A send and a delete of one record cancel each other: the later one stays.
            if (entry->kind == Kind::Send) queued[static_cast<std::size_t>(Kind::Delete)] = false;
            if (entry->kind == Kind::Delete) queued[static_cast<std::size_t>(Kind::Send)] = false;
        }
        for (std::size_t kind = 0; kind < queued.size(); ++kind) {
            if (queued[kind]) byKind[kind].emplace_back(kJobKinds[kind], first->table, first->key, first->key);
        }
        first = last;
    }
    SendRequests requests = std::move(byKind[0]);
    for (auto kind = byKind.begin() + 1; kind != byKind.end(); ++kind)
        requests.insert(requests.end(), kind->begin(), kind->end());
    requests.insert(requests.end(), m_ranges.begin(), m_ranges.end());
    return requests;
}

}  // namespace varnel
