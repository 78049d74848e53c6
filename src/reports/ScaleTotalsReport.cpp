/*
 * Builds the scale totals report. Init queries the production table for totals rows, names each
 * row by its scale and sums the rows into one totals row. PaginatePage caches the page count and
 * the last page's bottom, and LayoutColumns fixes the column edges. DrawColumnHeadings and
 * DrawPage draw from both, with the totals row below the last row. ExportToText writes the same
 * rows as comma-separated lines.
 */
#include "reports/ScaleTotalsReport.h"

#include "app/AppMessages.h"
#include "app/Vrn3Doc.h"
#include "comms/manager/CommsMessages.h"
#include "db/site/MainFrame.h"
#include "reports/PluProdTb.h"
#include "reports/ProdDatabase.h"
#include "reports/ReportFormat.h"
#include "reports/ReportMessages.h"
#include "reports/ReportSetupSite.h"

#include <algorithm>
#include <limits>

namespace varnel {
namespace {

constexpr MessageId kMsgScaleHeading = 17568;  // "Scale"
constexpr std::uint16_t kAdjustmentScale = 32767;

// Scales no longer defined have no name.
std::string ScaleNameOf(const ReportSetupSite* site, std::uint16_t scaleNo)
{
    // A site's own namer names every scale; without one, only the adjustment scale and scale 0 get
    // names.
    if (site != nullptr && site->scaleName) return site->scaleName(scaleNo);
    if (scaleNo == kAdjustmentScale) return std::string(GetMessageText(kMsgUserAdjustment));
    return scaleNo == 0 ? ProdScaleName(site, 0) : std::string();
}

}  // namespace

CScaleTotalsReport::CScaleTotalsReport(ReportContext context)
    : CReportBase(std::move(context)), m_cells(Settings().longPrice)
{
}

bool CScaleTotalsReport::Init(std::uint32_t type)
{
    CVrn3Doc& document = Document();
    const ProdDatabaseOpen open(document);
    const CPluProdTb* table = open.PluTable(CProdDatabase::kPluProduction);
    if (table == nullptr) return false;
    m_query.reportType = static_cast<std::uint16_t>(type);
    const MessageId result = table->QueryScaleTotals(m_query, Context().querySetup, m_rows);
    // A nonzero result is a message number, and only "no production data" is logged as a failed
    // run.
    if (result != 0) {
        if (result == kMsgNoProductionData) LogReportRun(kMsgRunRecord, kTitle, PeriodText(false), false);
        m_rows.clear();
        return false;
    }
    (void)CReportBase::Init(type);
    LogReportRun(kMsgRunRecord, kTitle, PeriodText(false), true);
    m_names.clear();
    m_names.reserve(m_rows.size());
    // Names are looked up once, one per row, so layout and drawing use the same index in m_names
    // as in m_rows.
    for (const ProdTotalsRow& row : m_rows) m_names.push_back(ScaleNameOf(Context().setupSite, row.linkId));
    // Fills m_totals with the sum of every row; SetRange ignores its bounds.
    SetRange(0, 0);
    return true;
}

std::string CScaleTotalsReport::PeriodText(bool withLabel) const
{
    return GetPeriodText(COleDateTime{m_query.from}, COleDateTime{m_query.to}, withLabel);
}

void CScaleTotalsReport::LoadData()
{
    m_valueColumns = LoadValueColumns(CurrentFieldDefs().Map(FieldDefMap::Production),
                                      {kFieldProdQuantity, kFieldProdWeight, kFieldProdValue});
}

void CScaleTotalsReport::GetRange(std::uint32_t& from, std::uint32_t& to) const
{
    // The report has no range of its own, so it reports the whole 32-bit span.
    from = 0;
    to = std::numeric_limits<std::uint32_t>::max();
}

void CScaleTotalsReport::SetRange(std::uint32_t /*from*/, std::uint32_t /*to*/)
{
    m_totals = SumOf(m_rows);
}

PageLayout CScaleTotalsReport::PaginatePage(std::size_t page, const ReportRect& rows)
{
    // The page count and last page bottom cached here are read by DrawColumnHeadings and DrawPage,
    // so pagination must run before either of them draws.
    const PageLayout layout = m_pages.Paginate(page, rows, m_rows.size(), m_rowHeight);
    m_pageCount = m_pages.PageCount();
    m_lastPageBottom = m_pages.LastPageBottom();
    return layout;
}

void CScaleTotalsReport::LayoutColumns(IReportCanvas& canvas, int digitWidth, ReportRect& body)
{
    // The name column fits its heading, the TOTALS label and every scale name, each with a margin.
    // Its right edge becomes m_columns[0], and FitValueColumns appends the value columns' edges
    // after it.
    int names = canvas.TextWidth(GetMessageText(kMsgScaleHeading)) + 80;
    // "TOTALS" stands in this column too.
    names = std::max(names, canvas.TextWidth(GetMessageText(kMsgTotals)) + 120);
    for (const std::string& name : m_names) names = std::max(names, canvas.TextWidth(name) + 120);
    m_columns.clear();
    m_columns.push_back(body.left + names);
    FitValueColumns(canvas, digitWidth, m_valueColumns, body, m_columns, m_columnCount,
                    ValueColumnWidth::DoubledDigits);
}

void CScaleTotalsReport::DrawColumnHeadings(IReportCanvas& canvas, const ReportRect& body, std::size_t page,
                                            int pageBottom)
{
    DrawRect(canvas, body.left, body.top, body.right, body.bottom);
    const int top = body.top - 40;
    const int bottom = top - m_rowHeight;
    canvas.DrawText({body.left, top, m_columns[0], bottom}, GetMessageText(kMsgScaleHeading), TextAlign::Centre);
    for (std::size_t i = 1; i < m_columnCount; ++i)
        canvas.DrawText({m_columns[i - 1], top, m_columns[i], bottom}, m_valueColumns[i - 1].m_name, TextAlign::Centre);
    // On the last page the vertical lines stop at the last row's bottom rather than the page's.
    const int lineBottom = page + 1 == m_pageCount ? m_lastPageBottom : pageBottom;
    canvas.DrawLine(body.left, body.top, body.left, lineBottom);
    for (std::size_t i = 0; i < m_columnCount; ++i)
        canvas.DrawLine(m_columns[i], body.top, m_columns[i], lineBottom);
}

void CScaleTotalsReport::DrawPage(IReportCanvas& canvas, std::size_t page, const ReportRect& area)
{
    if (page >= m_pageCount) return;
    const RowCountPages::Rows rows = m_pages.RowsOf(page);
    const int h = m_rowHeight;
    int y = area.top;
    // y falls as the rows go down the page, each row h below the one before.
    for (std::size_t i = rows.first; i < rows.end; ++i) {
        canvas.DrawText({area.left + 80, y, m_columns[0] - 40, y - h}, m_names[i], TextAlign::Left);
        DrawValueCells(canvas, m_cells, m_valueColumns, m_columns, 1, m_columnCount - 1, y, h, m_rows[i].sums);
        y -= h;
    }
    // The totals row sits half a row below the last row and is drawn only when DrawRowsEndLine
    // returns true.
    if (DrawRowsEndLine(canvas, area, page + 1 == m_pageCount, m_lastPageBottom)) {
        const int top = y - h / 2;
        canvas.DrawText({area.left + 80, top, m_columns[0] - 40, top - h}, GetMessageText(kMsgTotals), TextAlign::Left);
        DrawValueCells(canvas, m_cells, m_valueColumns, m_columns, 1, m_columnCount - 1, top, h, m_totals);
    }
}

void CScaleTotalsReport::DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area)
{
    DrawHeaderLines(canvas, area, m_rowHeight, PeriodText(true));
}

void CScaleTotalsReport::ExportToText()
{
    // With no value columns there is nothing to export, and no file is asked for.
    if (m_valueColumns.empty()) return;
    (void)ExportReportText([this](std::string& text) {
        text += GetMessageText(kMsgScaleHeading);
        for (const CLabProp& column : m_valueColumns) text += ',' + column.m_name;
        text += "\r\n";
        // One line per scale: its name, then each value column's exported text, separated by
        // commas.
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            text += m_names[i];
            for (const CLabProp& column : m_valueColumns) {
                text += ',';
                text += m_cells.Exported(column, m_rows[i].sums);
            }
            text += "\r\n";
        }
    });
}

}  // namespace varnel
