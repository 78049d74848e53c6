#include "tools/HostImportLog.h"

#include "platform/AtomicReplace.h"
#include "platform/TextViewer.h"
#include "platform/UserPrompt.h"
#include "settings/AppEventLog.h"

#include <array>
#include <filesystem>

namespace varnel {
namespace {

constexpr std::string_view kViewFileName = "HOSTIMP.TXT";

std::uint64_t LengthOf(IFileSystem& fs, const std::string& path)
{
    auto file = fs.Open(path, FileAccess::Read);
    if (!file) return 0;
    const Result<std::uint64_t> length = (*file)->Length();
    return length ? *length : 0;
}

}  // namespace

HostImportLog::HostImportLog(const CAppEventLog* log, IFileSystem& fs) : m_fs(fs)
{
    if (log == nullptr || log->LogFile.empty()) return;
    m_logPath = log->LogFile;
    m_start = LengthOf(m_fs, m_logPath);
}

bool HostImportLog::Offer() const
{
    if (m_logPath.empty()) return true;
    if (ShowMessage(kViewQuestion, MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes) return true;
    auto log = m_fs.Open(m_logPath, FileAccess::Read);
    if (!log || !(*log)->Seek(m_start)) return false;
    const std::string viewPath = (std::filesystem::path(m_logPath).parent_path() / kViewFileName).string();
    const Result<void> written = ReplaceFile(m_fs, viewPath, [&](IFile& view) -> Result<void> {
        std::array<std::byte, 16384> buffer{};
        for (;;) {
            const Result<std::size_t> read = (*log)->Read(buffer);
            if (!read) return read.GetError();
            if (*read == 0) return {};
            if (Result<void> put = view.Write(std::span(buffer).first(*read)); !put) return put;
        }
    });
    return written && OpenInTextViewer(viewPath);
}

}  // namespace varnel
