// The layout editor's clipboard block: one key on both its levels, each level's fields from KeyNo to
// CharColor in record order at their natural alignment, little-endian, the upper level first.
//
//   OFFSET  SIZE  FIELD (of a level; the lower level starts at 104)
//     0      1    KeyNo
//     1      1    Type
//     2      2    (zero)
//     4      4    Data
//     8      1    UseDefault
//     9      1    SplitKey
//    10      2    DrawSplit
//    12      1    IsStrikeOut
//    13      1    IsUnderline
//    14      1    IsItalic
//    15      1    lfCharSet
//    16      2    Justification
//    18      2    FontSize
//    20      2    FontWeight
//    22     32    FaceName, NUL-padded (at most 31 characters)
//    54      2    LinkKey
//    56     40    KeyText, NUL-padded (at most 39 characters)
//    96      4    BkgColor
//   100      4    CharColor
//
// Any program may put a block under the format, so reading one trusts nothing in it: a text ends at
// its first NUL or at its field's last byte, whichever comes first.
#pragma once

#include "keyboards/KbdKey.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace varnel {

inline constexpr std::size_t kKeyLevelBlockSize = 104;
inline constexpr std::size_t kKeyPairBlockSize = 2 * kKeyLevelBlockSize;
using KeyPairBlock = std::array<std::uint8_t, kKeyPairBlockSize>;

KeyPairBlock WriteKeyPairBlock(const CKbdKey& upper, const CKbdKey& lower);
// The upper and lower key of a block; none for a block of any other size than 208 bytes.
std::optional<std::array<CKbdKey, 2>> ReadKeyPairBlock(std::span<const std::uint8_t> block);

}  // namespace varnel
