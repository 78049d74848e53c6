/*
 * Produces daily or weekly production totals from the PLU, rewrap, next-day and batch tables.
 * kPeriodTypes maps each report type to its table and title. Init looks the type up, queries
 * period totals with the PLU table's department groups, logs the run, and records the first
 * weekday and the selected range. SetRange recomputes the totals. RowFieldText writes the period
 * column as a day or a seven-day span, and SelectionLine writes the header.
 */
#include "reports/PeriodTotalsReport.h"

#include "app/AppMessages.h"
#include "app/Vrn3Doc.h"
#include "db/site/MainFrame.h"
#include "platform/TextFormat.h"
#include "reports/PluProdTb.h"
#include "reports/ProdDatabase.h"
#include "reports/ReportFormat.h"
#include "reports/ReportMessages.h"

#include <algorithm>
#include <array>

namespace varnel {
namespace {

// One report type's table number and title message.
struct PeriodType {
    std::uint32_t type;
    std::uint16_t tableNo;
    MessageId title;
};

// The types come in pairs sharing a table; IsDailyType names the first type of each pair as daily.
constexpr std::array<PeriodType, 8> kPeriodTypes = {{
    {2, CProdDatabase::kPluProduction, 16421},
    {3, CProdDatabase::kPluProduction, 16422},
    {7, CProdDatabase::kRewrapProd, 16440},
    {8, CProdDatabase::kRewrapProd, 16441},
    {10, CProdDatabase::kNextDayProd, 16443},
    {11, CProdDatabase::kNextDayProd, 16444},
    {31, CProdDatabase::kBatchProd, 17634},
    {32, CProdDatabase::kBatchProd, 17635},
}};

// A linear search by type; an unknown type gives null.
const PeriodType* PeriodTypeOf(std::uint32_t type)
{
    const auto found = std::ranges::find(kPeriodTypes, type, &PeriodType::type);
    return found != kPeriodTypes.end() ? &*found : nullptr;
}

constexpr MessageId kMsgForPlu = 16433;
constexpr MessageId kMsgForPlus = 16434;
constexpr MessageId kMsgForDepartment = 16435;
constexpr MessageId kMsgForDeptGroup = 16436;
constexpr MessageId kMsgForBatchIds = 18101;
constexpr MessageId kMsgForBatchId = 18102;

}  // namespace

CPeriodTotalsReport::CPeriodTotalsReport(ReportContext context) : CProdSumsReport(std::move(context), true) {}

bool CPeriodTotalsReport::IsDailyType(std::uint32_t type)
{
    // Every other type, including ones not in kPeriodTypes, counts as weekly.
    return type == 2 || type == 7 || type == 10 || type == 31;
}

bool CPeriodTotalsReport::Init(std::uint32_t type)
{
    const PeriodType* period = PeriodTypeOf(type);
    // An unknown type fails before any table is opened.
    if (period == nullptr) return false;
    m_type = type;
    CVrn3Doc& document = Document();
    const ProdDatabaseOpen open(document);
    const CPluProdTb* table = open.PluTable(period->tableNo);
    if (table == nullptr) return false;
    m_query.reportType = static_cast<std::uint16_t>(type);
    const MessageId result =
        table->QueryPeriodTotals(m_query, Context().querySetup, PluTableDeptGroups(document.GetPluTable()), m_rows);
    m_scaleText = ProdScaleName(Context().setupSite, m_query.scale);
    const auto logRun = [&](bool hadData) {
        LogReportRun(kMsgReportRunRecord, period->title,
                     FormatText("Dept No.:%d, %s", int{m_query.department}, PeriodText(false).c_str()), m_scaleText,
                     hadData);
    };
    // Only the no-data result writes a run record, with hadData false; the rows are cleared on
    // every failure.
    if (result != 0) {
        if (result == kMsgNoProductionData) logRun(false);
        m_rows.clear();
        return false;
    }
    (void)CReportBase::Init(type);
    logRun(true);
    // The weekday is taken from the table so that week rows begin where the table's weeks begin.
    m_firstWeekday = WeekdayOfStartDay(table->GetFirstWeekday());
    const bool onePlu = m_query.selection == PeriodSelection::OnePlu;
    // A single-PLU selection collapses the range to pluFrom, ignoring pluTo.
    SetRange(m_query.pluFrom, onePlu ? m_query.pluFrom : m_query.pluTo);
    return true;
}

void CPeriodTotalsReport::LoadData()
{
    m_valueColumns = LoadValueColumns(CurrentFieldDefs().Map(FieldDefMap::Production),
                                      {kFieldSalesPeriod, kFieldProdQuantity, kFieldProdWeight, kFieldProdValue});
}

void CPeriodTotalsReport::GetRange(std::uint32_t& from, std::uint32_t& to) const
{
    from = m_pluFrom;
    to = m_pluTo;
}

// The range names what the rows were selected by; the totals are always those of every row.
void CPeriodTotalsReport::SetRange(std::uint32_t from, std::uint32_t to)
{
    // The ends are stored in order, so (9, 4) becomes 4 to 9.
    m_pluFrom = std::min(from, to);
    m_pluTo = std::max(from, to);
    ComputeTotals();
}

MessageId CPeriodTotalsReport::GetTitleId() const
{
    const PeriodType* period = PeriodTypeOf(m_type);
    // An unknown type falls back to the first entry's title rather than failing.
    return period != nullptr ? period->title : kPeriodTypes[0].title;
}

std::string CPeriodTotalsReport::RowFieldText(const CLabProp& column, const ProdTotalsRow& row) const
{
    // Only the period column is filled here.
    if (column.m_fieldNo != kFieldSalesPeriod) return {};
    if (IsDailyType(m_type)) return GetDateText(COleDateTime{row.date});
    // A week row runs from GetWeekStart to six days later, seven days in all.
    const COleDateTime start = GetWeekStart(COleDateTime{row.date}, m_firstWeekday);
    return GetDateText(start) + " - " + GetDateText(COleDateTime{start.value + 6});
}

std::string CPeriodTotalsReport::SelectionLine() const
{
    const bool batch = IsBatchType(m_type);
    switch (m_query.selection) {
    case PeriodSelection::OnePlu:
        // Batch types use the batch wording, but it is still followed by the range numbers.
        return std::string(GetMessageText(batch ? kMsgForBatchId : kMsgForPlu)) + std::to_string(m_pluFrom);
    case PeriodSelection::PluRange:
        return std::string(GetMessageText(batch ? kMsgForBatchIds : kMsgForPlus)) +
               std::to_string(m_pluFrom) + " to " + std::to_string(m_pluTo);
    case PeriodSelection::Department:
        return std::string(GetMessageText(kMsgForDepartment)) + std::to_string(m_query.department);
    case PeriodSelection::DepartmentAndGroup:
        return std::string(GetMessageText(kMsgForDeptGroup)) + std::to_string(m_query.department) + "/" +
               std::to_string(m_query.group);
    }
    // Reached only for a selection value outside the four cases.
    return {};
}

void CPeriodTotalsReport::DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area)
{
    DrawHeaderLines(canvas, area, m_rowHeight, SelectionLine(), ScaleLine());
}

}  // namespace varnel
