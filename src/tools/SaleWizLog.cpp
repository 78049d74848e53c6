/*
 * Appends run lines to the sale log and trims it, with one mutex per process serialising both. An
 * append opens the log while denying writes to others, writes the header into an empty log and
 * adds the line at the end. Trimming reads the last 2,500 bytes of a log longer than 10,000 bytes,
 * then replaces the file with the header and the whole lines of that tail.
 */
#include "tools/SaleWizLog.h"

#include "platform/AtomicReplace.h"

#include <mutex>
#include <vector>

namespace varnel {
namespace {

constexpr std::uint64_t kTrimAbove = 10000;
constexpr std::uint64_t kKeptTail = 2500;

std::mutex& LogMutex()
{
    // Function-local static: it is made on first use and shared by every call in the process.
    static std::mutex mutex;
    return mutex;
}

Result<void> WriteText(IFile& file, std::string_view text) { return WriteBytes(file, text.data(), text.size()); }

}  // namespace

void LogSaleRun(IFileSystem& fs, const std::string& path, std::string_view sale, std::string_view time,
                std::string_view result)
{
    const std::lock_guard lock(LogMutex());
    auto opened = fs.Open(path, FileAccess::OpenAlways, FileShare::DenyWrite);
    if (!opened) return;
    IFile& file = **opened;
    const auto length = file.Length();
    if (!length) return;
    std::string line;
    // A log of length 0, whether new or emptied, gets the header ahead of its first line.
    if (*length == 0) line = kSaleLogHeader;
    line.append(sale).append(",").append(time).append(",").append(result).append("\r\n");
    // Seeking to the current length makes the write an append, and a failed seek or write drops
    // the line.
    if (file.Seek(*length)) (void)WriteText(file, line);
}

void TrimSaleLog(IFileSystem& fs, const std::string& path)
{
    const std::lock_guard lock(LogMutex());
    auto opened = fs.Open(path, FileAccess::Read);
    if (!opened) return;
    const auto length = (*opened)->Length();
    // A log of 12,000 bytes, for example, is trimmed from bytes 9,500 to 11,999, while one of
    // 10,000 bytes or less is left alone.
    if (!length || *length <= kTrimAbove) return;
    std::string tail(static_cast<std::size_t>(kKeptTail), '\0');
    if (!(*opened)->Seek(*length - kKeptTail) || !ReadExact(**opened, tail.data(), tail.size())) return;
    // The reader is closed before ReplaceFile puts a new file at the path.
    opened->reset();
    // The tail's first line is cut short: keep what follows its line feed.
    const std::size_t lineFeed = tail.find('\n');
    const std::string_view kept =
        lineFeed == std::string::npos ? std::string_view() : std::string_view(tail).substr(lineFeed + 1);
    (void)ReplaceFile(fs, path, [&](IFile& file) -> Result<void> {
        if (auto header = WriteText(file, kSaleLogHeader); !header) return header;
        return WriteText(file, kept);
    });
}

}  // namespace varnel
