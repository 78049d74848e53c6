/*
 * Parses the meat cut test records that scales send into the TestBuy and TestSell tables, and
 * implements the upload bookkeeping and report query the two tables share. Each upload first
 * purges old rows by Date once, lazily, through UploadTime, and fixes the upload time that later
 * falls back as a sale's date. Buy rows are stored with a placeholder date. DateFromSellTests
 * later replaces it from the sell table, so it has to run after the sell records of the same
 * upload are in. QueryTestItems is the report's read path and appends copies filtered by date span
 * and scale.
 */
#include "reports/MeatTestTb.h"

#include "reports/ProdDates.h"

#include <array>
#include <charconv>

namespace varnel {
namespace {

// A run of digits as a number; none when empty or holding anything else.
std::optional<int> Digits(std::string_view text)
{
    int value = 0;
    // An empty run is refused here; from_chars would also reject it, but this keeps the check
    // explicit.
    if (text.empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a leading minus for int, so negatives are refused by hand; trailing
    // non-digits leave end short and are refused too.
    if (error != std::errc{} || end != text.data() + text.size() || text.front() == '-') return std::nullopt;
    return value;
}

// The sale's date from its date text (yyyymmdd) and time text (hh or hhmm, or empty); none when the
// date is shorter, its year below 1, or the texts name no date.
std::optional<double> SaleDate(std::string_view date, std::string_view time)
{
    if (date.size() < 8) return std::nullopt;
    const auto year = Digits(date.substr(0, 4));
    const auto month = Digits(date.substr(4, 2));
    const auto day = Digits(date.substr(6, 2));
    // An empty time reads as midnight, and a two-character time as a whole hour: "09" gives hour 9
    // and minute 0.
    const auto hour = time.empty() ? std::optional<int>(0) : Digits(time.substr(0, 2));
    const auto minute = time.size() <= 2 ? std::optional<int>(0) : Digits(time.substr(2, 2));
    if (!year || *year < 1 || !month || !day || !hour || !minute) return std::nullopt;
    return PartsToOleDate({*year, *month, *day, *hour, *minute, 0});
}

}  // namespace

template <class Row, const auto& Columns>
bool CMeatTestTb<Row, Columns>::PrepareUpload()
{
    // Resolved at compile time, so a Columns set without a "Date" column fails to build rather
    // than at run time.
    constexpr DateColumn kDate = AsDate(FindColumn(Columns, "Date"));
    m_uploadTime = this->Site().Now();
    const bool purged = this->PurgeAsOneChange(kDate, m_uploadTime);
    // Set even when the purge fails, so a failed purge is not retried within this upload; only the
    // purge's result is reported.
    m_prepared = true;
    return purged;
}

template <class Row, const auto& Columns>
double CMeatTestTb<Row, Columns>::UploadTime()
{
    // The first caller of an upload triggers the purge; every later call returns the same
    // remembered time.
    if (!m_prepared) (void)PrepareUpload();
    return m_uploadTime;
}

template <class Row, const auto& Columns>
int CMeatTestTb<Row, Columns>::QueryTestItems(const ProdQuery& query, std::vector<Row>& out) const
{
    constexpr DateColumn kDate = AsDate(FindColumn(Columns, "Date"));
    constexpr ShortColumn kLinkId = AsShort(FindColumn(Columns, "LinkId"));
    // Rows already in `out` are kept; the result reports only whether this call added any.
    const std::size_t first = out.size();
    for (const auto& entry : this->GetIndex()) {
        const Row& row = *this->RowOf(entry.record.get());
        if (query.Covers(row.Get(kDate)) && query.TakesScale(row.Get(kLinkId))) out.push_back(row);
    }
    return out.size() != first ? 1 : 0;
}

// The template's members are defined only in this file, so both tables are instantiated here.
template class CMeatTestTb<CTestBuyRec, test_buy_columns::kColumns>;
template class CMeatTestTb<CTestSellRec, test_sell_columns::kColumns>;

bool CTestBuyTb::ParseScaleRecord(const CLinkScaleSettings& scale, std::span<const std::uint8_t> record)
{
    using namespace test_buy_columns;
    // Records of other families are accepted and dropped, so the upload goes on.
    if (!IsMeatTestFamily(scale)) return true;
    ProdCsvReader csv(record);
    constexpr std::array<LongColumn, 6> kOrder = {kTestNo, kOperatorNo, kVendorNo, kPluNo, kPrice, kWeight};
    std::array<std::int32_t, kOrder.size()> values{};
    for (std::int32_t& value : values) {
        const auto read = AsLongValue(csv.Number());
        // A bad field drops only this record; true keeps the upload going.
        if (!read) {
            LogDropped(scale, "a field does not read as a number");
            return true;
        }
        value = *read;
    }
    (void)UploadTime();
    return AppendRow([&](CProdRow& row) {
        // A placeholder date whose year, 2000, DateFromSellTests looks for.
        row.Set(kDate, UndatedBuyDate());
        row.Set(kLinkId, scale.m_scaleNo);
        for (std::size_t i = 0; i < kOrder.size(); ++i) row.Set(kOrder[i], values[i]);
    });
}

bool CTestBuyTb::DateFromSellTests(const CTestSellTb& sells)
{
    using namespace test_buy_columns;
    const double now = Site().Now();
    const CTestBuyRec* last = GetLastRow();
    // Only the last row is checked first: with it dated, no trailing undated run exists and
    // nothing changes.
    if (last == nullptr || YearOf(last->Get(kDate)) != 2000) return true;
    WholeChange change(*GetDatabase());
    for (std::size_t position = GetRecordCount(); position > 0; --position) {
        std::uint32_t key = 0;
        CTestBuyRec* buy = RowOf(GetRecordAt(position - 1, key));
        // Undated rows form a trailing run, so the walk stops at the first dated row.
        if (YearOf(buy->Get(kDate)) != 2000) break;
        double date = now;
        // Searching the sells from the end takes the test's sale with the highest record position.
        for (std::size_t sale = sells.GetRecordCount(); sale > 0; --sale) {
            const CTestSellRec* sell = sells.RowOf(sells.GetRecordAt(sale - 1, key));
            if (sell->Get(test_sell_columns::kTestNo) == buy->Get(kTestNo)) {
                date = sell->Get(test_sell_columns::kDate);
                break;
            }
        }
        buy->Set(kDate, date);
        // A failed update returns before Commit, so the change is not committed.
        if (!UpdateRecord(buy, buy->GetDataSize())) return false;
    }
    return change.Commit();
}

CTestBuyRec* CTestBuyTb::GetLastRow() const { return GetRecordCount() == 0 ? nullptr : RowOf(GetLastRecord()); }

bool CTestSellTb::ParseScaleRecord(const CLinkScaleSettings& scale, std::span<const std::uint8_t> record)
{
    using namespace test_sell_columns;
    if (!IsMeatTestFamily(scale)) return true;
    ProdCsvReader csv(record);
    // The byte columns are the flags and modes; the others 32-bit.
    struct Field {
        std::uint16_t offset;
        bool isByte;
    };
    const auto longField = [](LongColumn c) { return Field{c.offset, false}; };
    const auto byteField = [](ByteColumn c) { return Field{c.offset, true}; };
    const std::array<Field, 15> kOrder = {longField(kScaleRecNo), longField(kPluNo),     byteField(kDataType),
                                          byteField(kAddMode),    byteField(kWrapMode),  longField(kTrayNo),
                                          byteField(kWeightFlag), longField(kUnitPrice), longField(kFixedPrice),
                                          byteField(kMkdFlag),    longField(kMkdPrice),  longField(kQuantity),
                                          longField(kWeight),     longField(kPrice),     longField(kDiscPrice)};
    std::array<std::int32_t, kOrder.size()> values{};
    for (std::size_t i = 0; i < kOrder.size(); ++i) {
        const std::optional<std::int64_t> read = csv.Number();
        const std::optional<std::int32_t> value =
            kOrder[i].isByte ? std::optional<std::int32_t>(AsByteValue(read)) : AsLongValue(read);
        if (!value) {
            LogDropped(scale, "a field does not read as a number");
            return true;
        }
        values[i] = *value;
    }
    const std::string_view dateText = csv.Text(8);
    const std::string_view timeText = csv.Text(4);
    const auto testNo = AsLongValue(csv.Number());
    if (!testNo) {
        LogDropped(scale, "its test number does not read as a number");
        return true;
    }
    // value_or evaluates its argument either way, so the upload is prepared here even when the
    // sale date parses.
    const double date = SaleDate(dateText, timeText).value_or(UploadTime());
    (void)UploadTime();
    return AppendRow([&](CProdRow& row) {
        row.Set(kDate, date);
        row.Set(kLinkId, scale.m_scaleNo);
        row.Set(kTestNo, *testNo);
        for (std::size_t i = 0; i < kOrder.size(); ++i) {
            // Byte fields passed AsByteValue, so narrowing to uint8_t keeps their value.
            if (kOrder[i].isByte) row.Set(ByteColumn{kOrder[i].offset}, static_cast<std::uint8_t>(values[i]));
            else row.Set(LongColumn{kOrder[i].offset}, values[i]);
        }
    });
}

}  // namespace varnel
