// The three field cutters of host text lines.
#include "tools/FieldCutters.h"

#include "db/text/DoubleByteText.h"
#include "db/text/TextBytes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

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

// Where the rule has two-byte characters: steps over whole characters from `position` to the next
// `target`; the text's size where there is none.
std::size_t WalkToChar(std::string_view text, std::size_t position, char target, const CharRule& chars)
{
    while (position < text.size() && text[position] != target) position += CharLengthAt(text, position, chars);
    return position;
}

// The position of the next `target` character at or after `position`, stepping over whole
// characters; the text's size where there is none. Where the rule has no two-byte characters every
// byte is one, and the search runs over the bytes at once.
inline std::size_t FindChar(std::string_view text, std::size_t position, char target, const CharRule& chars)
{
    if (HasTwoByteChars(chars)) return WalkToChar(text, position, target, chars);
    if (position < text.size() && text[position] == target) return position;  // often so, as after a quote
    const void* found = std::memchr(text.data() + position, target, text.size() - position);
    return found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : text.size();
}

bool IsComment(std::string_view line)
{
    return line.starts_with(';') || line.starts_with('*') || line.starts_with("//");
}

constexpr bool SeparatesFields(char c, bool commaMode)
{
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte >= 1 && byte <= 31) return byte != '\r' && byte != '\n';
    return commaMode && c == ',';
}

// The bytes a walk outside quotes passes over without a look of their own: all but separators, the
// quote, the blank and, where the rule has two-byte characters, the bytes that may begin one. By
// comma mode, then by whether the rule has two-byte characters.
constexpr auto kPlainBytes = [] {
    std::array<std::array<std::array<bool, 256>, 2>, 2> plain{};
    for (const bool commaMode : {false, true}) {
        for (const bool twoByte : {false, true}) {
            for (std::size_t byte = 1; byte < 256; ++byte) {
                const char c = static_cast<char>(byte);
                plain[commaMode][twoByte][byte] =
                    byte >= 128 ? !twoByte : !SeparatesFields(c, commaMode) && c != kQuote && c != ' ';
            }
        }
    }
    return plain;
}();

}  // namespace

bool SplitFields(std::string_view line, std::vector<std::string_view>& fields, bool commaMode, const CharRule& chars)
{
    fields.clear();
    line = TextBeforeNul(line);
    if (IsComment(line)) return false;
    const std::array<bool, 256>& plainBytes = kPlainBytes[commaMode][HasTwoByteChars(chars)];

    for (std::size_t position = SkipBlanks(line, 0);;) {
        const bool quotedField = position < line.size() && line[position] == kQuote;
        if (quotedField) ++position;
        const std::size_t fieldStart = position;
        bool inQuotes = quotedField;
        // The field's last quote, and whether only blanks follow it: then it closes a quoted field.
        std::size_t lastQuote = 0;
        bool endsInQuote = false;
        while (position < line.size()) {
            if (inQuotes) {
                // Inside quotes only the next quote counts; what it steps over keeps a quote from
                // ending the field unless it is all blanks.
                const std::size_t quote = FindChar(line, position, kQuote, chars);
                if (endsInQuote &&
                    line.substr(position, quote - position).find_first_not_of(' ') != std::string_view::npos)
                    endsInQuote = false;
                position = quote;
                if (position == line.size()) break;
            } else if (plainBytes[static_cast<std::uint8_t>(line[position])]) {
                // A run of them ends any quote's claim to close the field.
                while (++position < line.size() && plainBytes[static_cast<std::uint8_t>(line[position])]) {}
                endsInQuote = false;
                continue;
            } else if (SeparatesFields(line[position], commaMode)) {
                break;
            }
            const std::size_t length = CharLengthAt(line, position, chars);
            if (length == 1 && line[position] == kQuote) {
                inQuotes = !inQuotes;
                lastQuote = position;
                endsInQuote = true;
            } else if (length != 1 || line[position] != ' ') {
                endsInQuote = false;
            }
            position += length;
        }
        const std::size_t fieldEnd = quotedField && endsInQuote ? lastQuote : position;
        const std::string_view field = line.substr(fieldStart, fieldEnd - fieldStart);
        if (position == line.size()) {
            if (!field.empty()) fields.push_back(field);
            return true;
        }
        fields.push_back(field);
        position = SkipBlanks(line, position + 1);
    }
}

TokenCursor::TokenCursor(std::string_view line) : m_rest(TextBeforeNul(line)) {}

std::optional<std::string_view> NextToken(TokenCursor& cursor, char separator, const CharRule& chars)
{
    std::string_view& rest = cursor.m_rest;
    if (rest.empty()) return std::nullopt;
    std::size_t position = 0;
    bool quoted = false;
    if (rest[0] != separator) {
        position = SkipBlanks(rest, position);
        quoted = position < rest.size() && rest[position] == kQuote;
        if (quoted) ++position;
    }
    const std::size_t start = position;
    position = FindChar(rest, position, quoted ? kQuote : separator, chars);
    const std::string_view field = rest.substr(start, position - start);
    // After a closing quote, whatever comes before the separator is no part of any field.
    if (quoted && position < rest.size()) position = FindChar(rest, position + 1, separator, chars);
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
