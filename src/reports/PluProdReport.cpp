/*
 * Builds the PLU, rewrap and next-day production reports. Init maps the report type to a
 * production table and runs QueryPluTotals on it through the setup dialog. It then logs the run
 * and keeps each row's description and the department and group header line. SelectRows keeps in
 * m_inRange the indices of the rows inside the PLU range, and pagination, drawing, totals and
 * export all walk that list, so each range change pages the report anew and ComputeTotals must
 * follow it. PaginatePage sets m_pageCount, and DrawPage draws nothing until it has run.
 */
#include "reports/PluProdReport.h"

#include "app/AppMessages.h"
#include "app/Vrn3Doc.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/site/MainFrame.h"
#include "db/text/DescText.h"
#include "platform/TextFormat.h"
#include "reports/ProdDatabase.h"
#include "reports/ReportFormat.h"
#include "reports/ReportMessages.h"
#include "reports/ReportSetupSite.h"
#include "scaledata/ScaleDataMessages.h"
#include "settings/SettingsMessages.h"

#include <algorithm>

namespace varnel {
namespace {

// Message that takes four strings: the From department and group, then the To department and
// group.
constexpr MessageId kMsgDeptGroupLine = 17551;
// Cut for the description shown and exported, so a long first line cannot crowd out the value
// columns.
constexpr std::size_t kDescriptionChars = 64;

// Only types 1, 6 and 9 have a production table; any other type makes Init fail before any query
// runs.
std::optional<std::uint16_t> TableOf(std::uint32_t type)
{
    switch (type) {
    case 1: return CProdDatabase::kPluProduction;
    case 6: return CProdDatabase::kRewrapProd;
    case 9: return CProdDatabase::kNextDayProd;
    default: return std::nullopt;
    }
}

// The setup site's name for the department comes first; without one, 0 and kAll read as all
// departments, and any other number is printed as it is, e.g. department 12 with no code gives
// "12".
std::string DeptName(const ReportSetupSite* site, std::uint16_t department)
{
    if (site != nullptr)
        if (const CDeptCode* code = site->deptCodes.FindDept(department)) return code->m_name;
    // The bounds of the whole range, 0 and 65535, are no departments.
    if (department == 0 || department == CDeptCodeList::kAll) return std::string(GetMessageText(kMsgAllDepartments));
    return std::to_string(department);
}

// A bound's group; the From bound's "All Groups" stands in the query as the department's group 0.
std::string GroupName(const ReportSetupSite* site, std::uint16_t department, std::uint16_t group)
{
    if (site != nullptr)
        if (const CDeptCode* code = site->deptCodes.FindDept(department))
            if (const CGroupCode* found = code->FindGroup(group)) return found->m_name;
    if (group == 0 || group == CDeptCodeList::kAll) return std::string(GetMessageText(kMsgAllGroups));
    return std::to_string(group);
}

}  // namespace

// The value cells are built for the long-price setting as it stands when the report is made.
CPluProdReport::CPluProdReport(ReportContext context)
    : CReportBase(std::move(context)), m_cells(Settings().longPrice)
{
}

MessageId CPluProdReport::TitleOf(std::uint32_t type)
{
    if (type == 6) return kTitleRewrap;
    if (type == 9) return kTitleNextDay;
    return kTitlePlu;
}

bool CPluProdReport::Init(std::uint32_t type)
{
    // An unknown type fails here, so no query runs and nothing is logged.
    const std::optional<std::uint16_t> tableNo = TableOf(type);
    if (!tableNo) return false;
    CVrn3Doc& document = Document();
    const ProdDatabaseOpen open(document);
    const CPluProdTb* table = open.PluTable(*tableNo);
    if (table == nullptr) return false;
    m_query.reportType = static_cast<std::uint16_t>(type);
    m_query.pluFrom = 1;
    m_query.pluTo = Settings().maxPluNo;
    const CPluDefTb* plus = document.GetPluTable();
    // Rows are appended to m_rows, which is empty for a new report, and m_query comes back holding
    // the dialog's choices.
    const MessageId result = table->QueryPluTotals(m_query, Context().querySetup, PluTableDeptGroups(plus), m_rows);
    if (result != 0) {
        // Only a query that finds no data is logged, as a failed run; any other nonzero result
        // ends without a record.
        if (result == kMsgNoProductionData)
            LogReportRun(kMsgReportRunRecord, TitleOf(type), QueryText(), ScaleText(), false);
        m_rows.clear();
        return false;
    }
    (void)CReportBase::Init(type);
    LogReportRun(kMsgReportRunRecord, TitleOf(type), QueryText(), ScaleText(), true);
    m_scaleText = ScaleText();
    const ReportSetupSite* site = Context().setupSite;
    // The high 16 bits of a department-group value hold the department, and the casts below keep
    // the low 16 bits, the group.
    const auto from = static_cast<std::uint16_t>(m_query.deptGroupFrom >> 16);
    const auto to = static_cast<std::uint16_t>(m_query.deptGroupTo >> 16);
    m_deptGroupText = FormatMessage(kMsgDeptGroupLine, DeptName(site, from).c_str(),
                                    GroupName(site, from, static_cast<std::uint16_t>(m_query.deptGroupFrom)).c_str(),
                                    DeptName(site, to).c_str(),
                                    GroupName(site, to, static_cast<std::uint16_t>(m_query.deptGroupTo)).c_str());
    // The descriptions as they stand now, like the totals: every page and the export name them alike.
    m_descriptions.clear();
    // The descriptions are kept index for index with m_rows, so one entry of m_inRange addresses
    // both.
    m_descriptions.reserve(m_rows.size());
    for (const ProdTotalsRow& row : m_rows) m_descriptions.push_back(Description(plus, row.pluNo));
    // Must come before ComputeTotals, which sums only the rows SelectRows kept.
    SelectRows(m_query.pluFrom, m_query.pluTo);
    ComputeTotals();
    return true;
}

std::string CPluProdReport::QueryText() const
{
    // The query as written to the event log's run record: PLU range, period and department range.
    return FormatText("Record No.:%u/%u, %s, Dept:%u/%u", m_query.pluFrom, m_query.pluTo,
                      GetPeriodText(COleDateTime{m_query.from}, COleDateTime{m_query.to}, false).c_str(),
                      m_query.deptGroupFrom >> 16, m_query.deptGroupTo >> 16);
}

std::string CPluProdReport::ScaleText() const
{
    return ProdScaleName(Context().setupSite, m_query.scale);
}

void CPluProdReport::LoadData()
{
    m_valueColumns = LoadValueColumns(CurrentFieldDefs().Map(FieldDefMap::Production),
                                      {kFieldProdQuantity, kFieldProdWeight, kFieldProdValue});
}

void CPluProdReport::GetRange(std::uint32_t& from, std::uint32_t& to) const
{
    from = m_pluFrom;
    to = m_pluTo;
}

void CPluProdReport::SetRange(std::uint32_t from, std::uint32_t to)
{
    // The pages are kept when the range is the same once its bounds are ordered, e.g. SetRange(50,
    // 10) on 10..50; the totals are recomputed either way.
    if (std::min(from, to) != m_pluFrom || std::max(from, to) != m_pluTo) SelectRows(from, to);
    ComputeTotals();
}

void CPluProdReport::SelectRows(std::uint32_t from, std::uint32_t to)
{
    // The bounds are stored in order, whichever way they were given.
    m_pluFrom = std::min(from, to);
    m_pluTo = std::max(from, to);
    m_inRange.clear();
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].pluNo >= m_pluFrom && m_rows[i].pluNo <= m_pluTo) m_inRange.push_back(i);
    // A new selection makes the old pages wrong, so DrawPage draws nothing until PaginatePage runs
    // again.
    m_pages.Reset();
    m_pageCount = 0;
}

void CPluProdReport::ComputeTotals()
{
    // Only the rows in range are summed, so the totals row matches the rows shown.
    m_totals = {};
    for (const std::size_t row : m_inRange) {
        const ProdSums& sums = m_rows[row].sums;
        m_totals.Add(sums.quantity, sums.weight, sums.price);
    }
}

PageLayout CPluProdReport::PaginatePage(std::size_t page, const ReportRect& rows)
{
    // Every row has the same height, so each page takes a fixed number of rows.
    const PageLayout layout =
        m_pages.Paginate(page, rows, m_inRange.size(), [this](std::size_t) { return m_rowHeight; });
    m_pageCount = m_pages.PageCount();
    // DrawPage passes this value, a third of a row above the last page's bottom, to
    // DrawRowsEndLine.
    m_lastPageBottom = m_pages.LastPageBottom() - m_rowHeight / 3;
    return layout;
}

void CPluProdReport::LayoutColumns(IReportCanvas& canvas, int digitWidth, ReportRect& body)
{
    // Fifty digits of a wide report face would leave a portrait page room for one value column at most:
    // the description's first line, cut to 64 characters, takes at most half the body.
    LayoutPluColumns(canvas, digitWidth, body, std::min(kDescriptionDigits * digitWidth + 40, body.Width() / 2));
    // The value columns share what the PLU and description columns leave; m_columnCount counts all
    // columns, including the first two.
    FitValueColumns(canvas, digitWidth, m_valueColumns, body, m_columns, m_columnCount);
}

void CPluProdReport::DrawColumnHeadings(IReportCanvas& canvas, const ReportRect& body, std::size_t page,
                                        int pageBottom)
{
    DrawPluHeadings(canvas, body);
    // The value titles start at column 2, after the PLU number in column 0 and the description in
    // column 1.
    DrawValueTitles(canvas, m_valueColumns, m_columns, 2, m_columnCount, body.top - 20, m_rowHeight);
    DrawColumnLines(canvas, body, page, pageBottom);
}

std::string CPluProdReport::Description(const CPluDefTb* plus, std::uint32_t pluNo)
{
    const CPluDefRec* plu = FindPlu(plus, pluNo);
    if (plu == nullptr) return std::string(GetMessageText(kMsgPluNotOnFile));
    return ExtractDescLine(plu->GetDesc(), 0, kDescriptionChars, CurrentTextRules().chars);
}

void CPluProdReport::DrawPage(IReportCanvas& canvas, std::size_t page, const ReportRect& area)
{
    // A page past the count, or any page before pagination, draws nothing.
    if (page >= m_pageCount) return;
    const ReportRowPages::Rows rows = m_pages.RowsOf(page);
    const int h = m_rowHeight;
    int y = area.top;
    for (std::size_t i = rows.first; i < rows.end; ++i) {
        // i counts positions in m_inRange; the row index it holds addresses both m_rows and
        // m_descriptions.
        const ProdTotalsRow& row = m_rows[m_inRange[i]];
        canvas.DrawText({area.left + 40, y, m_columns[0], y - h}, PluNumberText(row.pluNo), TextAlign::Left);
        canvas.DrawText({m_columns[0] + 40, y, m_columns[1], y - h}, m_descriptions[m_inRange[i]], TextAlign::Left);
        DrawValueCells(canvas, m_cells, m_valueColumns, m_columns, 2, m_columnCount - 2, y, h, row.sums);
        y -= h;
    }
    // The totals row goes half a row below the last row drawn, and only when DrawRowsEndLine
    // returns true; it is told whether this page is the last.
    if (DrawRowsEndLine(canvas, area, page + 1 == m_pageCount, m_lastPageBottom)) DrawTotalsRow(canvas, y - h / 2);
}

void CPluProdReport::DrawTotalsRow(IReportCanvas& canvas, int y)
{
    canvas.DrawText({m_columns[0] + 40, y, m_columns[1], y - m_rowHeight}, GetMessageText(kMsgTotals),
                    TextAlign::Left);
    DrawValueCells(canvas, m_cells, m_valueColumns, m_columns, 2, m_columnCount - 2, y, m_rowHeight, m_totals);
}

void CPluProdReport::DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area)
{
    const std::string period = GetPeriodText(COleDateTime{m_query.from}, COleDateTime{m_query.to}, true);
    // Sixteen spaces separate the period from the scale label on the header's first line.
    const std::string line = period + std::string(16, ' ') + std::string(GetMessageText(kMsgScaleLabel)) + m_scaleText;
    DrawHeaderLines(canvas, area, m_rowHeight, line, m_deptGroupText);
}

void CPluProdReport::ExportToText()
{
    // With no value columns loaded (LoadData fills them), nothing is exported.
    if (m_valueColumns.empty()) return;
    (void)ExportReportText([this](std::string& text) {
        text += GetMessageText(kMsgPluNoLabel);
        text += ',';
        text += GetMessageText(kMsgDescriptionLabel);
        for (const CLabProp& column : m_valueColumns) text += ',' + column.m_name;
        text += "\r\n";
        // The export covers the same rows in the same order as the printed pages, but has no
        // totals line.
        for (const std::size_t index : m_inRange) {
            const ProdTotalsRow& row = m_rows[index];
            text += std::to_string(row.pluNo);
            // The description is quoted so a comma in it stays inside one field.
            text += ",\"";
            text += m_descriptions[index];
            text += '"';
            for (const CLabProp& column : m_valueColumns) {
                text += ',';
                // Each value is written in its export form by the same cells object that formats
                // the printed values.
                text += m_cells.Exported(column, row.sums);
            }
            text += "\r\n";
        }
    });
}

}  // namespace varnel
