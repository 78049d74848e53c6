#include "db/text/DescText.h"

#include "db/text/DoubleByteText.h"
#include "db/text/TextBytes.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr char kEscape = '\x1B';
constexpr std::size_t kCodeLength = 3;

bool IsCode(std::string_view text, std::size_t position, char letter)
{
    return position + 1 < text.size() && text[position] == kEscape && text[position + 1] == letter;
}

bool IsControl(char byte) { return static_cast<unsigned char>(byte) < 32; }

// The number of bytes from `position` up to the next control byte or the end.
std::size_t PrintableStretch(std::string_view text, std::size_t position)
{
    const auto stop = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(position), text.end(), IsControl);
    return static_cast<std::size_t>(stop - text.begin()) - position;
}

// The position of the byte that ends the line the walk stands in: the next control byte that does not
// open an effect code. The text's end when there is none.
std::size_t EndOfLine(std::string_view text, std::size_t position, const CharRule& chars)
{
    while (position < text.size()) {
        if (IsCode(text, position, 'D'))
            position += kCodeLength;
        else if (IsControl(text[position]))
            return position;
        else if (const std::size_t next = NextChar(text, position, chars); next != position)
            position = next;
        else
            break;
    }
    return text.size();
}

}  // namespace

std::size_t GetDescLine(std::string_view desc, std::size_t position, std::size_t maxLength, DescLine& line,
                        const CharRule& chars)
{
    // The line's text keeps its room, so a caller reading line after line into one DescLine
    // allocates once.
    line.text.clear();
    line.font = 0;
    line.attributes = {};
    desc = TextBeforeNul(desc);
    if (maxLength == 0 || position + kCodeLength > desc.size()) return 0;
    line.font = desc[position + 2];
    std::size_t p = position + kCodeLength;
    for (; IsCode(desc, p, 'D') && p + kCodeLength <= desc.size(); p += kCodeLength) {
        const char effect = desc[p + 2];
        if (effect >= '1' && effect <= '5') line.attributes[effect - '1'] = !line.attributes[effect - '1'];
    }
    // Where no byte begins a two-byte character, the bytes up to the next control byte are characters
    // of one byte each, walked over as one stretch.
    const bool singleBytes = !HasTwoByteChars(chars);
    // The characters from `run` to `p` go into the text together, when a code or the end stops them.
    std::size_t run = p;
    const auto appendRun = [&] {
        if (p > run) line.text.append(desc.substr(run, p - run));
    };
    while (p < desc.size()) {
        if (IsCode(desc, p, 'D')) {
            appendRun();
            p += kCodeLength;
            run = p;
            continue;
        }
        if (IsControl(desc[p])) {
            appendRun();
            return p;
        }
        const std::size_t length = singleBytes ? PrintableStretch(desc, p) : GetCharLength(desc.substr(p), chars);
        if (length == 0) {
            appendRun();
            return 0;  // a lead byte without its second byte ends the text
        }
        // A line longer than the maximum is cut; the walk goes on from the line that follows.
        if (const std::size_t taken = line.text.size() + (p - run); taken + length > maxLength) {
            if (singleBytes) p += maxLength - taken;  // the bytes of the stretch that still fit
            appendRun();
            p = EndOfLine(desc, p, chars);
            run = p;
            break;
        }
        p += length;
    }
    appendRun();
    return p < desc.size() ? p : 0;
}

std::size_t CountDescLines(std::string_view desc)
{
    desc = TextBeforeNul(desc);
    std::size_t count = 0;
    for (std::size_t p = desc.find(kEscape); p != std::string_view::npos; p = desc.find(kEscape, p + 1))
        if (IsCode(desc, p, 'C')) ++count;
    return count;
}

std::string ExtractDescLineEx(std::string_view desc, std::size_t n, std::size_t maxLength, const CharRule& chars,
                              std::size_t& stop)
{
    desc = TextBeforeNul(desc);
    std::string out;
    std::size_t lines = 0;  // the lines opened so far; line n is lines - 1 == n
    std::size_t p = 0;
    while (p < desc.size()) {
        if (desc[p] == kEscape) {
            if (IsCode(desc, p, 'C') && ++lines > n + 1) break;
            p = std::min(p + kCodeLength, desc.size());
            continue;
        }
        const std::size_t length = GetCharLength(desc.substr(p), chars);
        if (length == 0) break;
        if (lines == n + 1) {
            if (out.size() + length > maxLength) break;
            out.append(desc.substr(p, length));
        }
        p += length;
    }
    stop = p;
    return out;
}

std::string ExtractDescLine(std::string_view desc, std::size_t n, std::size_t maxLength, const CharRule& chars)
{
    std::size_t stop = 0;
    return ExtractDescLineEx(desc, n, maxLength, chars, stop);
}

void ExtractDescLines(std::string_view desc, std::size_t count, std::size_t maxLength, const CharRule& chars,
                      std::vector<std::string>& lines)
{
    lines.resize(count);
    for (std::string& line : lines) line.clear();
    desc = TextBeforeNul(desc);
    const bool oneByteChars = !HasTwoByteChars(chars);
    std::size_t opened = 0;  // the line being read is opened - 1
    bool cut = false;        // it reached the maximum: its other characters are passed over
    std::size_t p = 0;
    while (p < desc.size()) {
        if (desc[p] == kEscape) {
            if (IsCode(desc, p, 'C')) {
                if (++opened > count) break;
                cut = false;
            }
            p = std::min(p + kCodeLength, desc.size());
            continue;
        }
        if (oneByteChars) {
            // Every byte up to the next code is a character: the run is taken whole, as far as it fits.
            const std::size_t end = std::min(desc.find(kEscape, p), desc.size());
            if (opened > 0 && !cut) {
                std::string& line = lines[opened - 1];
                const std::size_t room = maxLength - std::min(maxLength, line.size());
                cut = end - p > room;
                line.append(desc.substr(p, std::min(end - p, room)));
            }
            p = end;
            continue;
        }
        const std::size_t length = GetCharLength(desc.substr(p), chars);
        if (length == 0) break;
        if (opened > 0 && !cut) {
            std::string& line = lines[opened - 1];
            cut = line.size() + length > maxLength;
            if (!cut) line.append(desc.substr(p, length));
        }
        p += length;
    }
}

std::string ReadableDescText(std::string_view desc)
{
    std::string text;
    AppendReadableDescText(desc, text);
    return text;
}

void AppendReadableDescText(std::string_view desc, std::string& text)
{
    desc = TextBeforeNul(desc);
    const std::size_t start = text.size();
    bool lineEnded = false;
    for (std::size_t at = 0; at < desc.size();) {
        const char c = desc[at];
        if (c == kEscape) {
            if (at + 1 < desc.size() && desc[at + 1] == 'C') lineEnded = true;
            at += kCodeLength;
            continue;
        }
        ++at;
        if (static_cast<unsigned char>(c) < ' ') {
            lineEnded = true;
            continue;
        }
        if (lineEnded && text.size() > start) text += ' ';
        lineEnded = false;
        text += c;
    }
}

std::size_t GetDescTextLength(std::string_view desc, std::uint16_t defaultScaleFamily)
{
    desc = TextBeforeNul(desc);
    const std::size_t codeLength = defaultScaleFamily >= 6 ? 2 : 3;
    std::size_t length = 0;
    for (std::size_t p = 0; p < desc.size();) {
        if (desc[p] == kEscape) {
            length += codeLength;
            p += kCodeLength;
        } else {
            ++length;
            ++p;
        }
    }
    return length;
}

std::string NameFromDesc(std::string_view desc, std::size_t limit, const CharRule& chars)
{
    desc = TextBeforeNul(desc);
    std::string name;
    if (desc.size() < kCodeLength) return name;
    for (std::size_t p = kCodeLength; p < desc.size();) {
        if (desc[p] == kEscape && p + 1 < desc.size() && static_cast<unsigned char>(desc[p + 1]) >= 'D') {
            p += kCodeLength;
            continue;
        }
        if (IsControl(desc[p])) break;
        const std::size_t length = GetCharLength(desc.substr(p), chars);
        if (length == 0 || name.size() + length > limit) break;
        name.append(desc.substr(p, length));
        p += length;
    }
    return name;
}

}  // namespace varnel
