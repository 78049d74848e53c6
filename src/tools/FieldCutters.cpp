// The three field cutters of host text lines.
#include "tools/FieldCutters.h"

#include "db/text/DoubleByteText.h"
#include "db/text/TextBytes.h"

#include <algorithm>
#include <cstdint>

namespace varnel {
namespace {

constexpr char kQuote = '"';

// The length of the character at `position`: 1 for every byte below 128 and for a first byte whose
// second is missing, so a walk always moves on.
std::size_t CharLengthAt(std::string_view line, std::size_t position, const CharRule& chars)
{
    if (static_cast<std::uint8_t>(line[position]) < 128) return 1;
    return GetCharLength(line.substr(position), chars) == 2 ? 2 : 1;
}

std::size_t SkipBlanks(std::string_view line, std::size_t position)
{
    while (position < line.size() && line[position] == ' ') ++position;
    return position;
}

bool IsComment(std::string_view line)
{
    return line.starts_with(';') || line.starts_with('*') || line.starts_with("//");
}

bool SeparatesFields(char c, bool commaMode)
{
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte >= 1 && byte <= 31) return byte != '\r' && byte != '\n';
    return commaMode && c == ',';
}

}  // namespace

bool SplitFields(std::string_view line, std::vector<std::string_view>& fields, bool commaMode, const CharRule& chars)
{
    fields.clear();
    line = TextBeforeNul(line);
    if (IsComment(line)) return false;

    std::size_t position = 0;
    std::size_t fieldStart = 0;
    bool quotedField = false;
    bool inQuotes = false;
    // The field's last quote, and whether only blanks follow it: then it closes a quoted field.
    std::size_t lastQuote = 0;
    bool endsInQuote = false;
    const auto openField = [&] {
        position = SkipBlanks(line, position);
        quotedField = inQuotes = position < line.size() && line[position] == kQuote;
        if (quotedField) ++position;
        fieldStart = position;
        endsInQuote = false;
    };
    const auto fieldUpTo = [&](std::size_t end) {
        if (quotedField && endsInQuote) end = lastQuote;
        return line.substr(fieldStart, end - fieldStart);
    };

    openField();
    while (position < line.size()) {
        const char c = line[position];
        if (!inQuotes && SeparatesFields(c, commaMode)) {
            fields.push_back(fieldUpTo(position));
            ++position;
            openField();
            continue;
        }
        const std::size_t length = CharLengthAt(line, position, chars);
        if (length == 1 && c == kQuote) {
            inQuotes = !inQuotes;
            lastQuote = position;
            endsInQuote = true;
        } else if (length != 1 || c != ' ') {
            endsInQuote = false;
        }
        position += length;
    }
    if (const std::string_view last = fieldUpTo(line.size()); !last.empty()) fields.push_back(last);
    return true;
}

std::optional<std::string_view> NextToken(std::string_view& rest, char separator, const CharRule& chars)
{
    rest = TextBeforeNul(rest);
    if (rest.empty()) return std::nullopt;
    std::size_t position = 0;
    bool quoted = false;
    if (rest[0] != separator) {
        position = SkipBlanks(rest, position);
        quoted = position < rest.size() && rest[position] == kQuote;
        if (quoted) ++position;
    }
    const std::size_t start = position;
    const char fieldEnd = quoted ? kQuote : separator;
    while (position < rest.size() && rest[position] != fieldEnd) position += CharLengthAt(rest, position, chars);
    const std::string_view field = rest.substr(start, position - start);
    // After a closing quote, whatever comes before the separator is no part of any field.
    while (quoted && position < rest.size() && rest[position] != separator)
        position += CharLengthAt(rest, position, chars);
    rest = position < rest.size() ? rest.substr(position + 1) : std::string_view{};
    return field;
}

std::string_view GetFixedField(const FixedColumn& column, std::string_view line, const CharRule& chars)
{
    line = TextBeforeNul(line);
    const std::size_t available = line.size() - std::min(column.start, line.size());
    const std::size_t end = column.width > 0 && column.width < available ? column.start + column.width : line.size();
    // The first character boundary at or after the column's start, and the last at or before its end.
    std::size_t start = 0;
    while (start < column.start && start < line.size()) start += CharLengthAt(line, start, chars);
    std::size_t stop = start;
    while (stop < end && stop + CharLengthAt(line, stop, chars) <= end) stop += CharLengthAt(line, stop, chars);
    const std::size_t first = SkipBlanks(line.substr(0, stop), start);
    return line.substr(first, stop - first);
}

}  // namespace varnel
