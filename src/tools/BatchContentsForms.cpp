/*
 * Models the two batch-contents lists over vectors the caller owns. The records form maps each
 * visible row to an entry index and hides price-zone and extra price entries; the departments form
 * shows one row per section. Both forms write the include flag into the chosen rows and then empty
 * the shared selection, so a window must fill m_selection before it calls Include or Exclude. The
 * departments form edits records through copies, and TakeChosenRecords writes them back only while
 * exactly one row is chosen.
 */
#include "tools/BatchContentsForms.h"

#include "db/plu/DBComTb.h"
#include "db/store/BatchJournalFormat.h"
#include "platform/Messages.h"
#include "tools/DataTypeNumbers.h"

namespace varnel {
namespace {

// The three kind messages are consecutive, so kind minus kBatchAdded picks one: kBatchAdded gives
// 18146, and the kind one above it gives 18147.
constexpr MessageId kMsgKindAdd = 18146;  // then "Update", "Delete"
constexpr std::uint16_t kPriceZoneTable = 15;
constexpr std::uint16_t kFirstExtraPriceTable = 87;
constexpr std::uint16_t kLastExtraPriceTable = 91;

bool BelongsToNextPlu(std::uint16_t tableNo)
{
    // Table 15 and tables 87 through 91 get no row of their own; for example 88 is hidden and 92
    // is shown.
    return tableNo == kPriceZoneTable || (tableNo >= kFirstExtraPriceTable && tableNo <= kLastExtraPriceTable);
}

std::string YesNo(std::uint32_t include) { return include != 0 ? "Y" : "N"; }

}  // namespace

BatchRecordsForm::BatchRecordsForm(std::vector<CBatchRecordEntry>& records) : m_records(records)
{
    // Row r shows entry m_rows[r]. With tables {15, 2, 3} the rows are entries 1 and 2.
    for (std::size_t entry = 0; entry < m_records.size(); ++entry)
        if (!BelongsToNextPlu(m_records[entry].tableNo)) m_rows.push_back(entry);
}

std::array<std::string, 4> BatchRecordsForm::GetRowTexts(std::size_t row) const
{
    const CBatchRecordEntry& entry = m_records.at(m_rows.at(row));
    // A kind outside the range leaves the column empty, so the message lookup never goes past the
    // three kind texts.
    const bool knownKind = entry.kind >= kBatchAdded && entry.kind <= kBatchDeleted;
    return {YesNo(entry.include),
            knownKind ? std::string(GetMessageText(kMsgKindAdd + entry.kind - kBatchAdded)) : std::string(),
            CDBComTb::GetTableCaption(entry.tableNo), std::to_string(entry.key)};
}

void BatchRecordsForm::SetIncluded(std::uint32_t include)
{
    for (const std::size_t row : m_selection) {
        const std::size_t entry = m_rows.at(row);
        m_records[entry].include = include;
        // Only a PLU entry carries its hidden entries with it; entries of other tables change
        // alone.
        if (m_records[entry].tableNo != datatype::kPlu) continue;
        // The PLU's own price-zone and extra price entries stand directly before it.
        for (std::size_t before = entry; before-- > 0;) {
            CBatchRecordEntry& hidden = m_records[before];
            // The walk stops at the first entry that is not hidden or that has another key, so the
            // hidden entries of an earlier PLU keep their flag.
            if (!BelongsToNextPlu(hidden.tableNo) || hidden.key != m_records[entry].key) break;
            hidden.include = include;
        }
    }
    // An empty choice turns Include and Exclude off until rows are chosen again.
    m_selection.clear();
}

std::array<std::string, 3> BatchDepartmentsForm::GetRowTexts(std::size_t row) const
{
    const CBatchFileInfo& section = m_sections.at(row);
    return {YesNo(section.include), section.departmentName, std::to_string(section.recordCount)};
}

void BatchDepartmentsForm::SetIncluded(std::uint32_t include)
{
    for (const std::size_t row : m_selection) m_sections.at(row).include = include;
    m_selection.clear();
}

std::vector<CBatchRecordEntry> BatchDepartmentsForm::CopyChosenRecords() const
{
    // This needs exactly one chosen row, so begin() is never dereferenced on an empty set;
    // otherwise the result is an empty list.
    return CanViewRecords() ? m_sections.at(*m_selection.begin()).records : std::vector<CBatchRecordEntry>{};
}

void BatchDepartmentsForm::TakeChosenRecords(std::vector<CBatchRecordEntry> records)
{
    // Without exactly one chosen row the records are dropped and the section stays as it was.
    if (CanViewRecords()) m_sections.at(*m_selection.begin()).records = std::move(records);
}

}  // namespace varnel
