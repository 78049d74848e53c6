// The bounded line writer of escape-coded descriptions.
#include "db/text/DescTextWriter.h"

#include "db/text/EscapeCodes.h"

#include <algorithm>

namespace varnel {
namespace {

std::size_t PutCode(std::span<char> out, char letter, char operand)
{
    out[0] = kEsc;
    out[1] = letter;
    out[2] = operand;
    return kDescCodeLength;
}

}  // namespace

std::size_t PutFontCode(std::span<char> out, char font) { return PutCode(out, 'C', font); }

std::size_t PutStyleCode(std::span<char> out, char style) { return PutCode(out, 'D', style); }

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
    CloseLine();
    const std::size_t styleCodes = kDescCodeLength * style.StyleCount();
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
    SetStyle(style);
    m_lineOpen = true;
    m_lineWidth = width;
    m_breakPosition = breakPosition;
}

bool DescTextWriter::AppendEscape(std::string_view code)
{
    if (!Fits(code.size())) return false;
    std::copy(code.begin(), code.end(), m_out.begin() + static_cast<std::ptrdiff_t>(m_length));
    m_length += code.size();
    return true;
}

void DescTextWriter::SetStyle(const DescLineStyle& style)
{
    m_style = style;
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
    std::size_t written = PutStyles(position);
    written += PutFontCode(m_out.subspan(position + written), m_style.font);
    return written + PutStyles(position + written);
}

std::size_t DescTextWriter::AppendCharWrapped(std::string_view character, std::uint32_t width)
{
    // A line that holds no width yet takes the character however wide it is: a new line would stay empty.
    const bool newLine = m_lineWidth > 0 && m_lineWidth + width > m_lineLimit;
    const std::size_t codes = newLine ? kDescCodeLength * (1 + 2 * m_style.StyleCount()) : 0;
    if (character.empty() || !Fits(codes + character.size())) return 0;
    if (newLine && m_breakPosition) {
        const auto from = m_out.begin() + static_cast<std::ptrdiff_t>(*m_breakPosition + 1);
        const auto end = m_out.begin() + static_cast<std::ptrdiff_t>(m_length);
        std::copy_backward(from, end, end + static_cast<std::ptrdiff_t>(codes));
        PutLineBreakCodes(*m_breakPosition + 1);
        m_length += codes;
        MeasureMovedText(*m_breakPosition + 1 + codes);
    } else if (newLine) {
        m_length += PutLineBreakCodes(m_length);
        m_lineWidth = 0;
        m_breakPosition.reset();
    }
    std::copy(character.begin(), character.end(), m_out.begin() + static_cast<std::ptrdiff_t>(m_length));
    m_length += character.size();
    m_lineWidth += width;
    if (character.size() == 1 && IsDescBreakChar(character[0])) m_breakPosition = m_length - 1;
    return codes + character.size();
}

void DescTextWriter::MeasureMovedText(std::size_t from)
{
    const std::string_view text(m_out.data(), m_length);
    m_lineWidth = 0;
    m_breakPosition.reset();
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
    m_length += PutStyles(m_length);
    m_lineOpen = false;
}

std::size_t DescTextWriter::Finish()
{
    CloseLine();
    if (m_length < m_out.size()) m_out[m_length] = '\0';
    return m_length;
}

}  // namespace varnel
