// The rows of the PLU database's keyboard tables, byte for byte as they are stored (little-endian):
//
//   "Keyboards" (table 12), keyed by keyboard number, 2 bytes:   0 u16 system type
//   "KeyData" (table 13), keyed keyboard x 65536 + key, 12 bytes:
//       0 u32 keyboard, 4 u8 key (1 to 176), 5 u8 meaning, 6 two bytes unused, 8 u32 data
//   preset page (table 6), keyed by keyboard number, 1922 bytes:
//       0 u16 system type, 2 unused, then key i (0 to 175) at 4 + 8i: u8 meaning (0 no key), 3 unused,
//       u32 data; 1412 to 1921 unused
//
// Older ".pld" files hold a key row's data at offset 6 (10 bytes) and a page in 1058 bytes: the type,
// then 6 bytes a key from offset 2 (u8 meaning, one unused, u32 data). Their conversion moves them into
// the forms above.
#pragma once

#include "db/store/ColumnLayout.h"
#include "db/store/DBRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace varnel {

namespace keyboard_columns {
inline constexpr ColumnDef kColumns[] = {
    {"KeyboardNo", DaoLong, 4, DBFieldDef::kKeyOffset, 0},
    {"SysType", DaoShort, 2, 0, 0},
};
}  // namespace keyboard_columns

namespace keydata_columns {
inline constexpr ColumnDef kColumns[] = {
    {"Record_No", DaoLong, 4, DBFieldDef::kKeyOffset, 0},
    {"KeybdNo", DaoLong, 4, 0, 0},
    {"KeyNo", DaoByte, 1, 4, 0},
    {"KeyType", DaoByte, 1, 5, 0},
    {"KeyData", DaoLong, 4, 8, 0},
};
}  // namespace keydata_columns

// A row of a fixed size, read from up to `Room` stored bytes; loading an older, shorter form leaves
// the rest zero for its conversion.
template <std::size_t Size, std::size_t Room = Size>
class CFixedKeyboardRow : public CDBRecord {
public:
    static constexpr std::size_t kSize = Size;
    static constexpr std::size_t kRoom = Room;

    using CDBRecord::GetData;
    std::uint8_t* GetData() override { return m_data.data(); }
    std::size_t GetDataRoom() const override { return Room; }
    std::uint16_t GetDataSize() const override { return static_cast<std::uint16_t>(Size); }

protected:
    std::array<std::uint8_t, Room> m_data{};
};

// Older files keep the 2-byte row in a slot of 4.
class CKeyboardRec final : public CFixedKeyboardRow<2, 4> {
public:
    std::uint16_t GetSysType() const;
    void SetSysType(std::uint16_t sysType);
};

class CKeyDataRec final : public CFixedKeyboardRow<12> {
public:
    static constexpr std::uint32_t kKeysPerKeyboard = 65536;
    static constexpr std::uint32_t KeyOf(std::uint32_t keyboard, std::uint8_t key)
    {
        return keyboard * kKeysPerKeyboard + key;
    }

    std::uint8_t GetKeyNo() const { return m_data[4]; }
    std::uint8_t GetKeyType() const { return m_data[5]; }
    std::uint32_t GetKeyData() const;
    void Set(std::uint32_t keyboard, std::uint8_t key, std::uint8_t type, std::uint32_t data);

    // The older row's value moves from offset 6 to 8.
    void ConvertOldLayout() override;
};

class CKbdPresetPageRec final : public CFixedKeyboardRow<1922> {
public:
    static constexpr std::size_t kKeys = 176;
    static constexpr std::size_t kOldSize = 1058;

    std::uint16_t GetSysType() const;
    // Key i, 0 to 175.
    std::uint8_t GetMeaning(std::size_t i) const;
    std::uint32_t GetKeyData(std::size_t i) const;
    void SetKey(std::size_t i, std::uint8_t meaning, std::uint32_t data);

    // A page of the 1058-byte form takes the 1922-byte one; a page of that form already is left alone.
    void ConvertOldLayout() override;
};

}  // namespace varnel
