// The buffered line reader of host files.
#include "tools/LineFile.h"

#include <algorithm>
#include <cstring>

namespace varnel {
namespace {
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

Result<void> CLineFile::Open(const std::string& path)
{
    Close();
    auto file = m_fs.Open(path, FileAccess::Read, FileShare::DenyWrite);
    if (!file) return file.GetError();
    const Result<std::uint64_t> length = file.Value()->Length();
    if (!length) return length.GetError();
    m_file = std::move(file.Value());
    m_fileLength = length.Value();
    m_buffer.assign(kBufferSize, '\0');
    m_state = State::Reading;
    return {};
}

void CLineFile::Close()
{
    m_file.reset();
    m_buffer = {};
    m_position = m_dataEnd = 0;
    m_fileLength = m_bytesRead = 0;
    m_lineNumber = 0;
    m_state = State::EndOfFile;
}

// Moves the unread rest to the buffer's start and fills the buffer behind it from the file.
bool CLineFile::Refill()
{
    const std::size_t rest = m_dataEnd - m_position;
    std::memmove(m_buffer.data(), m_buffer.data() + m_position, rest);
    m_position = 0;
    m_dataEnd = rest;
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(m_fileLength - m_bytesRead, kBufferSize - rest));
    const Result<std::size_t> got =
        m_file->Read(std::as_writable_bytes(std::span(m_buffer).subspan(rest, wanted)));
    if (!got) return false;
    // A file that ends before its length said ends there.
    if (got.Value() < wanted) m_fileLength = m_bytesRead + got.Value();
    m_bytesRead += got.Value();
    m_dataEnd += got.Value();
    return true;
}

std::optional<std::string_view> CLineFile::ReadLine()
{
    if (m_state != State::Reading) return std::nullopt;
    // Keeping more than a longest line in the buffer tells a line that goes on in the file from one
    // that ends with it. Line ends before the line (at the file's start) are stepped over too.
    for (;;) {
        if (m_bytesRead < m_fileLength && m_dataEnd - m_position <= kMaxLine && !Refill()) {
            m_state = State::ReadFailed;
            return std::nullopt;
        }
        while (m_position != m_dataEnd && IsLineEnd(m_buffer[m_position])) ++m_position;
        if (m_bytesRead == m_fileLength || m_dataEnd - m_position > kMaxLine) break;
    }
    if (m_position == m_dataEnd) {
        m_state = State::EndOfFile;
        return std::nullopt;
    }
    const char* const start = m_buffer.data() + m_position;
    const char* const end = m_buffer.data() + m_dataEnd;
    // A line end further than one byte past the longest line only makes the line too long.
    const char* const searchEnd = start + std::min<std::size_t>(static_cast<std::size_t>(end - start), kMaxLine + 1);
    const char* lineEnd = static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(searchEnd - start)));
    if (lineEnd == nullptr) lineEnd = searchEnd;
    if (const void* cr = std::memchr(start, '\r', static_cast<std::size_t>(lineEnd - start)); cr != nullptr)
        lineEnd = static_cast<const char*>(cr);
    const auto length = static_cast<std::size_t>(lineEnd - start);
    if (length > kMaxLine) {
        m_state = State::LineTooLong;
        return std::nullopt;
    }
    const char* next = lineEnd;
    while (next != end && IsLineEnd(*next)) ++next;
    m_position = static_cast<std::size_t>(next - m_buffer.data());
    ++m_lineNumber;
    return std::string_view(start, length);
}

std::string_view CLineFile::GetCurrent() const
{
    return std::string_view(m_buffer.data() + m_position, m_dataEnd - m_position);
}

}  // namespace varnel
