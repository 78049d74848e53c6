/*
 * Copies a scale's record body and reads its comma-separated fields in turn; each reader first
 * checks AtEnd, so a read past the text returns false or empty text and leaves its output as it
 * was.
 */
#include "keyboards/CsvBodyReader.h"

#include "db/text/CsvFields.h"

#include <string_view>

namespace varnel {

CsvBodyReader::CsvBodyReader(std::span<const std::uint8_t> body) : m_bytes(body.begin(), body.end())
{
    // This is the 0 byte that Rest leaves out again by taking one less than the size.
    m_bytes.push_back('\0');
}

bool CsvBodyReader::Number(std::uint32_t& value)
{
    if (AtEnd()) return false;
    return CsvReadInt(m_bytes, m_position, value);
}

bool CsvBodyReader::Number(std::uint16_t& value)
{
    if (AtEnd()) return false;
    return CsvReadShort(m_bytes, m_position, value);
}

std::string CsvBodyReader::Text(std::size_t maximum, const CharRule& chars)
{
    std::string text;
    if (!AtEnd()) CsvReadText(m_bytes, m_position, maximum, text, chars);
    return text;
}

std::string_view CsvBodyReader::Rest() const
{
    const std::string_view all(m_bytes.data(), m_bytes.size() - 1);
    if (m_position >= all.size()) return {};
    const std::string_view rest = all.substr(m_position);
    // A 0 byte inside the body ends the text there, so AtEnd turns true at it even when more bytes
    // follow.
    return rest.substr(0, rest.find('\0'));
}

}  // namespace varnel
