/*
 * Builds a styled keyboard, writes it as template bytes with a test helper, reads it back with
 * ImportTemplate and compares the look of every key. Fields that carry a key's meaning are written
 * too but must not come back. Further cases cover type 2's shorter read, and the refusal of a
 * changed first byte, a truncated or empty buffer, and a file that does not exist.
 */
#include "keyboards/KeyboardTemplate.h"

#include "support/KeyboardTemplateWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

// Every cell gets values derived from its index, so a key read into the wrong cell shows up; cell
// 5, for example, gets text "K5", font size 13, colour 0x10005 and face "Courier".
CKeyboard Styled(std::uint16_t sysType)
{
    CKeyboard keyboard;
    keyboard.m_sysType = sysType;
    keyboard.m_defaultKey.m_bkgColor = 0x123456;
    keyboard.m_defaultKey.m_faceName = "Arial";
    for (std::size_t cell = 0; cell < kKeyCells; ++cell) {
        CKbdKey& key = keyboard.m_keys[cell];
        key.m_keyText = "K" + std::to_string(cell);
        key.m_fontSize = static_cast<std::uint16_t>(cell + 8);
        key.m_bkgColor = 0x10000u + static_cast<std::uint32_t>(cell);
        key.m_faceName = cell % 2 ? "Courier" : "";
        key.m_useDefault = cell < kCellsPerSheet ? 1 : 0;  // a lower key never draws in the default style
        key.m_type = 9;  // meanings are no part of a template
        key.m_data = 77;
    }
    return keyboard;
}

TEST(KeyboardTemplate, ATemplateWeWroteReadsBackToTheSameLookAndNoMeanings)
{
    // Each type runs under SCOPED_TRACE, so a failing comparison names the type it came from.
    for (const std::uint16_t sysType : {0, 6, 8, 12}) {
        SCOPED_TRACE(sysType);
        const CKeyboard written = Styled(sysType);
        CKeyboard read;
        ASSERT_TRUE(ImportTemplate(read, test::WriteTemplate(written)));
        EXPECT_EQ(read.m_sysType, sysType);
        EXPECT_EQ(read.m_defaultKey.m_bkgColor, 0x123456u);
        EXPECT_EQ(read.m_defaultKey.m_faceName, "Arial");
        for (std::size_t cell = 0; cell < kKeyCells; ++cell) {
            EXPECT_EQ(read.m_keys[cell].m_keyText, written.m_keys[cell].m_keyText) << cell;
            EXPECT_EQ(read.m_keys[cell].m_fontSize, written.m_keys[cell].m_fontSize) << cell;
            EXPECT_EQ(read.m_keys[cell].m_bkgColor, written.m_keys[cell].m_bkgColor) << cell;
            EXPECT_EQ(read.m_keys[cell].m_faceName, written.m_keys[cell].m_faceName) << cell;
            EXPECT_EQ(read.m_keys[cell].m_useDefault, written.m_keys[cell].m_useDefault) << cell;
            // Type 9 was written, yet the key read back still has type 0.
            EXPECT_EQ(read.m_keys[cell].m_type, 0) << cell;
        }
    }
}

TEST(KeyboardTemplate, Type2LaysRowsOfFifteenRecordsOnItsElevenWideGrid)
{
    const CKeyboard written = Styled(2);
    CKeyboard read;
    ASSERT_TRUE(ImportTemplate(read, test::WriteTemplate(written)));
    // For type 2, only cells 0 to 69 come back, although Styled filled every cell.
    for (std::size_t cell = 0; cell < 70; ++cell) EXPECT_EQ(read.m_keys[cell].m_keyText, written.m_keys[cell].m_keyText);
    EXPECT_EQ(read.m_keys[70].m_keyText, "");  // past the last record
}

TEST(KeyboardTemplate, AnotherVersionOrAShortFileIsRefusedKeepingWhatWasRead)
{
    std::vector<std::uint8_t> bytes = test::WriteTemplate(Styled(0));
    std::vector<std::uint8_t> old = bytes;
    // With its first byte changed, the import fails before touching the keyboard, which keeps its
    // default type and empty keys.
    old[0] = 100;
    CKeyboard keyboard;
    EXPECT_FALSE(ImportTemplate(keyboard, old));
    EXPECT_EQ(keyboard.m_sysType, CKeyboard::kDefaultSysType);
    EXPECT_EQ(keyboard.m_keys[0].m_keyText, "");

    // A half-length buffer fails too, but what was read before the data ran out stays: key 0 has
    // its text and key 119 does not.
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(ImportTemplate(keyboard, bytes));
    EXPECT_EQ(keyboard.m_keys[0].m_keyText, "K0");
    EXPECT_EQ(keyboard.m_keys[119].m_keyText, "");
    EXPECT_FALSE(ImportTemplate(keyboard, {}));

    test::TempDir dir;
    CKeyboard fromFile;
    // A fresh temporary directory guarantees that the file is absent.
    EXPECT_FALSE(ImportTemplateFile(fromFile, RealFileSystem(), dir.File("missing.kpt")));
}

}  // namespace
}  // namespace varnel
