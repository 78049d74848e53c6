/*
 * Builds one export line from a table row by walking the field list in order. Each column's value
 * comes from AppendValue, which tries the price zone first, then the site's override, then the
 * record's own field. Description blocks take their lines from ForEachDescLine; the delimited
 * writer and the fixed writer each format those lines in their own way. FormatFixedLine builds
 * each value in a reused buffer before placing it, so it can measure the value against the
 * column's width.
 */
#include "tools/ExportLine.h"

#include "db/plu/DBComTb.h"
#include "db/store/DBRecord.h"
#include "db/text/DescText.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <charconv>

namespace varnel {
namespace {

// Both the header and each delimited line use this count, so the header's Font/Desc names always
// line up with the pairs written.
constexpr std::size_t kDelimitedPairs = 10;
constexpr std::size_t kDelimitedLineMax = 250;
constexpr std::size_t kFixedLineText = 50;
constexpr std::size_t kFixedMinLines = 3;
constexpr std::int64_t kNarrowLabel = 41;
// Room for a whole PLU line, so that it is made in one allocation.
constexpr std::size_t kLineRoom = 1024;

// Adds the column's value to `out`.
void AppendValue(std::string& out, const CFieldListEntry& entry, const CDBRecord& row, const ExportLineSite& site)
{
    // The price zone pseudo-column has no source, so its value comes from the site: zone 3 is
    // written as "3".
    if (entry.IsPriceZone()) {
        out += FormatText("%hd", static_cast<short>(site.priceZone));
        return;
    }
    // The entry is matched by address, so the listed pointers must point into the same FieldList
    // being formatted. If the override returns nothing, the column falls through to its own value.
    if (site.valueOverride && std::ranges::find(site.overriddenColumns, &entry) != site.overriddenColumns.end())
        if (std::optional<std::string> value = site.valueOverride(entry, row)) {
            out += *value;
            return;
        }
    // A column without a source adds nothing here, so in the fixed format it ends up as all '0's
    // of its width.
    if (entry.m_source != nullptr) row.AppendField(out, *entry.m_source);
}

// Calls `line` for each line of the row's description, at most `maxLength` bytes of its text.
template <class OnLine>
void ForEachDescLine(const CDBRecord& row, const ExportLineSite& site, std::size_t maxLength, OnLine line)
{
    if (site.descReader == nullptr) return;
    std::size_t position = 0;
    // GetDescLine returns the position of the next line, and 0 after the last. A read with font 0
    // means there was no line, and it is never handed on.
    do {
        DescLine read;
        const std::size_t next = site.descReader->GetDescLine(row, position, maxLength, read, site.chars);
        if (read.font == 0) return;
        line(read);
        position = next;
    } while (position != 0);
}

void AppendDelimitedDesc(std::string& out, const CDBRecord& row, const ExportLineSite& site)
{
    std::size_t pairs = 0;
    const auto pair = [&](std::string_view font, std::string_view text) {
        // Lines after the tenth are dropped, and missing ones are filled with empty pairs. Every
        // row therefore has exactly 20 description columns.
        if (pairs++ != 0) out += site.delimiter;
        out.append(font);
        out += site.delimiter;
        out += '"';
        out.append(text);
        out += '"';
    };
    ForEachDescLine(row, site, kDelimitedLineMax, [&](const DescLine& line) {
        if (pairs < kDelimitedPairs) pair(std::string_view(&line.font, 1), line.text);
    });
    while (pairs < kDelimitedPairs) pair({}, {});
}

char Bit(bool on) { return on ? '1' : '0'; }

void AppendFixedDescLine(std::string& out, const DescLine& line, bool narrowLabel)
{
    // The text is cut to 50 bytes, then padded to exactly 50. A 12-byte text gets 38 blanks.
    out.append(line.text, 0, kFixedLineText);
    out.append(kFixedLineText - std::min(line.text.size(), kFixedLineText), ' ');
    out += line.attributes[0] ? "01" : "10";
    out += Bit(line.attributes[2]);
    // Only the low three bits of the font number are written: font '5' gives 1, 0, 1.
    const unsigned font = static_cast<unsigned char>(line.font) - static_cast<unsigned>('0');
    out += Bit((font & 1U) != 0);
    out += Bit((font & 2U) != 0);
    out += Bit((font & 4U) != 0);
    out += Bit(narrowLabel);
}

bool IsNarrowLabel(const CDBRecord& row, const ExportLineSite& site)
{
    if (site.labelWidth == nullptr) return false;
    const std::string width = row.FormatField(*site.labelWidth);
    long value = 0;
    // If from_chars fails, value stays 0, so an empty or non-numeric width counts as a narrow
    // label.
    std::from_chars(width.data(), width.data() + width.size(), value);
    return value < kNarrowLabel;
}

void AppendFixedDesc(std::string& out, const CDBRecord& row, const ExportLineSite& site)
{
    const bool narrow = IsNarrowLabel(row, site);
    std::size_t lines = 0;
    ForEachDescLine(row, site, kFixedLineText, [&](const DescLine& line) {
        AppendFixedDescLine(out, line, narrow);
        ++lines;
    });
    DescLine blank;
    blank.font = '1';
    // Descriptions shorter than three lines are filled with blank lines in font '1'.
    for (; lines < kFixedMinLines; ++lines) AppendFixedDescLine(out, blank, narrow);
}

}  // namespace

std::string FormatHeaderLine(const FieldList& fields, char delimiter)
{
    std::string out;
    for (const CFieldListEntry& entry : fields) {
        if (!out.empty()) out += delimiter;
        if (entry.m_type != kDescBlockType) {
            out += entry.m_name;
            continue;
        }
        for (std::size_t n = 1; n <= kDelimitedPairs; ++n) {
            if (n > 1) out += delimiter;
            out += FormatText("Font%d%cDesc%d", static_cast<int>(n), delimiter, static_cast<int>(n));
        }
    }
    return out;
}

std::string FormatDelimitedLine(const FieldList& fields, const CDBRecord& row, const ExportLineSite& site)
{
    std::string out;
    out.reserve(kLineRoom);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const CFieldListEntry& entry = fields[i];
        if (i != 0) out += site.delimiter;
        if (entry.m_type == kDescBlockType) {
            AppendDelimitedDesc(out, row, site);
        } else if (entry.IsText()) {
            out += '"';
            AppendValue(out, entry, row, site);
            out += '"';
        } else {
            AppendValue(out, entry, row, site);
        }
    }
    return out;
}

std::string FormatFixedLine(const FieldList& fields, const CDBRecord& row, const ExportLineSite& site)
{
    std::string out;
    out.reserve(kLineRoom);
    std::string value;
    for (const CFieldListEntry& entry : fields) {
        // When out already reaches past the offset, for example after a description block, nothing
        // is filled and the value follows directly.
        if (out.size() < entry.m_offset) out.append(entry.m_offset - out.size(), '0');
        if (entry.m_type == kDescBlockType) {
            AppendFixedDesc(out, row, site);
            continue;
        }
        value.clear();
        AppendValue(value, entry, row, site);
        // Texts of the table are cut to the column; a number never is, since a cut number is
        // another number.
        const bool storedAsText = entry.m_source != nullptr &&
                                  (entry.m_source->m_daoType == DaoText || entry.m_source->m_daoType == DaoLongBinary);
        // Whether a value is cut depends on the source's stored type, so an override value on a
        // text column is cut as well. For example, "ABCDEF" in a width of 4 becomes "ABCD".
        if (storedAsText && value.size() > entry.m_width) value.resize(entry.m_width);
        // A non-text value that is too wide, such as 12345 in a width of 4, empties the whole
        // line.
        if (value.size() > entry.m_width) return {};
        // The value is right-aligned with leading zeros: "42" in a width of 6 becomes "000042".
        out.append(entry.m_width - value.size(), '0');
        out += value;
    }
    return out;
}

}  // namespace varnel
