// Bounded output of the text conversions.
#include "db/text/BoundedText.h"

#include "db/text/DoubleByteText.h"

#include <algorithm>

namespace varnel {

bool BoundedText::AppendChar(std::string_view text, std::size_t& position, std::size_t reserve,
                             const CharRule& chars)
{
    // A length of 0 means the text ended or a lead byte stands at its end; position moves only
    // after the whole character is written.
    const std::size_t length = GetCharLength(text.substr(position), chars);
    if (length == 0 || !Append(text.substr(position, length), reserve)) return false;
    position += length;
    return true;
}

// Never grows the text: with 10 bytes written, Truncate(12) leaves 10.
void BoundedText::Truncate(std::size_t size) { m_size = std::min(m_size, size); }

}  // namespace varnel
