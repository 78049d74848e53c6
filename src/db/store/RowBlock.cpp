/*
 * Places a RowBlock's header in front of its bytes in one allocation, and frees both when the last
 * count is given back. Make and Release decide large or small from the same size, so a large
 * block, rounded up and aligned for huge pages, is always freed with the aligned delete.
 */
#include "db/store/RowBlock.h"

#include <new>

namespace varnel {
namespace {

constexpr std::size_t RoundUpToLargeBlock(std::size_t bytes)
{
    return (bytes + kLargeBlockAlignment - 1) / kLargeBlockAlignment * kLargeBlockAlignment;
}

}  // namespace

static_assert(sizeof(RowBlock) <= 32 && alignof(RowBlock) <= 16);

RowBlock* RowBlock::Make(std::size_t size, std::size_t count)
{
    void* memory = nullptr;
    if (IsLarge(size)) {
        const std::size_t whole = RoundUpToLargeBlock(kHeaderBytes + size);
        memory = ::operator new(whole, std::align_val_t{kLargeBlockAlignment});
        PrepareLargeBlock(memory, whole);
    } else {
        memory = ::operator new(kHeaderBytes + size);
    }
    return new (memory) RowBlock(static_cast<std::uint8_t*>(memory) + kHeaderBytes, size, count);
}

void RowBlock::Release(std::size_t count) noexcept
{
    // fetch_sub returns the count before the subtraction, so only the release that brings it to
    // zero goes on to free the block.
    if (m_count.fetch_sub(count, std::memory_order_acq_rel) != count) return;
    const bool large = IsLarge(m_size);
    this->~RowBlock();
    if (large) ::operator delete(this, std::align_val_t{kLargeBlockAlignment});
    else ::operator delete(this);
}

}  // namespace varnel
