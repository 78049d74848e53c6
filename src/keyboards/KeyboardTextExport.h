// The layout editor's text export of a keyboard ("&Export to VRN 4.x..."): a header line, then one
// line per key of the keyboard's sheet (rows × columns upper keys row by row, the lower keys in the
// same order, then the default key), each with the keyboard's type and the 16 palette colours. Lines
// end in CR LF; a line break inside a key's text is written as "~~".
//
//   KeyNo,SysType,Type,Data,Color0,...,Color15,UseDefault,SplitKey,DrawSplit,IsStrikeOut,IsUnderline,
//   IsItalic,lfCharSet,Justification,FontSize,FontWeight,FaceName,LinkKey,KeyText,BkgColor,CharColor
//
// Numbers are written as signed 32-bit decimals; FaceName and KeyText in double quotes as they stand.
#pragma once

#include "keyboards/Keyboard.h"

#include <array>
#include <cstdint>
#include <string>

namespace varnel {

// The 16 custom colours the colour dialogs share (RGB, 0 where none was chosen).
using KeyPalette = std::array<std::uint32_t, 16>;

std::string KeyboardTextExport(const CKeyboard& keyboard, const KeyPalette& palette);

}  // namespace varnel
