#include "db/store/RowData.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace varnel {

RowArena::Slice RowArena::Copy(std::span<const std::uint8_t> bytes, std::size_t size)
{
    Slice slice = Allocate(m_data, m_dataUsed, size);
    const std::size_t copied = std::min(size, bytes.size());
    // An empty row has no bytes at all: std::copy_n and std::fill_n take that, memcpy does not.
    std::copy_n(bytes.begin(), copied, slice.bytes);
    std::fill_n(slice.bytes + copied, size - copied, std::uint8_t{0});
    return slice;
}

void RowArena::StartBlock(HeldRowBlock& blocks, std::size_t& used, std::size_t room)
{
    // The first block is small, for the many small loads; a load that fills it goes on in blocks of
    // a huge page each, taking one page fault for every 2 MB of rows, not one for every 4 KB.
    blocks.Renew(std::max(blocks.Get() ? RowBlock::kHugePageBytes : kBlockBytes, room));
    used = 0;
}

void RowArena::DeleteRow(void* row) noexcept
{
    if (!row) return;
    void* memory = static_cast<std::uint8_t*>(row) - kRowPrefix;
    if (RowBlock* block = *static_cast<RowBlock**>(memory)) block->Release();
    else ::operator delete(memory);
}

RowData::RowData(std::size_t size)
{
    MoveToOwnBytes(size, 0);
    m_size = static_cast<std::uint32_t>(size);
}

RowData::RowData(const RowData& other)
{
    MoveToOwnBytes(other.m_size, 0);
    std::copy(other.begin(), other.end(), m_bytes);
    m_size = other.m_size;
}

RowData& RowData::operator=(const RowData& other)
{
    if (this == &other) return *this;
    // A copy of a shorter row goes into the room this one has; a longer one gets bytes of its own.
    if (other.m_size > m_room) MoveToOwnBytes(other.m_size, 0);
    std::copy(other.begin(), other.end(), m_bytes);
    m_size = other.m_size;
    return *this;
}

RowData::RowData(RowData&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, nullptr)),
      m_block(std::exchange(other.m_block, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_room(std::exchange(other.m_room, 0))
{
}

RowData& RowData::operator=(RowData&& other) noexcept
{
    if (this == &other) return *this;
    Release();
    m_bytes = std::exchange(other.m_bytes, nullptr);
    m_block = std::exchange(other.m_block, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_room = std::exchange(other.m_room, 0);
    return *this;
}

void RowData::resize(std::size_t size)
{
    if (size > m_room) MoveToOwnBytes(size, m_size);
    if (size > m_size) std::memset(m_bytes + m_size, 0, size - m_size);
    m_size = static_cast<std::uint32_t>(size);
}

void RowData::shrink_to_fit()
{
    if (!m_block && m_room > m_size) MoveToOwnBytes(m_size, m_size);
}

void RowData::MoveToOwnBytes(std::size_t size, std::size_t keep)
{
    auto* own = new std::uint8_t[std::max<std::size_t>(size, 1)];
    keep = std::min(keep, size);
    if (keep > 0) std::memcpy(own, m_bytes, keep);
    std::memset(own + keep, 0, size - keep);
    Release();
    m_bytes = own;
    m_room = static_cast<std::uint32_t>(size);
    m_size = static_cast<std::uint32_t>(keep);
}

void RowData::Release() noexcept
{
    if (m_block) std::exchange(m_block, nullptr)->Release();
    else delete[] m_bytes;
    m_bytes = nullptr;
}

}  // namespace varnel
