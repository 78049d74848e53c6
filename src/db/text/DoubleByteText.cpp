// Character lengths under a character rule.
#include "db/text/DoubleByteText.h"

#include <cstdint>

namespace varnel {
namespace {

bool BeginsTwoByteChar(std::uint8_t byte, const CharRule& rule)
{
    // The two fixed rules take a byte range as lead bytes: 128 to 254, or 160 to 254, so 255 never
    // leads. The code page rule asks the code page.
    switch (rule.leadBytes) {
    case CharRule::LeadBytes::From128: return byte >= 128 && byte <= 254;
    case CharRule::LeadBytes::From160: return byte >= 160 && byte <= 254;
    case CharRule::LeadBytes::OfCodePage: break;
    }
    return IsLeadByte(rule.codePage, byte);
}

}  // namespace

std::size_t GetCharLength(std::string_view text, const CharRule& rule)
{
    if (text.empty() || text[0] == '\0') return 0;
    if (!BeginsTwoByteChar(static_cast<std::uint8_t>(text[0]), rule)) return 1;
    // A lead byte that is the last byte, or is followed by a 0 byte, gives 0. A walk then stops
    // there instead of taking half a character.
    return text.size() >= 2 && text[1] != '\0' ? 2 : 0;
}

std::size_t NextChar(std::string_view text, std::size_t position, const CharRule& rule)
{
    // At or past the end, the position comes back unchanged, and so it does at a 0 byte or a cut
    // lead byte. Callers stop when the result equals the position they passed.
    return position < text.size() ? position + GetCharLength(text.substr(position), rule) : position;
}

}  // namespace varnel
