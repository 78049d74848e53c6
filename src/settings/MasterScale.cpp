/*
 * A department is held here: an id, a name, a database and an owned list of scale definitions,
 * with archive serialisation, deep copying, and lookups and removals by scale or link number.
 * Copying clones each definition, so two departments never share one. The archive holds the list
 * first, then the setup version, then the fields, and a load that yields a null entry fails the
 * archive. A separate helper compares text that may hold multi-byte characters, ignoring case only
 * for ASCII letters.
 */
#include "settings/MasterScale.h"

#include "db/text/DoubleByteText.h"
#include "platform/ArchiveCollections.h"
#include "platform/ArchiveExchange.h"
#include "settings/SetupFormat.h"

#include <algorithm>

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CMasterScale, 1)

CMasterScale::CMasterScale(const CMasterScale& other) : CObject(other) { *this = other; }

CMasterScale& CMasterScale::operator=(const CMasterScale& other)
{
    // Without this guard, self-assignment would clear the list and then copy from the now empty
    // source.
    if (this == &other) return *this;
    m_id = other.m_id;
    m_name = other.m_name;
    m_database = other.m_database;
    m_scales.clear();
    for (const auto& scale : other.m_scales) m_scales.push_back(std::make_unique<CScaleDef>(*scale));
    return *this;
}

void CMasterScale::Serialize(CArchive& ar)
{
    // Field order is fixed as list, version, name, a 16-bit slot, database and id; reading and
    // writing must agree on it.
    SerializeObjectList(ar, m_scales);
    SerializeSetupVersion(ar, kVersion);
    // The slot is written as zero, and the value read on loading is discarded.
    std::uint16_t unused = 0;
    Exchange(ar, m_name, unused, m_database, m_id);
    // The lookups below dereference every entry, so a loaded null is refused here rather than met
    // later.
    if (ar.IsLoading() && std::ranges::any_of(m_scales, [](const auto& scale) { return scale == nullptr; }))
        ar.Fail(Errc::Corrupt, "a department holds a null scale");
}

bool CMasterScale::HasScale(std::uint16_t scaleNo) const
{
    return std::ranges::any_of(m_scales, [scaleNo](const auto& def) { return def->m_scaleId == scaleNo; });
}

bool CMasterScale::HasLink(std::uint16_t linkNo) const
{
    return std::ranges::any_of(m_scales, [linkNo](const auto& def) { return def->m_linkId == linkNo; });
}

void CMasterScale::RemoveScale(std::uint16_t scaleNo)
{
    // Removes every definition with that scale number, not just the first.
    std::erase_if(m_scales, [scaleNo](const auto& def) { return def->m_scaleId == scaleNo; });
}

void CMasterScale::RemoveLink(std::uint16_t linkNo)
{
    std::erase_if(m_scales, [linkNo](const auto& def) { return def->m_linkId == linkNo; });
}

ScaleDefs CMasterScale::GetScaleDefs() const
{
    ScaleDefs defs;
    defs.reserve(m_scales.size());
    for (const auto& def : m_scales) defs.push_back(*def);
    return defs;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b, const CharRule& chars)
{
    // Only ASCII a to z are folded; other bytes must match exactly.
    const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        // A length of at least 1 keeps the loop advancing even when GetCharLength returns 0.
        const std::size_t lengthA = std::max<std::size_t>(GetCharLength(a.substr(i), chars), 1);
        const std::size_t lengthB = std::max<std::size_t>(GetCharLength(b.substr(j), chars), 1);
        if (lengthA != lengthB) return false;
        // Single-byte characters compare folded, so "abc" equals "ABC"; multi-byte characters must
        // match byte for byte.
        if (lengthA == 1 ? fold(a[i]) != fold(b[j]) : a.substr(i, lengthA) != b.substr(j, lengthB)) return false;
        i += lengthA;
        j += lengthB;
    }
    // Both strings must be used up, so "AB" against "ABC" is false.
    return i == a.size() && j == b.size();
}

}  // namespace varnel
