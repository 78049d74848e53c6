// CDeptGroupProdReport: the department production report (type 14): the quantity, weight and value
// the scales produced over the setup dialog's dates and scale, summed per department or per
// department and group of the PLUs, with a totals row on the last page, a run record in the event
// log and a text export. Departments and groups are named from the department codes, or from the
// PLUs' own departments when the site takes its codes from the scales or has none.
#pragma once

#include "db/site/LabProp.h"
#include "reports/ProdQuery.h"
#include "reports/ProdReportParts.h"
#include "reports/ReportBase.h"
#include "reports/ReportRowPages.h"
#include "settings/DeptCode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

class CDeptGroupProdReport final : public CReportBase {
public:
    static constexpr MessageId kTitle = 16447;

    explicit CDeptGroupProdReport(ReportContext context);

    bool Init(std::uint32_t type) override;
    void LoadData() override;
    void GetRange(std::uint32_t& from, std::uint32_t& to) const override;
    void SetRange(std::uint32_t from, std::uint32_t to) override;
    PageLayout PaginatePage(std::size_t page, const ReportRect& rows) override;
    void ResetPages() override { m_pages.Reset(); }
    void LayoutColumns(IReportCanvas& canvas, int digitWidth, ReportRect& body) override;
    void DrawColumnHeadings(IReportCanvas& canvas, const ReportRect& body, std::size_t page, int pageBottom) override;
    void DrawPage(IReportCanvas& canvas, std::size_t page, const ReportRect& area) override;
    MessageId GetTitleId() const override { return kTitle; }
    void DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area) override;
    void ExportToText() override;

    const std::vector<CLabProp>& Columns() const { return m_valueColumns; }
    const ProdSums& Totals() const { return m_totals; }
    std::size_t RowCount() const { return m_rows.size(); }

private:
    struct Names {
        std::string department;
        std::string group;
    };

    Names NamesOf(std::uint32_t key, const CDeptCodeList& codes) const;
    std::string QueryText() const;
    // The totals row of the last page, its top at y.
    void DrawTotalsRow(IReportCanvas& canvas, int left, int y);

    ProdQuery m_query;
    std::vector<CProdGroupTotal> m_rows;
    std::vector<Names> m_names;  // of each row, as Init found them
    std::vector<CLabProp> m_valueColumns;
    ProdValueCells m_cells{false};
    ReportRowPages m_pages;
    std::string m_scaleText;
    CDeptCodeList m_ownDeptCodes;  // the PLUs' own, when they name the rows
    bool m_groupMode = false;
    ProdSums m_totals;
};

}  // namespace varnel
