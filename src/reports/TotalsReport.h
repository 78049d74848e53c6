// The base of the totals reports whose every column is a copy of a production field definition
// (period, batch, hourly and operator totals): pages counted by rows, the columns laid out from the
// body's left edge, titles centred over them, every cell right-aligned, a totals row on the last page
// with "TOTALS" at its left, and a text export of the same cells, comma-separated.
#pragma once

#include "db/site/LabProp.h"
#include "reports/ProdQuery.h"
#include "reports/ProdReportParts.h"
#include "reports/ReportBase.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace varnel {

class CTotalsReport : public CReportBase {
public:
    // How wide a column of n digits is at least (ValueColumnWidth).
    CTotalsReport(ReportContext context, ValueColumnWidth widthRule);

    void GetRange(std::uint32_t& from, std::uint32_t& to) const override;
    void SetRange(std::uint32_t from, std::uint32_t to) override;
    PageLayout PaginatePage(std::size_t page, const ReportRect& rows) override;
    void LayoutColumns(IReportCanvas& canvas, int digitWidth, ReportRect& body) override;
    void DrawColumnHeadings(IReportCanvas& canvas, const ReportRect& body, std::size_t page, int pageBottom) override;
    void DrawPage(IReportCanvas& canvas, std::size_t page, const ReportRect& area) override;
    void ExportToText() override;

    virtual std::size_t RowCount() const = 0;

protected:
    enum class CellUse { Printed, Exported };
    // The text of a row's cell in a column.
    virtual std::string CellText(const CLabProp& column, std::size_t row, CellUse use) const = 0;
    // The totals row's cell in a column (printed); empty for a column that is no sum.
    virtual std::string TotalText(const CLabProp& column) const = 0;
    // Whether the page leaves the cell empty after row `before` on the same page: by default never.
    virtual bool RepeatsOnPage(const CLabProp& /*column*/, std::size_t /*row*/, std::size_t /*before*/) const
    {
        return false;
    }
    // "Scale:  " and the scale's name.
    std::string ScaleLine() const;
    // The query's dates.
    std::string PeriodText(bool withLabel) const;

    ProdQuery m_query;
    std::string m_scaleText;  // the chosen scale's name, "All Scales" for all
    std::vector<CLabProp> m_valueColumns;

private:
    ValueColumnWidth m_widthRule;
    RowCountPages m_pages;
    // The widest cell of each text column by field number, measured at m_textWidthsDigit.
    std::map<std::uint16_t, int> m_textWidths;
    int m_textWidthsDigit = 0;
};

// A totals report over the 64-bit sums of a production query's rows (period, batch, hourly): the
// value fields show their sums (the value as the price text under the long-price switch when the
// report takes it), other fields what the report says of its row.
class CProdSumsReport : public CTotalsReport {
public:
    // `showsLongPrice`: the value column follows the long-price switch.
    CProdSumsReport(ReportContext context, bool showsLongPrice);

    std::size_t RowCount() const override { return m_rows.size(); }
    const ProdSums& Totals() const { return m_totals; }

protected:
    // The cell of a field other than the three sums.
    virtual std::string RowFieldText(const CLabProp& column, const ProdTotalsRow& row) const = 0;

    std::string CellText(const CLabProp& column, std::size_t row, CellUse use) const override;
    std::string TotalText(const CLabProp& column) const override { return m_cells.Printed(column, m_totals); }
    void ComputeTotals() { m_totals = SumOf(m_rows); }

    std::vector<ProdTotalsRow> m_rows;
    ProdSums m_totals;

private:
    ProdValueCells m_cells;
};

}  // namespace varnel
