#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace varnel {
namespace {

struct SwitchCase {
    const char* line;
    bool scheduler;
    bool run;
    bool minimised;
    const char* scheduleFile;
    const char* user;
    const char* password;
};

void PrintTo(const SwitchCase& c, std::ostream* out)
{
    *out << '"' << c.line << '"';
}

class ParseSwitchesTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(ParseSwitchesTest, ReadsTheLine)
{
    const SwitchCase& c = GetParam();
    const CommandLineSwitches switches = ParseSwitches(c.line);
    EXPECT_EQ(switches.schedulerMode, c.scheduler);
    EXPECT_EQ(switches.runSchedule, c.run);
    EXPECT_EQ(switches.startMinimised, c.minimised);
    EXPECT_EQ(switches.scheduleFile, c.scheduleFile);
    EXPECT_EQ(switches.user, c.user);
    EXPECT_EQ(switches.password, c.password);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseSwitchesTest,
    ::testing::Values(
        SwitchCase{"", false, false, false, "", "", ""},
        SwitchCase{"/S /R /I /home/u/My Schedules/day.sch", true, true, true, "/home/u/My Schedules/day.sch", "", ""},
        SwitchCase{"/S C:\\Sched\\day one.sch", true, false, false, "C:\\Sched\\day one.sch", "", ""},
        // A plain word takes the rest of the line: the switch after it is never seen.
        SwitchCase{"x.sch /S", false, false, false, "", "", ""},
        // A plain word before /S names no schedule.
        SwitchCase{"/R /Uann", false, true, false, "", "ann", ""},
        SwitchCase{"/U", false, false, false, "", "", ""},
        SwitchCase{"-u\"Ann Lee\" -p\"pass word\"", false, false, false, "", "Ann Lee", "pass word"},
        SwitchCase{"/Uann /Psecret", false, false, false, "", "ann", "secret"},
        SwitchCase{"/P\"unclosed pass", false, false, false, "", "", "unclosed pass"},
        // Letters that name no switch, and "--automation", are ignored here.
        SwitchCase{"/X --automation /s", true, false, false, "", "", ""},
        // Quotes around a plain word stay part of the file name.
        SwitchCase{"/S \"day.sch\"", true, false, false, "\"day.sch\"", "", ""},
        // A 17th word is ignored even when it is a switch.
        SwitchCase{"/a /a /a /a /a /a /a /a /a /a /a /a /a /a /a /a /S", false, false, false, "", "", ""},
        SwitchCase{"/a /a /a /a /a /a /a /a /a /a /a /a /a /a /a /S", true, false, false, "", "", ""}));

TEST(GetFirstArgumentTest, QuotedOrUpToABlank)
{
    EXPECT_EQ(GetFirstArgument("ann lee"), "ann");
    EXPECT_EQ(GetFirstArgument("\"ann lee\" rest"), "ann lee");
    EXPECT_EQ(GetFirstArgument("\"ann"), "ann");
    EXPECT_EQ(GetFirstArgument(""), "");
}

StartOptions OptionsOf(std::vector<std::string> words, const char* environmentPassword = nullptr)
{
    return ReadStartOptions(words, environmentPassword);
}

TEST(StartOptionsTest, ShellWordsKeepTheirBlanks)
{
    // The shell took the quotes away: a switch's argument with a blank gets them back.
    const StartOptions options = OptionsOf({"/S", "/R", "/home/u/My Schedules/day.sch"});
    EXPECT_EQ(options.mode, RunMode::Scheduler);
    EXPECT_EQ(options.switches.scheduleFile, "/home/u/My Schedules/day.sch");
    EXPECT_EQ(OptionsOf({"/Uann lee", "/Pa b"}).switches.user, "ann lee");
    EXPECT_EQ(OptionsOf({"/Uann lee", "/Pa b"}).switches.password, "a b");
}

TEST(StartOptionsTest, RunModeAndDocument)
{
    EXPECT_EQ(OptionsOf({}).mode, RunMode::Normal);
    EXPECT_EQ(OptionsOf({"/home/u/Shop.pld"}).documentFile, "/home/u/Shop.pld");
    EXPECT_EQ(OptionsOf({"/Uann", "Shop.pld"}).documentFile, "Shop.pld");
    const StartOptions automation = OptionsOf({"--automation", "/S", "Shop.pld"});
    EXPECT_EQ(automation.mode, RunMode::Automation);
    EXPECT_EQ(automation.documentFile, "");
    EXPECT_EQ(OptionsOf({"/S", "day.sch"}).documentFile, "");
}

TEST(StartOptionsTest, StartMinimisedOnlyWhenTheScheduleRunsAtOnce)
{
    EXPECT_FALSE(OptionsOf({"/S", "/I"}).switches.startMinimised);
    EXPECT_TRUE(OptionsOf({"/S", "/R", "/I"}).switches.startMinimised);
    // In normal mode the flag stays set; only scheduler mode reads it.
    EXPECT_TRUE(OptionsOf({"/I"}).switches.startMinimised);
}

TEST(StartOptionsTest, PasswordFromTheEnvironmentUnlessTheSwitchGivesOne)
{
    EXPECT_EQ(OptionsOf({"/Uann"}, "hidden").switches.password, "hidden");
    EXPECT_EQ(OptionsOf({"/Uann", "/Pshown"}, "hidden").switches.password, "shown");
    EXPECT_EQ(OptionsOf({"/Uann"}).switches.password, "");
}

// The program leaves the directory it was started in for its site: the files its words name are
// taken from where the user named them; an absolute name, or none, stays as it is.
TEST(StartOptionsTest, FilesNamedOnTheCommandLineAreTakenFromTheStartDirectory)
{
    const struct {
        std::vector<std::string> words;
        const char* documentFile;
        const char* scheduleFile;
    } cases[] = {
        {{"Shop.pld"}, "/home/u/Shop.pld", ""},
        {{"/Uann", "../stores/Shop.pld"}, "/home/u/../stores/Shop.pld", ""},
        {{"/srv/Shop.pld"}, "/srv/Shop.pld", ""},
        {{"/S", "/R", "nights/day.sch"}, "", "/home/u/nights/day.sch"},
        {{"/S", "/srv/day.sch"}, "", "/srv/day.sch"},
        {{"/S"}, "", ""},
        {{}, "", ""},
    };
    for (const auto& c : cases) {
        const StartOptions options = WithFilesFrom(OptionsOf(c.words), "/home/u");
        EXPECT_EQ(options.documentFile, c.documentFile) << testing::PrintToString(c.words);
        EXPECT_EQ(options.switches.scheduleFile, c.scheduleFile) << testing::PrintToString(c.words);
    }
}

}  // namespace
}  // namespace varnel
