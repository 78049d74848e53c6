// The keyboard's text export: the header, one line per key of the sheet on each level and the
// default key, the fields as the format writes them.
#include "keyboards/KeyboardTextExport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel {
namespace {

// Splits on CR LF only. The check after the loop fails if text follows the last CR LF, so an
// unterminated last line cannot go unnoticed.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each search starts after the previous separator; for "a\r\nb\r\n" it yields "a" and "b" and
    // leaves start at 6, the text's size.
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "the last line ends in CR LF";
    return lines;
}

TEST(KeyboardTextExport, EveryKeyOfTheSheetOnBothLevelsThenTheDefaultKey)
{
    struct Case {
        std::uint16_t sysType;
        std::size_t keys;  // rows x columns
    };
    // The keys on each type's sheet: 120 for types 0 and 8, 66 for 2, 65 for 6 and 112 for 12.
    for (const Case c : {Case{0, 120}, Case{2, 66}, Case{6, 65}, Case{8, 120}, Case{12, 112}}) {
        CKeyboard keyboard;
        keyboard.m_sysType = c.sysType;
        // Numbering cells from 1 makes each line's first field show which cell it came from.
        for (std::size_t cell = 0; cell < CKeyboard::kKeys; ++cell)
            keyboard.m_keys[cell].m_keyNo = static_cast<std::uint8_t>(cell + 1);
        const std::vector<std::string> lines = Lines(KeyboardTextExport(keyboard, {}));
        // A header, then the upper keys, the lower keys and the default key; type 2, for example,
        // gives 1 + 132 + 1 = 134 lines.
        ASSERT_EQ(lines.size(), 1 + 2 * c.keys + 1) << c.sysType;
        const std::string type = "," + std::to_string(c.sysType) + ",";
        EXPECT_TRUE(lines[c.keys].starts_with(std::to_string(c.keys) + type)) << "the last upper key";
        // The lower level starts at cell 120, so its first key number is 121 whatever the sheet's
        // size.
        EXPECT_TRUE(lines[c.keys + 1].starts_with("121" + type)) << "the first lower key";
        EXPECT_TRUE(lines.back().starts_with("0" + type)) << "the default key";
    }
}

TEST(KeyboardTextExport, HeaderAndAKeysLineAsTheFormatWritesThem)
{
    CKeyboard keyboard;
    keyboard.m_sysType = 8;
    CKbdKey& key = keyboard.m_keys[16];
    key.m_keyNo = 17;
    key.m_type = 1;
    key.m_data = 0xFFFFFFFF;  // written as "%d" writes it
    key.m_useDefault = 0;
    key.m_splitKey = 1;
    key.m_justification = 1;
    key.m_fontSize = 12;
    key.m_fontWeight = 700;
    key.m_faceName = "Arial";
    key.m_linkKey = 2;
    key.m_keyText = "Ground Beef\r\nLean";
    key.m_bkgColor = 0xC0E0FF;
    // The palette is value-initialised, so every colour but 0 and 15 is written as 0.
    KeyPalette palette{};
    palette[0] = 0xFFFFFF;
    palette[15] = 255;
    const std::vector<std::string> lines = Lines(KeyboardTextExport(keyboard, palette));
    EXPECT_EQ(lines[0],
              "KeyNo,SysType,Type,Data,Color0,Color1,Color2,Color3,Color4,Color5,Color6,Color7,Color8,Color9,"
              "Color10,Color11,Color12,Color13,Color14,Color15,UseDefault,SplitKey,DrawSplit,IsStrikeOut,"
              "IsUnderline,IsItalic,lfCharSet,Justification,FontSize,FontWeight,FaceName,LinkKey,KeyText,BkgColor,"
              "CharColor");
    // Strings are quoted, the CR LF inside the key text becomes "~~", and the background colour is
    // written in decimal: 0xC0E0FF is 12640511.
    EXPECT_EQ(lines[17], "17,8,1,-1,16777215,0,0,0,0,0,0,0,0,0,0,0,0,0,0,255,0,1,0,0,0,0,0,1,12,700,"
                         "\"Arial\",2,\"Ground Beef~~Lean\",12640511,0");
}

}  // namespace
}  // namespace varnel
