/*
 * Builds the parts shared by the production reports. It picks and orders the printed value columns
 * from the field definitions, formats the quantity, weight and price cells for print and export,
 * lays the columns out across a page up to its right edge, splits rows into pages by count and
 * draws the headers, titles, cells and closing line. ProdDatabaseOpen keeps the production
 * database open for its own lifetime, and its table lookups show the open failure instead of
 * returning a table. The remaining helpers find PLUs, name scales and write each report run to the
 * event log.
 */
#include "reports/ProdReportParts.h"

#include "app/ProductionCommands.h"
#include "app/Vrn3Doc.h"
#include "comms/manager/CommsMessages.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/site/MainFrame.h"
#include "db/text/NumberText.h"
#include "platform/TextFormat.h"
#include "reports/PluProdTb.h"
#include "reports/ReportFormat.h"
#include "reports/ReportSetupSite.h"
#include "settings/AppEventLog.h"

#include <algorithm>
#include <optional>

namespace varnel {
namespace {

constexpr MessageId kMsgResultNoData = 20601;

// Only the three value fields map to a sum; any other field number gives none, which prints and
// exports as an empty cell.
std::optional<std::int64_t> ValueOf(std::uint16_t fieldNo, const ProdSums& sums)
{
    switch (fieldNo) {
    case kFieldProdQuantity: return sums.quantity;
    case kFieldProdWeight: return sums.weight;
    case kFieldProdValue: return sums.price;
    default: return std::nullopt;
    }
}

std::string RunResult(bool hadData)
{
    // A run with data logs "OK"; otherwise it logs the text of message 20601.
    return hadData ? std::string("OK") : std::string(GetMessageText(kMsgResultNoData));
}

}  // namespace

std::vector<CLabProp> LoadValueColumns(const CLabPropMap& fields, std::initializer_list<std::uint16_t> fieldNos)
{
    std::vector<CLabProp> columns;
    // Only definitions marked printed and listed in fieldNos are kept. Each is inserted before the
    // first column whose field number is not smaller, so the result ascends by field number.
    for (const auto& entry : fields) {
        const CLabProp* definition = entry.second.get();
        if (definition == nullptr || definition->m_print == 0) continue;
        const std::uint16_t fieldNo = definition->m_fieldNo;
        if (std::find(fieldNos.begin(), fieldNos.end(), fieldNo) == fieldNos.end()) continue;
        const auto place =
            std::ranges::find_if(columns, [fieldNo](const CLabProp& column) { return column.m_fieldNo >= fieldNo; });
        columns.insert(place, *definition);
    }
    return columns;
}

std::vector<CLabProp> LoadColumnsInOrder(const CLabPropMap& fields, std::initializer_list<std::uint16_t> fieldNos)
{
    std::vector<CLabProp> columns = LoadValueColumns(fields, fieldNos);
    // Columns are ordered by their position in fieldNos, so a list of {12, 10} puts field 12
    // first. The stable sort keeps the ascending order among columns at the same position.
    const auto place = [fieldNos](const CLabProp& column) { return std::ranges::find(fieldNos, column.m_fieldNo); };
    std::ranges::stable_sort(columns, {}, place);
    return columns;
}

std::string PrintedNumber(const CLabProp& column, std::int64_t value)
{
    return FormatRightAligned(column.m_decimals, '.', value, column.m_width);
}

std::string ExportedNumber(const CLabProp& column, std::int64_t value)
{
    return FormatFixedPoint(column.m_decimals, '.', value);
}

ProdSums SumOf(const std::vector<ProdTotalsRow>& rows)
{
    ProdSums sums;
    for (const ProdTotalsRow& row : rows) sums.Add(row.sums.quantity, row.sums.weight, row.sums.price);
    return sums;
}

std::string ProdValueCells::LongPrice(const CLabProp& column, const ProdSums& sums) const
{
    // The long-price text of the price sum, with a decimal point set by the column's decimals.
    return InsertDecimalPoint(LongPriceText(sums.price), column.m_decimals);
}

std::string ProdValueCells::Printed(const CLabProp& column, const ProdSums& sums) const
{
    if (m_longPrice && column.m_fieldNo == kFieldProdValue) {
        const std::string text = LongPrice(column, sums);
        // The field width counts the decimal point, so width 7 with 2 decimals gives 8 characters.
        // Longer text is cut to its first 8 characters and shorter text is padded on the left.
        const std::size_t field = column.m_width + (column.m_decimals > 0 ? 1U : 0U);
        return text.size() >= field ? text.substr(0, field) : std::string(field - text.size(), ' ') + text;
    }
    const std::optional<std::int64_t> value = ValueOf(column.m_fieldNo, sums);
    return value ? PrintedNumber(column, *value) : std::string();
}

std::string ProdValueCells::Exported(const CLabProp& column, const ProdSums& sums) const
{
    // An export keeps the full long-price text, neither padded nor cut.
    if (m_longPrice && column.m_fieldNo == kFieldProdValue) return LongPrice(column, sums);
    const std::optional<std::int64_t> value = ValueOf(column.m_fieldNo, sums);
    return value ? ExportedNumber(column, *value) : std::string();
}

std::size_t LayoutValueColumns(IReportCanvas& canvas, int digitWidth, const std::vector<CLabProp>& columns, int x,
                               int right, std::vector<int>& edges, ValueColumnWidth rule, const OwnColumnWidth& ownWidth)
{
    std::size_t kept = 0;
    for (const CLabProp& column : columns) {
        // A column holds n characters, the point included. The Digits rule sizes it by n digit
        // widths and the other rule by 2n + 3.
        const int n = column.m_width + (column.m_decimals > 0 ? 1 : 0);
        const int digits = rule == ValueColumnWidth::Digits ? n : 2 * n + 3;
        const int title = canvas.TextWidth(column.m_name) + 80;
        const std::optional<int> own = ownWidth ? ownWidth(column) : std::nullopt;
        // A title wider than the digits sets the width; otherwise the digits plus 80 do. The
        // column's own width replaces the digits but never falls below the title. For example,
        // width 5 with 2 decimals under Digits, a digitWidth of 100 and a title of 400 give 680.
        const int width = own ? std::max(*own, title) : title <= digits * digitWidth ? digits * digitWidth + 80 : title;
        // The first column that would reach the right edge stops the layout, so later columns are
        // dropped even when they are narrower.
        if (x + width >= right) break;
        x += width;
        // Each entry pushed onto edges is a column's right edge.
        edges.push_back(x);
        ++kept;
    }
    return kept;
}

void FitValueColumns(IReportCanvas& canvas, int digitWidth, const std::vector<CLabProp>& columns, ReportRect& body,
                     std::vector<int>& edges, std::size_t& columnCount, ValueColumnWidth rule,
                     const OwnColumnWidth& ownWidth)
{
    // Edges must already hold at least the fixed columns' edges, because the value columns start
    // at the last of them.
    const std::size_t fixed = edges.size();
    const std::size_t kept =
        LayoutValueColumns(canvas, digitWidth, columns, edges.back(), body.right, edges, rule, ownWidth);
    columnCount = fixed + kept;
    // The body narrows to the last edge kept but never widens.
    body.right = std::min(body.right, edges.back());
}

void DrawValueTitles(IReportCanvas& canvas, const std::vector<CLabProp>& columns, const std::vector<int>& edges,
                     std::size_t first, std::size_t columnCount, int top, int rowHeight)
{
    // Value column i - first spans edges[i - 1] to edges[i], so first must be at least 1.
    for (std::size_t i = first; i < columnCount; ++i)
        canvas.DrawText({edges[i - 1] + 20, top, edges[i], top - rowHeight}, columns[i - first].m_name,
                        TextAlign::Left);
}

PageLayout RowCountPages::Paginate(std::size_t page, const ReportRect& rows, std::size_t rowCount, int rowHeight)
{
    const int height = rowHeight > 0 ? rowHeight : 1;
    // A zero or negative row height counts as 1, and at least one row fits on every page. An area
    // 1000 high with rows of 120 holds 8 rows per page.
    m_rowsPerPage = std::max<std::size_t>(1, static_cast<std::size_t>(std::max(0, rows.top - rows.bottom) / height));
    m_rowCount = rowCount;
    // Pages are counted by rounding up: 17 rows at 8 a page give 3 pages. With 0 rows there are 0
    // pages, so every page reads Empty.
    m_pageCount = (rowCount + m_rowsPerPage - 1) / m_rowsPerPage;
    if (page >= m_pageCount) return PageLayout::Empty;
    if (page + 1 < m_pageCount) return PageLayout::More;
    const std::size_t onLast = rowCount - page * m_rowsPerPage;
    // On the last page the end line sits 40 below the last row: the third of 3 pages over 17 rows
    // holds 1 row, so the line lies at top - 120 - 40.
    m_lastBottom = rows.top - static_cast<int>(onLast) * rowHeight - 40;
    return PageLayout::Last;
}

RowCountPages::Rows RowCountPages::RowsOf(std::size_t page) const
{
    if (page >= m_pageCount) return {};
    const std::size_t first = page * m_rowsPerPage;
    // The range is half-open and its end is capped at the row count, so page 2 above gives rows 16
    // to 17.
    return {first, std::min(first + m_rowsPerPage, m_rowCount)};
}

void DrawHeaderLines(IReportCanvas& canvas, const ReportRect& area, int rowHeight, std::string_view first,
                     std::string_view second)
{
    // Each line takes one row height, but at most half the area so that both lines fit.
    const int lineHeight = std::min(rowHeight, (area.top - area.bottom) / 2);
    canvas.DrawText({area.left, area.top, area.right, area.top - lineHeight}, first, TextAlign::Left);
    if (second.empty()) return;
    const int top = area.top - lineHeight;
    canvas.DrawText({area.left, top, area.right, top - lineHeight}, second, TextAlign::Left);
}

bool DrawRowsEndLine(IReportCanvas& canvas, const ReportRect& area, bool lastPage, int lastBottom)
{
    // The last page draws its line under its last row, other pages at the area's bottom. The
    // return value tells whether the rows have ended.
    const int y = lastPage ? lastBottom : area.bottom;
    canvas.DrawLine(area.left, y, area.right, y);
    return lastPage;
}

void DrawValueCells(IReportCanvas& canvas, const ProdValueCells& cells, const std::vector<CLabProp>& columns,
                    const std::vector<int>& edges, std::size_t first, std::size_t kept, int top, int rowHeight,
                    const ProdSums& sums)
{
    for (std::size_t i = 0; i < kept; ++i) {
        // Cells sit 40 inside their column edges. Value column i spans edges[first + i - 1] to
        // edges[first + i], the same edges its title uses.
        const int left = edges[first + i - 1] + 40;
        const int right = edges[first + i] - 40;
        canvas.DrawText({left, top, right, top - rowHeight}, cells.Printed(columns[i], sums), TextAlign::Right);
    }
}

ProdDatabaseOpen::ProdDatabaseOpen(CVrn3Doc& document, ProdFileMissing missing)
    : m_document(document), m_open(document.OpenProdDatabase(missing))
{
}

ProdDatabaseOpen::~ProdDatabaseOpen()
{
    if (m_open) (void)m_document.CloseProdDatabase();
}

const CObjDBTable* ProdDatabaseOpen::Table(std::uint16_t tableNo) const
{
    // While the database is not open, each lookup shows the failure again and returns null.
    if (!m_open) {
        (void)ShowProdOpenFailure(m_document);
        return nullptr;
    }
    return m_document.GetProdTable(tableNo);
}

const CPluProdTb* ProdDatabaseOpen::PluTable(std::uint16_t tableNo) const
{
    // The result is also null when the table is not a PLU production table.
    return dynamic_cast<const CPluProdTb*>(Table(tableNo));
}

const CPluDefRec* FindPlu(const CPluDefTb* plus, std::uint32_t pluNo)
{
    // The result is null when there is no PLU table, no record, or a record of another type.
    return plus != nullptr ? dynamic_cast<const CPluDefRec*>(plus->FindRecord(pluNo)) : nullptr;
}

std::optional<std::uint32_t> PluTableDeptGroups::DeptGroupOf(std::uint32_t pluNo) const
{
    const CPluDefRec* plu = FindPlu(m_plus, pluNo);
    if (plu == nullptr) return std::nullopt;
    // The department goes in the high word and the group in the low word.
    return DeptGroupKey(plu->GetDept(), plu->Get(PluCol::Group));
}

std::string ProdScaleName(const ReportSetupSite* site, std::uint16_t scaleNo)
{
    if (site != nullptr && site->scaleName) return site->scaleName(scaleNo);
    // Without the site's name lookup, scale 0 reads as the all-scales text and any other scale as
    // its number.
    return scaleNo == 0 ? std::string(GetMessageText(kMsgAllScales)) : std::to_string(scaleNo);
}

void LogReportRun(MessageId runText, MessageId title, std::string_view query, bool hadData)
{
    const std::string titleText(GetMessageText(title));
    const std::string queryText(query);
    // The run text receives the title, the query and the result, in that order.
    FrameEventLog().WriteEvent(EventGeneral, FormatMessage(runText, titleText.c_str(), queryText.c_str(),
                                                           RunResult(hadData).c_str()));
}

void LogReportRun(MessageId runText, MessageId title, std::string_view query, std::string_view scale, bool hadData)
{
    const std::string result = RunResult(hadData);
    const std::string titleText(GetMessageText(title));
    const std::string queryText(query);
    const std::string scaleText(scale);
    // This form inserts the scale text between the query and the result.
    FrameEventLog().WriteEvent(EventGeneral, FormatMessage(runText, titleText.c_str(), queryText.c_str(),
                                                           scaleText.c_str(), result.c_str()));
}

}  // namespace varnel
