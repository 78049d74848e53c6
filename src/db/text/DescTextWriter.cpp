// The bounded line writer of escape-coded descriptions.
#include "db/text/DescTextWriter.h"

#include "db/text/EscapeCodes.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

namespace varnel {
namespace {

// Writes ESC, letter and operand with no room check of its own, so `out` must hold three bytes. It
// returns the length so that callers can advance.
std::size_t PutCode(std::span<char> out, char letter, char operand)
{
    out[0] = kEsc;
    out[1] = letter;
    out[2] = operand;
    return kDescCodeLength;
}

bool IsSingleByteChar(char c)
{
    const auto byte = static_cast<std::uint8_t>(c);
    return byte != 0 && byte < 128 && c != kEsc;
}

}  // namespace

std::size_t CountSingleByteChars(std::string_view text)
{
    // Eight bytes at a time while none of them is 0, ESC or from 128 on: descriptions are mostly such.
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    // A standard test: (w − 0x01…01) & ~w & 0x80…80 is nonzero exactly when some byte of w is 0.
    const auto hasZeroByte = [](std::uint64_t word) { return ((word - kOnes) & ~word & kHighBits) != 0; };
    std::size_t count = 0;
    for (std::uint64_t word = 0; count + sizeof word <= text.size(); count += sizeof word) {
        std::memcpy(&word, text.data() + count, sizeof word);
        // XOR with ESC repeated in every byte turns each ESC byte into 0, so the same zero test
        // finds ESC. Any hit ends the fast loop, and the byte-by-byte scan below finds the exact
        // place.
        if ((word & kHighBits) != 0 || hasZeroByte(word) || hasZeroByte(word ^ (kOnes * kEsc))) break;
    }
    const std::string_view rest = text.substr(count);
    return count +
           static_cast<std::size_t>(std::find_if_not(rest.begin(), rest.end(), IsSingleByteChar) - rest.begin());
}

std::size_t PutFontCode(std::span<char> out, char font) { return PutCode(out, 'C', font); }

std::size_t PutStyleCode(std::span<char> out, char style) { return PutCode(out, 'D', style); }

// The output is cut to `limit` bytes and the starting length to that, so every later room check
// compares with m_out.size(). m_font starts from the default style's font.
DescTextWriter::DescTextWriter(std::span<char> out, std::size_t limit, std::size_t length, std::uint32_t lineLimit,
                               const DescLayoutRules& rules)
    : m_out(out.first(std::min(limit, out.size()))),
      m_length(std::min(length, m_out.size())),
      m_lineLimit(lineLimit),
      m_rules(rules),
      m_font(DescFontOf(static_cast<std::uint8_t>(m_style.font), rules.fonts))
{
}

bool DescTextWriter::OpenLine(const DescLineStyle& style)
{
    // Any open line first gets its closing style codes, which toggle its effects back off. On a
    // false return that line stays closed and no line is open.
    CloseLine();
    const std::size_t styleCodes = kDescCodeLength * style.StyleCount();
    // The room covers the font code, the style codes that open the line, the same codes again for
    // closing it later, and the 0 byte Finish writes. With two styles that is 3 + 6 + 6 + 1 = 16
    // bytes.
    if (m_length + kDescCodeLength + styleCodes + styleCodes + 1 > m_out.size()) return false;
    SetStyle(style);
    m_length += PutFontCode(m_out.subspan(m_length), style.font);
    m_length += PutStyles(m_length);
    m_lineOpen = true;
    m_lineWidth = 0;
    m_breakPosition.reset();
    return true;
}

void DescTextWriter::ContinueLine(const DescLineStyle& style, std::uint32_t width,
                                  std::optional<std::size_t> breakPosition)
{
    // Nothing is written: this takes up a line whose opening codes already stand in the output, so
    // CloseLine will still write its closing codes.
    SetStyle(style);
    m_lineOpen = true;
    m_lineWidth = width;
    m_breakPosition = breakPosition;
}

bool DescTextWriter::AppendEscape(std::string_view code)
{
    // The code is copied as given; it changes neither the line's width nor its style.
    if (!Fits(code.size())) return false;
    std::copy(code.begin(), code.end(), m_out.begin() + static_cast<std::ptrdiff_t>(m_length));
    m_length += code.size();
    return true;
}

void DescTextWriter::SetStyle(const DescLineStyle& style)
{
    m_style = style;
    // The font list is searched again only when the font code changes.
    if (static_cast<std::uint8_t>(style.font) != m_font.code)
        m_font = DescFontOf(static_cast<std::uint8_t>(style.font), m_rules.fonts);
}

std::size_t DescTextWriter::PutStyles(std::size_t position) const
{
    std::size_t written = 0;
    for (const char style : m_style.styles)
        if (style != 0) written += PutStyleCode(m_out.subspan(position + written), style);
    return written;
}

// The styles end with the old line and start again after the new line's font code.
std::size_t DescTextWriter::PutLineBreakCodes(std::size_t position) const
{
    // With n styles this writes 3 × (1 + 2n) bytes, the same count that AppendCharWrapped and
    // AppendSingleByteRun reserve for a break.
    std::size_t written = PutStyles(position);
    written += PutFontCode(m_out.subspan(position + written), m_style.font);
    return written + PutStyles(position + written);
}

std::size_t DescTextWriter::AppendCharWrapped(std::string_view character, std::uint32_t width)
{
    // A line that holds no width yet takes the character however wide it is: a new line would stay empty.
    const bool newLine = m_lineWidth > 0 && m_lineWidth + width > m_lineLimit;
    const std::size_t codes = newLine ? kDescCodeLength * (1 + 2 * m_style.StyleCount()) : 0;
    // When the character and any break codes do not fit, nothing is written and 0 is returned.
    if (character.empty() || !Fits(codes + character.size())) return 0;
    // The line breaks just after its last break character. The bytes after it move right by
    // `codes`, the codes fill the gap, and the moved word is measured as the new line's start. For
    // example, with a break at 10, a length of 15 and one style, bytes 11 to 14 move to 20 to 23
    // and the length becomes 24.
    if (newLine && m_breakPosition) {
        const auto from = m_out.begin() + static_cast<std::ptrdiff_t>(*m_breakPosition + 1);
        const auto end = m_out.begin() + static_cast<std::ptrdiff_t>(m_length);
        std::copy_backward(from, end, end + static_cast<std::ptrdiff_t>(codes));
        PutLineBreakCodes(*m_breakPosition + 1);
        m_length += codes;
        MeasureMovedText(*m_breakPosition + 1 + codes);
    } else if (newLine) {
        // With no break character the line breaks just before this character.
        BreakLineAtEnd();
    }
    std::copy(character.begin(), character.end(), m_out.begin() + static_cast<std::ptrdiff_t>(m_length));
    m_length += character.size();
    m_lineWidth += width;
    // Only a one-byte character can be a break position. It is recorded where it now lies, so a
    // later break cuts after it.
    if (character.size() == 1 && IsDescBreakChar(character[0])) m_breakPosition = m_length - 1;
    return codes + character.size();
}

void DescTextWriter::BreakLineAtEnd()
{
    m_length += PutLineBreakCodes(m_length);
    m_lineWidth = 0;
    m_breakPosition.reset();
}

std::size_t DescTextWriter::CharsOnLine(std::uint32_t width) const
{
    if (m_lineWidth > 0 && m_lineWidth + width > m_lineLimit) return 0;
    if (m_lineWidth + width > m_lineLimit) return 1;  // the first of an empty line, however wide
    // This is how many more characters of `width` fit. A limit of 366, a line width of 300 and a
    // width of 12 give 66 / 12 = 5. A width of 0 never fills the line.
    return width > 0 ? (m_lineLimit - m_lineWidth) / width : std::numeric_limits<std::size_t>::max();
}

void DescTextWriter::PlaceSingleByteChars(std::string_view chars, std::uint32_t width)
{
    std::copy(chars.begin(), chars.end(), m_out.begin() + static_cast<std::ptrdiff_t>(m_length));
    // Only the run's last break character is kept, since a later break cuts after the last one.
    for (std::size_t back = chars.size(); back > 0; --back) {
        if (IsDescBreakChar(chars[back - 1])) {
            m_breakPosition = m_length + back - 1;
            break;
        }
    }
    m_length += chars.size();
    m_lineWidth += static_cast<std::uint32_t>(chars.size()) * width;
}

std::size_t DescTextWriter::AppendSingleByteRun(std::string_view text, std::size_t endRoom)
{
    assert(!m_rules.text.IsThai() && CountSingleByteChars(text) == text.size());
    const std::uint32_t width = m_font.listWidth;
    const std::size_t breakCodes = kDescCodeLength * (1 + 2 * m_style.StyleCount());
    std::size_t placed = 0;
    // The loop stops while endRoom bytes are still free, keeping that room for the caller, so
    // fewer characters than the run holds may be placed.
    while (placed < text.size() && m_length + endRoom < m_out.size()) {
        const std::string_view rest = text.substr(placed);
        const std::size_t onLine = CharsOnLine(width);
        // The line is full: one character through AppendCharWrapped breaks the line, moving any
        // trailing word, and starts the next.
        if (onLine == 0) {
            if (AppendCharWrapped(rest.substr(0, 1), width) == 0) break;
            ++placed;
            continue;
        }
        // A line that fills up inside the run breaks after its last break character, as
        // AppendCharWrapped would at the character after the line, but without moving the word in
        // between; only where the codes and that character have room, so both ways give the same bytes.
        if (rest.size() > onLine &&
            m_length + onLine + breakCodes + std::max(endRoom + 1, 1 + ClosingLength()) <= m_out.size()) {
            // This backs up from the last character that fits to the last break character among
            // them. With none, the run is placed up to the limit, and the next pass wraps through
            // AppendCharWrapped.
            std::size_t breakAfter = onLine;
            while (breakAfter > 0 && !IsDescBreakChar(rest[breakAfter - 1])) --breakAfter;
            if (breakAfter > 0) {
                PlaceSingleByteChars(rest.substr(0, breakAfter), width);
                BreakLineAtEnd();
                placed += breakAfter;
                continue;
            }
        }
        // The room left keeps free the larger of endRoom and ClosingLength().
        const std::size_t room = m_out.size() - std::min(m_out.size(), m_length + std::max(endRoom, ClosingLength()));
        const std::size_t count = std::min({rest.size(), onLine, room});
        PlaceSingleByteChars(rest.substr(0, count), width);
        placed += count;
        if (count < std::min(rest.size(), onLine)) break;  // no room for the next one
    }
    return placed;
}

void DescTextWriter::MeasureMovedText(std::size_t from)
{
    const std::string_view text(m_out.data(), m_length);
    m_lineWidth = 0;
    m_breakPosition.reset();
    // The width and last break position are rebuilt from `from` to the end, stepping over escape
    // codes by their read length. A character that cannot be measured ends the count.
    for (std::size_t position = from; position < text.size();) {
        if (text[position] == kEsc) {
            position += ReadEscCode(text, position).length;
            continue;
        }
        const std::optional<MeasuredChar> measured = MeasureChar(text, position, m_font, m_rules.text);
        if (!measured) break;
        m_lineWidth += measured->width;
        if (measured->length == 1 && IsDescBreakChar(text[position])) m_breakPosition = position;
        position += measured->length;
    }
}

void DescTextWriter::CloseLine()
{
    if (!m_lineOpen) return;
    // Repeating the line's style codes toggles each effect back off. For a line opened by
    // OpenLine, that method reserved room for these codes.
    m_length += PutStyles(m_length);
    m_lineOpen = false;
}

std::size_t DescTextWriter::Finish()
{
    CloseLine();
    // The 0 byte is written only where a byte is left, and it is not counted in the returned
    // length; OpenLine's room check keeps one byte for it.
    if (m_length < m_out.size()) m_out[m_length] = '\0';
    return m_length;
}

}  // namespace varnel
