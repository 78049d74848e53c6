// One operation's work on a ".pld" database so far: the writes it made, held back from the file until
// it commits, and what it changed in memory, put back if it rolls back (PldFile.cpp, PldCommit.cpp).
#pragma once

#include "db/store/PendingWrites.h"
#include "db/store/RowUndoLog.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace varnel {

struct PldOperation {
    // A free block of the file: where its header stands, and its room.
    struct FreeBlock {
        std::uint32_t offset;
        std::uint16_t capacity;
    };

    // The operation writes into a file of `fileLength` bytes.
    explicit PldOperation(std::uint64_t fileLength) : writes(fileLength) {}

    PendingWrites writes;
    RowUndoLog rows;
    // The free-block list as the operation found it, kept at its first change of the list.
    std::optional<std::vector<FreeBlock>> freeBlocks;
};

}  // namespace varnel
