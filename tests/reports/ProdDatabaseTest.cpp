// The production database: its tables by number, its file, and the totals the real document hands it.
#include "ProdDocument.h"
#include "ProdFixture.h"

namespace varnel::test {
namespace {

TEST(ProdDatabaseTables, NumbersOneToNineMakeTheirTablesAndNoOther)
{
    TestMainFrame frame;
    FakeClock clock;
    const ProdSite site{frame, frame, clock};
    CProdDatabase db(site);
    const char* names[] = {"PluProduction", "HourlyProduction", "OpProduction", "RewrapProd", "NextDayProd",
                           "OpOverride",    "BatchProd",        "TestBuy",      "TestSell"};
    for (std::uint16_t tableNo = 1; tableNo <= 9; ++tableNo) {
        const std::unique_ptr<CObjDBTable> table = db.CreateTable(tableNo);
        ASSERT_NE(table, nullptr) << tableNo;
        EXPECT_EQ(table->GetName(), names[tableNo - 1]);
        EXPECT_EQ(table->GetTableNo(), tableNo);
    }
    EXPECT_EQ(db.CreateTable(0), nullptr);
    EXPECT_EQ(db.CreateTable(10), nullptr);
    EXPECT_NE(db.GetPluProdTable(7), nullptr);
    EXPECT_EQ(db.GetPluProdTable(2), nullptr);
    EXPECT_NE(db.GetOpTable(6), nullptr);
    // The catalogue is declared once, with the key first.
    EXPECT_EQ(db.GetProdTable(1)->GetFields().size(), 8u);
    EXPECT_EQ(db.GetProdTable(1)->GetFields().front().m_name, "Record_No");
}

class ProdDatabaseFile : public ProdTest {};

TEST_F(ProdDatabaseFile, ANewFileIsVersion354AndReopensWithItsRows)
{
    for (const char* name : {"ShopProd.pld", "ShopProd.mdb"}) {
        db.Close();
        Open(name);
        EXPECT_EQ(db.GetFileVersion(), 354) << name;
        ASSERT_TRUE(db.PrepareUpload(CProdDatabase::kTestBuy));
        EXPECT_TRUE(db.ParseScaleRecord(CProdDatabase::kTestBuy, Scale(2, 9), Bytes("4,1,2,123,500,1000")));
        Reopen();
        EXPECT_EQ(db.GetFileVersion(), 354) << name;
        EXPECT_EQ(db.GetProdTable(CProdDatabase::kTestBuy)->GetRecordCount(), 1u) << name;
        EXPECT_TRUE(db.EmptyAllTables().HasValue()) << name;
        Reopen();
        EXPECT_EQ(db.GetProdTable(CProdDatabase::kTestBuy)->GetRecordCount(), 0u) << name;
    }
}

TEST_F(ProdDocument, TotalsReceivedWhileTheDatabaseIsOpenAreStoredInTheirTables)
{
    ASSERT_TRUE(doc->OpenDatabase(dir.File("Shop.pld")));
    ASSERT_TRUE(doc->OpenProdDatabase(ProdFileMissing::CreateEmpty));
    ReceiveEveryKindOfTotals();
    ASSERT_TRUE(doc->CloseProdDatabase());
    EXPECT_EQ(doc->GetLoadedProdItems(), (ScaleDefs{{1, 4}}));

    ASSERT_TRUE(doc->OpenProdDatabase());
    for (std::uint16_t tableNo = 1; tableNo <= 9; ++tableNo)
        EXPECT_EQ(doc->GetProdTable(tableNo)->GetRecordCount(), 1u) << tableNo;
    EXPECT_EQ(doc->ClearProdTotals(false).result, 0u);
    ASSERT_TRUE(doc->OpenProdDatabase());
    for (std::uint16_t tableNo = 1; tableNo <= 9; ++tableNo)
        EXPECT_EQ(doc->GetProdTable(tableNo)->GetRecordCount(), 0u) << tableNo;
}

TEST_F(ProdDocument, EachTableKeepsItsTotalsForTheDaysTheSetupGivesIt)
{
    // Hourly, operator, PLU, rewrap and next day totals, in the setup's order.
    host.m_switches.retentionDays = {5, 10, 28, 3, 4};
    ASSERT_TRUE(doc->OpenDatabase(dir.File("Shop.pld")));
    ASSERT_TRUE(doc->OpenProdDatabase(ProdFileMissing::CreateEmpty));
    (void)ReceiveTotals();
    ASSERT_TRUE(doc->CloseProdDatabase());

    // The tables (1 PLU, 2 hourly, 3 and 6 operator, 4 rewrap, 5 next day, 7 batch) that still hold
    // their row after a load that many days on. A load's purge keeps the whole day the retention
    // reaches back to.
    struct Step {
        int days;
        std::vector<std::uint16_t> kept;
    } const steps[] = {
        {3, {1, 2, 3, 4, 5, 6, 7}},
        {4, {1, 2, 3, 5, 6, 7}},  // rewrap's 3 days are over
        {5, {1, 2, 3, 6, 7}},     // next day's 4
        {6, {1, 3, 6, 7}},        // hourly's 5
        {10, {1, 3, 6, 7}},
        {11, {1, 7}},             // the operators' 10, in both their tables
        {28, {1, 7}},
        {29, {}},                 // the PLU totals' 28, which batches share
    };
    int day = 0;
    for (const Step& step : steps) {
        clock.Advance(std::chrono::hours(24 * (step.days - day)));
        day = step.days;
        // A load from the scales that day: every table's upload begins and ends.
        ASSERT_TRUE(doc->OpenProdDatabase());
        for (std::uint16_t tableNo = 1; tableNo <= 7; ++tableNo) EXPECT_TRUE(Prod().PrepareUpload(tableNo)) << tableNo;
        ASSERT_TRUE(doc->CloseProdDatabase());
        ASSERT_TRUE(doc->OpenProdDatabase());
        std::vector<std::uint16_t> kept;
        for (std::uint16_t tableNo = 1; tableNo <= 7; ++tableNo)
            if (doc->GetProdTable(tableNo)->GetRecordCount() > 0) kept.push_back(tableNo);
        ASSERT_TRUE(doc->CloseProdDatabase());
        EXPECT_EQ(kept, step.kept) << step.days << " days on";
    }
}

}  // namespace
}  // namespace varnel::test
