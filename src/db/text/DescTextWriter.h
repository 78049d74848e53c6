// Writes escape-coded description text line by line into a bounded buffer: each line opens with its
// font code and the style codes that are on, characters are placed by their dot widths, and a line
// that is full breaks after its last ' ', ',' or ')' (moving the word that follows to a new line), or
// before the character that does not fit. Every write checks its room first: a character goes in
// only when it, the codes it needs and the codes that close the text (the styles again and a 0 byte)
// fit, so nothing is ever written past the limit and the text always ends whole.
#pragma once

#include "db/text/DescCharWidth.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace varnel {

constexpr std::size_t kDescCodeLength = 3;

// The characters a line may break after.
inline bool IsDescBreakChar(char c) { return c == ' ' || c == ',' || c == ')'; }

// How many characters at the start of `text` are one byte under every character rule and no code (the
// bytes 1 to 127 but ESC): outside Thailand each is as wide as its font.
std::size_t CountSingleByteChars(std::string_view text);

// The 3-byte codes: ESC 'C' font opens a line, ESC 'D' style toggles a style ('1' bold, '2' reverse,
// '3' italic, '4' underline). `out` holds at least 3 bytes; returns 3.
std::size_t PutFontCode(std::span<char> out, char font);
std::size_t PutStyleCode(std::span<char> out, char style);

// A line's font and the styles switched on over all of it (at most two).
struct DescLineStyle {
    char font = '1';
    std::array<char, 2> styles{};  // style digits; 0 for none

    std::size_t StyleCount() const { return (styles[0] != 0 ? 1 : 0) + (styles[1] != 0 ? 1 : 0); }
};

class DescTextWriter {
public:
    // Writes into the first `limit` bytes of `out` (no more than it holds), after the `length` bytes
    // that are there already; lines hold `lineLimit` dots.
    DescTextWriter(std::span<char> out, std::size_t limit, std::size_t length, std::uint32_t lineLimit,
                   const DescLayoutRules& rules);

    // Opens a line in the style: its font code and style codes. False when they do not fit.
    bool OpenLine(const DescLineStyle& style);
    // Goes on with a line the text already holds: `width` dots used, a break after `breakPosition`.
    void ContinueLine(const DescLineStyle& style, std::uint32_t width, std::optional<std::size_t> breakPosition);
    // Copies an escape code (or what the text holds of one) as it is, taking no width.
    bool AppendEscape(std::string_view code);
    // Places one measured character, opening a new line first when it would pass the line's dots.
    // Returns the bytes added, codes included; 0 when it does not fit, and the text then ends there.
    std::size_t AppendCharWrapped(std::string_view character, std::uint32_t width);
    // Places the characters of `text`, which holds only single-byte ones (CountSingleByteChars) and is
    // not Thai, as AppendCharWrapped would one by one while the text stays more than `endRoom` bytes
    // short of the limit, but a line's worth at a time. Returns how many went in: fewer than all when
    // the text ended.
    std::size_t AppendSingleByteRun(std::string_view text, std::size_t endRoom);
    // Closes the open line: its style codes again.
    void CloseLine();
    // Closes the open line and ends the text with a 0 byte (when the limit allows one); returns the
    // text's length without it.
    std::size_t Finish();

    std::size_t Length() const { return m_length; }
    std::size_t Limit() const { return m_out.size(); }
    // The open line's font, with its width looked up once when the line opened.
    const DescFont& Font() const { return m_font; }

private:
    // What closing the text takes: the open line's style codes and the 0 byte.
    std::size_t ClosingLength() const { return 1 + (m_lineOpen ? kDescCodeLength * m_style.StyleCount() : 0); }
    bool Fits(std::size_t bytes) const { return m_length + bytes + ClosingLength() <= m_out.size(); }
    std::size_t PutStyles(std::size_t position) const;
    std::size_t PutLineBreakCodes(std::size_t position) const;
    // Takes the line's style and looks its font's width up.
    void SetStyle(const DescLineStyle& style);
    // After the codes went in at a break, the width and last break of the moved characters.
    void MeasureMovedText(std::size_t from);
    // Ends the line after its last byte and opens the next.
    void BreakLineAtEnd();
    // How many characters `width` dots wide still go on the open line.
    std::size_t CharsOnLine(std::uint32_t width) const;
    // Copies characters that go on the open line, each `width` dots wide, and notes its last break.
    void PlaceSingleByteChars(std::string_view chars, std::uint32_t width);

    std::span<char> m_out;
    std::size_t m_length;
    std::uint32_t m_lineLimit;
    DescLayoutRules m_rules;
    DescLineStyle m_style;
    DescFont m_font;
    bool m_lineOpen = false;
    std::uint32_t m_lineWidth = 0;
    std::optional<std::size_t> m_breakPosition;  // of the last break character on the line
};

}  // namespace varnel
