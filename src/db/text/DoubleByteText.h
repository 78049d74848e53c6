// Stepping through text one whole character at a time under a character rule (TextRules.h), so that
// no cut, copy or search ever splits a double-byte character.
#pragma once

#include "db/site/TextRules.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

// Whether any byte begins a two-byte character under the rule; where none does, every byte is one.
// (The code pages of two-byte characters all begin them from 0x81.)
inline bool HasTwoByteChars(const CharRule& rule)
{
    return rule.leadBytes != CharRule::LeadBytes::OfCodePage || IsLeadByte(rule.codePage, 0x81);
}

// Whether `byte` begins a two-byte character under the rule.
inline bool BeginsTwoByteChar(std::uint8_t byte, const CharRule& rule)
{
    switch (rule.leadBytes) {
    case CharRule::LeadBytes::From128: return byte >= 128 && byte <= 254;
    case CharRule::LeadBytes::From160: return byte >= 160 && byte <= 254;
    case CharRule::LeadBytes::OfCodePage: break;
    }
    return IsLeadByte(rule.codePage, byte);
}

// The byte length of the character at the start of `text`: 1 or 2. 0 where the text ends: an empty
// view, a 0 byte, or a lead byte with no second byte after it (which is never stepped over). Inline:
// the text walks ask it of every byte.
inline std::size_t GetCharLength(std::string_view text, const CharRule& rule)
{
    if (text.empty() || text[0] == '\0') return 0;
    if (!BeginsTwoByteChar(static_cast<std::uint8_t>(text[0]), rule)) return 1;
    return text.size() >= 2 && text[1] != '\0' ? 2 : 0;
}

// The position just past the character at `position`; `position` itself where the text ends.
inline std::size_t NextChar(std::string_view text, std::size_t position, const CharRule& rule)
{
    return position < text.size() ? position + GetCharLength(text.substr(position), rule) : position;
}

// The text copied by whole characters up to where it ends, leaving out each code that `codeLength`
// finds where a character starts: handed the rest of the text, it gives the code's length in bytes
// (which may reach past the end), or 0 for an ordinary character.
template <class CodeLength>
std::string CopyWithoutCodes(std::string_view text, const CharRule& chars, CodeLength codeLength)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t code = codeLength(text.substr(at)); code > 0) {
            at = std::min(text.size(), at + code);
            continue;
        }
        const std::size_t next = NextChar(text, at, chars);
        if (next == at) break;
        out.append(text.substr(at, next - at));
        at = next;
    }
    return out;
}

}  // namespace varnel
