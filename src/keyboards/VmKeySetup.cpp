/*
 * Copies, loads and stores the family-11 preset key setup and answers lookups between key type ids
 * and scale codes; null entries are dropped both when copying and after loading the two maps.
 */
#include "keyboards/VmKeySetup.h"

#include "platform/ArchiveCollections.h"
#include "platform/ArchiveExchange.h"

#include <algorithm>

namespace varnel {
namespace {

void CopyKeyTypes(const CVmKeySetup::KeyTypes& from, CVmKeySetup::KeyTypes& to)
{
    to.clear();
    // The target loses its own entries first; each kept type is a fresh copy, so the two setups
    // share none.
    for (const auto& [id, type] : from)
        if (type) to.emplace(id, std::make_unique<CVmKeyType>(*type));
}

void SerializeKeyTypes(CArchive& ar, CVmKeySetup::KeyTypes& types)
{
    SerializeMapWordToOb(ar, types);
    if (ar.IsLoading()) std::erase_if(types, [](const auto& entry) { return entry.second == nullptr; });
}

}  // namespace

VARNEL_IMPLEMENT_SERIAL(CVmKeyType, 1)
VARNEL_IMPLEMENT_SERIAL(CVmKeySetup, 1)

void CVmKeyType::Serialize(CArchive& ar)
{
    std::uint32_t version = kVersion;
    Exchange(ar, version, m_name, m_scaleCode, m_meaning);
}

CVmKeySetup::CVmKeySetup()
{
    // Each colour starts white and named "Color 1" to "Color 16".
    m_colours.fill(0xFFFFFF);
    for (std::size_t i = 0; i < kColours; ++i) m_colourNames[i] = "Color " + std::to_string(i + 1);
}

void CVmKeySetup::Copy(const CVmKeySetup& other)
{
    m_colours = other.m_colours;
    m_colourNames = other.m_colourNames;
    CopyKeyTypes(other.m_keyTypes, m_keyTypes);
    CopyKeyTypes(other.m_scaleCodes, m_scaleCodes);
}

void CVmKeySetup::Serialize(CArchive& ar)
{
    std::uint32_t version = kVersion;
    Exchange(ar, version);
    // A version 100 file holds 15 colours, so the sixteenth keeps the value it had before the
    // load; storing always writes 16.
    const std::size_t colours = ar.IsLoading() && version <= 100 ? kColours - 1 : kColours;
    for (std::size_t i = 0; i < colours; ++i) Exchange(ar, m_colours[i], m_colourNames[i]);
    SerializeKeyTypes(ar, m_keyTypes);
    SerializeKeyTypes(ar, m_scaleCodes);
}

std::uint16_t CVmKeySetup::ScaleCodeOfType(std::uint16_t typeId) const
{
    const auto found = m_keyTypes.find(typeId);
    return found != m_keyTypes.end() ? found->second->m_scaleCode : std::uint16_t{0};
}

std::uint16_t CVmKeySetup::TypeOfScaleCode(std::uint16_t scaleCode) const
{
    // Searched in id order, so with several types of one code the lowest id wins.
    const auto found = std::ranges::find_if(
        m_keyTypes, [scaleCode](const auto& entry) { return entry.second->m_scaleCode == scaleCode; });
    return found != m_keyTypes.end() ? found->first : std::uint16_t{0};
}

bool TypeTakesData(std::uint16_t meaning)
{
    // True only for these nine meanings.
    constexpr std::uint16_t kWithData[] = {1, 2, 3, 4, 8, 11, 52, 69, 70};
    return std::ranges::find(kWithData, meaning) != std::end(kWithData);
}

}  // namespace varnel
