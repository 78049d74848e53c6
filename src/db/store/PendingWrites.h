// The writes an operation makes to the ".pld" file, held in memory until the operation commits: runs
// of bytes by file offset, no two of them overlapping or touching, a later write taking the place of
// what an earlier one put in the same bytes. Writes that follow one another (records appended at the
// end, neighbours rewritten in place) join into one run, so a bulk operation commits in few writes.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace varnel {

class PendingWrites {
public:
    using Runs = std::map<std::uint64_t, std::vector<std::uint8_t>>;

    // The writes go into a file of `fileLength` bytes.
    explicit PendingWrites(std::uint64_t fileLength) : m_fileLength(fileLength) {}

    void Add(std::uint64_t offset, std::span<const std::uint8_t> bytes);

    bool IsEmpty() const { return m_runs.empty(); }
    // The file's length before the writes, and once they are made.
    std::uint64_t FileLength() const { return m_fileLength; }
    std::uint64_t End() const;
    // The runs in rising offset order.
    const Runs& GetRuns() const { return m_runs; }

private:
    std::uint64_t m_fileLength;
    Runs m_runs;
};

}  // namespace varnel
