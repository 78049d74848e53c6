// Reads a host's text file line by line through a 16 KB buffer, for the host-file importers (with
// SplitFields). Lines end at CR or LF; a whole run of them ends one line, so CR LF, LF CR, LF and CR
// all work and empty lines never reach the caller. A line of more than 4096 bytes ends the input with
// error 31489, told apart from the end of the file; so is a file that cannot be read to its end.
#pragma once

#include "platform/FileSystem.h"
#include "tools/ToolMessages.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class CLineFile {
public:
    static constexpr std::size_t kBufferSize = 16384;
    static constexpr std::size_t kMaxLine = 4096;

    enum class State { Reading, EndOfFile, LineTooLong, ReadFailed };

    explicit CLineFile(IFileSystem& fs) : m_fs(fs) {}

    // Opens the file read-only with deny-write sharing (no one writes it while it is read) and starts
    // at its first line. An error when it cannot be opened or its length read; nothing is kept then.
    Result<void> Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_file != nullptr; }

    // The next line without its line end, valid until the next call; nothing at the end of the file,
    // at an over-long line and after a failed read (GetState tells which), and at every call after.
    std::optional<std::string_view> ReadLine();
    // The bytes read into the buffer and not yet delivered, valid until the next call; empty when
    // there are none.
    std::string_view GetCurrent() const;

    State GetState() const { return m_state; }
    // 31489 after an over-long line, else 0.
    std::uint32_t GetError() const { return m_state == State::LineTooLong ? kMsgLineTooLong : 0; }
    // The lines delivered so far; the over-long line is the one after them.
    std::size_t GetLineNumber() const { return m_lineNumber; }

private:
    bool Refill();

    IFileSystem& m_fs;
    std::unique_ptr<IFile> m_file;
    std::vector<char> m_buffer;
    std::size_t m_position = 0;
    std::size_t m_dataEnd = 0;
    std::uint64_t m_fileLength = 0;
    std::uint64_t m_bytesRead = 0;
    std::size_t m_lineNumber = 0;
    State m_state = State::EndOfFile;
};

}  // namespace varnel
