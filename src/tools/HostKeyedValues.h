// Values kept by key (a PLU number) over a run through a host file. Host files list their PLUs in
// ascending order, so each new key is appended to a plain array and found again by a binary search;
// only a file out of order gets its keys indexed, from the first key that breaks the order on. A run
// over tens of thousands of PLUs then allocates no node per key and walks them in order through one
// block of memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace varnel {

template <class Value>
class HostKeyedValues {
public:
    // The key's value, made (value-initialized) when the key is new. A reference stays valid until
    // the next new key.
    Value& operator[](std::uint32_t key)
    {
        if (m_index.empty() && (m_entries.empty() || key > m_entries.back().first))
            return m_entries.emplace_back(key, Value{}).second;
        if (Value* found = Find(key)) return *found;
        if (m_index.empty())
            for (std::size_t at = 0; at < m_entries.size(); ++at) m_index.emplace(m_entries[at].first, at);
        m_index.emplace(key, m_entries.size());
        return m_entries.emplace_back(key, Value{}).second;
    }

    // The key's value; none when the key has none.
    Value* Find(std::uint32_t key) { return FindIn(*this, key); }
    const Value* Find(std::uint32_t key) const { return FindIn(*this, key); }

    // `visit(key, value)` for each key in ascending order while it returns true; false when one
    // returned false.
    template <class Visit>
    bool ForEachInOrder(Visit visit)
    {
        if (m_index.empty())
            return std::ranges::all_of(m_entries, [&](Entry& entry) { return visit(entry.first, entry.second); });
        return std::ranges::all_of(m_index, [&](const auto& indexed) {
            Entry& entry = m_entries[indexed.second];
            return visit(entry.first, entry.second);
        });
    }

private:
    using Entry = std::pair<std::uint32_t, Value>;

    template <class Self>
    static auto* FindIn(Self& self, std::uint32_t key)
    {
        using Found = decltype(&self.m_entries.front().second);
        // Mostly the key asked for is the last one that came.
        if (!self.m_entries.empty() && self.m_entries.back().first == key) return &self.m_entries.back().second;
        if (!self.m_index.empty()) {
            const auto found = self.m_index.find(key);
            return found != self.m_index.end() ? &self.m_entries[found->second].second : Found{};
        }
        const auto found = std::ranges::lower_bound(self.m_entries, key, {}, &Entry::first);
        return found != self.m_entries.end() && found->first == key ? &found->second : Found{};
    }

    std::vector<Entry> m_entries;                  // in the order the keys came
    std::map<std::uint32_t, std::size_t> m_index;  // their places, once a key came out of order
};

}  // namespace varnel
