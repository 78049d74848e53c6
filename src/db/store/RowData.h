// A row's data area, and the arena that a load makes many rows in.
//
// A load would otherwise copy each row's data into an allocation of its own, and allocate each row
// object on its own too. A RowArena hands out slices of a few large blocks for the rows' data, and
// makes the row objects of classes deriving from ArenaRow side by side in blocks of their own. A
// RowData in a slice uses it alone: it writes in place and shrinks within it, and only when it
// outgrows the slice does it move to bytes of its own. A block (RowBlock.h) lives as long as one row
// or row object lies in it. A load reads its whole file into a block of the arena: a row whose bytes
// are all there (nothing after them) then uses them in place, as a slice of that block; being memory
// of the process's own, nothing done to the file afterwards reaches them. A copy of a row always gets
// bytes of its own, sized to the data.
#pragma once

#include "db/store/RowBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>

namespace varnel {

class RowArena {
public:
    struct Slice {
        RowBlock* block = nullptr;  // with one count for the row; null for bytes that are no block's
        std::uint8_t* bytes = nullptr;
    };

    // What a slice and a row object are aligned to: row classes hold nothing aligned wider than a
    // pointer (each checks it), so a load spends no padding on them.
    static constexpr std::size_t kAlignment = alignof(void*);

    RowArena() = default;
    RowArena(const RowArena&) = delete;
    RowArena& operator=(const RowArena&) = delete;
    ~RowArena() = default;

    // A slice for a row of `size` bytes: `bytes` at its start, zeros after them. Bytes of the file's
    // block that fill the slice are that slice; others are copied to a block of the heap. Inline, as
    // NewRow: a load places every row it reads.
    Slice Place(std::span<const std::uint8_t> bytes, std::size_t size)
    {
        if (RowBlock* file = m_file.Get(); file && size == bytes.size() && file->Holds(bytes))
            return {m_file.Hand(), file->Bytes() + (bytes.data() - file->Bytes())};
        return Copy(bytes, size);
    }

    // A block of `size` bytes for the caller to fill with the file the rows are loaded from: rows placed
    // from now on use bytes of it in place, and hold it while they do.
    std::span<std::uint8_t> HoldFileBytes(std::size_t size) { return {m_file.Renew(size).Bytes(), size}; }

    // Memory for a row object of `size` bytes, in the arena (NewRow) or alone on the heap; both are
    // given back with DeleteRow.
    void* NewRow(std::size_t size)
    {
        const Slice slice = Allocate(m_rows, m_rowsUsed, kRowPrefix + size);
        return PrefixedRow(slice.bytes, slice.block);
    }
    static void* NewHeapRow(std::size_t size) { return PrefixedRow(::operator new(kRowPrefix + size), nullptr); }
    static void DeleteRow(void* row) noexcept;

private:
    // Row objects carry the block they lie in (null for one alone on the heap) in front of them, in
    // room that keeps them aligned.
    static constexpr std::size_t kRowPrefix = kAlignment;
    static_assert(sizeof(std::uintptr_t) <= kRowPrefix);

    static void* PrefixedRow(void* memory, RowBlock* block)
    {
        *static_cast<RowBlock**>(memory) = block;
        return static_cast<std::uint8_t*>(memory) + kRowPrefix;
    }

    // A slice of the heap's blocks holding a copy of `bytes`, then zeros up to `size` bytes.
    Slice Copy(std::span<const std::uint8_t> bytes, std::size_t size);

    // `size` bytes (not yet written) of the current block, or of a new one when it is full.
    static Slice Allocate(HeldRowBlock& blocks, std::size_t& used, std::size_t size)
    {
        const std::size_t room = (size + kAlignment - 1) / kAlignment * kAlignment;
        if (!blocks.Get() || blocks.Get()->Size() - used < room) StartBlock(blocks, used, room);
        const Slice slice{blocks.Hand(), blocks.Get()->Bytes() + used};
        used += room;
        return slice;
    }
    // Lets the current block go and starts a new one with room for at least `room` bytes.
    static void StartBlock(HeldRowBlock& blocks, std::size_t& used, std::size_t room);

    // The first block of each kind: small enough for the heap to serve it from memory that freed
    // rows gave back, rather than mapping fresh pages for every load.
    static constexpr std::size_t kBlockBytes = std::size_t{64} << 10;

    HeldRowBlock m_data;
    std::size_t m_dataUsed = 0;
    HeldRowBlock m_rows;
    std::size_t m_rowsUsed = 0;
    HeldRowBlock m_file;
};

// Rows of a class deriving from it can be made in a load's arena, `new (arena) Row(...)`; any row of
// it is deleted as usual, and the arena block it lies in is freed with the last row in it.
class ArenaRow {
public:
    static void* operator new(std::size_t size) { return RowArena::NewHeapRow(size); }
    static void* operator new(std::size_t size, RowArena& arena) { return arena.NewRow(size); }
    static void operator delete(void* row) noexcept { RowArena::DeleteRow(row); }
    static void operator delete(void* row, RowArena&) noexcept { RowArena::DeleteRow(row); }
};

class RowData {
public:
    RowData() = default;
    // `size` zero bytes of its own.
    explicit RowData(std::size_t size);
    // `bytes`, then zeros up to `size` bytes (at least the bytes'), in a slice of the arena.
    RowData(std::span<const std::uint8_t> bytes, std::size_t size, RowArena& arena)
    {
        const std::size_t whole = std::max(size, bytes.size());
        const RowArena::Slice slice = arena.Place(bytes, whole);
        m_block = slice.block;
        m_bytes = slice.bytes;
        m_size = static_cast<std::uint32_t>(whole);
        m_room = m_size;
    }
    RowData(const RowData& other);
    RowData& operator=(const RowData& other);
    RowData(RowData&& other) noexcept;
    RowData& operator=(RowData&& other) noexcept;
    ~RowData() { Release(); }

    std::uint8_t* data() { return m_bytes; }
    const std::uint8_t* data() const { return m_bytes; }
    std::size_t size() const { return m_size; }
    std::uint8_t* begin() { return m_bytes; }
    std::uint8_t* end() { return m_bytes + m_size; }
    const std::uint8_t* begin() const { return m_bytes; }
    const std::uint8_t* end() const { return m_bytes + m_size; }
    operator std::span<std::uint8_t>() { return {m_bytes, m_size}; }
    operator std::span<const std::uint8_t>() const { return {m_bytes, m_size}; }

    // Bytes added are zero.
    void resize(std::size_t size);
    // Gives back the room past the size (bytes of its own only; a slice keeps its room).
    void shrink_to_fit();

private:
    // Bytes of its own for `size` bytes, the first `keep` of them kept.
    void MoveToOwnBytes(std::size_t size, std::size_t keep);
    // Gives the bytes back: a slice's count to its block, bytes of its own to the heap.
    void Release() noexcept;

    // A load makes one of these per row: kept small, as the row objects that hold them.
    std::uint8_t* m_bytes = nullptr;
    RowBlock* m_block = nullptr;  // the block of a slice, one count held; null for bytes of its own
    std::uint32_t m_size = 0;
    std::uint32_t m_room = 0;
};

}  // namespace varnel
