/*
 * Lays out, draws and exports the shared totals reports. PaginatePage splits RowCount() rows into
 * pages and copies the page count and the last page's bottom into members that DrawColumnHeadings
 * and DrawPage read, so pagination has to run before drawing. LayoutColumns fills m_columns with
 * edges, and heading and page drawing both treat column i as the span from m_columns[i-1] to
 * m_columns[i]. Derived classes supply the text through CellText and TotalText. CProdSumsReport
 * answers the three sum fields from its 64-bit sums and hands every other field to RowFieldText.
 */
#include "reports/TotalsReport.h"

#include "reports/ReportFormat.h"
#include "reports/ReportMessages.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace varnel {
namespace {

// A column of texts (the sales period, the hour, the operator) is as wide as its widest cell + 120
// (its title + 80 when wider), not as its digits: a fresh site's dates would otherwise push the value
// off the page.
bool IsTextField(std::uint16_t fieldNo)
{
    // Only these three field numbers count as text; for any other field the width lambda in
    // LayoutColumns returns nullopt.
    return fieldNo == 1600 || fieldNo == 1604 || fieldNo == 1605;
}

bool IsSumField(std::uint16_t fieldNo)
{
    // These are the three fields whose cells come from a row's sums; CellText sends every other
    // field to RowFieldText.
    return fieldNo == kFieldProdQuantity || fieldNo == kFieldProdWeight || fieldNo == kFieldProdValue;
}

}  // namespace

CTotalsReport::CTotalsReport(ReportContext context, ValueColumnWidth widthRule)
    : CReportBase(std::move(context)), m_widthRule(widthRule)
{
}

void CTotalsReport::GetRange(std::uint32_t& from, std::uint32_t& to) const
{
    // The totals reports take no numeric range: both ends read as zero, and SetRange ignores
    // whatever it is given.
    from = 0;
    to = 0;
}

void CTotalsReport::SetRange(std::uint32_t /*from*/, std::uint32_t /*to*/) {}

PageLayout CTotalsReport::PaginatePage(std::size_t page, const ReportRect& rows)
{
    // Both cached figures are refreshed after every page's pagination, so DrawColumnHeadings and
    // DrawPage always read the latest ones.
    const PageLayout layout = m_pages.Paginate(page, rows, RowCount(), m_rowHeight);
    m_pageCount = m_pages.PageCount();
    m_lastPageBottom = m_pages.LastPageBottom();
    return layout;
}

// m_columns holds the body's left edge, then each kept column's right edge.
void CTotalsReport::LayoutColumns(IReportCanvas& canvas, int digitWidth, ReportRect& body)
{
    // The edges are reset to just the left edge on every call, and FitValueColumns then adds the
    // kept columns' right edges, so edges from an earlier page never remain.
    m_columns.assign(1, body.left);
    // Every page lays its columns out: the cells are measured once for the canvas's font.
    if (digitWidth != m_textWidthsDigit) {
        m_textWidths.clear();
        m_textWidthsDigit = digitWidth;
    }
    const auto textWidth = [this, &canvas](const CLabProp& column) -> std::optional<int> {
        if (!IsTextField(column.m_fieldNo)) return std::nullopt;
        // try_emplace adds a zero entry only the first time a column is measured at this digit
        // width; only then is every row's printed cell measured, and later pages reuse that
        // maximum. For example, a widest cell of 900 gives 1020.
        const auto [known, added] = m_textWidths.try_emplace(column.m_fieldNo, 0);
        if (added)
            for (std::size_t row = 0; row < RowCount(); ++row)
                known->second = std::max(known->second, canvas.TextWidth(CellText(column, row, CellUse::Printed)));
        return known->second + 120;
    };
    FitValueColumns(canvas, digitWidth, m_valueColumns, body, m_columns, m_columnCount, m_widthRule, textWidth);
}

void CTotalsReport::DrawColumnHeadings(IReportCanvas& canvas, const ReportRect& body, std::size_t page,
                                       int pageBottom)
{
    DrawRect(canvas, body.left, body.top, body.right, body.bottom);
    // The titles sit 40 units above the body's top, in a band one row high that runs downwards.
    const int top = body.top - 40;
    for (std::size_t i = 1; i < m_columnCount; ++i)
        canvas.DrawText({m_columns[i - 1], top, m_columns[i], top - m_rowHeight}, m_valueColumns[i - 1].m_name,
                        TextAlign::Centre);
    // On the last page the vertical rules stop where the rows end rather than at the page bottom.
    const int lineBottom = page + 1 == m_pageCount ? m_lastPageBottom : pageBottom;
    // m_columnCount counts edges, one more than the columns drawn; index 0 is the body's left
    // edge.
    for (std::size_t i = 0; i < m_columnCount; ++i)
        canvas.DrawLine(m_columns[i], body.top, m_columns[i], lineBottom);
}

void CTotalsReport::DrawPage(IReportCanvas& canvas, std::size_t page, const ReportRect& area)
{
    // A page beyond the count that PaginatePage found draws nothing.
    if (page >= m_pageCount) return;
    const RowCountPages::Rows rows = m_pages.RowsOf(page);
    const int h = m_rowHeight;
    int y = area.top;
    for (std::size_t row = rows.first; row < rows.end; ++row) {
        for (std::size_t i = 1; i < m_columnCount; ++i) {
            const CLabProp& column = m_valueColumns[i - 1];
            // The first row of each page always prints; after that, a derived report may blank a
            // cell that repeats the row above it.
            if (row > rows.first && RepeatsOnPage(column, row, row - 1)) continue;
            canvas.DrawText({m_columns[i - 1] + 40, y, m_columns[i] - 40, y - h},
                            CellText(column, row, CellUse::Printed), TextAlign::Right);
        }
        y -= h;
    }
    // The totals row is drawn only when DrawRowsEndLine returns true; it is told whether this is
    // the last page.
    if (!DrawRowsEndLine(canvas, area, page + 1 == m_pageCount, m_lastPageBottom)) return;
    // The totals row starts half a row below the last data row.
    const int top = y - h / 2;
    // The label reaches the first column's right edge, less its inset; when there are no columns
    // it spans the whole area.
    const int labelRight = m_columnCount > 1 ? m_columns[1] - 40 : area.right;
    canvas.DrawText({area.left + 80, top, labelRight, top - h}, GetMessageText(kMsgTotals), TextAlign::Left);
    for (std::size_t i = 1; i < m_columnCount; ++i)
        canvas.DrawText({m_columns[i - 1] + 40, top, m_columns[i] - 40, top - h}, TotalText(m_valueColumns[i - 1]),
                        TextAlign::Right);
}

void CTotalsReport::ExportToText()
{
    // With no columns there is no export, and ExportReportText is never called.
    if (m_valueColumns.empty()) return;
    (void)ExportReportText([this](std::string& text) {
        // The separator starts empty, so no comma comes before a first cell, and every line ends
        // in CRLF. For example, columns A and B with one row give "A,B\r\n1,2\r\n".
        const char* separator = "";
        for (const CLabProp& column : m_valueColumns) {
            text += separator;
            text += column.m_name;
            separator = ",";
        }
        text += "\r\n";
        for (std::size_t row = 0; row < RowCount(); ++row) {
            separator = "";
            for (const CLabProp& column : m_valueColumns) {
                text += separator;
                text += CellText(column, row, CellUse::Exported);
                separator = ",";
            }
            text += "\r\n";
        }
    });
}

// Long prices show only when the report asks for them and the site's longPrice setting is on;
// every sums report uses the DoubledDigits width rule.
CProdSumsReport::CProdSumsReport(ReportContext context, bool showsLongPrice)
    : CTotalsReport(std::move(context), ValueColumnWidth::DoubledDigits),
      m_cells(showsLongPrice && Settings().longPrice)
{
}

std::string CProdSumsReport::CellText(const CLabProp& column, std::size_t row, CellUse use) const
{
    const ProdTotalsRow& values = m_rows[row];
    // Fields other than the sums go to the derived report; sum fields are formatted from the row's
    // sums, printed or exported according to use.
    if (!IsSumField(column.m_fieldNo)) return RowFieldText(column, values);
    return use == CellUse::Printed ? m_cells.Printed(column, values.sums) : m_cells.Exported(column, values.sums);
}

std::string CTotalsReport::ScaleLine() const
{
    return std::string(GetMessageText(kMsgScaleLabel)) + m_scaleText;
}

std::string CTotalsReport::PeriodText(bool withLabel) const
{
    // Both ends of the query are converted to dates, and withLabel is passed through unchanged.
    return GetPeriodText(COleDateTime{m_query.from}, COleDateTime{m_query.to}, withLabel);
}

}  // namespace varnel
