/*
 * Reads a batch journal into sections and applies them to the database. LoadBatchFile checks the
 * journal's version. Without a current department, a single section covers the whole journal. With
 * one, ReadSections splits the journal at each department chunk into part files in a private
 * directory, each starting with the version word. ApplyBatchEntry switches to a section's
 * department database, and ApplyBatchRecords reads the section's file with the user's record
 * selection, sending tracked changes. ApplyAll runs the sections in order, stops at the first that
 * fails to read, then frees the list and logs the outcome.
 */
#include "app/BatchFileList.h"

#include "app/Vrn3Doc.h"
#include "comms/idenq/IdEnqMessages.h"
#include "db/site/MainFrame.h"
#include "db/site/SendQueue.h"
#include "db/store/BatchJournalFormat.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"
#include "settings/AppEventLog.h"
#include "settings/MasterScaleList.h"

#include <memory>

namespace varnel {
namespace {

constexpr MessageId kMsgPartFileName = 17531;  // "VrnBatchTemp%d.tmp"
constexpr std::uint16_t kCampaignLineTable = 11;
// Chunks of tables 11 and 13 are counted in recordCount but never listed, so the contents dialog
// cannot show or exclude them.
constexpr std::uint16_t kKeyDataTable = 13;

bool IsListed(std::uint16_t tableNo) { return tableNo != kCampaignLineTable && tableNo != kKeyDataTable; }

// A part file written in large blocks: a batch holds tens of thousands of small chunks. The bytes are
// written from where they stand (the journal read whole), a run of chunks that follow one another
// there in one write.
class PartFileWriter {
public:
    // Once a pending run reaches 1 MiB it is written at once.
    static constexpr std::size_t kBlock = 1 << 20;

    explicit PartFileWriter(std::unique_ptr<IFile> file) : m_file(std::move(file)) {}
    // The bytes stay where they are until written.
    bool Append(std::span<const std::uint8_t> bytes)
    {
        // A run grows only when the new bytes begin exactly where it ends in memory, as
        // neighbouring chunks of one buffer do; anything else writes the pending run first.
        if (!m_run.empty() && m_run.data() + m_run.size() == bytes.data()) {
            m_run = {m_run.data(), m_run.size() + bytes.size()};
        } else {
            if (!Flush()) return false;
            m_run = bytes;
        }
        // For example, contiguous chunks of 600 KiB and then 500 KiB make a 1.1 MiB run, which is
        // at least kBlock, so it is flushed.
        return m_run.size() < kBlock || Flush();
    }
    bool Flush()
    {
        // An empty run counts as written, and the run is cleared even when the write fails.
        const bool written = m_run.empty() || m_file->Write(std::as_bytes(m_run)).HasValue();
        m_run = {};
        return written;
    }

private:
    std::unique_ptr<IFile> m_file;
    std::span<const std::uint8_t> m_run;
};

}  // namespace

bool CBatchFileList::LoadBatchFile(const std::string& path, bool collectRecords)
{
    FreeBatchList();
    auto bytes = ReadWholeJournal(m_site.fs, path);
    if (!bytes) return false;
    BatchJournalReader versionReader(*bytes);
    const auto version = versionReader.ReadVersion();
    // The version is read here only to check it; ReadSections reads it again with a fresh reader.
    if (!version || !m_site.document.GetDatabase().IsFileVersionAccepted(*version)) return false;

    // In department mode, department chunks open the sections; otherwise the one section made here
    // takes every record chunk and department chunks are skipped.
    m_byDepartment = m_site.departments.GetCurrent() != nullptr;
    if (!m_byDepartment) m_sections.push_back(CBatchFileInfo{1, nullptr, path, {}, {}, 0});
    if (!ReadSections(*bytes, collectRecords)) {
        FreeBatchList();
        return false;
    }
    return true;
}

bool CBatchFileList::ReadSections(const std::vector<std::uint8_t>& bytes, bool collectRecords)
{
    BatchJournalReader reader(bytes);
    // Dereferencing the version relies on LoadBatchFile having just read it from the same bytes.
    const std::uint16_t version = *reader.ReadVersion();
    const std::vector<std::uint8_t> versionWord = EncodeBatchVersion(version);
    std::optional<PartFileWriter> part;
    for (;;) {
        auto next = reader.Next();
        if (!next) return false;
        // An empty result ends the journal and flushes the last part file; a reader error fails
        // the whole load.
        if (!*next) return !part || part->Flush();
        const BatchChunk& chunk = **next;
        if (chunk.kind == kBatchDepartment) {
            if (!m_byDepartment) continue;
            // The previous section's part is flushed before its writer is dropped for the new
            // section.
            if (part && !part->Flush()) return false;
            part.reset();
            // The private directory is made once and kept until FreeBatchList resets it.
            if (!m_partDirectory) {
                auto directory = PrivateDirectory::Create("varnel-batch");
                if (!directory) return false;
                m_partDirectory.emplace(std::move(*directory));
            }
            CBatchFileInfo section;
            section.departmentName =
                chunk.department.empty() ? m_site.departments.GetCurrentName() : std::string(chunk.department);
            section.department = m_site.departments.FindByName(section.departmentName, CurrentTextRules().chars);
            // The index is the number of sections so far, so the third department gets
            // "VrnBatchTemp2.tmp".
            section.partFile =
                m_partDirectory->GetPath() + FormatMessage(kMsgPartFileName, static_cast<int>(m_sections.size()));
            auto created = m_site.fs.Open(section.partFile, FileAccess::Create);
            if (!created) return false;
            part.emplace(std::move(*created));
            // Each part file opens with the version word, so it reads as a journal of its own.
            if (!part->Append(versionWord)) return false;
            m_sections.push_back(std::move(section));
            continue;
        }
        // In department mode, a record chunk before any department chunk fails the load.
        if (m_sections.empty()) return false;
        CBatchFileInfo& section = m_sections.back();
        ++section.recordCount;
        if (collectRecords && IsListed(chunk.GetTableNo()))
            section.records.push_back({1, chunk.kind, chunk.GetTableNo(), chunk.GetKey()});
        // Only department mode copies chunk bytes; otherwise the section's file is the journal
        // itself.
        if (part && !part->Append(chunk.bytes)) return false;
    }
}

BatchApplyOutcome CBatchFileList::ApplyBatchEntry(std::size_t index, bool send, bool showResult)
{
    constexpr BatchApplyOutcome kSkipped{true, true};
    constexpr BatchApplyOutcome kNotRead{false, true};
    const CBatchFileInfo& section = m_sections.at(index);
    // Data of a department this installation does not have is not loaded anywhere.
    if (section.include == 0 || (m_byDepartment && section.department == nullptr)) return kSkipped;
    if (const CMasterScale* department = section.department) {
        CVrn3Doc& document = m_site.document;
        // An empty database name means the file the document already has open.
        const std::string database = department->m_database.empty() ? document.GetPathName() : department->m_database;
        if (database != document.GetPathName()) {
            // A department database that does not exist yet is first created with all its tables.
            if (!m_site.fs.Exists(database)) {
                CPluDatabase created(m_site.fs);
                created.CreateAllTables();
                if (!created.Create(database)) return kNotRead;
                (void)created.Close();
            }
            if (!document.OpenDatabaseFile(database)) return kNotRead;
        }
        m_site.departments.SetCurrent(department->m_id);
    }
    return ApplyBatchRecords(section.partFile, section.records, send, showResult);
}

BatchApplyOutcome CBatchFileList::ApplyBatchRecords(const std::string& path,
                                                    const std::vector<CBatchRecordEntry>& records, bool send,
                                                    bool showResult)
{
    CPluDatabase& database = m_site.document.GetDatabase();
    std::vector<BatchSelectionEntry> selection;
    selection.reserve(records.size());
    for (const CBatchRecordEntry& record : records) selection.push_back({record.include, record.tableNo, record.key});
    // The selection and change tracking last for this one read only; tracking is on only when
    // sending.
    database.SetBatchSelection(std::move(selection));
    database.SetTrackChanges(send);
    BatchApplyOutcome outcome;
    outcome.read = database.ReadBatchFile(path, {});
    database.SetBatchSelection({});
    database.SetTrackChanges(false);
    // A read that failed kept none of its changes, so it entered none for the scales.
    if (!database.GetChangeEntries().empty()) outcome.sent = database.SendChangeEntries(m_site.sends, showResult);
    return outcome;
}

MessageId CBatchFileList::ApplyAll(const std::string& path, bool send, bool showResult)
{
    FrameEventLog().WriteEvent(EventGeneral, GetMessageText(kMsgBatchLoadStarted));
    bool applied = true;
    bool sent = true;
    // The loop stops at the first section that fails to read, while send failures only clear
    // `sent`.
    for (std::size_t section = 0; applied && section < m_sections.size(); ++section) {
        const BatchApplyOutcome outcome = ApplyBatchEntry(section, send, showResult);
        applied = outcome.read;
        sent = sent && outcome.sent;
    }
    // The list is freed whatever the outcome, before the end is logged.
    FreeBatchList();
    LogBatchLoadEnd(applied, path);
    if (!applied) return kMsgBatchLoadError;
    return sent ? 0 : kMsgCommsError;
}

void LogBatchLoadEnd(bool loaded, const std::string& path)
{
    const MessageId logged = loaded ? kMsgBatchLoaded : kMsgBatchLoadError;
    FrameEventLog().WriteEvent(EventGeneral, std::string(GetMessageText(logged)) + " - " + path);
}

void CBatchFileList::FreeBatchList()
{
    m_sections.clear();
    m_partDirectory.reset();
    m_byDepartment = false;
}

bool CBatchFileList::HasDataToLoad() const
{
    for (const CBatchFileInfo& section : m_sections) {
        // Excluded or empty sections don't count, and in department mode a section also needs a
        // known department.
        if (section.include == 0 || section.recordCount == 0) continue;
        if (!m_byDepartment || section.department != nullptr) return true;
    }
    return false;
}

std::vector<std::string> CBatchFileList::MissingDepartments() const
{
    std::vector<std::string> names;
    // Without departments nothing can be missing, so the list is empty.
    if (!m_byDepartment) return names;
    for (const CBatchFileInfo& section : m_sections)
        if (section.department == nullptr) names.push_back(section.departmentName);
    return names;
}

}  // namespace varnel
