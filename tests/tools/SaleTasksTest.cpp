// A sale's timers: their calendars by schedule, their command, making them again in place, custom
// calendars asked of the user, failures, and deleting both timers each on its own.
#include "tools/SaleTasks.h"

#include "platform/LocalTime.h"
#include "support/FakeClock.h"
#include "support/RecordingProgramRunner.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace varnel {
namespace {

// Builds a valid date at a whole minute, with seconds fixed at 0; it dereferences PartsToOleDate's
// result, so the parts given must convert.
COleDateTime At(int year, int month, int day, int hour, int minute)
{
    return {*PartsToOleDate({year, month, day, hour, minute, 0}), DateTimeStatus::Valid};
}

// Type 0 pins one date and time, type 1 repeats daily whatever the weekday flags say, and type 2
// repeats on the flagged weekdays. A weekly schedule with no day flagged, type 3, and a null date
// all give no calendar.
TEST(SaleCalendar, FollowsTheScheduleType)
{
    // Flags run Sunday first: index 1 is Monday and index 5 is Friday, as the "Mon,Fri" result
    // shows; {1,0,0,0,0,0,1} gives "Sun,Sat".
    const WeekdayFlags mondayFriday{0, 1, 0, 0, 0, 1, 0};
    const COleDateTime at = At(2024, 6, 1, 8, 5);
    EXPECT_EQ(SaleCalendar(0, at, {}), "2024-06-01 08:05:00");
    EXPECT_EQ(SaleCalendar(1, at, mondayFriday), "*-*-* 08:05:00");
    EXPECT_EQ(SaleCalendar(2, at, mondayFriday), "Mon,Fri *-*-* 08:05:00");
    EXPECT_EQ(SaleCalendar(2, at, {1, 0, 0, 0, 0, 0, 1}), "Sun,Sat *-*-* 08:05:00");
    EXPECT_EQ(SaleCalendar(2, at, {}), std::nullopt);
    EXPECT_EQ(SaleCalendar(3, at, {}), std::nullopt);
    EXPECT_EQ(SaleCalendar(0, COleDateTime{0.0, DateTimeStatus::Null}, {}), std::nullopt);
}

// The start and end weekday flags differ so the two timers' calendars can be told apart. The
// prompt callback records each task and the calendar it was offered, then returns `answer`; an
// empty answer is the cancel case.
class SaleTasks : public ::testing::Test {
protected:
    SaleTasks()
    {
        sale.m_name = "Spring 50%";
        sale.m_start = At(2024, 6, 3, 8, 0);
        sale.m_end = At(2024, 6, 7, 20, 30);
        sale.m_startDays = {0, 1, 0, 0, 0, 1, 0};
        sale.m_endDays = {0, 0, 0, 0, 0, 1, 0};
    }

    MessageId Create() { return CreateSaleTasks(site, sale).result; }
    std::string Calendar(const std::string& task) { return timers.GetTaskInfo(task)->calendar; }

    test::TempDir dir;
    test::RecordingProgramRunner runner;
    // At 09:15 on 2024-06-01: the date is the "today" a weekly timer's start is read back as, and
    // the whole time is the calendar first offered for a custom schedule.
    test::FakeClock clock{DateTimeParts{2024, 6, 1, 9, 15, 0}};
    SystemdTimerTasks timers{RealFileSystem(), dir.File("units")};
    std::vector<std::pair<std::string, std::string>> asked;
    std::optional<std::string> answer;
    SaleTaskSite site{timers,
                      clock,
                      "/opt/varnel/vrnctl",
                      "/home/shop/site",
                      "/home/shop/site/Shop.pld",
                      [this](const std::string& task, const std::string& current) {
                          asked.emplace_back(task, current);
                          return answer;
                      }};
    CSaleWizSale sale;
};

TEST_F(SaleTasks, WeeklySaleGetsTwoTimersThatRunItsCommandAndAreUpdatedInPlace)
{
    sale.m_scheduleType = 2;
    ASSERT_EQ(Create(), 0U);
    EXPECT_EQ(Calendar("Spring 50%"), "Mon,Fri *-*-* 08:00:00");
    EXPECT_EQ(Calendar("Spring 50%_End"), "Fri *-*-* 20:30:00");
    const TaskSpec start = *timers.GetTaskInfo("Spring 50%");
    EXPECT_EQ(start.program, "/opt/varnel/vrnctl");
    // The end timer, named by the sale name plus "_End", runs the same command; only the third
    // argument differs ("0" rather than "1").
    EXPECT_EQ(start.arguments, (std::vector<std::string>{"--sale", "/home/shop/site/Shop.pld", "1", "Spring 50%"}));
    EXPECT_EQ(start.workingDirectory, "/home/shop/site");
    EXPECT_EQ(start.comment, kSaleTaskComment);
    EXPECT_EQ(timers.GetTaskInfo("Spring 50%_End")->arguments[2], "0");
    // Read back: a weekly timer starts today at its time.
    EXPECT_EQ(FormatDateTime(*OleDateToParts(sale.m_start.value)), "06/01/2024 08:00:00");
    EXPECT_TRUE(asked.empty());

    // A one-off schedule keeps its own date when read back (06/03), unlike the weekly one, which
    // was moved to the clock's day.
    sale.m_scheduleType = 0;
    sale.m_start = At(2024, 6, 3, 7, 0);
    ASSERT_EQ(Create(), 0U);
    EXPECT_EQ(Calendar("Spring 50%"), "2024-06-03 07:00:00");
    // Four entries after two Create calls show that the timers were remade in place rather than
    // added beside the old ones.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("units")), {}), 4);
    EXPECT_EQ(FormatDateTime(*OleDateToParts(sale.m_start.value)), "06/03/2024 07:00:00");
}

TEST_F(SaleTasks, CustomScheduleAsksForEachCalendar)
{
    sale.m_scheduleType = 3;
    answer = "Sat *-*-* 07:00:00";
    ASSERT_EQ(Create(), 0U);
    ASSERT_EQ(asked.size(), 2U);
    // No custom calendar existed yet, so the prompt is offered the clock's current time as the
    // start timer's calendar.
    EXPECT_EQ(asked[0], std::pair(std::string("Spring 50%"), std::string("2024-06-01 09:15:00")));
    EXPECT_EQ(asked[1].first, "Spring 50%_End");
    EXPECT_EQ(Calendar("Spring 50%"), "Sat *-*-* 07:00:00");

    // Cancelled: the timers keep what they have.
    answer.reset();
    asked.clear();
    ASSERT_EQ(Create(), 0U);
    // On cancel the prompt is offered the calendar each timer already has, and Create still
    // answers 0.
    EXPECT_EQ(asked[0].second, "Sat *-*-* 07:00:00");
    EXPECT_EQ(Calendar("Spring 50%_End"), "Sat *-*-* 07:00:00");
}

TEST_F(SaleTasks, FailuresAre31494)
{
    sale.m_scheduleType = 2;
    // A weekly schedule with no start day has no calendar, so creating fails before any timer is
    // written.
    sale.m_startDays = {};
    EXPECT_EQ(Create(), kMsgSaleTasksFailed);
    // A weekday is restored so that the runner's exit status is the only failure left.
    sale.m_startDays = {0, 1, 0, 0, 0, 0, 0};
    runner.m_exitStatus = 1;  // no user manager
    EXPECT_EQ(Create(), kMsgSaleTasksFailed);
}

// A sale whose start timer is gone (it was started by hand) still loses its end timer.
TEST_F(SaleTasks, DeleteRemovesBothTimersEachOnItsOwn)
{
    ASSERT_EQ(Create(), 0U);
    // The start timer is removed by hand first, leaving only "_End" for DeleteSaleTasks to find.
    ASSERT_TRUE(timers.DeleteTask("Spring 50%"));
    EXPECT_TRUE(DeleteSaleTasks(timers, "Spring 50%"));
    EXPECT_FALSE(timers.TaskExists("Spring 50%_End"));
    // A sale that never had timers also reports success.
    EXPECT_TRUE(DeleteSaleTasks(timers, "Never made"));
}

}  // namespace
}  // namespace varnel
