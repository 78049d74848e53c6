// The meat cut test report: its unit price and host file lines, its load, files and printed blocks,
// and the "Meat Cut Test" dialog's model, over the real document's production database.
#include "ProdReportFixture.h"
#include "reports/MeatCutTestForm.h"
#include "reports/MeatTestTb.h"

#include <filesystem>

namespace varnel::test {
namespace {

// The unit price is price times 1000 over weight: 4 * 1000 / 5 = 800, 1/3 gives 333 and 2/3 gives
// 667. Weights of zero or below give 0.
TEST(MeatCutTestFilesTest, TheUnitPriceIsRoundedHalfUpInSixtyFourBits)
{
    struct Case {
        std::int64_t price, weight, unitPrice;
    };
    // 2147483647 * 1000 overflows 32 bits, so the last two cases need the 64-bit result.
    for (const Case& c : {Case{4, 5, 800}, Case{4, 0, 0}, Case{4, -3, 0}, Case{1, 3, 333}, Case{2, 3, 667},
                          Case{1, 8, 125}, Case{2147483647, 1000, 2147483647}, Case{2147483647, 1, 2147483647000}})
        EXPECT_EQ(MeatCutUnitPrice(c.price, c.weight), c.unitPrice) << c.price << "/" << c.weight;
}

TEST(MeatCutTestFilesTest, LinesHaveTheirFixedWidthsOrAreLeftOut)
{
    // The fields are store 1, test 2, the date, PLU 123, vendor 45, 6, price 4 and weight 5; the
    // unit price is 4 * 1000 / 5 = 800.
    MeatCutItem item{1, 2, {2024, 3, 15}, 123, 45, 6, 4, 5};
    EXPECT_EQ(MeatCutBuyLine(item, true), "000010220240315000123000450600000004000005000800");
    // With false, both the price and the unit price are written as zeros, while the line keeps its
    // width.
    EXPECT_EQ(MeatCutBuyLine(item, false), "000010220240315000123000450600000000000005000000");
    EXPECT_EQ(MeatCutSellLine(item), "00001022024031500012300000000050008000000000004");

    // A unit price past six digits is written as 0 in both files.
    MeatCutItem dear{1, 2, {2024, 3, 15}, 123, 45, 6, 99999999, 5};
    // 99999999 * 1000 / 5 is far past six digits, so the last six characters, the unit price, are
    // zeros.
    EXPECT_EQ(MeatCutBuyLine(dear, true)->substr(42), "000000");
    EXPECT_EQ(MeatCutSellLine(dear)->substr(31, 6), "000000");
    EXPECT_EQ(MeatCutBuyLine(dear, true)->size(), kMeatCutBuyLineLength);
    EXPECT_EQ(MeatCutSellLine(dear)->size(), kMeatCutSellLineLength);

    // Any other value too wide for its place leaves the line out.
    for (auto widen : {+[](MeatCutItem& i) { i.store = 100000; }, +[](MeatCutItem& i) { i.testNo = 100; },
                       +[](MeatCutItem& i) { i.pluNo = 1000000; }, +[](MeatCutItem& i) { i.weight = 1000000; },
                       +[](MeatCutItem& i) { i.price = -1; }}) {
        MeatCutItem wide = item;
        widen(wide);
        EXPECT_FALSE(MeatCutBuyLine(wide, true).has_value());
    }
    MeatCutItem wideVendor = item;
    wideVendor.vendorNo = 100000;
    EXPECT_FALSE(MeatCutBuyLine(wideVendor, false).has_value());
    // Only the buy line has a vendor place, so a too-wide vendor still gives a sell line.
    EXPECT_TRUE(MeatCutSellLine(wideVendor).has_value());  // the sell file has no vendor
    MeatCutItem wideSellWeight = item;
    wideSellWeight.weight = 100000000;
    EXPECT_FALSE(MeatCutSellLine(wideSellWeight).has_value());
}

class MeatCutTestReportTest : public ProdReportTest {
protected:
    MeatCutTestReportTest()
    {
        // Test 7 bought on the 5th and sold the same day; test 8 bought on the 5th, sold on the 6th.
        Receive(41, 5, {"7,6,45,123,400,5000", "8,2,12,900,1999,2500"});
        // Test 7's two sales total 2000 + 1000 = 3000 in weight and 1500 + 900 = 2400 in value,
        // printed later as "3.000" and "24.00".
        Receive(42, 5, {Sale(501, 7, 1201, 2000, 1500, "20240305"), Sale(502, 7, 1202, 1000, 900, "20240305"),
                        Sale(503, 8, 1203, 2500, 2600, "20240306")});
        EXPECT_TRUE(doc->OpenProdDatabase());
        auto& database = dynamic_cast<CProdDatabase&>(doc->GetProdDatabase());
        // Dating gives each buy row its test's sale date, which is why test 8 belongs to the 6th.
        EXPECT_TRUE(database.GetTestBuyTable()->DateFromSellTests(*database.GetTestSellTable()));
    }
    // The production database is closed on every test's exit; the result is ignored.
    ~MeatCutTestReportTest() override { (void)doc->CloseProdDatabase(); }

    // The fields run record, PLU, a fixed middle, weight, price, date, the time 1200 and the test
    // number last.
    static std::string Sale(int record, int testNo, int pluNo, int weight, int price, const std::string& date)
    {
        return std::to_string(record) + "," + std::to_string(pluNo) + ",1,0,0,1,1,1000,0,0,0,1," +
               std::to_string(weight) + "," + std::to_string(price) + ",0," + date + ",1200," + std::to_string(testNo);
    }
    std::unique_ptr<CMeatCutTestReport> MakeReport()
    {
        // LoadData reads the column setup; it runs again after a column is added, so that printed
        // columns are picked up.
        auto report = std::make_unique<CMeatCutTestReport>(ReportContext{*doc, settings, {}});
        report->LoadData();
        return report;
    }
};

TEST_F(MeatCutTestReportTest, ADayLoadsItsTestsAndADayWithoutSalesLoadsNothing)
{
    const auto made = MakeReport();
    CMeatCutTestReport& report = *made;
    // A from time of 15:30 still loads the whole 5th, even though the to date lies earlier on that
    // day.
    ASSERT_TRUE(report.Load(Date(2024, 3, 5, 15, 30), Date(2024, 3, 5), 0));
    ASSERT_EQ(report.BuyItems().size(), 1u);  // test 8 is dated by its sale on the 6th
    EXPECT_EQ(report.SellItemsOf(7).size(), 2u);
    // Buy cells from "7,6,45,123,400,5000": price 400 as "4.00", weight 5000 as "5.000", and unit
    // price 400 * 1000 / 5000 = 80 as "8.0".
    EXPECT_EQ(report.BuyCells(report.BuyItems()[0]),
              (std::vector<std::string>{"0", "7", "03/05/2024", "123", "45", "6", "4.00", "5.000", "8.0"}));
    // Sale 501: weight 2000 as "2.000", unit price 1500 * 1000 / 2000 = 750 as "75.0", price 1500
    // as "15.00".
    EXPECT_EQ(report.SellCells(*report.SellItemsOf(7)[0]),
              (std::vector<std::string>{"0", "7", "03/05/2024", "1201", "2.000", "75.0", "15.00"}));

    EXPECT_TRUE(report.Load(Date(2024, 3, 5), Date(2024, 3, 6), 0));
    EXPECT_EQ(report.BuyItems().size(), 2u);
    // Scale 4 holds none of these tests, so nothing loads.
    EXPECT_FALSE(report.Load(Date(2024, 3, 5), Date(2024, 3, 5), 4));  // another scale's

    // Bought on the 7th, nothing sold yet: the day shows nothing.
    Receive(41, 7, {"9,1,1,1,100,100"});
    ASSERT_TRUE(doc->OpenProdDatabase());
    // A failed load also clears the buy items from the last successful load.
    EXPECT_FALSE(report.Load(Date(2024, 3, 9), Date(2024, 3, 9), 0));
    EXPECT_TRUE(report.BuyItems().empty());
}

TEST_F(MeatCutTestReportTest, BothHostFilesAreWrittenWithTheCostOnlyWhenItIsPrinted)
{
    const auto made = MakeReport();
    CMeatCutTestReport& report = *made;
    ASSERT_TRUE(report.Load(Date(2024, 3, 5), Date(2024, 3, 6), 0));
    // A result of 0 means both files were written; a directory with or without a trailing slash
    // works.
    EXPECT_EQ(report.ExportBuyItems(dir.Path()), 0u);
    EXPECT_EQ(report.ExportSellItems(dir.Path() + "/"), 0u);
    // Without a printed cost column, the eight cost digits and the six unit-price digits of each
    // buy line are zeros.
    EXPECT_EQ(ReadWholeFile(dir.File("MeatCutBuyItem.txt")),
              "000000720240305000123000450600000000005000000000\r\n"
              "000000820240306000900000120200000000002500000000\r\n");
    EXPECT_EQ(ReadWholeFile(dir.File("MeatCutSellItem.txt")),
              "00000072024030500120100000020000007500000001500\r\n"
              "00000072024030500120200000010000009000000000900\r\n"
              "00000082024030600120300000025000010400000002600\r\n");

    // Printing the cost puts 400 in the cost place and the unit price 400 * 1000 / 5000 = 80 in
    // the last six digits.
    AddColumn(1615, "Cost", 8, 2);
    report.LoadData();
    EXPECT_EQ(report.ExportBuyItems(dir.Path()), 0u);
    EXPECT_EQ(ReadWholeFile(dir.File("MeatCutBuyItem.txt")).substr(0, 50),
              "000000720240305000123000450600000400005000000080\r\n");
}

TEST_F(MeatCutTestReportTest, AnItemTooWideForItsPlaceIsLeftOutAndSaid)
{
    // Vendor 123456 is too wide for its five-digit place, as vendor 100000 was above.
    Receive(41, 8, {"10,1,123456,1,100,100"});
    Receive(42, 8, {Sale(601, 10, 5, 10, 10, "20240308")});
    ASSERT_TRUE(doc->OpenProdDatabase());
    auto& database = dynamic_cast<CProdDatabase&>(doc->GetProdDatabase());
    ASSERT_TRUE(database.GetTestBuyTable()->DateFromSellTests(*database.GetTestSellTable()));
    const auto made = MakeReport();
    CMeatCutTestReport& report = *made;
    ASSERT_TRUE(report.Load(Date(2024, 3, 5), Date(2024, 3, 8), 0));
    // A nonzero result reports the item left out, while the other two buy lines are still written
    // at 48 characters plus CRLF, 50 bytes each.
    EXPECT_EQ(report.ExportBuyItems(dir.Path()), 61333u);
    EXPECT_EQ(ReadWholeFile(dir.File("MeatCutBuyItem.txt")).size(), 2 * 50u);
}

TEST_F(MeatCutTestReportTest, ACancelledSaveAsWritesNoFile)
{
    const auto made = MakeReport();
    CMeatCutTestReport& report = *made;
    ASSERT_TRUE(report.Load(Date(2024, 3, 5), Date(2024, 3, 6), 0));
    // Both save names are asked for even though none is queued and the first request comes back
    // cancelled.
    report.ExportToText();
    ASSERT_EQ(prompt.m_fileRequests.size(), 2u);
    EXPECT_EQ(prompt.m_fileRequests[0].fileName, "MeatCutBuyItem.txt");
    EXPECT_EQ(prompt.m_fileRequests[1].fileName, "MeatCutSellItem.txt");
    EXPECT_FALSE(std::filesystem::exists(dir.File("MeatCutBuyItem.txt")));

    prompt.QueueSaveName(dir.File("buys.txt"));
    // The second request is cancelled, so only the buy file is written.
    prompt.QueueSaveName(std::nullopt);
    report.ExportToText();
    EXPECT_TRUE(std::filesystem::exists(dir.File("buys.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("MeatCutSellItem.txt")));
}

TEST_F(MeatCutTestReportTest, ThePrintedBlocksShowEachTestWithItsSalesAndTotals)
{
    auto report = std::make_unique<CMeatCutTestReport>(ReportContext{*doc, settings, {}});
    report->LoadData();
    ASSERT_TRUE(report->Load(Date(2024, 3, 5), Date(2024, 3, 6), 0));
    // The document takes ownership of the report and opens the form that DrawnTexts draws.
    ASSERT_TRUE(doc->ShowReport(std::move(report), CMeatCutTestReport::kType));
    ASSERT_NE(ui.form, nullptr);
    std::string drawn;
    for (const std::string& text : DrawnTexts(0)) drawn += text + "\n";
    // Finding the three headings in drawn order checks the block layout: buys, then sales, then
    // totals.
    const std::size_t buy = drawn.find("<BUY ITEMS>");
    const std::size_t sell = drawn.find("<SELL ITEMS>");
    const std::size_t totals = drawn.find("TOTALS");
    ASSERT_NE(buy, std::string::npos);
    ASSERT_NE(sell, std::string::npos);
    ASSERT_NE(totals, std::string::npos);
    EXPECT_LT(buy, sell);
    EXPECT_LT(sell, totals);
    EXPECT_NE(drawn.find("3.000"), std::string::npos);  // test 7's sold weight
    EXPECT_NE(drawn.find("24.00"), std::string::npos);  // and value
    EXPECT_NE(drawn.find("MEAT CUT TEST LIST"), std::string::npos);
}

TEST_F(MeatCutTestReportTest, TheDialogsModelFollowsTheDayStoreAndChosenTest)
{
    CMeatCutTestReport report(ReportContext{*doc, settings, {}});
    // The form starts on the 6th, so only test 8's buy shows, and its one sale, PLU 1203, fills
    // the sell rows.
    MeatCutTestForm form(report, {{"Deli", 3, 12}, {"Butcher", 4, 13}}, Date(2024, 3, 6, 17, 0));
    ASSERT_EQ(form.GetBuyRowCount(), 1u);
    EXPECT_TRUE(form.CanPrintOrExport());
    EXPECT_EQ(form.GetChosenBuy(), 0u);
    ASSERT_EQ(form.GetSellRows().size(), 1u);
    EXPECT_EQ(form.GetSellRows()[0][3], "1203");
    EXPECT_EQ(form.GetBuyColumns().size(), 9u);
    // The column is offered in the dialog even though no cost column is printed here.
    EXPECT_EQ(form.GetBuyColumns()[8].title, "Cost/Weight");

    // The 5th brings test 7, whose two sales fill the rows.
    form.SetDay(Date(2024, 3, 5));
    ASSERT_EQ(form.GetSellRows().size(), 2u);
    // Choosing the second store picks its value 4, which holds no tests, so the rows empty and
    // printing is refused.
    form.SetStore(1);
    EXPECT_EQ(form.GetBuyRowCount(), 0u);
    EXPECT_FALSE(form.CanPrintOrExport());
    EXPECT_TRUE(form.GetSellRows().empty());
    const MeatCutTestRange range = form.GetRange();
    EXPECT_EQ(range.store, 4u);
    EXPECT_EQ(range.from, Date(2024, 3, 5));
}

}  // namespace
}  // namespace varnel::test
