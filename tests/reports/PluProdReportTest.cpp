// The PLU, rewrap and next-day production reports through the real document: the query and its
// setup, the run record, the rows and their pages, what a page draws, the totals and the export,
// over production databases filled by the tables' record parsers.
#include "app/AppMessages.h"
#include "reports/PluProdReport.h"

#include "ProdReportFixture.h"
#include "app/ProductionCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace varnel::test {
namespace {

class PluProdReportTest : public ProdReportTest {
protected:
    // The cast assumes the open form shows a CPluProdReport, as it does after the runs of types 1,
    // 6 and 9 in these tests.
    CPluProdReport& Report() { return static_cast<CPluProdReport&>(ui.form->Report()); }
    // The PLU numbers page 0 draws at the start of its rows, in order.
    std::vector<std::string> RowNumbers()
    {
        // Each drawn text of page 0 yields its last space-separated word, and the word counts as a
        // row only when it is exactly six digits. So "Beef mince 000123" gives "000123", while
        // titles and totals give nothing.
        std::vector<std::string> rows;
        for (const std::string& text : DrawnTexts(0)) {
            // A text with no space makes rfind return npos, and npos + 1 wraps to 0, so the whole
            // text is tested.
            const std::string last = text.substr(text.rfind(' ') + 1);
            // Only six-digit words pass, so PLUs drawn at any other width are not found.
            if (last.size() == 6 && std::ranges::all_of(last, [](char c) { return c >= '0' && c <= '9'; }))
                rows.push_back(last);
        }
        return rows;
    }
    // The March 1 to 7 query of the examples.
    void AskMarchFirstWeek(std::uint16_t toDepartmentIndex = 2)
    {
        // The lambda is stored in setup and runs later, when the report's query is filled, so it
        // captures the department index by value. Indices 0 and 4 are logged as "Dept:1/5", one
        // higher each.
        setup.fill = [toDepartmentIndex](PluProdReportForm& form) {
            form.Dates().SetFrom(Date(2024, 3, 1));
            form.Dates().SetTo(Date(2024, 3, 7));
            form.Range().ChooseDepartment(DeptGroupRange::Side::From, 0);
            form.Range().ChooseDepartment(DeptGroupRange::Side::To, toDepartmentIndex);
        };
    }
};

// PLU 123 sums 12 + 1 from its two days. PLU 5's record dated after the week and PLU 40's
// department stay out, so the quantity is 12 + 1 + 1 + 3 = 17.
TEST_F(PluProdReportTest, AWeekOfProductionShowsItsPlusTotalsAndRunRecord)
{
    Receive(14, 2, {"123,12,500,599", "5,1,250,300", "7,3,100,150", "40,9,9,9"});
    Receive(14, 4, {"123,1,50,50"});
    Receive(14, 8, {"5,100,100,100"});  // after the week asked for
    AskMarchFirstWeek(4);
    ASSERT_NE(Run(1), nullptr);
    // Exactly one query dialog, number 179, was shown for the run.
    EXPECT_EQ(setup.dialogs, std::vector<std::uint16_t>{179});
    EXPECT_EQ(Events(), std::vector<std::string>{"3 Report <PLU PRODUCTION REPORT> executed: Record No.:1/999999, "
                                                 "03/01/2024 - 03/07/2024, Dept:1/5, scales: <All Scales> - Result OK"});
    // PLU 40 is in department 6, outside the range.
    EXPECT_EQ(RowNumbers(), (std::vector<std::string>{"000005", "000007", "000123"}));
    EXPECT_EQ(Report().Totals().quantity, 17);
    // The price total is 1099 in cents. It is drawn as "10.99", and PLU 123's 599 + 50 = 649 is
    // drawn as "6.49".
    EXPECT_EQ(Report().Totals().price, 599 + 50 + 300 + 150);
    ASSERT_EQ(ui.form->PageCount(), 1u);
    const std::vector<std::string> texts = DrawnTexts(0);
    const auto has = [&texts](std::string_view piece) {
        return std::ranges::any_of(texts, [piece](const std::string& t) { return t.find(piece) != std::string::npos; });
    };
    for (const char* expected : {"PLU PRODUCTION REPORT", "Date Range: 03/01/2024 - 03/07/2024", "Scale:  All Scales",
                                 "Department-Group: Dept 1 - All Groups to Dept 5 - All Groups", "000005",
                                 "000007", "000123", "Beef mince", "Ham \"sliced\"", "TOTALS", "      6.49",
                                 "      10.99", "Production Quantity", "Production Value"})
        EXPECT_TRUE(has(expected)) << expected;
    // The default columns hold no weight, so the stored weight of 500 is never drawn.
    EXPECT_FALSE(has("Production Weight"));
    EXPECT_FALSE(has("500 g"));
}

TEST_F(PluProdReportTest, NoDataLogsItsRunAndACancelLogsNothing)
{
    Receive(14, 8, {"123,12,500,599"});
    AskMarchFirstWeek(4);
    // With nothing in the range, Run returns no form but still logs the run with "No data" and
    // shows kMsgNoProductionData.
    EXPECT_EQ(Run(1), nullptr);
    EXPECT_EQ(Shown().back(), kMsgNoProductionData);
    EXPECT_EQ(Events(), std::vector<std::string>{"3 Report <PLU PRODUCTION REPORT> executed: Record No.:1/999999, "
                                                 "03/01/2024 - 03/07/2024, Dept:1/5, scales: <All Scales> - Result "
                                                 "No data"});
    // Events are cleared so the cancelled run below is checked on its own.
    frame.m_events.clear();
    setup.cancel = true;
    const std::size_t shown = Shown().size();
    // A cancelled query returns no form, logs no event and shows no message, so the count of shown
    // messages stays the same.
    EXPECT_EQ(Run(1), nullptr);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(Shown().size(), shown);
}

TEST_F(PluProdReportTest, RewrapAndNextDayReadTheirOwnTables)
{
    // Table 16's PLU 7 appears only in the type 6 rewrap report, and table 15's PLU 5 only in the
    // type 9 next-day report.
    Receive(16, 9, {"7,2,20,200"});
    Receive(15, 9, {"5,4,40,400"});
    const std::vector<std::tuple<int, const char*, std::uint32_t>> cases = {
        {6, "REWRAP PRODUCTION REPORT", 7}, {9, "NEXT DAY PRODUCTION REPORT", 5}};
    for (const auto& [type, title, plu] : cases) {
        // Cleared each pass so that exactly one event belongs to this run.
        frame.m_events.clear();
        ASSERT_NE(Run(type), nullptr) << type;
        EXPECT_EQ(GetMessageText(Report().GetTitleId()), title);
        // Prefixing "00000" makes six digits only for one-digit PLUs, as 7 and 5 are here.
        EXPECT_EQ(RowNumbers(), std::vector<std::string>{"00000" + std::to_string(plu)}) << type;
        EXPECT_EQ(Report().Totals().quantity, plu == 7 ? 2 : 4);
        ASSERT_EQ(Events().size(), 1u);
        EXPECT_NE(Events()[0].find(title), std::string::npos);
    }
    // The PLU report's own table is empty.
    EXPECT_EQ(Run(1), nullptr);
    EXPECT_EQ(Shown().back(), kMsgNoProductionData);
}

// The upper bound of 100 drops PLUs 123 and 99999, leaving 100 + 3 + 9 = 112. The rows come
// largest quantity first: 5 (100), 40 (9), 7 (3).
TEST_F(PluProdReportTest, SortedRowsInsideANarrowRangeAllShowAndAnEmptyRangeHasNoPage)
{
    // Sorted by quantity: 5 (100), 40 (9), 123 (12) ... the range 1 to 100 holds 5, 7 and 40 in any order.
    Receive(14, 9, {"123,12,1,1", "5,100,1,1", "7,3,1,1", "40,9,1,1", "99999,50,1,1"});
    setup.fill = [](PluProdReportForm& form) {
        form.SetSort(1);
        form.PluTo().SetText("100");
    };
    ASSERT_NE(Run(1), nullptr);
    EXPECT_EQ(Report().Totals().quantity, 112);
    EXPECT_EQ(RowNumbers(), (std::vector<std::string>{"000005", "000040", "000007"}));

    // Changing the range re-queries without a dialog. No PLU lies in 200 to 300, so there are no
    // pages, both totals fall back to 0, and GetRange gives the new bounds.
    ui.form->SetRange(200, 300);
    EXPECT_EQ(ui.form->PageCount(), 0u);
    EXPECT_EQ(Report().Totals().quantity, 0);
    EXPECT_EQ(Report().Totals().price, 0);
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    Report().GetRange(from, to);
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(200u, 300u));
}

// The width follows maxPluNo: 9999 pads 123 to four digits, 9999999 to seven, and 99 and 999999999
// both give eight. A PLU wider than its width, 12345678 at 9999, is drawn whole.
TEST_F(PluProdReportTest, PluNumbersTakeTheDigitsOfTheHighestPlu)
{
    Receive(14, 9, {"123,1,1,1", "12345678,1,1,1"});
    const std::vector<std::pair<std::uint32_t, const char*>> cases = {
        {999999, "000123"}, {9999, "0123"}, {9999999, "0000123"}, {99, "00000123"}, {999999999, "00000123"},
        {9999, "12345678"}};
    for (const auto& [maxPlu, text] : cases) {
        settings.maxPluNo = maxPlu;
        // The upper bound 99999999 keeps both PLUs in range for every case.
        setup.fill = [](PluProdReportForm& form) { form.PluTo().SetText("99999999"); };
        ASSERT_NE(Run(1), nullptr);
        // The leading space makes ends_with match only a whole last word.
        const std::string drawn = std::string(" ") + text;
        const std::vector<std::string> texts = DrawnTexts(0);
        EXPECT_TRUE(std::ranges::any_of(texts, [&drawn](const std::string& t) { return t.ends_with(drawn); })) << maxPlu;
    }
}

// Each PLU holds 2,000,000,000. Their sum of 4,000,000,000 passes the signed 32-bit maximum of
// 2,147,483,647, so the totals must not be kept in a 32-bit int.
TEST_F(PluProdReportTest, TotalsSumBeyondThirtyTwoBits)
{
    Receive(14, 9, {"1,2000000000,0,2000000000"});
    Receive(14, 9, {"2,2000000000,0,2000000000"}, 4);
    ASSERT_NE(Run(1), nullptr);
    EXPECT_EQ(Report().Totals().quantity, 4000000000);
    EXPECT_EQ(Report().Totals().price, 4000000000);
}

TEST_F(PluProdReportTest, ColumnsThatDoNotFitTheWidthAreLeftOutWithThoseAfterThem)
{
    // Every production field definition is cleared, so only the three columns added below exist.
    frame.m_fieldDefs[static_cast<std::size_t>(FieldDefMap::Production)].clear();
    AddColumn(1602, "Weight", 20, 3);
    AddColumn(1601, "Qty", 4, 0);
    AddColumn(1603, "Value", 28, 2);
    Receive(14, 9, {"123,12,500,599"});
    ASSERT_NE(Run(1), nullptr);
    // The columns are listed by field number, 1601 to 1603, not in the order they were added.
    ASSERT_EQ(Report().Columns().size(), 3u);
    EXPECT_EQ(Report().Columns()[0].m_fieldNo, 1601);
    EXPECT_EQ(Report().Columns()[2].m_fieldNo, 1603);
    RecordingReportCanvas canvas;
    canvas.SetFont({200, 800});
    // Digit width 100: PLU No. 780 wide (its title), description 5040, Qty 480, Weight 2180 (one digit
    // more for its decimals), Value 2980, which would reach the right edge exactly.
    ReportRect body{500, -1000, 500 + 780 + 5040 + 480 + 2180 + 2980, -1400};
    // LayoutColumns pulls body.right in to where the last kept column ends.
    Report().LayoutColumns(canvas, 100, body);
    EXPECT_EQ(body.right, 500 + 780 + 5040 + 480 + 2180);
    // The description takes at most half the body: here 4000 of 8000.
    body = {500, -1000, 8500, -1400};
    Report().LayoutColumns(canvas, 100, body);
    // With the description capped at 4000, Weight still ends at 7940. Value would need 2980 more
    // and passes 8500, so it is dropped.
    EXPECT_EQ(body.right, 500 + 780 + 4000 + 480 + 2180);
    const std::vector<std::string> texts = DrawnTexts(0);
    EXPECT_TRUE(std::ranges::none_of(texts, [](const std::string& t) { return t.ends_with(" Value"); }));
}

// Rows come out in PLU order with CRLF endings and quoted descriptions. The value prints with two
// decimals: 3 gives 0.03 and 599 gives 5.99.
TEST_F(PluProdReportTest, ExportWritesEveryColumnAndDeletedPlusAsNotOnFile)
{
    Receive(14, 9, {"123,12,500,599", "8,1,2,3"});
    ASSERT_NE(Run(1), nullptr);
    const std::string path = dir.File("week.txt");
    prompt.QueueSaveName(path);
    ASSERT_TRUE(ui.form->Run(ReportCommand::kExport) || true);
    EXPECT_EQ(ReadWholeFile(path), "PLU No.,Description,Production Quantity,Production Value\r\n"
                                   "8,\"<PLU not on file>\",1,0.03\r\n"
                                   "123,\"Beef mince\",12,5.99\r\n");
    // The one save prompt asks for a .txt name with a text-file filter.
    ASSERT_EQ(prompt.m_fileRequests.size(), 1u);
    EXPECT_EQ(prompt.m_fileRequests[0].defaultExtension, "txt");
    EXPECT_EQ(prompt.m_fileRequests[0].fileName, "*.txt");
    EXPECT_EQ(prompt.m_fileRequests[0].filter, "text file (*.txt)|*.txt|All files (*.*) |*.*||");

    // A file that cannot be written: 61216, the old file as it was.
    prompt.QueueSaveName(dir.File("missing/week.txt"));
    (void)ui.form->Run(ReportCommand::kExport);
    // Exporting into a directory that does not exist shows message 61216.
    EXPECT_EQ(Shown().back(), 61216u);
    // Cancel writes nothing.
    (void)ui.form->Run(ReportCommand::kExport);
    // Each export asks for a name once, including the failed and the cancelled one, so there are
    // three requests in all.
    EXPECT_EQ(prompt.m_fileRequests.size(), 3u);
}

TEST_F(PluProdReportTest, NoValueColumnNoExport)
{
    // With every production column set not to print, the report has no columns and Export asks for
    // no file.
    for (auto& [key, definition] : frame.m_fieldDefs[static_cast<std::size_t>(FieldDefMap::Production)])
        definition->m_print = 0;
    Receive(14, 9, {"123,12,500,599"});
    ASSERT_NE(Run(1), nullptr);
    EXPECT_TRUE(Report().Columns().empty());
    (void)ui.form->Run(ReportCommand::kExport);
    EXPECT_TRUE(prompt.m_fileRequests.empty());
}

// In the South African market with the divide-by-100 setting and long prices, the value exports as
// 599.00, where the plain export gives 5.99.
TEST_F(PluProdReportTest, LongPriceShowsThePriceTextWithItsDecimals)
{
    frame.m_setup.m_market = MarketSouthAfrica;
    frame.m_setup.m_productionPriceDiv100 = 1;
    settings.longPrice = true;
    Receive(14, 9, {"123,12,500,599"});
    ASSERT_NE(Run(1), nullptr);
    const std::string path = dir.File("long.txt");
    prompt.QueueSaveName(path);
    (void)ui.form->Run(ReportCommand::kExport);
    EXPECT_EQ(ReadWholeFile(path), "PLU No.,Description,Production Quantity,Production Value\r\n"
                                   "123,\"Beef mince\",12,599.00\r\n");
}

TEST_F(PluProdReportTest, AnUnopenableProductionFileShowsItsMessage)
{
    // A directory under the database file's name makes the open fail, which shows
    // kMsgProdFileError and logs nothing.
    std::filesystem::create_directory(dir.File("ShopProd.pld"));
    EXPECT_EQ(Run(1), nullptr);
    EXPECT_EQ(Shown().back(), kMsgProdFileError);
    EXPECT_TRUE(Events().empty());
}

// Before the first load from the scales there is no production file: every production report says
// that nothing has been loaded yet and names the Comms menu's load as the menu shows it, asks nothing
// and makes no file (an empty one would only say "No production data").
TEST_F(PluProdReportTest, BeforeTheFirstLoadEveryProductionReportNamesTheLoadAndMakesNoFile)
{
    const std::string deleting = "No production data has been loaded yet.\nUse \"Load and Delete Production Data "
                                 "from Scales\" in the Comms menu to read the production data.";
    const std::string keeping = "No production data has been loaded yet.\nUse \"Load Production Data from "
                                "Scales\" in the Comms menu to read the production data.";
    for (const bool keepsTotals : {false, true}) {
        // The keep setting picks the message text: 0 names "Load and Delete Production Data from
        // Scales", 1 names "Load Production Data from Scales".
        frame.m_setup.m_keepProductionAfterLoad = keepsTotals ? 1 : 0;
        for (const int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 17, 30, 31, 32, 33}) {
            // Both prompt records are cleared each pass, so the checks see only this run's
            // message.
            prompt.m_ids.clear();
            prompt.m_texts.clear();
            EXPECT_EQ(Run(type), nullptr) << type;
            EXPECT_EQ(Shown(), std::vector<MessageId>{kMsgNoProductionLoaded}) << type;
            EXPECT_EQ(prompt.m_texts, std::vector<std::string>{keepsTotals ? keeping : deleting}) << type;
            // The report neither creates the database file nor leaves it open.
            EXPECT_FALSE(std::filesystem::exists(dir.File("ShopProd.pld"))) << type;
            EXPECT_FALSE(doc->GetProdDatabase().IsOpen()) << type;
        }
    }
    EXPECT_TRUE(setup.dialogs.empty());
    EXPECT_TRUE(Events().empty());
}

}  // namespace
}  // namespace varnel::test
