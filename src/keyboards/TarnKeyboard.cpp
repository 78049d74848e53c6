/*
 * Reads and writes Tarn pages and keyboards, each form a version and count ahead of its entries,
 * so a load follows the stored count.
 */
#include "keyboards/TarnKeyboard.h"

#include "platform/ArchiveExchange.h"

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CTarnKey, 1)
VARNEL_IMPLEMENT_SERIAL(CTarnKeyboard, 1)

void CTarnKey::Serialize(CArchive& ar)
{
    std::uint32_t version = kVersion;
    auto count = static_cast<std::uint32_t>(kKeys);
    Exchange(ar, version, count);
    if (ar.IsStoring()) {
        for (const std::uint32_t value : m_keys) ar << value;
    } else {
        // Values a shorter page left out read as 0, an empty key.
        m_keys.fill(0);
        // A damaged count ends with the archive's bytes: each read past them fails.
        for (std::size_t i = 0; i < count && ar.Ok(); ++i) {
            std::uint32_t value = 0;
            ar >> value;
            if (i < kKeys) m_keys[i] = value;
        }
    }
    // Every stored value has been read by now, so the names start where they were written.
    Exchange(ar, m_firstName, m_secondName);
}

void CTarnKey::CutNames()
{
    if (m_firstName.size() > kMaxName) m_firstName.resize(kMaxName);
    if (m_secondName.size() > kMaxName) m_secondName.resize(kMaxName);
}

void CTarnKeyboard::Serialize(CArchive& ar)
{
    std::uint32_t version = kVersion;
    auto count = static_cast<std::uint32_t>(kPages);
    Exchange(ar, version, count);
    for (std::size_t i = 0; i < count && ar.Ok(); ++i) {
        if (i < kPages) {
            m_pages[i].Serialize(ar);
        } else {
            // A page past the twelfth is read in full into a throwaway page to reach the next.
            CTarnKey dropped;
            dropped.Serialize(ar);
        }
    }
}

}  // namespace varnel
