/*
 * Builds the escape-coded description of a source row's ten lines and finds the first stored NULL
 * that keeps a row out. Both read the same layout through LineColumns and StyleOffset, so they
 * find the font, text and style bytes in the same places.
 */
#include "tools/DbImportDesc.h"

#include "db/text/DbcsString.h"
#include "db/text/ScaleFontList.h"

namespace varnel {

using namespace dbimport;

namespace {

constexpr char kEscape = 27;
// Style index i is LineStyle value i, so Bold gets '1' and Underline '4'; this order must match
// LineStyle.
constexpr std::array<char, 4> kStyleCodes = {'1', '2', '3', '4'};

void AppendStyles(std::string& desc, std::span<const std::uint8_t> row, const LineColumns& lines, std::size_t line)
{
    for (std::size_t style = 0; style < kStyleCodes.size(); ++style)
        if (row[StyleOffset(lines, static_cast<LineStyle>(style), line)] != 0)
            desc += {kEscape, 'D', kStyleCodes[style]};
}

}  // namespace

std::string BuildDescText(std::span<const std::uint8_t> row, const LineColumns& lines, const CScaleFontList& fonts,
                          const CharRule& chars, std::size_t limit)
{
    std::string desc;
    for (std::size_t line = 0; line < kLines; ++line) {
        const std::uint8_t font = row[lines.font + line];
        // The first font the scales lack ends the description, and the lines after it are dropped
        // even when their fonts are available.
        if (!fonts.IsScaleFontAvailable(font)) break;
        desc += {kEscape, 'C', static_cast<char>(font)};
        AppendStyles(desc, row, lines, line);
        const auto* start = reinterpret_cast<const char*>(row.data() + lines.text + kLineWidth * line);
        // Whole characters while the description is shorter than the limit; the cut below trims the last.
        desc += DbcsLeftReaching(std::string_view(start, kLineWidth), limit > desc.size() ? limit - desc.size() : 0, chars);
        AppendStyles(desc, row, lines, line);
    }
    // The escapes can push the length past the limit, so this final cut brings the result back to
    // whole characters within limit bytes.
    desc.resize(DbcsLeft(desc, limit, chars).size());
    return desc;
}

const DBFieldDef* FirstStoredNull(std::span<const ColumnDef> columns, std::span<const std::uint8_t> row,
                                  const LineColumns& lines, const NullFields& nulls)
{
    for (const ColumnDef& column : columns)
        if (const DBFieldDef* null = column.daoType != DaoText ? nulls.At(column.offset) : nullptr) return null;
    const DBFieldDef* nullFont = nullptr;
    for (std::size_t line = 0; line < kLines; ++line) {
        if (nullFont == nullptr) nullFont = nulls.At(static_cast<std::uint16_t>(lines.font + line));
        // Only the line's first byte is tested, so a line starting with 0 counts as having no
        // text.
        if (nullFont != nullptr && row[lines.text + kLineWidth * line] != 0) return nullFont;
    }
    return nullptr;
}

}  // namespace varnel
