// The preset keyboard of a family-11 scale: keys numbered page x 40 + slot, a page being 5 rows of 8
// slots, each key with its palette colours, size, key type (an id of CVmKeySetup's first map), image,
// data and escape-coded text (VmKeyText.h); and the default key whose colours the keys that use the
// default are drawn in.
//
// Key sizes: 1 double width and height, 2 double width, 3 single, 4 covered (a slot under a larger
// neighbour).
//
// Archive forms (schema 1):
//   CVmKey        u32 version (101), u16 key number, background, text colour, size, type, image id,
//                 u32 data, text, and from version 101 u16 use-default
//   CVmKeyboard   u32 version (101), the keys as an array of objects, from version 101 the default key
//                 in its own form
#pragma once

#include "platform/Serializable.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace varnel {

class CVmKey : public CObject {
    VARNEL_DECLARE_SERIAL(CVmKey)

public:
    static constexpr std::uint32_t kVersion = 101;
    static constexpr std::uint16_t kDefaultBackground = 15;
    static constexpr std::uint16_t kSingleSize = 3;
    static constexpr std::uint16_t kCoveredSize = 4;
    static constexpr std::uint16_t kNoType = 65535;

    CVmKey() = default;
    CVmKey(const CVmKey&) = default;
    CVmKey& operator=(const CVmKey&) = default;

    void Serialize(CArchive& ar) override;
    bool operator==(const CVmKey& other) const;

    std::uint16_t m_keyNo = 0;
    std::uint16_t m_background = kDefaultBackground;
    std::uint16_t m_textColour = 0;
    std::uint16_t m_size = kSingleSize;
    std::uint16_t m_type = 0;
    std::uint16_t m_imageId = 0;
    std::uint32_t m_data = 0;
    std::string m_text;  // escape-coded
    std::uint16_t m_useDefault = 0;
};

class CVmKeyboard : public CObject {
    VARNEL_DECLARE_SERIAL(CVmKeyboard)

public:
    static constexpr std::uint32_t kVersion = 101;
    static constexpr std::size_t kSlots = 40;
    static constexpr std::size_t kColumns = 8;
    static constexpr std::size_t kPages = 100;

    CVmKeyboard() = default;
    CVmKeyboard(const CVmKeyboard&) = default;
    CVmKeyboard& operator=(const CVmKeyboard&) = default;

    // Loading keeps the keys in key-number order; keys stored as null objects are left out.
    void Serialize(CArchive& ar) override;

    const std::vector<CVmKey>& GetKeys() const { return m_keys; }
    // Puts the key in its place by number, replacing a key of the same number.
    void SetKey(const CVmKey& key);
    void RemoveKey(std::uint16_t keyNo);
    void RemoveAll() { m_keys.clear(); }
    // The key of that number; null when none.
    const CVmKey* Find(std::uint16_t keyNo) const;

    CVmKey m_defaultKey;

private:
    std::vector<CVmKey> m_keys;  // ascending key number
};

// True for a key that stands for nothing: no type (65535), or type 0 in the default colours (15, 0)
// with a text of at most 3 bytes in a single or covered slot.
bool IsVmKeyBlank(const CVmKey& key);

// The sizes of a page's 40 slots (0 for an empty slot). Slot s is covered when the slot above it
// holds a double key (size 1), or, outside the first column, the slot before it holds a double or
// double-width key (1 or 2) or the slot above that one a double key.
using VmPageSizes = std::array<std::uint16_t, CVmKeyboard::kSlots>;
bool IsSlotCovered(const VmPageSizes& sizes, std::size_t slot);

}  // namespace varnel
