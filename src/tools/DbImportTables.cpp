/*
 * Defines the tables an import source is read through: each kind binds a fixed column list and,
 * when it has description lines, a text, font and style column per line, then reports which needed
 * columns the source lacks. BindColumns must run, and the source's columns must be matched to the
 * fields, before MissingNeededColumns. That method reads each field's ordinal to tell a column the
 * source has from one it lacks. The three kinds differ only in table number, name, column list,
 * line layout and row size, all passed to the shared constructor.
 */
#include "tools/DbImportTables.h"

#include "db/plu/UnbuiltTable.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace varnel {

using namespace dbimport;

namespace {

// Line indexes start at 0, so the first line's columns are "DescLine0" and "DescFont0";
// MissingNeededColumns rebuilds the same names to look them up.
std::string LineTextColumn(std::size_t line) { return FormatText("DescLine%d", static_cast<int>(line)); }
std::string LineFontColumn(std::size_t line) { return FormatText("DescFont%d", static_cast<int>(line)); }

}  // namespace

CDbImportTb::CDbImportTb(std::uint16_t tableNo, CObjDatabase* database, std::string name,
                         std::span<const ColumnDef> columns, std::optional<LineColumns> lines, std::size_t rowSize)
    : CObjDBTable(tableNo, database, std::move(name)), m_columns(columns), m_lines(lines), m_rowSize(rowSize)
{
}

std::unique_ptr<CDBRecord> CDbImportTb::CreateRecord(std::size_t /*size*/)
{
    // The requested size is ignored, so every row of a kind has that kind's fixed size.
    return std::make_unique<CByteRowRecord>(m_rowSize);
}

void CDbImportTb::BindColumns()
{
    for (const ColumnDef& column : m_columns)
        AddField(std::string(column.name), column.daoType, column.size, column.offset, column.fieldNo);
    if (!m_lines) return;
    for (std::size_t line = 0; line < kLines; ++line) {
        AddField(LineTextColumn(line), DaoText, kLineWidth, static_cast<std::uint16_t>(m_lines->text + kLineWidth * line),
                 0);
        AddField(LineFontColumn(line), DaoByte, 1, static_cast<std::uint16_t>(m_lines->font + line), 0);
        // Each style pattern is filled with the line index, and StyleOffset places its byte.
        for (std::size_t style = 0; style < kStyleColumns.size(); ++style)
            AddField(FormatText(kStyleColumns[style], static_cast<int>(line)), DaoByte, 1,
                     StyleOffset(*m_lines, static_cast<LineStyle>(style), line), 0);
    }
}

bool CDbImportTb::IsBound(std::string_view name) const
{
    // A field counts as present only if the source matched it, which leaves its ordinal at 0 or
    // more. A name with a negative ordinal counts as absent.
    return std::ranges::any_of(GetFields(),
                               [name](const DBFieldDef& field) { return field.m_name == name && field.m_ordinal >= 0; });
}

std::vector<std::string> CDbImportTb::MissingNeededColumns() const
{
    std::vector<std::string> missing;
    for (const ColumnDef& column : m_columns)
        if (!IsBound(column.name)) missing.emplace_back(column.name);
    if (!m_lines) return missing;
    for (std::size_t line = 0; line < kLines; ++line) {
        const std::string text = LineTextColumn(line);
        const std::string font = LineFontColumn(line);
        const bool hasText = IsBound(text);
        const bool hasFont = IsBound(font);
        if (line > 0 && hasText == hasFont) continue;
        if (!hasText) missing.push_back(text);
        if (!hasFont) missing.push_back(font);
    }
    return missing;
}

CPluImportTb::CPluImportTb(CObjDatabase* database)
    : CDbImportTb(kTableNo, database, "Plus", plus::kColumns, plus::kLineColumns, plus::kRowSize)
{
}

CExMsgImportTb::CExMsgImportTb(CObjDatabase* database, bool coupons)
    : CDbImportTb(coupons ? kCoupons : kExtraMessages, database, coupons ? "Coupon" : "ExtraMsg", messages::kColumns,
                  messages::kLineColumns, messages::kRowSize)
{
}

CPriceCngImportTb::CPriceCngImportTb(CObjDatabase* database)
    : CDbImportTb(kTableNo, database, "PriceChange", price_changes::kColumns, std::nullopt, price_changes::kRowSize)
{
}

}  // namespace varnel
