/*
 * Builds the hourly totals report from the hourly production table. Init finds that table through
 * the production database, runs its hourly totals query into the shared rows, logs the run and
 * computes the totals row. LoadData picks the value columns. RowFieldText supplies the date and
 * hour cells, and RepeatsOnPage tells the base when a date cell may stay empty. A failed Init
 * leaves m_rows empty, so nothing is drawn or exported.
 */
#include "reports/HourlyTotalsReport.h"

#include "app/AppMessages.h"
#include "app/Vrn3Doc.h"
#include "db/site/MainFrame.h"
#include "platform/TextFormat.h"
#include "reports/HourlyProdTb.h"
#include "reports/ProdDatabase.h"
#include "reports/ProdDates.h"
#include "reports/ReportFormat.h"
#include "reports/ReportMessages.h"

#include <cmath>

namespace varnel {
namespace {

constexpr std::uint16_t kFieldHour = 1604;

// Gives the hour of the day from the distance between the hour's start and the day's start. lround
// absorbs floating error in fractional days, so 13:20 gives about 13.0 hours and then 13.
int HourOf(double date)
{
    return static_cast<int>(std::lround((StartOfHour(date) - StartOfDay(date)) / kOneHour));
}

}  // namespace

CHourlyTotalsReport::CHourlyTotalsReport(ReportContext context) : CProdSumsReport(std::move(context), true) {}

bool CHourlyTotalsReport::Init(std::uint32_t type)
{
    const ProdDatabaseOpen open(Document());
    const CObjDBTable* opened = open.Table(CProdDatabase::kHourlyProduction);
    if (opened == nullptr) return false;
    // The table registered under this id must be the hourly table; any other type fails the report
    // instead of being queried.
    const auto* table = dynamic_cast<const CHourlyProdTb*>(opened);
    if (table == nullptr) return false;
    m_query.reportType = static_cast<std::uint16_t>(type);
    const MessageId result = table->QueryHourlyTotals(m_query, Context().querySetup, m_rows);
    m_scaleText = ProdScaleName(Context().setupSite, m_query.scale);
    // Only the "no production data" result writes a run record, marked as not run. Other failures
    // return false with no record, and the rows are dropped in both cases.
    if (result != 0) {
        if (result == kMsgNoProductionData)
            LogReportRun(kMsgReportRunRecord, kTitle, PeriodText(false), m_scaleText, false);
        m_rows.clear();
        return false;
    }
    (void)CReportBase::Init(type);
    // The base Init's result is ignored: once the query has produced rows the report always
    // proceeds, logs a successful run and totals the rows.
    LogReportRun(kMsgReportRunRecord, kTitle, PeriodText(false), m_scaleText, true);
    ComputeTotals();
    return true;
}

void CHourlyTotalsReport::LoadData()
{
    m_valueColumns = LoadColumnsInOrder(CurrentFieldDefs().Map(FieldDefMap::Production),
                                      {kFieldSalesPeriod, kFieldHour, kFieldProdQuantity, kFieldProdWeight,
                                       kFieldProdValue});
}

std::string CHourlyTotalsReport::RowFieldText(const CLabProp& column, const ProdTotalsRow& row) const
{
    switch (column.m_fieldNo) {
    case kFieldSalesPeriod: return GetDateText(COleDateTime{row.date});
    // The hour is printed with two digits, so 7 o'clock prints as "07".
    case kFieldHour: return FormatText("%02d", HourOf(row.date));
    // Quantity, weight and value cells get no text from this method.
    default: return {};
    }
}

bool CHourlyTotalsReport::RepeatsOnPage(const CLabProp& column, std::size_t row, std::size_t before) const
{
    // Only the date column is compared, and by calendar day, so consecutive hours of one date
    // leave it blank while hour and value cells always print.
    return column.m_fieldNo == kFieldSalesPeriod && SameDay(m_rows[row].date, m_rows[before].date);
}

void CHourlyTotalsReport::DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area)
{
    DrawHeaderLines(canvas, area, m_rowHeight, ScaleLine());
}

}  // namespace varnel
