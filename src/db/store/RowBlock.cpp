#include "db/store/RowBlock.h"

#include <new>

namespace varnel {

static_assert(sizeof(RowBlock) <= 32 && alignof(RowBlock) <= 16);

RowBlock* RowBlock::Make(std::size_t size, std::size_t count)
{
    void* memory = ::operator new(kHeaderBytes + size);
    return new (memory) RowBlock(static_cast<std::uint8_t*>(memory) + kHeaderBytes, size, nullptr, count);
}

RowBlock* RowBlock::Over(std::unique_ptr<IFileImage> image, std::size_t count)
{
    const std::span<std::uint8_t> bytes = image->Bytes();
    void* memory = ::operator new(kHeaderBytes);
    return new (memory) RowBlock(bytes.data(), bytes.size(), std::move(image), count);
}

bool RowBlock::Holds(std::span<const std::uint8_t> bytes) const
{
    const auto start = reinterpret_cast<std::uintptr_t>(m_bytes);
    const auto at = reinterpret_cast<std::uintptr_t>(bytes.data());
    return at >= start && bytes.size() <= m_size && at - start <= m_size - bytes.size();
}

void RowBlock::Release(std::size_t count) noexcept
{
    if (m_count.fetch_sub(count, std::memory_order_acq_rel) != count) return;
    this->~RowBlock();
    ::operator delete(this);
}

}  // namespace varnel
