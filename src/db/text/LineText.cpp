// Conversions between line-coded and escape-coded text.
#include "db/text/LineText.h"

#include "db/text/BoundedText.h"
#include "db/text/EscapeCodes.h"
#include "db/text/EscapeTextWalk.h"
#include "db/text/NationalChars.h"
#include "db/text/ScaleFontCodes.h"
#include "db/text/TextBytes.h"

#include <array>
#include <optional>
#include <string>

namespace varnel {
namespace {

// Every escape code here is ESC, a letter and an operand byte.
constexpr std::size_t kEscCodeSize = 3;

// The effects 1 to 4 that line-coded text toggles, open or not.
class OpenEffects {
public:
    bool IsOpen(char digit) const { return m_open[Index(digit)]; }
    void Toggle(char digit) { m_open[Index(digit)] = !m_open[Index(digit)]; }
    std::size_t Count() const
    {
        std::size_t count = 0;
        for (const bool open : m_open) count += open ? 1 : 0;
        return count;
    }
    // The codes that close every open effect, in effect order.
    std::string ClosingCodes() const
    {
        std::string codes;
        for (std::size_t i = 0; i < m_open.size(); ++i)
            if (m_open[i]) codes += MakeEscCode('D', static_cast<char>('1' + i));
        return codes;
    }
    void CloseAll() { m_open.fill(false); }

private:
    // Maps digit '1' to slot 0 and so on, up to '4' at slot 3.
    static std::size_t Index(char digit) { return static_cast<std::size_t>(digit - '1'); }
    std::array<bool, 4> m_open{};
};

// Room kept free after a piece: the codes that close `openEffects` effects and the 0 byte.
std::size_t ClosingRoom(std::size_t openEffects) { return openEffects * kEscCodeSize + kTerminatorRoom; }

// Whether ESC 'D' `digit` becomes an attribute byte in a line whose font number is `lineFont`.
bool WritesEffect(bool baltic, char digit, bool keepEffect1, bool keepEffect3, std::uint8_t lineFont)
{
    // Effect digits '5' and above never become attribute bytes.
    if (digit >= '5') return false;
    if (digit == '1') return keepEffect1;
    // In the Baltic market, effect 3 is dropped on lines in font 1 even when it is kept otherwise.
    // For example, baltic with lineFont 1 and keepEffect3 true gives false.
    if (digit == '3') return keepEffect3 && !(baltic && lineFont == 1);
    return true;
}

}  // namespace

bool LineTextToEscapeText(const TextRules& rules, std::span<char> out, std::string_view in)
{
    const bool norway = rules.market == MarketNorway;
    BoundedText text(out);
    OpenEffects effects;
    std::size_t position = 0;
    while (position < in.size()) {
        const auto byte = static_cast<std::uint8_t>(in[position]);
        // A CR byte and the font byte after it begin a line. The piece closes the previous line's
        // open effects, then writes the font code, plus effect 2 when the font asks for it.
        if (byte == kCr) {
            // Breaking here leaves position short of the end, so the conversion returns false.
            if (position + 1 >= in.size()) break;  // no font byte
            bool effect2 = false;
            const char code = FontToScaleFontCode(rules, static_cast<std::uint8_t>(in[position + 1]), effect2);
            std::string piece = effects.ClosingCodes() + MakeEscCode('C', code);
            if (effect2) piece += MakeEscCode('D', '2');
            // Room is kept only for closing effect 2 if it opens, since the effects closed at the
            // front of the piece no longer need any.
            if (!text.Append(piece, ClosingRoom(effect2 ? 1 : 0))) break;
            effects.CloseAll();
            if (effect2) effects.Toggle('2');
            position += 2;
            continue;
        }
        // Bytes up to 19 may be attribute bytes. Those that AttrToEffectDigit does not map give
        // '\0' and fall to the control-byte check below.
        const char digit = byte <= 19 ? AttrToEffectDigit(byte) : '\0';
        if (digit != '\0') {
            // Room is counted for the state after the toggle: closing an open effect frees its
            // code, and opening one needs one more. For example, with two effects open, opening a
            // third keeps 3 codes plus the terminator free.
            const std::size_t openAfter = effects.IsOpen(digit) ? effects.Count() - 1 : effects.Count() + 1;
            if (!text.Append(MakeEscCode('D', digit), ClosingRoom(openAfter))) break;
            effects.Toggle(digit);
            ++position;
            continue;
        }
        // Any other control byte ends the conversion, leaving position short so the result is
        // false.
        if (byte < 32) break;
        if (norway) {
            // Norway's bytes go from the scale side to the database side one for one, with no
            // two-byte characters.
            if (!text.Append(TranslateChar(in[position], NorwayChars().scale, NorwayChars().database),
                             ClosingRoom(effects.Count())))
                break;
            ++position;
        } else if (!text.AppendChar(in, position, ClosingRoom(effects.Count()), rules.chars)) {
            break;
        }
    }
    // The room for these was kept free by every piece written.
    static_cast<void>(text.Append(effects.ClosingCodes(), kTerminatorRoom));
    // The closing codes went in above because every piece kept their room, so the terminator
    // always has its place.
    text.Terminate();
    // True only when all of the input was consumed. A stop for room, a bad byte or a CR with no
    // font byte gives false.
    return position == in.size();
}

std::size_t EscapeTextToLineTextEx(const TextRules& rules, bool keepEffect1, bool keepEffect3, std::span<char> out,
                                   std::string_view in)
{
    // A 0 byte ends the text, and an odd length takes one more.
    constexpr std::size_t kEndRoom = 2;
    // What the codes go by, captured as one reference so that the walk's rule holds it without
    // allocating.
    struct {
        const TextRules& rules;
        bool baltic, keepEffect1, keepEffect3;
        // The current line's font number, from its last ESC 'C'. It stays 0 until one is seen, so
        // effects before any font code are judged with font 0.
        std::uint8_t lineFont = 0;
    } state{rules, rules.market == MarketBaltic, keepEffect1, keepEffect3};
    EscapeTextRules walk;
    // Font codes become CR plus a font byte, and kept effect codes become one attribute byte.
    // Every other code is dropped.
    walk.code = [&state](const EscCode& code) -> std::optional<std::string> {
        if (code.letter == 'C') {
            state.lineFont = ScaleFontCodeToFont(state.rules, code.operand);
            return std::string{kCr, static_cast<char>(state.lineFont)};
        }
        if (code.letter == 'D' &&
            WritesEffect(state.baltic, code.operand, state.keepEffect1, state.keepEffect3, state.lineFont))
            return std::string(1, static_cast<char>(EffectDigitToAttr(code.operand)));
        return std::nullopt;
    };
    // Norway is translated from the database side to the scale side, the reverse of
    // LineTextToEscapeText.
    if (rules.market == MarketNorway) {
        walk.from = NorwayChars().database;
        walk.to = NorwayChars().scale;
    }
    walk.dropExtendedLines = rules.dropTaiwanExtendedLines;
    walk.chars = rules.chars;
    // Two bytes are kept free after every piece, so that both the even-length pad and the
    // terminator below always fit.
    walk.reserve = kEndRoom;
    BoundedText text(out);
    WalkEscapeText(TextBeforeNul(in), text, walk);
    std::size_t length = text.Size();
    // The line text is padded to an even length with a 0 byte. For example, 7 bytes become 8, and
    // the returned length counts the pad but not the terminator.
    if (length % 2 != 0) {
        static_cast<void>(text.Append('\0', kTerminatorRoom));
        ++length;
    }
    text.Terminate();
    return length;
}

std::size_t EscapeTextToLineText(const TextRules& rules, std::span<char> out, std::string_view in)
{
    return EscapeTextToLineTextEx(rules, true, true, out, in);
}

std::size_t EscapeTextToLineTextForType(const TextRules& rules, std::uint16_t family, std::span<char> out,
                                        std::string_view in)
{
    // Family 6 in Thai, and every double-byte market, drop effects 1 and 3; all others keep both.
    const bool dropEffects1And3 = (family == 6 && rules.IsThai()) || rules.IsDoubleByteMarket();
    return EscapeTextToLineTextEx(rules, !dropEffects1And3, !dropEffects1And3, out, in);
}

}  // namespace varnel
