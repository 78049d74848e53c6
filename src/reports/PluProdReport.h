// CPluProdReport: the PLU, rewrap and next-day production reports (types 1, 6 and 9): one row per
// PLU with the quantity, weight and value the scales produced for it over the setup dialog's dates,
// scale and departments, a totals row on the last page, a run record in the event log and a text
// export. The PLU range of the dialog (and later of From and To) chooses the rows shown and summed;
// rows outside it take no place, whatever order the rows were sorted in.
#pragma once

#include "db/site/LabProp.h"
#include "reports/ProdQuery.h"
#include "reports/ProdReportParts.h"
#include "reports/ReportBase.h"
#include "reports/ReportRowPages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

class CPluDefTb;

class CPluProdReport final : public CReportBase {
public:
    static constexpr MessageId kTitlePlu = 16419;
    static constexpr MessageId kTitleRewrap = 16445;
    static constexpr MessageId kTitleNextDay = 16446;

    explicit CPluProdReport(ReportContext context);

    bool Init(std::uint32_t type) override;
    void LoadData() override;
    void GetRange(std::uint32_t& from, std::uint32_t& to) const override;
    void SetRange(std::uint32_t from, std::uint32_t to) override;
    PageLayout PaginatePage(std::size_t page, const ReportRect& rows) override;
    void ResetPages() override { m_pages.Reset(); }
    void LayoutColumns(IReportCanvas& canvas, int digitWidth, ReportRect& body) override;
    void DrawColumnHeadings(IReportCanvas& canvas, const ReportRect& body, std::size_t page, int pageBottom) override;
    void DrawPage(IReportCanvas& canvas, std::size_t page, const ReportRect& area) override;
    MessageId GetTitleId() const override { return TitleOf(GetReportType()); }
    void DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area) override;
    void ExportToText() override;

    const std::vector<CLabProp>& Columns() const { return m_valueColumns; }
    const ProdSums& Totals() const { return m_totals; }

private:
    static MessageId TitleOf(std::uint32_t type);
    // Keeps the range and the rows inside it, to be paged anew.
    void SelectRows(std::uint32_t from, std::uint32_t to);
    void ComputeTotals();
    // The totals row of the last page, its top at y.
    void DrawTotalsRow(IReportCanvas& canvas, int y);
    // The first description line of the PLU (at most 64 characters, without codes), or
    // "<PLU not on file>".
    static std::string Description(const CPluDefTb* plus, std::uint32_t pluNo);
    std::string QueryText() const;
    std::string ScaleText() const;

    ProdQuery m_query;
    std::vector<ProdTotalsRow> m_rows;
    std::vector<std::string> m_descriptions;  // of each row, as Init found them
    std::vector<std::size_t> m_inRange;  // the rows inside the PLU range, in list order
    std::vector<CLabProp> m_valueColumns;
    ProdValueCells m_cells;
    ReportRowPages m_pages;
    std::uint32_t m_pluFrom = 0;
    std::uint32_t m_pluTo = 0;
    ProdSums m_totals;
    std::string m_scaleText;
    std::string m_deptGroupText;
};

}  // namespace varnel
