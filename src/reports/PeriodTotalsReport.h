// CPeriodTotalsReport: the daily and weekly production totals (types 2, 3, 7, 8, 10, 11, 31, 32) of
// the PLU, rewrap, next-day and batch production: one row per day or week for one PLU (batch), a
// range of them, a department or a department and group, with a totals row, a run record and a text
// export.
#pragma once

#include "reports/TotalsReport.h"

#include <cstdint>
#include <string>

namespace varnel {

class CPeriodTotalsReport final : public CProdSumsReport {
public:
    explicit CPeriodTotalsReport(ReportContext context);

    // Whether the type totals by day (else by week).
    static bool IsDailyType(std::uint32_t type);
    static bool IsBatchType(std::uint32_t type) { return type == 31 || type == 32; }

    bool Init(std::uint32_t type) override;
    void LoadData() override;
    void GetRange(std::uint32_t& from, std::uint32_t& to) const override;
    void SetRange(std::uint32_t from, std::uint32_t to) override;
    MessageId GetTitleId() const override;
    void DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area) override;

protected:
    std::string RowFieldText(const CLabProp& column, const ProdTotalsRow& row) const override;

private:
    std::string SelectionLine() const;

    std::uint32_t m_type = 0;
    std::uint32_t m_pluFrom = 0;
    std::uint32_t m_pluTo = 0;
    std::uint16_t m_firstWeekday = 1;  // GetWeekStart's numbering
};

}  // namespace varnel
