// The automation interface's logic without a bus: the real main frame, document and link manager, a
// simulated scale on loopback TCP, and recording doubles for the subsystems that are not built yet.
#include "AutomationFixture.h"
#include "DocumentFixture.h"
#include "app/AppMessages.h"
#include "app/AutomationPrompt.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/store/ObjDatabase.h"
#include "platform/TextFormat.h"
#include "settings/MasterScale.h"
#include "support/HaltedSave.h"
#include "support/OtherProgram.h"
#include "support/RecordingPrompt.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

TEST(MarketResultStamp, GivesTheLocalTimeTwelveBlanksAndTheStatusOfTheMessage)
{
    const DateTimeParts now{2024, 3, 9, 14, 5, 7};
    const struct {
        MessageId id;
        const char* status;
    } cases[] = {{31508, "01"}, {61216, "02"}, {61218, "07"}, {61219, "11"}, {61319, "05"},
                 {61335, "06"}, {42, "42"},    {98, "98"},    {99, "00"},    {31510, "00"}};
    for (const auto& c : cases)
        EXPECT_EQ(MarketResultStamp(now, c.id), std::string("20240309140507") + std::string(12, ' ') + c.status) << c.id;
    EXPECT_EQ(MarketResultStamp(now, 0), "");
}

TEST_F(AutomationTest, EveryMethodThatNeedsADatabaseRefusesWithoutOneAndTheNextSuccessClearsTheError)
{
    const std::vector<std::function<bool()>> calls = {
        [&] { return automation.ExportTextFile("Prices", "out.csv"); },
        [&] { return automation.ExportTextFileEx("out.csv", 0, 2, 1, 0, 0, 0, 0, 0, 0); },
        [&] { return automation.SendToScales(2, 1, 100); },
        [&] { return automation.IsUnsentDataWaiting(); },
        [&] { return automation.SendUnsentData(); },
        [&] { return automation.ClearProdDatabase(); },
        [&] { return automation.ReadProdFromScales(); },
        [&] { return automation.CompareScalesVsDb(0); },
        [&] { return automation.DeleteRecords(2, 0, 0); },
        [&] { return automation.DatabaseCompact(); },
        [&] { return automation.LoadBatch("day.bch", 1); },
        [&] { return automation.StartSale("Spring"); },
        [&] { return automation.EndSale("Spring"); },
        [&] { return automation.ChangePrice(1, 250, 0); },
        [&] { return automation.ImportTextFile("Prices", dir.Path()); },
        [&] { return automation.ImportTextFileEx("in.csv", 0, 0, 2, 0, 0, 0, 0, 0); },
        [&] { return automation.ImportSales(dir.File("sales.txt"), ""); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        ASSERT_TRUE(automation.SetEventLogFile(dir.File("events.log")));
        ExpectSuccessLeftNoError();
        EXPECT_FALSE(calls[i]()) << i;
        ExpectFailure(31508, "No database is open");
    }
    EXPECT_TRUE(services.m_calls.empty());
    EXPECT_EQ(codesSignalled.size(), 2 * calls.size() - 1);  // the first clear changed nothing
}

TEST_F(AutomationTest, ADatabaseOpensOnlyOnceAndOnlyFromAFileThatIsThere)
{
    const std::string path = MakeDatabase("Shop.pld", {1, 2});
    for (const std::string& bad : {std::string(), dir.File("missing.pld"), dir.Path(), std::string(5000, 'x')}) {
        EXPECT_FALSE(automation.DatabaseOpen(bad));
        ExpectFailure(61216, "File open error");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing.pld")));

    ASSERT_TRUE(automation.DatabaseOpen(path));
    ExpectSuccessLeftNoError();
    EXPECT_FALSE(automation.DatabaseOpen(path));
    ExpectFailure(31514, "A database file is already open");
    // Settings are loaded before a database opens, never under it.
    for (const auto& call : std::vector<std::function<bool()>>{
             [&] { return automation.LoadSetup(frame.GetGeneralSetupPath()); },
             [&] { return automation.LoadSiteSetup(frame.GetSiteSetupPath()); },
             [&] { return automation.SetEventLogFile("other.log"); },
             [&] { return automation.ScheduleOpen("day.sch"); }}) {
        EXPECT_FALSE(call());
        ExpectFailure(31514, "A database file is already open");
    }
    ASSERT_TRUE(automation.DatabaseClose());
    EXPECT_FALSE(doc.IsDatabaseOpen());
    EXPECT_TRUE(automation.DatabaseClose());
}

// A file the document refuses for a reason it can name, a damaged one or one whose PLUs do not
// convert, answers FALSE with that reason as the text, and is left as it was.
TEST_F(AutomationTest, ADamagedOrUnconvertibleDatabaseIsRefusedWithItsReason)
{
    const std::string cut = MakeDatabase("Cut.pld", {1, 2});
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 1);
    const std::string old = dir.File("Old.pld");
    WriteWholeFile(old, PldImage(300, {{2, 5, DataBlock(300, {})}}));
    const std::pair<std::string, std::string> cases[] = {
        {cut, "Cannot open database\n\"" + cut + "\" is damaged: the file ends inside a record, or in zero bytes"},
        {old, "Cannot open database\n\"" + old + "\" is a database of version 300,"},
    };
    for (const auto& [path, reason] : cases) {
        const std::string before = ReadWholeFile(path);
        EXPECT_FALSE(automation.DatabaseOpen(path));
        EXPECT_EQ(automation.GetErrorCode(), 61216);
        EXPECT_TRUE(automation.GetErrorMessage().starts_with(reason)) << automation.GetErrorMessage();
        EXPECT_FALSE(doc.IsDatabaseOpen());
        EXPECT_EQ(ReadWholeFile(path), before);
    }
}

// A database beside a journal that cannot be read may hold part of a change: the open is refused, and
// the script's answer and the event log say why in the store's words, whether the script opened it
// or a batch returned to it; the file is left as it is.
TEST_F(AutomationTest, ADatabaseWhoseJournalCannotBeSettledIsRefusedWithTheStoresReason)
{
    frame.EventLog().LoggingOn = 1;
    frame.EventLog().LogGeneral = 1;
    frame.EventLog().LogFile = dir.File("events.log");
    const std::string shop = MakeDatabase("Shop.pld", {1});
    const std::string deli = MakeDatabase("Deli.pld", {5});
    const std::string before = ReadWholeFile(shop);
    const auto unreadableJournal = [&] { std::filesystem::create_directory(CObjDatabase::RollbackJournalPathOf(shop)); };
    const std::pair<const char*, std::function<bool()>> opens[] = {
        {"DatabaseOpen",
         [&] {
             unreadableJournal();
             return automation.DatabaseOpen(shop);
         }},
        {"LoadBatch's return",
         [&] {
             EXPECT_TRUE(automation.DatabaseOpen(shop));
             services.m_duringBatch = [&] {
                 ASSERT_TRUE(doc.OpenDatabaseFile(deli));
                 unreadableJournal();
             };
             return automation.LoadBatch(dir.File("day.bch"), 0);
         }},
    };
    const std::string reason = "\"" + shop + "\" may hold part of a change that was cut short";
    for (const auto& [what, open] : opens) {
        SCOPED_TRACE(what);
        std::filesystem::remove(CObjDatabase::RollbackJournalPathOf(shop));
        std::filesystem::remove(dir.File("events.log"));
        EXPECT_FALSE(open());
        EXPECT_EQ(automation.GetErrorCode(), 61216);
        EXPECT_TRUE(automation.GetErrorMessage().starts_with(reason)) << automation.GetErrorMessage();
        EXPECT_NE(ReadWholeFile(dir.File("events.log")).find(reason), std::string::npos);
        EXPECT_FALSE(doc.IsDatabaseOpen());
        EXPECT_EQ(ReadWholeFile(shop), before);
    }
}

TEST_F(AutomationTest, WithDepartmentsOnlyADepartmentsDatabaseOpensAndItBecomesCurrent)
{
    const std::string shop = MakeDatabase("Shop.pld", {1});
    const std::string other = MakeDatabase("Other.pld", {1});
    auto department = std::make_unique<CMasterScale>();
    department->m_id = 4;
    department->m_name = "Deli";
    department->m_database = dir.File("SHOP.PLD");
    frame.Departments().Add(std::move(department));

    EXPECT_FALSE(automation.DatabaseOpen(other));
    ExpectFailure(61216, "File open error");
    EXPECT_FALSE(doc.IsDatabaseOpen());

    // The department's file named with other letter cases.
    std::filesystem::rename(shop, dir.File("SHOP.PLD"));
    ASSERT_TRUE(automation.DatabaseOpen(dir.File("SHOP.PLD")));
    EXPECT_EQ(frame.Departments().GetCurrentId(), 4);
}

TEST_F(AutomationTest, InTheMachineReadMarketTheOpenAndImportFailuresAreStamped)
{
    frame.GeneralSetup().m_market = MarketThailand;
    const std::string blanks(12, ' ');
    EXPECT_FALSE(automation.DatabaseOpen(dir.File("missing.pld")));
    ExpectFailure(61216, "20240309140507" + blanks + "01");
    EXPECT_FALSE(automation.ImportTextFileEx("in.csv", 0, 0, 2, 0, 0, 0, 0, 0));
    ExpectFailure(31508, "20240309140507" + blanks + "01");

    ASSERT_TRUE(automation.DatabaseOpen(MakeDatabase("Shop.pld", {1})));
    EXPECT_FALSE(automation.DatabaseOpen(dir.File("Shop.pld")));
    ExpectFailure(31514, "20240309140507" + blanks + "01");
    EXPECT_FALSE(automation.ImportTextFileEx(dir.File("in.csv"), 0, 0, 2, 0, 0, 0, 0, 0));
    ExpectFailure(61216, "20240309140507" + blanks + "02");
    WriteWholeFile(dir.File("in.csv"), "1,100\n");
    services.m_result = 61219;
    EXPECT_FALSE(automation.ImportTextFileEx(dir.File("in.csv"), 0, 0, 2, 0, 0, 0, 0, 0));
    ExpectFailure(61219, "20240309140507" + blanks + "11");
    // An import that stamps its own result is taken as it stamped it.
    services.m_result = 61216;
    services.m_importFailure = "20240309140507" + blanks + "04";
    services.m_importStamped = true;
    EXPECT_FALSE(automation.ImportTextFileEx(dir.File("in.csv"), 5, 0, 2, 0, 0, 0, 0, 0));
    ExpectFailure(61216, "20240309140507" + blanks + "04");
    frame.GeneralSetup().m_market = MarketUsa;
    EXPECT_FALSE(automation.ImportTextFileEx(dir.File("in.csv"), 5, 0, 2, 0, 0, 0, 0, 0));
    ExpectFailure(61216, "20240309140507" + blanks + "04");
    frame.GeneralSetup().m_market = MarketThailand;
    // Methods outside opening and importing keep their texts.
    EXPECT_FALSE(automation.ChangePrice(77, 1, 0));
    ExpectFailure(31511, "The specified record does not exist");
}

TEST_F(AutomationTest, SetupFilesLoadBeforeADatabaseAndAFailureNamesTheFileInItsOwnText)
{
    ASSERT_TRUE(frame.SaveGeneralSetup(dir.File("copy.set")));
    ASSERT_TRUE(frame.SaveSiteSetup(dir.File("copy.sit")));
    frame.EventLog().LoggingOn = 1;
    frame.EventLog().LogGeneral = 1;
    ASSERT_TRUE(automation.SetEventLogFile(dir.File("events.log")));

    ASSERT_TRUE(automation.LoadSetup(dir.File("copy.set")));
    ASSERT_TRUE(automation.LoadSiteSetup(dir.File("copy.sit")));
    ExpectSuccessLeftNoError();
    // The general setup's line went to the log named (the site setup then brought its own log settings).
    const std::string log = ReadWholeFile(dir.File("events.log"));
    EXPECT_NE(log.find("Setup modified - Loaded setup from file : " + dir.File("copy.set")), std::string::npos) << log;

    const std::string missing = dir.File("gone.set");
    EXPECT_FALSE(automation.LoadSetup(missing));
    EXPECT_EQ(automation.GetErrorCode(), 61266);
    EXPECT_EQ(automation.GetErrorMessage().substr(0, 27 + missing.size()), "Error loading setup file [" + missing + "]");
    EXPECT_FALSE(automation.LoadSiteSetup(dir.Path()));
    EXPECT_EQ(automation.GetErrorCode(), 31476);
    EXPECT_EQ(automation.GetErrorMessage().rfind("Error loading site setup file [" + dir.Path() + "]", 0), 0u);
}

TEST_F(AutomationTest, TheSubsystemsOperationsAreCalledWithTheirArgumentsAndTheirFailuresReported)
{
    const std::string input = dir.File("in.csv");
    WriteWholeFile(input, "1,100\n");
    ASSERT_TRUE(automation.DatabaseOpen(MakeDatabase("Shop.pld", {1})));

    // Definitions by name; a file that is not there fails at once instead of asking for one.
    EXPECT_FALSE(automation.ImportTextFile("prices", input));
    ExpectFailure(31510, "Invalid parameter specified");
    EXPECT_FALSE(automation.ImportTextFile("Prices", dir.File("none.csv")));
    ExpectFailure(61216, "File open error");
    EXPECT_FALSE(automation.ExportTextFile("Prices", ""));
    ExpectFailure(61216, "File open error");
    EXPECT_TRUE(services.m_calls.empty());

    EXPECT_TRUE(automation.ImportTextFile("Prices", input));
    EXPECT_TRUE(automation.ExportTextFile("Prices", dir.File("out.csv")));
    EXPECT_TRUE(automation.ImportTextFileEx(input, 1, 2, 9, 1, 0, 5, 0, -1));
    EXPECT_EQ(services.m_import.format, 1);
    EXPECT_EQ(services.m_import.operation, 2);
    EXPECT_EQ(services.m_import.fileType, 9);
    EXPECT_EQ(services.m_import.descFormat, 1);
    EXPECT_EQ((std::vector<bool>{services.m_import.send, services.m_import.includesPriceZone,
                                 services.m_import.usePosCode, services.m_import.autoAssignByDepartment}),
              (std::vector<bool>{false, true, false, true}));
    ASSERT_TRUE(frame.PriceZones().SetZone(12, "Coast"));
    EXPECT_TRUE(automation.ExportTextFileEx(dir.File("out.csv"), 3, 19, 1, 1, 7, 12, 0, 1, 0));
    EXPECT_EQ(services.m_export.fileType, 19);
    EXPECT_EQ(services.m_export.priceZone, 12);
    EXPECT_TRUE(services.m_export.priceZoneSelection);
    EXPECT_TRUE(automation.LoadBatch("day.bch", 3));
    EXPECT_TRUE(automation.StartSale("Spring"));
    EXPECT_TRUE(automation.EndSale("Spring"));
    EXPECT_TRUE(automation.SendToScales(1000, 4, 9));
    ExpectSuccessLeftNoError();
    EXPECT_EQ(services.m_calls,
              (std::vector<std::string>{"import Prices " + input, "export Prices " + dir.File("out.csv"), "import run",
                                        "export run", "batch day.bch sent", "start Spring", "end Spring",
                                        "other maker 4..9"}));

    // A failure's number: as the code (sales, the other maker), or as text under 31510 (operations);
    // a result of 1 has no text of its own.
    services.m_result = 61216;
    EXPECT_FALSE(automation.StartSale("Spring"));
    ExpectFailure(61216, "File open error");
    EXPECT_FALSE(automation.ExportTextFile("Prices", dir.File("out.csv")));
    ExpectFailure(31510, "File open error");
    services.m_result = 1;
    EXPECT_FALSE(automation.ImportTextFile("Prices", input));
    ExpectFailure(31510, "Invalid parameter specified");
    // An import that says more than its message's text (the line that is too long) is told so by
    // every method that runs one: the message's own text would reach the caller with "%d" in it.
    services.m_result = 31489;
    services.m_importFailure = "Text file line is too long (Line 7)";
    const std::pair<const char*, std::function<bool()>> imports[] = {
        {"by definition", [&] { return automation.ImportTextFile("Prices", input); }},
        {"by settings", [&] { return automation.ImportTextFileEx(input, 0, 0, 2, 0, 0, 0, 0, 0); }},
        {"numbered host file", [&] { return automation.ImportTextFileEx(input, 50, 0, 0, 0, 0, 0, 0, 0); }},
        {"price file", [&] { return automation.ImportTextFileEx(input, 51, 0, 0, 0, 0, 0, 0, 0); }},
        {"sales", [&] { return automation.ImportSales(input, ""); }},
    };
    for (const auto& [name, import] : imports) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(import());
        ExpectFailure(31489, "Text file line is too long (Line 7)");
    }
    services.m_importFailure.clear();
    services.m_result = 1;
    EXPECT_FALSE(automation.LoadBatch("day.bch", 0));
    ExpectFailure(31510, "Invalid parameter specified");

    // The host files are not refused before their import runs (which needs a database of its own);
    // sales are, as their timers run on the open database.
    ASSERT_TRUE(automation.DatabaseClose());
    services.m_result = 0;
    EXPECT_TRUE(automation.ImportTextFileEx(input, 50, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(services.m_calls.back(), "host file 50 " + input);
    EXPECT_FALSE(automation.ImportSales(input, ""));
    ExpectFailure(31508, "No database is open");
    EXPECT_EQ(services.m_calls.back(), "host file 50 " + input);
}

// ClearProdDatabase over a production file that cannot be written once the deletion's first bytes
// are (a disk that fills up): FALSE with the file and why, and every total of every table stays; once
// the file can be written, TRUE and no total is left.
TEST_F(AutomationTest, ClearProdDatabaseThatCannotWriteItsFileSaysWhyAndKeepsEveryTotal)
{
    ASSERT_TRUE(automation.DatabaseOpen(MakeDatabase("Shop.pld", {1})));
    const std::string prodPath = GetProdDatabaseName(doc.GetPathName());
    const auto countTotals = [this] {
        std::size_t rows = 0;
        EXPECT_TRUE(doc.OpenProdDatabase());
        for (std::uint16_t table = 1; table <= IProdDatabase::kTableCount; ++table)
            rows += doc.GetProdTable(table)->GetRecordCount();
        EXPECT_TRUE(doc.CloseProdDatabase());
        return rows;
    };
    ASSERT_TRUE(doc.OpenProdDatabase(ProdFileMissing::CreateEmpty));
    for (std::uint16_t table = 1; table <= IProdDatabase::kTableCount; ++table)
        ASSERT_NE(doc.GetProdTable(table)->GetOrAddRecord(1, 8), nullptr) << table;
    ASSERT_TRUE(doc.CloseProdDatabase());
    const std::string totals = ReadWholeFile(prodPath);

    files.After(FaultInjectingFileSystem::FileCall::Write, [this] { files.FailAt(1); });
    EXPECT_FALSE(automation.ClearProdDatabase());
    const std::string notSaved =
        FormatMessage(91353, CObjDatabase::RollbackJournalPathOf(prodPath).c_str(), "injected I/O fault");
    ExpectFailure(CVrn3Doc::kMsgProdTotalsKept,
                  FormatMessage(CVrn3Doc::kMsgProdTotalsKept, prodPath.c_str(), notSaved.c_str()));
    EXPECT_EQ(ReadWholeFile(prodPath), totals);
    EXPECT_EQ(countTotals(), IProdDatabase::kTableCount);

    EXPECT_TRUE(automation.ClearProdDatabase());
    ExpectSuccessLeftNoError();
    EXPECT_EQ(countTotals(), 0u);
}

TEST_F(AutomationTest, AddRecordsNeedsStandardNutritionAndKeepsThePlusItCouldNotAdd)
{
    EXPECT_FALSE(automation.AddRecords(2, "PLU,Price", "1,100"));
    ExpectFailure(31525, "The requested operation is not supported when nutrition is disabled.");

    frame.GeneralSetup().m_market = MarketAustralia;
    frame.GeneralSetup().m_nutritionInUse = 1;
    frame.RecalcSetupFlags();
    frame.EventLog().LoggingOn = 1;
    frame.EventLog().LogGeneral = 1;
    frame.EventLog().LogFile = dir.File("events.log");
    services.m_result = 61290;
    services.m_failedPlus = {12, 40};
    EXPECT_FALSE(automation.AddRecords(2, "PLU,Price", "12,100"));
    EXPECT_EQ(automation.GetErrorCode(), 61290);
    EXPECT_EQ(automation.GetFailedImportPlus(), "12,40");
    const std::string log = ReadWholeFile(dir.File("events.log"));
    EXPECT_NE(log.find("Error ading records using AddRecords( ) : The imported data"), std::string::npos) << log;
    EXPECT_NE(log.find("PLU,Price"), std::string::npos);

    services.m_result = 0;
    EXPECT_TRUE(automation.AddRecords(2, "PLU,Price", "13,100"));
    EXPECT_EQ(automation.GetFailedImportPlus(), "");
}

TEST_F(AutomationTest, ScheduleItemsRunOnlyWithAScheduleOpenWhichIsSavedAfterAnItem)
{
    EXPECT_FALSE(automation.ScheduleExecOp("Morning"));
    ExpectFailure(31516, "No schedule file is open");
    EXPECT_FALSE(automation.ScheduleExecSched());
    ExpectFailure(31516, "No schedule file is open");

    const std::string schedule = dir.File("day.sch");
    ASSERT_TRUE(frame.SaveSchedule(schedule));
    frame.CloseScheduleFile();
    std::filesystem::last_write_time(schedule, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    const auto before = std::filesystem::last_write_time(schedule);
    ASSERT_TRUE(automation.ScheduleOpen(schedule));
    EXPECT_FALSE(automation.ScheduleOpen(schedule));
    ExpectFailure(31514, "A database file is already open");

    services.m_result = 1;
    EXPECT_FALSE(automation.ScheduleExecOp("Morning"));
    ExpectFailure(31523, "Error executing schedule item: Morning");
    EXPECT_NE(std::filesystem::last_write_time(schedule), before);
    EXPECT_FALSE(automation.ScheduleExecSched());
    ExpectFailure(31523, "Error executing schedule operation");
    services.m_result = 0;
    EXPECT_TRUE(automation.ScheduleExecOp("Morning"));
    ASSERT_TRUE(automation.ScheduleClose());
    EXPECT_FALSE(frame.IsScheduleFileOpen());
    EXPECT_FALSE(automation.ScheduleOpen(dir.File("none.sch")));
    EXPECT_NE(automation.GetErrorCode(), 0);
}

// A schedule whose folder went away: the runs answer that the file was not saved (with the run's own
// failure where it failed), the schedule stays open for the next run, and its close saves what the
// runs left once it can; a close that cannot save says so and closes all the same.
TEST_F(AutomationTest, EveryScheduleRunIsSavedAndASaveThatFailsIsTold)
{
    RecordingPrompt prompt;
    const std::string folder = dir.File("schedules");
    std::filesystem::create_directory(folder);
    const std::string schedule = folder + "/day.sch";
    ASSERT_TRUE(frame.SaveSchedule(schedule));
    frame.CloseScheduleFile();
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(schedule, old);
    ASSERT_TRUE(automation.ScheduleOpen(schedule));
    ASSERT_TRUE(automation.ScheduleExecSched());
    EXPECT_NE(std::filesystem::last_write_time(schedule), old);

    std::filesystem::remove_all(folder);
    const struct {
        const char* what;
        std::function<bool()> run;
        MessageId result;
        std::string text;
    } runs[] = {
        {"due items", [&] { return automation.ScheduleExecSched(); }, 0, "Error saving schedule file."},
        {"failed item", [&] { return automation.ScheduleExecOp("Morning"); }, 1,
         "Error saving schedule file.\nError executing schedule item: Morning"},
        {"failed due items", [&] { return automation.ScheduleExecSched(); }, 1,
         "Error saving schedule file.\nError executing schedule operation"},
    };
    for (const auto& run : runs) {
        services.m_result = run.result;
        EXPECT_FALSE(run.run()) << run.what;
        ExpectFailure(61366, run.text);
    }
    std::filesystem::create_directory(folder);
    ASSERT_TRUE(automation.ScheduleClose());
    EXPECT_TRUE(std::filesystem::exists(schedule));
    EXPECT_FALSE(frame.IsScheduleFileOpen());

    ASSERT_TRUE(automation.ScheduleOpen(schedule));
    std::filesystem::remove_all(folder);
    services.m_result = 0;
    EXPECT_FALSE(automation.ScheduleExecOp("Morning"));
    EXPECT_FALSE(automation.ScheduleClose());
    ExpectFailure(61366, "Error saving schedule file.");
    EXPECT_FALSE(automation.ScheduleExecSched());
    ExpectFailure(31516, "No schedule file is open");
    EXPECT_TRUE(automation.ScheduleClose());
}

TEST_F(AutomationTest, BadArgumentsOfEveryKindAreRefusedAndChangeNoStoredFile)
{
    ASSERT_TRUE(frame.SaveGeneralSetup(frame.GetGeneralSetupPath()));
    ASSERT_TRUE(frame.SaveSiteSetup(frame.GetSiteSetupPath()));
    WriteWholeFile(dir.File("garbage.set"), std::string(3000, '\x7f'));
    const std::string database = MakeDatabase("Shop.pld", {1, 2});
    const std::vector<std::string> files = {frame.GetGeneralSetupPath(), frame.GetSiteSetupPath(), database};
    std::vector<std::string> before;
    for (const std::string& file : files) before.push_back(ReadWholeFile(file));

    const std::string longText(100000, 'a');
    const std::vector<std::function<bool()>> beforeOpen = {
        [&] { return automation.LoadSetup(""); },
        [&] { return automation.LoadSetup(dir.Path()); },
        [&] { return automation.LoadSetup(dir.File("garbage.set")); },
        [&] { return automation.LoadSiteSetup(dir.File("garbage.set")); },
        [&] { return automation.LoadSiteSetup(longText); },
        [&] { return automation.ScheduleOpen(dir.Path()); },
        [&] { return automation.ScheduleOpen(dir.File("garbage.set")); },
        [&] { return automation.DatabaseOpen(dir.File("garbage.set")); },
    };
    for (std::size_t i = 0; i < beforeOpen.size(); ++i) {
        EXPECT_FALSE(beforeOpen[i]()) << i;
        EXPECT_NE(automation.GetErrorCode(), 0) << i;
    }
    ASSERT_TRUE(automation.DatabaseOpen(database));
    const std::vector<std::function<bool()>> whileOpen = {
        [&] { return automation.SendToScales(-32768, -1, -1); },
        [&] { return automation.SendToScales(32767, 0, 2147483647); },
        [&] { return automation.DeleteRecords(-1, 0, 0); },
        [&] { return automation.DeleteRecords(2, 5, -2147483647 - 1); },
        [&] { return automation.ChangePrice(-2147483647 - 1, -1, -1); },
        [&] { return automation.ChangePrice(2147483647, 0, 0); },
        [&] { return automation.CompareScalesVsDb(-1); },
        [&] { return automation.ImportTextFile(longText, longText); },
        [&] { return automation.ExportTextFile("", ""); },
        [&] { return automation.ImportTextFileEx("", -1, -1, -1, -1, -1, -1, -1, -1); },
        [&] { return automation.ExportTextFileEx("", 32767, -32768, 1, 1, 1, 1, 1, 1, 1); },
    };
    for (std::size_t i = 0; i < whileOpen.size(); ++i) {
        EXPECT_FALSE(whileOpen[i]()) << i;
        EXPECT_NE(automation.GetErrorCode(), 0) << i;
    }
    ASSERT_TRUE(automation.DatabaseClose());
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(ReadWholeFile(files[i]), before[i]) << files[i];
}

// Arguments that would otherwise run with a quiet default or a wrapped number, or name a log nobody
// can write, are refused before anything runs or changes.
TEST_F(AutomationTest, ArgumentsThatWouldRunWithADefaultAreRefused)
{
    const std::string log = dir.File("events.log");
    ASSERT_TRUE(automation.SetEventLogFile(log));
    for (const std::string& unwritable : {std::string(), dir.Path(), dir.File("gone/events.log")}) {
        EXPECT_FALSE(automation.SetEventLogFile(unwritable)) << unwritable;
        ExpectFailure(61216, "File open error");
        EXPECT_EQ(frame.EventLog().LogFile, log);
    }

    const std::string input = dir.File("in.csv");
    WriteWholeFile(input, "1,100\n");
    const std::string output = dir.File("out.csv");
    ASSERT_TRUE(automation.DatabaseOpen(MakeDatabase("Shop.pld", {1})));
    frame.GeneralSetup().m_market = MarketAustralia;
    frame.GeneralSetup().m_nutritionInUse = 1;
    frame.RecalcSetupFlags();
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"a negative price", [&] { return automation.ChangePrice(1, -250, 0); }},
        {"a zone past the last, which wraps to 0", [&] { return automation.ChangePrice(1, 250, 65536); }},
        {"a negative import operation", [&] { return automation.ImportTextFileEx(input, 0, -1, 2, 0, 0, 0, 0, 0); }},
        {"a negative import format", [&] { return automation.ImportTextFileEx(input, -3, 0, 2, 0, 0, 0, 0, 0); }},
        {"a negative import layout", [&] { return automation.ImportTextFileEx(input, 0, 0, 2, -1, 0, 0, 0, 0); }},
        {"a negative export zone", [&] { return automation.ExportTextFileEx(output, 0, 2, 1, 0, 1, -1, 0, 0, 0); }},
        {"a negative export type", [&] { return automation.ExportTextFileEx(output, 0, -2, 1, 0, 0, 0, 0, 0, 0); }},
        {"a table records cannot be added to", [&] { return automation.AddRecords(3, "Plu_No", "1"); }},
    };
    for (const auto& [what, call] : cases) {
        EXPECT_FALSE(call()) << what;
        ExpectFailure(31510, "Invalid parameter specified");
    }
    EXPECT_TRUE(services.m_calls.empty());
    EXPECT_EQ(dynamic_cast<const CPluDefRec*>(doc.GetPluTable()->FindRecord(1))->Get(PluCol::UnitPrice), 100);
}

// What the screen of the session was shown, without anyone answering.
class RecordingNotice final : public IScreenNotice {
public:
    void Show(std::string_view text, MessageIcon) override { m_texts.emplace_back(text); }
    std::vector<std::string> m_texts;
};

TEST_F(AutomationTest, MessagesAreAnsweredUnseenAndAlsoShownOnAScreenWhenTheClientAskedAndNoFileIsAskedFor)
{
    RecordingPrompt quiet;
    RecordingNotice screen;
    WriteWholeFile(dir.File("garbage.set"), "not a setup file");
    const struct {
        bool showErrors;
        bool display;
        bool onScreen;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    for (const auto& c : cases) {
        automation.SetShowErrors(c.showErrors);
        const AutomationPrompt prompt(automation, quiet, c.display ? &screen : nullptr);
        const std::size_t shownBefore = screen.m_texts.size();
        const std::size_t quietBefore = quiet.m_ids.size();
        // The setup file's own message goes through the installed prompt; the failure reaches the
        // client whatever the screen was shown.
        EXPECT_FALSE(automation.LoadSetup(dir.File("garbage.set")));
        EXPECT_EQ(automation.GetErrorCode(), kMsgSetupLoadError);
        EXPECT_NE(automation.GetErrorMessage().find("garbage.set"), std::string::npos);
        EXPECT_EQ(screen.m_texts.size() > shownBefore, c.onScreen) << c.showErrors << c.display;
        EXPECT_GT(quiet.m_ids.size(), quietBefore) << c.showErrors << c.display;
        // A question is answered at once with its default, never by whoever may sit at the screen.
        quiet.QueueAnswer(MessageAnswer::No);
        EXPECT_EQ(ShowMessage(61292, MessageButtons::YesNo, MessageIcon::Question), MessageAnswer::No);
        EXPECT_EQ(AskSaveFileName("pld", "Shop.pld", "Varnel database (*.pld) |*.pld||"), std::nullopt);
        EXPECT_EQ(AskFileName(FileRequest{}), std::nullopt);
    }
    EXPECT_EQ(quiet.m_saveDialogs, 0);
    EXPECT_TRUE(quiet.m_fileRequests.empty());
}

TEST_F(AutomationCommsTest, SendToScalesSendsTheRangeAsRecordsOrAsPriceChanges)
{
    const struct {
        std::int16_t dataType;
        SendJobKind kind;
    } cases[] = {{2, SendRecords}, {14, SendPriceChanges}};
    for (const auto& c : cases) {
        const std::size_t before = scale.Sim().Packets(1).size();
        ASSERT_TRUE(automation.SendToScales(c.dataType, 1, 100));
        ExpectSuccessLeftNoError();
        const std::vector<Bytes> sent = PacketsSince(before);
        EXPECT_EQ(sent.size(), 3u);
        EXPECT_EQ(sent, PacketsOf({CSendDataLog(c.kind, 2, 1, 100)})) << c.dataType;
    }
    for (const auto& [dataType, from, to] : {std::tuple{5, 1, 2}, std::tuple{-2, 1, 2}, std::tuple{2, -1, 4}}) {
        EXPECT_FALSE(automation.SendToScales(static_cast<std::int16_t>(dataType), from, to));
        ExpectFailure(31510, "Invalid parameter specified");
    }
    EXPECT_FALSE(automation.IsUnsentDataWaiting());
    ExpectSuccessLeftNoError();
    EXPECT_TRUE(automation.SendUnsentData());

    scale.Sim().SetFaults([](ScaleFaults& faults) { faults.offline = true; });
    EXPECT_FALSE(automation.SendToScales(2, 2, 2));
    EXPECT_EQ(automation.GetErrorCode(), 61218);
    EXPECT_TRUE(automation.IsUnsentDataWaiting());
    EXPECT_NE(automation.GetScalesWithUnsentData(), "");
}

// Data waiting for an off-line scale whose file cannot be written (a folder stands in its place):
// DatabaseClose closes the database all the same and answers 90111 naming the file; the data stays
// with the server, and the same database opened and closed again saves it once the file can be written.
TEST_F(AutomationCommsTest, ACloseThatCannotKeepTheWaitingDataNamesTheFileAndTheNextCloseKeepsIt)
{
    scale.Sim().SetFaults([](ScaleFaults& faults) { faults.offline = true; });
    EXPECT_FALSE(automation.SendToScales(2, 2, 3));
    ASSERT_TRUE(automation.IsUnsentDataWaiting());
    const std::string unsent = dir.File("Shop.pld.usd");
    std::filesystem::create_directory(unsent);

    EXPECT_FALSE(automation.DatabaseClose());
    EXPECT_EQ(automation.GetErrorCode(), 90111);
    EXPECT_EQ(automation.GetErrorMessage().rfind(
                  "The data waiting to be sent to off-line scales could not be saved in \"" + unsent + "\": ", 0),
              0u)
        << automation.GetErrorMessage();
    EXPECT_FALSE(doc.IsDatabaseOpen());

    std::filesystem::remove(unsent);
    ASSERT_TRUE(automation.DatabaseOpen(dir.File("Shop.pld")));
    EXPECT_TRUE(automation.IsUnsentDataWaiting());
    ASSERT_TRUE(WaitUntilIdle(frame.Links()));
    ASSERT_TRUE(automation.DatabaseClose());
    ExpectSuccessLeftNoError();
    CIdEnqLinkList reader(clock, RealFileSystem());
    reader.Add(scale.MakeLink(1, 11, clock, pinger));
    ASSERT_TRUE(reader.LoadUnsentData(unsent));
    EXPECT_FALSE(reader.FindScale(11)->m_sendQueue.empty());
}

TEST_F(AutomationCommsTest, DeleteRecordsRefusesABackwardRangeAndDeletesAllForZero)
{
    for (const auto& [dataType, from, to] : {std::tuple{2, 10, 5}, std::tuple{14, 1, 5}, std::tuple{2, -3, 5}}) {
        EXPECT_FALSE(automation.DeleteRecords(static_cast<std::int16_t>(dataType), from, to));
        ExpectFailure(31510, "Invalid parameter specified");
    }
    EXPECT_EQ(doc.GetPluTable()->GetRecordCount(), 3u);

    // PLU 3's zone price goes with it.
    ASSERT_TRUE(frame.PriceZones().SetZone(1, "North"));
    frame.PriceZoneFields() = {1005};
    ASSERT_TRUE(doc.GetPriceZoneTable()->SetZoneValue(3, 1005, 1, 999, nullptr));
    PriceZoneEntries entries;
    ASSERT_TRUE(doc.GetPriceZoneTable()->LoadAllEntries(3, entries));
    ASSERT_FALSE(entries.empty());

    std::size_t before = scale.Sim().Packets(1).size();
    ASSERT_TRUE(automation.DeleteRecords(2, 3, 8));
    EXPECT_EQ(doc.GetPluTable()->FindRecord(3), nullptr);
    ASSERT_TRUE(doc.GetPriceZoneTable()->LoadAllEntries(3, entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(doc.GetPluTable()->GetRecordCount(), 2u);
    std::vector<Bytes> sent = PacketsSince(before);
    EXPECT_EQ(sent, PacketsOf({CSendDataLog(SendKeyDeletes, 2, 3, 8)}));

    before = scale.Sim().Packets(1).size();
    ASSERT_TRUE(automation.DeleteRecords(2, 0, 0));
    EXPECT_EQ(doc.GetPluTable()->GetRecordCount(), 0u);
    sent = PacketsSince(before);
    EXPECT_EQ(sent, PacketsOf({CSendDataLog(SendKeyDeletes, 2, 0, 0)}));
    // Stored: the file read again holds none of them.
    ASSERT_TRUE(automation.DatabaseClose());
    ASSERT_TRUE(automation.DatabaseOpen(dir.File("Shop.pld")));
    EXPECT_EQ(doc.GetPluTable()->GetRecordCount(), 0u);
}

TEST_F(AutomationCommsTest, ChangePriceStoresTheNewPriceAndSendsIt)
{
    const std::size_t before = scale.Sim().Packets(1).size();
    ASSERT_TRUE(automation.ChangePrice(3, 777, 0));
    ExpectSuccessLeftNoError();
    const auto* row = dynamic_cast<const CPluDefRec*>(doc.GetPluTable()->FindRecord(3));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Get(PluCol::UnitPrice), 777);
    const std::vector<Bytes> sent = PacketsSince(before);
    EXPECT_EQ(sent, PacketsOf({CSendDataLog(SendPriceChanges, 2, 3, 3)}));
    EXPECT_FALSE(automation.ChangePrice(-3, 1, 0));
    ExpectFailure(31511, "The specified record does not exist");
}

// Another program renamed another database over the open one, or copied one over it in place: the
// next change, the compaction and the close answer FALSE with the refusal's own number and text, and
// the other program's file stays as it wrote it.
TEST_F(AutomationCommsTest, WritesIntoADatabaseFileAnotherProgramReplacedAreRefusedWithTheirReason)
{
    // AddRecords takes the nutrition panel's rows, which only these markets' sites have.
    const auto useNutritionPanels = [this](bool use) {
        frame.GeneralSetup().m_market = use ? MarketAustralia : MarketUsa;
        frame.GeneralSetup().m_nutritionInUse = use ? 1 : 0;
        frame.RecalcSetupFlags();
    };
    const std::pair<const char*, std::function<void(const std::string&, const std::string&)>> ways[] = {
        {"Renamed.pld", [](const std::string& path, const std::string& bytes) { ReplaceByRename(path, bytes); }},
        {"InPlace.pld", [](const std::string& path, const std::string& bytes) { OverwriteInPlace(path, bytes); }},
    };
    frame.EventLog().LoggingOn = 1;
    frame.EventLog().LogGeneral = 1;
    frame.EventLog().LogFile = dir.File("events.log");
    for (const auto& [name, replace] : ways) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(automation.DatabaseClose());
        const std::string path = MakeDatabase(name, {1, 2});
        ASSERT_TRUE(automation.DatabaseOpen(path));
        ASSERT_TRUE(WaitUntilIdle(frame.Links()));
        ASSERT_TRUE(automation.ChangePrice(1, 250, 0));
        std::string other = ReadWholeFile(path);
        other.replace(other.find("Item 2"), 6, "Item 7");
        replace(path, other);
        // The script is told what it can do, not the user's Save As, which it does not have.
        const std::string refusal =
            FormatMessage(CObjDatabase::kMsgChangedByAnotherProgramForScripts, path.c_str());

        EXPECT_FALSE(automation.ChangePrice(2, 350, 0));
        ExpectFailure(CObjDatabase::kMsgChangedByAnotherProgram, refusal);
        // The server's own event log says the same.
        const std::string log = ReadWholeFile(dir.File("events.log"));
        EXPECT_NE(log.find(refusal), std::string::npos) << log;
        EXPECT_EQ(log.find("Save As"), std::string::npos) << log;
        // An import or AddRecords whose writes the file refused says why, not "Database error!".
        services.m_result = 61246;
        EXPECT_FALSE(automation.ImportTextFileEx(path, 50, 0, 0, 0, 0, 0, 0, 0));
        ExpectFailure(CObjDatabase::kMsgChangedByAnotherProgram, refusal);
        useNutritionPanels(true);
        EXPECT_FALSE(automation.AddRecords(2, "Plu_No,HostPrice", "2,150"));
        ExpectFailure(CObjDatabase::kMsgChangedByAnotherProgram, refusal);
        useNutritionPanels(false);
        services.m_result = 0;
        EXPECT_FALSE(automation.DatabaseCompact());
        ExpectFailure(CObjDatabase::kMsgChangedByAnotherProgram, refusal);
        EXPECT_FALSE(automation.DatabaseClose());
        ExpectFailure(CObjDatabase::kMsgChangedByAnotherProgram, refusal);
        EXPECT_FALSE(doc.IsDatabaseOpen());
        EXPECT_EQ(ReadWholeFile(path), other);
    }
}

// A sync or restore tool renames its file over the open database while a compaction's copy goes to the
// disk, by DatabaseCompact or by the close of a database with many free rooms: the compaction answers
// FALSE with the refusal, naming the copy Varnel kept of its own, and so does the close; the tool's file
// stays as it wrote it.
TEST_F(AutomationCommsTest, ACompactionThatFindsTheFileReplacedAnswersTheRefusalAndKeepsBothFiles)
{
    const std::pair<const char*, std::function<bool()>> compactions[] = {
        {"DatabaseCompact", [&] { return automation.DatabaseCompact(); }},
        {"DatabaseClose", [&] { return automation.DatabaseClose(); }},
    };
    for (const auto& [name, compact] : compactions) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(automation.DatabaseClose());
        std::vector<std::uint32_t> plus(20);
        std::iota(plus.begin(), plus.end(), 1U);
        const std::string path = MakeDatabase(std::string(name) + ".pld", plus);
        ASSERT_TRUE(automation.DatabaseOpen(path));
        ASSERT_TRUE(WaitUntilIdle(frame.Links()));
        for (std::uint32_t key = 1; key <= 12; ++key) ASSERT_TRUE(doc.GetPluTable()->DeleteKey(key));
        const std::string tools = ReadWholeFile(MakeDatabase(std::string(name) + " by the tool.pld", {7}));
        // The tool's rename lands once the compaction's copy stands beside the file and is synced.
        std::function<void()> renameOver = [&, &path = path] {
            if (TempFilesBeside(path) == 0) return files.After(FaultInjectingFileSystem::FileCall::Sync, renameOver);
            ReplaceByRename(path, tools);
        };
        files.After(FaultInjectingFileSystem::FileCall::Sync, renameOver);

        EXPECT_FALSE(compact());
        const std::string kept = std::filesystem::path(path).replace_extension(".kept.pld").string();
        const std::string refusal =
            FormatMessage(CObjDatabase::kMsgChangedByAnotherProgramForScripts, path.c_str()) +
            " Varnel kept its own copy of the database as \"" + kept + "\".";
        ExpectFailure(CObjDatabase::kMsgChangedByAnotherProgram, refusal);
        if (doc.IsDatabaseOpen()) {
            EXPECT_FALSE(automation.DatabaseClose());
            ExpectFailure(CObjDatabase::kMsgChangedByAnotherProgram, refusal);
        }
        EXPECT_FALSE(doc.IsDatabaseOpen());
        EXPECT_EQ(ReadWholeFile(path), tools);
        CPluDatabase reopened;
        ASSERT_TRUE(reopened.Open(kept));
        EXPECT_EQ(reopened.GetPluTable()->GetRecordCount(), 8u);
    }
}

// The close compacts a database with many free rooms; a compaction whose file call fails leaves the
// file as it was, with every row, and the event log says so rather than nothing.
TEST_F(AutomationCommsTest, ACompactionAtTheCloseThatFailsIsLoggedAndLeavesTheFileWhole)
{
    CAppEventLog& log = frame.EventLog();
    log.LoggingOn = log.LogGeneral = 1;
    log.LogFile = dir.File("events.log");
    ASSERT_TRUE(automation.DatabaseClose());
    std::vector<std::uint32_t> plus(20);
    std::iota(plus.begin(), plus.end(), 1U);
    const std::string path = MakeDatabase("Tidy.pld", plus);
    ASSERT_TRUE(automation.DatabaseOpen(path));
    ASSERT_TRUE(WaitUntilIdle(frame.Links()));
    for (std::uint32_t key = 1; key <= 12; ++key) ASSERT_TRUE(doc.GetPluTable()->DeleteKey(key));
    // The call after the compaction's copy is synced fails: the copy never takes the file's place.
    files.After(FaultInjectingFileSystem::FileCall::Sync, [&] {
        if (TempFilesBeside(path) > 0) files.FailAt(1);
    });

    EXPECT_TRUE(automation.DatabaseClose());
    EXPECT_FALSE(doc.IsDatabaseOpen());
    const std::string logged = ReadWholeFile(log.LogFile);
    EXPECT_NE(logged.find("The database \"" + path + "\" was not compacted as it closed; it stays as it was."),
              std::string::npos)
        << logged;
    CPluDatabase reopened;
    ASSERT_TRUE(reopened.Open(path)) << reopened.GetLastErrorText();
    EXPECT_EQ(reopened.GetPluTable()->GetRecordCount(), 8u);
}

TEST_F(AutomationCommsTest, ASendThatFallsShortIsAFailureThatSaysWhy)
{
    EXPECT_FALSE(automation.SendToScales(2, 50, 60));  // no PLU there
    ExpectFailure(61218, "Nothing was sent: the chosen range holds no records to send.");

    // A department wider than the record's department-group-item code leaves room for.
    for (auto& [key, definition] : frame.FieldDefs(FieldDefMap::Plu))
        if (definition->m_fieldNo == 1014) definition->m_width = 9;
    const std::size_t before = scale.Sim().Packets(1).size();
    EXPECT_FALSE(automation.SendToScales(2, 1, 100));
    ExpectFailure(61218, "3 record(s) were not sent to the scales. The first:\n"
                         "Scale [Scale 11] : record 2 was not sent: its department-group-item code does not fit "
                         "the scale's record");
    EXPECT_EQ(PacketsSince(before), std::vector<Bytes>{});
}

TEST_F(AutomationCommsTest, ItsPriceChangesAndDeletesAreLoggedAsAUsersAre)
{
    CAppEventLog& log = frame.EventLog();
    log.LoggingOn = log.LogUpdates = log.LogDeletions = 1;
    log.LogFile = dir.File("events.log");
    ASSERT_TRUE(automation.ChangePrice(3, 777, 0));
    ASSERT_TRUE(automation.DeleteRecords(2, 9, 9));
    const std::string logged = ReadWholeFile(log.LogFile);
    EXPECT_NE(logged.find("|P Price change for PLU 3 Price="), std::string::npos) << logged;
    EXPECT_NE(logged.find("-> 777 (Zone=0)"), std::string::npos) << logged;
    EXPECT_NE(logged.find("|D  Op: <Automation> : Deleted "), std::string::npos) << logged;
    EXPECT_NE(logged.find(" No. 9\r\n"), std::string::npos) << logged;
}

TEST_F(AutomationCommsTest, CompareWithDifferencesIsFalseWithCodeZeroAndSynchroniseMendsThem)
{
    ASSERT_EQ(doc.SendDataNow(IDocument::kDataType, false, {CSendDataLog(SendRecords, 2, 1, 20)}, nullptr), 0u);
    scale.Sim().SetReply(ToBytes("50000000"), scale.Sim().Packets(1));
    EXPECT_TRUE(automation.CompareScalesVsDb(0));

    ASSERT_TRUE(doc.GetPluTable()->DeleteKey(9));  // now on the scale only
    EXPECT_FALSE(automation.CompareScalesVsDb(0));
    ExpectSuccessLeftNoError();
    const std::size_t before = scale.Sim().Packets(1).size();
    EXPECT_TRUE(automation.CompareScalesVsDb(1));
    EXPECT_GT(scale.Sim().Packets(1).size(), before + 1);  // the request and the delete of 9

    // A comparison that fails shows its message when the client asked for messages.
    RecordingPrompt prompt;
    scale.Sim().SetFaults([](ScaleFaults& faults) { faults.offline = true; });
    for (const bool show : {false, true}) {
        automation.SetShowErrors(show);
        EXPECT_FALSE(automation.CompareScalesVsDb(0));
        EXPECT_EQ(automation.GetErrorCode(), 31510);
        EXPECT_EQ(prompt.m_ids.size(), show ? 1u : 0u);
    }

    frame.GeneralSetup().m_onlineComms = 0;
    EXPECT_FALSE(automation.CompareScalesVsDb(0));
    ExpectFailure(31509, "Scale comms is offline");
}

// A PLU number switched off (above "Max. PLU No.") is refused by the database: nothing is stored or
// sent, and the script is told so, not that the send failed with the price stored; also when the price
// refused is the one the PLU already has.
TEST_F(AutomationCommsTest, APriceTheDatabaseRefusesIsToldAsNotStored)
{
    frame.GeneralSetup().m_maxPluNo = 5;
    for (const std::int32_t price : {777, 900}) {
        SCOPED_TRACE(price);
        const std::size_t before = scale.Sim().Packets(1).size();
        EXPECT_FALSE(automation.ChangePrice(9, price, 0));
        ExpectFailure(31510, "Cannot save data in database. The record may be locked by another user.\nData not "
                             "sent to scales.\nPLU No. 9 is not allowed: it is 0, above the maximum PLU No. or in a "
                             "prohibited range of your PLU profile.");
        EXPECT_EQ(dynamic_cast<const CPluDefRec*>(doc.GetPluTable()->FindRecord(9))->Get(PluCol::UnitPrice), 900);
        EXPECT_TRUE(WaitUntilIdle(frame.Links()));
        EXPECT_EQ(PacketsSince(before), std::vector<Bytes>{});
    }
    ASSERT_TRUE(automation.ChangePrice(3, 777, 0));
}

// A deletion the database file does not take (every write fails) deletes nothing, sends nothing and
// says that nothing was saved, not that an argument was wrong.
TEST_F(AutomationCommsTest, ADeletionTheFileRefusesIsToldAsNotStored)
{
    const std::size_t before = scale.Sim().Packets(1).size();
    files.FailAt(1, true);
    EXPECT_FALSE(automation.DeleteRecords(2, 3, 3));
    files.FailAt(0);
    ExpectFailure(31510, "Cannot save data in database. The record may be locked by another user.\nData not sent to "
                         "scales.\ninjected I/O fault");
    EXPECT_NE(doc.GetPluTable()->FindRecord(3), nullptr);
    EXPECT_TRUE(WaitUntilIdle(frame.Links()));
    EXPECT_EQ(PacketsSince(before), std::vector<Bytes>{});
}

// In a folder that cannot be written the open says no change will be kept, and a change the database
// refuses is told with why, to the script and in the event log; nothing is stored or sent.
TEST_F(AutomationCommsTest, AChangeInAFolderThatCannotBeWrittenIsToldWithWhyItWasNotSaved)
{
    frame.EventLog().LoggingOn = 1;
    frame.EventLog().LogGeneral = 1;
    frame.EventLog().LogFile = dir.File("log/events.log");
    std::filesystem::create_directory(dir.File("log"));
    ASSERT_TRUE(automation.DatabaseClose());
    databaseFolder.SetWritable(false);
    const std::string shop = dir.File("Shop.pld");
    const std::string journal = CObjDatabase::RollbackJournalPathOf(shop);
    ASSERT_TRUE(automation.DatabaseOpen(shop));
    const std::string denied = "Cannot open \"" + journal + "\": Permission denied";
    EXPECT_NE(ReadWholeFile(dir.File("log/events.log")).find("The folder of the database \"" + shop + "\" cannot be written (" + denied + ")"),
              std::string::npos);

    const std::size_t before = scale.Sim().Packets(1).size();
    EXPECT_FALSE(automation.ChangePrice(3, 777, 0));
    const std::string why = "The change was not saved: every change of the database goes through its journal \"" +
                            journal + "\" beside it, which could not be written.\n" + denied;
    ExpectFailure(31510, "Cannot save data in database. The record may be locked by another user.\nData not sent to "
                         "scales.\n" + why);
    EXPECT_NE(ReadWholeFile(dir.File("log/events.log")).find(why), std::string::npos);
    EXPECT_EQ(dynamic_cast<const CPluDefRec*>(doc.GetPluTable()->FindRecord(3))->Get(PluCol::UnitPrice), 300);
    EXPECT_TRUE(WaitUntilIdle(frame.Links()));
    EXPECT_EQ(PacketsSince(before), std::vector<Bytes>{});
}

// The scale answers the comparison, then refuses every frame of the send that would bring it in line.
TEST_F(AutomationCommsTest, ASynchronisationWhoseSendFailsIsAFailure)
{
    ASSERT_EQ(doc.SendDataNow(IDocument::kDataType, false, {CSendDataLog(SendRecords, 2, 1, 20)}, nullptr), 0u);
    scale.Sim().SetReply(ToBytes("50000000"), scale.Sim().Packets(1));
    ASSERT_TRUE(doc.GetPluTable()->DeleteKey(9));  // now on the scale only
    auto framesSeen = std::make_shared<std::atomic<int>>(0);
    scale.Sim().SetFaults([framesSeen](ScaleFaults& faults) {
        faults.nakFrame = [framesSeen](std::size_t) { return (*framesSeen)++ > 0; };
    });
    EXPECT_FALSE(automation.CompareScalesVsDb(1));
    EXPECT_EQ(automation.GetErrorCode(), 61218);
    EXPECT_NE(automation.GetErrorMessage(), "");
    EXPECT_EQ(scale.Sim().Packets(1).back(), ToBytes("50000000"));  // the delete of 9 never arrived
}

// The failures docs/automation.md gives numbers of their own reach the script under those numbers, not
// as 31510; an export's other reasons stay 31510 with the reason as text.
TEST_F(AutomationCommsTest, TheProductionBatchAndExportFailuresAreToldByTheirOwnNumbers)
{
    automation.SetShowErrors(false);
    const std::string out = dir.File("out.csv");
    const struct {
        const char* what;
        std::function<bool()> call;
        MessageId result;
        MessageId code;
    } cases[] = {
        {"links not running", [&] { return automation.ReadProdFromScales(); }, 61326, 61326},
        {"no production database", [&] { return automation.ReadProdFromScales(); }, 61295, 61295},
        {"a load that timed out", [&] { return automation.ReadProdFromScales(); }, 61219, 61219},
        {"a batch not read", [&] { return automation.LoadBatch(dir.File("day.bch"), 0); }, 61340, 61340},
        {"a batch not sent", [&] { return automation.LoadBatch(dir.File("day.bch"), 1); }, 61218, 61218},
        {"an export file", [&] { return automation.ExportTextFileEx(out, 0, 2, 1, 0, 0, 0, 0, 0, 0); }, 61216, 61216},
        {"totals", [&] { return automation.ExportTextFileEx(out, 0, 18, 1, 0, 0, 0, 0, 0, 0); }, 61295, 61295},
        {"an export format", [&] { return automation.ExportTextFileEx(out, 2, 4, 1, 0, 0, 0, 0, 0, 0); }, 61339, 31510},
    };
    for (const auto& c : cases) {
        services.m_result = c.result;
        EXPECT_FALSE(c.call()) << c.what;
        ExpectFailure(c.code, GetMessageText(c.result));
    }
}

}  // namespace
}  // namespace varnel::test
