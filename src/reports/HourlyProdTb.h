// CHourlyProdTb: the table "HourlyProduction": one row per scale and hour. An upload's records are
// summed in memory per hour and scale over the last 24 hours and written over that window's rows at
// its end; the hourly totals report queries it. A record whose hour is not 0 to 23 (or a family-2
// scale's 25th record of an upload, whose hours are counted) is dropped: it names no hour.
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

class CHourlyProdTb final : public CProdTable<CHourlyProdRec, hourly_prod_columns::kColumns> {
public:
    using CProdTable::CProdTable;

    // Starts an upload: loads the last 24 hours' rows into the totals.
    bool PrepareUpload();
    // As CPluProdTb::ParseScaleRecord, per hour.
    bool ParseScaleRecord(const CLinkScaleSettings& scale, std::span<const std::uint8_t> record);
    // Purges the rows older than the retention period and writes the totals over the rows of the
    // last 24 hours, as one change, and empties them.
    bool FinishUpload();
    bool DeleteAllRows() override;

    MessageId QueryHourlyTotals(ProdQuery& query, IProdQuerySetup* setup, std::vector<ProdTotalsRow>& out) const;

private:
    // The first hour an upload rewrites: the current hour's start less 23 hours.
    double WindowStart() const;
    std::optional<TotalsLayout> LayoutFor(std::uint16_t family) const;

    bool m_uploading = false;
    // The next hour of each family-2 scale's records in this upload (a scale sends its day's hours
    // from 0, so the count is the scale's own, not shared with other scales of the upload).
    std::map<std::uint16_t, std::int64_t> m_hourCounters;
    double m_uploadTime = 0;
    // By hour, then scale.
    std::map<std::pair<double, std::uint16_t>, UploadTotals> m_totals;
};

}  // namespace varnel
