// The text of a VM key as stored and as edited. Stored, it is escape-coded: ESC 'E' and a font letter
// open it and ESC 'C' and the letter open every further line; the letters are '0' for font 1, 'H' for
// font 3 and '2' for font 6. Edited, it is plain lines joined by CR LF. Both forms stop at 199 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

constexpr std::size_t kMaxVmKeyText = 199;

// The font of a stored text: 1, 3 or 6; 3 for an unknown letter or a text without an opening escape.
std::uint8_t VmKeyTextFont(std::string_view stored);
// The stored text's lines joined by CR LF, its escapes dropped.
std::string VmKeyDisplayText(std::string_view stored);
// The stored text of edited lines (broken at CR, LF or CR LF) in `font` (other than 1, 3 and 6 taken
// as 3). An opening escape of `previous` is kept with the new font letter; without one ESC 'E' opens.
// Text that would pass 199 bytes is left out at a whole character or escape.
std::string MakeVmKeyText(std::string_view previous, std::string_view display, std::uint8_t font);

}  // namespace varnel
