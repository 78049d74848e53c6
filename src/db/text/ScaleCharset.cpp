// The conversions to and from the scales' character sets.
#include "db/text/ScaleCharset.h"

#include "db/text/BoundedText.h"
#include "db/text/EscapeCodes.h"
#include "db/text/EscapeTextWalk.h"
#include "db/text/NationalChars.h"
#include "db/text/TaiwanExtendedChars.h"
#include "db/text/TextBytes.h"

#include <iterator>
#include <optional>
#include <string>
#include <utility>

namespace varnel {
namespace {

// A WD marker in database text is "<WD-" plus 4 characters and an optional '>'. Scale text holds
// the same characters after ESC 'W'.
constexpr std::string_view kWdMarkerStart = "<WD-";
constexpr char kWdMarkerEnd = '>';
constexpr std::size_t kWdChars = 4;

// Charset goes through a national table or an ESC code filter. WdMarkers rewrites WD markers. None
// writes nothing and yields 0.
enum class Conversion { Charset, WdMarkers, None };

// By family, 0 to 12; later families have none.
constexpr Conversion kConversionOfFamily[] = {
    Conversion::Charset, Conversion::Charset, Conversion::WdMarkers, Conversion::WdMarkers, Conversion::Charset,
    Conversion::Charset, Conversion::Charset, Conversion::None,      Conversion::Charset,   Conversion::None,
    Conversion::None,    Conversion::None,    Conversion::None};

// None means no printable run starts at the position. Copied means the whole run fit. Full means
// the buffer stopped part-way, and the caller must stop too.
enum class PlainRun { None, Copied, Full };

// Copies the run of printable ASCII characters at `position` up to `stop` in one piece, as far as the
// buffer takes it, and moves the position past what it copied: Full when the buffer did not take it
// all.
PlainRun CopyPlainRun(std::string_view source, std::size_t& position, char stop, BoundedText& text)
{
    // The run length is relative to `position`; adding it gives the run's absolute end.
    const std::size_t end = position + PrintableAsciiRun(source.substr(position), stop);
    if (end == position) return PlainRun::None;
    // kTerminatorRoom bytes are held back so the final Terminate still has room.
    const std::size_t written = text.AppendBytesThatFit(source.substr(position, end - position), kTerminatorRoom);
    position += written;
    // For a 10-byte run with room for 6, the position moves 6 bytes and 6 < 10 gives Full.
    return position < end ? PlainRun::Full : PlainRun::Copied;
}

Conversion ConversionOf(std::uint16_t family)
{
    // Family 13 or any higher number falls outside the table and gets None.
    return family < std::size(kConversionOfFamily) ? kConversionOfFamily[family] : Conversion::None;
}

// What a market's scales take of an ESC code: the code to write, or none.
using CodeFilter = decltype(EscapeTextRules::code);

// Only ESC 'C' and effects 2 and 4 reach the China scales. Effect 2 is written as '1'; every other
// 'D' code and every other letter is dropped.
std::optional<std::string> ChinaCode(const EscCode& code)
{
    if (code.letter == 'C') return MakeEscCode('C', code.operand);
    // The China scales number effects 1 and 2 the other way round (see ChinaCodeFromScale).
    if (code.letter == 'D' && code.operand == '2') return MakeEscCode('D', '1');
    if (code.letter == 'D' && code.operand == '4') return MakeEscCode('D', '4');
    return std::nullopt;
}

// Fonts from '4' on do not exist on the Taiwan scales; their lines take the first font.
std::optional<std::string> TaiwanLineCode(const EscCode& code)
{
    // The test compares characters, so ESC 'C' '5' and ESC 'C' 'A' both become ESC 'C' '0', while
    // '0' to '3' pass unchanged.
    return MakeEscCode('C', code.operand >= '4' ? '0' : code.operand);
}

std::optional<std::string> TaiwanExtendedCode(const EscCode& code)
{
    if (code.letter == 'C') return TaiwanLineCode(code);
    // Effects below '5' pass as they are; other letters and effects from '5' on are dropped.
    if (code.letter == 'D' && code.operand < '5') return MakeEscCode('D', code.operand);
    return std::nullopt;
}

std::optional<std::string> OtherMarketCode(std::uint16_t market, const EscCode& code)
{
    // Every market keeps ESC 'C'; only Taiwan folds the fonts from '4' on to '0'.
    if (code.letter == 'C') return market == MarketTaiwan ? TaiwanLineCode(code) : MakeEscCode('C', code.operand);
    if (code.letter != 'D' || code.operand >= '5') return std::nullopt;
    // Thailand loses effect 3, Taiwan and Hong Kong lose effect 1, and the remaining effects below
    // '5' pass.
    if (code.operand == '3' && market == MarketThailand) return std::nullopt;
    if (code.operand == '1' && (market == MarketTaiwan || market == MarketHongKong)) return std::nullopt;
    return MakeEscCode('D', code.operand);
}

// Copies text by whole characters and its ESC codes through the filter; with `dropExtendedLines` a
// line holding a Taiwan extended character is left out from its ESC 'C' on.
std::size_t FilterCodes(std::string_view source, std::span<char> out, CodeFilter filter, bool dropExtendedLines,
                        const CharRule& chars)
{
    // The filter, the drop flag and the character rule must all be in place before WalkEscapeText
    // runs. BoundedText keeps the writes inside `out`.
    EscapeTextRules walk;
    walk.code = std::move(filter);
    walk.dropExtendedLines = dropExtendedLines;
    walk.chars = chars;
    BoundedText text(out);
    WalkEscapeText(source, text, walk);
    text.Terminate();
    return text.Size();
}

std::size_t CharsetToScale(const TextRules& rules, std::string_view source, std::span<char> out)
{
    const std::uint16_t market = rules.market;
    // A market with a national character table converts from its database column to its scale
    // column. It bypasses the code filters and does not use `rules.chars`.
    if (const NationalCharTable* table = ScaleCharsetTableOf(market))
        return TranslateTextKeepEscapes(out, source, table->database, table->scale);
    if (market == MarketChina) return FilterCodes(source, out, ChinaCode, false, rules.chars);
    // This is tested after China, so a China market never drops extended lines.
    if (rules.dropTaiwanExtendedLines) return FilterCodes(source, out, TaiwanExtendedCode, true, rules.chars);
    // Binding the market turns OtherMarketCode into the one-argument filter that FilterCodes
    // takes.
    const auto otherMarketCode = [market](const EscCode& code) { return OtherMarketCode(market, code); };
    return FilterCodes(source, out, otherMarketCode, false, rules.chars);
}

std::size_t WdMarkersToScale(std::string_view source, std::span<char> out, const CharRule& chars)
{
    BoundedText text(out);
    std::size_t position = 0;
    while (position < source.size()) {
        if (source[position] == kEsc) {
            const EscCode code = ReadEscCode(source, position);
            // An incomplete ESC code ends the conversion. Only 'C' codes are copied; other
            // complete codes are skipped by their length. A 'C' code that does not fit also stops
            // the loop.
            if (!code.Complete() || (code.letter == 'C' && !text.Append(source.substr(position, code.length), kTerminatorRoom)))
                break;
            position += code.length;
            continue;
        }
        if (source.substr(position).starts_with(kWdMarkerStart)) {
            // substr shortens the marker at the end of the source, so a trailing "<WD-12" yields
            // ESC 'W' "12".
            const std::string_view marked = source.substr(position + kWdMarkerStart.size(), kWdChars);
            if (!text.Append(std::string{kEsc, 'W'} + std::string(marked), kTerminatorRoom)) break;
            position += kWdMarkerStart.size() + marked.size();
            // The closing '>' is optional. Without it, the next character is read as text.
            if (position < source.size() && source[position] == kWdMarkerEnd) ++position;
            continue;
        }
        // Runs stop at '<', so a possible marker start is checked at the top of the next pass.
        if (const PlainRun run = CopyPlainRun(source, position, kWdMarkerStart.front(), text); run != PlainRun::None) {
            if (run == PlainRun::Full) break;
            continue;
        }
        // Other bytes go through AppendChar with the character rule; a failure ends the loop.
        if (!text.AppendChar(source, position, kTerminatorRoom, chars)) break;
    }
    text.Terminate();
    return text.Size();
}

// The China scales number effects 1 and 2 the other way round.
std::optional<std::string> ChinaCodeFromScale(const EscCode& code)
{
    // For example, ESC 'D' '1' from the scale becomes ESC 'D' '2', and '2' becomes '1'. This
    // undoes ChinaCode's mapping of '2' to '1'. ESC 'C' and all other operands are kept.
    const bool swapped = code.letter == 'D' && (code.operand == '1' || code.operand == '2');
    return MakeEscCode(code.letter, swapped ? (code.operand == '1' ? '2' : '1') : code.operand);
}

// Other markets keep every complete code unchanged on the way back.
std::optional<std::string> CodeAsItIs(const EscCode& code) { return MakeEscCode(code.letter, code.operand); }

std::size_t CharsetFromScale(const TextRules& rules, std::string_view source, std::span<char> out)
{
    // Table markets convert in reverse, from the scale column to the database column.
    if (const NationalCharTable* table = ScaleCharsetTableOf(rules.market))
        return TranslateText(out, source, table->scale, table->database);
    // No extended lines are dropped on the way back, whatever dropTaiwanExtendedLines says.
    return FilterCodes(source, out, rules.market == MarketChina ? ChinaCodeFromScale : CodeAsItIs, false, rules.chars);
}

std::size_t WdMarkersFromScale(std::string_view source, std::span<char> out, const CharRule& chars)
{
    BoundedText text(out);
    std::size_t position = 0;
    while (position < source.size()) {
        // ESC 'W' is only recognised when its second byte is present; a lone ESC at the end goes
        // to AppendChar.
        if (source[position] == kEsc && position + 1 < source.size() && source[position + 1] == 'W') {
            // For example, ESC 'W' "1234" becomes "<WD-1234>". A shorter tail is wrapped with what
            // remains.
            const std::string_view marked = source.substr(position + 2, kWdChars);
            if (!text.Append(std::string(kWdMarkerStart) + std::string(marked) + kWdMarkerEnd, kTerminatorRoom)) break;
            position += 2 + marked.size();
            continue;
        }
        // Runs stop at ESC so that each ESC is first checked for 'W'. Other ESC codes are not
        // parsed here.
        if (const PlainRun run = CopyPlainRun(source, position, kEsc, text); run != PlainRun::None) {
            if (run == PlainRun::Full) break;
            continue;
        }
        if (!text.AppendChar(source, position, kTerminatorRoom, chars)) break;
    }
    text.Terminate();
    return text.Size();
}

}  // namespace

std::size_t ConvertTextToScaleCharset(const TextRules& rules, const CLinkScaleSettings& scale, std::string_view in,
                                      std::span<char> out)
{
    // Only the text before the first NUL is converted.
    const std::string_view source = TextBeforeNul(in);
    // The conversion is chosen by the family that GetScaleType reports for the rules' default
    // scale family.
    switch (ConversionOf(scale.GetScaleType(rules.defaultScaleFamily))) {
    case Conversion::Charset: return CharsetToScale(rules, source, out);
    case Conversion::WdMarkers: return WdMarkersToScale(source, out, rules.chars);
    case Conversion::None: break;
    }
    // With None, `out` is left untouched, not even terminated.
    return 0;
}

std::size_t ConvertTextFromScaleCharset(const TextRules& rules, const CLinkScaleSettings& scale, std::span<char> out,
                                        std::string_view in)
{
    const std::string_view source = TextBeforeNul(in);
    // The same family choice is made as in ConvertTextToScaleCharset, so text sent to a scale and
    // read back goes through matching conversions.
    switch (ConversionOf(scale.GetScaleType(rules.defaultScaleFamily))) {
    case Conversion::Charset: return CharsetFromScale(rules, source, out);
    case Conversion::WdMarkers: return WdMarkersFromScale(source, out, rules.chars);
    case Conversion::None: break;
    }
    return 0;
}

}  // namespace varnel
