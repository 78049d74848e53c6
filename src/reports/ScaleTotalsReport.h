// CScaleTotalsReport: the scale production report (type 33): the quantity, weight and value of the
// PLU production summed per scale over the setup dialog's dates, one row per scale (hand
// adjustments as "User Adjustment"), a totals row on the last page, a run record and a text export.
#pragma once

#include "db/site/LabProp.h"
#include "reports/ProdQuery.h"
#include "reports/ProdReportParts.h"
#include "reports/ReportBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

class CScaleTotalsReport final : public CReportBase {
public:
    static constexpr MessageId kTitle = 16463;
    static constexpr MessageId kMsgRunRecord = 20602;

    explicit CScaleTotalsReport(ReportContext context);

    bool Init(std::uint32_t type) override;
    void LoadData() override;
    void GetRange(std::uint32_t& from, std::uint32_t& to) const override;
    void SetRange(std::uint32_t from, std::uint32_t to) override;
    PageLayout PaginatePage(std::size_t page, const ReportRect& rows) override;
    void LayoutColumns(IReportCanvas& canvas, int digitWidth, ReportRect& body) override;
    void DrawColumnHeadings(IReportCanvas& canvas, const ReportRect& body, std::size_t page, int pageBottom) override;
    void DrawPage(IReportCanvas& canvas, std::size_t page, const ReportRect& area) override;
    MessageId GetTitleId() const override { return kTitle; }
    void DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area) override;
    void ExportToText() override;

    const ProdSums& Totals() const { return m_totals; }
    std::size_t RowCount() const { return m_rows.size(); }

private:
    std::string PeriodText(bool withLabel) const;

    ProdQuery m_query;
    std::vector<ProdTotalsRow> m_rows;
    std::vector<std::string> m_names;  // of each row's scale, as Init found them
    std::vector<CLabProp> m_valueColumns;
    ProdValueCells m_cells;
    RowCountPages m_pages;
    ProdSums m_totals;
};

}  // namespace varnel
