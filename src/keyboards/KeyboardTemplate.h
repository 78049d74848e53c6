// Keyboard templates (".kpt"): the look of a keyboard's keys, which "Import Keyboard Template" of the
// keyboard layout editor reads. A template carries no key meanings.
//
//   u16 version (200), u16 system type, the default key's pair record, then the pair records: on
//   type 2 six rows of 15, the record of row r, column c going to cell r x 11 + c (a later record
//   overwrites an earlier one); on every other type 120, one a cell. A pair record fills the upper
//   key of its cell and the lower key 120 cells on:
//     u8 UseDefault, KeyText (upper), KeyText (lower, whose UseDefault becomes 0), u8 SplitKey,
//     u32 BkgColor, u16 DrawSplit, u16 Justification (upper), u16 Justification (lower), u16
//     FontSize, u16 FontWeight, 32 bytes FaceName, u32 CharColor, u8 IsStrikeOut, IsUnderline,
//     IsItalic, u16 LinkKey, u8 lfCharSet (from version 101); then the lower key's own u32
//     BkgColor, u16 FontSize, u16 FontWeight, 32 bytes FaceName, u32 CharColor, u8 IsStrikeOut,
//     IsUnderline, IsItalic, u8 lfCharSet (from version 101). The default key's lower part is read
//     and dropped. Texts are archive strings.
#pragma once

#include "keyboards/Keyboard.h"
#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace varnel {

constexpr std::uint16_t kTemplateVersion = 200;

// The pair records a template of the system type holds, and the cell the record at `index` fills.
std::size_t TemplateRecordCount(std::uint16_t sysType);
std::size_t TemplateCellOfRecord(std::uint16_t sysType, std::size_t index);

// Reads a template into the keyboard: its system type and its keys' look. False for another version
// or a file that ends early; the keys read until then stay.
bool ImportTemplate(CKeyboard& keyboard, std::span<const std::uint8_t> bytes);
// The same from a file; false too when it cannot be read.
bool ImportTemplateFile(CKeyboard& keyboard, IFileSystem& fs, const std::string& path);

}  // namespace varnel
