/*
 * Builds the operator totals and override report from the two operator tables. Init opens the
 * table matching the type, queries totals into m_rows, chooses the operator name list, logs the
 * run and sums every row into m_totals. LoadData picks the columns, and CellText and TotalText
 * format each cell through NumberText. NumberText sends discount and override fields to plain
 * numbers and sales fields to m_cells. Column choice and the operator column read m_query and
 * m_operators, which Init sets.
 */
#include "reports/OperatorTotalsReport.h"

#include "app/AppMessages.h"
#include "app/Vrn3Doc.h"
#include "db/site/MainFrame.h"
#include "platform/TextFormat.h"
#include "reports/ProdDatabase.h"
#include "reports/ReportFormat.h"
#include "reports/ReportMessages.h"
#include "reports/ReportSetupSite.h"
#include "settings/OperatorList.h"
#include "settings/SettingsMessages.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr MessageId kTitleOperatorTotals = 16423;
constexpr MessageId kTitleOverrides = 16450;
constexpr std::uint16_t kMarketDiscValue = 13;

constexpr std::uint16_t kFieldDiscountValue = 1606;
constexpr std::uint16_t kFieldDiscountQuant = 1607;
constexpr std::uint16_t kFieldOverrideValue = 1608;
constexpr std::uint16_t kFieldOverrideQuant = 1609;

// Packs the three sales sums in the form m_cells formats.
ProdSums SalesOf(const OpTotalsRow& row) { return {row.quantity, row.weight, row.price}; }

// Returns none for any field other than the four discount and override fields, so NumberText goes
// on to try the sales fields.
std::optional<std::int64_t> OtherValueOf(std::uint16_t fieldNo, const OpTotalsRow& row)
{
    switch (fieldNo) {
    case kFieldDiscountValue: return row.discountValue;
    case kFieldDiscountQuant: return row.discountQuant;
    case kFieldOverrideValue: return row.upOverwriteValue;
    case kFieldOverrideQuant: return row.upOverwriteQuant;
    default: return std::nullopt;
    }
}

// Adds the seven sums only; the totals' dates, scale and operator are left as they were.
void Add(OpTotalsRow& totals, const OpTotalsRow& row)
{
    totals.quantity += row.quantity;
    totals.weight += row.weight;
    totals.price += row.price;
    totals.discountValue += row.discountValue;
    totals.discountQuant += row.discountQuant;
    totals.upOverwriteValue += row.upOverwriteValue;
    totals.upOverwriteQuant += row.upOverwriteQuant;
}

// Operators without names where no setup lists them.
const COperatorList& NoOperators()
{
    // A single empty list, built on first use, stands in when no setup site is given, so
    // m_operators is never null after Init.
    static const COperatorList none;
    return none;
}

}  // namespace

// The cell formatter is given the long-price setting once, at construction.
COperatorTotalsReport::COperatorTotalsReport(ReportContext context)
    : CTotalsReport(std::move(context), ValueColumnWidth::Digits), m_cells(Settings().longPrice)
{
}

MessageId COperatorTotalsReport::GetTitleId() const
{
    return IsOverrideReport() ? kTitleOverrides : kTitleOperatorTotals;
}

bool COperatorTotalsReport::Init(std::uint32_t type)
{
    m_type = type;
    const ProdDatabaseOpen open(Document());
    // The override report reads the OpOverride table, and every other type reads OpProduction.
    const CObjDBTable* opened =
        open.Table(IsOverrideReport() ? CProdDatabase::kOpOverride : CProdDatabase::kOpProduction);
    if (opened == nullptr) return false;
    // A table of another class fails Init, the same as a table that did not open.
    const auto* table = dynamic_cast<const COpProdTb*>(opened);
    if (table == nullptr) return false;
    m_query.reportType = static_cast<std::uint16_t>(type);
    // The query fills m_query from the setup, so the scale and operator read below are the ones
    // chosen there.
    const MessageId result = table->QueryOperatorTotals(m_query, Context().querySetup, m_rows);
    const ReportSetupSite* site = Context().setupSite;
    m_operators = site != nullptr ? &site->operators : &NoOperators();
    m_scaleText = ProdScaleName(site, m_query.scale);
    // With no operator chosen, the header and run record name all operators.
    m_operatorText = m_query.operatorNo != 0 ? m_operators->GetName(m_query.operatorNo)
                                             : std::string(GetMessageText(kMsgAllOperators));
    const auto logRun = [&](bool hadData) {
        LogReportRun(kMsgReportRunRecord, GetTitleId(),
                     FormatText("Operator:%s, %s", m_operatorText.c_str(), PeriodText(false).c_str()), m_scaleText,
                     hadData);
    };
    // Only the no-data result is logged, with hadData false; any other message fails without a run
    // record. The rows are cleared in both cases.
    if (result != 0) {
        if (result == kMsgNoProductionData) logRun(false);
        m_rows.clear();
        return false;
    }
    logRun(true);
    (void)CReportBase::Init(type);
    // Reset first so a repeated Init does not add onto earlier totals.
    m_totals = {};
    for (const OpTotalsRow& row : m_rows) Add(m_totals, row);
    return true;
}

void COperatorTotalsReport::LoadData()
{
    std::vector<CLabProp> columns = LoadColumnsInOrder(
        CurrentFieldDefs().Map(FieldDefMap::Production),
        {kFieldSalesPeriod, kFieldOperator, kFieldProdQuantity, kFieldProdWeight, kFieldProdValue, kFieldDiscountValue,
         kFieldDiscountQuant, kFieldOverrideValue, kFieldOverrideQuant});
    std::erase_if(columns, [this](const CLabProp& column) {
        // One operator's rows need no operator column; only the override report shows overrides.
        if (column.m_fieldNo == kFieldOperator) return m_query.operatorNo != 0;
        const bool overrides = column.m_fieldNo == kFieldOverrideValue || column.m_fieldNo == kFieldOverrideQuant;
        return overrides && !IsOverrideReport();
    });
    // In this market the override report retitles the discount value column.
    if (IsOverrideReport() && Settings().market == kMarketDiscValue)
        for (CLabProp& column : columns)
            if (column.m_fieldNo == kFieldDiscountValue) column.m_name = "Disc. Value";
    m_valueColumns = std::move(columns);
}

std::optional<std::string> COperatorTotalsReport::NumberText(const CLabProp& column, const OpTotalsRow& values,
                                                             CellUse use) const
{
    if (const std::optional<std::int64_t> other = OtherValueOf(column.m_fieldNo, values))
        return use == CellUse::Printed ? PrintedNumber(column, *other) : ExportedNumber(column, *other);
    switch (column.m_fieldNo) {
    case kFieldProdQuantity:
    case kFieldProdWeight:
    case kFieldProdValue:
        return use == CellUse::Printed ? m_cells.Printed(column, SalesOf(values))
                                       : m_cells.Exported(column, SalesOf(values));
    default: return std::nullopt;
    }
}

std::string COperatorTotalsReport::CellText(const CLabProp& column, std::size_t row, CellUse use) const
{
    const OpTotalsRow& values = m_rows[row];
    if (std::optional<std::string> number = NumberText(column, values, use)) return *std::move(number);
    // The period column shows the row's end date, which is the date of its upload.
    if (column.m_fieldNo == kFieldSalesPeriod) return GetDateText(COleDateTime{values.endDate});
    if (column.m_fieldNo != kFieldOperator) return {};
    // The export keeps the number, which a name may not tell apart.
    return use == CellUse::Printed ? m_operators->GetName(values.operatorNo)
                                   : FormatText("%02d", int{values.operatorNo});
}

std::string COperatorTotalsReport::TotalText(const CLabProp& column) const
{
    // The totals row fills number columns only; the period and operator columns come out empty.
    return NumberText(column, m_totals, CellUse::Printed).value_or(std::string());
}

void COperatorTotalsReport::DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area)
{
    // When one operator is chosen, the first header line names that operator in place of the
    // period. The scale line follows in either case.
    const std::string first = m_query.operatorNo != 0
                                   ? std::string(GetMessageText(kMsgOperatorCaption)) + " = " + m_operatorText
                                   : PeriodText(true);
    DrawHeaderLines(canvas, area, m_rowHeight, first, ScaleLine());
}

}  // namespace varnel
