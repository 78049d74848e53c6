// The printed face of a layout key.
#include "keyboards/KeyFace.h"

namespace varnel {
namespace {

constexpr int kTextInset = 1;  // the text stays a twip off the key's sides and top

bool IsControl(char c) { return static_cast<unsigned char>(c) < 32; }
bool IsBreak(char c) { return c == ' ' || c == ','; }

// Only trailing spaces are removed; leading ones are kept.
std::string_view TrimSpaces(std::string_view text)
{
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The length of the character at `at`: two bytes for a lead byte with its trail.
std::size_t CharLength(std::string_view text, std::size_t at, CodePage codePage)
{
    // A lead byte in the last position counts as one byte, so the trail is never read past the
    // end.
    return IsLeadByte(codePage, static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// Breaks one line's worth of text (no control characters) into lines.
void WrapParagraph(std::string_view text, int width, const KeyFont& font, IKeyTextMeasure& measure,
                   CodePage codePage, std::vector<std::string>& lines)
{
    // Each pass emits one line. The first character is always taken even if it alone is too wide,
    // so the loop always advances.
    while (!text.empty()) {
        // The longest run of whole characters that fits, and the last break within it.
        std::size_t fits = CharLength(text, 0, codePage);
        // afterBreak is the index just past the last space or comma inside the fitting run; 0
        // means none was seen.
        std::size_t afterBreak = 0;
        if (IsBreak(text[0])) afterBreak = 1;
        while (fits < text.size()) {
            const std::size_t next = fits + CharLength(text, fits, codePage);
            // Width is measured without trailing spaces, so a space at the edge does not stop the
            // run.
            if (measure.TextWidth(font, TrimSpaces(text.substr(0, next))) > width) break;
            if (IsBreak(text[fits])) afterBreak = next;
            fits = next;
        }
        std::size_t end = fits;
        if (fits < text.size() && text[fits] == ' ') end = fits + 1;  // a space that does not fit ends the line
        else if (fits < text.size() && afterBreak > 0) end = afterBreak;
        lines.emplace_back(TrimSpaces(text.substr(0, end)));
        text.remove_prefix(end);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
}

KeyFacePart MakePart(const CKbdKey& key, const TwipRect& box, IKeyTextMeasure& measure, CodePage codePage)
{
    KeyFacePart part;
    part.box = box;
    part.background = key.m_bkgColor;
    part.textColor = key.m_charColor;
    part.font = KeyFontOf(key);
    // The bottom edge is not inset; only the sides and top are.
    const TwipRect area{box.left + kTextInset, box.top + kTextInset, box.right - kTextInset, box.bottom};
    part.lines = LayOutKeyText(key.m_keyText, area, key.m_justification, part.font, measure, codePage);
    return part;
}

}  // namespace

KeyFont KeyFontOf(const CKbdKey& key)
{
    KeyFont font;
    // Points times 20 gives twips; a size of 0 gives 10 points, a height of 200.
    font.height = (key.m_fontSize == 0 ? kDefaultKeyFontSize : key.m_fontSize) * 20;
    font.weight = key.m_fontWeight;
    font.italic = key.m_isItalic != 0;
    font.underline = key.m_isUnderline != 0;
    font.strikeOut = key.m_isStrikeOut != 0;
    font.charSet = key.m_charSet;
    font.face = key.m_faceName;
    return font;
}

std::vector<std::string> WrapKeyText(std::string_view text, int width, const KeyFont& font, IKeyTextMeasure& measure,
                                     CodePage codePage)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::size_t end = 0;
        while (end < text.size() && !IsControl(text[end])) end += CharLength(text, end, codePage);
        const std::size_t linesBefore = lines.size();
        WrapParagraph(text.substr(0, end), width, font, measure, codePage, lines);
        // Two line ends in a row still give an empty line between them.
        if (lines.size() == linesBefore) lines.emplace_back();  // an empty line keeps its place
        if (end == text.size()) break;
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        // CR LF is consumed as one break and any other control byte alone; a break at the very end
        // of the text adds no extra empty line.
        text.remove_prefix(end + (crLf ? 2 : 1));
    }
    return lines;
}

std::vector<KeyTextLine> LayOutKeyText(std::string_view text, const TwipRect& area, std::uint16_t justification,
                                       const KeyFont& font, IKeyTextMeasure& measure, CodePage codePage)
{
    const std::vector<std::string> wrapped = WrapKeyText(text, area.Width(), font, measure, codePage);
    const int lineHeight = measure.LineHeight(font);
    const int total = lineHeight * static_cast<int>(wrapped.size());
    // Lines are centred down the area only when they fit. Two 200-twip lines in a 600-twip area
    // start 100 twips down; lines taller than the area start at the top.
    int top = area.top + (total < area.Height() ? (area.Height() - total) / 2 : 0);
    std::vector<KeyTextLine> lines;
    for (const std::string& line : wrapped) {
        // Stops at the first line that would cross the area's bottom; the rest are dropped.
        if (top + lineHeight > area.bottom) break;
        int left = area.left;
        const auto across = static_cast<KeyJustification>(justification);
        if (across == KeyJustification::Centre || across == KeyJustification::Right) {
            const int spare = area.Width() - measure.TextWidth(font, line);
            // Centre shifts by half the unused width and Right by all of it; any other value keeps
            // the area's left edge.
            left += across == KeyJustification::Centre ? spare / 2 : spare;
        }
        lines.push_back({line, left, top});
        top += lineHeight;
    }
    return lines;
}

KeyFace LayOutKeyFace(const CKbdKey& upper, const CKbdKey& lower, const TwipRect& key, IKeyTextMeasure& measure,
                      CodePage codePage)
{
    KeyFace face;
    // An unsplit key is one part filling the whole key, drawn only from the upper level's
    // settings.
    if (upper.m_splitKey == 0) {
        face.parts.push_back(MakePart(upper, key, measure, codePage));
        return face;
    }
    // Integer halving: an odd height gives the extra twip to the lower half.
    const int middle = key.top + key.Height() / 2;
    face.parts.push_back(MakePart(upper, {key.left, key.top, key.right, middle}, measure, codePage));
    face.parts.push_back(MakePart(lower, {key.left, middle, key.right, key.bottom}, measure, codePage));
    // The split line is a zero-height rectangle along the middle, drawn only when the upper level
    // asks for it.
    if (upper.m_drawSplit != 0) face.splitLine = TwipRect{key.left, middle, key.right, middle};
    return face;
}

}  // namespace varnel
