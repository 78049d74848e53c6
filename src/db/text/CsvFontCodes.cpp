// The quoted-text font maps as tables, one pair of tables (code to number, number to code) per case.
#include "db/text/CsvFontCodes.h"

#include "db/text/ScaleFontCodes.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>

namespace varnel {
namespace {

// One row of a map, a font code character and its font number; every lookup scans rows in order
// and takes the first match.
struct CodeFont {
    char code;
    std::uint8_t font;
};

// The tables of one case: codes to numbers with the number an unlisted code gets, and numbers back
// to codes.
struct CsvFontMap {
    std::span<const CodeFont> toFont;
    std::uint8_t defaultFont;
    std::span<const CodeFont> toCode;  // every number not listed gives '0'
};

// Number 6 has no row in the reverse table, so it reads back as '0' only through the default code.
constexpr CodeFont kDoubleByteToFont[] = {{'0', 6}, {'1', 14}, {'2', 15}, {'3', 5}, {'4', 12}, {'5', 10}, {'6', 251}};
constexpr CodeFont kDoubleByteToCode[] = {{'3', 5}, {'5', 10}, {'4', 12}, {'1', 14}, {'2', 15}, {'6', 251}};

// Codes '0' and '7' both give 3, which the reverse table leaves out, so 3 reads back as the
// default '0'.
constexpr CodeFont kKoreanToFont[] = {{'0', 3},   {'1', 8},   {'2', 13}, {'3', 240}, {'4', 241}, {'5', 242},
                                      {'6', 243}, {'7', 3},   {'E', 27}, {'F', 29},  {'G', 1},   {'H', 26},
                                      {'I', 10},  {'J', 36},  {'K', 37}, {'L', 5},   {'M', 6},   {'N', 14},
                                      {'O', 15}};
constexpr CodeFont kKoreanToCode[] = {{'G', 1},  {'L', 5},  {'M', 6},  {'1', 8},  {'I', 10},  {'2', 13},
                                      {'N', 14}, {'O', 15}, {'H', 26}, {'E', 27}, {'F', 29},  {'J', 36},
                                      {'K', 37}, {'3', 240}, {'4', 241}, {'5', 242}, {'6', 243}};

// Codes '0' and '7' give 39, the default font, which has no reverse row either and reads back as
// '0'.
constexpr CodeFont kAustraliaToFont[] = {{'0', 39}, {'1', 40}, {'2', 36}, {'3', 41}, {'4', 42}, {'5', 43},
                                         {'6', 1},  {'7', 39}, {'E', 27}, {'F', 29}, {'G', 44}};
constexpr CodeFont kAustraliaToCode[] = {{'6', 1},  {'E', 27}, {'F', 29}, {'2', 36}, {'1', 40},
                                         {'3', 41}, {'4', 42}, {'5', 43}, {'G', 44}};

// Looked up with the folded code (FoldNutritionFontCode).
constexpr CodeFont kNutritionToFont[] = {{'0', 1},   {'1', 3},   {'2', 8},  {'3', 13}, {'4', 240}, {'5', 241},
                                         {'6', 242}, {'F', 29},  {'G', 1},  {'H', 26}, {'I', 10},  {'J', 38},
                                         {'K', 39}};
constexpr CodeFont kNutritionToCode[] = {{'1', 3},   {'2', 8},   {'I', 10},  {'3', 13},  {'H', 26}, {'E', 27},
                                         {'F', 29},  {'J', 38},  {'K', 39},  {'4', 240}, {'5', 241}, {'6', 242},
                                         {'7', 243}};

// The Korean table without codes 'L' to 'O'; any code not listed gets the default 3.
constexpr CodeFont kOtherToFont[] = {{'0', 3},   {'1', 8},  {'2', 13}, {'3', 240}, {'4', 241}, {'5', 242},
                                     {'6', 243}, {'7', 3},  {'E', 27}, {'F', 29},  {'G', 1},   {'H', 26},
                                     {'I', 10},  {'J', 36}, {'K', 37}};
constexpr CodeFont kOtherToCode[] = {{'G', 1},  {'1', 8},  {'I', 10}, {'2', 13},  {'H', 26},  {'E', 27},
                                     {'F', 29}, {'J', 36}, {'K', 37}, {'3', 240}, {'4', 241}, {'5', 242},
                                     {'6', 243}};

// The Alt maps of the other cases; code '1' and number 40 depend on the default scale family.
constexpr CodeFont kAltToFont[] = {{'2', 13}, {'3', 240}, {'4', 241}, {'5', 242}, {'6', 243}, {'E', 42},
                                   {'F', 45}, {'G', 1},   {'H', 40},  {'I', 10},  {'J', 43},  {'K', 44}};
// No row holds 40 here, so a reverse lookup finds 40 only through the family rows searched before
// this table.
constexpr CodeFont kAltToCode[] = {{'G', 1},  {'1', 8},  {'I', 10}, {'2', 13}, {'E', 42},  {'J', 43},  {'K', 44},
                                   {'F', 45}, {'3', 240}, {'4', 241}, {'5', 242}, {'6', 243}};
// With family 0, code '1' gives 40 and 40 reads back as '1'.
constexpr CodeFont kAltFamily0[] = {{'1', 40}};
// In the other families '1' gives 8 and 40 reads back as 'H', since these rows are searched before
// kAltToFont and kAltToCode.
constexpr CodeFont kAltOtherFamilies[] = {{'1', 8}, {'H', 40}};

// The fonts of unlisted codes; the double-byte and Australian values equal their tables' '0' rows.
constexpr std::uint8_t kDoubleByteDefaultFont = 6;
constexpr std::uint8_t kAustraliaDefaultFont = 39;
constexpr std::uint8_t kDefaultFont = 3;
// The code that any number missing from a reverse table becomes.
constexpr char kDefaultCode = '0';

// The enumerators' values 0 to 4 index kFontsByCase, so adding one means raising kFontCases to
// match.
enum class CsvFontCase { DoubleByte, Korean, Australia, Nutrition, Other };

constexpr std::size_t kFontCases = 5;

// The first test that holds picks the case: a double-byte market is DoubleByte even with
// koreanFontMode set, and Australia wins over ausNzNutrition.
CsvFontCase CaseOf(const TextRules& rules)
{
    if (rules.IsDoubleByteMarket()) return CsvFontCase::DoubleByte;
    if (rules.koreanFontMode) return CsvFontCase::Korean;
    if (rules.market == MarketAustralia) return CsvFontCase::Australia;
    if (rules.ausNzNutrition) return CsvFontCase::Nutrition;
    return CsvFontCase::Other;
}

// Other, and any value outside the enumerators, falls through to the Other tables; constexpr so
// that kFontsByCase is built at compile time.
constexpr CsvFontMap MapOf(CsvFontCase fontCase)
{
    switch (fontCase) {
    case CsvFontCase::DoubleByte: return {kDoubleByteToFont, kDoubleByteDefaultFont, kDoubleByteToCode};
    case CsvFontCase::Korean: return {kKoreanToFont, kDefaultFont, kKoreanToCode};
    case CsvFontCase::Australia: return {kAustraliaToFont, kAustraliaDefaultFont, kAustraliaToCode};
    case CsvFontCase::Nutrition: return {kNutritionToFont, kDefaultFont, kNutritionToCode};
    case CsvFontCase::Other: break;
    }
    return {kOtherToFont, kDefaultFont, kOtherToCode};
}

using Tables = std::initializer_list<std::span<const CodeFont>>;

// Tables are searched in the order given and the first row with the code wins, so earlier tables
// override later ones.
constexpr std::optional<std::uint8_t> FindFont(Tables tables, char code)
{
    for (std::span<const CodeFont> table : tables)
        for (const CodeFont& entry : table)
            if (entry.code == code) return entry.font;
    return std::nullopt;
}

// The same first-match search from number to code, made at run time on each call.
std::optional<char> FindCode(Tables tables, std::uint8_t font)
{
    for (std::span<const CodeFont> table : tables)
        for (const CodeFont& entry : table)
            if (entry.font == font) return entry.code;
    return std::nullopt;
}

// A defaultScaleFamily above 0 picks kAltOtherFamilies; 0 picks kAltFamily0.
std::span<const CodeFont> AltFamilyEntries(const TextRules& rules)
{
    return rules.defaultScaleFamily > 0 ? std::span<const CodeFont>(kAltOtherFamilies) : kAltFamily0;
}

// The font number of every code, looked up in the tables when the program is built: a description's
// text asks for one at each font change of every PLU record. The nutrition layout's table is read
// with the code as it stands, its folding already made.
constexpr CsvFontsByCode FontsOf(Tables tables, std::uint8_t defaultFont, bool foldNutrition = false)
{
    CsvFontsByCode fonts{};
    for (std::size_t code = 0; code < fonts.size(); ++code) {
        const char lookedUp = foldNutrition ? FoldNutritionFontCode(static_cast<char>(code)) : static_cast<char>(code);
        // A code listed in no table takes the case's default, for example 3 in the Korean case.
        fonts[code] = FindFont(tables, lookedUp).value_or(defaultFont);
    }
    return fonts;
}

// One row per case, indexed by the enum's value; only the Nutrition row folds codes before the
// lookup.
constexpr auto kFontsByCase = [] {
    std::array<CsvFontsByCode, kFontCases> fonts{};
    for (std::size_t fontCase = 0; fontCase < kFontCases; ++fontCase) {
        const CsvFontMap map = MapOf(static_cast<CsvFontCase>(fontCase));
        fonts[fontCase] =
            FontsOf({map.toFont}, map.defaultFont, static_cast<CsvFontCase>(fontCase) == CsvFontCase::Nutrition);
    }
    return fonts;
}();
// The family rows come first, so their '1' entry is found before anything in kAltToFont.
constexpr CsvFontsByCode kAltFamily0Fonts = FontsOf({kAltFamily0, kAltToFont}, kDefaultFont);
constexpr CsvFontsByCode kAltOtherFamilyFonts = FontsOf({kAltOtherFamilies, kAltToFont}, kDefaultFont);

// Returns a reference into a table built at compile time, valid for the program's whole run.
const CsvFontsByCode& PlainFonts(const TextRules& rules) { return kFontsByCase[static_cast<std::size_t>(CaseOf(rules))]; }

const CsvFontsByCode& AltFonts(const TextRules& rules)
{
    // Only the Other case has Alt maps; every other case gets its plain table for an Alt request.
    if (CaseOf(rules) != CsvFontCase::Other) return PlainFonts(rules);
    return rules.defaultScaleFamily > 0 ? kAltOtherFamilyFonts : kAltFamily0Fonts;
}

}  // namespace

const CsvFontsByCode& CsvFontsOf(const TextRules& rules, std::uint16_t family)
{
    // UsesAltCsvFonts decides, per family, between the Alt and the plain table.
    return UsesAltCsvFonts(rules, family) ? AltFonts(rules) : PlainFonts(rules);
}

char CsvFontToFontCode(const TextRules& rules, std::uint8_t font)
{
    // Reverse lookup in the case's toCode table: in the Australian case 41 gives '3', and 39 gives
    // '0' by default.
    return FindCode({MapOf(CaseOf(rules)).toCode}, font).value_or(kDefaultCode);
}

char CsvFontToFontCodeAlt(const TextRules& rules, std::uint8_t font)
{
    if (CaseOf(rules) != CsvFontCase::Other) return CsvFontToFontCode(rules, font);
    // Family rows first, then kAltToCode: 40 gives '1' when defaultScaleFamily is 0 and 'H'
    // otherwise, and an unlisted number gives '0'.
    return FindCode({AltFamilyEntries(rules), kAltToCode}, font).value_or(kDefaultCode);
}

}  // namespace varnel
