#include "db/store/PendingWrites.h"

#include <algorithm>
#include <iterator>

namespace varnel {

void PendingWrites::Add(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) return;
    // The runs the write overlaps or touches, from the one before it that reaches it.
    auto first = m_runs.upper_bound(offset);
    if (first != m_runs.begin()) {
        const auto before = std::prev(first);
        if (before->first + before->second.size() >= offset) first = before;
    }
    std::uint64_t start = offset;
    std::uint64_t stop = offset + bytes.size();
    auto last = first;
    for (; last != m_runs.end() && last->first <= stop; ++last) {
        start = std::min(start, last->first);
        stop = std::max<std::uint64_t>(stop, last->first + last->second.size());
    }
    // One run takes their place: a run that starts there lends its bytes, so that appending to the
    // last run grows it rather than copying it.
    std::vector<std::uint8_t> joined;
    auto lender = m_runs.end();
    if (first != last && first->first == start) {
        lender = first;
        joined = std::move(first->second);
    }
    // Bytes that follow the run lent go after it as they are; a write into it or elsewhere fills a run
    // of the joined length.
    if (lender != m_runs.end() && offset == start + joined.size() && std::next(lender) == last) {
        joined.insert(joined.end(), bytes.begin(), bytes.end());
        lender->second = std::move(joined);
        return;
    }
    joined.resize(static_cast<std::size_t>(stop - start));
    for (auto run = first; run != last; ++run)
        if (run != lender)
            std::ranges::copy(run->second, joined.begin() + static_cast<std::ptrdiff_t>(run->first - start));
    std::ranges::copy(bytes, joined.begin() + static_cast<std::ptrdiff_t>(offset - start));
    m_runs.erase(first, last);
    m_runs.emplace(start, std::move(joined));
}

std::uint64_t PendingWrites::End() const
{
    if (m_runs.empty()) return m_fileLength;
    const auto& [offset, bytes] = *m_runs.rbegin();
    return std::max<std::uint64_t>(m_fileLength, offset + bytes.size());
}

}  // namespace varnel
