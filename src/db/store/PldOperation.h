// One operation's work on a ".pld" database so far: the writes it made, held back from the file until
// it commits, and what it changed in memory, put back if it rolls back (PldFile.cpp, PldCommit.cpp).
// A savepoint of it is a mark in both, with the free-block list as the savepoint found it, kept at the
// list's first change after it.
#pragma once

#include "db/store/PendingWrites.h"
#include "db/store/RowUndoLog.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace varnel {

// A free block of the file: where its header stands, and its room.
struct PldFreeBlock {
    std::uint32_t offset;
    std::uint16_t capacity;
};

struct PldOperation {
    using FreeBlock = PldFreeBlock;
    using FreeBlocks = std::vector<FreeBlock>;

    // The operation writes into a file of `fileLength` bytes.
    explicit PldOperation(std::uint64_t fileLength) : writes(fileLength) {}

    void SetSavepoint()
    {
        writes.SetMark();
        rows.SetMark();
        freeBlocksAtSavepoints.emplace_back();
    }
    // The innermost savepoint goes, what was done since kept in the operation.
    void ReleaseSavepoint()
    {
        if (freeBlocksAtSavepoints.empty()) return;
        writes.ReleaseMark();
        rows.ReleaseMark();
        // The list as this savepoint found it is the outer one's too when it did not change between them.
        std::optional<FreeBlocks> kept = std::move(freeBlocksAtSavepoints.back());
        freeBlocksAtSavepoints.pop_back();
        if (!freeBlocksAtSavepoints.empty() && !freeBlocksAtSavepoints.back())
            freeBlocksAtSavepoints.back() = std::move(kept);
    }
    // The writes and the rows go back as the innermost savepoint found them, and it goes; the free-block
    // list as it found it, when the list changed since, for the database to put back.
    std::optional<FreeBlocks> RollBackToSavepoint()
    {
        if (freeBlocksAtSavepoints.empty()) return std::nullopt;
        writes.RollBackToMark();
        rows.RollBackToMark();
        std::optional<FreeBlocks> kept = std::move(freeBlocksAtSavepoints.back());
        freeBlocksAtSavepoints.pop_back();
        return kept;
    }

    PendingWrites writes;
    RowUndoLog rows;
    // The free-block list as the operation found it, kept at its first change of the list.
    std::optional<FreeBlocks> freeBlocks;
    // The list as each savepoint found it, the innermost last.
    std::vector<std::optional<FreeBlocks>> freeBlocksAtSavepoints;
};

}  // namespace varnel
