// The records an import hands to the scales when it ends: a send for each record added or changed, a
// delete for each record deleted, a price (markdown) change for each PLU whose price alone changed.
// A record has at most one send or delete: a send cancels a pending delete of the same table and key
// and a delete a pending send, and an entry already queued is not queued twice. Each kind is kept in
// table and key order, so the scales get the records in that order.
#pragma once

#include "db/plu/SendDataLog.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

namespace varnel {

class ImportSendList {
public:
    enum class Kind { Send, Delete, PriceChange, MarkdownChange };

    void Queue(Kind kind, std::uint16_t table, std::uint32_t key);
    // A job over a range of keys (a scale's keyboard keys), sent after the records; queued once.
    void QueueRange(SendJobKind kind, std::uint16_t table, std::uint32_t first, std::uint32_t last);
    void Clear();
    bool IsEmpty() const { return GetCount() == 0; }
    std::size_t GetCount() const;
    // The sends in table and key order (one record each), then the deletes, the price changes and the
    // markdown changes.
    SendRequests ToRequests() const;

private:
    using Entries = std::set<std::pair<std::uint16_t, std::uint32_t>>;  // table, key

    struct Entry {
        Kind kind;
        std::uint16_t table;
        std::uint32_t key;
        bool operator==(const Entry&) const = default;
    };

    std::array<Entries, 4> m_entries;  // by kind
    std::optional<Entry> m_last;       // the last entry queued: an import queues a record for each change
    SendRequests m_ranges;
};

}  // namespace varnel
