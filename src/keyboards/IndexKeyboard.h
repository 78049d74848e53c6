// The index keyboard of a family-9 scale outside the USA: 36 keys in a 6 x 6 grid, each key five PLU
// number ranges, a count of characters the scale trims from the left of a PLU name, and a text.
//
// Archive forms (schema 1):
//   CIndexKey        u32 version (100), five pairs of u32 start and end, u32 trim count, text
//   CIndexKeyboard   u32 version (100), the 36 keys in their own form
#pragma once

#include "platform/Serializable.h"

#include <array>
#include <cstdint>
#include <string>

namespace varnel {

class CIndexKey : public CObject {
    VARNEL_DECLARE_SERIAL(CIndexKey)

public:
    static constexpr std::uint32_t kVersion = 100;
    static constexpr std::size_t kRanges = 5;

    struct PluRange {
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        bool operator==(const PluRange&) const = default;
    };

    CIndexKey() = default;
    CIndexKey(const CIndexKey&) = default;
    CIndexKey& operator=(const CIndexKey&) = default;
    bool operator==(const CIndexKey& other) const
    {
        return m_ranges == other.m_ranges && m_trimChars == other.m_trimChars && m_text == other.m_text;
    }

    void Serialize(CArchive& ar) override;

    std::array<PluRange, kRanges> m_ranges{};
    std::uint32_t m_trimChars = 0;
    std::string m_text;
};

class CIndexKeyboard : public CObject {
    VARNEL_DECLARE_SERIAL(CIndexKeyboard)

public:
    static constexpr std::uint32_t kVersion = 100;
    static constexpr std::size_t kKeys = 36;

    CIndexKeyboard() = default;
    CIndexKeyboard(const CIndexKeyboard&) = default;
    CIndexKeyboard& operator=(const CIndexKeyboard&) = default;

    void Serialize(CArchive& ar) override;

    std::array<CIndexKey, kKeys> m_keys;
};

}  // namespace varnel
