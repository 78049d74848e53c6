// COperatorTotalsReport: the operator production totals (type 5, "OpProduction") and the operator
// override report (type 17, "OpOverride"): the operators' totals over the setup dialog's dates, one
// row per operator, or for one chosen operator one row per upload (per row with a scale chosen),
// with sales and discount columns and, for type 17, the unit price overrides; a totals row, a run
// record and a text export.
#pragma once

#include "reports/OpProdTb.h"
#include "reports/TotalsReport.h"

#include <string>
#include <vector>

namespace varnel {

class COperatorList;

class COperatorTotalsReport final : public CTotalsReport {
public:
    explicit COperatorTotalsReport(ReportContext context);

    bool Init(std::uint32_t type) override;
    void LoadData() override;
    MessageId GetTitleId() const override;
    void DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area) override;
    std::size_t RowCount() const override { return m_rows.size(); }

    const OpTotalsRow& Totals() const { return m_totals; }

protected:
    std::string CellText(const CLabProp& column, std::size_t row, CellUse use) const override;
    std::string TotalText(const CLabProp& column) const override;

private:
    bool IsOverrideReport() const { return m_type == 17; }
    // A number column's text for the row or totals; none for the date and operator columns.
    std::optional<std::string> NumberText(const CLabProp& column, const OpTotalsRow& values, CellUse use) const;

    std::uint32_t m_type = 0;
    std::vector<OpTotalsRow> m_rows;
    OpTotalsRow m_totals;
    ProdValueCells m_cells;
    const COperatorList* m_operators = nullptr;
    std::string m_operatorText;
};

}  // namespace varnel
