// What the open ".pld" file held when this database last read or wrote it, as one digest per 4 KiB
// block: enough to tell whether another program changed its bytes where the file's times cannot
// tell (a program that writes the file and then sets its modification time back), without keeping a
// copy of the file.
#pragma once

#include "platform/FileSystem.h"
#include "platform/Result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace varnel {

class PldDigest {
public:
    static constexpr std::size_t kBlockSize = 4096;

    // Makes the digest of a file from its bytes, given in order in pieces of any size.
    class Builder {
    public:
        void Append(std::span<const std::uint8_t> bytes);
        PldDigest Finish();

    private:
        std::vector<std::uint64_t> m_blocks;
        std::array<std::uint8_t, kBlockSize> m_partial{};
        std::size_t m_partialSize = 0;
        std::uint64_t m_length = 0;
    };

    PldDigest() = default;

    // Reads the whole file and makes its digest.
    static Result<PldDigest> Of(IFile& file);
    // The 64-bit digest of a run of bytes of any length, made as a block's is.
    static std::uint64_t OfBytes(std::span<const std::uint8_t> bytes);

    // Takes in a write of this database's own: `written` went to `offset` of `file`, which is
    // `length` bytes long now. The blocks the write touched are read back; false when they do not
    // hold the bytes written, as when another program wrote there meanwhile.
    Result<bool> NoteWritten(IFile& file, std::uint64_t offset, std::span<const std::uint8_t> written,
                             std::uint64_t length);
    // Whether the file, read whole, holds what the digest was made of.
    Result<bool> Matches(IFile& file) const;

private:
    PldDigest(std::vector<std::uint64_t> blocks, std::uint64_t length) : m_blocks(std::move(blocks)), m_length(length) {}

    std::vector<std::uint64_t> m_blocks;  // the last one of the bytes after the last whole block, if any
    std::uint64_t m_length = 0;
};

}  // namespace varnel
