// The shared walk over escape-coded text.
#include "db/text/EscapeTextWalk.h"

#include "db/text/NationalChars.h"
#include "db/text/TaiwanExtendedChars.h"
#include "db/text/DoubleByteText.h"
#include "db/text/TextBytes.h"

namespace varnel {

void WalkEscapeText(std::string_view source, BoundedText& text, const EscapeTextRules& rules)
{
    // Where the current line's font code begins in the output, so that a dropped line can be cut
    // back to it.
    std::size_t lineStart = 0;
    std::size_t position = 0;
    while (position < source.size()) {
        if (source[position] == kEsc) {
            const EscCode code = ReadEscCode(source, position);
            // A code cut short by the end of the source ends the walk, and none of its bytes go
            // out.
            if (!code.Complete()) return;
            // The rule decides each code: nullopt drops it, and otherwise its text is written in
            // its place, keeping `reserve` bytes free after it.
            if (const std::optional<std::string> written = rules.code(code)) {
                if (!text.Append(*written, rules.reserve)) return;
                // The line starts where the font code's bytes begin. For example, a 3-byte code
                // that brings the size to 20 marks 17.
                if (code.letter == 'C') lineStart = text.Size() - written->size();
            }
            position += code.length;
            continue;
        }
        // Without a character table, a run of printable ASCII characters goes in one copy, as far as it
        // fits; no code starts with one.
        if (const std::size_t run = rules.from.empty() ? PrintableAsciiRun(source.substr(position), kEsc) : 0;
            run > 0) {
            const std::size_t written = text.AppendBytesThatFit(source.substr(position, run), rules.reserve);
            position += written;
            // A short copy means the limit was reached, so the rest of the source is left out.
            if (written < run) return;
            continue;
        }
        if (rules.dropExtendedLines && IsTaiwanExtendedChar(source, position)) {
            // A line holding a Taiwan extended character is removed. The output goes back to that
            // line's font code, and the source moves on to the position FindLineStart gives.
            text.Truncate(lineStart);
            position = FindLineStart(source, position);
            continue;
        }
        // With a table, single-byte characters are translated one for one. Two-byte ones fall
        // through to AppendChar, which copies them whole.
        if (!rules.from.empty() && GetCharLength(source.substr(position), rules.chars) == 1) {
            if (!text.Append(TranslateChar(source[position], rules.from, rules.to), rules.reserve)) return;
            ++position;
        } else if (!text.AppendChar(source, position, rules.reserve, rules.chars)) {
            return;
        }
    }
}

}  // namespace varnel
