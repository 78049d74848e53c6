// The automation interface over the real tools: schedules, text imports and exports, added records,
// batch files and the production load, called as a script calls them, against the real frame and
// document in a temporary site.
#include "app/DocumentAutomation.h"
#include "tools/SchedOps.h"
#include "tools/ScheduleList.h"
#include "tools/TextDefinitionLists.h"
#include "tools/TextImport.h"
#include "tools/ToolAutomationServices.h"

#include "AutomationSite.h"
#include "FrameSiteFixture.h"
#include "LinelessScale.h"
#include "RecordingProduction.h"
#include "ScheduleSite.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/store/BatchJournalFormat.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace varnel::test {
namespace {

constexpr std::string_view kRefusedText = "The imported data contained invalid record numbers or PLU No.s that are "
                                          "disabled in your PLU profile.\nThese data were NOT added to the database!";

class ToolAutomationTest : public FrameSiteTest {
protected:
    ToolAutomationTest()
    {
        RegisterScheduleList(frame);
        RegisterTextDefinitionLists(frame);
        automation.SetShowErrors(false);
    }
    ~ToolAutomationTest() override { (void)frame.Links().StopLinks(false); }

    void ExpectFailure(MessageId code, std::string_view text) const
    {
        EXPECT_EQ(automation.GetErrorCode(), static_cast<std::int32_t>(code));
        EXPECT_EQ(automation.GetErrorMessage(), text);
    }
    // The unit prices the open database holds, by PLU.
    std::map<std::uint32_t, std::int32_t> Prices() const
    {
        std::map<std::uint32_t, std::int32_t> prices;
        CPluDefTb& plus = *document->GetPluTable();
        for (KeyCursor cursor = 0; const CDBRecord* row = plus.PeekNextRecord(cursor);)
            prices[static_cast<std::uint32_t>(cursor - 1)] = dynamic_cast<const CPluDefRec&>(*row).Get(PluCol::UnitPrice);
        return prices;
    }

    RecordingProduction production;
    SchedOpSite opSite{frame, model, &production, {}, {}, {}};
    SchedOpSiteScope scope{opSite};
    ToolAutomationServices services{frame};
    DocumentAutomation automation{frame, model, *document, services};
};

// A one-shot item that ran is saved as done by the run that ran it, so the next script's schedule
// does not run it again.
TEST_F(ToolAutomationTest, AOneShotItemRunByTheDueRunIsNotRunAgain)
{
    MakePluDatabase(File("shop.pld"), {1}, clock);
    auto item = std::make_unique<CScheduleItem>(At(2026, 3, 9, 9, 0));
    item->m_name = "Compact";
    item->m_operation = std::make_unique<CCompactDbOp>();
    item->m_databaseChoice = CScheduleItem::DatabaseFile;
    item->m_database = File("shop.pld");
    item->m_enabled = 1;
    item->m_state = CScheduleItem::Waiting;
    ScheduleOf(frame).Add(std::move(item));
    const std::string schedule = File("night.sch");
    ASSERT_TRUE(frame.SaveSchedule(schedule));
    frame.CloseScheduleFile();

    ASSERT_TRUE(automation.ScheduleOpen(schedule));
    ASSERT_TRUE(automation.ScheduleExecSched());
    ASSERT_TRUE(automation.ScheduleClose());

    ASSERT_TRUE(automation.ScheduleOpen(schedule));
    ASSERT_EQ(ScheduleOf(frame).GetItems().size(), 1u);
    EXPECT_EQ(ScheduleOf(frame).GetItems().front()->m_state, CScheduleItem::Done);
    ASSERT_TRUE(automation.ScheduleClose());
}

// PLU numbers above "Max. PLU No." are refused; the rest of the file is imported all the same, and
// the script hears of the refusal by definition and by settings alike.
TEST_F(ToolAutomationTest, AnImportThatRefusedRecordsSaysSo)
{
    MakePluDatabase(File("shop.pld"), {2, 3}, clock);
    frame.GeneralSetup().m_maxPluNo = 5000;
    auto prices = std::make_unique<CTextImport>();
    prices->m_name = "Prices";
    prices->m_operation = CTextImport::Updates;
    prices->m_sendToScales = 0;
    TextImportsOf(frame).Add(std::move(prices));
    const std::string file = File("prices.csv");
    ASSERT_TRUE(automation.DatabaseOpen(File("shop.pld")));

    const std::pair<const char*, std::function<bool()>> imports[] = {
        {"by definition", [&] { return automation.ImportTextFile("Prices", file); }},
        {"by settings", [&] { return automation.ImportTextFileEx(file, 0, 1, 2, 0, 0, 0, 0, 0); }},
    };
    std::int32_t price = 200;
    for (const auto& [how, import] : imports) {
        price += 20;
        WriteWholeFile(file, "Plu_No,UnitPrice\r\n2," + std::to_string(price) + "\r\n9000,1\r\n");
        EXPECT_FALSE(import()) << how;
        ExpectFailure(61290, kRefusedText);
        EXPECT_EQ(Prices(), (std::map<std::uint32_t, std::int32_t>{{2, price}, {3, 300}})) << how;
    }
    WriteWholeFile(file, "Plu_No,UnitPrice\r\n3,333\r\n");
    EXPECT_TRUE(automation.ImportTextFileEx(file, 0, 1, 2, 0, 0, 0, 0, 0));
    EXPECT_EQ(Prices(), (std::map<std::uint32_t, std::int32_t>{{2, price}, {3, 333}}));
}

// Numbers that name no format, operation or description layout are refused, not run as the first
// of their kind; nothing is imported or written.
TEST_F(ToolAutomationTest, ImportAndExportNumbersThatNameNothingAreRefused)
{
    MakePluDatabase(File("shop.pld"), {2}, clock);
    ASSERT_TRUE(automation.DatabaseOpen(File("shop.pld")));
    const std::string in = File("prices.csv");
    WriteWholeFile(in, "Plu_No,UnitPrice\r\n2,777\r\n");
    const std::string out = File("out.csv");
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"import operation 3", [&] { return automation.ImportTextFileEx(in, 0, 3, 2, 0, 0, 0, 0, 0); }},
        {"import format 6", [&] { return automation.ImportTextFileEx(in, 6, 1, 2, 0, 0, 0, 0, 0); }},
        {"import layout 2", [&] { return automation.ImportTextFileEx(in, 0, 1, 2, 2, 0, 0, 0, 0); }},
        {"export format 3", [&] { return automation.ExportTextFileEx(out, 3, 2, 1, 0, 0, 0, 0, 0, 0); }},
        {"export layout 2", [&] { return automation.ExportTextFileEx(out, 0, 2, 1, 2, 0, 0, 0, 0, 0); }},
    };
    for (const auto& [what, call] : cases) {
        EXPECT_FALSE(call()) << what;
        ExpectFailure(31510, "Invalid parameter specified");
    }
    EXPECT_EQ(Prices(), (std::map<std::uint32_t, std::int32_t>{{2, 200}}));
    EXPECT_FALSE(std::filesystem::exists(out));
}

// One line that does not read keeps every line out, and FailedImportPlus lists every line, so a
// script that sends the listed lines again loses none.
TEST_F(ToolAutomationTest, AddRecordsListsEveryLineItDidNotAdd)
{
    MakePluDatabase(File("shop.pld"), {2}, clock);
    frame.GeneralSetup().m_market = MarketAustralia;
    frame.GeneralSetup().m_nutritionInUse = 1;
    frame.RecalcSetupFlags();
    ASSERT_TRUE(automation.DatabaseOpen(File("shop.pld")));

    EXPECT_FALSE(automation.AddRecords(2, "Plu_No,HostPrice", "2,150\n40,abc\n7,175\n"));
    EXPECT_EQ(automation.GetErrorCode(), 61319);
    EXPECT_EQ(automation.GetFailedImportPlus(), "2,40,7");
    EXPECT_EQ(Prices(), (std::map<std::uint32_t, std::int32_t>{{2, 200}}));
    ASSERT_TRUE(automation.AddRecords(2, "Plu_No,HostPrice", "2,150\n7,175\n"));
    EXPECT_EQ(automation.GetFailedImportPlus(), "");
    EXPECT_EQ(Prices(), (std::map<std::uint32_t, std::int32_t>{{2, 150}, {7, 175}}));
}

// Each department's section goes to its department's database; the script's next calls change the
// database it opened, in its department, whatever the last section's was.
TEST_F(ToolAutomationTest, ABatchWithDepartmentSectionsLeavesTheScriptsDatabaseOpen)
{
    MakePluDatabase(File("source.pld"), {1, 2}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("source.pld")));
    std::vector<std::uint8_t> batch = EncodeBatchVersion(document->GetDatabase().GetFileVersion());
    const auto append = [&batch](const std::vector<std::uint8_t>& chunk) {
        batch.insert(batch.end(), chunk.begin(), chunk.end());
    };
    append(*EncodeDepartmentChunk("Shop", "/elsewhere/shop.pld"));
    append(EncodeRecordChunk(kBatchAdded, *document->GetPluTable()->FindRecord(1)));
    append(*EncodeDepartmentChunk("Deli", "/elsewhere/deli.pld"));
    append(EncodeRecordChunk(kBatchAdded, *document->GetPluTable()->FindRecord(2)));
    document->CloseDatabase();
    WriteWholeFile(File("night.bch"), std::string(batch.begin(), batch.end()));
    MakePluDatabase(File("shop.pld"), {9}, clock);
    MakePluDatabase(File("deli.pld"), {}, clock);
    AddDepartment(1, "Shop", File("shop.pld"));
    AddDepartment(2, "Deli", File("deli.pld"));

    ASSERT_TRUE(automation.DatabaseOpen(File("shop.pld")));
    ASSERT_TRUE(automation.LoadBatch(File("night.bch"), 0));
    EXPECT_EQ(document->GetDatabase().GetPath(), File("shop.pld"));
    EXPECT_EQ(frame.Departments().GetCurrentId(), 1);
    ASSERT_TRUE(automation.ChangePrice(1, 155, 0));
    EXPECT_EQ(Prices(), (std::map<std::uint32_t, std::int32_t>{{1, 155}, {9, 900}}));
    ASSERT_TRUE(automation.DatabaseClose());
    EXPECT_EQ(StoredUnitPrices(File("deli.pld")), (std::map<std::uint32_t, std::int32_t>{{2, 200}}));
}

// A batch with nothing this installation can load (sections only of departments it does not have,
// or no records at all) is told as Load Batch File tells it, not answered as loaded.
TEST_F(ToolAutomationTest, ABatchWithNothingToLoadHereSaysSo)
{
    MakePluDatabase(File("shop.pld"), {1}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("shop.pld")));
    const std::vector<std::uint8_t> version = EncodeBatchVersion(document->GetDatabase().GetFileVersion());
    std::vector<std::uint8_t> otherDepartment = version;
    const std::vector<std::uint8_t> bakery = *EncodeDepartmentChunk("Bakery", "/elsewhere/bakery.pld");
    const std::vector<std::uint8_t> record = EncodeRecordChunk(kBatchUpdated, *document->GetPluTable()->FindRecord(1));
    otherDepartment.insert(otherDepartment.end(), bakery.begin(), bakery.end());
    otherDepartment.insert(otherDepartment.end(), record.begin(), record.end());
    document->CloseDatabase();
    WriteWholeFile(File("bakery.bch"), std::string(otherDepartment.begin(), otherDepartment.end()));
    WriteWholeFile(File("empty.bch"), std::string(version.begin(), version.end()));

    const struct {
        const char* what;
        std::string batch;
        bool departments;
    } cases[] = {{"no records", File("empty.bch"), false},
                 {"another installation's department", File("bakery.bch"), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.departments) AddDepartment(1, "Shop", File("shop.pld"));
        ASSERT_TRUE(automation.DatabaseOpen(File("shop.pld")));
        EXPECT_FALSE(automation.LoadBatch(c.batch, 0));
        ExpectFailure(61379, "The batch file does not contain any data to load!");
        EXPECT_EQ(document->GetDatabase().GetPath(), File("shop.pld"));
        ASSERT_TRUE(automation.DatabaseClose());
    }
}

// Totals a scale still holds after a load whose delete did not reach it come back with the next
// load: the script is told, though the totals read are kept.
TEST_F(ToolAutomationTest, AProductionLoadWhoseDeleteFailsOnTheScalesIsAFailure)
{
    MakePluDatabase(File("shop.pld"), {1}, clock);
    AddLinelessScale(frame);
    ASSERT_TRUE(automation.DatabaseOpen(File("shop.pld")));
    production.clearFailure = 61218;
    EXPECT_FALSE(automation.ReadProdFromScales());
    EXPECT_EQ(automation.GetErrorCode(), 61218);
    EXPECT_EQ(production.calls.back(), "clear after load");
    production.clearFailure = 0;
    EXPECT_TRUE(automation.ReadProdFromScales());
}

}  // namespace
}  // namespace varnel::test
