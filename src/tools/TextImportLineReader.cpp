// The definitions' line reader.
#include "tools/TextImportLineReader.h"

#include "db/text/DoubleByteText.h"

#include <cstdint>
#include <cstring>

namespace varnel {
namespace {

// A 0 byte in a file ends a line too: it neither stalls the reader nor ends the input.
bool EndsLine(char c)
{
    const auto byte = static_cast<std::uint8_t>(c);
    return byte <= 13 && byte != '\t';
}

// Bytes below 128 are never the first of two; only the others ask the character rule.
bool MayBeginTwoByteChar(char c) { return static_cast<std::uint8_t>(c) >= 128; }

// The bytes that end a line but 0, which ends every search of std::strcspn.
constexpr char kLineEndBytes[] = "\x01\x02\x03\x04\x05\x06\x07\x08\x0A\x0B\x0C\x0D";

}  // namespace

const char* TextImportLineReader::EndOfText(const char* from, const CharRule& chars) const
{
    // The 0 byte behind the data stops std::strcspn at the data's end at the latest.
    if (!HasTwoByteChars(chars)) return from + std::strcspn(from, kLineEndBytes);
    const char* const end = m_buffer.data() + m_dataEnd;
    while (from != end && !EndsLine(*from) && !MayBeginTwoByteChar(*from)) ++from;
    return from;
}

bool TextImportLineReader::Refill(IFile& file)
{
    const std::size_t rest = m_dataEnd - m_position;
    std::memmove(m_buffer.data(), m_buffer.data() + m_position, rest);
    m_position = 0;
    m_dataEnd = rest;
    const Result<std::size_t> got =
        file.Read(std::as_writable_bytes(std::span(m_buffer).subspan(rest, kBufferSize - rest)));
    if (!got) return false;
    m_dataEnd += got.Value();
    m_buffer[m_dataEnd] = '\0';
    return true;
}

bool TextImportLineReader::Need(IFile& file, std::size_t count)
{
    return m_dataEnd - m_position >= count || Refill(file);
}

ImportLineRead TextImportLineReader::ReadLine(IFile& file, std::string& out, std::size_t maxLength,
                                              const CharRule& chars)
{
    out.clear();
    if (m_stopped != ImportLineRead::Line) return m_stopped;
    const auto fail = [this](ImportLineRead why) { return m_stopped = why; };
    // The line ends left by the line before, and any empty lines.
    for (;;) {
        if (!Need(file, 1)) return fail(ImportLineRead::ReadFailed);
        if (m_position == m_dataEnd) return ImportLineRead::EndOfFile;
        if (!EndsLine(m_buffer[m_position])) break;
        ++m_position;
    }
    for (;;) {
        if (!Need(file, 2)) return fail(ImportLineRead::ReadFailed);
        if (m_position == m_dataEnd) break;  // the file's end ends the last line
        const char* const start = m_buffer.data() + m_position;
        const char* const end = m_buffer.data() + m_dataEnd;
        const char* const run = EndOfText(start, chars);
        std::size_t length = static_cast<std::size_t>(run - start);
        const bool lineEnds = run != end && EndsLine(*run);
        if (length == 0 && !lineEnds) {
            // A character from 128 on: two bytes when the rule says so and its second byte is there and
            // is no line end (that one ends the line after a lone first byte).
            const std::size_t charLength = GetCharLength(std::string_view(start, static_cast<std::size_t>(end - start)), chars);
            length = charLength == 2 && !EndsLine(start[1]) ? 2 : 1;
        }
        if (out.size() + length > maxLength) return fail(ImportLineRead::LineTooLong);
        out.append(start, length);
        m_position += length;
        if (lineEnds) break;
    }
    ++m_lineNumber;
    return ImportLineRead::Line;
}

Result<void> TextImportLineReader::Rewind(IFile& file)
{
    m_position = m_dataEnd = 0;
    m_lineNumber = 0;
    m_stopped = ImportLineRead::Line;
    return file.Seek(0);
}

}  // namespace varnel
