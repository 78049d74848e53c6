/*
 * Collects hourly production totals that scales upload into a rolling 24-hour window, and answers
 * the hourly report's query. PrepareUpload seeds m_totals, keyed by hour date and scale, from
 * stored rows inside the window. ParseScaleRecord adds each scale record's values to its hour, and
 * FinishUpload writes the window's totals back and clears them. m_uploading ties these together:
 * the first handled record starts the upload, and FinishUpload does nothing unless one was
 * started.
 */
#include "reports/HourlyProdTb.h"

#include "reports/ProdDates.h"

namespace varnel {

using namespace hourly_prod_columns;

// The window holds the current hour and the 23 before it: an upload at 14:35 starts at 15:00 the
// previous day.
double CHourlyProdTb::WindowStart() const { return StartOfHour(m_uploadTime) - 23 * kOneHour; }

bool CHourlyProdTb::PrepareUpload()
{
    // Per-scale hour counters restart with each upload, so a family-2 scale's first record is hour
    // 0.
    m_hourCounters.clear();
    m_totals.clear();
    m_uploading = true;
    m_uploadTime = Site().Now();
    const double windowStart = WindowStart();
    for (const auto& entry : GetIndex()) {
        const auto& row = *RowOf(entry.record.get());
        // Rows older than the window are not seeded into the totals.
        if (row.Get(kDate) < windowStart) continue;
        UploadTotals& totals = m_totals[{row.Get(kDate), row.Get(kLinkId)}];
        totals.date = row.Get(kDate);
        totals.linkId = row.Get(kLinkId);
        totals.sums.Add(row.Get(kQuantity), row.Get(kWeight), row.Get(kPrice));
    }
    return true;
}

std::optional<TotalsLayout> CHourlyProdTb::LayoutFor(std::uint16_t family) const
{
    // A network layout, when the family has one, takes precedence over the text layouts below.
    if (auto network = NetworkTotalsLayout(family, 2, Site().PriceShifted())) return network;
    if (family > 5) return std::nullopt;  // family 7 sends no hourly totals
    // q is 4 for families 1 and 3 or for any market other than the USA, and 2 otherwise; the
    // layout's last value is q + 2.
    const std::size_t q = family == 1 || family == 3 || Site().Setup().m_market != MarketUsa ? 4 : 2;
    // Family 2 sends no hour: the upload counts them.
    return TotalsLayout{TotalsLayout::Coding::Text, q, family == 2 ? 0u : 2u, q + 2};
}

bool CHourlyProdTb::ParseScaleRecord(const CLinkScaleSettings& scale, std::span<const std::uint8_t> record)
{
    const std::uint16_t family = Site().FamilyOf(scale);
    const std::optional<TotalsLayout> layout = LayoutFor(family);
    // A family with no layout is skipped without error and without starting an upload.
    if (!layout) return true;
    // The first handled record prepares the upload; a failed prepare rejects the record.
    if (!m_uploading && !PrepareUpload()) return false;
    std::optional<TotalsFields> fields = ReadTotalsFields(*layout, record);
    // Each record of a family-2 scale takes the next hour of that scale's upload, read or not.
    if (family == 2) {
        // The counter advances before the read is checked, so an unreadable record still uses up
        // its hour.
        const std::int64_t hour = m_hourCounters[scale.m_scaleNo]++;
        if (fields) fields->key = hour;
    }
    if (!fields) {
        LogDropped(scale, "a field does not read as a number");
        return true;
    }
    // An hour outside 0 to 23 is logged and dropped, but the upload goes on.
    if (fields->key < 0 || fields->key > 23) {
        LogDropped(scale, "hour " + std::to_string(fields->key) + " is not an hour of the day");
        return true;
    }
    const int hour = static_cast<int>(fields->key);
    DateTimeParts now = OleDateToParts(m_uploadTime).value_or(DateTimeParts{});
    double day = StartOfDay(m_uploadTime);
    // An hour later than the current one belongs to the day before. At 09:10, hour 22 is dated
    // 22:00 yesterday and hour 9 is dated today.
    if (hour > now.hour) day -= 1;
    const double date = AtHour(day, hour);
    const auto key = std::make_pair(date, scale.m_scaleNo);
    const auto found = m_totals.find(key);
    // Adds to a copy, so an overflow leaves the stored sum unchanged.
    ProdSums sums = found != m_totals.end() ? found->second.sums : ProdSums{};
    sums.Add(fields->quantity, fields->weight, fields->price);
    if (!sums.FitsStoredFields()) {
        LogDropped(scale, "its totals would overflow the stored totals of hour " + std::to_string(hour));
        // Unlike unreadable or out-of-range records, an overflow returns false.
        return false;
    }
    UploadTotals& totals = m_totals[key];
    totals.date = date;
    totals.linkId = scale.m_scaleNo;
    totals.sums = sums;
    return true;
}

bool CHourlyProdTb::FinishUpload()
{
    if (!m_uploading) return true;
    m_uploading = false;
    const bool longPrice = Site().LongPrice();
    // Each hour and scale becomes a row. The sums are cast to 32-bit fields, the range that
    // FitsStoredFields checked, and with long prices the full price is also kept as text.
    const bool written =
        WriteUploadTotals(kDate, m_uploadTime, WindowStart(), m_totals, [&](const UploadTotals& totals, CProdRow& row) {
            row.Set(kDate, totals.date);
            row.Set(kLinkId, totals.linkId);
            row.Set(kQuantity, static_cast<std::int32_t>(totals.sums.quantity));
            row.Set(kWeight, static_cast<std::int32_t>(totals.sums.weight));
            row.Set(kPrice, static_cast<std::int32_t>(totals.sums.price));
            row.Set(kStrPrice, longPrice ? LongPriceText(totals.sums.price) : std::string());
        });
    // Totals are cleared whether or not writing succeeded.
    m_totals.clear();
    return written;
}

bool CHourlyProdTb::DeleteAllRows()
{
    // Clears the collected totals so that a later FinishUpload has none of them to write.
    m_totals.clear();
    return CProdTableBase::DeleteAllRows();
}

MessageId CHourlyProdTb::QueryHourlyTotals(ProdQuery& query, IProdQuerySetup* setup,
                                           std::vector<ProdTotalsRow>& out) const
{
    // The default period given to PrepareProdQuery runs from the start of the previous day to now;
    // a nonzero message ends the query.
    const double now = Site().Now();
    if (const MessageId ended = PrepareProdQuery(*this, kSetupProduction, StartOfDay(now) - 1, now, setup, query);
        ended != 0)
        return ended;
    const std::size_t first = out.size();
    std::map<double, std::size_t> placeOfHour;
    for (const auto& entry : GetIndex()) {
        const auto& row = *RowOf(entry.record.get());
        const double date = row.Get(kDate);
        if (!query.Covers(date) || !query.TakesScale(row.Get(kLinkId))) continue;
        // All scales: one entry per hour.
        std::size_t place = out.size();
        // With one scale, each row becomes its own entry. With scale 0, rows of the same hour
        // merge into the entry first made for that hour, matched by exact date.
        if (query.scale == 0) {
            const auto [found, added] = placeOfHour.try_emplace(date, out.size());
            place = found->second;
            if (!added) {
                out[place].sums.Add(row.Get(kQuantity), row.Get(kWeight), row.Get(kPrice));
                continue;
            }
        }
        // A new entry starts with zero sums and the row's scale, then gets the row's values added.
        out.push_back({date, row.Get(kLinkId), 0, {}});
        out[place].sums.Add(row.Get(kQuantity), row.Get(kWeight), row.Get(kPrice));
    }
    // Reports no data when nothing was appended; entries already in out are not counted.
    return FinishProdQuery(out.size() == first);
}

}  // namespace varnel
