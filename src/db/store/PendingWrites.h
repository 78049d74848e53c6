// The writes an operation makes to the ".pld" file, held in memory until the operation commits: runs
// of bytes by file offset, no two of them overlapping or touching, a later write taking the place of
// what an earlier one put in the same bytes. Writes that follow one another (records appended at the
// end, neighbours rewritten in place) join into one run, so a bulk operation commits in few writes.
//
// A mark (a savepoint of the operation) lets the writes made since go again: while a mark is set, each
// write keeps the pending bytes it replaces, and a rollback to the mark cuts the write out and puts them
// back. Marks nest.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

namespace varnel {

class PendingWrites {
public:
    using Runs = std::map<std::uint64_t, std::vector<std::uint8_t>>;

    // The writes go into a file of `fileLength` bytes.
    explicit PendingWrites(std::uint64_t fileLength) : m_fileLength(fileLength) {}

    void Add(std::uint64_t offset, std::span<const std::uint8_t> bytes);

    void SetMark() { m_marks.push_back(m_replaced.size()); }
    // The innermost mark goes; the writes since stay, for an outer mark to take back.
    void ReleaseMark();
    // The writes since the innermost mark go, and the mark with them.
    void RollBackToMark();

    bool IsEmpty() const { return m_runs.empty(); }
    // The file's length before the writes, and once they are made.
    std::uint64_t FileLength() const { return m_fileLength; }
    std::uint64_t End() const;
    // The runs in rising offset order.
    const Runs& GetRuns() const { return m_runs; }
    // Copies what the writes hold of the bytes from `offset` on over `bytes`; how many of them they held.
    std::size_t Overlay(std::uint64_t offset, std::span<std::uint8_t> bytes) const;

private:
    // A write made while a mark was set: where it went, and the pending bytes it replaced there.
    struct Replaced {
        std::uint64_t offset;
        std::uint64_t size;
        Runs before;
    };

    // The runs that hold a byte of [start, stop), or touch it with `touching`: from the first such run.
    Runs::iterator FirstRunOf(std::uint64_t start, bool touching);
    void Place(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // Takes every pending byte of [offset, offset + size) out of the runs.
    void Cut(std::uint64_t offset, std::uint64_t size);

    std::uint64_t m_fileLength;
    Runs m_runs;
    std::vector<Replaced> m_replaced;
    std::vector<std::size_t> m_marks;  // where each mark's writes begin in m_replaced
};

}  // namespace varnel
