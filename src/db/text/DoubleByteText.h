// Stepping through text one whole character at a time under a character rule (TextRules.h), so that
// no cut, copy or search ever splits a double-byte character.
#pragma once

#include "db/site/TextRules.h"

#include <cstddef>
#include <string_view>

namespace varnel {

// Whether any byte begins a two-byte character under the rule; where none does, every byte is one.
// (The code pages of two-byte characters all begin them from 0x81.)
inline bool HasTwoByteChars(const CharRule& rule)
{
    return rule.leadBytes != CharRule::LeadBytes::OfCodePage || IsLeadByte(rule.codePage, 0x81);
}

// The byte length of the character at the start of `text`: 1 or 2. 0 where the text ends: an empty
// view, a 0 byte, or a lead byte with no second byte after it (which is never stepped over).
std::size_t GetCharLength(std::string_view text, const CharRule& rule);

// The position just past the character at `position`; `position` itself where the text ends.
std::size_t NextChar(std::string_view text, std::size_t position, const CharRule& rule);

}  // namespace varnel
