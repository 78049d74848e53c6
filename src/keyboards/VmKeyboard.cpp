/*
 * Keeps a VM preset keyboard's keys in a vector sorted by key number, which SetKey and loading
 * maintain and Find and RemoveKey search. Keys and keyboards pass through the archive with a
 * version word that decides whether the use-default field and the default key are read.
 * IsVmKeyBlank and IsSlotCovered judge single keys and slots for the page records.
 */
#include "keyboards/VmKeyboard.h"

#include "platform/ArchiveCollections.h"
#include "platform/ArchiveExchange.h"

#include <algorithm>
#include <memory>

namespace varnel {
namespace {

constexpr std::uint16_t kDoubleSize = 1;
constexpr std::uint16_t kDoubleWidth = 2;
constexpr std::size_t kBlankTextMax = 3;

// Orders by key number alone, so a stable sort keeps keys of equal number in the order they were
// stored.
bool ByNumber(const CVmKey& a, const CVmKey& b) { return a.m_keyNo < b.m_keyNo; }

}  // namespace

VARNEL_IMPLEMENT_SERIAL(CVmKey, 1)
VARNEL_IMPLEMENT_SERIAL(CVmKeyboard, 1)

void CVmKey::Serialize(CArchive& ar)
{
    std::uint32_t version = kVersion;
    Exchange(ar, version, m_keyNo, m_background, m_textColour, m_size, m_type, m_imageId, m_data, m_text);
    // Storing always writes use-default; loading an archive below version 101 leaves the field
    // untouched.
    if (ar.IsStoring() || version >= 101) Exchange(ar, m_useDefault);
}

bool CVmKey::operator==(const CVmKey& other) const
{
    return m_keyNo == other.m_keyNo && m_background == other.m_background && m_textColour == other.m_textColour &&
           m_size == other.m_size && m_type == other.m_type && m_imageId == other.m_imageId &&
           m_data == other.m_data && m_text == other.m_text && m_useDefault == other.m_useDefault;
}

void CVmKeyboard::Serialize(CArchive& ar)
{
    std::uint32_t version = kVersion;
    Exchange(ar, version);
    std::vector<std::unique_ptr<CVmKey>> keys;
    if (ar.IsStoring()) {
        // Each key is copied into its own heap object because the object-list form takes a vector
        // of owning pointers.
        for (const CVmKey& key : m_keys) keys.push_back(std::make_unique<CVmKey>(key));
        SerializeObjectList(ar, keys);
    } else {
        SerializeObjectList(ar, keys);
        m_keys.clear();
        for (const auto& key : keys)
            if (key) m_keys.push_back(*key);
        std::ranges::stable_sort(m_keys, ByNumber);
    }
    if (ar.IsStoring() || version >= 101) m_defaultKey.Serialize(ar);
}

void CVmKeyboard::SetKey(const CVmKey& key)
{
    // lower_bound relies on m_keys staying ascending: with keys 3, 7 and 9, a new key 8 goes in
    // before 9, while a key 7 replaces the stored 7.
    const auto place = std::ranges::lower_bound(m_keys, key, ByNumber);
    if (place != m_keys.end() && place->m_keyNo == key.m_keyNo)
        *place = key;
    else
        m_keys.insert(place, key);
}

void CVmKeyboard::RemoveKey(std::uint16_t keyNo)
{
    // Removes every key of that number, including duplicates a load may have brought in.
    std::erase_if(m_keys, [keyNo](const CVmKey& key) { return key.m_keyNo == keyNo; });
}

const CVmKey* CVmKeyboard::Find(std::uint16_t keyNo) const
{
    const auto found = std::ranges::find(m_keys, keyNo, &CVmKey::m_keyNo);
    return found != m_keys.end() ? &*found : nullptr;
}

bool IsVmKeyBlank(const CVmKey& key)
{
    if (key.m_type == CVmKey::kNoType) return true;
    return key.m_type == 0 && key.m_background == CVmKey::kDefaultBackground && key.m_textColour == 0 &&
           key.m_text.size() <= kBlankTextMax && (key.m_size == CVmKey::kSingleSize || key.m_size == CVmKey::kCoveredSize);
}

bool IsSlotCovered(const VmPageSizes& sizes, std::size_t slot)
{
    constexpr std::size_t kRow = CVmKeyboard::kColumns;
    if (slot >= sizes.size()) return false;
    // With 8 columns, slot 9 looks at slot 1 above it, slot 8 before it and slot 0 diagonally
    // above.
    if (slot >= kRow && sizes[slot - kRow] == kDoubleSize) return true;
    if (slot % kRow == 0) return false;
    const std::uint16_t before = sizes[slot - 1];
    if (before == kDoubleSize || before == kDoubleWidth) return true;
    return slot > kRow && sizes[slot - kRow - 1] == kDoubleSize;
}

}  // namespace varnel
