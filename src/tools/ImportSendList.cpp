#include "tools/ImportSendList.h"

namespace varnel {
namespace {

constexpr std::array<SendJobKind, 4> kJobKinds = {SendRecords, SendKeyDeletes, SendPriceChanges,
                                                  SendMarkdownChanges};

}  // namespace

void ImportSendList::Queue(Kind kind, std::uint16_t table, std::uint32_t key)
{
    if (kind == Kind::Send) m_entries[static_cast<std::size_t>(Kind::Delete)].erase({table, key});
    if (kind == Kind::Delete) m_entries[static_cast<std::size_t>(Kind::Send)].erase({table, key});
    m_entries[static_cast<std::size_t>(kind)].insert({table, key});
}

void ImportSendList::Clear()
{
    for (Entries& entries : m_entries) entries.clear();
}

std::size_t ImportSendList::GetCount() const
{
    std::size_t count = 0;
    for (const Entries& entries : m_entries) count += entries.size();
    return count;
}

SendRequests ImportSendList::ToRequests() const
{
    SendRequests requests;
    requests.reserve(GetCount());
    for (std::size_t kind = 0; kind < m_entries.size(); ++kind)
        for (const auto& [table, key] : m_entries[kind]) requests.emplace_back(kJobKinds[kind], table, key, key);
    return requests;
}

}  // namespace varnel
