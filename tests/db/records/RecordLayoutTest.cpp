/*
 * Checks that the compiled writer, WriteCompiledLayout instantiated on the kSample table, behaves
 * exactly like WriteLayout walking that same table at run time. SampleKind adapts SampleSource to
 * the layout: it reads numbers and texts by column offset, takes the site from the wide flag and
 * names columns for refusals. WriteSample runs one writer into a fresh buffer and collects the
 * bytes, end position, success and refusal state and the optional trace. ExpectSame compares two
 * such results part by part, for each source case, each buffer length and both tracing modes.
 */
#include "db/records/RecordLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {
namespace {

// A record kind of numbers and texts by index, and a site that is wide or not.
struct SampleSource {
    // Read by ColumnRef offset with no bounds check, so every number column used in the layouts
    // must have an offset below 7.
    std::array<std::int64_t, 7> numbers;
    std::array<std::string_view, 2> texts;
    // The site: SiteOf returns it, and IsWide reads it for the When and WrittenWhen conditions;
    // only the narrow-site case sets it false.
    bool wide = true;
};

struct SampleKind {
    using Source = SampleSource;
    using Target = SampleSource;
    using Site = bool;

    static Site SiteOf(const Source& s) { return s.wide; }
    static std::int64_t Number(const Source& s, ColumnRef c) { return s.numbers[c.offset]; }
    static std::string_view Text(const Source& s, ColumnRef c) { return s.texts[c.offset]; }
    // The setters discard their arguments, since the test calls only the two writers.
    static void SetNumber(const Target&, ColumnRef, std::int64_t) {}
    static void SetText(const Target&, ColumnRef, std::string_view) {}
    // Names a refused field: a number column is N plus its offset, so a refusal on Number(1)
    // reports N1, and every text column reports T.
    static constexpr std::string_view ColumnName(ColumnRef c)
    {
        constexpr std::string_view kNames[] = {"N0", "N1", "N2", "N3", "N4", "N5", "N6"};
        return c.type == ColumnRef::Type::Text ? "T" : kNames[c.offset];
    }
};

using F = LayoutFields<SampleKind>;

constexpr ColumnRef Number(std::uint16_t index) { return LongColumn{index}; }
constexpr ColumnRef Text(std::uint16_t index) { return TextColumn{index, 16}; }

bool IsWide(const bool& wide) { return wide; }
// The computed value named twice. With numbers[0] = 5000 the four-digit decimal of N0 still fits,
// but 2 × 5000 = 10000 needs five digits, so that case is refused under the name twice.
std::int64_t Twice(const SampleSource& s) { return 2 * s.numbers[0]; }
// Custom CSV output: the text | and then the negated numbers[2], e.g. -15 for the third case.
void WriteMarker(const SampleSource& s, RecordFields& f)
{
    f.Text("|");
    f.CsvNumber(-s.numbers[2]);
}

// Fields of both blocks. The last case trips Decimal(3, Number(1)): 1000 passes the five-digit BCD
// field of N1 earlier in kSample, is then refused here, and is still reported as N1.
constexpr LayoutField<SampleKind> kInner[] = {F::Decimal(3, Number(1)), F::CsvEmpty(2), F::Byte(Number(2))};

// Every coding, computed values, conditions, blocks (one of them cut back) and code among them.
constexpr LayoutField<SampleKind> kSample[] = {
    F::Literal("AB"),
    F::Decimal(4, Number(0)),
    F::Decimal(4, "twice", Twice),
    F::Bcd(5, Number(1)),
    F::HexDigit(Number(2)),
    F::HexDigitUpper(Number(2)),
    F::BcdText(6, Text(0)),
    F::RightAligned(6, Text(1)),
    F::BlankDecimal(5, Number(3)),
    F::BlankText(7, Text(1)),
    F::Byte(Number(4)),
    F::Zeros(2),
    F::CsvNumber(Number(2)),
    F::CsvNumber(Number(3)),
    F::CsvNumber(Number(5)),
    F::CsvNumber(Number(6)),
    F::CsvEmpty(3),
    F::Block(kInner).When(IsWide),
    F::Block(kInner).CutBy(2),
    F::CsvCustom(WriteMarker, nullptr),
    F::CsvNumber(Number(1)).WrittenWhen(IsWide),
    F::Decimal(2, Number(2)),
};

struct Written {
    std::vector<std::uint8_t> buffer;
    std::size_t position;
    bool ok;
    bool refused;
    std::string refusedField;
    std::vector<TracedField> trace;
};

template <class Write>
Written WriteSample(std::size_t size, bool traced, Write write)
{
    // Every buffer starts as '#' bytes, so untouched bytes compare equal only if both writers left
    // the same ones alone.
    Written out{std::vector<std::uint8_t>(size, '#'), 0, false, false, {}, {}};
    std::optional<RecordFieldTrace> listening;
    // The listener is made before the RecordFields and lives through the write, collecting into
    // out.trace; untraced runs leave the trace empty.
    if (traced) listening.emplace(out.trace);
    RecordFields fields(out.buffer);
    write(fields);
    out.position = fields.Position();
    out.ok = fields.Ok();
    out.refused = fields.Refused();
    out.refusedField = std::string(fields.RefusedField());
    return out;
}

void ExpectSame(const Written& compiled, const Written& walked, const std::string& where)
{
    EXPECT_EQ(compiled.buffer, walked.buffer) << where;
    EXPECT_EQ(compiled.position, walked.position) << where;
    EXPECT_EQ(compiled.ok, walked.ok) << where;
    EXPECT_EQ(compiled.refused, walked.refused) << where;
    EXPECT_EQ(compiled.refusedField, walked.refusedField) << where;
    // Asserted rather than expected, so on a size mismatch the function returns before the loop
    // indexes past the shorter trace.
    ASSERT_EQ(compiled.trace.size(), walked.trace.size()) << where;
    for (std::size_t i = 0; i < compiled.trace.size(); ++i) {
        EXPECT_EQ(compiled.trace[i].offset, walked.trace[i].offset) << where << ", traced field " << i;
        EXPECT_EQ(compiled.trace[i].size, walked.trace[i].size) << where << ", traced field " << i;
        EXPECT_EQ(compiled.trace[i].name, walked.trace[i].name) << where << ", traced field " << i;
    }
}

TEST(RecordLayout, TheCompiledWriterWritesAndFailsAsTheTableWalkInEveryBufferLength)
{
    const struct {
        const char* what;
        SampleSource source;
        std::string_view refusedField;  // empty where the record is made
    } cases[] = {
        {"every field fits", {{1234, 56, 7, 123, 65, 0, 98765432}, {"4711", "abc"}}, ""},
        {"narrow site", {{1, 2, 3, 4, 5, 6, 7}, {"", "x"}, false}, ""},
        {"long and negative numbers", {{0, 999, 15, 12345, 255, -42, 1234567890123}, {"12a", "abcdef"}}, ""},
        {"the decimal refuses", {{12345, 1, 1, 1, 1, 1, 1}, {"1", "1"}}, "N0"},
        {"the computed value refuses", {{5000, 1, 1, 1, 1, 1, 1}, {"1", "1"}}, "twice"},
        {"the BCD value refuses", {{1, 123456, 1, 1, 1, 1, 1}, {"1", "1"}}, "N1"},
        {"the hex digit refuses", {{1, 1, 16, 1, 1, 1, 1}, {"1", "1"}}, "N2"},
        {"the block's decimal refuses", {{1, 1000, 1, 1, 1, 1, 1}, {"1", "1"}}, "N1"},
    };
    for (const auto& c : cases) {
        // A 256-byte run of the table walk is the reference: its position is the full record
        // length, and its refusal says which field, if any, refuses.
        const Written whole = WriteSample(256, false, [&](RecordFields& f) { WriteLayout<SampleKind>(kSample, c.source, f); });
        ASSERT_EQ(whole.refusedField, c.refusedField) << c.what;
        ASSERT_EQ(whole.ok, c.refusedField.empty()) << c.what;
        // Sizes run from 0 to two bytes past the reference position, e.g. 0 to 82 for an 80-byte
        // record, so every cut point and a roomy buffer are covered; for refused cases the bound
        // is the position the refused write left.
        for (std::size_t size = 0; size <= whole.position + 2; ++size) {
            for (const bool traced : {false, true}) {
                const Written walked =
                    WriteSample(size, traced, [&](RecordFields& f) { WriteLayout<SampleKind>(kSample, c.source, f); });
                const Written compiled =
                    WriteSample(size, traced, [&](RecordFields& f) { WriteCompiledLayout<SampleKind, kSample>(c.source, f); });
                ExpectSame(compiled, walked,
                           std::string(c.what) + " in " + std::to_string(size) + " bytes" + (traced ? ", traced" : ""));
            }
        }
    }
}

}  // namespace
}  // namespace varnel
