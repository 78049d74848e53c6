// The event log viewer: which lines it shows, the view file and the text viewer.
#include "settings/AppEventLog.h"
#include "settings/LogView.h"
#include "settings/LogViewRangeForm.h"
#include "support/FakeClock.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingTextViewer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace varnel::test {
namespace {

// The optional date is dereferenced directly, so only real days of March 2024 may be passed.
// At(11, 9) is 09:00 on 11 March, which is exactly the stamp of kImport.
double At(int day, int hour) { return *PartsToOleDate(DateTimeParts{2024, 3, day, hour, 0, 0}); }

// Each entry is a header line holding a date, '|' and a code letter, followed by lines with no
// date. The expected results keep or drop each entry whole, continuation lines included.
const std::string kAdded = "03/10/2024 09:00:00|A : Added PLU No. 1\r\n| Op: <User edit>\r\n";
const std::string kImport = "03/11/2024 09:00:00|I Text file import completed\r\n| 3 records imported\r\n";
const std::string kPrice = "03/12/2024 09:00:00|P price\r\n";
// The blank line and the undated line after the G header stay part of that entry.
const std::string kGeneral = "03/13/2024 09:00:00|G general\r\n\r\nlink log\r\n";
// No case expects the leading undated line, so SelectLogLines drops any text before the first
// dated header. ViewWholeLog copies that line as well.
const std::string kLog = "before any date\r\n" + kAdded + kImport + kPrice + kGeneral;

TEST(LogViewTest, TheContentAndRangeChooseWholeRuns)
{
    struct Case {
        int content;
        double from, to;
        std::string shown;
    };
    // Content kinds group code letters: the user-edits case keeps both the A entry and the P
    // entry. No entry is dated on day 14 or later, and a content value of 7 selects nothing, so
    // both of those cases give an empty string.
    const Case cases[] = {
        {LogContentAll, At(1, 0), At(31, 0), kAdded + kImport + kPrice + kGeneral},
        {LogContentUserEdits, At(1, 0), At(31, 0), kAdded + kPrice},
        {LogContentImports, At(1, 0), At(31, 0), kImport},
        {LogContentPriceChanges, At(1, 0), At(31, 0), kPrice},
        {LogContentGeneral, At(1, 0), At(31, 0), kGeneral},
        {LogContentAll, At(11, 9), At(12, 9), kImport + kPrice},  // both ends inclusive
        {LogContentAll, At(14, 0), At(31, 0), ""},
        {7, At(1, 0), At(31, 0), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(SelectLogLines(kLog, c.from, c.to, c.content), c.shown);
    }
}

class LogViewerTest : public ::testing::Test {
protected:
    // m_clock is declared before m_log, so it is built first and already holds 12 March 2024 15:00
    // when the log takes it. That day is today for every view call.
    LogViewerTest() : m_log(m_clock)
    {
        // The view file is written beside this path, so the path must be set before any view call.
        m_log.LogFile = m_dir.File("events.elg");
        m_log.KeepDays = 30;
    }

    TempDir m_dir;
    FakeClock m_clock{DateTimeParts{2024, 3, 12, 15, 0, 0}};
    CAppEventLog m_log;
    RecordingPrompt m_prompt;
    RecordingTextViewer m_viewer;
};

// On the fake clock today is 12 March, so only the 09:00 price entry of that day is written. The
// view file then goes to the viewer and no message is raised.
TEST_F(LogViewerTest, TheExtractIsWrittenBesideTheLogAndShown)
{
    WriteWholeFile(m_log.LogFile, kLog);
    m_log.ViewTodaysLog(LogContentPriceChanges, CharRule{});
    const std::string viewFile = m_dir.File("LOGVIEW.TXT");
    EXPECT_EQ(m_log.GetViewFilePath(CharRule{}), viewFile);
    EXPECT_EQ(ReadWholeFile(viewFile), kPrice);
    EXPECT_EQ(m_viewer.m_shown, std::vector<std::string>{viewFile});
    EXPECT_TRUE(m_prompt.m_ids.empty());

    // The whole log, undated first line included, is copied byte for byte over the same view file,
    // and the viewer is called a second time.
    m_log.ViewWholeLog(CharRule{});
    EXPECT_EQ(ReadWholeFile(viewFile), kLog);
    EXPECT_EQ(m_viewer.m_shown.size(), 2u);
}

TEST_F(LogViewerTest, NothingToShowOrNoLogIsAMessageAndNoViewer)
{
    // Logging is on, so a missing file counts as an open failure rather than as logging never
    // having been on.
    m_log.LoggingOn = 1;
    WriteWholeFile(m_log.LogFile, kLog);
    // No import entry is stamped 12 March, so this call raises the first, distinct message and
    // shows nothing.
    m_log.ViewTodaysLog(LogContentImports, CharRule{});
    (void)RealFileSystem().Remove(m_log.LogFile);
    // With the file removed, the range view and the whole view both raise the same open-failure
    // message.
    m_log.ViewLog(At(1, 0), At(31, 0), LogContentAll, CharRule{});
    m_log.ViewWholeLog(CharRule{});
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61407, 61216, 61216}));
    EXPECT_TRUE(m_viewer.m_shown.empty());
}

// Logging never turned on leaves no log: each viewer says so and where to turn it on, rather than that a
// file failed to open. Logging on with no file yet is still that error, and a log kept from before
// logging went off still shows.
TEST_F(LogViewerTest, NoLogWithLoggingOffSaysWhereToTurnLoggingOn)
{
    struct Case {
        std::uint16_t loggingOn;
        std::string logFile;
        MessageId said;
    };
    const Case cases[] = {
        {0, m_dir.File("events.elg"), 90601},
        {0, "", 90601},  // a fresh site names no log file
        {1, m_dir.File("events.elg"), 61216},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logFile + (c.loggingOn != 0 ? " on" : " off"));
        // Cleared for each case, so each case sees exactly one message from each of the three
        // viewers.
        m_prompt.m_ids.clear();
        m_log.LoggingOn = c.loggingOn;
        // The last case leaves LogFile at events.elg, which is the path written after the loop.
        m_log.LogFile = c.logFile;
        m_log.ViewWholeLog(CharRule{});
        m_log.ViewTodaysLog(LogContentPriceChanges, CharRule{});
        m_log.ViewLog(At(1, 0), At(31, 0), LogContentAll, CharRule{});
        EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>(3, c.said));
    }
    EXPECT_TRUE(m_viewer.m_shown.empty());
    // Only the ids are cleared between cases, so front() is the text raised by the first viewer
    // call of the first case, with logging off.
    EXPECT_EQ(m_prompt.m_texts.front(), "No log has been written yet, because logging is off.\nTo turn it on, choose "
                                        "Setup > Options and check \"Enable logging\" on the Log tab.");

    m_prompt.m_ids.clear();
    m_log.LoggingOn = 0;
    // Logging stays off but the file now exists, and the view succeeds. The logging-off message
    // therefore depends on the file being missing as well as on the flag.
    WriteWholeFile(m_dir.File("events.elg"), kLog);
    m_log.ViewWholeLog(CharRule{});
    EXPECT_TRUE(m_prompt.m_ids.empty());
    EXPECT_EQ(m_viewer.m_shown.size(), 1u);
}

TEST_F(LogViewerTest, TheRangeFormCoversWholeDays)
{
    // The form starts with all content and a range of whole days that ends at 23:59:59 today.
    LogViewRangeForm form(m_clock, m_log.KeepDays);
    EXPECT_EQ(form.GetContent(), LogContentAll);
    EXPECT_EQ(form.ViewFrom(), *PartsToOleDate(DateTimeParts{2024, 2, 4, 0, 0, 0}));  // 37 days back
    EXPECT_EQ(form.ViewTo(), *PartsToOleDate(DateTimeParts{2024, 3, 12, 23, 59, 59}));
    form.LastSevenDays();
    // Seven days back from 12 March is 5 March, starting at midnight.
    EXPECT_EQ(form.ViewFrom(), *PartsToOleDate(DateTimeParts{2024, 3, 5, 0, 0, 0}));
    form.TodayOnly();
    // Today only spans 12 March from 00:00:00 to 23:59:59.
    EXPECT_EQ(form.ViewFrom(), *PartsToOleDate(DateTimeParts{2024, 3, 12, 0, 0, 0}));
    EXPECT_EQ(form.ViewTo(), *PartsToOleDate(DateTimeParts{2024, 3, 12, 23, 59, 59}));
}

}  // namespace
}  // namespace varnel::test
