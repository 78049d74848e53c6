// Hex escapes taken out of a text.
#include "db/text/TextEscapes.h"

#include "db/text/DbcsString.h"
#include "db/text/DoubleByteText.h"
#include "db/text/TextBytes.h"

namespace varnel {

// Every escape is dropped, and only the text before its first 0 byte is read.
std::string RemoveHexEscapes(std::string_view text, const CharRule& chars)
{
    return CopyWithoutCodes(TextBeforeNul(text), chars, [&chars](std::string_view rest) -> std::size_t {
        // Fewer than two bytes, or a start other than a backslash and 'x' or 'X', returns 0, which
        // keeps the character. A lone trailing backslash stays in the text.
        if (rest.size() < 2 || rest[0] != '\\' || (rest[1] != 'x' && rest[1] != 'X')) return 0;
        // The length to drop comes from SkipChars, starting past the two opening bytes and taking
        // two characters under the rule. A double-byte character after "\x" is therefore counted
        // as one of the two.
        return SkipChars(rest, 2, 2, chars);
    });
}

}  // namespace varnel
