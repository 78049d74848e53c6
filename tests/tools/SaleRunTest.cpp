// Starting and ending sales: prices stored and sent, states, times, the log and its trim, and the
// failures that the event log gets; what the sale list tells the user of a run.
#include "app/AppMessages.h"
#include "tools/SaleRun.h"

#include "FakeSalePrices.h"
#include "platform/TextFormat.h"
#include "support/FakeClock.h"
#include "support/TestMainFrame.h"
#include "support/TempDir.h"
#include "tools/SaleRunNotice.h"
#include "tools/SaleTasks.h"
#include "tools/SaleWizLog.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using test::ReadWholeFile;
using test::WriteWholeFile;


class SaleRun : public ::testing::Test {
protected:
    SaleRun()
    {
        prices.m_prices = {{{10, 0}, 500}, {{11, 2}, 700}, {{12, 0}, 900}};
        auto sale = std::make_unique<CSaleWizSale>();
        sale->m_name = "Spring";
        // PLU 11 twice (its own price and zone 2's), PLU 99 not in the database.
        for (const auto& [plu, zone] : {std::pair{10U, 0}, {11U, 2}, {99U, 0}, {12U, 0}})
            sale->m_prices.push_back(std::make_unique<CSalePrice>(plu, zone, 100 + plu, 500));
        list.GetSales().push_back(std::move(sale));
        SaveList();
    }

    void SaveList()
    {
        const std::vector<std::uint8_t> bytes = list.SaveToBytes();
        WriteWholeFile(files.FilePath(), std::string(bytes.begin(), bytes.end()));
    }

    MessageId Run(bool start)
    {
        return RunStoredSale(site, list, "Spring", start).result;
    }
    const CSaleWizSale& Sale() { return *list.GetSales()[0]; }
    std::string Log() { return ReadWholeFile(files.LogPath()); }

    test::TempDir dir;
    test::FakeClock clock{DateTimeParts{2024, 6, 1, 8, 0, 0}};
    SaleWizSite files{RealFileSystem(), clock, dir.Path()};
    test::FakeSalePrices prices;
    test::TestMainFrame events;
    SaleRunSite site{files, prices, events};
    CSaleWizList list;
};

TEST_F(SaleRun, StartStoresNewPricesSendsEachPluOnceAndLogs)
{
    ASSERT_EQ(Run(true), 0U);
    EXPECT_EQ(prices.m_prices.at({10, 0}), 110);
    EXPECT_EQ(prices.m_prices.at({11, 2}), 111);
    EXPECT_EQ(prices.m_prices.at({12, 0}), 112);
    ASSERT_EQ(prices.m_sends.size(), 1U);
    std::vector<std::uint32_t> sent;
    for (const CSendDataLog& request : prices.m_sends[0]) {
        EXPECT_EQ(request.m_kind, SendPriceChanges);
        EXPECT_EQ(request.m_tableId, 2);
        EXPECT_EQ(request.m_rangeStart, request.m_rangeEnd);
        sent.push_back(request.m_rangeStart);
    }
    EXPECT_EQ(sent, (std::vector<std::uint32_t>{10, 11, 12}));
    EXPECT_EQ(Sale().m_state, static_cast<std::uint16_t>(SaleState::Started));
    const double now = ToLocalOleDate(clock.WallNow());
    EXPECT_EQ(Sale().m_start.value, now);
    EXPECT_EQ(Sale().m_lastStarted.value, now);
    EXPECT_EQ(Log(), "Sales_Name,Runtime,Result\r\nSpring,06/01/2024 08:00:00,OK\r\n");
    EXPECT_TRUE(events.m_events.empty());

    // The file holds the run.
    CSaleWizList stored;
    ASSERT_EQ(stored.LoadFile(files), 0U);
    EXPECT_EQ(stored.GetSales()[0]->m_state, static_cast<std::uint16_t>(SaleState::Started));

    clock.Advance(std::chrono::hours(24));
    ASSERT_EQ(Run(false), 0U);
    EXPECT_EQ(prices.m_prices.at({10, 0}), 500);
    EXPECT_EQ(Sale().m_state, static_cast<std::uint16_t>(SaleState::Finished));
    EXPECT_EQ(Sale().m_lastEnded.value, now + 1.0);
    EXPECT_EQ(Sale().m_lastStarted.value, now);
}

// A refused price marks the state and the log names it instead of "OK"; the result is a failed send's,
// else 90935 for the refused price, and the event log says which.
TEST_F(SaleRun, FailuresMarkTheStateAndTheLogSaysWhich)
{
    const std::string sendFailure(GetMessageText(61218));
    const struct {
        const char* what;
        std::set<std::uint32_t> refused;
        MessageId send;
        MessageId result;
        std::string startLogged, endLogged;
    } cases[] = {
        {"refused price", {11}, 0, 90935, "Started (Error)", "Finished (Error)"},
        {"failed send", {}, 61218, 61218, sendFailure, sendFailure},
        {"failed send and refused price", {11}, 61218, 61218, sendFailure, sendFailure},
    };
    for (const auto& c : cases) {
        prices.m_refused = c.refused;
        prices.m_sendResult = c.send;
        events.m_events.clear();
        std::remove(files.LogPath().c_str());
        EXPECT_EQ(Run(true), c.result) << c.what;
        EXPECT_EQ(Sale().m_state, static_cast<std::uint16_t>(SaleState::StartedWithError)) << c.what;
        EXPECT_EQ(Run(false), c.result) << c.what;
        EXPECT_EQ(Sale().m_state, static_cast<std::uint16_t>(SaleState::FinishedWithError)) << c.what;
        EXPECT_EQ(Log(), std::string(kSaleLogHeader) + "Spring,06/01/2024 08:00:00," + c.startLogged +
                             "\r\nSpring,06/01/2024 08:00:00," + c.endLogged + "\r\n")
            << c.what;
        ASSERT_EQ(events.m_events.size(), 2U) << c.what;
        EXPECT_EQ(events.m_events[0], std::pair(std::uint16_t{3}, "Error occurred loading SaleWizard sale Spring : " +
                                                                      std::string(GetMessageText(c.result))))
            << c.what;
    }
}

// A run that changes no price has nothing for the scales and sends nothing: a sale of missing PLUs
// starts whatever a send would have answered, and one whose every price is refused answers 90935,
// not an empty send's failure.
TEST_F(SaleRun, SaleThatChangesNoPriceSendsNothing)
{
    prices.m_sendResult = 61219;
    const auto before = prices.m_prices;
    prices.m_refused = {10, 11, 12};
    EXPECT_EQ(Run(true), kMsgSalePricesRefused);
    EXPECT_EQ(Sale().m_state, static_cast<std::uint16_t>(SaleState::StartedWithError));

    list.GetSales()[0]->m_prices.erase(list.GetSales()[0]->m_prices.begin(), list.GetSales()[0]->m_prices.begin() + 2);
    list.GetSales()[0]->m_prices.pop_back();
    SaveList();
    ASSERT_EQ(Run(true), 0U);
    EXPECT_EQ(Sale().m_state, static_cast<std::uint16_t>(SaleState::Started));
    EXPECT_EQ(prices.m_prices, before);
    EXPECT_TRUE(prices.m_sends.empty());
}

TEST_F(SaleRun, UnknownSaleIsReportedAndLogged)
{
    EXPECT_EQ(RunStoredSale(site, list, "spring", true).result, kMsgNoSuchSale);
    ASSERT_EQ(events.m_events.size(), 1U);
    EXPECT_EQ(events.m_events[0].second,
              "Error occurred loading SaleWizard sale spring : The specified sale does not exist!");
    EXPECT_TRUE(prices.m_sends.empty());
}

// The notice of a run with every fault at once: the PLUs refused (past 20 counted), the send's failure
// with nothing waiting, the sale file not saved, and the timer left; and of a clean run, by what became
// of its timer. A timer that never was is not said to be deleted.
TEST(SaleRunNotice, NamesEachFaultOfTheRunAndTheTimer)
{
    SaleRunOutcome run;
    run.ran = true;
    run.result = kMsgFileNotSaved;
    run.sendFailure = 61219;
    for (std::uint32_t plu = 1; plu <= 25; ++plu) run.refused.push_back(plu);
    const Result<bool> left = MakeError(Errc::Io, "Spring_End: refused");
    const SaleRunNotice ended = DescribeSaleRun(run, false, false, left);
    EXPECT_EQ(ended.id, kMsgSaleEndedWithErrors);
    EXPECT_EQ(ended.icon, MessageIcon::Warning);
    const std::string plus = "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 and 5 more";
    EXPECT_EQ(ended.text,
              std::string(GetMessageText(kMsgSaleEndedWithErrors)) + "\n\n" +
                  FormatMessage(kMsgOldPricesNotStored, plus.c_str()) + "\n\n" +
                  FormatMessage(kMsgSalePricesNotWaiting, std::string(GetMessageText(61219)).c_str()) + "\n\n" +
                  FormatMessage(kMsgSaleRunNotSaved, std::string(GetMessageText(kMsgFileNotSaved)).c_str()) + "\n\n" +
                  FormatMessage(kMsgSaleEndTimerLeft, "Spring_End: refused"));

    EXPECT_EQ(DescribeSaleRun(run, false, false, false).text.find(GetMessageText(kMsgSaleEndTimerDeleted)),
              std::string::npos);
    EXPECT_NE(DescribeSaleRun(run, false, false, true).text.find(GetMessageText(kMsgSaleEndTimerDeleted)),
              std::string::npos);

    const SaleRunOutcome clean{0, true, true, {}, 0};
    const SaleRunNotice started = DescribeSaleRun(clean, true, false, true);
    EXPECT_EQ(started.id, kMsgSaleTaskStartDeleted);
    EXPECT_EQ(started.icon, MessageIcon::Information);
    EXPECT_EQ(DescribeSaleRun(clean, true, false, false).id, kMsgSaleStartedNoTimer);
    EXPECT_EQ(DescribeSaleRun(clean, false, false, false).id, kMsgSaleEndedNoTimer);
    EXPECT_EQ(DescribeSaleRun(clean, true, false, left).text, FormatMessage(kMsgSaleStartedTimerLeft, "Spring_End: refused"));
}

TEST(SaleLog, LongLogKeepsTheHeaderAndTheTailFromALineStart)
{
    test::TempDir dir;
    const std::string path = dir.File("SaleWizLog.txt");
    const std::string header(kSaleLogHeader);
    const std::string line = "Sale,06/01/2024 08:00:00,OK\r\n";  // 29 bytes
    const struct {
        const char* what;
        std::string log;
        std::string kept;
    } cases[] = {
        {"at the limit", header + std::string(10000 - header.size(), 'x'), ""},
        {"one byte over", std::string(7501, 'x') + "ab\r\n" + std::string(2496 - line.size(), 'y') + line,
         std::string(2496 - line.size(), 'y') + line},
        {"line feed first", std::string(7500, 'x') + "\n" + std::string(2499, 'z'), std::string(2499, 'z')},
        {"no line feed", std::string(10001, 'x'), ""},
    };
    for (const auto& c : cases) {
        WriteWholeFile(path, c.log);
        TrimSaleLog(RealFileSystem(), path);
        EXPECT_EQ(ReadWholeFile(path), c.log.size() > 10000 ? header + c.kept : c.log) << c.what;
    }
    std::remove(path.c_str());
    LogSaleRun(RealFileSystem(), path, "Sale", "06/01/2024 08:00:00", "OK");
    LogSaleRun(RealFileSystem(), path, "Sale", "06/01/2024 08:00:00", "OK");
    EXPECT_EQ(ReadWholeFile(path), header + line + line);
}

}  // namespace
}  // namespace varnel
