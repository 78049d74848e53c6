/*
 * Turns a delimited header line or a fixed field list into the ordered column plan an import reads
 * by, and parses single lines and cells. Both builders stop at the description column, so it is
 * always last, which HasDescription relies on. IsImportableLine screens a line before it is split.
 * ReadLeadingNumber reads keys and zones, and DecimalFieldText turns a decimal cell into a digit
 * string with the decimals implied.
 */
#include "tools/TextImportColumns.h"

#include "db/store/ObjDBTable.h"
#include "tools/FieldCutters.h"

#include <algorithm>
#include <utility>

namespace varnel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDescriptionColumn(std::string_view name)
{
    return name == "Font1" || name == "FontType1" || name == "Desc1";
}

}  // namespace

bool ImportColumns::HasDescription() const
{
    // Both builders break right after pushing the description column, so checking only the last
    // column is enough.
    return !columns.empty() && columns.back().kind == ImportColumn::Kind::Description;
}

std::optional<ImportColumns> ReadHeaderColumns(std::string_view line, char separator, CObjDBTable& table,
                                               const CharRule& chars)
{
    ImportColumns result;
    TokenCursor rest(line);
    bool first = true;
    while (const std::optional<std::string_view> name = NextToken(rest, separator, chars)) {
        // "Cmd" counts as the operation column only as the first token. Later it must match a
        // field or the header fails.
        const bool atStart = std::exchange(first, false);
        if (atStart && *name == "Cmd") {
            result.columns.push_back({ImportColumn::Kind::Operation, nullptr, {}});
        } else if (*name == "PriceZone") {
            result.columns.push_back({ImportColumn::Kind::PriceZone, nullptr, {}});
        } else if (const DBFieldDef* field = table.FindField(*name)) {
            result.columns.push_back({ImportColumn::Kind::Field, field, {}});
        } else if (IsDescriptionColumn(*name)) {
            std::string_view descName = *name;
            // After "Font1", the next token names the description column itself. For example,
            // "Font1,FontType1" sets both fonts and styles. A missing token reads as empty, which
            // gives fonts without styles.
            if (descName == "Font1") {
                result.descFonts = true;
                descName = NextToken(rest, separator, chars).value_or("");
            }
            result.descStyles = descName == "FontType1";
            result.columns.push_back({ImportColumn::Kind::Description, nullptr, {}});
            // Tokens after the description are not checked, since the description takes the rest
            // of the line.
            break;
        } else {
            return std::nullopt;
        }
    }
    // The key column must follow the operation column.
    const std::size_t keyAt = result.HasOperation() ? 1 : 0;
    // For example, "Cmd,PriceZone,..." fails because column 1 is a price zone, not the key field.
    // A header of "Cmd" alone also fails.
    if (result.columns.size() <= keyAt || result.columns[keyAt].kind != ImportColumn::Kind::Field) return std::nullopt;
    return result;
}

ImportColumns ColumnsOfFieldList(const FieldList& list)
{
    ImportColumns result;
    for (const CFieldListEntry& entry : list) {
        const FixedColumn fixed{entry.m_offset, entry.m_width};
        if (entry.IsPriceZone()) {
            result.columns.push_back({ImportColumn::Kind::PriceZone, nullptr, fixed});
        } else if (entry.m_type == kDescBlockType) {
            result.descFonts = true;
            result.columns.push_back({ImportColumn::Kind::Description, nullptr, fixed});
            break;
        } else {
            result.columns.push_back({ImportColumn::Kind::Field, entry.m_source, fixed});
        }
    }
    return result;
}

bool IsImportableLine(std::string_view line, char separator, bool hasOperation, bool deletions)
{
    if (hasOperation) {
        const std::size_t at = line.find(separator);
        // With an operation column, the line needs a separator and then, after any spaces, a
        // digit. "A, 12" passes; "A,x" fails.
        if (at == std::string_view::npos) return false;
        const std::size_t digit = line.find_first_not_of(' ', at + 1);
        return digit != std::string_view::npos && IsDigit(line[digit]);
    }
    // Deletions without an operation column need a digit key first. Other lines only need one
    // separator.
    if (deletions) return !line.empty() && IsDigit(line.front());
    return line.find(separator) != std::string_view::npos;
}

std::optional<long long> ReadLeadingNumber(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (IsBlank(text[at]) || text[at] == '\n' || text[at] == '\r')) ++at;
    // A sign is skipped either way, but only '-' negates. "  -42x" gives -42; a lone "+" gives no
    // number.
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    if (at == text.size() || !IsDigit(text[at])) return std::nullopt;
    // Each step clamps at 2^40, so a 30-digit key reads as 1099511627776. Ten times the limit plus
    // nine still fits in long long.
    constexpr long long kLimit = 1LL << 40;  // far beyond any key or zone, and no overflow
    long long value = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) value = std::min(value * 10 + (text[at] - '0'), kLimit);
    return negative ? -value : value;
}

std::optional<std::string> DecimalFieldText(std::string_view text, std::uint16_t decimals)
{
    // Leading non-digits are skipped. For example, "$12.5" with 2 decimals gives "12" and "5",
    // padded to "1250". A '-' right before the first digit keeps the sign: "-3" gives "-300".
    const std::size_t start = std::ranges::find_if(text, IsDigit) - text.begin();
    if (start == text.size()) return std::nullopt;
    std::string number = start > 0 && text[start - 1] == '-' ? "-" : "";
    std::size_t at = start;
    while (at < text.size() && IsDigit(text[at])) number += text[at++];
    std::string fraction;
    if (at < text.size() && text[at] == '.')
        for (++at; at < text.size() && IsDigit(text[at]); ++at) fraction += text[at];
    // Only spaces or tabs may follow the number, so "12.5kg" gives no value.
    if (!std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), IsBlank)) return std::nullopt;
    // Surplus decimals are dropped only when they are zeros. "1.2500" with 2 decimals gives "125",
    // but "1.255" gives no value.
    if (fraction.size() > decimals) {
        if (fraction.find_first_not_of('0', decimals) != std::string::npos) return std::nullopt;
        fraction.resize(decimals);
    }
    fraction.resize(decimals, '0');
    return number + fraction;
}

}  // namespace varnel
