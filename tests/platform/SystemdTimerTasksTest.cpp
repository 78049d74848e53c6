// Timed tasks as systemd user timers: unit names, the units written (checked by systemd-analyze
// itself), what they read back as, the systemctl calls, and the site without a user manager.
#include "platform/TaskScheduler.h"

#include "platform/ProgramRunner.h"
#include "support/RecordingProgramRunner.h"
#include "support/TempDir.h"
#include "support/ViewerPrograms.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace varnel {
namespace {

using test::RecordingProgramRunner;

// Each unit name is "varnel-" plus the task name escaped byte by byte, as the cases show: "/"
// becomes "-", a space, "%", "-", quotes and backslashes become lowercase \xNN, and so does each
// byte of a multibyte character. A "." is kept inside the name but escaped at its start.
TEST(SystemdTimerTasks, UnitNamesAreEscapedAsSystemdEscapesThem)
{
    const struct {
        const char* task;
        const char* unit;
    } cases[] = {
        {"Spring", "varnel-Spring"},
        {"Spring Sale/50% -off.x_End", "varnel-Spring\\x20Sale-50\\x25\\x20\\x2doff.x_End"},
        {".hidden", "varnel-\\x2ehidden"},
        {"a\\b\"c'", "varnel-a\\x5cb\\x22c\\x27"},
        {"\xC3\x9Cn", "varnel-\\xc3\\x9cn"},
    };
    // Streaming the task name makes a failure name its case.
    for (const auto& c : cases) EXPECT_EQ(SystemdTimerTasks::UnitName(c.task), c.unit) << c.task;
}

// Units are written into a temporary directory, and programs are recorded rather than run. The
// tests that run real systemd programs reinstall this recorder with SetProgramRunner(&runner)
// afterwards.
class TimerTasks : public ::testing::Test {
protected:
    TimerTasks()
    {
        spec.program = "/bin/true";
        // The last argument holds quotes, "%", "$HOME", a backslash escape and single quotes, all
        // of which unit syntax would otherwise interpret; reading the task back must give them
        // unchanged.
        spec.arguments = {"--sale", "/site/My Shop.pld", "1", "Spring \"50%\" $HOME \\x20 'quoted'"};
        spec.workingDirectory = dir.File("site 100%");
        spec.comment = "This task is generated automatically by Varnel. Please do not delete.";
        spec.calendar = "Mon,Fri *-*-* 08:00:00";
    }

    // Joins each recorded program with its arguments, so {"systemctl", {"--user",
    // "daemon-reload"}} becomes "systemctl --user daemon-reload". It lists every program run, not
    // only systemctl.
    std::vector<std::string> Systemctl() const
    {
        std::vector<std::string> calls;
        for (const auto& ran : runner.m_ran) {
            std::string call = ran.program;
            for (const std::string& word : ran.arguments) call += " " + word;
            calls.push_back(call);
        }
        return calls;
    }

    test::TempDir dir;
    std::string units = dir.File("config/systemd/user");
    // Members are initialised in declaration order, so dir and units must stay above tasks, which
    // uses them.
    SystemdTimerTasks tasks{RealFileSystem(), units};
    TaskSpec spec;
    RecordingProgramRunner runner;
};

TEST_F(TimerTasks, TaskIsWrittenLoadedReadBackAndDeleted)
{
    const std::string name = "Spring \"50%\"/x";
    ASSERT_TRUE(tasks.CreateTask(name, spec));
    const std::string unit = SystemdTimerTasks::UnitName(name);
    // Creating a task reloads the user manager and then enables and starts the timer, in that
    // order.
    EXPECT_EQ(Systemctl(), (std::vector<std::string>{"systemctl --user daemon-reload",
                                                     "systemctl --user enable --now " + unit + ".timer"}));
    EXPECT_TRUE(tasks.TaskExists(name));
    // A name that is only a prefix of the task's name finds nothing.
    EXPECT_FALSE(tasks.TaskExists("Spring"));
    const auto read = tasks.GetTaskInfo(name);
    ASSERT_TRUE(read) << read.GetError().message;
    // The whole spec comes back equal, arguments and working directory included.
    EXPECT_EQ(*read, spec);

    // Made again: the same units, updated in place.
    spec.calendar = "*-*-* 09:30:00";
    ASSERT_TRUE(tasks.CreateTask(name, spec));
    EXPECT_EQ(tasks.GetTaskInfo(name)->calendar, "*-*-* 09:30:00");
    // Creating again rewrites the two units, timer and service, rather than adding files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(units), {}), 2);

    // Cleared so that front() is the first call made by the delete.
    runner.m_ran.clear();
    ASSERT_TRUE(tasks.DeleteTask(name));
    EXPECT_FALSE(std::filesystem::exists(tasks.TimerPath(name)));
    EXPECT_FALSE(std::filesystem::exists(tasks.ServicePath(name)));
    EXPECT_EQ(Systemctl().front(), "systemctl --user disable --now " + unit + ".timer");
    // A second delete fails because the units are gone.
    EXPECT_FALSE(tasks.DeleteTask(name));
}

// The units as systemd reads them, offline: a private runtime directory, the test's config home.
TEST_F(TimerTasks, SystemdAcceptsTheUnits)
{
    ASSERT_TRUE(tasks.CreateTask("Spring \"50%\"", spec));
    // Without a recorder, RunProgram starts the real systemd-analyze.
    SetProgramRunner(nullptr);
    const std::string runtime = dir.File("runtime");
    std::filesystem::create_directories(runtime);
    // owner_all leaves no rights to group or others.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const test::ScopedEnvironment environment{{"XDG_RUNTIME_DIR", runtime}, {"XDG_CONFIG_HOME", dir.File("config")}};
    const auto verified = RunProgram(units, "systemd-analyze",
                                     {"verify", "--user", tasks.TimerPath("Spring \"50%\""),
                                      tasks.ServicePath("Spring \"50%\"")});
    // Restored before the assertions, because a failing ASSERT returns and would leave the real
    // runner installed.
    SetProgramRunner(&runner);
    ASSERT_TRUE(verified) << verified.GetError().message;
    EXPECT_EQ(*verified, 0);
}

// Every systemctl call fails here, the show-environment probe included, so no manager is seen: the
// delete then succeeds by removing the units.
TEST_F(TimerTasks, WithoutAUserManagerTheUnitsStayWrittenAndCreationFails)
{
    runner.m_answer = [](const std::string& program, const std::vector<std::string>&) {
        return program == "systemctl" ? 1 : 0;
    };
    EXPECT_FALSE(tasks.CreateTask("Spring", spec));
    EXPECT_TRUE(tasks.TaskExists("Spring"));
    EXPECT_TRUE(tasks.DeleteTask("Spring"));
    EXPECT_FALSE(tasks.TaskExists("Spring"));
}

// A timer that a running user manager could not stop would go on running: its units stay and the delete
// fails. Without a manager the units are all there is; a reload that fails after the stop loses nothing.
TEST_F(TimerTasks, DeleteKeepsTheUnitsOfATimerARunningManagerCouldNotStop)
{
    const struct {
        const char* failing;  // the systemctl command that fails
        bool managerRuns;
        bool deleted;
    } cases[] = {
        {"disable", true, false},
        {"disable", false, true},
        {"daemon-reload", true, true},
    };
    for (const auto& c : cases) {
        // Cleared so that each round's CreateTask succeeds and rewrites the units an earlier round
        // deleted.
        runner.m_answer = nullptr;
        ASSERT_TRUE(tasks.CreateTask("Spring", spec));
        runner.m_answer = [&c](const std::string&, const std::vector<std::string>& words) {
            // words.at(1) is the command after "--user"; show-environment is the probe for a
            // running manager.
            if (words.at(1) == "show-environment") return c.managerRuns ? 0 : 1;
            return words.at(1) == c.failing ? 1 : 0;
        };
        const Result<void> deleted = tasks.DeleteTask("Spring");
        EXPECT_EQ(static_cast<bool>(deleted), c.deleted) << c.failing << c.managerRuns;
        EXPECT_EQ(tasks.TaskExists("Spring"), !c.deleted) << c.failing << c.managerRuns;
        EXPECT_EQ(std::filesystem::exists(tasks.ServicePath("Spring")), !c.deleted) << c.failing << c.managerRuns;
        if (!deleted)
            EXPECT_EQ(deleted.GetError().message, "the timer \"varnel-Spring.timer\" could not be stopped "
                                                  "(systemctl --user disable failed)");
    }
}

// Each refusal comes before any program runs or any unit is written.
TEST_F(TimerTasks, WhatCannotBeAUnitIsRefused)
{
    TaskSpec newline = spec;
    newline.arguments.back() = "two\nlines";
    TaskSpec relative = spec;
    relative.program = "vrnctl";
    EXPECT_FALSE(tasks.CreateTask("Spring", newline));
    EXPECT_FALSE(tasks.CreateTask("Spring", relative));
    EXPECT_FALSE(tasks.CreateTask("", spec));
    EXPECT_FALSE(tasks.CreateTask("a\nb", spec));
    EXPECT_TRUE(runner.m_ran.empty());
    EXPECT_FALSE(tasks.TaskExists("Spring"));
}

TEST_F(TimerTasks, EditGivesANewCalendarOnlyWhenSystemdReadsIt)
{
    ASSERT_TRUE(tasks.CreateTask("Spring", spec));
    // The real systemd-analyze judges these calendars.
    SetProgramRunner(nullptr);
    const bool good = tasks.IsCalendarValid("Sat *-*-* 10:00:00");
    const bool bad = tasks.IsCalendarValid("every other tuesday");
    SetProgramRunner(&runner);
    EXPECT_TRUE(good);
    EXPECT_FALSE(bad);
    EXPECT_FALSE(tasks.IsCalendarValid("a\nb"));

    // Only systemd-analyze fails, and only for "never", so refusing that edit is the calendar
    // check's doing.
    runner.m_answer = [](const std::string& program, const std::vector<std::string>& words) {
        return program == "systemd-analyze" && words.back() == "never" ? 1 : 0;
    };
    EXPECT_FALSE(tasks.EditTask("Spring", "never"));
    // A refused edit leaves the old calendar in place.
    EXPECT_EQ(tasks.GetTaskInfo("Spring")->calendar, spec.calendar);
    ASSERT_TRUE(tasks.EditTask("Spring", "Sat *-*-* 10:00:00"));
    EXPECT_EQ(tasks.GetTaskInfo("Spring")->calendar, "Sat *-*-* 10:00:00");
    EXPECT_FALSE(tasks.EditTask("Summer", "Sat *-*-* 10:00:00"));
}

TEST(ProgramRunner, RunWaitsForTheExitStatus)
{
    EXPECT_EQ(*RunProgram("/", "sh", {"-c", "exit 3"}), 3);
    EXPECT_EQ(*RunProgram("/", "true"), 0);
    EXPECT_FALSE(RunProgram("/", "no-such-program-of-varnel"));
    // The shell kills itself with a signal, so there is no exit status to give.
    EXPECT_FALSE(RunProgram("/", "sh", {"-c", "kill -9 $$"}));
}

// Only where the user's systemd manager runs (never on CI): the timer really starts and goes.
TEST(SystemdUserManager, TimerIsEnabledAndRemoved)
{
    const auto listed = RunProgram("/", "systemctl", {"--user", "show-environment"});
    if (!listed || *listed != 0) GTEST_SKIP() << "no systemd user manager runs here";
    SystemdTimerTasks tasks(RealFileSystem(), SystemdTimerTasks::DefaultUnitDirectory());
    // The process id keeps concurrent runs from sharing a unit.
    const std::string name = "Varnel test " + std::to_string(::getpid());
    // A calendar far in the future keeps the timer from firing during the test.
    TaskSpec spec{"/bin/true", {}, "/", "Varnel's test timer", "2099-01-01 00:00:00"};
    ASSERT_TRUE(tasks.CreateTask(name, spec));
    // With --quiet, is-enabled answers through its exit status alone: 0 means enabled.
    EXPECT_EQ(*RunProgram("/", "systemctl", {"--user", "is-enabled", "--quiet", SystemdTimerTasks::UnitName(name) + ".timer"}), 0);
    EXPECT_TRUE(tasks.DeleteTask(name));
    EXPECT_FALSE(tasks.TaskExists(name));
}

}  // namespace
}  // namespace varnel
