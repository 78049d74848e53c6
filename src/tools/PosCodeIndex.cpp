/*
 * Build scans the PLU table into a map from code to PLU, where emplace keeps the first PLU met for
 * a code. Find builds on first use and rebuilds once when a hit no longer holds in the table; Note
 * updates the map only once it is built.
 */
#include "tools/PosCodeIndex.h"

#include "db/plu/PluDefTb.h"
#include "tools/TextImportColumns.h"

namespace varnel {

std::optional<long long> PosCodeNumber(std::string_view text) { return ReadLeadingNumber(text); }

void PosCodeIndex::Build()
{
    m_first.clear();
    KeyCursor cursor = 0;
    while (const CDBRecord* record = m_plus.PeekNextRecord(cursor))
        if (const std::optional<long long> code = PosCodeNumber(static_cast<const CPluDefRec&>(*record).Get(PluCol::PosCode)))
            m_first.emplace(*code, record->GetKey());
    m_built = true;
}

bool PosCodeIndex::Holds(std::uint32_t pluNumber, long long code) const
{
    const auto* row = static_cast<const CPluDefRec*>(m_plus.FindRecord(pluNumber));
    return row != nullptr && PosCodeNumber(row->Get(PluCol::PosCode)) == code;
}

std::uint32_t PosCodeIndex::Find(long long code)
{
    if (!m_built) Build();
    auto found = m_first.find(code);
    if (found != m_first.end() && !Holds(found->second, code)) {
        Build();
        found = m_first.find(code);
    }
    return found != m_first.end() ? found->second : 0;
}

void PosCodeIndex::Note(const CPluDefRec& row)
{
    if (!m_built) return;
    const std::optional<long long> code = PosCodeNumber(row.Get(PluCol::PosCode));
    if (!code) return;
    const auto [at, added] = m_first.emplace(*code, row.GetKey());
    // For example, with code 42 held by PLU 15, noting PLU 7 with code 42 makes it 7, while noting
    // PLU 20 leaves 15.
    if (!added && row.GetKey() < at->second) at->second = row.GetKey();
}

}  // namespace varnel
