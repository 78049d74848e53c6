// The PLU-type production tables: totals records of every family and market, summed per scale and
// PLU for the day, written at the end of an upload, purged by retention; bad records dropped.
#include "ProdFixture.h"

#include <filesystem>

namespace varnel::test {
namespace {

class PluProdTb : public ProdTest {
protected:
    // Defaults to the PLU production table; other tables are passed by number, such as
    // kRewrapProd.
    CPluProdTb& Table(std::uint16_t tableNo = CProdDatabase::kPluProduction) { return *db.GetPluProdTable(tableNo); }

    // One upload of the records from the scale, finished.
    void Upload(const CLinkScaleSettings& scale, const std::vector<std::string>& records)
    {
        // Prepare, parse, finish must come in that order. A true from ParseScaleRecord does not
        // prove a row was stored, because dropped records also return true.
        ASSERT_TRUE(Table().PrepareUpload());
        for (const std::string& record : records) EXPECT_TRUE(Table().ParseScaleRecord(scale, Bytes(record))) << record;
        ASSERT_TRUE(Table().FinishUpload());
    }

    // Rows written by an upload carry this time as their date, unless the clock is advanced.
    const double now = Date(2024, 3, 9, 8, 15);
};

TEST_F(PluProdTb, EachFamilyAndMarketReadsItsLayout)
{
    const std::string bcd("\x00\x00\x01\x23\x00\x00\x00\x02\x00\x00\x05\x00\x00\x00\x05\x99", 16);
    const std::string shifted("\x00\x00\x01\x23\x00\x00\x00\x02\x00\x00\x05\x00\x00\x00\x00\x05\x99", 17);
    struct Case {
        std::uint16_t family;
        std::uint16_t market;
        bool ausNz;
        bool priceShift;
        std::string record;
    };
    const Case cases[] = {
        {0, MarketUsa, false, false, "170001230000020000050000000599"},
        {4, MarketUsa, false, false, "170001230000020000050000000599"},
        {5, MarketUsa, false, false, "170001230000020000050000000599"},
        {0, MarketNewZealand, false, false, "17010001230000020000050000000599"},
        {5, MarketSouthAfrica, false, false, "17010001230000020000050000000599"},
        {1, MarketAustralia, true, false, "170001230000020000050000000599"},
        {3, MarketAustralia, false, false, "1701230000020000050000000599"},
        {2, MarketUsa, false, false, "170001230000020000050000000599"},
        {2, MarketSouthAfrica, false, false, "170101230000020000050000000599"},
        {6, MarketUsa, false, false, bcd},
        {8, MarketSouthAfrica, false, false, bcd},
        {8, MarketSouthAfrica, false, true, shifted},
        {6, MarketUsa, false, true, bcd},  // the shift is market 13's alone
        {9, MarketUsa, false, false, "123,2,500,599"},
        {10, MarketUsa, false, false, "123,2,500,599,"},
        {11, MarketUsa, false, false, "123,2,500,599"},
        {12, MarketTaiwan, false, false, "123,2,500,599"},
    };
    for (const Case& c : cases) {
        frame.m_setup.m_market = c.market;
        frame.m_setup.m_nutritionInUse = c.ausNz ? 1 : 0;
        frame.m_setup.m_tenDigitProductionPrice = c.priceShift ? 1 : 0;
        // Emptying the table each pass makes every case's row take key 1.
        ASSERT_TRUE(Table().DeleteAllRows());
        Upload(Scale(3, c.family), {c.record});
        // Every layout must decode to the same row: PLU 123, quantity 2, weight 500, price 599.
        EXPECT_EQ(RowsOf(Table()), (std::vector<TotalsRowView>{{1, now, 3, 123, 2, 500, 599, ""}}))
            << "family " << c.family << " market " << c.market;
    }
    // No event means no record in any layout was dropped.
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(PluProdTb, TareFormatOneStoresTenTimesTheWeight)
{
    // Tare format 1 stores weight 5000 where the plain family-0 case of the same record stores
    // 500.
    Upload(Scale(3, 0, 1), {"170001230000020000050000000599"});
    EXPECT_EQ(RowsOf(Table()).at(0).weight, 5000);
}

TEST_F(PluProdTb, FamilySevenChangesNothing)
{
    // A family-7 scale adds no row and logs no drop.
    Upload(Scale(3, 7), {"170001230000020000050000000599"});
    EXPECT_TRUE(RowsOf(Table()).empty());
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(PluProdTb, AScaleAtTheDefaultFamilyTakesTheSetupsFamily)
{
    frame.m_setup.m_defaultScaleFamily = 9;
    // kDefaultFamily takes the setup's family 9, so the comma record reads as PLU 123.
    Upload(Scale(3, CLinkScaleSettings::kDefaultFamily), {"123,2,500,599"});
    EXPECT_EQ(RowsOf(Table()).at(0).pluNo, 123u);
}

TEST_F(PluProdTb, UploadsOfOneDaySumPerScaleAndPlu)
{
    Table().SetKeepDays(28);
    AddPluRow(Table(), Date(2024, 3, 8, 17, 0), 3, 123, 7);  // yesterday's stays as it is
    AddPluRow(Table(), Date(2024, 3, 9), 32767, 5, 1);       // today's adjustment of PLU 5
    Upload(Scale(3, 9), {"123,2,500,599", "5,1,10,20", "123,1,100,100"});
    Upload(Scale(767, 9), {"37,4,0,40"});  // summed apart from the adjustment row
    clock.Advance(std::chrono::hours(2));
    // PLU 123 for scale 3 on the 9th sums three uploads: quantity 2 + 1 + 1 = 4, weight 500 + 100
    // + 1 = 601, price 599 + 100 + 1 = 700, dated at the last upload, 10:15.
    Upload(Scale(3, 9), {"123,1,1,1"});
    const double later = Date(2024, 3, 9, 10, 15);
    EXPECT_EQ(RowsOf(Table()), (std::vector<TotalsRowView>{
                                   {1, Date(2024, 3, 8, 17, 0), 3, 123, 7, 0, 0, ""},
                                   {2, now, 3, 5, 1, 10, 20, ""},
                                   {3, Date(2024, 3, 9), 32767, 5, 1, 0, 0, ""},
                                   {4, now, 767, 37, 4, 0, 40, ""},
                                   {5, later, 3, 123, 4, 601, 700, ""},
                               }));
    // Reopening proves the sums were written to the file, not only held in memory.
    Reopen();
    EXPECT_EQ(RowsOf(Table()).size(), 5u);
    EXPECT_EQ(RowsOf(Table()).back(), (TotalsRowView{5, later, 3, 123, 4, 601, 700, ""}));
}

TEST_F(PluProdTb, RetentionPurgesWholeDaysAndRenumbers)
{
    // Retention 2 on 9 March keeps the 7th from 00:00:00 on; the rest of the rows renumber from 1.
    AddPluRow(Table(), Date(2024, 3, 6, 23, 59, 59), 1, 1, 1);
    AddPluRow(Table(), Date(2024, 3, 7, 0, 0, 0), 1, 2, 1);
    AddPluRow(Table(), Date(2024, 3, 7, 0, 0, 5), 1, 3, 1);
    AddPluRow(Table(), Date(2024, 3, 8, 12, 0), 1, 4, 1);
    Table().SetKeepDays(2);
    // An upload with no records still purges at FinishUpload.
    ASSERT_TRUE(Table().PrepareUpload());
    ASSERT_TRUE(Table().FinishUpload());
    std::vector<std::uint32_t> keys;
    std::vector<std::uint32_t> plus;
    for (const TotalsRowView& row : RowsOf(Table())) {
        keys.push_back(row.key);
        plus.push_back(row.pluNo);
    }
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(plus, (std::vector<std::uint32_t>{2, 3, 4}));

    // With 0 days every row before today goes, leaving only this upload's row as key 1.
    Table().SetKeepDays(0);
    Upload(Scale(3, 9), {"9,1,1,1"});
    EXPECT_EQ(RowsOf(Table()), (std::vector<TotalsRowView>{{1, now, 3, 9, 1, 1, 1, ""}}));
}

TEST_F(PluProdTb, UnreadableRecordsAreDroppedAndLoggedAndTheUploadGoesOn)
{
    const std::string badNibble("\x00\x00\x01\x2A\x00\x00\x00\x02\x00\x00\x05\x00\x00\x00\x05\x99", 16);
    const std::pair<std::uint16_t, std::string> bad[] = {
        {0, "17000123000002000005"},            // short: the weight and price are missing
        {0, "17000123X000020000050000000599"},  // a quantity that is no number
        {6, badNibble},
        {6, std::string("\x00\x00\x01\x23", 4)},
        {9, "123,2,500"},
        {9, "123,,500,599"},
        {9, "123,2,99999999999,599"},  // beyond 32 bits
        {9, ""},
    };
    ASSERT_TRUE(Table().PrepareUpload());
    // Each unreadable record still returns true and logs one event, so the upload continues to the
    // good record.
    for (const auto& [family, record] : bad) EXPECT_TRUE(Table().ParseScaleRecord(Scale(3, family), Bytes(record)));
    EXPECT_TRUE(Table().ParseScaleRecord(Scale(3, 9), Bytes("5,1,1,1")));
    ASSERT_TRUE(Table().FinishUpload());
    EXPECT_EQ(RowsOf(Table()), (std::vector<TotalsRowView>{{1, now, 3, 5, 1, 1, 1, ""}}));
    const std::vector<std::string> events = TakeEvents();
    // There is one event per dropped record, eight here.
    ASSERT_EQ(events.size(), std::size(bad));
    EXPECT_EQ(events[0], "PluProduction record from Scale 3 dropped: a field does not read as a number");
}

TEST_F(PluProdTb, ATotalThatWouldOverflowItsFieldIsRefusedNotWrapped)
{
    ASSERT_TRUE(Table().PrepareUpload());
    // The first 2,000,000,000 is stored. The second would sum to 4,000,000,000 for the same scale
    // and PLU, so it is refused with false, logged, and the stored total stays as it was.
    EXPECT_TRUE(Table().ParseScaleRecord(Scale(3, 9), Bytes("5,1,0,2000000000")));
    EXPECT_FALSE(Table().ParseScaleRecord(Scale(3, 9), Bytes("5,1,0,2000000000")));
    ASSERT_TRUE(Table().FinishUpload());
    EXPECT_EQ(RowsOf(Table()), (std::vector<TotalsRowView>{{1, now, 3, 5, 1, 0, 2000000000, ""}}));
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{
                                "PluProduction record from Scale 3 dropped: its totals would overflow the stored "
                                "totals of PLU 5"});
}

TEST_F(PluProdTb, TheLongPriceSettingWritesThePriceText)
{
    frame.m_setup.m_market = MarketSouthAfrica;
    frame.m_setup.m_productionPriceDiv100 = 1;
    // The two prices of PLU 5 sum to 1235, stored as the text "123500".
    Upload(Scale(3, 9), {"5,1,0,1234", "5,1,0,1"});
    EXPECT_EQ(RowsOf(Table()).at(0).strPrice, "123500");
}

TEST_F(PluProdTb, TotalsOutsideALoadAreWrittenWhenTheDatabaseCloses)
{
    // Parsed outside Prepare and Finish, the totals are held until the database closes, and
    // Reopen's close writes them.
    EXPECT_TRUE(db.ParseScaleRecord(CProdDatabase::kRewrapProd, Scale(3, 9), Bytes("5,1,0,1")));
    Reopen();
    EXPECT_EQ(RowsOf(Table(CProdDatabase::kRewrapProd)), (std::vector<TotalsRowView>{{1, now, 3, 5, 1, 0, 1, ""}}));
}

TEST_F(PluProdTb, AnMdbDatabaseTakesTheSameUploads)
{
    db.Close();
    Open("ShopProd.mdb");
    ASSERT_TRUE(db.IsDaoMode());
    AddPluRow(Table(), Date(2024, 3, 1), 1, 1, 1);
    // Keeping 3 days purges the March 1 row.
    Table().SetKeepDays(3);
    Upload(Scale(3, 9), {"123,2,500,599"});
    // The second upload adds PLU 123's totals to the first: quantity 4, weight 1000, price 1198.
    Upload(Scale(3, 9), {"123,2,500,599", "7,1,1,1"});
    Reopen();
    EXPECT_EQ(RowsOf(Table()),
              (std::vector<TotalsRowView>{{1, now, 3, 7, 1, 1, 1, ""}, {2, now, 3, 123, 4, 1000, 1198, ""}}));
}

TEST_F(PluProdTb, APurgeRenumbersTheRowsLeftInBothFilesWhateverTheirKeys)
{
    // Keys 1, 2, 3 ... move in one change of an ".mdb" file; a gap makes it go row by row.
    const std::vector<std::vector<std::uint32_t>> keyings = {{1, 2, 3, 4, 5}, {1, 2, 5, 6, 9}};
    for (const char* file : {"Keys.pld", "Keys.mdb"})
        for (const std::vector<std::uint32_t>& keys : keyings) {
            db.Close();
            std::filesystem::remove(dir.File(file));
            Open(file);
            using namespace plu_prod_columns;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                auto row = std::make_unique<CPluProdRec>();
                // The first two rows fall on March 1, before the 3-day retention, and each row's
                // index serves as its minute.
                row->Set(kDate, Date(2024, 3, i < 2 ? 1 : 8, 10, static_cast<int>(i)));
                row->Set(kLinkId, std::uint16_t{1});
                row->Set(kPluNo, static_cast<std::int32_t>(10 + i));
                ASSERT_TRUE(Table().AddRecord(keys[i], CPluProdRec::kSize, std::move(row)));
            }
            Table().SetKeepDays(3);
            ASSERT_TRUE(Table().PrepareUpload());
            ASSERT_TRUE(Table().FinishUpload());
            Reopen();
            std::vector<std::pair<std::uint32_t, std::uint32_t>> kept;  // key, PLU
            for (const TotalsRowView& row : RowsOf(Table())) kept.emplace_back(row.key, row.pluNo);
            // Whatever the original keys, PLUs 12 to 14 are left with keys 1 to 3.
            EXPECT_EQ(kept, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 12}, {2, 13}, {3, 14}}))
                << file << " keyed from " << keys[2];
        }
}

}  // namespace
}  // namespace varnel::test
