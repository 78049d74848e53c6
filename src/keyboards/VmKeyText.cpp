/*
 * Converts VM key text between its stored escape form and the edited CR LF lines, keeping both
 * within 199 bytes.
 */
#include "keyboards/VmKeyText.h"

#include "db/text/EscapeCodes.h"

namespace varnel {
namespace {

constexpr char kLf = '\n';
// Each escape is ESC, a code letter and the font letter.
constexpr std::size_t kEscLength = 3;

char FontLetter(std::uint8_t font)
{
    switch (font) {
    case 1: return '0';
    case 6: return '2';
    default: return 'H';
    }
}

bool OpensWithEscape(std::string_view text) { return text.size() >= kEscLength && text[0] == kEsc; }

}  // namespace

std::uint8_t VmKeyTextFont(std::string_view stored)
{
    if (!OpensWithEscape(stored)) return 3;
    switch (stored[2]) {
    case '0': return 1;
    case '2': return 6;
    default: return 3;
    }
}

std::string VmKeyDisplayText(std::string_view stored)
{
    std::string display;
    bool first = true;
    // The first escape, wherever it stands, adds no break; each later one becomes CR LF, or ends
    // the text when that would pass 199: ESC E H "AB" ESC C H "C" gives "AB\r\nC".
    for (std::size_t i = 0; i < stored.size() && display.size() < kMaxVmKeyText;) {
        if (stored[i] != kEsc) {
            display += stored[i++];
            continue;
        }
        if (!first) {
            if (display.size() + 2 > kMaxVmKeyText) break;
            display += "\r\n";
        }
        first = false;
        i += kEscLength;
    }
    return display;
}

std::string MakeVmKeyText(std::string_view previous, std::string_view display, std::uint8_t font)
{
    const char letter = FontLetter(font);
    std::string stored{kEsc, OpensWithEscape(previous) ? previous[1] : 'E', letter};
    const auto append = [&stored](std::string_view piece) {
        // The first piece refused ends the text, so nothing after it is added even if it would
        // fit.
        if (stored.size() + piece.size() > kMaxVmKeyText) return false;
        stored += piece;
        return true;
    };
    const std::string lineBreak{kEsc, 'C', letter};
    for (std::size_t i = 0; i < display.size(); ++i) {
        const char c = display[i];
        if (c == kCr || c == kLf) {
            // CR LF counts as one break.
            if (c == kCr && i + 1 < display.size() && display[i + 1] == kLf) ++i;
            if (!append(lineBreak)) break;
        } else if (!append(std::string_view(&c, 1))) {
            break;
        }
    }
    return stored;
}

}  // namespace varnel
