/*
 * Tests the packed BCD helpers, which store two decimal digits per byte in a field of
 * BcdSize(digits) bytes (digits plus one, halved, e.g. 5 digits take 3 bytes). PackBcd and
 * PackBcdShort write a number right-aligned and report whether it fitted. PackBcdText packs text,
 * with non-digits counted as 0. UnpackBcdDigits turns each nibble into a character, and
 * UnpackBcdLong and UnpackBcdShort parse a number back. Each buffer is one byte longer than its
 * field, and that last byte is checked afterwards, so no helper may write past its field. A
 * round-trip test ties packing and unpacking together.
 */
#include "db/text/Bcd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {
namespace {

using Bytes = std::vector<std::uint8_t>;
// Both nibbles of this guard byte are above nine, so it can never be mistaken for a packed digit
// pair.
constexpr std::uint8_t kUntouched = 0xEE;

TEST(PackBcd, PlacesDigitsRightAlignedAndTellsWhetherTheValueFitted)
{
    // Cases with an odd digit count pad the high nibble of the first byte with 0, e.g. 0 in 3
    // digits gives 00 00. When the value is too wide, the low digits are still written and only
    // the result is false: 12345 in 4 digits writes 23 45, and 100 in 2 digits writes 00.
    const struct {
        std::uint32_t value;
        std::size_t digits;
        Bytes bytes;
        bool fitted;
    } cases[] = {
        {12345, 4, {0x23, 0x45}, false},
        {12345, 5, {0x01, 0x23, 0x45}, true},
        {0, 3, {0x00, 0x00}, true},
        {7, 1, {0x07}, true},
        {99, 2, {0x99}, true},
        {100, 2, {0x00}, false},
        {4294967295u, 10, {0x42, 0x94, 0x96, 0x72, 0x95}, true},
        {1, 12, {0, 0, 0, 0, 0, 0x01}, true},
    };
    for (const auto& c : cases) {
        // The extra byte past the field is the guard checked at the end of the loop.
        Bytes out(c.bytes.size() + 1, kUntouched);
        EXPECT_EQ(PackBcd(out, c.value, c.digits), c.fitted) << c.value << "/" << c.digits;
        EXPECT_EQ(Bytes(out.begin(), out.end() - 1), c.bytes) << c.value << "/" << c.digits;
        EXPECT_EQ(out.back(), kUntouched);
    }
}

// Zero digits is refused, and so is a 5-digit field, which needs 3 bytes when only 2 are given;
// neither call may write anything.
TEST(PackBcd, RefusesNoDigitsAndAFieldTooSmall)
{
    Bytes out(2, kUntouched);
    EXPECT_FALSE(PackBcd(out, 5, 0));
    EXPECT_FALSE(PackBcd(out, 5, 5));
    EXPECT_FALSE(PackBcdShort(out, 5, 5));
    EXPECT_EQ(out, Bytes(2, kUntouched));
}

TEST(PackBcdShort, PacksTheWholeRange)
{
    Bytes out(3);
    EXPECT_TRUE(PackBcdShort(out, 65535, 5));
    // 65535 takes 5 digits and therefore 3 bytes, so the unused high nibble of the first byte is
    // 0.
    EXPECT_EQ(out, (Bytes{0x06, 0x55, 0x35}));
}

// Unlike PackBcd, any odd padding nibble here is the low nibble of the last byte: "12345" in 5
// digits ends in 50, and "12" in 3 digits is right-aligned as 012 and gives 01 20.
TEST(PackBcdText, FillsPositionsFromTheLeft)
{
    const struct {
        const char* text;
        std::size_t digits;
        Bytes bytes;
    } cases[] = {
        {"12345", 5, {0x12, 0x34, 0x50}},  // odd count: the last low nibble stays 0
        {"12", 3, {0x01, 0x20}},
        {"9", 4, {0x00, 0x09}},
        {"", 2, {0x00}},
        {"1a", 2, {0x10}},                 // a non-digit counts as 0
        {"123456", 4, {0x12, 0x34}},       // only the first 4 characters are taken
    };
    for (const auto& c : cases) {
        Bytes out(c.bytes.size() + 1, kUntouched);
        EXPECT_TRUE(PackBcdText(out, c.text, c.digits)) << c.text;
        EXPECT_EQ(Bytes(out.begin(), out.end() - 1), c.bytes) << c.text;
        EXPECT_EQ(out.back(), kUntouched);
    }
    Bytes small(1, kUntouched);
    EXPECT_FALSE(PackBcdText(small, "123", 3));
    EXPECT_EQ(small[0], kUntouched);
}

// Every position of the field as a character, then two a byte: what PackBcdText is held to.
Bytes PackedPositions(std::string_view text, std::size_t digits)
{
    // The text is cut at the first of its end, the field width or a 0 byte; when there is no 0
    // byte, find returns npos, which std::min passes over because it is the largest value.
    text = text.substr(0, std::min({text.size(), digits, text.find('\0')}));
    // Pads on the left to the width and adds one "0". E.g. "9" in 4 digits gives "00090", and the
    // pair loop stops at i = 4 because 5 < 5 fails, leaving 00 09. The extra "0" is used only when
    // the width is odd.
    std::string positions = std::string(digits - text.size(), '0') + std::string(text) + "0";
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < positions.size(); i += 2) {
        // Any character outside '0' to '9' counts 0, including bytes from 128 on, where char may
        // be negative.
        const auto value = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
        bytes.push_back(static_cast<std::uint8_t>(value(positions[i]) << 4 | value(positions[i + 1])));
    }
    return bytes;
}

TEST(PackBcdText, EveryTextLengthInEveryWidthPacksItsPositions)
{
    // Digits, characters on either side of them (a byte from 128 on too) and a 0 byte, which ends the text.
    const std::string_view text("9081726354/:\xB0" "7\0" "65", 17);
    // Widths run from 0 to 14, and pieces start either at the digits (0) or at '/' (10). std::min
    // keeps the start within the text, since substr would throw on a start past the end; substr
    // itself shortens lengths that run past the end.
    for (std::size_t digits = 0; digits <= 14; ++digits) {
        for (std::size_t length = 0; length <= text.size(); ++length) {
            for (const std::size_t start : {0u, 10u}) {
                const std::string_view piece = text.substr(std::min(start, text.size()), length);
                Bytes out(BcdSize(digits) + 1, kUntouched);
                // PackBcdText accepts a width of 0 and writes nothing, whereas PackBcd refuses it.
                ASSERT_TRUE(PackBcdText(out, piece, digits));
                EXPECT_EQ(Bytes(out.begin(), out.end() - 1), PackedPositions(piece, digits))
                    << digits << " digits of " << length << " bytes from " << start;
                EXPECT_EQ(out.back(), kUntouched);
            }
        }
    }
}

TEST(UnpackBcdDigits, ReadsEveryNibbleAsACharacter)
{
    EXPECT_EQ(UnpackBcdDigits(Bytes{0x01, 0x23, 0x45}, 5), "12345");
    EXPECT_EQ(UnpackBcdDigits(Bytes{0x01, 0x23, 0x45}, 6), "012345");
    // The nibble A becomes ':', the character ten places after '0', so no nibble is rejected.
    EXPECT_EQ(UnpackBcdDigits(Bytes{0x1A}, 2), "1:");
    EXPECT_EQ(UnpackBcdDigits(Bytes{0x12}, 0), "");
    // Three digits need BcdSize(3) = 2 bytes; with only one byte the result is empty.
    EXPECT_EQ(UnpackBcdDigits(Bytes{0x12}, 3), "");  // needs 2 bytes
}

// The value reaches the output only on success, so it stays at 777 otherwise. Reading stops at a
// nibble above nine, which succeeds if at least one digit was read (1A 23 gives 1) and fails if
// none was (A1). A value above 4294967295 fails, as do a field shorter than its width and a width
// of 0.
TEST(UnpackBcdNumbers, ReadUpToTheFirstNibbleAboveNineAndCheckTheWidth)
{
    const struct {
        Bytes bcd;
        std::size_t digits;
        bool ok;
        std::uint32_t value;
    } longs[] = {
        {{0x01, 0x23, 0x45}, 5, true, 12345},
        {{0x1A, 0x23}, 4, true, 1},
        {{0xA1}, 2, false, 0},
        {{0x42, 0x94, 0x96, 0x72, 0x95}, 10, true, 4294967295u},
        {{0x42, 0x94, 0x96, 0x72, 0x96}, 10, false, 0},
        {{0x12}, 4, false, 0},
        {{0x12}, 0, false, 0},
    };
    for (const auto& c : longs) {
        std::uint32_t value = 777;
        EXPECT_EQ(UnpackBcdLong(value, c.bcd, c.digits), c.ok) << testing::PrintToString(c.bcd);
        EXPECT_EQ(value, c.ok ? c.value : 777u) << testing::PrintToString(c.bcd);
    }

    std::uint16_t shortValue = 7;
    EXPECT_TRUE(UnpackBcdShort(shortValue, Bytes{0x06, 0x55, 0x35}, 5));
    EXPECT_EQ(shortValue, 65535);
    // 65536 does not fit 16 bits, so the call fails and shortValue keeps 65535.
    EXPECT_FALSE(UnpackBcdShort(shortValue, Bytes{0x06, 0x55, 0x36}, 5));
    EXPECT_EQ(shortValue, 65535);
}

TEST(Bcd, PackedValuesUnpackToThemselves)
{
    for (const std::uint32_t value : {0u, 1u, 9u, 10u, 123456u, 999999u, 4000000000u}) {
        for (const std::size_t digits : {std::size_t{7}, std::size_t{8}, std::size_t{10}}) {
            Bytes field(BcdSize(digits));
            // Pairs that do not fit are skipped, e.g. 4000000000 has ten digits and is refused at
            // widths 7 and 8.
            if (!PackBcd(field, value, digits)) continue;
            std::uint32_t back = 0;
            EXPECT_TRUE(UnpackBcdLong(back, field, digits));
            EXPECT_EQ(back, value) << digits;
        }
    }
}

}  // namespace
}  // namespace varnel
