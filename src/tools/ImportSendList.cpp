#include "tools/ImportSendList.h"

namespace varnel {

void ImportSendList::Queue(Kind kind, std::uint16_t table, std::uint32_t key)
{
    Entries& own = kind == Kind::Send ? m_sends : m_deletes;
    Entries& opposite = kind == Kind::Send ? m_deletes : m_sends;
    opposite.erase({table, key});
    own.insert({table, key});
}

void ImportSendList::Clear()
{
    m_sends.clear();
    m_deletes.clear();
}

SendRequests ImportSendList::ToRequests() const
{
    SendRequests requests;
    requests.reserve(GetCount());
    for (const auto& [table, key] : m_sends) requests.emplace_back(SendRecords, table, key, key);
    for (const auto& [table, key] : m_deletes) requests.emplace_back(SendKeyDeletes, table, key, key);
    return requests;
}

}  // namespace varnel
