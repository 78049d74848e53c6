/*
 * Shows the user the part of the event log that a host import appended. The constructor records
 * the log file's length before the run. Offer, called afterwards, asks the user and, on Yes, has
 * ShowRunPart copy everything past that length into kViewFileName in the log's directory and open
 * the copy in the text viewer. Offer returns true when there is nothing to show or the user
 * declines, and false only after telling the user why the log could not be shown.
 */
#include "tools/HostImportLog.h"

#include "platform/AtomicReplace.h"
#include "platform/TextFormat.h"
#include "platform/TextViewer.h"
#include "platform/UserPrompt.h"
#include "settings/AppEventLog.h"
#include "settings/SettingsMessages.h"

#include <array>
#include <filesystem>

namespace varnel {
namespace {

constexpr std::string_view kViewFileName = "HOSTIMP.TXT";

// A file that cannot be opened, or whose length cannot be read, counts as length 0, so a log first
// created during the run is shown from its start.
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
    m_loggingOff = log->LoggingOn == 0;
    m_start = LengthOf(m_fs, m_logPath);
}

bool HostImportLog::Offer() const
{
    if (m_logPath.empty()) return true;
    if (ShowMessage(kViewQuestion, MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes) return true;
    // A site that never turned logging on is told where to turn it on, not that a file failed to open.
    if (m_loggingOff && !m_fs.Exists(m_logPath)) {
        ShowMessage(kMsgNoLogWhileLoggingOff, MessageButtons::Ok, MessageIcon::Information);
        return false;
    }
    const Result<void> shown = ShowRunPart();
    if (!shown) ShowFormattedMessage(kCannotShow, FormatMessage(kCannotShow, shown.GetError().message.c_str()));
    return shown.HasValue();
}

Result<void> HostImportLog::ShowRunPart() const
{
    auto log = m_fs.Open(m_logPath, FileAccess::Read);
    if (!log) return log.GetError();
    if (Result<void> sought = (*log)->Seek(m_start); !sought) return sought;
    const std::string viewPath = (std::filesystem::path(m_logPath).parent_path() / kViewFileName).string();
    // The copy is written inside ReplaceFile's callback, and a failed read or write there becomes
    // the result of the whole step.
    Result<void> written = ReplaceFile(m_fs, viewPath, [&](IFile& view) -> Result<void> {
        std::array<std::byte, 16384> buffer{};
        for (;;) {
            const Result<std::size_t> read = (*log)->Read(buffer);
            if (!read) return read.GetError();
            if (*read == 0) return {};
            if (Result<void> put = view.Write(std::span(buffer).first(*read)); !put) return put;
        }
    });
    if (!written) return written;
    return OpenInTextViewer(viewPath);
}

}  // namespace varnel
