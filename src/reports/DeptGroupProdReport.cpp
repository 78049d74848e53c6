/*
 * Produces the department, or department-and-group, production report. Init runs the totals query
 * on the PLU production table, logs the run, records whether groups are shown and resolves each
 * row's names once. SetRange sums the totals. PaginatePage, LayoutColumns, DrawColumnHeadings and
 * DrawPage lay out and draw the rows, and ExportToText writes the same names and values as
 * comma-separated lines. A row's key holds the department in its high 16 bits and the group in its
 * low 16 bits. Names are stored index-aligned with m_rows, so drawing and export read both by the
 * same index.
 */
#include "reports/DeptGroupProdReport.h"

#include "app/AppMessages.h"
#include "app/Vrn3Doc.h"
#include "db/plu/PluFieldAccess.h"
#include "db/site/MainFrame.h"
#include "platform/TextFormat.h"
#include "reports/PluProdTb.h"
#include "reports/ProdDatabase.h"
#include "reports/ReportFormat.h"
#include "reports/ReportMessages.h"
#include "reports/ReportSetupSite.h"

#include <algorithm>
#include <memory>

namespace varnel {
namespace {

constexpr std::uint16_t kFieldDepartment = 1014;
constexpr std::uint16_t kFieldGroup = 1015;
// Right edges of the name columns, in digit widths from the body's left: the department column
// ends 25 digits in, the group column 50.
constexpr int kDepartmentDigits = 25;
constexpr int kGroupDigits = 50;

// Uses the PLU field definition's name when it has one; otherwise the given English fallback.
std::string PluFieldCaption(std::uint16_t fieldNo, const char* fallback)
{
    const CLabProp* field = FindFieldDef(fieldNo, CurrentFieldDefs().Map(FieldDefMap::Plu));
    return field != nullptr && !field->m_name.empty() ? field->m_name : std::string(fallback);
}

std::string DepartmentCaption() { return PluFieldCaption(kFieldDepartment, "Department"); }
std::string GroupCaption() { return PluFieldCaption(kFieldGroup, "Group"); }

// Key 0x00030005 gives department 3 and group 5.
std::uint16_t DepartmentOf(std::uint32_t key) { return static_cast<std::uint16_t>(key >> 16); }
std::uint16_t GroupOf(std::uint32_t key) { return static_cast<std::uint16_t>(key & 0xFFFFu); }

}  // namespace

CDeptGroupProdReport::CDeptGroupProdReport(ReportContext context) : CReportBase(std::move(context)) {}

// Each name falls back on its own: a known department keeps its name beside an unknown group, and
// the department-only rows (group 0) are named by their department.
CDeptGroupProdReport::Names CDeptGroupProdReport::NamesOf(std::uint32_t key, const CDeptCodeList& codes) const
{
    Names names;
    // An unknown department is named by caption and number, for example "Department-12".
    const CDeptCode* department = codes.FindDept(DepartmentOf(key));
    names.department = department != nullptr ? department->m_name
                                              : DepartmentCaption() + FormatText("-%d", DepartmentOf(key));
    if (!m_groupMode) return names;
    const CGroupCode* group = department != nullptr ? department->FindGroup(GroupOf(key)) : nullptr;
    // Groups are looked up only within a known department. An unknown group 7 reads "Group-07",
    // zero-padded to two digits.
    names.group = group != nullptr ? group->m_name : GroupCaption() + FormatText("-%02d", GroupOf(key));
    return names;
}

bool CDeptGroupProdReport::Init(std::uint32_t type)
{
    CVrn3Doc& document = Document();
    const ProdDatabaseOpen open(document);
    const CPluProdTb* table = open.PluTable(CProdDatabase::kPluProduction);
    if (table == nullptr) return false;
    const CDeptCodeList& codes = ChooseDeptCodes(m_ownDeptCodes);
    m_query.reportType = static_cast<std::uint16_t>(type);
    const MessageId result = table->QueryDeptGroupTotals(m_query, Context().querySetup,
                                                         PluTableDeptGroups(document.GetPluTable()), m_rows);
    // The scale text is set before the result check so the failure log entry can name the scale.
    m_scaleText = ProdScaleName(Context().setupSite, m_query.scale);
    if (result != 0) {
        // Only the no-data result logs an unsuccessful run; other failures return without a log
        // entry.
        if (result == kMsgNoProductionData) LogReportRun(kMsgReportRunRecord, kTitle, QueryText(), m_scaleText, false);
        m_rows.clear();
        return false;
    }
    (void)CReportBase::Init(type);
    LogReportRun(kMsgReportRunRecord, kTitle, QueryText(), m_scaleText, true);
    // Set before NamesOf runs, since NamesOf returns without a group name when this is false.
    m_groupMode = m_query.mode == DeptGroupMode::DepartmentAndGroup;
    m_names.clear();
    m_names.reserve(m_rows.size());
    // m_names stays index-aligned with m_rows.
    for (const CProdGroupTotal& row : m_rows) m_names.push_back(NamesOf(row.key, codes));
    // The arguments are ignored; the call resets pagination and sums the totals.
    SetRange(0, 0);
    return true;
}

std::string CDeptGroupProdReport::QueryText() const
{
    // Shifting the bounds right by 16 keeps only their department halves, so the logged text shows
    // departments only.
    return FormatText("Dept No.:%u/%u, %s", m_query.deptGroupFrom >> 16, m_query.deptGroupTo >> 16,
                      GetPeriodText(COleDateTime{m_query.from}, COleDateTime{m_query.to}, false).c_str());
}

void CDeptGroupProdReport::LoadData()
{
    m_valueColumns = LoadValueColumns(CurrentFieldDefs().Map(FieldDefMap::Production),
                                      {kFieldProdQuantity, kFieldProdWeight, kFieldProdValue});
}

void CDeptGroupProdReport::GetRange(std::uint32_t& /*from*/, std::uint32_t& /*to*/) const {}

void CDeptGroupProdReport::SetRange(std::uint32_t /*from*/, std::uint32_t /*to*/)
{
    m_pages.Reset();
    m_pageCount = 0;
    m_totals = {};
    // Totals cover all rows, not one page.
    for (const CProdGroupTotal& row : m_rows) m_totals.Add(row.sums.quantity, row.sums.weight, row.sums.price);
}

PageLayout CDeptGroupProdReport::PaginatePage(std::size_t page, const ReportRect& rows)
{
    // Every row has the same height, so pages split by how many rows fit.
    const PageLayout layout =
        m_pages.Paginate(page, rows, m_rows.size(), [this](std::size_t) { return m_rowHeight; });
    m_pageCount = m_pages.PageCount();
    // Lowers the last page's bottom by a third of a row. DrawColumnHeadings uses it to end the
    // column lines, and DrawPage passes it to DrawRowsEndLine.
    m_lastPageBottom = m_pages.LastPageBottom() - m_rowHeight / 3;
    return layout;
}

void CDeptGroupProdReport::LayoutColumns(IReportCanvas& canvas, int digitWidth, ReportRect& body)
{
    m_columns.clear();
    m_columns.push_back(body.left + kDepartmentDigits * digitWidth);
    // Without groups the group column has zero width: its edge equals the department edge. The
    // value columns are fitted after it, starting at index 2.
    m_columns.push_back(m_groupMode ? body.left + kGroupDigits * digitWidth : m_columns.back());
    FitValueColumns(canvas, digitWidth, m_valueColumns, body, m_columns, m_columnCount);
}

void CDeptGroupProdReport::DrawColumnHeadings(IReportCanvas& canvas, const ReportRect& body, std::size_t page,
                                              int pageBottom)
{
    DrawRect(canvas, body.left, body.top, body.right, body.bottom);
    const int top = body.top - 20;
    const int bottom = top - m_rowHeight;
    canvas.DrawText({body.left + 20, top, m_columns[0], bottom}, DepartmentCaption(), TextAlign::Left);
    if (m_groupMode)
        canvas.DrawText({m_columns[0] + 20, top, m_columns[1], bottom}, GroupCaption(), TextAlign::Left);
    DrawValueTitles(canvas, m_valueColumns, m_columns, 2, m_columnCount, top, m_rowHeight);
    // On the last page the column lines stop at m_lastPageBottom; on other pages they run to
    // pageBottom.
    const int lineBottom = page + 1 == m_pageCount ? m_lastPageBottom : pageBottom;
    canvas.DrawLine(body.left, body.top, body.left, lineBottom);
    // The line at index 1 is the group column's edge. It is skipped when groups are hidden, since
    // it then coincides with the department edge.
    for (std::size_t i = 0; i < m_columnCount; ++i)
        if (i != 1 || m_groupMode) canvas.DrawLine(m_columns[i], body.top, m_columns[i], lineBottom);
}

void CDeptGroupProdReport::DrawPage(IReportCanvas& canvas, std::size_t page, const ReportRect& area)
{
    // A page beyond the count that PaginatePage set draws nothing.
    if (page >= m_pageCount) return;
    const ReportRowPages::Rows rows = m_pages.RowsOf(page);
    const int h = m_rowHeight;
    int y = area.top;
    for (std::size_t i = rows.first; i < rows.end; ++i) {
        const CProdGroupTotal& row = m_rows[i];
        // A department's name heads its rows once on each page.
        if (i == rows.first || DepartmentOf(m_rows[i - 1].key) != DepartmentOf(row.key))
            canvas.DrawText({area.left + 40, y, m_columns[0], y - h}, m_names[i].department, TextAlign::Left);
        // The group name is drawn on every row, unlike the department name.
        if (m_groupMode) canvas.DrawText({m_columns[0] + 40, y, m_columns[1], y - h}, m_names[i].group, TextAlign::Left);
        // Value cells start at column index 2, after the department and group edges.
        DrawValueCells(canvas, m_cells, m_valueColumns, m_columns, 2, m_columnCount - 2, y, h, row.sums);
        y -= h;
    }
    // The totals row goes half a row below the last drawn row, only when DrawRowsEndLine returns
    // true.
    if (DrawRowsEndLine(canvas, area, page + 1 == m_pageCount, m_lastPageBottom))
        DrawTotalsRow(canvas, area.left, y - h / 2);
}

void CDeptGroupProdReport::DrawTotalsRow(IReportCanvas& canvas, int left, int y)
{
    canvas.DrawText({left + 80, y, m_columns[0], y - m_rowHeight}, GetMessageText(kMsgTotals), TextAlign::Left);
    DrawValueCells(canvas, m_cells, m_valueColumns, m_columns, 2, m_columnCount - 2, y, m_rowHeight, m_totals);
}

void CDeptGroupProdReport::DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area)
{
    DrawHeaderLines(canvas, area, m_rowHeight, GetPeriodText(COleDateTime{m_query.from}, COleDateTime{m_query.to}, true),
                    std::string(GetMessageText(kMsgScaleLabel)) + m_scaleText);
}

void CDeptGroupProdReport::ExportToText()
{
    // With no value columns, nothing is exported.
    if (m_valueColumns.empty()) return;
    (void)ExportReportText([this](std::string& text) {
        // The header line holds the department caption, the group caption when groups are shown,
        // then each value column's name, ending in CR LF like every line.
        text += DepartmentCaption();
        if (m_groupMode) text += ',' + GroupCaption();
        for (const CLabProp& column : m_valueColumns) text += ',' + column.m_name;
        text += "\r\n";
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            text += m_names[i].department;
            if (m_groupMode) text += ',' + m_names[i].group;
            for (const CLabProp& column : m_valueColumns) {
                text += ',';
                // Cell text comes from m_cells in its export form, for this column and the row's
                // sums.
                text += m_cells.Exported(column, m_rows[i].sums);
            }
            text += "\r\n";
        }
    });
}

}  // namespace varnel
