// The keys of lines that do not name their record by number: PLUs keyed by POS code, new PLUs
// numbered by the run (in their department's PLU range when the line names a department), and the
// lines of a campaign, found by their campaign and PLU.
#include "tools/TextImportEngine.h"

#include "app/Vrn3Doc.h"
#include "db/plu/PluDefTb.h"
#include "scaledata/CampaignTb.h"
#include "settings/DeptCode.h"
#include "tools/DataTypeNumbers.h"

namespace varnel {

std::optional<std::string_view> TextImportEngine::ColumnText(const LineRecord& record, std::string_view name) const
{
    for (std::size_t column = 0; column < record.tokens.size(); ++column) {
        const ImportColumn& kind = m_columns.columns[column];
        if (kind.kind == ImportColumn::Kind::Field && kind.field != nullptr && kind.field->m_name == name)
            return record.tokens[column];
    }
    return std::nullopt;
}

std::optional<long long> TextImportEngine::RecordKey(LineRecord& record, long long number)
{
    if (m_definition.m_fileType == datatype::kCampaignPlu) return CampaignLineKey(record);
    if (m_plus == nullptr) return number;
    const bool numbering = m_definition.m_fileType == datatype::kPlu && m_definition.m_autoAssignByDept != 0;
    if (numbering && record.operation != CTextImport::Deletions) return AssignPluNumber(record);
    if (m_definition.m_usePosCode != 0) {
        record.byPosCode = true;
        return m_posCodes->Find(number);
    }
    return number;
}

std::uint32_t TextImportEngine::AssignPluNumber(LineRecord& record)
{
    // A PLU that has the line's POS code is the one the line means.
    if (const std::optional<std::string_view> posCode = ColumnText(record, "PosCode"))
        if (const std::optional<long long> code = PosCodeNumber(*posCode))
            if (const std::uint32_t found = m_posCodes->Find(*code); found != 0) {
                record.byPosCode = true;
                return found;
            }

    std::uint32_t free = 1;
    if (const std::optional<std::string_view> dept = ColumnText(record, "Dept")) {
        const std::optional<long long> id = ReadLeadingNumber(*dept);
        const CDeptCode* department = id && *id >= 0 && *id <= 0xFFFF && m_context.departments != nullptr
                                          ? m_context.departments->FindDept(static_cast<std::uint16_t>(*id))
                                          : nullptr;
        if (department == nullptr) return 0;
        free = department->m_pluFrom;
        return m_plus->FindFreePluNo(free, department->m_pluFrom, department->m_pluTo) ? free : 0;
    }
    if (!m_plus->FindFreePluNo(free, m_plus->GetMinKey(), m_plus->GetMaxKey())) return 0;
    m_numberedOutsideRange = true;
    return free;
}

std::optional<long long> TextImportEngine::CampaignLineKey(const LineRecord& record) const
{
    const std::optional<long long> campaign = ReadLeadingNumber(ColumnText(record, "CampaignNo").value_or(""));
    const std::optional<long long> plu = ReadLeadingNumber(ColumnText(record, "PluNo").value_or(""));
    if (!campaign || !plu) return std::nullopt;
    const auto* campaigns = dynamic_cast<const CCampaignTb*>(m_document.GetCachedTable(CCampaignTb::kTableNo));
    // Lines of a campaign that is not there would belong to nothing.
    if (campaigns == nullptr || *campaign < 1 || *campaign > CCampaignTb::kHighestCampaign ||
        campaigns->FindCampaign(static_cast<std::uint32_t>(*campaign)) == nullptr)
        return -1;
    const auto number = static_cast<std::uint32_t>(*campaign);
    const std::vector<CCampDataRec*> lines = campaigns->GetCampaignLines(number);
    for (const CCampDataRec* line : lines)
        if (line->GetPluNo() == *plu) return line->GetKey();
    const std::uint64_t next = lines.empty() ? FirstCampaignLineKey(number) : lines.back()->GetKey() + 1ULL;
    return next <= LastCampaignLineKey(number) ? static_cast<long long>(next) : -1;
}

}  // namespace varnel
