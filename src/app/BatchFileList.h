// The main frame's batch list: a batch file (".bch") read into sections, one per department it was
// recorded for, so that the user can look at its records, leave some out, and have each section
// applied to its department's database.
//
//   no department current: one section, the file itself, whatever department chunks it holds
//   a department current:  a section per department chunk, copied with the version word into a part
//                          file of a private temporary directory that goes with the list; a record
//                          chunk before the first department chunk fails the load
//
// Records of tables 11 and 13 (campaign lines, key data) are counted but not listed: they go with
// the campaign or keyboard entry before them. A load that fails leaves an empty list and no database
// changed; applying stops at the first section that fails, the earlier ones applied.
#pragma once

#include "db/plu/PluDatabase.h"
#include "platform/Messages.h"
#include "platform/PrivateDirectory.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

class CMasterScale;
class CMasterScaleList;
class CVrn3Doc;
class IFileSystem;
class ISendQueue;

struct CBatchRecordEntry {
    std::uint32_t include = 1;
    std::uint16_t kind = 0;  // 1 add, 2 update, 3 delete
    std::uint16_t tableNo = 0;
    std::uint32_t key = 0;
};

struct CBatchFileInfo {
    std::uint32_t include = 1;
    const CMasterScale* department = nullptr;  // the installed department of the name; none without
    std::string partFile;                      // the section's own file, or the batch file itself
    std::string departmentName;
    std::vector<CBatchRecordEntry> records;    // when records were collected
    std::uint32_t recordCount = 0;             // every record chunk of the section
};

// How one section's records were applied.
struct BatchApplyOutcome {
    bool read = false;  // the part file was read into the database
    bool sent = true;   // the change entries it left reached the send queue (true when none)
};

struct BatchListSite {
    CVrn3Doc& document;
    CMasterScaleList& departments;
    const ISendQueue& sends;
    IFileSystem& fs;
};

inline constexpr MessageId kMsgBatchLoadStarted = 20534;
inline constexpr MessageId kMsgBatchLoaded = 61342;
inline constexpr MessageId kMsgBatchLoadError = 61340;
inline constexpr MessageId kMsgBatchNothingToLoad = 61379;

class CBatchFileList {
public:
    explicit CBatchFileList(BatchListSite site) : m_site(site) {}
    CBatchFileList(const CBatchFileList&) = delete;
    CBatchFileList& operator=(const CBatchFileList&) = delete;
    ~CBatchFileList() { FreeBatchList(); }

    // Fills the list from the file, with the record entries when `collectRecords`; false (the list
    // empty) for a file that cannot be read whole, a version the open database does not accept or a
    // record outside any section.
    bool LoadBatchFile(const std::string& path, bool collectRecords);
    // Applies a batch file (a part file) with only the included entries of `records` (all when empty);
    // with `send` the changes made become change entries, sent at once.
    BatchApplyOutcome ApplyBatchRecords(const std::string& path, const std::vector<CBatchRecordEntry>& records,
                                        bool send, bool showResult);
    // Every section in order, stopping at the first that fails, between the event log's 20534 and its
    // 61342 or 61340 (with " - " and the path); the list is freed. 0, 61340 when a section failed, or
    // 61218 when all were applied but a send failed.
    MessageId ApplyAll(const std::string& path, bool send, bool showResult);
    // Deletes the sections and their part files.
    void FreeBatchList();

    std::vector<CBatchFileInfo>& Sections() { return m_sections; }
    const std::vector<CBatchFileInfo>& Sections() const { return m_sections; }
    // Whether an included section is left to load: with records, and with departments an installed one.
    bool HasDataToLoad() const;
    // The names of the sections whose department is not installed, when departments are in use.
    std::vector<std::string> MissingDepartments() const;
    // Whether the sections stand for departments (a department was current as the file loaded).
    bool HasDepartmentSections() const { return m_byDepartment; }

private:
    bool ReadSections(const std::vector<std::uint8_t>& bytes, bool collectRecords);
    // Applies one section: skipped (read) when excluded; a department's database is created when
    // missing and opened, and the department becomes the current one. Not read when its database does
    // not open or its records do not read.
    BatchApplyOutcome ApplyBatchEntry(std::size_t section, bool send, bool showResult);

    BatchListSite m_site;
    std::vector<CBatchFileInfo> m_sections;
    std::optional<PrivateDirectory> m_partDirectory;
    bool m_byDepartment = false;
};

// The event log's 61342 (loaded) or 61340 (not), with " - " and the batch file's path.
void LogBatchLoadEnd(bool loaded, const std::string& path);

}  // namespace varnel
