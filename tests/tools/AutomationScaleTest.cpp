// The automation interface over the real tools with a simulated ID-ENQ scale on loopback TCP: what a
// script is told when the scale does not take what a sale, an import or a schedule item sends it, and
// what becomes of the jobs it missed.
#include "ScaleSiteFixture.h"
#include "app/DocumentAutomation.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/store/BatchJournalFormat.h"
#include "tools/SaleWizard.h"
#include "tools/TextDefinitionLists.h"
#include "tools/ToolAutomationServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnel::test {
namespace {

class AutomationScaleTest : public ScaleSiteTest {
protected:
    AutomationScaleTest() : ScaleSiteTest(RunMode::Automation)
    {
        RegisterTextDefinitionLists(frame);
        sales.Connect(document);
        services.SetSales(&sales);
        automation.SetShowErrors(false);
    }

    // "SaleWiz.def" with the one sale "Spring", which takes PLU 7 from 700 to `newPrice`.
    void WriteSpring(std::uint32_t newPrice) const
    {
        CSaleWizList file;
        auto sale = std::make_unique<CSaleWizSale>();
        sale->m_name = "Spring";
        sale->m_prices.push_back(std::make_unique<CSalePrice>(7, 0, newPrice, 700));
        file.GetSales().push_back(std::move(sale));
        const auto bytes = file.SaveToBytes();
        WriteWholeFile(File("SaleWiz.def"), std::string(bytes.begin(), bytes.end()));
    }
    void ExpectFailure(MessageId code, std::string_view text) const
    {
        EXPECT_EQ(automation.GetErrorCode(), static_cast<std::int32_t>(code));
        EXPECT_EQ(automation.GetErrorMessage(), text);
    }

    SaleWizard sales{frame, RealFileSystem(), clock};
    ToolAutomationServices services{frame};
    DocumentAutomation automation{frame, model, document, services};
};

// A record the scale's layout cannot carry is refused before it goes (a sale's price of eight digits;
// without field definitions, a PLU's department-group-item code): a sale, an import and the records
// added say how many and why, as a send does, never the message's bare "%u record(s)" text.
TEST_F(AutomationScaleTest, RecordsTheScaleRefusesAreToldWithTheirCountAndReason)
{
    MakePluDatabase(File("shop.pld"), {7, 9}, clock);
    WriteSpring(99999999);
    WriteWholeFile(File("prices.csv"), "Plu_No,UnitPrice\r\n9,950\r\n");
    ASSERT_TRUE(automation.DatabaseOpen(File("shop.pld")));
    frame.GeneralSetup().m_market = MarketAustralia;
    frame.GeneralSetup().m_nutritionInUse = 1;
    frame.RecalcSetupFlags();

    const auto refusal = [](std::uint32_t plu, const char* field) {
        return "1 record(s) were not sent to the scales. The first:\nScale [Scale 11] : record " + std::to_string(plu) +
               " was not sent: its " + field + " does not fit the scale's record";
    };
    const struct {
        const char* what;
        std::function<bool()> call;
        std::uint32_t plu;
        const char* field;
    } calls[] = {
        {"StartSale", [&] { return automation.StartSale("Spring"); }, 7, "UnitPrice"},
        {"ImportTextFileEx", [&] { return automation.ImportTextFileEx(File("prices.csv"), 0, 1, 2, 0, 1, 0, 0, 0); }, 9,
         "department-group-item code"},
        {"AddRecords", [&] { return automation.AddRecords(2, "Plu_No,HostPrice", "9,150"); }, 9,
         "department-group-item code"},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.call());
        ExpectFailure(90102, refusal(c.plu, c.field));
    }
}

// PLU 7 above "Max. PLU No.": the database refuses the sale's only price, so nothing is stored and
// nothing is sent. The script hears that the database refused the price, not that a send found
// nothing to send.
TEST_F(AutomationScaleTest, ASaleWhosePricesTheDatabaseAllRefusedSaysSo)
{
    AddPluFieldDefs(frame);
    MakePluDatabase(File("shop.pld"), {7}, clock);
    WriteSpring(199);
    ASSERT_TRUE(automation.DatabaseOpen(File("shop.pld")));
    frame.GeneralSetup().m_maxPluNo = 5;
    const std::pair<const char*, std::function<bool()>> runs[] = {
        {"start", [&] { return automation.StartSale("Spring"); }},
        {"end", [&] { return automation.EndSale("Spring"); }},
    };
    for (const auto& [what, run] : runs) {
        EXPECT_FALSE(run()) << what;
        ExpectFailure(90935, GetMessageText(90935));
    }
}

// With on-line comms off, the members that store their work and then send it store it all the same
// and answer 31509: nothing went to the scales and nothing waits for them, never a send's 61218 that
// says the data was queued for resending.
TEST_F(AutomationScaleTest, WithCommsOffTheWorkIsStoredAndTheScriptHearsNothingWasSent)
{
    AddPluFieldDefs(frame);
    MakePluDatabase(File("shop.pld"), {2, 3, 7, 9}, clock);
    WriteSpring(199);
    WriteWholeFile(File("prices.csv"), "Plu_No,UnitPrice\r\n9,950\r\n");
    ASSERT_TRUE(automation.DatabaseOpen(File("shop.pld")));
    std::vector<std::uint8_t> batch = EncodeBatchVersion(document.GetDatabase().GetFileVersion());
    CPluDefRec changed = dynamic_cast<const CPluDefRec&>(*document.GetPluTable()->FindRecord(3));
    changed.Set(PluCol::UnitPrice, 333);
    const std::vector<std::uint8_t> chunk = EncodeRecordChunk(kBatchUpdated, changed);
    batch.insert(batch.end(), chunk.begin(), chunk.end());
    WriteWholeFile(File("day.bch"), std::string(batch.begin(), batch.end()));
    frame.GeneralSetup().m_onlineComms = 0;
    frame.GeneralSetup().m_market = MarketAustralia;
    frame.GeneralSetup().m_nutritionInUse = 1;
    frame.RecalcSetupFlags();

    const struct {
        const char* what;
        std::function<bool()> call;
        std::uint32_t plu;
        std::int32_t price;
    } calls[] = {
        {"ChangePrice", [&] { return automation.ChangePrice(2, 222, 0); }, 2, 222},
        {"StartSale", [&] { return automation.StartSale("Spring"); }, 7, 199},
        {"LoadBatch", [&] { return automation.LoadBatch(File("day.bch"), 1); }, 3, 333},
        {"ImportTextFileEx", [&] { return automation.ImportTextFileEx(File("prices.csv"), 0, 1, 2, 0, 1, 0, 0, 0); }, 9,
         950},
        {"AddRecords", [&] { return automation.AddRecords(2, "Plu_No,HostPrice", "2,150"); }, 2, 150},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.call());
        ExpectFailure(31509, "Scale comms is offline");
        EXPECT_EQ(dynamic_cast<const CPluDefRec&>(*document.GetPluTable()->FindRecord(c.plu)).Get(PluCol::UnitPrice),
                  c.price);
    }
    EXPECT_FALSE(frame.Links().IsDataWaiting(nullptr));
}

// An item's import whose changes the off-line scale did not take: the jobs stay in the item through
// the run, the schedule's close and the next script's open, and go out with the item's next run.
TEST_F(AutomationScaleTest, AScheduleItemsUndeliveredJobsSurviveTheCloseAndGoWithItsNextRun)
{
    AddPluFieldDefs(frame);
    AddPriceImport();
    ASSERT_TRUE(frame.SaveSchedule(File("night.sch")));
    frame.CloseScheduleFile();
    const auto waiting = [this] {
        std::set<std::string> jobs;
        for (const auto& entry : ScheduleOf(frame).GetItems().front()->m_unsentData)
            jobs.insert(std::to_string(entry->m_scale.m_scaleId) + ":" + std::to_string(entry->m_job.m_rangeStart));
        return jobs;
    };

    scale.Sim().SetFaults([](ScaleFaults& faults) { faults.offline = true; });
    ASSERT_TRUE(automation.ScheduleOpen(File("night.sch")));
    (void)automation.ScheduleExecSched();
    EXPECT_EQ(waiting(), (std::set<std::string>{"11:2", "11:3"}));
    ASSERT_TRUE(automation.ScheduleClose());
    ScheduleOf(frame).RemoveAt(0);

    ASSERT_TRUE(automation.ScheduleOpen(File("night.sch")));
    ASSERT_EQ(ScheduleOf(frame).GetItems().size(), 1u);
    EXPECT_EQ(waiting(), (std::set<std::string>{"11:2", "11:3"}));

    scale.Sim().SetFaults([](ScaleFaults& faults) { faults.offline = false; });
    const std::size_t before = scale.Sim().Packets(1).size();
    ASSERT_TRUE(automation.ScheduleExecOp("Prices"));
    EXPECT_TRUE(waiting().empty());
    EXPECT_EQ(PluRecordsSince(before),
              (std::set<std::pair<std::string, std::string>>{{"000002", "000222"}, {"000003", "000333"}}));
    ASSERT_TRUE(automation.ScheduleClose());
}

}  // namespace
}  // namespace varnel::test
