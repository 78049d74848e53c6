// The memo keyboard of a family-9 scale: its keys each hold a PLU number (0 = empty), 56 keys on the
// market Taiwan and 280 on every other.
//
// Archive forms (schema 1):
//   CMemoKey        u32 version (100), u32 value
//   CMemoKeyboard   u32 version (101), the keys as an array of objects; a version-100 keyboard is
//                   exactly 56 keys, each in its own form
#pragma once

#include "platform/Serializable.h"

#include <cstdint>
#include <vector>

namespace varnel {

class CMemoKey : public CObject {
    VARNEL_DECLARE_SERIAL(CMemoKey)

public:
    static constexpr std::uint32_t kVersion = 100;

    CMemoKey() = default;
    explicit CMemoKey(std::uint32_t value) : m_value(value) {}
    CMemoKey(const CMemoKey&) = default;
    CMemoKey& operator=(const CMemoKey&) = default;

    void Serialize(CArchive& ar) override;

    std::uint32_t m_value = 0;
};

class CMemoKeyboard : public CObject {
    VARNEL_DECLARE_SERIAL(CMemoKeyboard)

public:
    static constexpr std::uint32_t kVersion = 101;
    static constexpr std::size_t kTaiwanKeys = 56;
    static constexpr std::size_t kKeys = 280;

    // The keys of a new keyboard on the market.
    static std::size_t KeysOnMarket(std::uint16_t market);

    CMemoKeyboard() : CMemoKeyboard(0) {}
    explicit CMemoKeyboard(std::uint16_t market) : m_keys(KeysOnMarket(market), 0) {}
    CMemoKeyboard(const CMemoKeyboard&) = default;
    CMemoKeyboard& operator=(const CMemoKeyboard&) = default;

    // Keys stored as null objects load as empty keys.
    void Serialize(CArchive& ar) override;

    std::vector<std::uint32_t> m_keys;  // PLU numbers
};

}  // namespace varnel
