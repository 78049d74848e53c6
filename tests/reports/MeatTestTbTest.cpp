// The meat cut test tables: buy and sell records of family-9 scales, the sale's date from its texts,
// buy rows dated from their tests' sales, and the test items query.
#include "ProdFixture.h"

namespace varnel::test {
namespace {

// Reads the date column in each table's index order, so the expectations list dates in that order.
class MeatTestTb : public ProdTest {
protected:
    CTestBuyTb& Buys() { return *db.GetTestBuyTable(); }
    CTestSellTb& Sells() { return *db.GetTestSellTable(); }

    // A sell record of test `testNo`, its date and time texts as given.
    static std::string Sale(std::uint32_t testNo, const std::string& date, const std::string& time)
    {
        // The date and time texts are inserted as given, so malformed texts can be fed to the
        // parser.
        return "501,123,1,2,3,9,1,1000,0,0,0,1,750,750,0," + date + "," + time + "," + std::to_string(testNo);
    }
    std::vector<double> SellDates()
    {
        std::vector<double> dates;
        for (const auto& entry : Sells().GetIndex())
            dates.push_back(Sells().RowOf(entry.record.get())->Get(test_sell_columns::kDate));
        return dates;
    }
    std::vector<double> BuyDates()
    {
        std::vector<double> dates;
        for (const auto& entry : Buys().GetIndex())
            dates.push_back(Buys().RowOf(entry.record.get())->Get(test_buy_columns::kDate));
        return dates;
    }

    // The time the tests expect PrepareUpload to record, and the start from which the clock
    // advances.
    const double now = Date(2024, 3, 9, 8, 15);
};

TEST_F(MeatTestTb, TheSalesDateComesFromItsTextsOrTheUploadTime)
{
    ASSERT_TRUE(Sells().PrepareUpload());
    // Advancing the clock before parsing tells the recorded upload time apart from the time of
    // parsing.
    clock.Advance(std::chrono::minutes(5));  // rows keep the upload's time, not the record's
    // Full date and time, hour only, no time, a six-digit date, a zero year, month 13 and empty
    // texts; the last four fall back to the upload time.
    const std::pair<const char*, const char*> texts[] = {
        {"20240315", "0930"}, {"20240315", "09"},   {"20240315", ""}, {"240315", "0930"},
        {"00000315", "0930"}, {"20241315", "0930"}, {"", ""},
    };
    for (const auto& [date, time] : texts)
        EXPECT_TRUE(Sells().ParseScaleRecord(Scale(2, 9), Bytes(Sale(4, date, time))));
    EXPECT_EQ(SellDates(), (std::vector<double>{Date(2024, 3, 15, 9, 30), Date(2024, 3, 15, 9), Date(2024, 3, 15), now,
                                                now, now, now}));
    using namespace test_sell_columns;
    // Each field of the last sale maps to its own column, and the test number comes from the last
    // field.
    const CTestSellRec& row = *Sells().RowOf(Sells().GetLastRecord());
    EXPECT_EQ(row.Get(kScaleRecNo), 501);
    EXPECT_EQ(row.Get(kPluNo), 123);
    EXPECT_EQ(row.Get(kDataType), 1);
    EXPECT_EQ(row.Get(kWrapMode), 3);
    EXPECT_EQ(row.Get(kTrayNo), 9);
    EXPECT_EQ(row.Get(kUnitPrice), 1000);
    EXPECT_EQ(row.Get(kWeight), 750);
    EXPECT_EQ(row.Get(kTestNo), 4);
    EXPECT_EQ(row.Get(kLinkId), 2);
}

TEST_F(MeatTestTb, OtherFamiliesAndUnreadableRecordsStoreNothing)
{
    // Family 10 records are accepted but store nothing and log nothing.
    EXPECT_TRUE(Sells().ParseScaleRecord(Scale(2, 10), Bytes(Sale(4, "20240315", "0930"))));
    EXPECT_TRUE(Buys().ParseScaleRecord(Scale(2, 10), Bytes("4,1,2,123,500,1000")));
    EXPECT_TRUE(TakeEvents().empty());
    // A field of 300 does not fit in a byte, and a four-field buy is short: each is logged once
    // and stored nowhere, though the call still returns true.
    EXPECT_TRUE(Sells().ParseScaleRecord(Scale(2, 9), Bytes("501,123,300,2,3")));  // a byte field out of range
    EXPECT_TRUE(Buys().ParseScaleRecord(Scale(2, 9), Bytes("4,1,2,123,500")));
    EXPECT_EQ(TakeEvents().size(), 2u);
    EXPECT_EQ(Sells().GetRecordCount() + Buys().GetRecordCount(), 0u);
}

TEST_F(MeatTestTb, BuyRowsTakeTheirTestsLastSaleOrTheTimeOfDating)
{
    ASSERT_TRUE(Buys().PrepareUpload());
    for (const char* buy : {"3,1,2,120,500,1000", "4,1,2,123,500,1000", "5,1,2,124,500,1000"})
        EXPECT_TRUE(Buys().ParseScaleRecord(Scale(2, 9), Bytes(buy)));
    // Undated buy rows hold the placeholder date until they are dated.
    EXPECT_EQ(BuyDates(), std::vector<double>(3, Date(2000, 1, 1)));
    ASSERT_NE(Buys().GetLastRow(), nullptr);
    EXPECT_EQ(Buys().GetLastRow()->Get(test_buy_columns::kTestNo), 5);
    EXPECT_EQ(Buys().GetLastRow()->Get(test_buy_columns::kPluNo), 124);

    // The first buy row was dated by an earlier upload: the walk stops there.
    using namespace test_buy_columns;
    // Marking the first row as already dated lets the check show that dating stops at such a row.
    CTestBuyRec* first = Buys().RowOf(Buys().FindRecord(1));
    first->Set(kDate, Date(2024, 3, 1));
    ASSERT_TRUE(Buys().UpdateRecord(first, CTestBuyRec::kSize));
    ASSERT_TRUE(Sells().PrepareUpload());
    // Test 4 sells on the 5th and again on the 7th at 11:00; test 3 sells on the 6th, but its row
    // is already dated; test 5 has no sale.
    for (const std::string& sale :
         {Sale(4, "20240305", "1000"), Sale(3, "20240306", "1000"), Sale(4, "20240307", "1100")})
        EXPECT_TRUE(Sells().ParseScaleRecord(Scale(2, 9), Bytes(sale)));
    clock.Advance(std::chrono::minutes(10));
    ASSERT_TRUE(Buys().DateFromSellTests(Sells()));
    // Test 3 keeps the 1st, test 4 takes its later sale, and test 5 takes the dating time, 8:15
    // plus 10 minutes = 8:25.
    EXPECT_EQ(BuyDates(), (std::vector<double>{Date(2024, 3, 1), Date(2024, 3, 7, 11), Date(2024, 3, 9, 8, 25)}));
    // The same dates after reopening show that they were written to the file.
    Reopen();
    EXPECT_EQ(BuyDates(), (std::vector<double>{Date(2024, 3, 1), Date(2024, 3, 7, 11), Date(2024, 3, 9, 8, 25)}));
}

TEST_F(MeatTestTb, TheQueryCopiesTheRowsOfThePeriodAndScale)
{
    EXPECT_EQ(Buys().GetLastRow(), nullptr);
    ProdQuery query;
    query.from = Date(2024, 3, 5);
    query.to = Date(2024, 3, 7);
    std::vector<CTestSellRec> rows;
    // A query with no rows returns 0; once rows are found it returns 1.
    EXPECT_EQ(Sells().QueryTestItems(query, rows), 0);
    // From the 5th to the 7th: test 1 on the 4th is out, test 4 at 00:00 on the 7th is in, and
    // test 5 one minute later is out.
    for (const std::string& sale :
         {Sale(1, "20240304", "1000"), Sale(2, "20240305", "0000"), Sale(3, "20240306", "1000"),
          Sale(4, "20240307", "0000"), Sale(5, "20240307", "0001")})
        EXPECT_TRUE(Sells().ParseScaleRecord(Scale(2, 9), Bytes(sale)));
    // Scale 3's test 6 is included while the query names no scale.
    EXPECT_TRUE(Sells().ParseScaleRecord(Scale(3, 9), Bytes(Sale(6, "20240306", "1000"))));
    ASSERT_EQ(Sells().QueryTestItems(query, rows), 1);
    std::vector<std::int32_t> tests;
    for (const CTestSellRec& row : rows) tests.push_back(row.Get(test_sell_columns::kTestNo));
    EXPECT_EQ(tests, (std::vector<std::int32_t>{2, 3, 4, 6}));
    query.scale = 3;
    // The rows are emptied first so that the size check sees this query's rows alone.
    rows.clear();
    ASSERT_EQ(Sells().QueryTestItems(query, rows), 1);
    EXPECT_EQ(rows.size(), 1u);
}

}  // namespace
}  // namespace varnel::test
