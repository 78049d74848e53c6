/*
 * Registers CIndexKey and CIndexKeyboard as schema-1 serial classes and exchanges each one's
 * version word and fields in a fixed order; a keyboard passes its 36 keys in turn to each key's
 * own Serialize.
 */
#include "keyboards/IndexKeyboard.h"

#include "platform/ArchiveExchange.h"

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CIndexKey, 1)
VARNEL_IMPLEMENT_SERIAL(CIndexKeyboard, 1)

void CIndexKey::Serialize(CArchive& ar)
{
    std::uint32_t version = kVersion;  // every version has one form
    Exchange(ar, version);
    for (PluRange& range : m_ranges) Exchange(ar, range.start, range.end);
    Exchange(ar, m_trimChars, m_text);
}

void CIndexKeyboard::Serialize(CArchive& ar)
{
    std::uint32_t version = kVersion;
    Exchange(ar, version);
    for (CIndexKey& key : m_keys) key.Serialize(ar);
}

}  // namespace varnel
