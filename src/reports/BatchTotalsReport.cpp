/*
 * Builds the batch totals report on the shared production sums report. Init queries the batch
 * production table and computes totals. LoadData makes sure a batch number field definition
 * exists, then picks the columns in a fixed order. RowFieldText fills the batch column from each
 * row.
 */
#include "reports/BatchTotalsReport.h"

#include "app/Vrn3Doc.h"
#include "db/plu/PluFieldAccess.h"
#include "db/site/MainFrame.h"
#include "reports/PluProdTb.h"
#include "reports/ProdDatabase.h"


namespace varnel {
namespace {

constexpr std::uint16_t kFieldBatchNo = 1610;

}  // namespace

CBatchTotalsReport::CBatchTotalsReport(ReportContext context) : CProdSumsReport(std::move(context), false) {}

bool CBatchTotalsReport::Init(std::uint32_t type)
{
    // Init fails, leaving no rows, when the batch table cannot be opened or the query returns a
    // nonzero message.
    const ProdDatabaseOpen open(Document());
    const CPluProdTb* table = open.PluTable(CProdDatabase::kBatchProd);
    if (table == nullptr) return false;
    m_query.reportType = static_cast<std::uint16_t>(type);
    if (table->QueryBatchTotals(m_query, Context().querySetup, m_rows) == 0) {
        m_rows.clear();
        return false;
    }
    (void)CReportBase::Init(type);
    ComputeTotals();
    m_scaleText = ProdScaleName(Context().setupSite, m_query.scale);
    return true;
}

void CBatchTotalsReport::AddBatchNoField() const
{
    // Without the context's callback, no definition is added.
    if (!Context().addProductionField) return;
    CLabProp batchNo;
    batchNo.m_name = "Batch No";
    batchNo.m_fieldNo = kFieldBatchNo;
    batchNo.m_width = 4;
    batchNo.m_print = 1;
    batchNo.m_display = 0;
    // The batch number column accepts values up to 9999, matching its width of 4.
    batchNo.m_max = 9999;
    // A failed save has said so; the definition still serves this report.
    (void)Context().addProductionField(batchNo);
}

void CBatchTotalsReport::LoadData()
{
    // The check runs on each LoadData, so the definition is added only while the production map
    // lacks field 1610.
    if (FindFieldDef(kFieldBatchNo, CurrentFieldDefs().Map(FieldDefMap::Production)) == nullptr) AddBatchNoField();
    m_valueColumns = LoadColumnsInOrder(CurrentFieldDefs().Map(FieldDefMap::Production),
                                        {kFieldBatchNo, kFieldProdQuantity, kFieldProdWeight, kFieldProdValue});
}

std::string CBatchTotalsReport::RowFieldText(const CLabProp& column, const ProdTotalsRow& row) const
{
    // The batch number is held in the row's pluNo; every other column gets empty text here.
    return column.m_fieldNo == kFieldBatchNo ? std::to_string(row.pluNo) : std::string();
}

void CBatchTotalsReport::DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area)
{
    DrawHeaderLines(canvas, area, m_rowHeight, PeriodText(true), ScaleLine());
}

}  // namespace varnel
