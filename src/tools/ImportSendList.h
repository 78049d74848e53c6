// The records an import hands to the scales when it ends: a send for each record added or changed, a
// delete for each record deleted. A record has at most one entry: a send cancels a pending delete of
// the same table and key and a delete a pending send, and an entry already queued is not queued
// twice. Each kind is kept in table and key order, so the scales get the records in that order.
#pragma once

#include "db/plu/SendDataLog.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>

namespace varnel {

class ImportSendList {
public:
    enum class Kind { Send, Delete };

    void Queue(Kind kind, std::uint16_t table, std::uint32_t key);
    void Clear();
    bool IsEmpty() const { return m_sends.empty() && m_deletes.empty(); }
    std::size_t GetCount() const { return m_sends.size() + m_deletes.size(); }
    // The sends in table and key order (one record each), then the deletes.
    SendRequests ToRequests() const;

private:
    using Entries = std::set<std::pair<std::uint16_t, std::uint32_t>>;  // table, key

    Entries m_sends;
    Entries m_deletes;
};

}  // namespace varnel
