// Schedule items and the schedule: the next-run arithmetic, storage in schedule files of both
// versions, the merging of undelivered jobs, and runs against the real frame and document in a
// temporary site.
#include "tools/ScheduleList.h"
#include "tools/SchedOpSite.h"
#include "tools/SchedOps.h"
#include "tools/ToolAutomationServices.h"

#include "AutomationSite.h"
#include "DbImportSourceFile.h"
#include "LinelessScale.h"
#include "ScheduleSite.h"
#include "SimulatedSite.h"
#include "db/plu/PluDefTb.h"
#include "tools/DbImport.h"
#include "platform/Archive.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

namespace varnel::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ScheduleNextRunTest, MovesPastNowByWholeIntervalsThenIntoTheDailyWindow)
{
    // Intervals and windows are measured in days: one minute is 1/1440, and the window ends hold
    // only a time of day.
    struct Case {
        const char* what;
        double intervalDays;
        COleDateTime windowStart, windowEnd, next, now;
        const char* expected;
    };
    const double day = 1.0;
    const double minute = 1.0 / 1440.0;
    // In the three-hour case, a next run of 02:00 with now at 09:00 steps past 05:00 and 08:00 to
    // 11:00, the first time after now. At one minute, a run a year behind keeps its 30 seconds and
    // lands at 10:00:30. A next run already ahead of now is only pulled into the window: 07:00
    // becomes that day's 08:00, and the window's end counts as inside.
    const Case cases[] = {
        {"past the window's end: the next day's start", day, TimeOfDay(8, 0), TimeOfDay(17, 0), At(2026, 3, 8, 18, 30),
         At(2026, 3, 9, 9, 0), "03/10/2026 08:00:00"},
        {"before the window: that day's start", day, TimeOfDay(8, 0), TimeOfDay(17, 0), At(2026, 3, 9, 7, 0),
         At(2026, 3, 8, 9, 0), "03/09/2026 08:00:00"},
        {"at the window's end: stays", day, TimeOfDay(8, 0), TimeOfDay(17, 0), At(2026, 3, 9, 17, 0),
         At(2026, 3, 8, 9, 0), "03/09/2026 17:00:00"},
        {"a year off at one minute", minute, TimeOfDay(0, 0), TimeOfDay(23, 59), At(2025, 3, 9, 10, 0, 30),
         At(2026, 3, 9, 10, 0, 0), "03/09/2026 10:00:30"},
        {"three hours, two missed", 3.0 / 24.0, TimeOfDay(0, 0), TimeOfDay(23, 59), At(2026, 3, 9, 2, 0),
         At(2026, 3, 9, 9, 0), "03/09/2026 11:00:00"},
        {"no interval: from now", 0.0, TimeOfDay(8, 0), TimeOfDay(17, 0), At(2026, 3, 1, 12, 0),
         At(2026, 3, 9, 9, 15), "03/09/2026 09:15:00"},
        {"no interval, after the window", 0.0, TimeOfDay(8, 0), TimeOfDay(17, 0), At(2026, 3, 1, 12, 0),
         At(2026, 3, 9, 18, 0), "03/10/2026 08:00:00"},
        {"a damaged next run: from now", day, TimeOfDay(0, 0), TimeOfDay(23, 59), COleDateTime{1e300},
         At(2026, 3, 9, 9, 0), "03/09/2026 09:00:00"},
    };
    for (const Case& c : cases) {
        CScheduleItem item(c.now);
        item.m_interval.days = c.intervalDays;
        item.m_windowStart = c.windowStart;
        item.m_windowEnd = c.windowEnd;
        item.m_nextRun = c.next;
        // With no interval, or with a damaged next run, the next run becomes now and is then
        // pulled into the window, so 18:00 moves to the next day's 08:00.
        item.ComputeNextRun(c.now);
        EXPECT_EQ(Text(item.m_nextRun), c.expected) << c.what;
    }
}

TEST(ScheduleUnsentDataTest, JobsJoinTheFirstEntryOfTheirScaleKindAndTableThatHoldsAnEnd)
{
    const auto job = [](std::uint32_t kind, std::uint16_t table, std::uint32_t from, std::uint32_t to) {
        return std::make_unique<CSendDataLog>(kind, table, from, to);
    };
    CScheduleItem item(At(2026, 3, 9, 10, 0));
    SendQueue queue;
    queue.push_back(job(SendRecords, 1, 1, 100));
    queue.push_back(job(SendRecords, 1, 50, 200));    // joins: 1-200
    queue.push_back(job(SendRecords, 1, 300, 400));   // an entry of its own
    queue.push_back(nullptr);                          // delivered
    queue.push_back(job(SendKeyDeletes, 1, 5, 5));    // a delete of PLU 5 is no send
    queue.push_back(job(SendRecords, 2, 10, 20));     // another table
    queue.push_back(job(SendRecords, 1, 150, 250));   // joins 1-200: 1-250
    // A job joins the first entry of the same scale, kind and table that holds either of its ends.
    // The null slot is skipped, and any other job becomes a new entry at the end.
    item.AddUnsentData(CScaleDef(1, 1), queue);
    SendQueue around;
    around.push_back(job(SendRecords, 1, 0, 500));    // holds the entry 300-400 but no end of it lies within
    around.push_back(job(SendRecords, 1, 290, 310));  // its end within 300-400: 290-400
    // Worked through: 0-500 holds neither end inside 1-250 or 300-400, so it is added. For
    // 290-310, 290 misses 1-250 but 310 lies in 300-400, which widens to 290-400. 0-500 also holds
    // 290, but 300-400 comes first.
    item.AddUnsentData(CScaleDef(1, 1), around);
    SendQueue otherScale;
    otherScale.push_back(job(SendRecords, 1, 1, 100));
    // The same range for another scale gets an entry of its own.
    item.AddUnsentData(CScaleDef(1, 2), otherScale);

    std::vector<std::string> entries;  // scale:kind/table range
    for (const auto& entry : item.m_unsentData)
        entries.push_back(std::to_string(entry->m_scale.m_scaleId) + ":" + std::to_string(entry->m_job.m_kind) + "/" +
                          std::to_string(entry->m_job.m_tableId) + " " + std::to_string(entry->m_job.m_rangeStart) +
                          "-" + std::to_string(entry->m_job.m_rangeEnd));
    // Entries keep the order they were first made in; SendRecords prints as kind 0 and
    // SendKeyDeletes as kind 1.
    EXPECT_EQ(entries, (std::vector<std::string>{"1:0/1 1-250", "1:0/1 290-400", "1:1/1 5-5", "1:0/2 10-20",
                                                 "1:0/1 0-500", "2:0/1 1-100"}));
}

TEST(ScheduleUnsentDataTest, ManyJobsEndAsTheFirstMatchWalkLeavesThem)
{
    // The plain walk over every entry, for jobs of one scale, kind and table.
    const auto walk = [](std::vector<std::pair<std::uint32_t, std::uint32_t>>& entries, std::uint32_t from,
                         std::uint32_t to) {
        // The first entry holding from takes the larger end. Failing that, the first entry holding
        // to takes the smaller start; otherwise a new entry goes at the end. Entries widened this
        // way are never joined to each other.
        for (auto& [first, last] : entries) {
            if (from >= first && from <= last) {
                last = std::max(last, to);
                return;
            }
            if (to >= first && to <= last) {
                first = std::min(first, from);
                return;
            }
        }
        entries.emplace_back(from, to);
    };
    // A fixed seed keeps the jobs the same on every run.
    std::mt19937 random(57);
    // The key counts run from crowded to sparse, so the jobs fall into very different mixes of
    // joining and adding.
    for (const std::uint32_t keys : {50u, 400u, 100000u}) {
        CScheduleItem item(At(2026, 3, 9, 10, 0));
        std::vector<std::pair<std::uint32_t, std::uint32_t>> expected;
        for (int batch = 0; batch < 5; ++batch) {
            SendQueue queue;
            for (int n = 0; n < 200; ++n) {
                const std::uint32_t from = random() % keys;
                // Every third job spans up to 19 keys past its start and the others at most one,
                // so long and short ranges mix.
                const std::uint32_t to = from + random() % (n % 3 == 0 ? 20 : 2);
                queue.push_back(std::make_unique<CSendDataLog>(SendRecords, 1, from, to));
                walk(expected, from, to);
            }
            // Each batch of 200 goes in its own call, so joins also have to reach entries made by
            // earlier calls.
            item.AddUnsentData(CScaleDef(1, 1), queue);
        }
        std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
        for (const auto& entry : item.m_unsentData) entries.emplace_back(entry->m_job.m_rangeStart, entry->m_job.m_rangeEnd);
        EXPECT_EQ(entries, expected) << keys;
    }
}

// A schedule file written byte by byte, as another program would.
class ScheduleBytes {
public:
    ScheduleBytes& Word(std::uint16_t word)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(word));
        m_bytes.push_back(static_cast<std::uint8_t>(word >> 8));
        return *this;
    }
    // The low word goes first, so 0x00010002 is written as 02 00 01 00.
    ScheduleBytes& Long(std::uint32_t value) { return Word(static_cast<std::uint16_t>(value)).Word(static_cast<std::uint16_t>(value >> 16)); }
    ScheduleBytes& Text(const std::string& text)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(text.size()));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    // A date is a four-byte status followed by the eight bytes of its day count, low half first.
    ScheduleBytes& Date(double days, std::uint32_t status = 0)
    {
        Long(status);
        std::uint64_t bits = 0;
        std::memcpy(&bits, &days, sizeof bits);
        return Long(static_cast<std::uint32_t>(bits)).Long(static_cast<std::uint32_t>(bits >> 32));
    }
    // A new object of the class: the class itself the first time, else a reference to it.
    ScheduleBytes& NewObject(const std::string& className)
    {
        // These are CArchive class tags. The first object of a class writes 0xFFFF, schema 1 and
        // the class name, and the class takes the next index; later objects of that class write
        // 0x8000 ORed with that index.
        if (const auto known = m_classes.find(className); known != m_classes.end()) {
            Word(static_cast<std::uint16_t>(0x8000 | known->second));
        } else {
            Word(0xFFFF).Word(1).Word(static_cast<std::uint16_t>(className.size()));
            m_bytes.insert(m_bytes.end(), className.begin(), className.end());
            m_classes[className] = ++m_index;
        }
        // Every object also takes an index. The first CScheduleItem gets class index 1 and object
        // 2, CCompactDbOp gets class 3 and object 4, and the next item writes 0x8001.
        ++m_index;
        return *this;
    }
    // An item up to its state, with a compact operation.
    ScheduleBytes& ItemHead(const std::string& name, const std::string& database)
    {
        // The fields are the name, the database, a date, a word, a one-day date, then the window
        // from 06:00 to 20:00, an empty text and two words. What follows the operation is left to
        // the caller, because the two versions lay it out differently.
        NewObject("CScheduleItem").Text(name).Text(database).Date(At(2026, 3, 9, 6, 0).value).Word(1).Date(1.0);
        Date(TimeOfDay(6, 0).value).Date(TimeOfDay(20, 0).value).Text("").Word(1).Word(0);
        return NewObject("CCompactDbOp");
    }
    const Bytes& Get() const { return m_bytes; }

private:
    Bytes m_bytes;
    std::map<std::string, std::uint16_t> m_classes;
    std::uint16_t m_index = 0;
};

class ScheduleRunTest : public ScheduleSiteTest {
protected:
    // Writes the raw bytes as given, with no archive in between.
    void WriteFile(const std::string& path, const Bytes& bytes)
    {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(ScheduleRunTest, ItemsAreKeptInScheduleFilesWithTheirUndeliveredJobs)
{
    // This item carries the delete flag, a half-day interval and an undelivered job, so each of
    // them has to survive the file.
    CScheduleItem& item = AddItem("Night", std::make_unique<CCompactDbOp>(), CScheduleItem::DatabaseFile, "/d/a.pld");
    item.m_deleteWhenFinished = 1;
    item.m_interval.days = 0.5;
    item.m_unsentData.push_back(std::make_unique<CSchedSendData>(CScaleDef(1, 3), CSendDataLog(SendRecords, 1, 5, 9)));
    AddItem("Batch", nullptr, CScheduleItem::CurrentDatabase, "");
    ASSERT_TRUE(frame.SaveSchedule(File("day.sch")));

    CMainFrame loaded(dir.Path() + "/", RealFileSystem(), clock);
    RegisterScheduleList(loaded);
    bool inUse = false;
    // The first frame's schedule file is closed before the second frame loads it.
    frame.CloseScheduleFile();
    ASSERT_EQ(loaded.LoadSchedule(File("day.sch"), inUse, false), 0u);
    const auto& items = ScheduleOf(loaded).GetItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->m_name, "Night");
    EXPECT_EQ(items[0]->GetOpType(), CCompactDbOp::kOpType);
    EXPECT_EQ(items[0]->m_deleteWhenFinished, 1);
    EXPECT_EQ(items[0]->m_interval.days, 0.5);
    EXPECT_EQ(items[0]->m_databaseChoice, CScheduleItem::DatabaseFile);
    ASSERT_EQ(items[0]->m_unsentData.size(), 1u);
    EXPECT_EQ(items[0]->m_unsentData[0]->m_scale.m_scaleId, 3);
    EXPECT_EQ(items[0]->m_unsentData[0]->m_job.m_rangeEnd, 9u);
    // An item saved without an operation loads back without one.
    EXPECT_EQ(items[1]->m_operation, nullptr);

    // Items that had not chosen take the current database.
    loaded.SetLastDatabasePath("/d/current.pld");
    // Items left on the current database take the frame's last database path and switch to naming
    // that file.
    ScheduleOf(loaded).SetItemDatabases(loaded);
    EXPECT_EQ(items[1]->m_database, "/d/current.pld");
    EXPECT_EQ(items[1]->m_databaseChoice, CScheduleItem::DatabaseFile);
}

TEST_F(ScheduleRunTest, AVersion201FileHasNoUndeliveredDataAndAnOldItemNoMarker)
{
    ScheduleBytes file;
    // The file starts with the version text "201" and an item count of 2.
    file.Text("201").Word(2);
    // The old item stops at its state and database choice, so its delete flag stays 0. The newer
    // one writes the word 100 after its state, then its choice and its delete flag.
    file.ItemHead("Old", "Dairy").Word(CScheduleItem::Waiting).Word(CScheduleItem::Department);
    file.ItemHead("Newer", "/d/b.pld").Word(CScheduleItem::Done).Word(100).Word(CScheduleItem::DatabaseFile).Word(1);
    file.Word(0);  // no send queues
    WriteFile(File("old.sch"), file.Get());
    bool inUse = false;
    ASSERT_EQ(frame.LoadSchedule(File("old.sch"), inUse, false), 0u);
    const auto& items = Schedule().GetItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->m_databaseChoice, CScheduleItem::Department);
    EXPECT_EQ(items[0]->m_deleteWhenFinished, 0);
    // The window end reads back as 20:00 on day zero, as ItemHead wrote it.
    EXPECT_EQ(Text(items[0]->m_windowEnd), "12/30/1899 20:00:00");
    EXPECT_EQ(items[1]->m_state, CScheduleItem::Done);
    EXPECT_EQ(items[1]->m_deleteWhenFinished, 1);
    EXPECT_TRUE(items[1]->m_unsentData.empty());

    // The same items in a "202" file must carry their undelivered data: without it the file is damaged,
    // and the schedule and the file stay as they were.
    ScheduleBytes damaged;
    // A "202" file with one item that stops after its delete flag, so the undelivered data that
    // version needs is missing.
    damaged.Text("202").Word(1);
    damaged.ItemHead("Cut", "Dairy").Word(CScheduleItem::Waiting).Word(100).Word(2).Word(0);
    WriteFile(File("damaged.sch"), damaged.Get());
    // The load fails with 61365, keeps the two items already loaded, and leaves the file's size as
    // it was.
    EXPECT_EQ(frame.LoadSchedule(File("damaged.sch"), inUse, false), 61365u);
    EXPECT_EQ(Schedule().GetItems().size(), 2u);
    EXPECT_EQ(ReadWholeFile(File("damaged.sch")).size(), damaged.Get().size());
}

TEST_F(ScheduleRunTest, AnItemWhoseDatabaseDoesNotOpenIsRetriedAndLeavesTheFramesDatabaseAsItWas)
{
    AddDepartment(4, "Dairy", File("dairy.pld"));
    // This item's file does not exist; because it repeats, it is retried instead of failing.
    CScheduleItem& retried = AddItem("Retry", std::make_unique<CCompactDbOp>(), CScheduleItem::DatabaseFile,
                                     File("missing.pld"));
    retried.m_repeat = 1;
    CScheduleItem& once = AddItem("Once", std::make_unique<CCompactDbOp>(), CScheduleItem::Department, "dairy");
    // No department is named Bakery.
    CScheduleItem& gone = AddItem("Gone", std::make_unique<CCompactDbOp>(), CScheduleItem::Department, "Bakery");

    // The items are made for 09:00 and the clock reads 10:00, so all three are due. The run
    // returns false because none of them ran.
    EXPECT_FALSE(Schedule().RunDueItems(*document));
    EXPECT_EQ(retried.m_state, CScheduleItem::Retrying);
    // The retry is set 59 seconds after the clock's 10:00.
    EXPECT_EQ(Text(retried.m_nextRun), "03/09/2026 10:00:59");
    EXPECT_EQ(once.m_state, CScheduleItem::Failed);  // the department's file is not there
    EXPECT_EQ(gone.m_state, CScheduleItem::Failed);
    EXPECT_NE(EventLogText().find("Scheduler operation error = Scheduled operation not executed. Cannot open database."),
              std::string::npos);
    // After every item was tried, the frame keeps its last database path, no department is
    // current, and the schedule is marked as changed.
    EXPECT_EQ(frame.GetLastDatabasePath(), File("main.pld"));
    EXPECT_EQ(frame.Departments().GetCurrent(), nullptr);
    EXPECT_TRUE(frame.GetRun().scheduleModified);
    // Failed items wait for the user; the retried one for its time.
    EXPECT_TRUE(Schedule().RunDueItems(*document));
}

// The database of an item does not open for a reason the store can name (its journal cannot be read):
// the event log holds that reason, not only that the item did not run.
TEST_F(ScheduleRunTest, AnItemWhoseDatabaseIsRefusedLogsTheStoresReason)
{
    MakePluDatabase(File("shop.pld"), {1}, clock);
    // A directory where the rollback journal belongs makes the store refuse to open the database.
    std::filesystem::create_directory(CObjDatabase::RollbackJournalPathOf(File("shop.pld")));
    CScheduleItem& item =
        AddItem("Night", std::make_unique<CCompactDbOp>(), CScheduleItem::DatabaseFile, File("shop.pld"));

    EXPECT_FALSE(Schedule().RunDueItems(*document));
    EXPECT_EQ(item.m_state, CScheduleItem::Failed);
    const std::string log = EventLogText();
    // The generic line ends with a newline, and the store's reason, naming the file in quotes,
    // follows it.
    EXPECT_NE(log.find("Cannot open database.\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\"" + File("shop.pld") + "\" may hold part of a change that was cut short"), std::string::npos)
        << log;
}

TEST_F(ScheduleRunTest, DueItemsRunOnTheirDatabaseAndMoveOnOrFinish)
{
    MakePluDatabase(File("shop.pld"), {1, 2}, clock);
    CScheduleItem& daily = AddItem("Daily", std::make_unique<CCompactDbOp>(), CScheduleItem::DatabaseFile,
                                   File("shop.pld"));
    // Only this item repeats. It is made for 09:00, so after the run it moves on to 09:00 the next
    // day.
    daily.m_repeat = 1;
    CScheduleItem& later = AddItem("Later", std::make_unique<CCompactDbOp>(), CScheduleItem::DatabaseFile,
                                   File("shop.pld"));
    // Set later than the clock, so the due run passes it by.
    later.m_nextRun = At(2026, 3, 9, 11, 0);
    CScheduleItem& disabled = AddItem("Off", std::make_unique<CCompactDbOp>(), CScheduleItem::DatabaseFile,
                                      File("shop.pld"));
    disabled.m_enabled = 0;
    CScheduleItem& done = AddItem("Done", std::make_unique<CCompactDbOp>(), CScheduleItem::DatabaseFile,
                                  File("shop.pld"));
    done.m_state = CScheduleItem::Done;
    CScheduleItem& once = AddItem("Once", std::make_unique<CCompactDbOp>(), CScheduleItem::DatabaseFile,
                                  File("shop.pld"));
    AddItem("Temporary", std::make_unique<CCompactDbOp>(), CScheduleItem::DatabaseFile, File("shop.pld"))
        .m_deleteWhenFinished = 1;

    // Daily runs and waits again, Later, Off and Done are left alone, Once finishes, and Temporary
    // is removed when it finishes.
    EXPECT_TRUE(Schedule().RunDueItems(*document));
    EXPECT_EQ(daily.m_state, CScheduleItem::Waiting);
    EXPECT_EQ(Text(daily.m_nextRun), "03/10/2026 09:00:00");
    EXPECT_EQ(Text(later.m_nextRun), "03/09/2026 11:00:00");
    EXPECT_EQ(disabled.m_state, CScheduleItem::Waiting);
    EXPECT_EQ(once.m_state, CScheduleItem::Done);
    EXPECT_EQ(Schedule().GetItems().size(), 5u);  // the temporary one finished and went
    // The item's database is closed after the run, and the frame's last path is put back.
    EXPECT_FALSE(document->IsDatabaseOpen());
    EXPECT_EQ(frame.GetLastDatabasePath(), File("main.pld"));
    EXPECT_NE(EventLogText().find("Executing scheduler operation: Compact database"), std::string::npos);

    // By name: every enabled item of the name, whatever its state and time.
    EXPECT_TRUE(Schedule().RunItemByName(*document, "Done"));
    // Later runs even though it is not due, and since it does not repeat, it ends as Done.
    EXPECT_TRUE(Schedule().RunItemByName(*document, "Later"));
    EXPECT_EQ(later.m_state, CScheduleItem::Done);
    // Disabled items are not run by name, and the name has to match in case: "later" finds
    // nothing.
    EXPECT_FALSE(Schedule().RunItemByName(*document, "Off"));
    EXPECT_FALSE(Schedule().RunItemByName(*document, "later"));
}

TEST_F(ScheduleRunTest, AFailedOperationIsReportedToTheItemsLogFileAndSetsTheErrorStates)
{
    MakePluDatabase(File("shop.pld"), {1}, clock);
    auto batch = std::make_unique<CLoadBatch>();
    batch->m_path = File("none.bch");
    CScheduleItem& item = AddItem("Batch", std::move(batch), CScheduleItem::DatabaseFile, File("shop.pld"));
    // Errors of this item also go to its own log file, prefixed with the op's description.
    item.m_logErrorsToFile = 1;
    item.m_errorLogFile = File("errors.txt");
    EXPECT_FALSE(Schedule().RunItemByName(*document, "Batch"));
    // Without repeat, a failed run marks the item Failed; with repeat, the same failure makes it
    // Retrying.
    EXPECT_EQ(item.m_state, CScheduleItem::Failed);
    EXPECT_NE(ReadWholeFile(File("errors.txt")).find("   Error: Load Batch File: none.bch - Error loading batch file."),
              std::string::npos);
    item.m_repeat = 1;
    EXPECT_FALSE(Schedule().RunItemByName(*document, "Batch"));
    EXPECT_EQ(item.m_state, CScheduleItem::Retrying);
}

TEST_F(ScheduleRunTest, SaveAndExitSavesTheScheduleAndEndsTheProgramButNotUnderAutomation)
{
    CScheduleItem& item = AddItem("Bye", std::make_unique<CSaveExitOp>(), CScheduleItem::DatabaseFile, "/none.pld");
    item.m_deleteWhenFinished = 1;
    frame.GetRun().options.mode = RunMode::Automation;
    ToolAutomationServices services(frame);
    // Under automation the due run leaves save-and-exit alone: nothing is saved or closed, and the
    // item is still waiting.
    EXPECT_TRUE(services.RunDueScheduleItems(*document));
    EXPECT_EQ(saves + closes, 0);
    EXPECT_EQ(item.m_state, CScheduleItem::Waiting);

    frame.GetRun().options.mode = RunMode::Scheduler;
    // In scheduler mode the run saves the schedule once and ends the program once, and the
    // finished item, marked for deletion, is gone.
    EXPECT_TRUE(services.RunScheduleItem(*document, "Bye"));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(Schedule().GetItems().empty());
}

TEST_F(ScheduleRunTest, JobsAnOfflineScaleDidNotTakeStayInTheItemAndComeBackOnResend)
{
    MakePluDatabase(File("shop.pld"), {1, 2, 3}, clock);
    AddLinelessScale(frame);
    frame.GetRun().options.mode = RunMode::Scheduler;
    CScheduleItem& item = AddItem("Clear", std::make_unique<CDelPluOp>(), CScheduleItem::DatabaseFile,
                                  File("shop.pld"));
    // One undelivered job is for the scale on link 1, and one is for scale 9 on link 9, which the
    // frame does not have.
    item.m_unsentData.push_back(std::make_unique<CSchedSendData>(CScaleDef(1, 1), CSendDataLog(SendRecords, 1, 7, 9)));
    item.m_unsentData.push_back(std::make_unique<CSchedSendData>(CScaleDef(9, 9), CSendDataLog(SendRecords, 1, 1, 1)));
    // The run succeeds and leaves the links stopped, with no jobs waiting in them.
    EXPECT_TRUE(Schedule().RunItemByName(*document, "Clear"));
    EXPECT_FALSE(frame.Links().IsStarted());
    EXPECT_FALSE(frame.GetRun().linksStarted);
    EXPECT_EQ(frame.Links().CountJobRecords(nullptr), 0u);
    // The gone scale's job stayed in the item; the off-line scale's went to its queue and came back.
    const auto entries = [&] {
        std::vector<std::string> texts;
        for (const auto& entry : item.m_unsentData)
            texts.push_back(std::to_string(entry->m_scale.m_linkId) + "/" + std::to_string(entry->m_scale.m_scaleId) +
                            " " + std::to_string(entry->m_job.m_rangeStart) + "-" +
                            std::to_string(entry->m_job.m_rangeEnd));
        return texts;
    };
    // The job that came back is placed after the one that stayed.
    EXPECT_EQ(entries(), (std::vector<std::string>{"9/9 1-1", "1/1 7-9"}));
    EXPECT_TRUE(item.HasUnsentDataForLinks(frame.Links()));

    // Resending while the scale is still off-line gives the same entries back, stops the links
    // again and restores the frame's database path.
    Schedule().ResendUnsentData(*document);
    EXPECT_EQ(entries(), (std::vector<std::string>{"9/9 1-1", "1/1 7-9"}));
    EXPECT_FALSE(frame.Links().IsStarted());
    EXPECT_EQ(frame.GetLastDatabasePath(), File("main.pld"));
}

TEST_F(ScheduleRunTest, AScheduledDatabaseImportStoresItsSourcesChangesAndSendsThemToTheScale)
{
    MakePluDatabase(File("shop.pld"), {1}, clock);
    AddPluFieldDefs(frame);
    ScriptedPinger pinger;
    // A simulated scale over TCP, with on-line communication on and pinging off.
    SimulatedScale scale{Transport::Tcp, nullptr};
    frame.Links().Add(scale.MakeLink(1, 11, SystemClock(), pinger));
    frame.GeneralSetup().m_onlineComms = 1;
    frame.GeneralSetup().m_usePing = 0;
    frame.GetRun().options.mode = RunMode::Scheduler;
    SourceFile source(File("host.mdb"));
    // The source holds a new PLU 7 with a quoted name, and a price change that sets PLU 1 to 175.
    source.AddPlu(7, {{"UnitPrice", "250"}, {"Name", "'Rolls'"}});
    source.AddPriceChange(1, 0, 0, 175);
    auto import = std::make_unique<CDbImport>();
    import->m_useOdbc = 0;
    import->m_mdbFile = File("host.mdb");
    import->m_importPriceChanges = 1;
    // With no name, the description is the prefix alone.
    EXPECT_EQ(import->GetDescription(), "DB Import: ");
    AddItem("Host prices", std::move(import), CScheduleItem::DatabaseFile, File("shop.pld"));

    // The packets already seen are counted first, so only what the run sends is checked.
    const std::size_t polled = scale.Sim().Packets(1).size();
    EXPECT_TRUE(Schedule().RunItemByName(*document, "Host prices"));
    EXPECT_EQ(Schedule().GetItems().front()->m_state, CScheduleItem::Done);
    // The new PLU's record and the price change reached the scale.
    const std::vector<Bytes> packets = scale.Sim().Packets(1);
    ASSERT_EQ(packets.size(), polled + 2);
    EXPECT_FALSE(frame.Links().IsStarted());
    // The run closed the database, so it is opened again to see what was stored.
    ASSERT_TRUE(document->OpenDatabase(File("shop.pld")));
    EXPECT_EQ(document->GetPluTable()->GetRecordCount(), 2u);
    const auto* rolls = dynamic_cast<const CPluDefRec*>(document->GetPluTable()->FindRecord(7));
    ASSERT_NE(rolls, nullptr);
    // The quotes around the source's name are not stored.
    EXPECT_EQ(rolls->Get(PluCol::Name), "Rolls");
    const auto* first = dynamic_cast<const CPluDefRec*>(document->GetPluTable()->FindRecord(1));
    EXPECT_EQ(first->Get(PluCol::UnitPrice), 175);
    EXPECT_NE(EventLogText().find("Executing scheduler operation: DB Import: "), std::string::npos);
}

}  // namespace
}  // namespace varnel::test
