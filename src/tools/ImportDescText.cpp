// The import's two description builders.
#include "tools/ImportDescText.h"

#include "db/text/DescText.h"
#include "db/text/DoubleByteText.h"
#include "db/text/EscapeCodes.h"
#include "db/text/FullWidthChars.h"
#include "db/text/ScaleFontList.h"
#include "db/text/TextBytes.h"

#include <algorithm>
#include <array>
#include <vector>

namespace varnel {
namespace {

constexpr std::size_t kDescLimit = 2050;  // bytes of a description with its 0 byte
constexpr std::size_t kMizuTextLimit = 253;
constexpr std::size_t kMizuFont2Bytes = 24;
constexpr std::size_t kBlockLength = 57;
constexpr std::size_t kBlockText = 50;
constexpr std::size_t kBoldFlag = 51;
constexpr std::size_t kItalicFlag = 52;
constexpr std::size_t kBoldEffect = 0;  // places in DescLine::attributes
constexpr std::size_t kItalicEffect = 2;
constexpr std::size_t kPluFlag = 56;
constexpr std::size_t kLinesOfDesc = 100;

// Only the first character of a style counts, and only '1' to '4' are taken.
bool IsStyleDigit(char c) { return c >= '1' && c <= '4'; }

// The lines of an escape-coded text, each from its opening code to the next one.
std::vector<std::string_view> RawLines(std::string_view desc)
{
    std::vector<std::string_view> lines;
    // Text before the first opening code is skipped, and at most 100 lines are taken.
    for (std::size_t start = FindLineStart(desc, 0); start < desc.size() && lines.size() < kLinesOfDesc;) {
        const std::size_t end = FindLineStart(desc, start + 1);
        lines.push_back(desc.substr(start, end - start));
        start = end;
    }
    return lines;
}

char DefaultLineFont(const ImportDescSite& site, std::size_t line)
{
    // Line places past the last default line share that line's font.
    const auto number = static_cast<std::uint16_t>(std::min<std::size_t>(line, CDefLineFont::kLines - 1));
    return static_cast<char>(site.layout.fonts.GetDefaultLineCode(site.lineFonts, site.textTable, number));
}

// MIZU text: ASCII in its Big5 full-width forms, at most 253 bytes of whole characters.
std::string ToMizuFullWidth(std::string_view text, const CharRule& chars)
{
    std::string out;
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t next = NextChar(text, position, chars);
        if (next == position) break;
        DoubleByteChar wide{};
        std::string_view piece = text.substr(position, next - position);
        // A single byte is replaced only when the conversion fills the whole wide character.
        // Anything else is copied as it is.
        if (piece.size() == 1 && AsciiToBig5Char(static_cast<std::uint8_t>(piece[0]), wide) == wide.size())
            piece = std::string_view(reinterpret_cast<const char*>(wide.data()), wide.size());
        // Stops before a whole character that would pass 253 bytes, so no character is split.
        if (out.size() + piece.size() > kMizuTextLimit) break;
        out.append(piece);
        position = next;
    }
    return out;
}

}  // namespace

std::uint16_t GetImportLabelWidth(std::uint16_t fileType, std::uint16_t rowLabelWidth)
{
    // Only PLU, extra message and coupon files use the row's label width. Every other type is laid
    // out 60 wide.
    switch (static_cast<ImportFileType>(fileType)) {
    case ImportFileType::Plu:
    case ImportFileType::ExtraMessage:
    case ImportFileType::Coupon: return rowLabelWidth;
    }
    return 60;
}

std::optional<std::string> BuildLineDescription(std::span<const ImportDescLine> lines, const LineDescOptions& options,
                                                std::string_view presentDesc, const ImportDescSite& site)
{
    const TextRules& text = site.layout.text;
    const std::vector<std::string_view> present = RawLines(TextBeforeNul(presentDesc));
    // Laid out on the stack (each byte written before it is read); the result takes only what it holds.
    std::array<char, kDescLimit> desc;
    std::size_t length = 0;
    // Stops once only the terminating byte's room is left.
    for (std::size_t index = 0; index < lines.size() && length + 1 < kDescLimit; ++index) {
        const ImportDescLine& line = lines[index];
        // With keepLines, an empty line keeps the present line at the same place as it is. When
        // the present line is missing or does not fit, that line is dropped.
        if (line.text.empty() && options.keepLines) {
            if (index < present.size() && length + present[index].size() < kDescLimit) {
                std::copy(present[index].begin(), present[index].end(), desc.begin() + static_cast<std::ptrdiff_t>(length));
                length += present[index].size();
            }
            continue;
        }
        char font = DefaultLineFont(site, index);
        if (options.hasFonts && !line.font.empty()) {
            // A font the scale lacks makes the whole description none, not just that line.
            if (!site.layout.fonts.IsScaleFontAvailable(static_cast<std::uint8_t>(line.font[0]))) return std::nullopt;
            font = line.font[0];
        }
        const char style = options.hasStyles && !line.style.empty() && IsStyleDigit(line.style[0]) ? line.style[0] : '\0';
        std::string mizu;
        std::string_view lineText = line.text;
        if (options.mizu && text.IsHongKongTaiwan()) {
            mizu = ToMizuFullWidth(line.text, text.chars);
            // MIZU text over 24 bytes drops from font 2 to font 1.
            if (font == '2' && mizu.size() > kMizuFont2Bytes) font = '1';
            lineText = mizu;
        }
        // Each line gets only the room left and adds the bytes it wrote.
        length += WrapDescTextStyled(font, style, options.labelWidth, kDescLimit - length,
                                     std::span(desc).subspan(length), lineText, site.layout);
    }
    // The result holds no 0 byte.
    return std::string(desc.data(), length);
}

FixedBlockDesc BuildFixedBlockDescription(std::string_view field, bool updates, std::uint16_t labelWidth,
                                          std::string_view presentDesc, const ImportDescSite& site)
{
    FixedBlockDesc result;
    presentDesc = TextBeforeNul(presentDesc);
    const std::vector<std::string_view> present = RawLines(presentDesc);
    std::array<char, kDescLimit> desc;  // each byte written before it is read
    DescTextWriter writer(desc, kDescLimit, 0, site.layout.LineLimit(labelWidth), site.layout);
    // Only whole 57-byte blocks count. A 120-byte field gives 2 lines, and its last 6 bytes are
    // ignored.
    for (std::size_t index = 0; (index + 1) * kBlockLength <= field.size(); ++index) {
        const std::string_view block = field.substr(index * kBlockLength, kBlockLength);
        DescLine line;
        // An update starts from the present line at the same place, keeping its font and effects.
        if (updates && index < present.size()) GetDescLine(present[index], 0, kDescLimit, line, site.layout.text.chars);
        if (line.font == 0) line.font = DefaultLineFont(site, index);
        bool bold = line.attributes[kBoldEffect];
        bool italic = line.attributes[kItalicEffect];
        // A blank flag keeps the present effect, '1' sets it, and any other character clears it.
        if (block[kBoldFlag] != ' ') bold = block[kBoldFlag] == '1';
        if (block[kItalicFlag] != ' ') italic = block[kItalicFlag] == '1';
        // Only the first block can carry the PLU flag.
        if (index == 0 && block[kPluFlag] != ' ') result.pluFlag = block[kPluFlag];
        DescLineStyle style{line.font, {}};
        std::size_t styles = 0;
        if (bold) style.styles[styles++] = '1';
        if (italic) style.styles[styles++] = '3';
        // When the writer has no room for another line, the remaining blocks are dropped.
        if (!writer.OpenLine(style)) break;
        std::string_view text = block.substr(0, kBlockText);
        // An all-blank text trims to empty, since npos + 1 is 0.
        text = text.substr(0, text.find_last_not_of(' ') + 1);
        AppendPlainText(writer, text, false, site.layout);
    }
    // Finish gives the length written, which becomes the description.
    result.desc.assign(desc.data(), writer.Finish());
    return result;
}

}  // namespace varnel
