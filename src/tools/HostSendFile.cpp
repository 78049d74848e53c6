/*
 * Keeps the send file taken for one run and streams the run's records into a replacement of it.
 * Open holds the old file, or finds none. AddPlu and AddDelete append records to m_records and
 * write them out once 64 KiB have built up. WriteOut makes the PendingReplacement at its first
 * call and asks for write-back about every MiB. Close writes the rest, commits, and resets every
 * member so the object can be opened again.
 */
#include "tools/HostSendFile.h"

#include <chrono>
#include <span>

namespace varnel {
namespace {

constexpr std::string_view kFileName = "PLUSEND.GEN";
constexpr std::chrono::milliseconds kRetryAfter{1000};
constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
// How much is written before it is sent on to the disk, while the next records are made.
constexpr std::uint64_t kWriteBackStep = std::uint64_t{1024} * 1024;

}  // namespace

std::string HostSendFile::Path() const { return m_site.directory + "/" + std::string(kFileName); }

MessageId HostSendFile::Open()
{
    // At most two tries, and the loop stops once the file is taken. A missing file counts as taken
    // with m_held left empty, since there is nothing to hold.
    for (int attempt = 0; attempt < 2 && !m_taken; ++attempt) {
        if (attempt > 0) SleepFor(m_clock, kRetryAfter);
        auto opened = m_fs.Open(Path(), FileAccess::ReadWrite, FileShare::DenyWrite);
        if (opened) m_held = std::move(*opened);
        m_taken = opened || opened.GetError().code == Errc::NotFound;
    }
    return m_taken ? 0 : kMsgFileOpenError;
}

void HostSendFile::AddPlu(const CPluDefTb& plus, const CPluDefRec& row)
{
    (void)WriteOrlanPluRecords(m_site, plus, row, m_records);
    WriteOutFullBlock();
}

void HostSendFile::AddDelete(std::uint32_t plu, std::uint32_t department)
{
    (void)WriteOrlanDeleteRecord(m_site.eventLog, plu, department, m_records);
    WriteOutFullBlock();
}

void HostSendFile::WriteOutFullBlock()
{
    // The whole buffer is written at once, not exactly one block: 70 000 buffered bytes go out in
    // one write.
    if (m_records.size() >= kBlockSize) WriteOut();
}

void HostSendFile::WriteOut()
{
    // Once making or writing the replacement has failed, later calls make nothing more and only
    // drop their records.
    if (!m_writeFailed && !m_next) {
        Result<PendingReplacement> made = PendingReplacement::Create(m_fs, Path());
        if (made) m_next.emplace(std::move(*made));
        m_writeFailed = !made;
    }
    if (!m_writeFailed) {
        IFile& file = m_next->File();
        m_writeFailed = !file.Write(std::as_bytes(std::span(m_records.data(), m_records.size())));
        // With m_writtenBack 0 and Position 1 100 000, write-back starts from 0 and the mark moves
        // to 1 100 000.
        if (file.Position() - m_writtenBack >= kWriteBackStep) {
            file.StartWriteBack(m_writtenBack);
            m_writtenBack = file.Position();
        }
    }
    // Cleared even after a failed write, so memory stays bounded whatever happens.
    m_records.clear();
}

MessageId HostSendFile::Close()
{
    if (!m_taken) return kMsgFileOpenError;
    // Even with no records added, this makes the replacement, so Commit puts an empty file in
    // place.
    WriteOut();
    const bool written = !m_writeFailed && m_next->Commit();
    m_next.reset();
    m_writeFailed = false;
    m_writtenBack = 0;
    // The old file is let go only after the commit, so the other program cannot take it during the
    // replacement.
    m_held.reset();
    m_taken = false;
    return written ? 0 : kMsgFileOpenError;
}

}  // namespace varnel
