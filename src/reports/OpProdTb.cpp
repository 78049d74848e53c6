/*
 * Turns operator production records uploaded by scales into rows of the operator table, and sums
 * those rows for the operator reports. PrepareUpload fixes the upload period and purges old rows.
 * ParseScaleRecord decodes one record through Read, which picks a layout by the scale's family and
 * the market. It then appends one row stamped with that period, calling PrepareUpload itself the
 * first time if it has not been called yet. QueryOperatorTotals walks the index, filters rows by
 * the query's period, scale and operator, and merges them into per-operator, per-upload or per-row
 * entries.
 */
#include "reports/OpProdTb.h"

#include "db/site/TextRules.h"
#include "reports/ProdDates.h"

#include <map>

namespace varnel {

using namespace op_prod_columns;

namespace {

// The enum order indexes both Fields::values and kValueColumns, and counts such as DiscountValue
// stand for "the first three values" (quantity, weight, price). Reordering it changes what every
// family reads.
enum Value { Quantity, Weight, Price, DiscountValue, DiscountQuant, UpOverwriteValue, UpOverwriteQuant, kValues };
// Each entry must sit at the same index as its Value, because ParseScaleRecord stores values[i]
// into kValueColumns[i].
constexpr LongColumn kValueColumns[kValues] = {kQuantity,      kWeight,           kPrice,           kDiscountValue,
                                               kDiscountQuant, kUpOverwriteValue, kUpOverwriteQuant};

// One value of a fixed-width text record: the slot it fills, its start offset and its width.
struct TextField {
    Value value;
    std::size_t first;
    std::size_t width;
};

}  // namespace

// The overrides flag decides in Read whether the discount and override values are read for
// families 6 and 8, and for the CSV families other than 11.
void COpProdTb::SetKeepDays(std::uint16_t days, bool overrides)
{
    CProdTableBase::SetKeepDays(days);
    m_overrides = overrides;
}

// Purging comes first, so the last record read afterwards is one that survived the purge. The
// first upload into an empty table gets a zero-length period, with start equal to end. The flag
// stops ParseScaleRecord from preparing again, and the purge result is returned to the caller.
bool COpProdTb::PrepareUpload()
{
    m_periodEnd = Site().Now();
    const bool purged = PurgeAsOneChange(kEndDate, m_periodEnd);
    CDBRecord* last = GetLastRecord();
    m_periodStart = last ? RowOf(last)->Get(kEndDate) : m_periodEnd;
    m_prepared = true;
    return purged;
}

// Only the fall-through at the end clears `taken`. A handled family with a field that will not
// read returns none with `taken` still true, so the caller logs the record as dropped.
std::optional<COpProdTb::Fields> COpProdTb::Read(std::uint16_t family, std::span<const std::uint8_t> record,
                                                 bool& taken) const
{
    const CGeneralSetup& setup = Site().Setup();
    const std::uint16_t market = setup.m_market;
    const bool ausNz = IsAusNzNutrition(setup);
    // Families 0, 4 and 5 are read only in these markets; elsewhere they fall to the end and count
    // as not taken.
    const bool textMarket = market == MarketUsa || market == MarketSouthAmerica || market == MarketSouthAfrica || ausNz;
    taken = true;
    Fields fields;
    // Reads a 2-character operator number at opFirst and then each layout entry into its slot.
    // Slots not in the layout stay 0, and the first unreadable field ends the read with none.
    const auto readText = [&](std::size_t opFirst, std::initializer_list<TextField> layout) -> std::optional<Fields> {
        const auto op = ReadTextField(record, opFirst, 2);
        if (!op) return std::nullopt;
        fields.operatorNo = *op;
        for (const TextField& f : layout) {
            const auto value = ReadTextField(record, f.first, f.width);
            if (!value) return std::nullopt;
            fields.values[f.value] = *value;
        }
        return fields;
    };
    switch (family) {
    case 6:
    case 8: {
        // A shifted price moves the price and every later field one position on. For example,
        // Price (i = 2) is read at 4 + 8 + 1 = 13 instead of 12, and DiscountValue at 17 instead
        // of 16.
        const std::size_t shift = Site().PriceShifted() ? 1 : 0;
        const auto op = ReadBcdField(record, 0, 2);
        if (!op) return std::nullopt;
        fields.operatorNo = *op;
        // Without overrides only quantity, weight and price are read; the four discount and
        // override values stay 0.
        const std::size_t count = m_overrides ? kValues : DiscountValue;
        for (std::size_t i = 0; i < count; ++i) {
            const auto value = ReadBcdField(record, 4 + 4 * i + (i >= Price ? shift : 0), 8);
            if (!value) return std::nullopt;
            fields.values[i] = *value;
        }
        return fields;
    }
    case 9:
    case 10:
    case 11:
    case 12: {
        ProdCsvReader csv(record);
        const auto op = csv.Number();
        if (!op) return std::nullopt;
        fields.operatorNo = *op;
        // Family 11 always gives three values. The other CSV families give all seven for the
        // overrides table, and four (up to DiscountValue) in South Africa without overrides. For
        // example, family 9 in South Africa on the plain table reads the operator, then quantity,
        // weight, price and discount value.
        std::size_t count = DiscountValue;
        if (family != 11 && m_overrides) count = kValues;
        if (family != 11 && !m_overrides && market == MarketSouthAfrica) count = DiscountValue + 1;
        for (std::size_t i = 0; i < count; ++i) {
            const auto value = csv.Number();
            if (!value) return std::nullopt;
            fields.values[i] = *value;
        }
        return fields;
    }
    case 0:
        if (!textMarket) break;
        return readText(4, {{DiscountQuant, 6, 6}, {Quantity, 12, 6}, {Weight, 18, 8}, {Price, 26, 8}});
    case 4:
    case 5: {
        if (!textMarket) break;
        // The operator's offset depends on the market, and the fields follow it. In the USA, r = 2
        // puts the operator at 2, quantity at 4, weight at 10 and price at 16.
        const std::size_t r = market == MarketUsa ? 2 : market == MarketSouthAmerica ? 0 : 4;
        return readText(r, {{Quantity, r + 2, 6}, {Weight, r + 8, 6}, {Price, r + 14, 8}});
    }
    case 2: {
        if (market != MarketUsa) break;
        auto read = readText(4, {{Quantity, 8, 6}, {Weight, 14, 8}, {Price, 22, 6}});
        // Whole currency units.
        if (read) read->values[Price] *= 100;
        return read;
    }
    default: break;
    }
    // Reached for a family the switch does not handle, or a text family in a market that does not
    // send it.
    taken = false;
    return std::nullopt;
}

bool COpProdTb::ParseScaleRecord(const CLinkScaleSettings& scale, std::span<const std::uint8_t> record)
{
    bool taken = false;
    const std::optional<Fields> fields = Read(Site().FamilyOf(scale), record, taken);
    if (!taken) return true;
    // An operator number that does not fit AsShortValue, or a missing record, both leave
    // operatorNo empty and make the record unreadable.
    const auto operatorNo = AsShortValue(fields ? std::optional<std::int64_t>(fields->operatorNo) : std::nullopt);
    std::int32_t values[kValues] = {};
    bool readable = fields && operatorNo;
    // Stops at the first value AsLongValue cannot convert; the values array is only used when
    // every one converts.
    for (std::size_t i = 0; readable && i < kValues; ++i) {
        const auto value = AsLongValue(fields->values[i]);
        readable = value.has_value();
        if (value) values[i] = *value;
    }
    if (!readable) {
        LogDropped(scale, "a field does not read as a number");
        return true;
    }
    // Preparing here keeps every row of one upload on the same period; the purge result is not
    // needed for the append.
    if (!m_prepared) (void)PrepareUpload();
    const bool longPrice = Site().LongPrice();
    return AppendRow([&](CProdRow& row) {
        row.Set(kStartDate, m_periodStart);
        row.Set(kEndDate, m_periodEnd);
        row.Set(kLinkId, scale.m_scaleNo);
        row.Set(kOperator, *operatorNo);
        for (std::size_t i = 0; i < kValues; ++i) row.Set(kValueColumns[i], values[i]);
        // The price text column is filled only when long prices are on, and left empty otherwise.
        row.Set(kStrPrice, longPrice ? LongPriceText(values[Price]) : std::string());
    });
}

MessageId COpProdTb::QueryOperatorTotals(ProdQuery& query, IProdQuerySetup* setup, std::vector<OpTotalsRow>& out) const
{
    const double now = Site().Now();
    // The default range passed is the start of the day 28 days ago up to now. Any nonzero message
    // from the setup ends the query before rows are read.
    if (const MessageId ended =
            PrepareProdQuery(*this, kSetupOperatorProduction, StartOfDay(now) - 28, now, setup, query);
        ended != 0)
        return ended;
    // Entries already in `out` are kept; only entries added from here count toward the empty check
    // at the end.
    const std::size_t first = out.size();
    // No operator chosen: one entry per operator; an operator and all scales: one per upload; an
    // operator and a scale: one per row.
    std::map<double, std::size_t> placeOf;
    for (const auto& entry : GetIndex()) {
        const auto& row = *RowOf(entry.record.get());
        const std::uint16_t operatorNo = row.Get(kOperator);
        if (!query.Covers(row.Get(kEndDate)) || !query.TakesScale(row.Get(kLinkId))) continue;
        if (query.operatorNo != 0 && operatorNo != query.operatorNo) continue;
        std::size_t place = out.size();
        if (query.operatorNo == 0 || query.scale == 0) {
            // The group key is the operator number when no operator is chosen, else the row's
            // EndDate, which identifies its upload. For example, operator 3's rows from two scales
            // in one query merge into a single entry.
            const double group = query.operatorNo == 0 ? operatorNo : row.Get(kEndDate);
            const auto [found, added] = placeOf.try_emplace(group, out.size());
            place = found->second;
            // A new entry takes its dates, scale and operator from the first row of its group;
            // later rows of the group only add to its sums.
            if (added) out.push_back({row.Get(kStartDate), row.Get(kEndDate), row.Get(kLinkId), operatorNo});
        } else {
            out.push_back({row.Get(kStartDate), row.Get(kEndDate), row.Get(kLinkId), operatorNo});
        }
        // An index rather than a held reference is used because push_back above may move the
        // vector's elements.
        OpTotalsRow& sums = out[place];
        sums.quantity += row.Get(kQuantity);
        sums.weight += row.Get(kWeight);
        sums.price += row.Get(kPrice);
        sums.discountValue += row.Get(kDiscountValue);
        sums.discountQuant += row.Get(kDiscountQuant);
        sums.upOverwriteValue += row.Get(kUpOverwriteValue);
        sums.upOverwriteQuant += row.Get(kUpOverwriteQuant);
    }
    // Passes true when this query added no entry.
    return FinishProdQuery(out.size() == first);
}

}  // namespace varnel
