/*
 * Tests the line cutters. SplitFields splits comma or tab lines with quotes, comment lines and
 * two-byte characters, NextToken steps a TokenCursor through a line by a given separator, and
 * GetFixedField cuts fixed columns. Each table case runs under its own rule. Where the line has
 * only single-byte text, the case runs again under the Korean rule, to show both search paths give
 * the same fields.
 */
#include "tools/FieldCutters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace varnel {
namespace {

using Fields = std::vector<std::string_view>;

const CharRule kWestern{};
// Under this rule, in "a\xB0,b" the comma after 0xB0 is part of the character and does not
// separate fields.
const CharRule kKorean{CharRule::LeadBytes::From128, CodePage::Korean};  // any second byte

bool IsSingleByteText(std::string_view line)
{
    // Only lines with no high-bit byte can be rerun under kKorean, because there a high byte would
    // take the following byte with it.
    return std::ranges::none_of(line, [](char c) { return static_cast<unsigned char>(c) >= 128; });
}

TEST(SplitFields, QuotesBlanksSeparatorsAndTwoByteCharacters)
{
    struct Case {
        std::string_view line;
        bool commaMode;
        CharRule chars;
        Fields fields;
    };
    // The first case shows leading blanks skipped, a quoted ", " kept, blanks after the closing
    // quote dropped and a trailing comma adding no field. The control bytes 0x01 and 0x1F separate
    // in comma mode. The NUL ends the line, so "c" is lost. An empty line gives no field, while a
    // lone comma gives one empty field.
    const Case cases[] = {
        {"  \", \" ,x,", true, kWestern, {", ", "x"}},
        {"  \", \" ,x,", false, kWestern, {", \" ,x,"}},
        {"a\tb\t\tc", false, kWestern, {"a", "b", "", "c"}},
        {"a,b", false, kWestern, {"a,b"}},
        {"a\x01" "b\x1F" "c", true, kWestern, {"a", "b", "c"}},
        {"a\rb\nc", true, kWestern, {"a\rb\nc"}},        // CR and LF never separate
        {"\"a\"\"b\",c", true, kWestern, {"a\"\"b", "c"}},  // a doubled quote is no escape
        {"\"a\"b ,c", true, kWestern, {"a\"b ", "c"}},   // the last non-blank is no quote: it stays
        {"\"a\"  ,b", true, kWestern, {"a", "b"}},
        {"\"a\" \"b\",c", true, kWestern, {"a\" \"b", "c"}},  // the field's last quote closes it
        {" a , b ", true, kWestern, {"a ", "b "}},
        {"\"open, to the end", true, kWestern, {"open, to the end"}},
        {"a\xB0,b,c", true, kKorean, {"a\xB0,b", "c"}},  // a second byte that is a comma
        {"\"\xB0\"x\",y", true, kKorean, {"\xB0\"x", "y"}},
        {"a\xFF\x85" "b,c", true, kWestern, {"a\xFF\x85" "b", "c"}},
        {std::string_view("a,b\0,c", 6), true, kWestern, {"a", "b"}},
        {"", true, kWestern, {}},
        {",", true, kWestern, {""}},
    };
    for (const Case& c : cases) {
        // The output starts non-empty to show SplitFields replaces it rather than appending.
        Fields fields{"stale"};
        EXPECT_TRUE(SplitFields(c.line, fields, c.commaMode, c.chars)) << c.line;
        EXPECT_EQ(fields, c.fields) << c.line;
        // Single-byte text is searched a faster way where the rule has no two-byte characters; a rule
        // that has them walks it character by character to the same fields.
        if (IsSingleByteText(c.line)) {
            EXPECT_TRUE(SplitFields(c.line, fields, c.commaMode, kKorean)) << c.line;
            EXPECT_EQ(fields, c.fields) << c.line;
        }
    }
}

TEST(SplitFields, CommentLinesGiveNoField)
{
    // A line that opens with ';', '*' or "//" returns false and leaves no fields, while a single
    // '/' opens an ordinary field.
    for (const std::string_view line : {";a,b", "*a", "//a", "//"}) {
        Fields fields{"stale"};
        EXPECT_FALSE(SplitFields(line, fields, true, kWestern)) << line;
        EXPECT_TRUE(fields.empty());
    }
    Fields fields;
    EXPECT_TRUE(SplitFields("/a", fields, true, kWestern));
    EXPECT_EQ(fields, Fields{"/a"});
}

// Calls NextToken until it yields nothing, and stops after 101 fields so a cursor that fails to
// advance cannot loop forever.
Fields AllTokens(std::string_view line, char separator, const CharRule& chars = kWestern)
{
    Fields fields;
    TokenCursor rest(line);
    while (const auto field = NextToken(rest, separator, chars)) {
        fields.push_back(*field);
        if (fields.size() > 100) break;
    }
    return fields;
}

TEST(NextToken, FieldsOfADelimitedLine)
{
    struct Case {
        std::string_view line;
        char separator;
        CharRule chars;
        Fields fields;
    };
    // A trailing separator adds no field ("a,,b,"), but blanks after it make one empty field ("a,
    // "). Text between a closing quote and the next separator is discarded, and an unclosed quote
    // runs to the end of the line.
    const Case cases[] = {
        {"a,,b,", ',', kWestern, {"a", "", "b"}},
        {"a\t\tb", '\t', kWestern, {"a", "", "b"}},
        {"a,b", '\t', kWestern, {"a,b"}},
        {"  \" x,y\" junk,w", ',', kWestern, {" x,y", "w"}},
        {" a ,b", ',', kWestern, {"a ", "b"}},
        {"\"abc", ',', kWestern, {"abc"}},
        {",", ',', kWestern, {""}},
        {"a,  ", ',', kWestern, {"a", ""}},
        {"\xB0,x,y", ',', kKorean, {"\xB0,x", "y"}},
        {"\"\xB0\"\",y", ',', kKorean, {"\xB0\"", "y"}},
        {std::string_view("a,b\0,c", 6), ',', kWestern, {"a", "b"}},
        {"", ',', kWestern, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AllTokens(c.line, c.separator, c.chars), c.fields) << c.line;
        if (IsSingleByteText(c.line)) {
            EXPECT_EQ(AllTokens(c.line, c.separator, kKorean), c.fields) << c.line;
        }
    }
}

TEST(GetFixedField, ColumnsCutWholeCharactersWithoutLeadingBlanks)
{
    struct Case {
        FixedColumn column;
        std::string_view line;
        std::string_view field;
    };
    // In the cases, the first value is the starting byte and the second the byte count. A count of
    // 0 or one past the end takes the rest of the line, and a start past the end gives an empty
    // field. A column starting on a character's second byte ({2, 2}) skips that byte and begins at
    // "C".
    const Case cases[] = {
        {{0, 4}, "  AB  CD", "AB"},
        {{4, 0}, "  AB  CD", "CD"},
        {{4, 100}, "  AB  CD", "CD"},
        {{10, 2}, "  AB  CD", ""},
        {{0, 2}, "A\xB0\xA1" "C", "A"},  // the column's end would split the character
        {{0, 3}, "A\xB0\xA1" "C", "A\xB0\xA1"},
        {{2, 2}, "A\xB0\xA1" "C", "C"},  // nor does a column start inside one
        {{0, 9}, std::string_view("AB\0CD", 5), "AB"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetFixedField(c.column, c.line, kKorean), c.field) << c.line;
}

}  // namespace
}  // namespace varnel
