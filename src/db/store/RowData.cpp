#include "db/store/RowData.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace varnel {
namespace {

// Row objects carry the block they lie in (null for one alone on the heap) in front of them, in room
// that keeps them aligned.
constexpr std::size_t kRowPrefix = RowArena::kAlignment;
static_assert(sizeof(std::uintptr_t) <= kRowPrefix);

void* PrefixedRow(void* memory, RowBlock* block)
{
    *static_cast<RowBlock**>(memory) = block;
    return static_cast<std::uint8_t*>(memory) + kRowPrefix;
}

}  // namespace

RowArena::Slice RowArena::Place(std::span<const std::uint8_t> bytes, std::size_t size)
{
    if (RowBlock* file = m_file.Get(); file && size == bytes.size() && file->Holds(bytes))
        return {m_file.Hand(), file->Bytes() + (bytes.data() - file->Bytes())};
    Slice slice = Allocate(m_data, m_dataUsed, size);
    const std::size_t copied = std::min(size, bytes.size());
    // An empty row has no bytes at all: std::copy_n and std::fill_n take that, memcpy does not.
    std::copy_n(bytes.begin(), copied, slice.bytes);
    std::fill_n(slice.bytes + copied, size - copied, std::uint8_t{0});
    return slice;
}

RowArena::Slice RowArena::Allocate(HeldRowBlock& blocks, std::size_t& used, std::size_t size)
{
    const std::size_t room = (size + kAlignment - 1) / kAlignment * kAlignment;
    if (!blocks.Get() || blocks.Get()->Size() - used < room) {
        blocks.Renew(std::max(kBlockBytes, room));
        used = 0;
    }
    Slice slice{blocks.Hand(), blocks.Get()->Bytes() + used};
    used += room;
    return slice;
}

void* RowArena::NewRow(std::size_t size)
{
    const Slice slice = Allocate(m_rows, m_rowsUsed, kRowPrefix + size);
    return PrefixedRow(slice.bytes, slice.block);
}

void* RowArena::NewHeapRow(std::size_t size) { return PrefixedRow(::operator new(kRowPrefix + size), nullptr); }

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

RowData::RowData(std::span<const std::uint8_t> bytes, std::size_t size, RowArena& arena)
{
    const std::size_t whole = std::max(size, bytes.size());
    const RowArena::Slice slice = arena.Place(bytes, whole);
    m_block = slice.block;
    m_bytes = slice.bytes;
    m_size = static_cast<std::uint32_t>(whole);
    m_room = m_size;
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

bool RowData::operator==(const RowData& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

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
