// The description layout routines over the line writer.
#include "db/text/WrapDescText.h"

#include "db/text/DoubleByteText.h"
#include "db/text/EscapeCodes.h"
#include "db/text/FullWidthChars.h"
#include "db/text/TextBytes.h"

#include <algorithm>
#include <optional>

namespace varnel {
namespace {

// The bytes kept free at the text's end while text is taken: a style code and the 0 byte.
constexpr std::size_t kEndRoom = 4;
constexpr std::size_t kTaiwanFont2Units = 24;

// The full-width form of a single-byte character 1 to 126 where the market prints only those.
std::size_t ToFullWidth(std::uint8_t ch, const TextRules& rules, DoubleByteChar& out)
{
    if (ch == 0 || ch > 126) return 0;
    if (rules.IsHongKongTaiwan()) return AsciiToBig5Char(ch, out);
    if (rules.IsChina()) return AsciiToGb2312Char(ch, out);
    return 0;
}

char LineFont(char font, std::string_view text, const TextRules& rules)
{
    if (rules.market != MarketTaiwan || font != '2') return font;
    return CountHalfWidthUnits(TextBeforeNul(text), rules.chars) > kTaiwanFont2Units ? '1' : font;
}

}  // namespace

std::size_t CountHalfWidthUnits(std::string_view text, const CharRule& chars)
{
    std::size_t units = 0;
    for (std::size_t position = 0; position < text.size();) {
        if (text[position] == kEsc) {
            position += ReadEscCode(text, position).length;
            continue;
        }
        const std::size_t next = NextChar(text, position, chars);
        if (next == position) break;
        units += 2;
        position = next;
    }
    return units;
}

void AppendPlainText(DescTextWriter& writer, std::string_view text, bool fullWidth, const DescLayoutRules& rules)
{
    text = TextBeforeNul(text);
    // Outside Thailand (where such a byte may open a cell), where ASCII is not converted, characters
    // of one byte go a line's worth at a time.
    const bool runs = !rules.text.IsThai() && !(fullWidth && rules.text.IsDoubleByteMarket());
    std::size_t runEnd = 0;  // from `position` up to here the text holds only such characters
    std::size_t position = 0;
    while (position < text.size() && writer.Length() + kEndRoom < writer.Limit()) {
        if (runs && runEnd <= position) runEnd = position + CountSingleByteChars(text.substr(position));
        if (runEnd > position) {
            const std::size_t run = runEnd - position;
            if (writer.AppendSingleByteRun(text.substr(position, run), kEndRoom) < run) return;
            position = runEnd;
            continue;
        }
        if (text[position] == kEsc) {
            const std::size_t length = ReadEscCode(text, position).length;
            if (!writer.AppendEscape(text.substr(position, length))) return;
            position += length;
            continue;
        }
        const std::optional<MeasuredChar> measured = MeasureChar(text, position, writer.Font(), rules.text);
        if (!measured) return;
        DoubleByteChar wide{};
        std::string_view piece = text.substr(position, measured->length);
        std::uint32_t width = measured->width;
        if (fullWidth && measured->length == 1 &&
            ToFullWidth(static_cast<std::uint8_t>(piece[0]), rules.text, wide) == wide.size()) {
            piece = std::string_view(reinterpret_cast<const char*>(wide.data()), wide.size());
            width *= static_cast<std::uint32_t>(wide.size());  // the font's width for each of its bytes
        }
        if (writer.AppendCharWrapped(piece, width) == 0) return;
        position += measured->length;
    }
}

std::size_t WrapDescText(char font, std::uint16_t labelWidth, std::size_t limit, std::span<char> out,
                         std::string_view text, const DescLayoutRules& rules)
{
    return WrapDescTextStyled(font, 0, labelWidth, limit, out, text, rules);
}

std::size_t WrapDescTextStyled(char font, char style, std::uint16_t labelWidth, std::size_t limit,
                               std::span<char> out, std::string_view text, const DescLayoutRules& rules)
{
    DescTextWriter writer(out, limit, 0, rules.LineLimit(labelWidth), rules);
    DescLineStyle line{LineFont(font, text, rules.text), {style > 0 ? style : '\0', '\0'}};
    if (writer.OpenLine(line)) AppendPlainText(writer, text, true, rules);
    return writer.Finish();
}

std::size_t AppendDescText(char font, std::uint16_t labelWidth, std::size_t limit, std::span<char> out,
                           std::string_view text, const DescLayoutRules& rules)
{
    limit = std::min(limit, out.size());
    if (limit == 0) return 0;
    // A text that fills the limit without its 0 byte ends one byte before it.
    const std::string_view existing = TextBeforeNul(std::string_view(out.data(), limit - 1));
    DescTextWriter writer(out, limit, existing.size(), rules.LineLimit(labelWidth), rules);
    const DescLineStyle line{font, {}};
    std::optional<std::size_t> lineStart;
    std::optional<std::size_t> lastBreak;
    for (std::size_t position = 0; position < existing.size();) {
        if (existing[position] == kEsc) {
            const EscCode code = ReadEscCode(existing, position);
            if (code.letter == 'C' && code.operand != 0) {
                lineStart = position;
                lastBreak.reset();  // a break before the line's start is no break of the line
            }
            position += code.length;
            continue;
        }
        const std::size_t next = NextChar(existing, position, rules.text.chars);
        if (next == position) break;
        if (next == position + 1 && IsDescBreakChar(existing[position])) lastBreak = position;
        position = next;
    }
    if (existing.empty()) {
        if (!writer.OpenLine(line)) return writer.Finish();
    } else {
        const std::size_t lineText = lineStart ? std::min(*lineStart + kDescCodeLength, existing.size()) : 0;
        const DescFont lineFont = DescFontOf(static_cast<std::uint8_t>(font), rules.fonts);
        const std::uint32_t letterWidth = MeasureChar("a", 0, lineFont, rules.text).value_or(MeasuredChar{}).width;
        writer.ContinueLine(line, static_cast<std::uint32_t>(existing.size() - lineText) * letterWidth, lastBreak);
    }
    AppendPlainText(writer, text, true, rules);
    return writer.Finish();
}

}  // namespace varnel
