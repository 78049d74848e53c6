/*
 * Keeps the ranges in a vector of owned objects whose order is the list's order; nothing here
 * sorts them. AddRange and Merge keep the ascending-From order of an edited list, and Excludes and
 * NextNotExcluded depend on that order to stop early.
 */
#include "settings/PluRange.h"

#include "platform/ArchiveCollections.h"
#include "platform/ArchiveExchange.h"

#include <algorithm>

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CPluRange, 1)

void CPluRange::Serialize(CArchive& ar) { Exchange(ar, m_from, m_to, m_comment); }

CPluRangeList& CPluRangeList::operator=(const CPluRangeList& other)
{
    if (this == &other) return *this;
    // The list is cleared first, then each range is copied through Append, so the two lists share
    // no object.
    m_ranges.clear();
    for (const auto& range : other.m_ranges) Append(*range);
    return *this;
}

void CPluRangeList::Serialize(CArchive& ar)
{
    SerializeObjectList(ar, m_ranges);
    // Dropping nulls keeps GetAt and the lookups from dereferencing one.
    if (ar.IsLoading()) std::erase(m_ranges, nullptr);
}

CPluRangeList::Added CPluRangeList::AddRange(std::uint32_t from, std::uint32_t to, std::string comment)
{
    // Example with ranges 10-20 and 30-40. Adding 15-25 widens the first to 10-25. Adding 25-35
    // sets the second's From to 25, and that range can then overlap its neighbour until Merge
    // runs. Adding 22-24 inserts a new range at position 1.
    for (std::size_t i = 0; i < m_ranges.size(); ++i) {
        CPluRange& range = *m_ranges[i];
        if (range.m_from <= from && from <= range.m_to) {
            range.m_to = std::max(range.m_to, to);
            return {i, true};
        }
        if (range.m_from <= to && to <= range.m_to) {
            range.m_from = from;
            return {i, true};
        }
        if (range.m_from > from) {
            m_ranges.insert(m_ranges.begin() + static_cast<std::ptrdiff_t>(i),
                            std::make_unique<CPluRange>(from, to, std::move(comment)));
            return {i, false};
        }
    }
    m_ranges.push_back(std::make_unique<CPluRange>(from, to, std::move(comment)));
    return {m_ranges.size() - 1, false};
}

void CPluRangeList::Merge()
{
    for (std::size_t i = 1; i < m_ranges.size();) {
        CPluRange& previous = *m_ranges[i - 1];
        // After a removal the index is not advanced, so the range that moved into i is checked
        // against the widened previous one: 10-20, 15-30, 25-50 becomes 10-50.
        if (m_ranges[i]->m_from <= previous.m_to) {
            previous.m_to = std::max(previous.m_to, m_ranges[i]->m_to);
            RemoveAt(i);
        } else {
            ++i;
        }
    }
}

bool CPluRangeList::Excludes(std::uint32_t pluNumber) const
{
    for (const auto& range : m_ranges) {
        // In an ascending list, no later range can hold the number.
        if (range->m_from > pluNumber) break;
        if (pluNumber <= range->m_to) return true;
    }
    return false;
}

std::uint32_t CPluRangeList::NextNotExcluded(std::uint32_t pluNumber) const
{
    std::uint32_t number = pluNumber;
    for (const auto& range : m_ranges) {
        if (range->m_from > number) break;
        if (number <= range->m_to) {
            // A range ending at the largest u32 leaves no number after it, and m_to + 1 would wrap
            // to 0.
            if (range->m_to == UINT32_MAX) return 0;
            // With ranges 10-20 and 21-30, number 15 moves to 21 and then to 31.
            number = range->m_to + 1;
        }
    }
    return number;
}

}  // namespace varnel
