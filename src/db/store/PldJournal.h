// The rollback journal of a ".pld" file: before a commit writes into the file, the bytes its writes
// will overwrite, the bytes they write and the file's length before and after, so that a commit cut
// short (a failed write, a kill, a power cut) can be undone, and undone only in the file it was cut
// short in. A whole journal is of a change that was not kept: a commit empties it as its last step.
// PldFile.cpp says when it is written and read.
//
// Layout, all numbers little-endian:
//   OFFSET  SIZE  FIELD
//     0      8    "VRNUNDO2"
//     8      8    the file's length before the change
//    16      8    its length after the change
//    24      8    the number of runs that follow
//    32     ...   each run of bytes the change writes, in rising offset order, none overlapping:
//                   8  its offset in the file
//                   8  its length
//                   the old bytes it overwrites: those below the length before the change
//                   the new bytes
//   end-8    8    the digest of every byte before it (PldDigest::OfBytes): a journal cut short, or
//                 never finished, fails it
// The first layout ("VRNUNDO1") kept neither the length after nor the new bytes: nothing tells which
// file such a journal belongs to.
#pragma once

#include "platform/FileSystem.h"
#include "platform/Result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace varnel {

class PendingWrites;

class PldJournal {
public:
    // The journal of `writes` about to be made to `file`, whose old bytes are read from it.
    static Result<PldJournal> Of(const PendingWrites& writes, IFile& file);
    // The journal these bytes hold; none when they are not a whole one of this layout.
    static std::optional<PldJournal> Read(std::vector<std::uint8_t> bytes);
    // Whether the bytes are a whole journal of the first layout.
    static bool IsWholeOfFirstLayout(std::span<const std::uint8_t> bytes);

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

    // Why the change may not be undone in `file`, which is then not the file it was made in (or was
    // changed since): none when the file holds what the change left in it. That is its length between
    // the lengths before and after, and in each 4 KiB page of each run the new bytes, the old ones, or
    // new ones cut short followed by the old: a kill stops a write at one point, a power cut keeps any
    // of the pages written since the last sync, a page it kept cut short, and one it lost past the old
    // length reads as zeros.
    Result<std::optional<std::string>> Misfit(IFile& file) const;
    // Puts the old bytes back, cuts the file to its old length and syncs it.
    Result<void> Undo(IFile& file) const;

private:
    struct Run {
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
        std::size_t at = 0;  // where its old bytes lie in the journal's bytes, the new ones right after
        std::size_t oldLength = 0;
    };

    PldJournal() = default;
    // Where the bytes `held` the file holds from `from` on, within one page of `run`, first differ
    // from what the change left there; none when they do not.
    std::optional<std::uint64_t> FirstStrayByte(const Run& run, std::uint64_t from,
                                                std::span<const std::uint8_t> held) const;

    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_lengthBefore = 0;
    std::uint64_t m_lengthAfter = 0;
    std::vector<Run> m_runs;
};

// What the rollback journal beside a ".pld" file did with it.
struct JournalSettling {
    enum class Outcome {
        Nothing,  // no whole journal: a change cut short before the file was touched, or one kept
        Undone,   // the change a whole journal keeps was undone
        Misfit,   // a whole journal that may not undo its change in the file: `misfit` says why
    };
    Outcome outcome = Outcome::Nothing;
    std::string misfit;
};

// Undoes the change that the journal's bytes `journal` keep in `file`, when the file holds what that
// change left. Fails when the file cannot be read, or the undo fails.
Result<JournalSettling> SettleJournal(std::vector<std::uint8_t> journal, IFile& file);

}  // namespace varnel
