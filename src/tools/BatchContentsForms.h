// The two "Batch File Contents" windows' models:
//
//   BatchRecordsForm      a section's record entries, one row each but for the price-zone (15) and
//                         extra price (87 to 91) entries, which belong to the PLU entry of their key
//                         that follows them and are included or excluded with it
//   BatchDepartmentsForm  one row per section; "View Records..." edits copies of a section's entries,
//                         kept only when that window ends with OK
//
// "&Include" and "&Exclude" set the rows chosen and clear the choice, and are off while no row is
// chosen (EntryCommands.h); the windows choose rows, "Select &All" every one, in their lists.
#pragma once

#include "app/BatchFileList.h"
#include "platform/EntryCommands.h"

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace varnel {

// The rows chosen in either window.
struct BatchRowChoice {
    std::set<std::size_t> m_selection;
    // "&Include" and "&Exclude".
    bool AreChoiceCommandsEnabled() const { return IsEntryCommandEnabled(!m_selection.empty()); }
};

class BatchRecordsForm : public BatchRowChoice {
public:
    explicit BatchRecordsForm(std::vector<CBatchRecordEntry>& records);

    std::size_t GetRowCount() const { return m_rows.size(); }
    // "Y"/"N", "Add"/"Update"/"Delete", the table's caption and the key.
    std::array<std::string, 4> GetRowTexts(std::size_t row) const;

    void Include() { SetIncluded(1); }
    void Exclude() { SetIncluded(0); }

private:
    void SetIncluded(std::uint32_t include);

    std::vector<CBatchRecordEntry>& m_records;
    std::vector<std::size_t> m_rows;  // the entry each row shows
};

class BatchDepartmentsForm : public BatchRowChoice {
public:
    explicit BatchDepartmentsForm(std::vector<CBatchFileInfo>& sections) : m_sections(sections) {}

    std::size_t GetRowCount() const { return m_sections.size(); }
    // "Y"/"N", the department's name and the record count.
    std::array<std::string, 3> GetRowTexts(std::size_t row) const;

    void Include() { SetIncluded(1); }
    void Exclude() { SetIncluded(0); }

    // "View Records...": on one chosen row.
    bool CanViewRecords() const { return m_selection.size() == 1; }
    // Copies of the chosen section's entries, and their return after OK.
    std::vector<CBatchRecordEntry> CopyChosenRecords() const;
    void TakeChosenRecords(std::vector<CBatchRecordEntry> records);

private:
    void SetIncluded(std::uint32_t include);

    std::vector<CBatchFileInfo>& m_sections;
};

}  // namespace varnel
