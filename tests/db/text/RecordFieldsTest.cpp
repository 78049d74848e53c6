/*
 * Checks RecordFields, which writes a record's fields into a buffer the caller gives: fixed-width
 * decimal and blank-padded numbers, BCD, comma-separated numbers and empty fields, text and single
 * bytes, with a position that can move back. A field that cannot carry its value refuses the
 * record by name, and one past the buffer end fails it; either way later fields write nothing. A
 * RecordFieldTrace in scope collects each field's name, offset and size.
 */
#include "db/text/RecordFields.h"

#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace varnel {
namespace {

constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

std::string Written(const RecordFields& fields)
{
    // The bytes written so far, as a string for comparison.
    const std::span<const std::uint8_t> bytes = fields.Written();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// What printf makes of the value in `width` characters: the reference the fixed-width fields are held to.
std::string Printed(const char* format, std::size_t width, std::int64_t value)
{
    std::array<char, 48> text{};
    // The width goes in as the int that '*' takes, and the buffer holds a 20-digit field with room
    // to spare.
    std::snprintf(text.data(), text.size(), format, static_cast<int>(width), value);
    return text.data();
}

TEST(RecordFields, DecimalAndBlankPaddedFieldsWriteEveryValueThatFitsAsPrintfWould)
{
    const std::int64_t values[] = {0, 1, 9, 10, 42, 99, 100, 1234, 9999, 10000, 123456, 999999, 4294967295,
                                   kInt64Max};
    for (std::size_t width = 1; width <= 20; ++width) {
        for (const std::int64_t value : values) {
            // Values wider than the field are skipped here, as such fields refuse the record.
            if (std::to_string(value).size() > width) continue;
            std::array<std::uint8_t, 24> buffer{};
            RecordFields fields(buffer);
            fields.Decimal("field", value, width);
            EXPECT_EQ(Written(fields), Printed("%0*" PRId64, width, value)) << value << " in " << width;
            // Writes over the same buffer from its start; Written() gives only this object's
            // bytes.
            RecordFields blank(buffer);
            blank.BlankPadded("field", value, width);
            EXPECT_EQ(Written(blank), Printed("%*" PRId64, width, value)) << value << " in " << width;
        }
    }
}

TEST(RecordFields, AFixedWidthFieldRefusesTheRecordForAValueItCannotCarry)
{
    const struct {
        std::int64_t value;
        std::size_t width;
    } cases[] = {{10, 1}, {100, 2}, {1000000, 6}, {-1, 6}, {kInt64Min, 19}, {5, 0}};
    for (const auto& c : cases) {
        std::array<std::uint8_t, 24> buffer{};
        RecordFields fields(buffer);
        fields.Text("AB");
        fields.Decimal("Price", c.value, c.width);
        fields.Text("CD");
        EXPECT_TRUE(fields.Refused()) << c.value << " in " << c.width;
        EXPECT_EQ(fields.RefusedField(), "Price");
        // "CD" after the refused field is dropped.
        EXPECT_EQ(Written(fields), "AB") << "nothing after the refused field is written";
    }
}

TEST(RecordFields, CommaFieldsWriteAnyValueWithItsSignAndAnEmptyFieldAsAComma)
{
    std::vector<std::int64_t> values = {0, 7, 65535, 4294967295, -1, -10, -2147483648, kInt64Max, kInt64Min};
    // Each count of digits at both of its ends.
    for (std::int64_t power = 10;; power *= 10) {
        values.push_back(power - 1);
        values.push_back(power);
        if (power > kInt64Max / 10) break;
    }
    std::array<std::uint8_t, 1024> buffer{};
    RecordFields fields(buffer);
    std::string expected;
    for (const std::int64_t value : values) {
        fields.CsvNumber(value);
        fields.CsvEmpty(2);
        // CsvEmpty(2) writes two commas, so each value is followed by its own comma and two more.
        expected += std::to_string(value) + ",,,";
    }
    EXPECT_EQ(Written(fields), expected);
}

TEST(RecordFields, ACommaFieldWritesItsDigitsAndCommaAndNoByteAfterThem)
{
    // Zeros inside and at the end of each count of digits, and a sweep through the values below 10^8.
    std::vector<std::int64_t> values = {10, 305, 4006, 50007, 600008, 7000009, 80000000, 10203040, 100000001};
    // Every value up to 100000, then steps of 99991 up to 10^8.
    for (std::int64_t value = 0; value < 100'000'000; value += value < 100'000 ? 1 : 99'991) values.push_back(value);
    for (const std::int64_t value : values) {
        std::array<std::uint8_t, 16> buffer{};
        // Any byte written past the comma would replace a '#' and show.
        buffer.fill('#');
        RecordFields fields(buffer);
        fields.CsvNumber(value);
        const std::string field = std::to_string(value) + ",";
        ASSERT_EQ(std::string(buffer.begin(), buffer.end()), field + std::string(buffer.size() - field.size(), '#'))
            << value;
        // A buffer of exactly the field's length shows that no spare byte is needed.
        std::vector<std::uint8_t> exact(field.size());
        RecordFields fitting(exact);
        fitting.CsvNumber(value);
        ASSERT_EQ(Written(fitting), field) << value << " in a buffer of its length";
    }
}

TEST(RecordFields, AFieldPastTheBufferEndFailsTheRecordWithoutWritingPartOfIt)
{
    for (const std::int64_t value : {5, 12345, -12345}) {
        std::array<std::uint8_t, 5> buffer{};
        RecordFields fields(buffer);
        // A view with no bytes writes nothing and does not fail.
        fields.Text(std::string_view{});  // no bytes behind it at all
        fields.Text("abc");
        fields.CsvNumber(value);
        // "abc" takes 3 of the 5 bytes; "5," fits the other 2, while "12345," needs 6 and
        // "-12345," 7.
        const bool fits = value == 5;
        EXPECT_EQ(fields.Ok(), fits) << value;
        EXPECT_EQ(Written(fields), fits ? "abc5," : "abc") << value;
    }
}

// A few fields of each kind, one cut back and written over, as a record builder writes them.
void WriteSample(RecordFields& fields)
{
    fields.Text("AB");
    fields.Decimal("PLU number", 123, 6);
    fields.Bcd("Price", 4567, 5);
    fields.CsvNumber(12345);
    fields.CsvEmpty(2);
    // Cuts back the two empty fields' commas, so Byte(7) writes over the first of them.
    fields.MoveBackTo(fields.Position() - 2);
    fields.Byte(7);
}

TEST(RecordFields, ATraceNamesEachFieldWhereItStandsAndChangesNoByte)
{
    std::array<std::uint8_t, 32> plain{};
    RecordFields untraced(plain);
    WriteSample(untraced);

    std::vector<TracedField> trace;
    std::array<std::uint8_t, 32> traced{};
    {
        const RecordFieldTrace listening(trace);
        RecordFields fields(traced);
        WriteSample(fields);
        EXPECT_EQ(Written(fields), Written(untraced));
        // 100 does not fit in 2 digits, so the record is refused and the byte after adds nothing.
        fields.Decimal("Weight", 100, 2);
        EXPECT_EQ(fields.RefusedField(), "Weight");
        fields.Byte(8);
        EXPECT_EQ(Written(fields), Written(untraced)) << "nothing is written after the refusal";
    }
    // The byte written over the cut is entry 5, so the refused Weight field and the byte after it
    // add no entry.
    ASSERT_EQ(trace.size(), 6u);
    EXPECT_EQ(trace[1].name, "PLU number");
    // "AB" takes offsets 0 and 1; 5 BCD digits take 3 bytes.
    EXPECT_EQ(trace[1].offset, 2u);
    EXPECT_EQ(trace[1].size, 6u);
    EXPECT_EQ(trace[2].name, "Price");
    EXPECT_EQ(trace[2].size, 3u);
    // 2 + 6 + 3 + 6 = 17: the comma number's 6 bytes end where the cut begins.
    EXPECT_EQ(trace[5].offset, 17u) << "the byte written over the cut stands where the cut began";

    // Built after the trace has gone out of scope.
    RecordFields after(traced);
    after.Byte(1);
    EXPECT_EQ(trace.size(), 6u) << "a record built once the trace is gone is not traced";
}

}  // namespace
}  // namespace varnel
