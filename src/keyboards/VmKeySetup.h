// CVmKeySetup: the 16 palette colours (with their names) of the preset keys of family-11 scales and
// their two maps of preset key types. The main frame owns one, saved in the general setup.
//
// The first map holds the key types that VM keys use, keyed by type id (the key meaning it stands
// for); the second holds further scale codes by scale code. A VM key names its type by id and goes to
// the scale under the type's scale code.
//
// Archive forms (schema 1):
//   CVmKeySetup   u32 version (101), 16 pairs of u32 RGB colour and name (15 at version 100, the
//                 sixteenth keeping its default), then both maps in the framework's map form
//   CVmKeyType    u32 version (100), name, u16 scale code, u16 meaning
#pragma once

#include "platform/Serializable.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace varnel {

class CVmKeyType : public CObject {
    VARNEL_DECLARE_SERIAL(CVmKeyType)

public:
    static constexpr std::uint32_t kVersion = 100;

    CVmKeyType() = default;
    CVmKeyType(std::string name, std::uint16_t scaleCode, std::uint16_t meaning)
        : m_name(std::move(name)), m_scaleCode(scaleCode), m_meaning(meaning)
    {
    }
    CVmKeyType(const CVmKeyType&) = default;
    CVmKeyType& operator=(const CVmKeyType&) = default;

    void Serialize(CArchive& ar) override;
    bool operator==(const CVmKeyType& other) const
    {
        return m_name == other.m_name && m_scaleCode == other.m_scaleCode && m_meaning == other.m_meaning;
    }

    std::string m_name;
    std::uint16_t m_scaleCode = 0;
    std::uint16_t m_meaning = 0;
};

class CVmKeySetup : public CObject {
    VARNEL_DECLARE_SERIAL(CVmKeySetup)

public:
    using KeyTypes = std::map<std::uint16_t, std::unique_ptr<CVmKeyType>>;

    static constexpr std::uint32_t kVersion = 101;
    static constexpr std::size_t kColours = 16;

    CVmKeySetup();
    CVmKeySetup(const CVmKeySetup& other) { Copy(other); }
    CVmKeySetup& operator=(const CVmKeySetup& other)
    {
        if (this != &other) Copy(other);
        return *this;
    }

    // Loading replaces both maps; entries stored as null objects are left out.
    void Serialize(CArchive& ar) override;
    // Takes the colours, names and deep copies of both maps.
    void Copy(const CVmKeySetup& other);

    // The scale code of the key type with id `typeId`; 0 when there is none.
    std::uint16_t ScaleCodeOfType(std::uint16_t typeId) const;
    // The id of the first key type (in id order) with that scale code; 0 when there is none.
    std::uint16_t TypeOfScaleCode(std::uint16_t scaleCode) const;

    std::array<std::uint32_t, kColours> m_colours{};
    std::array<std::string, kColours> m_colourNames;
    KeyTypes m_keyTypes;    // by type id (the key meaning)
    KeyTypes m_scaleCodes;  // by scale code
};

// What the VM key dialogs ask of a key type's meaning: whether it carries a value.
bool TypeTakesData(std::uint16_t meaning);

}  // namespace varnel
