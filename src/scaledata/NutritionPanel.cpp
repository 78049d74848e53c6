/*
 * Builds the nutrition panel text a scale prints for a family, and reads such panels back.
 * BuildNutritionPanel puts Prefix's bytes first, then each line from PanelLines opened by
 * LineStart's marker; for the comma-separated families each line is quoted, and a line that no
 * longer fits in the capacity is dropped. Reading runs the other way. ReadNutritionPanelKey parses
 * the prefix. ReadLines splits the text at line starts, found by a byte scanner or an escape-text
 * scanner, and passes each line with its index to ReadLine, which takes fields at the fixed column
 * offsets PanelLines writes. Labels, widths and offsets on both sides must therefore change
 * together.
 */
#include "scaledata/NutritionPanel.h"

#include "db/text/Bcd.h"
#include "platform/ByteOrder.h"
#include "scaledata/CsvFamilies.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace varnel {
namespace {

// The serving count and size are cut to 4 characters both when written and when read back.
constexpr std::size_t kCutServe = 4;
constexpr std::size_t kCutExtra = 14;
// Padding the 4-character count to 6 fixes where " SERVE SIZE " and the size start: the size sits
// at column 30, and ReadLine trims from 29.
constexpr std::size_t kServeContPadded = 6;
// For family 7: three BCD bytes of the key, a zero byte and a two-byte length.
constexpr std::size_t kFamily7Prefix = 6;

struct PanelLine {
    // Every label is exactly 21 characters, so the values fall at the columns ReadLine reads.
    std::string_view label;  // 21 characters: the values start after it
    std::size_t nutrient;
};
// The nutrient lines after the energy, in the order they are printed.
constexpr std::array<PanelLine, 6> kNutrientLines{{
    {"PROTEIN              ", PanelProtein},
    {"FAT, TOTAL           ", PanelTotalFat},
    {"  - SATURATED        ", PanelSaturatedFat},
    {"CARBOHYDRATE, TOTAL  ", PanelCarbohydrate},
    {"  - SUGARS           ", PanelSugars},
    {"SODIUM               ", PanelSodium},
}};

// Text shorter than `length` is returned whole.
std::string Cut(std::string_view text, std::size_t length) { return std::string(text.substr(0, std::min(text.size(), length))); }
// Cutting first keeps `width - cut.size()` from going below zero: "12" at width 5 gives "   12",
// and "123456" gives "12345".
std::string RightAligned(std::string_view text, std::size_t width)
{
    const std::string cut = Cut(text, width);
    return std::string(width - cut.size(), ' ') + cut;
}
std::string LeftAligned(std::string_view text, std::size_t width)
{
    std::string cut = Cut(text, width);
    return cut.append(width - cut.size(), ' ');
}
// Flag 1 means grams and any other value milligrams. Both units are two characters wide, which
// keeps the columns fixed.
std::string_view UnitText(std::uint8_t flag) { return flag == 1 ? "g " : "mg"; }

// Nutrient numbers count from 1.
const PanelNutrient& NutrientOf(const PanelNutrition& panel, std::size_t number) { return panel.nutrients[number - 1]; }

// "<serve> <unit> <100 g> <unit>" after a 21-character label.
std::string ValuesLine(std::string_view label, const PanelNutrient& nutrient)
{
    // The per-serve value takes columns 21 to 25 and its unit 27 to 28; the per-100 g value takes
    // 30 to 34 and its unit 36 to 37.
    return std::string(label) + RightAligned(nutrient.perServe, 5) + ' ' + std::string(UnitText(nutrient.unitServe)) + ' ' +
           RightAligned(nutrient.per100, 5) + ' ' + std::string(UnitText(nutrient.unit100));
}

// The order of lines is what ReadLine's index relies on: 0 title, 1 serving, 2 header, 3 energy, 4
// to 9 nutrients, 10 the extra line.
std::vector<std::string> PanelLines(const PanelNutrition& panel)
{
    const std::string cont = Cut(panel.serveCont, kCutServe);
    const PanelNutrient& energy = NutrientOf(panel, PanelEnergy);
    std::vector<std::string> lines{
        "        NUTRITIONAL INFORMATION",
        "SERVES/PACK " + cont + std::string(kServeContPadded - cont.size(), ' ') + " SERVE SIZE " +
            Cut(panel.serveSize, kCutServe) + " g",
        "                   QTY/SERVE  QTY/100g",
        "ENERGY               " + RightAligned(energy.perServe, 5) + " kJ " + RightAligned(energy.per100, 5) + " kJ",
    };
    // These six lines become indices 4 to 9, read through the same table.
    for (const PanelLine& line : kNutrientLines) lines.push_back(ValuesLine(line.label, NutrientOf(panel, line.nutrient)));
    // Extra1 is padded to 14 characters and followed by 7 spaces, making a 21-character label like
    // the fixed ones.
    if (!panel.extra1.empty())
        lines.push_back(ValuesLine(LeftAligned(panel.extra1, kCutExtra) + "       ", NutrientOf(panel, PanelExtra)));
    return lines;
}

// For example, key 42 gives "6002000042" for family 0, "60000042" for family 5, and "42,\"" for a
// comma-separated family. Family 7 gets three BCD bytes and three zero bytes; BuildNutritionPanel
// later overwrites bytes 4 and 5 with the length.
std::string Prefix(std::uint16_t family, std::uint32_t key)
{
    if (IsCsvFamily(family)) return std::to_string(key) + ",\"";
    if (family == 3) return {};
    if (family == 7) {
        std::string prefix(kFamily7Prefix, '\0');
        (void)PackBcd(std::span(reinterpret_cast<std::uint8_t*>(prefix.data()), 3), key, 6);
        return prefix;
    }
    std::array<char, 16> digits{};
    std::snprintf(digits.data(), digits.size(), "%06lu", static_cast<unsigned long>(key));
    return (family == 0 ? "6002" : "60") + std::string(digits.data());
}

std::string LineStart(std::uint16_t family, char fontCode)
{
    // The escape is written as literal text, eight characters in all, not as the bytes themselves.
    if (IsCsvFamily(family)) return "\\x0D\\x01";
    if (family == 7) return std::string{'\x0D', '\x01'};
    return std::string{'\x1B', 'C', fontCode};
}

// A line of a quoted field keeps its double quotes doubled.
std::string Quoted(std::string_view line)
{
    std::string out;
    for (const char c : line) {
        out += c;
        if (c == '"') out += '"';
    }
    return out;
}

// Only spaces are stripped, and only at the two ends; an empty or all-blank text gives an empty
// string.
std::string Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The characters of a line at `at`, as far as it goes.
std::string_view Slice(std::string_view line, std::size_t at, std::size_t count)
{
    // Reading past the end of a line yields an empty view rather than calling substr out of range,
    // so a short line leaves its fields empty.
    return at < line.size() ? line.substr(at, count) : std::string_view{};
}

// The fields of one line, by its place in the panel (0 the title); the offsets count from the line's
// text, as PanelLines writes them.
void ReadLine(PanelNutrition& panel, std::size_t index, std::string_view line)
{
    constexpr std::size_t kServeCont = 12, kServeSize = 29, kLongestSize = 9;
    constexpr std::size_t kServe = 21, kServeUnit = 27, kPer100 = 30, kPer100Unit = 36, kValue = 5;
    // Only "m" reads as milligrams (0); any other character, or a column the line lacks, reads as
    // grams (1).
    const auto unitFlag = [&](std::size_t at) -> std::uint8_t { return Slice(line, at, 1) == "m" ? 0 : 1; };
    const auto readValues = [&](PanelNutrient& nutrient) {
        nutrient.perServe = Trimmed(Slice(line, kServe, kValue));
        nutrient.per100 = Trimmed(Slice(line, kPer100, kValue));
        nutrient.unitServe = unitFlag(kServeUnit);
        nutrient.unit100 = unitFlag(kPer100Unit);
    };
    // For example, "SERVES/PACK 4      SERVE SIZE 250 g" gives a count of "4" and a size of "250".
    if (index == 1) {
        panel.serveCont = Trimmed(Slice(line, kServeCont, kCutServe));
        // The size runs to the line's closing " g".
        std::string size = Trimmed(Slice(line, kServeSize, std::string_view::npos));
        if (size.ends_with('g')) size = Trimmed(std::string_view(size).substr(0, size.size() - 1));
        // An empty size, or one longer than 9 characters, leaves the panel's size as it was.
        if (!size.empty() && size.size() <= kLongestSize) panel.serveSize = size;
        return;
    }
    if (index == 3) {
        PanelNutrient& energy = panel.nutrients[PanelEnergy - 1];
        energy.perServe = Trimmed(Slice(line, kServe, kValue));
        energy.per100 = Trimmed(Slice(line, kPer100, kValue));
        return;
    }
    if (index >= 4 && index < 4 + kNutrientLines.size()) return readValues(panel.nutrients[kNutrientLines[index - 4].nutrient - 1]);
    if (index == 4 + kNutrientLines.size()) {
        panel.extra1 = Trimmed(Slice(line, 0, kCutExtra));
        readValues(panel.nutrients[PanelExtra - 1]);
    }
}

// Where the escape "\xHH" stands at `at` of the text, its length (4); else 0.
std::size_t EscapeAt(std::string_view text, std::size_t at)
{
    // The escape needs four characters in the text, and 'x' and the hex digits may be in either
    // case.
    if (at + 4 > text.size() || text[at] != '\\' || (text[at + 1] != 'x' && text[at + 1] != 'X')) return 0;
    return std::isxdigit(static_cast<unsigned char>(text[at + 2])) && std::isxdigit(static_cast<unsigned char>(text[at + 3])) ? 4 : 0;
}

// The length of the line start at `at`: the escape text "\x0D.." and the escape that may follow it.
std::size_t CsvLineStartAt(std::string_view text, std::size_t at)
{
    // For example, "\x0D\x01" gives 8, and a "\x0d" followed by no escape gives 4.
    const bool lineStart = EscapeAt(text, at) != 0 && text[at + 2] == '0' && (text[at + 3] == 'D' || text[at + 3] == 'd');
    return lineStart ? 4 + EscapeAt(text, at + 4) : 0;
}

// The length of the line start at `at`: ESC 'C' and a font code, or the bytes 13 and 1 of family 7.
std::size_t ByteLineStartAt(std::string_view text, std::size_t at)
{
    // ESC 'C' counts 3 bytes with its font code, but only when a byte follows the 'C'.
    if (text[at] == '\x1B' && at + 2 < text.size() && text[at + 1] == 'C') return 3;
    if (text[at] == '\x0D' && at + 1 < text.size() && text[at + 1] == '\x01') return 2;
    return 0;
}

// The panel of the lines' texts, each found after its line start; what comes before the first is no
// line.
PanelNutrition ReadLines(std::string_view text, std::size_t (*lineStartAt)(std::string_view, std::size_t))
{
    // The lines are numbered from 0 in the order they are found, and this number is the index
    // ReadLine dispatches on.
    PanelNutrition panel;
    std::size_t index = 0;
    std::size_t at = 0;
    while (at < text.size() && lineStartAt(text, at) == 0) ++at;
    while (at < text.size()) {
        const std::size_t begin = at + lineStartAt(text, at);
        std::size_t end = begin;
        while (end < text.size() && lineStartAt(text, end) == 0) ++end;
        // A line runs up to the next line start or to the end of the text, so trailing text such
        // as a closing quote and comma stays in the last line, beyond the columns ReadLine reads.
        ReadLine(panel, index++, text.substr(begin, end - begin));
        at = end;
    }
    return panel;
}

// Every character must be a digit, or there is no value; an empty text gives 0.
std::optional<std::uint32_t> ReadDigits(std::string_view text)
{
    std::uint32_t value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

}  // namespace

// For example, 6 bytes for family 7 and 10 for family 0 with a key of up to six digits.
std::size_t NutritionPanelPrefixLength(std::uint16_t family, std::uint32_t key) { return Prefix(family, key).size(); }

std::string BuildNutritionPanel(std::uint16_t family, std::uint32_t key, const PanelNutrition& panel,
                                std::size_t capacity, char fontCode)
{
    std::string out = Prefix(family, key);
    // A prefix that alone exceeds the capacity gives an empty result.
    if (out.size() > capacity) return {};
    const std::string start = LineStart(family, fontCode);
    for (const std::string& line : PanelLines(panel)) {
        const std::string text = start + (IsCsvFamily(family) ? Quoted(line) : line);
        // A line is added only whole, with its start; a line that does not fit is skipped, and
        // later shorter lines may still be added. Since `out` never exceeds the capacity, the
        // subtraction cannot wrap.
        if (text.size() <= capacity - out.size()) out += text;
    }
    // The closing quote and comma are added only when both bytes fit.
    if (IsCsvFamily(family) && capacity - out.size() >= 2) out += "\",";
    if (family == 7) {
        // Padding to an even length happens only when a byte is free. The length stored big-endian
        // at bytes 4 and 5 counts what follows the 6-byte prefix, padding included: a 120-byte
        // panel stores 114.
        if (out.size() % 2 != 0 && out.size() < capacity) out += '\0';
        StoreBe16(reinterpret_cast<std::uint8_t*>(out.data()) + 4, static_cast<std::uint16_t>(out.size() - kFamily7Prefix));
    }
    return out;
}

std::optional<std::uint32_t> ReadNutritionPanelKey(std::uint16_t family, std::span<const std::uint8_t> record)
{
    constexpr std::size_t kKeyDigits = 6;
    // Comma-separated families and family 3 carry no readable key in this form.
    if (IsCsvFamily(family) || family == 3) return std::nullopt;
    if (family == 7) {
        std::uint32_t key = 0;
        // The first three bytes must unpack as six BCD digits, and the record needs the full
        // 6-byte prefix.
        if (record.size() < kFamily7Prefix || !UnpackBcdLong(key, record.first(3), kKeyDigits)) return std::nullopt;
        return key;
    }
    const std::string_view text(reinterpret_cast<const char*>(record.data()), record.size());
    const std::string_view mark = family == 0 ? "6002" : "60";
    // For family 0, a record that opens with "60" but not "6002" gives no key; the six digits must
    // follow the mark.
    if (!text.starts_with(mark) || text.size() < mark.size() + kKeyDigits) return std::nullopt;
    return ReadDigits(text.substr(mark.size(), kKeyDigits));
}

PanelNutrition ReadNutritionPanelLines(std::span<const std::uint8_t> text)
{
    // This reader covers the byte line starts, ESC 'C' and 13 1.
    return ReadLines(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), ByteLineStartAt);
}

std::optional<PanelNutrition> ReadNutritionPanelCsv(std::string_view text)
{
    constexpr std::size_t kShortest = 10;
    // Text of 10 or more characters with no line start still yields a panel, with every field
    // empty.
    if (text.size() < kShortest) return std::nullopt;
    return ReadLines(text, CsvLineStartAt);
}

}  // namespace varnel
