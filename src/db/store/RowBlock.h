// RowBlock: memory that the rows of one load share (their data, the row objects themselves, or the
// whole file they were loaded from, whose bytes they use in place), freed with the last row that uses it.
//
// A load makes tens of thousands of rows, and a shared pointer per row would cost an atomic operation
// each. A block is counted by hand instead: it is made holding a large count for its maker, which
// hands single counts to rows without touching the block (HeldRowBlock) and gives back the ones it did
// not hand out when it lets the block go. Each row gives its count back with Release.
#pragma once

#include "platform/LargeBlocks.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace varnel {

class RowBlock {
    static constexpr std::size_t kHeaderBytes = 32;

public:
    // The bytes of a block that fills one huge page (platform/LargeBlocks.h) exactly.
    static constexpr std::size_t kHugePageBytes = kLargeBlockAlignment - kHeaderBytes;

    RowBlock(const RowBlock&) = delete;
    RowBlock& operator=(const RowBlock&) = delete;

    // A block of `size` bytes, not yet written, holding `count` counts for the caller. A block of a
    // huge page or more (a whole file) is laid out to be backed by huge pages (platform/LargeBlocks.h).
    static RowBlock* Make(std::size_t size, std::size_t count);

    // Aligned as an allocation of the heap is.
    std::uint8_t* Bytes() { return m_bytes; }
    std::size_t Size() const { return m_size; }
    // Whether the bytes all lie in the block.
    bool Holds(std::span<const std::uint8_t> bytes) const
    {
        const auto start = reinterpret_cast<std::uintptr_t>(m_bytes);
        const auto at = reinterpret_cast<std::uintptr_t>(bytes.data());
        return at >= start && bytes.size() <= m_size && at - start <= m_size - bytes.size();
    }
    // Gives back `count` counts; the last frees the block.
    void Release(std::size_t count = 1) noexcept;

private:
    // Whether a block of `size` bytes takes huge pages.
    static bool IsLarge(std::size_t size) { return kHeaderBytes + size >= kLargeBlockAlignment; }

    RowBlock(std::uint8_t* bytes, std::size_t size, std::size_t count) : m_count(count), m_size(size), m_bytes(bytes) {}
    ~RowBlock() = default;

    std::atomic<std::size_t> m_count;
    std::size_t m_size;
    std::uint8_t* m_bytes;
};

// One count on a block, given back when it goes.
class RowBlockHold {
public:
    RowBlockHold() = default;
    // Takes over a count the caller holds.
    explicit RowBlockHold(RowBlock* block) : m_block(block) {}
    RowBlockHold(const RowBlockHold&) = delete;
    RowBlockHold& operator=(const RowBlockHold&) = delete;
    RowBlockHold(RowBlockHold&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    RowBlockHold& operator=(RowBlockHold&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_block = std::exchange(other.m_block, nullptr);
        }
        return *this;
    }
    ~RowBlockHold() { Reset(); }

    RowBlock* Get() const { return m_block; }
    void Reset() noexcept
    {
        if (m_block) std::exchange(m_block, nullptr)->Release();
    }

private:
    RowBlock* m_block = nullptr;
};

// The maker's hold on its current block, handing one count at a time to the rows placed in it.
class HeldRowBlock {
public:
    HeldRowBlock() = default;
    HeldRowBlock(const HeldRowBlock&) = delete;
    HeldRowBlock& operator=(const HeldRowBlock&) = delete;
    ~HeldRowBlock() { Replace(nullptr); }

    // Lets the current block go and holds a new one of `size` bytes.
    RowBlock& Renew(std::size_t size)
    {
        Replace(RowBlock::Make(size, kCounts));
        return *m_block;
    }
    // The current block; null before the first.
    RowBlock* Get() const { return m_block; }
    // The block, with one count for the caller to give back.
    RowBlock* Hand()
    {
        ++m_handed;
        return m_block;
    }

private:
    // More than a block's rows could ever take.
    static constexpr std::size_t kCounts = std::size_t{1} << 40;

    void Replace(RowBlock* block)
    {
        if (m_block) m_block->Release(kCounts - m_handed);
        m_block = block;
        m_handed = 0;
    }

    RowBlock* m_block = nullptr;
    std::size_t m_handed = 0;
};

}  // namespace varnel
