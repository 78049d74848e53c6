// CBatchTotalsReport: the batch production report (type 30): the batch production summed per batch
// number over the setup dialog's dates and scale, with its totals row and text export. Settings that
// lack a "Batch No" field definition are given one (and saved) the first time the report opens.
#pragma once

#include "reports/TotalsReport.h"

#include <string>

namespace varnel {

class CBatchTotalsReport final : public CProdSumsReport {
public:
    static constexpr MessageId kTitle = 17636;

    explicit CBatchTotalsReport(ReportContext context);

    bool Init(std::uint32_t type) override;
    void LoadData() override;
    MessageId GetTitleId() const override { return kTitle; }
    void DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area) override;

protected:
    std::string RowFieldText(const CLabProp& column, const ProdTotalsRow& row) const override;

private:
    // Adds the "Batch No" definition the settings lack.
    void AddBatchNoField() const;
};

}  // namespace varnel
