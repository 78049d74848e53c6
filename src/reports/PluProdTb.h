// CPluProdTb: the table class of the four PLU-type production tables ("PluProduction",
// "RewrapProd", "NextDayProd", "BatchProd"): one row per scale, PLU and day. An upload's records are
// summed in memory per scale and PLU (PrepareUpload, ParseScaleRecord, AddTotals) and written as
// today's rows at its end (FinishUpload); the queries answer the production reports.
//
// The totals are kept by scale and PLU as two numbers, so that a user adjustment row (scale 32767)
// never sums with another scale's row of another PLU.
#pragma once

#include "reports/ProdQuery.h"
#include "reports/ProdTable.h"
#include "reports/ProdTotals.h"

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

namespace varnel {

class CPluProdTb final : public CProdTable<CPluProdRec, plu_prod_columns::kColumns> {
public:
    using CProdTable::CProdTable;

    // Also takes the general setup's first day of the week.
    void SetKeepDays(std::uint16_t days);
    std::uint16_t GetFirstWeekday() const { return m_firstWeekday; }

    // Starts an upload: loads today's rows into the totals.
    bool PrepareUpload();
    // One totals record from the scale (one outside an upload starts it). True when it was taken
    // or passed over (a family that sends none, a record that does not read: logged); false when it
    // would overflow a stored total, which is refused and logged, the totals staying as they were.
    bool ParseScaleRecord(const CLinkScaleSettings& scale, std::span<const std::uint8_t> record);
    // Adds to the totals of the scale and PLU, dated `date`; false, adding nothing, when a sum would
    // no longer fit its 32-bit field.
    bool AddTotals(std::uint16_t linkId, double date, std::uint32_t pluNo, std::int64_t price, std::int64_t weight,
                   std::int64_t quantity);
    // Purges the rows older than the retention period and writes the totals as today's rows
    // (replacing those there), as one change, and empties them; nothing without an upload under way.
    bool FinishUpload();
    bool DeleteAllRows() override;

    MessageId QueryPluTotals(ProdQuery& query, IProdQuerySetup* setup, const IPluDeptGroups& plus,
                             std::vector<ProdTotalsRow>& out) const;
    MessageId QueryDeptGroupTotals(ProdQuery& query, IProdQuerySetup* setup, const IPluDeptGroups& plus,
                                   std::vector<CProdGroupTotal>& out) const;
    MessageId QueryPeriodTotals(ProdQuery& query, IProdQuerySetup* setup, const IPluDeptGroups& plus,
                                std::vector<ProdTotalsRow>& out) const;
    MessageId QueryScaleTotals(ProdQuery& query, IProdQuerySetup* setup, std::vector<ProdTotalsRow>& out) const;
    // 1 with rows in the list, else 0.
    int QueryBatchTotals(ProdQuery& query, IProdQuerySetup* setup, std::vector<ProdTotalsRow>& out) const;

private:
    // The records' layout for the scale's family; none for a family that sends no PLU totals.
    std::optional<TotalsLayout> LayoutFor(std::uint16_t family) const;
    MessageId Prepare(std::uint16_t dialogNo, ProdQuery& query, IProdQuerySetup* setup) const;
    template <class Visit>
    void ForEachRow(Visit visit) const;

    std::uint16_t m_firstWeekday = 0;
    bool m_uploading = false;
    double m_uploadTime = 0;
    // By PLU, then scale: the order today's rows are written in.
    std::map<std::pair<std::uint32_t, std::uint16_t>, UploadTotals> m_totals;
};

}  // namespace varnel
