/*
 * Compares FormatText and IntegerFormat with what the C library's snprintf writes. IntegerFormat
 * is used in two steps: Read parses a format once, and Fill writes the arguments into a string,
 * replacing its contents. Either step can refuse, leaving that format to the C library. Every
 * flag, width, precision and length modifier of the integer conversions is checked, as are the
 * refused formats, embedded zeros, and an IntegerMessage filled repeatedly.
 */
#include "platform/TextFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace varnel {
namespace {

TEST(TextFormat, FillsThePlaceholdersOfShortAndLongFormatsAndTexts)
{
    const std::string longWord(300, 'x');
    const std::string longFormat = std::string(300, '-') + "%d";
    EXPECT_EQ(FormatText("Len = %d.%02.2dmm", 12, 5), "Len = 12.05mm");
    EXPECT_EQ(FormatText("%s!", longWord.c_str()), longWord + "!");  // past the room on the stack
    EXPECT_EQ(FormatText(longFormat, 7), std::string(300, '-') + "7");
    EXPECT_EQ(FormatText(std::string(255, 'a') + "%d", 1), std::string(255, 'a') + "1");  // just past
    // A format that is part of a longer text ends where its view ends.
    const std::string_view part = std::string_view("%d items and more").substr(0, 8);
    // The view is "%d items", eight characters, so " and more" is not read although the literal
    // goes on.
    EXPECT_EQ(FormatText(part, 3), "3 items");
    EXPECT_EQ(FormatText("%s", ""), "");
}

// The format read and filled; none when either is refused.
std::optional<std::string> Filled(std::string_view format, std::span<const PrintfInteger> args)
{
    // Returns nullopt when Read refuses the format or Fill refuses the arguments.
    const std::optional<IntegerFormat> read = IntegerFormat::Read(format);
    std::string text;
    if (!read || !read->Fill(args, text)) return std::nullopt;
    return text;
}

// What the C library writes, for comparison.
template <class Value>
std::string Printed(const std::string& format, Value value)
{
    std::array<char, 128> text{};
    // snprintf returns the length it wrote, or a negative value on error, which is clamped to
    // zero.
    const int size = std::snprintf(text.data(), text.size(), format.c_str(), value);
    return std::string(text.data(), static_cast<std::size_t>(std::max(size, 0)));
}

// Every flag, width and precision of every integer conversion, each in brackets so that padding shows.
std::vector<std::string> IntegerFormats(std::string_view size)
{
    // With 10 flag sets, 3 widths, 5 precisions and 5 letters, this gives 750 formats for each
    // size.
    std::vector<std::string> formats;
    for (const char* flags : {"", "-", "+", " ", "0", "-0", "+0", " +", "- ", "0 "})
        for (const char* width : {"", "1", "7"})
            for (const char* precision : {"", ".", ".0", ".1", ".4"})
                for (const char letter : {'d', 'i', 'u', 'x', 'X'})
                    formats.push_back(std::string("[%") + flags + width + precision + std::string(size) + letter + "]");
    return formats;
}

// Each format is read once and filled again and again into the same string, so every comparison
// also shows that Fill replaces the earlier text rather than adding to it.
template <class Value>
void ExpectAsPrinted(std::string_view size, std::initializer_list<Value> values)
{
    for (const std::string& format : IntegerFormats(size)) {
        const std::optional<IntegerFormat> read = IntegerFormat::Read(format);
        ASSERT_TRUE(read.has_value()) << format;
        std::string text;
        for (const Value value : values) {  // one format filled again and again
            // The argument carries its type, which Fill checks against the format's size.
            const PrintfInteger argument = AsPrintfInteger(value);
            ASSERT_TRUE(read->Fill(std::span(&argument, 1), text)) << format;
            EXPECT_EQ(text, Printed(format, value)) << format << " of " << value;
        }
    }
}

TEST(IntegerFormat, WritesWhatTheCLibraryWritesForEveryFlagWidthPrecisionAndSize)
{
    ExpectAsPrinted<int>("", {0, 1, -1, 7, -42, 12345, INT_MAX, INT_MIN});
    ExpectAsPrinted<unsigned>("", {0u, 9u, 4000000000u, UINT_MAX});
    ExpectAsPrinted<std::uint16_t>("", {0, 65535});  // passed as an int
    ExpectAsPrinted<long>("l", {0L, -5L, 123456789012L, LONG_MAX, LONG_MIN});
    ExpectAsPrinted<long long>("ll", {-1LL, LLONG_MIN});
    ExpectAsPrinted<std::size_t>("z", {0u, 65535u, SIZE_MAX});
    ExpectAsPrinted<int>("h", {-1, 70000, -32768});   // cut to a short
    ExpectAsPrinted<int>("hh", {-1, 300, 127, 128});  // cut to a char
}

TEST(IntegerFormat, LeavesToTheCLibraryWhatItDoesNotCover)
{
    const std::array<PrintfInteger, 1> one{AsPrintfInteger(255)};
    // Refused here: the alternate flag, "*", %c, %o, grouping, %j, a width or precision of four
    // digits, a lone "%" at the end, two conversions for one argument, and %ld given an int.
    for (const char* format : {"%#x", "%5.*d", "%c", "%o", "%'d", "%jd", "%1234d", "%.1234d", "100%", "%d %d", "%ld"})
        EXPECT_FALSE(Filled(format, one).has_value()) << format;
    const std::array<PrintfInteger, 1> wide{AsPrintfInteger(255L)};
    // A long argument does not match a plain %d.
    EXPECT_FALSE(Filled("%d", wide).has_value());
    std::string manyPieces;
    // The loop runs kMostPieces + 1 times, one more piece than Read accepts.
    for (std::size_t piece = 0; piece <= IntegerFormat::kMostPieces; ++piece) manyPieces += "%% ";
    EXPECT_FALSE(IntegerFormat::Read(manyPieces).has_value());
    EXPECT_TRUE(Filled(std::string(IntegerFormat::kMostBytes, '.'), one).has_value());
    // This format is kMostBytes long like the one above, but filling it with 255 would give
    // kMostBytes + 1 bytes.
    EXPECT_FALSE(Filled(std::string(IntegerFormat::kMostBytes - 2, '.') + "%d", one).has_value());  // too long
    // A refused fill leaves the text as it was.
    std::string text = "kept";
    EXPECT_FALSE(IntegerFormat::Read("%d and %d")->Fill(one, text));
    EXPECT_EQ(text, "kept");
}

TEST(IntegerFormat, KeepsTheTextAroundTheConversionsAndStopsAtAZero)
{
    const std::array<PrintfInteger, 3> numbers{AsPrintfInteger(-12), AsPrintfInteger(5), AsPrintfInteger(7u)};
    EXPECT_EQ(Filled("100%% of %d%%", numbers), "100% of -12%");
    // The view's 8 bytes include a zero, and the text stops there as C would, so the second %d is
    // never reached.
    EXPECT_EQ(Filled(std::string_view("a%db\0%dc", 8), numbers), "a-12b");
    // %02.2d writes 5 as "05" and %u writes 7, giving "-12.057".
    EXPECT_EQ(Filled("%d.%02.2d%u", numbers), "-12.057");
    EXPECT_EQ(Filled("no placeholder", numbers), "no placeholder");
    EXPECT_EQ(Filled("", numbers), "");
    EXPECT_FALSE(Filled("%1$d", numbers).has_value());  // a numbered argument: the C library's
}

TEST(IntegerFormat, MessagesFilledAgainAndAgainReadLikeTheirFormattedText)
{
    const IntegerMessage length(17549);  // "Len = %d.%02.2dmm"
    std::string text;
    for (const auto& [whole, hundredths] : {std::pair{12, 5}, std::pair{0, 0}, std::pair{103, 99}}) {
        // The same text is filled on every round; it must match FormatMessage each time.
        length.Fill(text, whole, hundredths);
        EXPECT_EQ(text, FormatMessage(17549, whole, hundredths));
    }
    EXPECT_EQ(text, "Len = 103.99mm");
}

}  // namespace
}  // namespace varnel
