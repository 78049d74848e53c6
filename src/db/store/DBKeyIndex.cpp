/*
 * Keeps a table's records as a vector of key and record pairs sorted by key, together with a stamp
 * drawn from one process-wide counter. Every lookup goes through FindNearest, which tries the
 * dense-run shortcut and then an interpolation search. FindPosition, Lookup, SetAt, Insert,
 * RemoveKey and FindNextFreeKey all build on it. Construction, both moves and each change of keys
 * or records draw a new stamp, so no two indexes share one. Build sorts a load and drops repeated
 * keys before BuildRising installs it.
 */
#include "db/store/DBKeyIndex.h"

#include "db/store/DBRecord.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace varnel {
namespace {

std::uint64_t NextStamp()
{
    // Shared by every index and atomic, so indexes on different threads never draw the same value;
    // the first stamp handed out is 1.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace

CDBKeyIndex::CDBKeyIndex() : m_stamp(NextStamp()) {}
CDBKeyIndex::~CDBKeyIndex() { RemoveAll(); }

CDBKeyIndex::CDBKeyIndex(CDBKeyIndex&& other) noexcept : m_entries(std::move(other.m_entries)), m_stamp(NextStamp())
{
    // The moved-from index takes a fresh stamp too, so whatever was derived from its old contents
    // is seen to be out of date.
    other.Touch();
}

CDBKeyIndex& CDBKeyIndex::operator=(CDBKeyIndex&& other) noexcept
{
    // The entries held before are destroyed along with their records; both sides then take new
    // stamps.
    m_entries = std::move(other.m_entries);
    Touch();
    other.Touch();
    return *this;
}

void CDBKeyIndex::Touch() { m_stamp = NextStamp(); }

const CDBKeyIndex::Entry* CDBKeyIndex::FindNearest(std::uint32_t key, std::size_t& position) const
{
    const std::size_t count = m_entries.size();
    if (count == 0) {
        position = 0;
        return nullptr;
    }
    if (key > m_entries.back().key) {
        position = count;
        return &m_entries.back();
    }
    if (key < m_entries.front().key) {
        position = 0;
        return &m_entries.front();
    }
    // A table whose keys run without gaps from the first holds the key where the run puts it.
    if (const std::size_t dense = key - m_entries.front().key; dense < count && m_entries[dense].key == key) {
        position = dense;
        return &m_entries[dense];
    }
    // Interpolation search: keys of a table are mostly dense runs, so the probe lands close.
    std::size_t lo = 0;
    // Invariant: the key lies between the keys at lo and hi, both included. It holds at the start
    // because the key is neither below the first key nor above the last.
    std::size_t hi = count - 1;
    for (;;) {
        if (key == m_entries[lo].key) {
            position = lo;
            return &m_entries[lo];
        }
        // With lo and hi adjacent and neither key equal, the key falls between them, and hi is its
        // insertion point.
        if (key == m_entries[hi].key || hi - lo < 2) {
            position = hi;
            return &m_entries[hi];
        }
        const double span = static_cast<double>(m_entries[hi].key - m_entries[lo].key);
        const double offset = static_cast<double>(key - m_entries[lo].key);
        // The probe goes where the key would lie if keys rose evenly from lo to hi, then stays
        // strictly inside them so the range shrinks on each pass. Keys 10, 20, 30, 40, 100 and key
        // 35: 4 × 25/90 + 0.1 gives probe 1 (20), so lo = 1. The next probe rounds to 1 and is
        // moved to 2 (30), so lo = 2. Probe 3 (40) ≥ 35 makes hi = 3, and the adjacent pair
        // returns position 3.
        std::size_t probe = lo + static_cast<std::size_t>(static_cast<double>(hi - lo) * (offset / span) + 0.1);
        if (probe >= hi) probe = hi - 1;
        if (probe <= lo) probe = lo + 1;
        if (m_entries[probe].key >= key) hi = probe;
        else lo = probe;
    }
}

std::size_t CDBKeyIndex::FindPosition(std::uint32_t key, bool& found) const
{
    std::size_t position = 0;
    const Entry* entry = FindNearest(key, position);
    // A key above all others gets the last entry back with position = count, so the key
    // comparison, not the pointer, decides `found`.
    found = entry && entry->key == key;
    return position;
}

CDBRecord* CDBKeyIndex::Lookup(std::uint32_t key) const
{
    bool found = false;
    const std::size_t position = FindPosition(key, found);
    // The index keeps ownership; the pointer stays valid only until the entry is replaced or
    // removed.
    return found ? m_entries[position].record.get() : nullptr;
}

bool CDBKeyIndex::GetAt(std::size_t position, std::uint32_t& key, CDBRecord*& record) const
{
    // Past the end, `key` and `record` are left untouched.
    if (position >= m_entries.size()) return false;
    key = m_entries[position].key;
    record = m_entries[position].record.get();
    return true;
}

void CDBKeyIndex::SetAt(std::uint32_t key, std::unique_ptr<CDBRecord> record)
{
    bool found = false;
    const std::size_t position = FindPosition(key, found);
    if (found) m_entries[position].record = std::move(record);
    else m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(position), Entry{key, std::move(record)});
    // Replacing the record of a present key also changes the stamp.
    Touch();
}

bool CDBKeyIndex::Insert(std::uint32_t key, std::unique_ptr<CDBRecord>& record)
{
    bool found = false;
    const std::size_t position = FindPosition(key, found);
    // On a present key `record` is not moved from, so the caller still owns it; on success it is
    // left null.
    if (found) return false;
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(position), Entry{key, std::move(record)});
    Touch();
    return true;
}

std::unique_ptr<CDBRecord> CDBKeyIndex::RemoveKey(std::uint32_t key)
{
    bool found = false;
    const std::size_t position = FindPosition(key, found);
    if (!found) return nullptr;
    std::unique_ptr<CDBRecord> record = std::move(m_entries[position].record);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
    // Shrinks once the capacity exceeds twice the count plus 16: 10 entries left in room for 40
    // (40 > 36) give the spare memory back.
    if (m_entries.capacity() > 2 * m_entries.size() + 16) m_entries.shrink_to_fit();
    Touch();
    return record;
}

void CDBKeyIndex::RemoveAll()
{
    while (!m_entries.empty()) m_entries.pop_back();
    // The loop above destroys the records from the highest key down; shrinking then frees the
    // buffer itself.
    m_entries.shrink_to_fit();
    Touch();
}

std::vector<CDBKeyIndex::Entry> CDBKeyIndex::TakeAll()
{
    // The caller owns every record returned, and the index is left empty.
    Touch();
    return std::exchange(m_entries, {});
}

bool CDBKeyIndex::FindNextFreeKey(std::uint32_t& key) const
{
    bool found = false;
    const std::size_t start = FindPosition(key, found);
    // A key that is absent is already free and comes back unchanged.
    if (!found) return true;

    std::uint32_t previous = key;
    for (std::size_t i = start + 1; i < m_entries.size(); ++i) {
        // Keys 5, 6, 7, 9 with key 5 walk on to 9 − 7 = 2 and give 8.
        if (m_entries[i].key - previous > 1) {
            key = previous + 1;
            return true;
        }
        previous = m_entries[i].key;
    }
    // When no gap follows the start, the key after the largest is used, unless the largest is
    // 0xFFFFFFFF.
    if (previous < 0xFFFFFFFFu) {
        key = previous + 1;
        return true;
    }
    // Every key from the start to the top is taken: look for a gap between the keys below the start,
    // never at 0.
    previous = 0;
    // Starting from 0 means a first key of 3 gives 1. The scan stops before the start's own entry.
    for (std::size_t i = 0; i < start; ++i) {
        if (m_entries[i].key - previous > 1) {
            key = previous + 1;
            return true;
        }
        previous = m_entries[i].key;
    }
    return false;
}

void CDBKeyIndex::Build(std::vector<Entry> entries, std::vector<std::unique_ptr<CDBRecord>>& duplicates)
{
    // Stable sorting keeps entries with equal keys in the order given, which is what lets the
    // first one win below. A list already in order is not sorted again.
    const auto byKey = [](const Entry& a, const Entry& b) { return a.key < b.key; };
    // A file the store wrote holds each table in key order already.
    if (!std::ranges::is_sorted(entries, byKey)) std::ranges::stable_sort(entries, byKey);
    // Kept entries move down over the repeated keys' places, in the one vector.
    std::size_t kept = 0;
    for (Entry& entry : entries) {
        // Keys 3, 3, 5: the second 3's record goes to `duplicates` and 5 moves into place 1,
        // leaving two entries.
        if (kept > 0 && entries[kept - 1].key == entry.key) duplicates.push_back(std::move(entry.record));
        else if (&entries[kept++] != &entry) entries[kept - 1] = std::move(entry);
    }
    entries.resize(kept);
    BuildRising(std::move(entries));
}

void CDBKeyIndex::BuildRising(std::vector<Entry> entries)
{
    // The old contents are destroyed first. The order of the new entries is not checked here.
    RemoveAll();
    m_entries = std::move(entries);
    Touch();
}

}  // namespace varnel
