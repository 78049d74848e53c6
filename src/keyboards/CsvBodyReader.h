// The body of a comma-separated record a scale sent, read field after field from a copy of its bytes
// with the checked comma readers: a read past the end reads nothing and leaves the value as it was.
#pragma once

#include "db/site/TextRules.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace varnel {

class CsvBodyReader {
public:
    explicit CsvBodyReader(std::span<const std::uint8_t> body);

    // The next field as a number; false, `value` as it was, when it is not one that fits.
    bool Number(std::uint32_t& value);
    bool Number(std::uint16_t& value);
    // The next field as text of at most `maximum` bytes, unquoted when quoted.
    std::string Text(std::size_t maximum, const CharRule& chars);
    // The text the body has from the position on (up to its first 0 byte).
    std::string_view Rest() const;
    std::size_t& Position() { return m_position; }
    bool AtEnd() const { return Rest().empty(); }

private:
    std::vector<char> m_bytes;  // the body and a 0 byte
    std::size_t m_position = 0;
};

}  // namespace varnel
