/*
 * Keeps a 64-bit digest for each 4096-byte block of the file, with the file's length, and keeps it
 * up to date. The Builder takes the bytes in order in pieces of any size. Of feeds it the whole
 * file in 256 KiB reads. NoteWritten reads back only the blocks a write touched, checks them
 * against the bytes written and swaps in their new digests. Matches digests the file again and
 * compares. All of them share m_blocks and m_length, and the block bounds always fall at multiples
 * of kBlockSize from the file's start.
 */
#include "db/store/PldDigest.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace varnel {
namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5ULL;

// What Matches and Of read at a time.
constexpr std::size_t kDigestReadPiece = std::size_t{256} << 10;

// Copies eight bytes from any address, in the machine's own byte order.
std::uint64_t Word(const std::uint8_t* bytes)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Mixes one word into a lane: adds the word times kPrime2, rotates left by 31, then multiplies by
// kPrime1.
std::uint64_t Round(std::uint64_t lane, std::uint64_t word) { return std::rotl(lane + word * kPrime2, 31) * kPrime1; }

// A 64-bit digest of up to one block, or of any run of bytes. Four lanes that do not wait for each
// other take 32 bytes a step, so a block is digested about as fast as memory delivers it and an open
// hardly slows down.
std::uint64_t BlockDigest(std::span<const std::uint8_t> bytes)
{
    // The lanes start from four different values, so the same word gives a different state in each
    // lane.
    std::uint64_t lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    const std::uint8_t* at = bytes.data();
    std::size_t left = bytes.size();
    // Only whole 32-byte steps go through the lanes. For a 100-byte run that is 3 steps (96
    // bytes), and the 4 bytes left skip the 8-byte loop and go one at a time.
    for (; left >= 32; at += 32, left -= 32)
        for (std::size_t lane = 0; lane < 4; ++lane) lanes[lane] = Round(lanes[lane], Word(at + 8 * lane));
    // The run's length is mixed in with the lanes.
    std::uint64_t digest = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) +
                           std::rotl(lanes[3], 18) + bytes.size();
    for (; left >= 8; at += 8, left -= 8) digest = std::rotl(digest ^ Round(0, Word(at)), 27) * kPrime1 + kPrime4;
    for (; left > 0; ++at, --left) digest = std::rotl(digest ^ (*at * kPrime5), 11) * kPrime1;
    // Shifts and multiplies spread each bit of the digest over the whole result.
    digest ^= digest >> 33;
    digest *= kPrime2;
    digest ^= digest >> 29;
    digest *= kPrime3;
    return digest ^ (digest >> 32);
}

Result<std::size_t> ReadAt(IFile& file, std::uint64_t offset, std::span<std::uint8_t> buffer)
{
    if (auto sought = file.Seek(offset); !sought) return sought.GetError();
    return file.Read(std::as_writable_bytes(buffer));
}

}  // namespace

void PldDigest::Builder::Append(std::span<const std::uint8_t> bytes)
{
    m_length += bytes.size();
    while (!bytes.empty()) {
        // With nothing buffered, whole blocks are digested straight from the caller's bytes. If
        // 5000 bytes and then 4000 come in, the first gives one block and buffers 904; the second
        // tops the buffer up with 3192 and leaves 808 buffered.
        if (m_partialSize == 0 && bytes.size() >= kBlockSize) {
            m_blocks.push_back(BlockDigest(bytes.first(kBlockSize)));
            bytes = bytes.subspan(kBlockSize);
            continue;
        }
        const std::size_t taken = std::min(kBlockSize - m_partialSize, bytes.size());
        std::copy_n(bytes.begin(), taken, m_partial.begin() + static_cast<std::ptrdiff_t>(m_partialSize));
        m_partialSize += taken;
        bytes = bytes.subspan(taken);
        if (m_partialSize == kBlockSize) {
            m_blocks.push_back(BlockDigest(m_partial));
            m_partialSize = 0;
        }
    }
}

PldDigest PldDigest::Builder::Finish()
{
    // The last partial block is digested at its own size. std::exchange leaves the Builder empty.
    if (m_partialSize > 0) m_blocks.push_back(BlockDigest(std::span(m_partial).first(m_partialSize)));
    m_partialSize = 0;
    return PldDigest(std::exchange(m_blocks, {}), std::exchange(m_length, 0));
}

std::uint64_t PldDigest::OfBytes(std::span<const std::uint8_t> bytes) { return BlockDigest(bytes); }

Result<PldDigest> PldDigest::Of(IFile& file)
{
    Builder builder;
    std::vector<std::uint8_t> piece(kDigestReadPiece);
    // The loop stops at the first read of zero bytes. A short read only moves the offset on.
    for (std::uint64_t offset = 0;;) {
        const Result<std::size_t> read = ReadAt(file, offset, piece);
        if (!read) return read.GetError();
        if (*read == 0) break;
        builder.Append(std::span(piece).first(*read));
        offset += *read;
    }
    return builder.Finish();
}

Result<bool> PldDigest::NoteWritten(IFile& file, std::uint64_t offset, std::span<const std::uint8_t> written,
                                    std::uint64_t length)
{
    const std::uint64_t end = offset + written.size();
    // The file is as long as before or as far as the write reached, which began inside it or at its end.
    if (offset > m_length || length != std::max(end, m_length)) return false;
    // In that example, from is 8192 and to is min(10050, 12288) = 10050. So 1858 bytes are read
    // back into one digest, sized as Of would make it.
    const std::uint64_t from = offset / kBlockSize * kBlockSize;
    const std::uint64_t to = std::min(length, (end + kBlockSize - 1) / kBlockSize * kBlockSize);

    // Read back a piece at a time (whole blocks), the digests kept aside until every piece held the
    // bytes written.
    std::vector<std::uint64_t> digests;
    digests.reserve(static_cast<std::size_t>((to - from + kBlockSize - 1) / kBlockSize));
    std::vector<std::uint8_t> piece(static_cast<std::size_t>(std::min<std::uint64_t>(to - from, kDigestReadPiece)));
    for (std::uint64_t at = from; at < to;) {
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(to - at, kDigestReadPiece));
        const std::span<std::uint8_t> readBack = std::span(piece).first(size);
        const Result<std::size_t> read = ReadAt(file, at, readBack);
        if (!read) return read.GetError();
        // A short read means the file is shorter than its stamp said, and it counts as changed.
        if (*read != size) return false;
        // The part of the write that lies in this piece.
        const std::uint64_t first = std::max(at, offset);
        const std::uint64_t last = std::min(at + size, end);
        if (first < last && !std::equal(written.begin() + static_cast<std::ptrdiff_t>(first - offset),
                                        written.begin() + static_cast<std::ptrdiff_t>(last - offset),
                                        readBack.begin() + static_cast<std::ptrdiff_t>(first - at)))
            return false;
        // Each piece starts on a block boundary and is a multiple of kBlockSize long, so only the
        // file's last block can come out partial.
        for (std::size_t done = 0; done < size; done += kBlockSize)
            digests.push_back(BlockDigest(readBack.subspan(done, std::min(kBlockSize, size - done))));
        at += size;
    }
    // This grows the list after an append. Digests outside from..to keep their old values.
    m_blocks.resize(static_cast<std::size_t>((length + kBlockSize - 1) / kBlockSize));
    std::ranges::copy(digests, m_blocks.begin() + static_cast<std::ptrdiff_t>(from / kBlockSize));
    m_length = length;
    return true;
}

Result<bool> PldDigest::Matches(IFile& file) const
{
    const Result<PldDigest> now = Of(file);
    if (!now) return now.GetError();
    // Both the length and every block digest must be equal.
    return now->m_length == m_length && now->m_blocks == m_blocks;
}

}  // namespace varnel
