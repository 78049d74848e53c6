// The Tarn keyboard of a family-9 scale in the USA: 12 pages (CTarnKey) of 105 keys, each key a PLU
// number (0 = empty), each page with a first and a second name of at most 8 characters on the scale.
//
// Archive forms (schema 1):
//   CTarnKey        u32 version (100), u32 count (105), the values, first name, second name
//   CTarnKeyboard   u32 version (100), u32 count (12), the pages in their own form
// Loading keeps the first 105 values and 12 pages; further ones stored are read and dropped, so the
// fields after them still read where they stand.
#pragma once

#include "platform/Serializable.h"

#include <array>
#include <cstdint>
#include <string>

namespace varnel {

class CTarnKey : public CObject {
    VARNEL_DECLARE_SERIAL(CTarnKey)

public:
    static constexpr std::uint32_t kVersion = 100;
    static constexpr std::size_t kKeys = 105;
    static constexpr std::size_t kMaxName = 8;

    CTarnKey() = default;
    CTarnKey(const CTarnKey&) = default;
    CTarnKey& operator=(const CTarnKey&) = default;

    void Serialize(CArchive& ar) override;
    // Cuts both names to what the scale shows.
    void CutNames();

    std::array<std::uint32_t, kKeys> m_keys{};
    std::string m_firstName;
    std::string m_secondName;
};

class CTarnKeyboard : public CObject {
    VARNEL_DECLARE_SERIAL(CTarnKeyboard)

public:
    static constexpr std::uint32_t kVersion = 100;
    static constexpr std::size_t kPages = 12;

    CTarnKeyboard() = default;
    CTarnKeyboard(const CTarnKeyboard&) = default;
    CTarnKeyboard& operator=(const CTarnKeyboard&) = default;

    void Serialize(CArchive& ar) override;

    std::array<CTarnKey, kPages> m_pages;
};

}  // namespace varnel
