// Sales as text: the export's bytes, the import's lines, its failures (nothing changed then), the
// database price for an empty old price, and export and import in turn.
#include "app/AppMessages.h"
#include "tools/SalesText.h"

#include "FakeSalePrices.h"
#include "support/FakeClock.h"
#include "support/TestMainFrame.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using test::ReadWholeFile;
using test::WriteWholeFile;

// The header line that every import file in these tests starts with; Import puts it before the
// given lines, and the export must write it as its first line, byte for byte.
const std::string kHeader = "SALES_NO, SALES_NAME, PLU_NO, OLD_PRICE, NEW_PRICE, START_DATE, END_DATE\r\n";


// The list and the counts live as long as one test, so a second Import in the same test reads into
// the sales left by the first one.
class SalesText : public ::testing::Test {
protected:
    // The database prices, keyed by (PLU, zone), in hundredths: PLU 10 costs 500 in zone 0 and 520
    // in zone 2, and PLU 11 costs 700 in zone 0. A line with an empty old price takes its old
    // price from here.
    SalesText() { prices.m_prices = {{{10, 0}, 500}, {{10, 2}, 520}, {{11, 0}, 700}}; }

    // Imports `lines` (joined with CR LF) into `list`; the result.
    MessageId Import(const std::string& lines)
    {
        // The file is written again on each call, so only the lines of the latest call are read.
        WriteWholeFile(dir.File("in.txt"), kHeader + lines);
        // Reset so that the counts checked after a call hold that call's lines alone.
        counts = {};
        return ImportSalesFile(RealFileSystem(), dir.File("in.txt"), list, prices, counts);
    }
    const CSaleWizSale& Sale(std::size_t i) { return *list.GetSales().at(i); }

    test::TempDir dir;
    test::FakeSalePrices prices;
    CSaleWizList list;
    SalesImport counts;
};

// Of the seven lines, three are invalid and skipped: PLU 12, the price "abc" and the note. That
// gives 2 sales and 4 prices.
TEST_F(SalesText, ImportReadsSalesPricesZonesAndSchedules)
{
    ASSERT_EQ(Import("1,\"Spring\",10,5.00,3.99,06/01/2024 08:00:00,06/08/2024 20:00:00\r\n"
                     "1,x,11,7.00,6.5\r\n"            // a price line of the sale: its name is not read
                     "1,\"Spring\",10,,4.10,,,2\r\n"  // the database price of the line's own zone
                     "1,\"Spring\",12,,1.00\r\n"      // not in the database: no old price
                     "1,\"Spring\",10,1.00,abc\r\n"   // no new price
                     "just a note\r\n"
                     "2,\"Weekly\",11,7.00,6.00,06/01/2024 08:00:00,06/01/2024 20:00:00,0,2,nYnnnYn,nnYnnny\r\n"),
              0U);
    EXPECT_EQ(counts.sales, 2U);
    EXPECT_EQ(counts.prices, 4U);
    EXPECT_EQ(counts.invalid, 3U);
    EXPECT_EQ(counts.names, (std::vector<std::string>{"Spring", "Weekly"}));
    ASSERT_EQ(list.GetSales().size(), 2U);
    const CSaleWizSale& spring = Sale(0);
    EXPECT_EQ(spring.m_state, 0);
    EXPECT_EQ(spring.m_createTasks, 1);
    EXPECT_EQ(spring.m_scheduleType, 0U);
    EXPECT_EQ(FormatDateTime(*OleDateToParts(spring.m_end.value)), "06/08/2024 20:00:00");
    ASSERT_EQ(spring.m_prices.size(), 3U);
    // CSalePrice takes the PLU, the zone, the new price and the old price: "5.00,3.99" becomes old
    // 500, new 399.
    EXPECT_EQ(*spring.m_prices[0], CSalePrice(10, 0, 399, 500));
    EXPECT_EQ(*spring.m_prices[1], CSalePrice(11, 0, 650, 700));
    // The zone-2 line comes last because the prices keep their order in the file; its old price
    // 520 is the database price of PLU 10 in zone 2.
    EXPECT_EQ(*spring.m_prices[2], CSalePrice(10, 2, 410, 520));
    const CSaleWizSale& weekly = Sale(1);
    EXPECT_EQ(weekly.m_scheduleType, 2U);
    // A 'Y' or a 'y' sets a day and an 'n' clears it: "nnYnnny" sets the third and the seventh
    // day.
    EXPECT_EQ(weekly.m_startDays, (WeekdayFlags{0, 1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(weekly.m_endDays, (WeekdayFlags{0, 0, 1, 0, 0, 0, 1}));
}

TEST_F(SalesText, ImportReusesASaleOfTheSameName)
{
    ASSERT_EQ(Import("1,\"Spring\",10,5.00,3.99,06/01/2024 08:00:00,06/08/2024 20:00:00\r\n"
                     "1,\"Spring\",11,7.00,6.99\r\n"),
              0U);
    list.GetSales()[0]->m_state = 3;
    const SaleId id = Sale(0).m_id;
    // The sale number differs (5 against 1), but the name is the same, so the existing sale is
    // reused. Its id stays, its state goes from 3 back to 0, and its two prices are replaced by
    // this line's one price.
    ASSERT_EQ(Import("5,\"Spring\",11,7.00,5.99,07/01/2024 08:00:00,07/08/2024 20:00:00\r\n"), 0U);
    ASSERT_EQ(list.GetSales().size(), 1U);
    EXPECT_EQ(Sale(0).m_id, id);
    EXPECT_EQ(Sale(0).m_state, 0);
    ASSERT_EQ(Sale(0).m_prices.size(), 1U);
    EXPECT_EQ(Sale(0).m_prices[0]->m_newPrice, 599U);
}

TEST_F(SalesText, FailedImportLeavesTheListAsItWas)
{
    const std::string good = "1,\"Spring\",10,5.00,3.99,06/01/2024 08:00:00,06/08/2024 20:00:00\r\n";
    const struct {
        const char* what;
        std::string lines;
        MessageId result;
    } cases[] = {
        {"five fields first", "2,\"Spring\",10,5.00,3.99\r\n", kMsgUnrecognizedFormat},
        {"empty name", "2,,10,5.00,3.99,06/01/2024 08:00:00,06/08/2024 20:00:00\r\n", kMsgUnrecognizedFormat},
        {"weekly without days", "2,\"W\",10,5.00,3.99,06/01/2024 08:00:00,06/08/2024 20:00:00,0,2\r\n",
         kMsgUnrecognizedFormat},
        {"bad start date", "2,\"Spring\",10,5.00,3.99,2024-06-01,06/08/2024 20:00:00\r\n", kMsgInvalidSaleDate},
        {"bad end date after a good sale", good + "3,\"Two\",10,5.00,3.99,06/01/2024 08:00:00,13/45/2024\r\n",
         kMsgInvalidSaleDate},
        {"line too long", good + std::string(5000, 'x') + "\r\n", 31489},
    };
    // Each case starts from one imported sale in state 1, then imports a good line for PLU 11
    // followed by the bad lines. The assertions check that neither that good line nor the state
    // change was kept.
    for (const auto& c : cases) {
        list = CSaleWizList();
        ASSERT_EQ(Import(good), 0U);
        list.GetSales()[0]->m_state = 1;
        // The cases fail for these reasons: a new sale's first line needs its dates, a name must
        // not be empty, and a weekly schedule needs its day fields. Bad dates fail with their own
        // message.
        EXPECT_EQ(Import("1,\"Spring\",11,7.00,6.99,06/01/2024 08:00:00,06/08/2024 20:00:00\r\n" + c.lines),
                  c.result)
            << c.what;
        ASSERT_EQ(list.GetSales().size(), 1U) << c.what;
        EXPECT_EQ(Sale(0).m_state, 1) << c.what;
        EXPECT_EQ(*Sale(0).m_prices.at(0), CSalePrice(10, 0, 399, 500)) << c.what;
    }
    // A file that cannot be opened fails before anything is read.
    EXPECT_EQ(ImportSalesFile(RealFileSystem(), dir.File("missing.txt"), list, prices, counts), kMsgFileOpenError);
}

TEST_F(SalesText, ExportWritesEveryPriceAndReadsBack)
{
    ASSERT_EQ(Import("1,\"Spring\",10,5.00,3.99,06/01/2024 08:00:00,06/08/2024 20:00:00\r\n"
                     "1,\"Spring\",11,7.00,6.99\r\n"
                     "2,\"Empty\",11,7.00,6.99,06/02/2024 08:00:00,06/03/2024 08:00:00\r\n"
                     "3,\"Late\",10,5.00,4.5,06/02/2024 08:30:00,06/03/2024 09:00:00\r\n"),
              0U);
    // With no prices left, the "Empty" sale writes no line, because the export writes one line for
    // each price.
    list.GetSales()[1]->m_prices.clear();
    const std::string path = dir.File("out.txt");
    ASSERT_EQ(ExportSales(RealFileSystem(), path, list, 2), 0U);
    const std::string exported = ReadWholeFile(path);
    // Every price line repeats its sale's name and dates, even the one imported in the short
    // five-field form. "4.5" comes out as "4.50".
    EXPECT_EQ(exported, kHeader +
                            "1,\"Spring\",10,5.00,3.99,06/01/2024 08:00:00,06/08/2024 20:00:00\r\n"
                            "1,\"Spring\",11,7.00,6.99,06/01/2024 08:00:00,06/08/2024 20:00:00\r\n"
                            "3,\"Late\",10,5.00,4.50,06/02/2024 08:30:00,06/03/2024 09:00:00\r\n");
    CSaleWizList again;
    ASSERT_EQ(ImportSalesFile(RealFileSystem(), path, again, prices, counts), 0U);
    ASSERT_EQ(again.GetSales().size(), 2U);
    // Reading the export back gives the two sales that had prices, and "Late" keeps new 450 and
    // old 500.
    EXPECT_EQ(*again.GetSales()[1]->m_prices[0], CSalePrice(10, 0, 450, 500));
    // A path into a folder that does not exist cannot be opened for writing.
    EXPECT_EQ(ExportSales(RealFileSystem(), dir.File("no/such/dir.txt"), list, 2), kMsgFileOpenError);
}

// The whole import: in the file, each sale's timers made, the event log and the message.
TEST_F(SalesText, ImportSalesWritesTheFileMakesTasksAndReports)
{
    test::FakeClock clock;
    test::RecordingPrompt prompt;
    test::TestMainFrame events;
    const SaleWizSite files{RealFileSystem(), clock, dir.Path()};
    std::vector<std::string> tasks;
    SaleTasksOutcome taskResult;
    // The task callback records each sale's name and returns whatever taskResult holds at the
    // time, so later steps can make it fail.
    const SalesImportSite site{files, prices, events, [&](CSaleWizSale& sale) {
                                   tasks.push_back(sale.m_name);
                                   return taskResult;
                               }};
    const std::string path = dir.File("in.txt");
    // Three price lines, but PLU 12 has no old price and is not in the database. The report
    // therefore counts 2 PLUs and 1 invalid.
    WriteWholeFile(path, kHeader + "1,\"Spring\",10,5.00,3.99,06/01/2024 08:00:00,06/08/2024 20:00:00\r\n"
                                   "1,\"Spring\",12,,3.99\r\n"
                                   "2,\"Two\",11,7.00,6.99,06/01/2024 08:00:00,06/08/2024 20:00:00\r\n");
    ASSERT_EQ(ImportSales(site, list, path, true), 0U);
    EXPECT_EQ(tasks, (std::vector<std::string>{"Spring", "Two"}));
    CSaleWizList stored;
    // Loading the list back from the site's folder shows that the import stored both sales there.
    ASSERT_EQ(stored.LoadFile(files), 0U);
    EXPECT_EQ(stored.GetSales().size(), 2U);
    ASSERT_EQ(events.m_events.size(), 1U);
    EXPECT_EQ(events.m_events[0].second, "Imported sale wizard data from file [" + path +
                                     "]: 2 sales, 2 PLUs, 1 PLUs had invalid data and were not imported.");
    ASSERT_EQ(prompt.m_texts.size(), 1U);
    EXPECT_NE(prompt.m_texts[0].find("  2 sales\n  2 PLUs\n  1 PLUs had invalid data"), std::string::npos);

    // A timer that cannot be made: the sales are in the file all the same, and the failure is told in
    // the timers' own words.
    taskResult = {31494, "The timers of \"Spring\" could not be made: why"};
    events.m_events.clear();
    // The timers' failure code is returned, yet both sales are still in the stored file. The
    // second of the two events carries the timers' text.
    EXPECT_EQ(ImportSales(site, list, path, false), 31494U);
    ASSERT_EQ(stored.LoadFile(files), 0U);
    EXPECT_EQ(stored.GetSales().size(), 2U);
    ASSERT_EQ(events.m_events.size(), 2U);
    EXPECT_EQ(events.m_events[1].second, "Error importing Sale Wizard sales from file " + path + " : " +
                                             taskResult.text);

    // A bad file changes nothing in the file.
    WriteWholeFile(path, kHeader + "3,\"Bad\",10,5.00,3.99,06/01/2024,June\r\n");
    // The stored file is kept byte for byte, so the next import can be shown to leave it
    // untouched.
    const std::string before = ReadWholeFile(files.FilePath());
    EXPECT_EQ(ImportSales(site, list, path, false), kMsgInvalidSaleDate);
    EXPECT_EQ(ReadWholeFile(files.FilePath()), before);

    // A line too long is told with its number wherever the failure goes.
    const std::string spring = "1,\"Spring\",10,5.00,3.99,06/01/2024 08:00:00,06/08/2024 20:00:00\r\n";
    WriteWholeFile(path, kHeader + spring + std::string(5000, 'x') + "\r\n");
    events.m_events.clear();
    prompt.m_texts.clear();
    SalesImport report;
    EXPECT_EQ(ImportSales(site, list, path, true, &report), 31489U);
    const std::string told = "Text file line is too long (Line 3)";
    EXPECT_EQ(report.failure, told);
    ASSERT_EQ(events.m_events.size(), 2U);
    // The same text reaches the report, both events and the prompt.
    for (const auto& event : events.m_events) EXPECT_NE(event.second.find(told), std::string::npos) << event.second;
    EXPECT_EQ(prompt.m_texts, (std::vector<std::string>{told}));
    EXPECT_EQ(ReadWholeFile(files.FilePath()), before);
    WriteWholeFile(path, kHeader + spring);
    // Resetting taskResult lets the timers succeed again, and the successful import empties the
    // failure text left in the report.
    taskResult = {};
    ASSERT_EQ(ImportSales(site, list, path, false, &report), 0U);
    EXPECT_EQ(report.failure, "");
}

}  // namespace
}  // namespace varnel
