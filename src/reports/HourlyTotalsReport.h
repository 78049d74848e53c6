// CHourlyTotalsReport: the hourly totals report (type 4): the hourly production of one scale or of
// all scales merged, one row per hour under its date, with a totals row, a run record and a text
// export.
#pragma once

#include "reports/TotalsReport.h"

#include <string>

namespace varnel {

class CHourlyTotalsReport final : public CProdSumsReport {
public:
    static constexpr MessageId kTitle = 16424;

    explicit CHourlyTotalsReport(ReportContext context);

    bool Init(std::uint32_t type) override;
    void LoadData() override;
    MessageId GetTitleId() const override { return kTitle; }
    void DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area) override;

protected:
    std::string RowFieldText(const CLabProp& column, const ProdTotalsRow& row) const override;
    // The date heads a page and each new day; the day's other hours leave it empty.
    bool RepeatsOnPage(const CLabProp& column, std::size_t row, std::size_t before) const override;
};

}  // namespace varnel
