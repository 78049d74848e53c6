// The text import definitions' own line reader: reads through a 16 KB buffer (few reads of a large
// file; no line depends on its size) from a file its caller holds, copies each line into the
// caller's text and steps over whole characters, so a trail byte is never taken for a line end. TAB
// and every byte from 14 on is text; the bytes 0 to 8 and 10 to 13 end a line, and a whole run of
// them ends one line, so empty lines never reach the caller. A line longer than the caller's maximum
// ends the input with error 31489 and its number.
#pragma once

#include "db/site/TextRules.h"
#include "platform/FileSystem.h"

#include <cstddef>
#include <string>
#include <vector>

namespace varnel {

enum class ImportLineRead { Line, EndOfFile, LineTooLong, ReadFailed };

class TextImportLineReader {
public:
    static constexpr std::size_t kBufferSize = 16384;
    static constexpr std::size_t kMaxLine = 4096;  // what the importers pass

    // Copies the next line of `file` into `out` (emptied first): Line, or why there is none. After
    // LineTooLong or ReadFailed every call answers the same until Rewind.
    ImportLineRead ReadLine(IFile& file, std::string& out, std::size_t maxLength, const CharRule& chars);
    // Seeks the file to its start and empties the reader.
    Result<void> Rewind(IFile& file);

    // The lines delivered since the start; the over-long line is the one after them.
    std::size_t GetLineNumber() const { return m_lineNumber; }

private:
    // Moves the unread rest to the buffer's start and reads behind it; false when the read failed.
    bool Refill(IFile& file);
    // Makes at least `count` bytes unread where the file has them; false when a read failed.
    bool Need(IFile& file, std::size_t count);

    // The first byte from `from` on that ends a line or may begin a two-byte character; the data's
    // end when none does.
    const char* EndOfText(const char* from, const CharRule& chars) const;

    std::vector<char> m_buffer = std::vector<char>(kBufferSize + 1);  // the data and a 0 byte behind it
    std::size_t m_position = 0;
    std::size_t m_dataEnd = 0;
    std::size_t m_lineNumber = 0;
    ImportLineRead m_stopped = ImportLineRead::Line;  // LineTooLong or ReadFailed once the input ended so
};

}  // namespace varnel
