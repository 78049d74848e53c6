// The scheduler window's model (its rows, Add, Edit, Delete, Start/Stop and the tick) and the item
// dialog's model (its rules, messages and what OK takes over), on the real frame and document.
#include "tools/SchedItemForm.h"
#include "tools/SchedOps.h"
#include "tools/SchedViewForm.h"

#include "AutomationSite.h"
#include "LinelessScale.h"
#include "ScheduleSite.h"
#include "tools/TextImport.h"

namespace varnel::test {
namespace {

// A timer that only records: each Set keeps its delay, each Kill is counted, and Set returns
// settable so a test can make setting fail.
class FakeSchedTimer final : public ISchedTimer {
public:
    bool Set(std::chrono::milliseconds after) override
    {
        sets.push_back(after);
        return settable;
    }
    void Kill() override { ++kills; }

    std::vector<std::chrono::milliseconds> sets;
    int kills = 0;
    bool settable = true;
};

class SchedViewFormTest : public ScheduleSiteTest {
protected:
    FakeSchedTimer timer;
    SchedViewForm view{frame, *document, timer};
};

TEST_F(SchedViewFormTest, RowsShowStateNextRunOperationAndName)
{
    // State Retrying shows as "Error". An unknown state (9) and a null operation show as empty
    // text.
    AddItem("Prices", std::make_unique<CLoadBatch>(), 1, "/d/a.pld").m_state = CScheduleItem::Retrying;
    AddItem("Meat", std::make_unique<CLoadBuyTestOp>(), 1, "/d/a.pld").m_state = CScheduleItem::Disabled;
    AddItem("Nothing", nullptr, 1, "/d/a.pld").m_state = 9;
    const auto rows = view.GetRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].status, "Error");
    EXPECT_EQ(rows[0].nextRun, "03/09/2026 09:00:00");
    EXPECT_EQ(rows[0].operation, "Execute batch file");
    EXPECT_EQ(rows[0].name, "Prices");
    EXPECT_EQ(rows[1].status, "Disabled");
    EXPECT_EQ(rows[1].operation, "Load Meat Cut Test Data");
    EXPECT_EQ(rows[2].status, "");
    EXPECT_EQ(rows[2].operation, "");
}

TEST_F(SchedViewFormTest, StartRunsDueItemsAtOnceAndStopHalts)
{
    MakePluDatabase(File("shop.pld"), {1}, clock);
    CScheduleItem& due = AddItem("Compact", std::make_unique<CCompactDbOp>(), 1, File("shop.pld"));
    EXPECT_EQ(view.GetStatusText(), "IDLE");
    EXPECT_EQ(view.GetStartStopText(), "&Start Scheduler");

    // Starting runs the due item at once, leaving it Done, and then sets a 60-second tick. The
    // item commands stay disabled while the scheduler runs.
    view.StartStop();
    EXPECT_EQ(view.GetStatusText(), "ACTIVE");
    EXPECT_EQ(due.m_state, CScheduleItem::Done);
    EXPECT_EQ(timer.sets, (std::vector<std::chrono::milliseconds>{std::chrono::seconds(60)}));
    EXPECT_EQ(view.GetStatusText(), "ACTIVE");
    EXPECT_EQ(view.GetStartStopText(), "&End Scheduler");
    EXPECT_FALSE(view.AreItemCommandsEnabled());
    EXPECT_NE(EventLogText().find("Starting scheduler"), std::string::npos);

    // Stopping kills the timer once, shows message 61321, logs the halt and enables the item
    // commands again.
    view.StartStop();
    EXPECT_EQ(view.GetStatusText(), "IDLE");
    EXPECT_EQ(timer.kills, 1);
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{61321}));
    EXPECT_NE(EventLogText().find("Halting scheduler"), std::string::npos);
    EXPECT_TRUE(view.AreItemCommandsEnabled());

    // When the timer cannot be set, a start leaves the scheduler IDLE and shows message 61322.
    timer.settable = false;
    view.StartStop();
    EXPECT_EQ(view.GetStatusText(), "IDLE");
    EXPECT_EQ(prompt.m_ids.back(), 61322u);
    EXPECT_EQ(view.GetStatusText(), "IDLE");
}

TEST_F(SchedViewFormTest, TheRunSwitchStartsTheSchedulerOnTheFirstTick)
{
    frame.GetRun().options.switches.runSchedule = true;
    // With the run switch set, the initial update only sets a one-second timer. The first tick
    // starts the scheduler, which then ticks every 60 seconds.
    view.OnInitialUpdate();
    EXPECT_EQ(view.GetStatusText(), "IDLE");
    EXPECT_EQ(timer.sets, (std::vector<std::chrono::milliseconds>{std::chrono::seconds(1)}));
    view.OnTimer();
    EXPECT_EQ(view.GetStatusText(), "ACTIVE");
    EXPECT_EQ(timer.sets.back(), std::chrono::seconds(60));
}

// A timer that cannot be set again would leave the scheduler showing as running while it runs nothing:
// it stops and says so, at the start switch's first tick as at any later one.
TEST_F(SchedViewFormTest, ATimerThatCannotBeSetStopsTheSchedulerAndSaysSo)
{
    frame.GetRun().options.switches.runSchedule = true;
    timer.settable = false;
    // The switch's first attempt fails when the timer cannot be set: message 61322 is shown and
    // the status stays IDLE.
    view.OnInitialUpdate();
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{61322}));
    EXPECT_EQ(view.GetStatusText(), "IDLE");

    timer.settable = true;
    view.StartStop();
    EXPECT_EQ(view.GetStatusText(), "ACTIVE");
    timer.settable = false;
    // A later tick that cannot set the timer stops the scheduler the same way and enables the item
    // commands again.
    view.OnTimer();
    EXPECT_EQ(view.GetStatusText(), "IDLE");
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{61322, 61322}));
    EXPECT_TRUE(view.AreItemCommandsEnabled());
}

TEST_F(SchedViewFormTest, TheTickResendsOnlyAfterMoreThanFiveWholeMinutes)
{
    MakePluDatabase(File("shop.pld"), {1}, clock);
    AddLinelessScale(frame);
    CScheduleItem& item = AddItem("Sent", std::make_unique<CCompactDbOp>(), 1, File("shop.pld"));
    item.m_state = CScheduleItem::Done;
    // The item keeps unsent data for a lineless scale, which is what the tick tries to resend.
    item.m_unsentData.push_back(std::make_unique<CSchedSendData>(CScaleDef(1, 1), CSendDataLog(SendRecords, 1, 4, 4)));
    view.StartStop();
    struct Step {
        std::chrono::seconds after;
        bool resent;
    };
    // Each step counts from the last resend: 5:10 is 5 whole minutes.
    for (const Step step : {Step{std::chrono::seconds(310), false}, Step{std::chrono::seconds(50), true},
                            Step{std::chrono::seconds(359), false}}) {
        // Cleared before each tick, so each check sees only that tick's resend.
        frame.GetRun().scheduleModified = false;
        // 310 s is not enough, and 310 + 50 = 360 s is six whole minutes, so it resends. The count
        // then starts again, and 359 s is only five.
        clock.AdvanceWall(step.after);
        view.OnTimer();
        EXPECT_EQ(frame.GetRun().scheduleModified, step.resent) << step.after.count();
        EXPECT_EQ(timer.sets.back(), std::chrono::seconds(60));
    }
    // After the resend, the unsent entry is still in the item's list.
    EXPECT_EQ(item.m_unsentData.size(), 1u);
}

TEST_F(SchedViewFormTest, AddAsksAgainForANameAndDeleteSelectsTheRowThatTakesItsPlace)
{
    frame.SetLastDatabasePath("/d/main.pld");
    std::vector<std::string> names{"", "Night"};
    // The dialog runs twice: the empty first name brings message 61318 and the dialog again, and
    // then "Night" is accepted.
    const auto dialog = [&](CScheduleItem& item) {
        EXPECT_EQ(item.m_database, "/d/main.pld");
        EXPECT_EQ(item.m_state, CScheduleItem::Disabled);
        item.m_name = names.front();
        names.erase(names.begin());
        return true;
    };
    EXPECT_EQ(view.Add(dialog), 0u);
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{61318}));
    EXPECT_TRUE(frame.GetRun().scheduleModified);
    // A dialog that returns false adds nothing and gives no row.
    EXPECT_EQ(view.Add([](CScheduleItem&) { return false; }), std::nullopt);
    AddItem("Two", nullptr, 1, "");
    AddItem("Three", nullptr, 1, "");

    EXPECT_TRUE(view.Edit(1, [](CScheduleItem& item) {
        item.m_name = "Second";
        return true;
    }));
    // Row 7 does not exist, so the edit fails.
    EXPECT_FALSE(view.Edit(7, [](CScheduleItem&) { return true; }));

    // The queued No answers the first deletion's question: the row stays and its index 2 comes
    // back.
    prompt.QueueAnswer(MessageAnswer::No);
    EXPECT_EQ(view.Delete(2), 2u);
    EXPECT_EQ(view.Delete(2), 1u);  // the last row: the new last
    EXPECT_EQ(view.Delete(0), 0u);
    ASSERT_EQ(view.GetRows().size(), 1u);
    EXPECT_EQ(view.GetRows()[0].name, "Second");
    EXPECT_EQ(view.Delete(0), std::nullopt);  // the only row: none
    EXPECT_EQ(view.Delete(0), std::nullopt);
}

class SchedItemFormTest : public ScheduleSiteTest {
protected:
    // The item is added on the first call only and reused after that, so every form in a test
    // edits the same item.
    CScheduleItem& Item()
    {
        if (m_item == nullptr) m_item = &AddItem("Night", std::make_unique<CTextImport>(), 1, "/d/a.pld");
        return *m_item;
    }
    std::vector<int> picked;
    // The department chooser always picks "Dairy". The operation chooser records each code it is
    // asked for and makes an operation only for code 3; any other code acts as a cancelled pick.
    SchedItemForm::Choosers choosers{[](const std::string&) { return std::optional<std::string>("Dairy"); },
                                     [this](int code) -> std::unique_ptr<CSchedOp> {
                                         picked.push_back(code);
                                         if (code != 3) return nullptr;
                                         return CSchedOp::Create(code);
                                     }};

private:
    CScheduleItem* m_item = nullptr;
};

TEST_F(SchedItemFormTest, TheFlagsFollowEachOtherAndTheStatus)
{
    Item().m_state = CScheduleItem::Done;
    // One day, two hours and three minutes, which shows as "1:2:3".
    Item().m_interval.days = 1.0 + 2.0 / 24.0 + 3.0 / 1440.0;
    SchedItemForm form(Item(), frame, choosers);
    EXPECT_EQ(form.m_days + ":" + form.m_hours + ":" + form.m_minutes, "1:2:3");
    EXPECT_EQ(form.GetStatusText(), "Done");
    EXPECT_TRUE(form.IsResetEnabled());
    EXPECT_EQ(form.GetLogFileText(), "No file selected!");
    EXPECT_FALSE(form.HasDepartments());

    // With "delete when finished" on, the repeat box is disabled. Toggling repeat then turns that
    // flag off.
    form.ToggleDeleteWhenFinished();
    EXPECT_FALSE(form.IsRepeatCheckEnabled());
    form.ToggleRepeat();
    EXPECT_TRUE(form.m_repeat);
    EXPECT_FALSE(form.m_deleteWhenFinished);
    EXPECT_TRUE(form.AreRepeatControlsEnabled());

    form.ToggleEnabled();
    EXPECT_EQ(form.m_state, CScheduleItem::Disabled);
    form.ToggleEnabled();
    EXPECT_EQ(form.m_state, CScheduleItem::Waiting);
    EXPECT_FALSE(form.IsResetEnabled());

    // Reset asks for a new time when the date shown has passed.
    form.m_state = CScheduleItem::Failed;
    form.m_date = {2026, 3, 8};
    // The date 3/8 is before the current time, so Reset asks for a new time (message 61325) and
    // sets Waiting. With the date moved to 3/9, Reset returns false.
    EXPECT_TRUE(form.ResetStatus(At(2026, 3, 9, 10, 0)));
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{61325}));
    EXPECT_EQ(form.m_state, CScheduleItem::Waiting);
    form.m_date = {2026, 3, 9};
    EXPECT_FALSE(form.ResetStatus(At(2026, 3, 9, 10, 0)));

    prompt.QueueSaveName(std::string("/logs/night.txt"));
    form.ToggleLogErrors();
    EXPECT_EQ(form.GetLogFileText(), "/logs/night.txt");
    EXPECT_EQ(prompt.m_fileRequests.back().title, "Select Log File");
    EXPECT_EQ(prompt.m_fileRequests.back().fileName, "*.txt");
}

TEST_F(SchedItemFormTest, AnotherOperationDeletesTheSettingsOnlyAfterTheQuestion)
{
    SchedItemForm form(Item(), frame, choosers);
    EXPECT_TRUE(form.IsOperationSettingsEnabled());
    // Cancelling message 61320 keeps the text import's operation code 2.
    prompt.QueueAnswer(MessageAnswer::Cancel);
    EXPECT_FALSE(form.ChooseOperation(6));
    EXPECT_EQ(form.GetOperationCode(), 2);
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{61320}));

    EXPECT_TRUE(form.ChooseOperation(1));  // asked again, and OK
    EXPECT_EQ(form.GetOperationCode(), 1);
    EXPECT_FALSE(form.IsOperationSettingsEnabled());
    // Choosing code 1 again, and then 8 over 1, asks nothing, so message 61320 appears only twice.
    EXPECT_TRUE(form.ChooseOperation(1));
    EXPECT_TRUE(form.ChooseOperation(8));  // over code 1: nothing asked
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{61320, 61320}));
    EXPECT_EQ(form.GetOperationCode(), 8);
    EXPECT_EQ(form.GetDescription(), "Compare Scale vs. DB data");

    // The operation chooser is asked only for codes 4 and 3. Its null for 4 leaves code -1, and OK
    // then fails with message 61323.
    EXPECT_TRUE(form.ChooseOperation(4));  // the pick is cancelled: no operation
    EXPECT_EQ(form.GetOperationCode(), -1);
    EXPECT_FALSE(form.Accept());
    EXPECT_EQ(prompt.m_ids.back(), 61323u);
    EXPECT_TRUE(form.ChooseOperation(3));
    EXPECT_EQ(picked, (std::vector<int>{4, 3}));
    EXPECT_EQ(form.GetOperationCode(), 3);
    // The item keeps its own operation until OK.
    EXPECT_EQ(Item().GetOpType(), 2);
}

TEST_F(SchedItemFormTest, OkChecksTheRangesAndTakesEverythingOver)
{
    AddDepartment(2, "Dairy", "/d/dairy.pld");
    SchedItemForm form(Item(), frame, choosers);
    EXPECT_TRUE(form.HasDepartments());
    form.m_name = "Every two hours";
    form.m_date = {2026, 4, 1};
    form.m_time = {1899, 12, 30, 6, 30};
    form.m_windowStart = {1899, 12, 30, 6, 0};
    form.m_windowEnd = {1899, 12, 30, 20, 0};
    form.ToggleRepeat();
    form.ToggleEnabled();
    form.ChooseDepartment();
    EXPECT_EQ(form.GetDepartmentText(), "Dairy");
    // Hours run from 0 to 23, so 24 is refused with the message below and 2 is accepted.
    form.m_days = "0";
    form.m_hours = "24";
    form.m_minutes = "0";
    EXPECT_FALSE(form.Accept());
    EXPECT_EQ(prompt.m_texts.back(), "Please enter an integer between 0 and 23.");
    form.m_hours = "2";
    ASSERT_TRUE(form.Accept());
    form.ApplyTo(Item());
    EXPECT_EQ(Item().m_name, "Every two hours");
    EXPECT_EQ(Text(Item().m_nextRun), "04/01/2026 06:30:00");
    // Two hours make 2/24 of a day; the days and minutes are zero.
    EXPECT_EQ(Item().m_interval.days, 2.0 / 24.0);
    EXPECT_EQ(Text(Item().m_windowEnd), "12/30/1899 20:00:00");
    EXPECT_EQ(Item().m_repeat, 1);
    EXPECT_EQ(Item().m_enabled, 0);  // it was enabled; toggled off
    EXPECT_EQ(Item().m_databaseChoice, CScheduleItem::Department);
    EXPECT_EQ(Item().m_database, "Dairy");

    // A database file chosen, then the current database again. The chooser starts on the format of
    // the site's database (the last one used, main.pld), though new databases are SQLite files.
    SchedItemForm again(Item(), frame, choosers);
    prompt.QueueSaveName(std::string("/d/other.pld"));
    again.ChooseDatabaseFile();
    EXPECT_EQ(prompt.m_fileRequests.back().title, "Select Database File");
    EXPECT_EQ(prompt.m_fileRequests.back().defaultExtension, ".pld");
    EXPECT_EQ(prompt.m_fileRequests.back().fileName, "*.pld");
    EXPECT_EQ(again.GetDatabaseFileText(), "/d/other.pld");
    // Choosing a database file clears the department text.
    EXPECT_EQ(again.GetDepartmentText(), "");
    again.UseCurrentDatabase();
    EXPECT_EQ(again.m_databaseChoice, CScheduleItem::CurrentDatabase);
}

}  // namespace
}  // namespace varnel::test
