#include "tools/HostSendFile.h"

#include "platform/AtomicReplace.h"

#include <chrono>
#include <span>

namespace varnel {
namespace {

constexpr std::string_view kFileName = "PLUSEND.GEN";
constexpr std::chrono::milliseconds kRetryAfter{1000};

}  // namespace

std::string HostSendFile::Path() const { return m_site.directory + "/" + std::string(kFileName); }

MessageId HostSendFile::Open()
{
    for (int attempt = 0; attempt < 2 && m_held == nullptr; ++attempt) {
        if (attempt > 0) SleepFor(m_clock, kRetryAfter);
        if (auto opened = m_fs.Open(Path(), FileAccess::OpenAlways, FileShare::DenyWrite)) m_held = std::move(*opened);
    }
    return m_held != nullptr ? 0 : kFileOpenError;
}

void HostSendFile::AddPlu(const CPluDefTb& plus, const CPluDefRec& row)
{
    (void)WriteOrlanPluRecords(m_site, plus, row, m_records);
}

void HostSendFile::AddDelete(std::uint32_t plu, std::uint32_t department)
{
    (void)WriteOrlanDeleteRecord(m_site.eventLog, plu, department, m_records);
}

MessageId HostSendFile::Close()
{
    if (m_held == nullptr) return kFileOpenError;
    const Result<void> written = ReplaceFile(m_fs, Path(), [&](IFile& file) {
        return file.Write(std::as_bytes(std::span(m_records.data(), m_records.size())));
    });
    m_held.reset();
    m_records.clear();
    return written ? 0 : kFileOpenError;
}

}  // namespace varnel
