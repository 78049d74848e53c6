/*
 * Gathers the PLU production totals that scales upload and writes them into the table.
 * PrepareUpload fills m_totals, keyed by PLU number and link id, from the rows dated today or
 * later. Each ParseScaleRecord decodes one scale record with the layout of that scale's family and
 * adds it through AddTotals. FinishUpload writes m_totals out and empties it. m_uploading joins
 * these steps: a record parsed outside a load starts one, and FinishUpload does nothing without
 * one.
 */
#include "reports/PluProdTb.h"

#include "db/site/TextRules.h"
#include "reports/ProdDates.h"

namespace varnel {

using namespace plu_prod_columns;

void CPluProdTb::SetKeepDays(std::uint16_t days)
{
    CProdTableBase::SetKeepDays(days);
    // QueryPeriodTotals starts its weeks on this weekday, taken from the general setup.
    m_firstWeekday = Site().Setup().m_startDayOfWeek;
}

bool CPluProdTb::PrepareUpload()
{
    // Today's stored rows seed the sums, so an upload adds to what the table already holds for
    // each PLU and link id.
    m_totals.clear();
    m_uploading = true;
    // One time stamps every record of this load; AddTotals dates each entry with it.
    m_uploadTime = Site().Now();
    const double today = StartOfDay(m_uploadTime);
    for (const auto& entry : GetIndex()) {
        const auto& row = *RowOf(entry.record.get());
        if (row.Get(kDate) < today) continue;
        UploadTotals& totals = m_totals[{static_cast<std::uint32_t>(row.Get(kPluNo)), row.Get(kLinkId)}];
        totals.date = row.Get(kDate);
        totals.linkId = row.Get(kLinkId);
        totals.pluNo = static_cast<std::uint32_t>(row.Get(kPluNo));
        totals.sums.Add(row.Get(kQuantity), row.Get(kWeight), row.Get(kPrice));
    }
    return true;
}

std::optional<TotalsLayout> CPluProdTb::LayoutFor(std::uint16_t family) const
{
    // A network layout, when the family has one, comes before the layouts below.
    if (auto network = NetworkTotalsLayout(family, 8, Site().PriceShifted())) return network;
    const CGeneralSetup& setup = Site().Setup();
    const bool usa = setup.m_market == MarketUsa;
    using Coding = TotalsLayout::Coding;
    switch (family) {
    case 0:
    case 4:
    case 5: return usa ? TotalsLayout{Coding::Text, 2, 6, 8} : TotalsLayout{Coding::Text, 4, 6, 10};
    case 1:
    // Families 1 and 3 choose their layout by the Australia/New Zealand nutrition setting rather
    // than by the market.
    case 3: return IsAusNzNutrition(setup) ? TotalsLayout{Coding::Text, 2, 6, 8} : TotalsLayout{Coding::Text, 2, 4, 6};
    case 2: return usa ? TotalsLayout{Coding::Text, 2, 6, 8} : TotalsLayout{Coding::Text, 4, 4, 8};
    default: return std::nullopt;  // family 7 sends no PLU totals
    }
}

bool CPluProdTb::ParseScaleRecord(const CLinkScaleSettings& scale, std::span<const std::uint8_t> record)
{
    const std::optional<TotalsLayout> layout = LayoutFor(Site().FamilyOf(scale));
    // A scale whose family has no layout is skipped without failing the parse.
    if (!layout) return true;
    // Totals that come outside a load start one, so the next finish (at the latest the close) writes them.
    if (!m_uploading && !PrepareUpload()) return false;
    const std::optional<TotalsFields> fields = ReadTotalsFields(*layout, record);
    // The key becomes the PLU number, which is stored as a 32-bit signed value, so a negative key
    // or one above INT32_MAX is logged and skipped.
    if (!fields || fields->key < 0 || fields->key > INT32_MAX) {
        LogDropped(scale, "a field does not read as a number");
        return true;
    }
    // Under tare format 1 the weight is scaled by ten, e.g. 125 becomes 1250.
    const std::int64_t weight = scale.m_tareFormat == 1 ? std::int64_t{fields->weight} * 10 : fields->weight;
    // An addition that would overflow stops the parse with false, after it is logged.
    if (!AddTotals(scale.m_scaleNo, m_uploadTime, static_cast<std::uint32_t>(fields->key), fields->price, weight,
                   fields->quantity)) {
        LogDropped(scale, "its totals would overflow the stored totals of PLU " + std::to_string(fields->key));
        return false;
    }
    return true;
}

bool CPluProdTb::AddTotals(std::uint16_t linkId, double date, std::uint32_t pluNo, std::int64_t price,
                           std::int64_t weight, std::int64_t quantity)
{
    const auto key = std::make_pair(pluNo, linkId);
    const auto found = m_totals.find(key);
    // The work is done on a copy, so a refused addition leaves the stored entry as it was.
    ProdSums sums = found != m_totals.end() ? found->second.sums : ProdSums{};
    sums.Add(quantity, weight, price);
    // Checked before anything is stored, so no entry ever holds sums its row cannot take.
    if (!sums.FitsStoredFields()) return false;
    UploadTotals& totals = found != m_totals.end() ? found->second : m_totals[key];
    totals.date = date;
    totals.linkId = linkId;
    totals.pluNo = pluNo;
    totals.sums = sums;
    return true;
}

bool CPluProdTb::FinishUpload()
{
    if (!m_uploading) return true;
    // The load is ended before the write, so a failed write still leaves no load open.
    m_uploading = false;
    const bool longPrice = Site().LongPrice();
    const bool written = WriteUploadTotals(
        kDate, m_uploadTime, StartOfDay(m_uploadTime), m_totals, [&](const UploadTotals& totals, CProdRow& row) {
            row.Set(kDate, totals.date);
            row.Set(kLinkId, totals.linkId);
            row.Set(kPluNo, static_cast<std::int32_t>(totals.pluNo));
            row.Set(kQuantity, static_cast<std::int32_t>(totals.sums.quantity));
            row.Set(kWeight, static_cast<std::int32_t>(totals.sums.weight));
            row.Set(kPrice, static_cast<std::int32_t>(totals.sums.price));
            // The long price text is written only under the long-price setting; otherwise the
            // field is left empty.
            row.Set(kStrPrice, longPrice ? LongPriceText(totals.sums.price) : std::string());
        });
    // The totals are cleared whether or not the write succeeded.
    m_totals.clear();
    return written;
}

bool CPluProdTb::DeleteAllRows()
{
    // Pending upload totals are dropped, so a later FinishUpload cannot write them into the
    // emptied table.
    m_totals.clear();
    return CProdTableBase::DeleteAllRows();
}

}  // namespace varnel
