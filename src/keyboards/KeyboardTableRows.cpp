/*
 * Reads and writes keyboard table rows as little-endian byte fields. A keyboard row opens with its
 * system type. A key data row holds the keyboard number at offset 0, the key byte at 4, the type
 * byte at 5 and the data at 8. A preset page row holds the system type, then kKeys slots of 8
 * bytes, each with the meaning first and the data 4 bytes in. Rows in the older packing (data at
 * 6; page slots of 6 bytes from offset 2) must pass through ConvertOldLayout, which moves the
 * fields and sets capacity and length to kSize, before the accessors read them.
 */
#include "keyboards/KeyboardTableRows.h"

#include "platform/ByteOrder.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr std::size_t kPageKeys = 4;
constexpr std::size_t kPageKeySize = 8;
constexpr std::size_t kOldPageKeys = 2;
constexpr std::size_t kOldPageKeySize = 6;

}  // namespace

std::uint16_t CKeyboardRec::GetSysType() const { return LoadLe16(m_data.data()); }
void CKeyboardRec::SetSysType(std::uint16_t sysType) { StoreLe16(m_data.data(), sysType); }

std::uint32_t CKeyDataRec::GetKeyData() const { return LoadLe32(m_data.data() + 8); }

void CKeyDataRec::Set(std::uint32_t keyboard, std::uint8_t key, std::uint8_t type, std::uint32_t data)
{
    // Zeroing first leaves bytes 6 and 7, and every byte past the data, at zero.
    m_data.fill(0);
    StoreLe32(m_data.data(), keyboard);
    m_data[4] = key;
    m_data[5] = type;
    StoreLe32(m_data.data() + 8, data);
}

void CKeyDataRec::ConvertOldLayout()
{
    // The four bytes at 6 are read before the write at 8, so the overlapping value moves across
    // intact.
    StoreLe32(m_data.data() + 8, LoadLe32(m_data.data() + 6));
    SetCapacity(static_cast<std::uint16_t>(kSize));
    SetLength(static_cast<std::uint16_t>(kSize));
}

std::uint16_t CKbdPresetPageRec::GetSysType() const { return LoadLe16(m_data.data()); }

std::uint8_t CKbdPresetPageRec::GetMeaning(std::size_t i) const
{
    // Slot i starts at 4 + 8·i, so slot 2 starts at 20; an out-of-range slot reads as 0.
    return i < kKeys ? m_data[kPageKeys + kPageKeySize * i] : std::uint8_t{0};
}

std::uint32_t CKbdPresetPageRec::GetKeyData(std::size_t i) const
{
    return i < kKeys ? LoadLe32(m_data.data() + kPageKeys + kPageKeySize * i + 4) : 0;
}

void CKbdPresetPageRec::SetKey(std::size_t i, std::uint8_t meaning, std::uint32_t data)
{
    if (i >= kKeys) return;
    std::uint8_t* key = m_data.data() + kPageKeys + kPageKeySize * i;
    std::fill_n(key, kPageKeySize, std::uint8_t{0});
    key[0] = meaning;
    StoreLe32(key + 4, data);
}

void CKbdPresetPageRec::ConvertOldLayout()
{
    // A row already at full length is left alone, so a second call changes nothing.
    if (GetLength() >= kSize) return;
    std::array<std::uint8_t, kOldSize> old{};
    // The old slots overlap the new ones (old slot 1 starts at 8, new slot 1 at 12), so the old
    // bytes are copied aside before the row is zeroed from offset 4.
    std::copy_n(m_data.begin(), kOldSize, old.begin());
    std::fill(m_data.begin() + kPageKeys, m_data.end(), std::uint8_t{0});
    for (std::size_t i = 0; i < kKeys; ++i) {
        const std::uint8_t* key = old.data() + kOldPageKeys + kOldPageKeySize * i;
        SetKey(i, key[0], LoadLe32(key + 2));
    }
    SetCapacity(static_cast<std::uint16_t>(kSize));
    SetLength(static_cast<std::uint16_t>(kSize));
}

}  // namespace varnel
