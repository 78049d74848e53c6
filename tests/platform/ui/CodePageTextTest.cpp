/*
 * Checks the two directions between a code page's stored bytes and the QString shown on screen:
 * ToDisplayText decodes and FromDisplayText encodes, and each case must convert correctly in both.
 * ASCII bytes pass unchanged in every code page. What one side cannot hold becomes a single "?"
 * per character.
 */
#include "platform/ui/CodePageText.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

// One pairing of a code page, its stored bytes and the matching UTF-16 text.
struct CodePageCase {
    CodePage codePage;
    std::string bytes;
    const char16_t* text;
};

TEST(CodePageTextTest, StoreBytesAndScreenTextBothWays)
{
    const CodePageCase cases[] = {
        {CodePage::Western, "Caf\xE9 \x80" "5", u"Café €5"},
        {CodePage::Thai, "\xA1\xD2\xE1\xBF", u"กาแฟ"},
        {CodePage::SimplifiedChinese, "\xC5\xA3\xC8\xE2", u"牛肉"},
        {CodePage::TraditionalChinese, "\xA4\xFB\xA6\xD7", u"牛肉"},
        {CodePage::Korean, "\xBC\xD2\xB0\xED\xB1\xE2", u"소고기"},
    };
    for (const CodePageCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // Casting the code page to int lets a failure name the code page.
        EXPECT_EQ(ToDisplayText(c.bytes, c.codePage), text) << static_cast<int>(c.codePage);
        EXPECT_EQ(FromDisplayText(text, c.codePage), c.bytes) << static_cast<int>(c.codePage);
    }
}

TEST(CodePageTextTest, AsciiBytesShowAsThemselvesInEveryCodePage)
{
    std::string bytes;
    QString text;
    // The bytes 0 to 127, the zero included, are each appended as one character.
    for (int byte = 0; byte < 0x80; ++byte) {
        bytes.push_back(static_cast<char>(byte));
        text.append(QChar(byte));
    }
    for (const CodePage codePage : {CodePage::Western, CodePage::Thai, CodePage::SimplifiedChinese,
                                    CodePage::TraditionalChinese, CodePage::Korean}) {
        EXPECT_EQ(ToDisplayText(bytes, codePage), text) << static_cast<int>(codePage);
        EXPECT_EQ(FromDisplayText(text, codePage), bytes) << static_cast<int>(codePage);
    }
    // One byte past ASCII still goes through the code page.
    EXPECT_EQ(ToDisplayText("PLU \x80", CodePage::Western), QString::fromUtf16(u"PLU €"));
}

TEST(CodePageTextTest, WhatTheOtherSideCannotHoldBecomesAQuestionMark)
{
    // One mark per character: a cut double-byte character, a character outside the code page, and a
    // character outside the basic plane.
    EXPECT_EQ(ToDisplayText("ab\xC5", CodePage::SimplifiedChinese), "ab?");
    EXPECT_EQ(FromDisplayText(QString::fromUtf16(u"a牛b"), CodePage::Western), "a?b");
    // The emoji takes two UTF-16 units but still becomes a single "?".
    EXPECT_EQ(FromDisplayText(QString::fromUtf16(u"a\U0001F600b"), CodePage::Western), "a?b");
    EXPECT_EQ(ToDisplayText("", CodePage::Western), "");
}

}  // namespace
}  // namespace varnel
