// The rollback journal of a ".pld" file: before a commit writes into the file, the bytes its writes
// will overwrite and the file's length, so that a commit cut short (a failed write, a kill, a power
// cut) can be undone. A whole journal is of a change that was not kept: a commit empties it as its
// last step. PldFile.cpp says when it is written and read.
//
// Layout, all numbers little-endian:
//   OFFSET  SIZE  FIELD
//     0      8    "VRNUNDO1"
//     8      8    the file's length before the change
//    16      8    the number of runs that follow
//    24     ...   each run of old bytes the change overwrites, in rising offset order:
//                   8  its offset in the file
//                   8  its length
//                   the bytes
//   end-8    8    the digest of every byte before it (PldDigest::OfBytes): a journal cut short, or
//                 never finished, fails it
#pragma once

#include "platform/FileSystem.h"
#include "platform/Result.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace varnel {

class PendingWrites;

class PldJournal {
public:
    // The journal of `writes` about to be made to `file`, whose old bytes are read from it.
    static Result<PldJournal> Of(const PendingWrites& writes, IFile& file);
    // The journal these bytes hold; none when they are not a whole one.
    static std::optional<PldJournal> Read(std::vector<std::uint8_t> bytes);

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

    // Puts the old bytes back, cuts the file to its old length and syncs it.
    Result<void> Undo(IFile& file) const;

private:
    struct Run {
        std::uint64_t offset = 0;
        std::size_t at = 0;  // where its bytes lie in the journal's bytes
        std::uint64_t length = 0;
    };

    PldJournal() = default;

    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_lengthBefore = 0;
    std::vector<Run> m_runs;
};

}  // namespace varnel
