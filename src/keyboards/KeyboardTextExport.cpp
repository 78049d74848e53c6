/*
 * Writes a keyboard as CSV-like text. The header has one colour column per palette entry. Then
 * come one line per key position of the keyboard's sheet, for the upper sheet and then the lower,
 * and finally the default key. Each key line repeats the keyboard's system type and the whole
 * palette, and stored 32-bit values print as signed decimals.
 */
#include "keyboards/KeyboardTextExport.h"

#include "keyboards/KeyGrid.h"
#include "keyboards/KeysheetGeometry.h"
#include "platform/TextFormat.h"

#include <cstddef>
#include <string_view>

namespace varnel {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kLineBreakMark = "~~";

// One "ColorN" column per palette entry, numbered from 0, so the header matches the colour fields
// KeyLine writes.
std::string Header(std::size_t colours)
{
    std::string header = "KeyNo,SysType,Type,Data,";
    for (std::size_t i = 0; i < colours; ++i) header += FormatText("Color%d,", static_cast<int>(i));
    header += "UseDefault,SplitKey,DrawSplit,IsStrikeOut,IsUnderline,IsItalic,lfCharSet,Justification,FontSize,"
              "FontWeight,FaceName,LinkKey,KeyText,BkgColor,CharColor";
    return header;
}

// As "%d" of the stored 32-bit value.
int Signed(std::uint32_t value) { return static_cast<int>(static_cast<std::int32_t>(value)); }

// Fields follow the header's order; 0xFFFFFFFF, for example, prints as -1.
std::string KeyLine(const CKbdKey& key, std::uint16_t sysType, const KeyPalette& palette)
{
    std::string line = FormatText("%d,%d,%d,%d,", int{key.m_keyNo}, int{sysType}, int{key.m_type}, Signed(key.m_data));
    for (const std::uint32_t colour : palette) line += FormatText("%d,", Signed(colour));
    line += FormatText("%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,", int{key.m_useDefault}, int{key.m_splitKey},
                       int{key.m_drawSplit}, int{key.m_isStrikeOut}, int{key.m_isUnderline}, int{key.m_isItalic},
                       int{key.m_charSet}, int{key.m_justification}, int{key.m_fontSize}, int{key.m_fontWeight});
    line += FormatText("\"%s\",%d,\"%s\",%d,%d", key.m_faceName.c_str(), int{key.m_linkKey}, key.m_keyText.c_str(),
                       Signed(key.m_bkgColor), Signed(key.m_charColor));
    // A line of the file never breaks inside a key.
    for (std::size_t at = line.find(kLineEnd); at != std::string::npos; at = line.find(kLineEnd, at))
        line.replace(at, kLineEnd.size(), kLineBreakMark);
    return line;
}

}  // namespace

std::string KeyboardTextExport(const CKeyboard& keyboard, const KeyPalette& palette)
{
    const KeysheetGeometry sheet(keyboard.m_sysType);
    // The number of lines per sheet comes from the sheet layout of the keyboard's own type, not
    // from the size of the key array.
    const std::size_t keys = sheet.Rows() * sheet.Columns();
    std::string text = Header(palette.size());
    text += kLineEnd;
    const auto add = [&](const CKbdKey& key) {
        text += KeyLine(key, keyboard.m_sysType, palette);
        text += kLineEnd;
    };
    for (const std::size_t sheetStart : {std::size_t{0}, kCellsPerSheet})
        for (std::size_t position = 0; position < keys; ++position) add(keyboard.m_keys.at(sheetStart + position));
    add(keyboard.m_defaultKey);
    return text;
}

}  // namespace varnel
