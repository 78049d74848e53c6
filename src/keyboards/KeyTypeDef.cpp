/*
 * Serializes the five code tables of CKeyTypeDef and maps a system type and meaning to a scale
 * code and back. Every lookup goes through TableOf, so any unlisted type uses the other-types
 * table.
 */
#include "keyboards/KeyTypeDef.h"

#include "platform/Archive.h"

#include <algorithm>

namespace varnel {
namespace {

void SerializeTable(CArchive& ar, CKeyTypeDef::Codes& codes)
{
    if (ar.IsStoring()) {
        ar.WriteCount(codes.size());
        ar.Write(codes);
        return;
    }
    // A stored count other than 88 fails the archive and leaves this table as it was.
    if (ar.ReadCount(1) != codes.size()) {
        ar.Fail(Errc::Corrupt, "a key-type table does not hold 88 codes");
        return;
    }
    ar.Read(codes);
}

}  // namespace

VARNEL_IMPLEMENT_SERIAL(CKeyTypeDef, 1)

void CKeyTypeDef::Serialize(CArchive& ar)
{
    std::uint16_t version = kVersion;
    if (ar.IsStoring())
        ar << version;
    else
        ar >> version;
    // Storing always writes all five tables. A load of version 100 or below copies the type-8
    // table, which is already read because Type8 comes before Type12.
    const bool hasType12 = ar.IsStoring() || version > 100;
    for (std::size_t table = 0; table < kTables; ++table) {
        if (table == Type12 && !hasType12) {
            m_tables[Type12] = m_tables[Type8];
            continue;
        }
        SerializeTable(ar, m_tables[table]);
    }
}

CKeyTypeDef::Table CKeyTypeDef::TableOf(std::uint16_t sysType)
{
    switch (sysType) {
    case 2: return Type2;
    case 6: return Type6;
    case 8: return Type8;
    case 12: return Type12;
    default: return OtherTypes;
    }
}

std::uint8_t CKeyTypeDef::GetKeyTypeCode(std::uint16_t sysType, std::uint16_t type) const
{
    // Meanings of 88 or more give 0 instead of indexing past the table.
    return type < kMeanings ? m_tables[TableOf(sysType)][type] : 0;
}

bool CKeyTypeDef::IsKeyTypeAllowed(std::uint16_t sysType, std::uint16_t type) const
{
    return type == 0 || GetKeyTypeCode(sysType, type) != 0;
}

std::optional<std::uint8_t> CKeyTypeDef::FindKeyTypeByCode(std::uint16_t sysType, std::uint8_t code) const
{
    const Codes& codes = m_tables[TableOf(sysType)];
    const auto found = std::ranges::find(codes, code);
    if (found == codes.end()) return std::nullopt;
    // The meaning is the code's index, and with duplicate codes the lowest meaning wins.
    return static_cast<std::uint8_t>(found - codes.begin());
}

}  // namespace varnel
