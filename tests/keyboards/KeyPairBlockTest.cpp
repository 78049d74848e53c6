// The layout editor's clipboard block: each level's fields where the format puts them, read back
// whole, and a block from elsewhere never read past a text field or taken at a wrong size.
#include "keyboards/KeyPairBlock.h"

#include "platform/ByteOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel {
namespace {

CKbdKey Sample(std::uint8_t keyNo, std::string text)
{
    // Every field gets a distinct value, so a field written at the wrong offset shows up. Only the
    // key number and text differ between the two levels.
    CKbdKey key;
    key.m_keyNo = keyNo;
    key.m_type = 3;
    key.m_data = 0x01020304;
    key.m_useDefault = 0;
    key.m_splitKey = 1;
    key.m_drawSplit = 0x0506;
    key.m_isStrikeOut = 1;
    key.m_isUnderline = 2;
    key.m_isItalic = 3;
    key.m_charSet = 0xA1;
    key.m_justification = 2;
    key.m_fontSize = 14;
    key.m_fontWeight = 700;
    key.m_faceName = "Liberation Sans";
    key.m_linkKey = 1;
    key.m_keyText = std::move(text);
    key.m_bkgColor = 0x00C0E0FF;
    key.m_charColor = 0x00800000;
    return key;
}

TEST(KeyPairBlock, EachLevelsFieldsStandAtTheirNaturalAlignment)
{
    const KeyPairBlock block = WriteKeyPairBlock(Sample(34, "Ribeye\r\nSteak"), Sample(154, "Family Pack"));
    // The second level starts kKeyLevelBlockSize bytes in, with the same layout. Numbers are
    // little-endian, the face name runs from 22 to 53, and the key text runs from 56 to 95.
    for (const std::size_t level : {std::size_t{0}, kKeyLevelBlockSize}) {
        const std::uint8_t* p = block.data() + level;
        EXPECT_EQ(p[0], level == 0 ? 34 : 154);
        EXPECT_EQ(p[1], 3);
        EXPECT_EQ(p[2] | p[3], 0);  // alignment of Data
        EXPECT_EQ(LoadLe32(p + 4), 0x01020304u);
        EXPECT_EQ(p[8], 0);
        EXPECT_EQ(p[9], 1);
        EXPECT_EQ(LoadLe16(p + 10), 0x0506);
        EXPECT_EQ((std::vector<int>{p[12], p[13], p[14], p[15]}), (std::vector<int>{1, 2, 3, 0xA1}));
        EXPECT_EQ(LoadLe16(p + 16), 2);
        EXPECT_EQ(LoadLe16(p + 18), 14);
        EXPECT_EQ(LoadLe16(p + 20), 700);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 22)), "Liberation Sans");
        EXPECT_EQ(LoadLe16(p + 54), 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 56)), level == 0 ? "Ribeye\r\nSteak" : "Family Pack");
        EXPECT_EQ(LoadLe32(p + 96), 0x00C0E0FFu);
        EXPECT_EQ(LoadLe32(p + 100), 0x00800000u);
    }

    const auto read = ReadKeyPairBlock(block);
    ASSERT_TRUE(read);
    // Reading and then writing again must reproduce the block byte for byte.
    EXPECT_EQ(WriteKeyPairBlock((*read)[0], (*read)[1]), block);
    EXPECT_EQ((*read)[0].m_keyText, "Ribeye\r\nSteak");
    EXPECT_EQ((*read)[1].m_keyNo, 154);
}

TEST(KeyPairBlock, ABlockOfAnotherSizeIsRefused)
{
    // An empty block and blocks of several other sizes, short and long, are all refused.
    for (const std::size_t size : {0u, 104u, 207u, 209u, 416u}) {
        const std::vector<std::uint8_t> block(size);
        EXPECT_FALSE(ReadKeyPairBlock(block)) << size;
    }
}

TEST(KeyPairBlock, TextsEndAtTheirFieldsLastByteWhenNothingEndsThemBefore)
{
    KeyPairBlock block{};
    // With no terminator anywhere, each text stops at its field's end, giving kMaxFaceName and
    // kMaxKeyText characters.
    block.fill('x');
    const auto read = ReadKeyPairBlock(block);
    ASSERT_TRUE(read);
    for (const CKbdKey& key : *read) {
        EXPECT_EQ(key.m_faceName, std::string(CKbdKey::kMaxFaceName, 'x'));
        EXPECT_EQ(key.m_keyText, std::string(CKbdKey::kMaxKeyText, 'x'));
    }
    // Texts longer than their fields go in cut, each with room for its terminator.
    const KeyPairBlock written = WriteKeyPairBlock(Sample(1, std::string(60, 'T')), Sample(121, ""));
    // The 60-character text is cut to 39, and the field's fortieth byte holds the terminator.
    EXPECT_EQ(written[56 + 39], 0);
    EXPECT_EQ(ReadKeyPairBlock(written)->at(0).m_keyText, std::string(39, 'T'));
}

}  // namespace
}  // namespace varnel
