/*
 * Keeps an operation's pending writes as a map from offset to byte run, plus the log that marks
 * roll back to. Add first records, while any mark is set, the pending bytes a write will cover,
 * then hands the write to Place, which merges it with every run it overlaps or touches.
 * RollBackToMark replays that log newest first, using Cut to clear each write's range and Place to
 * put back what it covered. Overlay and End read the runs for callers that see the file through
 * the pending writes.
 */
#include "db/store/PendingWrites.h"

#include <algorithm>
#include <iterator>

namespace varnel {

// upper_bound finds the first run starting after `start`; since runs never overlap, only its
// predecessor can also hold `start`. Example: a run at 100 of 10 bytes and start 110 give end 110,
// so that run is chosen only when touching.
PendingWrites::Runs::iterator PendingWrites::FirstRunOf(std::uint64_t start, bool touching)
{
    // The run before the first that starts after `start` reaches it, or not.
    auto first = m_runs.upper_bound(start);
    if (first != m_runs.begin()) {
        const auto before = std::prev(first);
        const std::uint64_t end = before->first + before->second.size();
        if (end > start || (touching && end == start)) first = before;
    }
    return first;
}

void PendingWrites::Add(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) return;
    if (!m_marks.empty()) {
        // What the write replaces, for a rollback to the mark to put back.
        Replaced replaced{offset, bytes.size(), {}};
        const std::uint64_t stop = offset + bytes.size();
        // Pieces are keyed by their own offsets and hold only bytes that were pending; gaps stay
        // absent, so the rollback's Cut leaves those bytes to the file again.
        for (auto run = FirstRunOf(offset, false); run != m_runs.end() && run->first < stop; ++run) {
            const std::uint64_t from = std::max(run->first, offset);
            const std::uint64_t to = std::min<std::uint64_t>(run->first + run->second.size(), stop);
            const auto begin = run->second.begin() + static_cast<std::ptrdiff_t>(from - run->first);
            replaced.before.emplace(from, std::vector<std::uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(to - from)));
        }
        m_replaced.push_back(std::move(replaced));
    }
    Place(offset, bytes);
}

void PendingWrites::Place(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    // The runs the write overlaps or touches.
    const auto first = FirstRunOf(offset, true);
    std::uint64_t start = offset;
    std::uint64_t stop = offset + bytes.size();
    auto last = first;
    // A run starting exactly at stop touches the write, so `<=` pulls it in too.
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
    // Resizing keeps the lender's bytes at the front; the write is copied last so it overrides
    // older bytes.
    joined.resize(static_cast<std::size_t>(stop - start));
    for (auto run = first; run != last; ++run)
        if (run != lender)
            std::ranges::copy(run->second, joined.begin() + static_cast<std::ptrdiff_t>(run->first - start));
    std::ranges::copy(bytes, joined.begin() + static_cast<std::ptrdiff_t>(offset - start));
    m_runs.erase(first, last);
    m_runs.emplace(start, std::move(joined));
}

void PendingWrites::Cut(std::uint64_t offset, std::uint64_t size)
{
    const std::uint64_t stop = offset + size;
    Runs tails;
    for (auto run = FirstRunOf(offset, false); run != m_runs.end() && run->first < stop;) {
        std::vector<std::uint8_t>& bytes = run->second;
        const std::uint64_t start = run->first;
        // Only a run reaching past stop has a tail, kept aside and merged after the loop. Example:
        // a run at 100 of 20 bytes cut at [105, 110) leaves 5 bytes at 100 and a 10-byte tail at
        // 110.
        if (start + bytes.size() > stop)
            tails.emplace(stop, std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(stop - start),
                                                          bytes.end()));
        if (start < offset) {
            bytes.resize(static_cast<std::size_t>(offset - start));
            ++run;
        } else {
            run = m_runs.erase(run);
        }
    }
    m_runs.merge(tails);
}

void PendingWrites::ReleaseMark()
{
    if (m_marks.empty()) return;
    // While an outer mark remains, the entries stay so its rollback undoes these writes too.
    m_marks.pop_back();
    // Without an outer mark nothing can go back any more.
    if (m_marks.empty()) m_replaced.clear();
}

void PendingWrites::RollBackToMark()
{
    if (m_marks.empty()) return;
    const std::size_t mark = m_marks.back();
    m_marks.pop_back();
    // Undoing newest first restores the state just before each write; Place is called rather than
    // Add, so nothing is logged again.
    while (m_replaced.size() > mark) {
        const Replaced& replaced = m_replaced.back();
        Cut(replaced.offset, replaced.size);
        for (const auto& [offset, bytes] : replaced.before) Place(offset, bytes);
        m_replaced.pop_back();
    }
}

std::size_t PendingWrites::Overlay(std::uint64_t offset, std::span<std::uint8_t> bytes) const
{
    // Bytes that no run holds are left as the caller passed them.
    std::size_t held = 0;
    const std::uint64_t stop = offset + bytes.size();
    auto run = m_runs.upper_bound(offset);
    if (run != m_runs.begin()) --run;
    for (; run != m_runs.end() && run->first < stop; ++run) {
        const std::uint64_t from = std::max(run->first, offset);
        const std::uint64_t to = std::min<std::uint64_t>(run->first + run->second.size(), stop);
        // The run before offset may end before it, giving an empty range.
        if (from >= to) continue;
        std::copy_n(run->second.begin() + static_cast<std::ptrdiff_t>(from - run->first), to - from,
                    bytes.begin() + static_cast<std::ptrdiff_t>(from - offset));
        held += static_cast<std::size_t>(to - from);
    }
    return held;
}

std::uint64_t PendingWrites::End() const
{
    if (m_runs.empty()) return m_fileLength;
    const auto& [offset, bytes] = *m_runs.rbegin();
    return std::max<std::uint64_t>(m_fileLength, offset + bytes.size());
}

}  // namespace varnel
