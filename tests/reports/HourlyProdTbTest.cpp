// The hourly production table: records dated by their hour within the last 24 hours, summed per
// scale and hour, the window's rows rewritten, older ones left to the purge.
#include "ProdFixture.h"

namespace varnel::test {
namespace {

// Keeps five days of rows. The clock stands at 08:15 on 9 March unless a test moves it.
class HourlyProdTb : public ProdTest {
protected:
    HourlyProdTb() { Table().SetKeepDays(5); }

    CHourlyProdTb& Table() { return *db.GetHourlyTable(); }

    // Brackets the records with PrepareUpload and FinishUpload, as each upload needs.
    void Upload(const CLinkScaleSettings& scale, const std::vector<std::string>& records)
    {
        ASSERT_TRUE(Table().PrepareUpload());
        for (const std::string& record : records) EXPECT_TRUE(Table().ParseScaleRecord(scale, Bytes(record))) << record;
        ASSERT_TRUE(Table().FinishUpload());
    }
    std::vector<double> Dates()
    {
        std::vector<double> dates;
        for (const TotalsRowView& row : RowsOf(Table())) dates.push_back(row.date);
        return dates;
    }
};

TEST_F(HourlyProdTb, AnHourLaterThanNowIsYesterdays)
{
    // Now is 08:15.
    Upload(Scale(3, 9), {"23,1,1,1", "8,2,2,2", "0,3,3,3"});
    // Hour 23 is later than 08:15, so it goes to the 8th, while hours 0 and 8 stay on the 9th.
    // Rows and keys follow date order, not upload order.
    EXPECT_EQ(RowsOf(Table()), (std::vector<TotalsRowView>{
                                   {1, Date(2024, 3, 8, 23), 3, 0, 1, 1, 1, ""},
                                   {2, Date(2024, 3, 9, 0), 3, 0, 3, 3, 3, ""},
                                   {3, Date(2024, 3, 9, 8), 3, 0, 2, 2, 2, ""},
                               }));
}

TEST_F(HourlyProdTb, EachFamilyReadsItsLayout)
{
    const std::string bcd("\x08\x00\x00\x00\x00\x00\x00\x02\x00\x00\x05\x00\x00\x00\x05\x99", 16);
    struct Case {
        std::uint16_t family;
        std::uint16_t market;
        std::string record;
    };
    // Each case carries the same reading, hour 8 with 2, 500 and 599, in one family's layout. For
    // family 0 the layout also depends on the market.
    const Case cases[] = {
        {0, MarketUsa, "170800000200000500000005990000"},
        {4, MarketUsa, "170800000200000500000005990000"},
        {0, MarketNewZealand, "1701080000020000050000000599"},
        {1, MarketUsa, "1701080000020000050000000599"},
        {3, MarketUsa, "1701080000020000050000000599"},
        {6, MarketUsa, bcd},
        {10, MarketUsa, "8,2,500,599"},
    };
    for (const Case& c : cases) {
        frame.m_setup.m_market = c.market;
        ASSERT_TRUE(Table().DeleteAllRows());
        Upload(Scale(3, c.family), {c.record});
        EXPECT_EQ(RowsOf(Table()), (std::vector<TotalsRowView>{{1, Date(2024, 3, 9, 8), 3, 0, 2, 500, 599, ""}}))
            << "family " << c.family;
    }
    // No record was logged as unreadable.
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(HourlyProdTb, FamilyTwoCountsTheHoursOfEachScalesUpload)
{
    SetNow({2024, 3, 9, 1, 30, 0});
    // Hour characters are not read: the records take 0, 1, 2 ... per scale, and hour 2 is yesterday's at 01:30.
    const std::string record = "17XX0000010000000100000001";
    // Scale 3's records take hours 0, 1 and 2, and hour 2 is later than 01:30, so it goes to the
    // 8th. Scale 4 starts again at hour 0.
    Upload(Scale(3, 2), {record, record, record});
    Upload(Scale(4, 2), {record});
    EXPECT_EQ(Dates(), (std::vector<double>{Date(2024, 3, 8, 2), Date(2024, 3, 9, 0), Date(2024, 3, 9, 0),
                                            Date(2024, 3, 9, 1)}));
    // Of the two 00:00 rows on the 9th, the second is scale 4's.
    EXPECT_EQ(RowsOf(Table()).at(2).linkId, 4);
}

TEST_F(HourlyProdTb, AnHourOutsideTheDayIsDropped)
{
    const std::string record = "17XX0000010000000100000001";
    // Twenty-five family-2 records count hours 0 to 24. The 25th record and the three CSV hours
    // outside 0 to 23 are dropped with one event each, leaving 24 rows.
    std::vector<std::string> day(25, record);
    Upload(Scale(3, 2), day);
    Upload(Scale(3, 9), {"24,1,1,1", "-1,1,1,1", "99,1,1,1"});
    EXPECT_EQ(RowsOf(Table()).size(), 24u);
    EXPECT_EQ(TakeEvents().size(), 4u);
}

TEST_F(HourlyProdTb, UploadsWithinTheWindowAddUpAndOlderRowsStay)
{
    Upload(Scale(3, 9), {"7,1,10,100", "8,1,10,100"});
    clock.Advance(std::chrono::minutes(30));
    // At 08:45 hour 8 is still inside the window, so scale 3's row adds up to 1+2 = 3, 10+20 = 30
    // and 100+200 = 300. Scale 5 gets a row of its own.
    Upload(Scale(3, 9), {"8,2,20,200"});
    Upload(Scale(5, 9), {"8,1,1,1"});
    EXPECT_EQ(RowsOf(Table()), (std::vector<TotalsRowView>{
                                   {1, Date(2024, 3, 9, 7), 3, 0, 1, 10, 100, ""},
                                   {2, Date(2024, 3, 9, 8), 3, 0, 3, 30, 300, ""},
                                   {3, Date(2024, 3, 9, 8), 5, 0, 1, 1, 1, ""},
                               }));
    // A day later the 7:00 row lies before the window: an upload for hour 7 makes a row of its own.
    Table().SetKeepDays(5);
    clock.Advance(std::chrono::hours(24));
    // At 08:45 on the 10th hour 7 is today's and makes key 4. The 9th's 07:00 row stays as it was
    // for the purge.
    Upload(Scale(3, 9), {"7,5,5,5"});
    const std::vector<TotalsRowView> rows = RowsOf(Table());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (TotalsRowView{1, Date(2024, 3, 9, 7), 3, 0, 1, 10, 100, ""}));
    EXPECT_EQ(rows[3], (TotalsRowView{4, Date(2024, 3, 10, 7), 3, 0, 5, 5, 5, ""}));
}

TEST_F(HourlyProdTb, TheQueryMergesTheScalesOfAnHourUnlessOneIsChosen)
{
    Upload(Scale(3, 9), {"7,1,10,100", "8,1,10,100"});
    Upload(Scale(5, 9), {"8,2,20,200"});
    ProdQuery query;
    std::vector<ProdTotalsRow> all;
    // With no setup the query sums scales 3 and 5 at 08:00, giving 1+2 = 3, and sets its range
    // from the 8th to the 10th.
    ASSERT_EQ(Table().QueryHourlyTotals(query, nullptr, all), 0u);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].date, Date(2024, 3, 9, 8));
    EXPECT_EQ(all[1].sums.quantity, 3);
    EXPECT_EQ(query.from, Date(2024, 3, 8));
    EXPECT_EQ(query.to, Date(2024, 3, 10));

    // Answers the production dialog by choosing scale 5, so only its 08:00 row, with price 200,
    // comes back.
    struct ChooseScale final : IProdQuerySetup {
        bool Run(std::uint16_t dialogNo, ProdQuery& q) override
        {
            EXPECT_EQ(dialogNo, kSetupProduction);
            q.scale = 5;
            return true;
        }
    } chooseScale;
    std::vector<ProdTotalsRow> one;
    ASSERT_EQ(Table().QueryHourlyTotals(query, &chooseScale, one), 0u);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].sums.price, 200);
}

}  // namespace
}  // namespace varnel::test
