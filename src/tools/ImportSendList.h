// The records an import hands to the scales when it ends: a send for each record added or changed, a
// delete for each record deleted, a price (markdown) change for each PLU whose price alone changed.
// A record has at most one send or delete: a send cancels a pending delete of the same table and key
// and a delete a pending send, and an entry already queued is not queued twice. Each kind is kept in
// table and key order, so the scales get the records in that order.
#pragma once

#include "db/plu/SendDataLog.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace varnel {

class ImportSendList {
public:
    enum class Kind : std::uint8_t { Send, Delete, PriceChange, MarkdownChange };

    void Queue(Kind kind, std::uint16_t table, std::uint32_t key);
    // A job over a range of keys (a scale's keyboard keys), sent after the records; queued once.
    void QueueRange(SendJobKind kind, std::uint16_t table, std::uint32_t first, std::uint32_t last);
    void Clear();
    // Every queue leaves an entry, so the list is empty only when nothing was queued.
    bool IsEmpty() const { return m_queued.empty() && m_ranges.empty(); }
    std::size_t GetCount() const { return ToRequests().size(); }
    // The sends in table and key order (one record each), then the deletes, the price changes and the
    // markdown changes.
    SendRequests ToRequests() const;

private:
    struct Entry {
        std::uint16_t table;
        Kind kind;
        std::uint32_t key;
        bool operator==(const Entry&) const = default;
    };

    // In the order queued: an import of many records queues each once or a few times, so the entries
    // are settled once, when the requests are made, rather than looked up at every queue.
    std::vector<Entry> m_queued;
    SendRequests m_ranges;
};

}  // namespace varnel
