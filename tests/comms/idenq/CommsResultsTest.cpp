// What a link reports of its last operation: event-log result lines, the comms log, the PLU logs and
// the scale status lines.
#include "LinkTestData.h"
#include "MemoryLink.h"
#include "comms/dialogs/LinkMessages.h"
#include "comms/idenq/IdEnqMessages.h"
#include "platform/TextFormat.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace varnel::test {
namespace {

// Link "Deli" has scales 1 to 3 named S1 to S3, all added as job scales; the log files go to the
// temporary directory, and the clock's fixed time appears in the comms log dates.
class CommsResults : public ::testing::Test {
protected:
    void SetUp() override
    {
        link.m_name = "Deli";
        link.SetDocument(&document, LinkRoles::Of(frame));
        for (const std::uint16_t id : {1, 2, 3}) {
            link.m_scales.push_back(std::make_unique<CLinkScale>());
            link.m_scales.back()->m_scaleNo = id;
            link.m_scales.back()->m_name = "S" + std::to_string(id);
        }
        for (const auto& scale : link.m_scales) link.AddJobScale(scale.get());
        log.SendFailureLogFile = dir.File("failed.log");
        log.ImportErrorLogFile = dir.File("errors.log");
        log.ScaleStatusLogFile = dir.File("status.log");
    }
    CLinkScale& Scale(std::size_t index) { return *link.m_scales[index]; }
    // getline drops each '\n' and still returns a last line that has no newline after it; a '\r'
    // would stay at the end of its line.
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Declaration order matters: frame is built before document, and clock before line, link and
    // log, each of which is given it.
    TestMainFrame frame;
    LinkTestDocument document{frame};
    TempDir dir;
    FakeClock clock{DateTimeParts{2024, 3, 15, 10, 30, 0}};
    InMemoryLine line{clock};
    MemoryLink link{line};
    CAppEventLog log{clock};
};

TEST_F(CommsResults, NamesWithAndWithoutTheLinkAddress)
{
    EXPECT_EQ(link.FormatNameWithAddress("Scale 1"), "Scale 1");
    EXPECT_EQ(link.FormatNameWithAddress(std::nullopt), "");
    link.m_address = std::array<std::uint16_t, 4>{10, 0, 0, 5};
    // With an address the dotted form is added in parentheses after the name, and without a name
    // the address stands alone.
    EXPECT_EQ(link.FormatNameWithAddress("Scale 1"), "Scale 1 (10.0.0.5)");
    EXPECT_EQ(link.FormatNameWithAddress(std::nullopt), "10.0.0.5");
}

TEST_F(CommsResults, TheCommsErrorIsTheLinksOrTheFirstScaleErrorThatIsNotNoData)
{
    EXPECT_EQ(link.GetCommsError(), 0u);
    Scale(0).SetLastResult(CIdEnqLink::kMsgNoData);
    // NoData is not counted as an error, so with only S1 set the result is still 0.
    EXPECT_EQ(link.GetCommsError(), 0u);
    Scale(1).SetLastResult(kMsgCommsTimedOut);
    Scale(2).SetLastResult(kMsgCommsError);
    // The scales are checked in order, so S2's time-out is returned and S3's error is not.
    EXPECT_EQ(link.GetCommsError(), kMsgCommsTimedOut);
    EXPECT_FALSE(link.Terminate(kMsgLinkNotOpened));
    // Terminate with a non-zero code returns false, and the link's own error is then returned
    // ahead of every scale's.
    EXPECT_EQ(link.GetCommsError(), kMsgLinkNotOpened);
    EXPECT_TRUE(link.Terminate(0));
}

TEST_F(CommsResults, EventLogLinesPerScale)
{
    // S1 delivered everything, one record refused for a value that does not fit; S2 was cancelled
    // with nothing queued; S3 failed with two jobs left after one it delivered.
    Scale(0).SetRecordCounter(3);
    // A refused record adds to the not-sent count: S1 shows 3 sent and 1 not sent.
    Scale(0).CountRefusedRecords(1, "too wide");
    Scale(1).SetLastResult(kMsgCancelledByUser);
    Scale(2).SetLastResult(kMsgCommsTimedOut);
    Scale(2).SetRecordCounter(4);
    Scale(2).m_sendQueue.push_back(nullptr);
    Scale(2).m_sendQueue.push_back(std::make_unique<CSendDataLog>(SendRecords, 2, 1, 1));
    Scale(2).m_sendQueue.push_back(std::make_unique<CSendDataLog>(SendRecords, 2, 2, 2));
    // The null entry at index 0 is the job S3 delivered; the two jobs after it give the not-sent
    // count of 2, and cancelled S2 gets no count line.
    Scale(2).m_currentJobStart = 0;
    link.LogCommsResults(frame);
    const std::vector<std::pair<std::uint16_t, std::string>> expected{
        {EventContinuation, "  Scale [S1] : Comms operation completed successfully"},
        {EventContinuation, "   No. of data records sent succesfully: 3  No. of data records not sent: 1"},
        {EventContinuation, "  Scale [S2] : Comms error [Data transfer cancelled by user.]"},
        {EventContinuation, "  Scale [S3] : Comms error [Communication link to scales timed out.]"},
        {EventContinuation, "   No. of data records sent succesfully: 4  No. of data records not sent: 2"},
    };
    EXPECT_EQ(frame.m_events, expected);
}

TEST_F(CommsResults, TheLinksErrorStandsForEveryScaleAndAJobPastTheQueueCountsNothing)
{
    link.m_address = std::array<std::uint16_t, 4>{10, 0, 0, 5};
    // The link's error is reported for every scale, even S1 with a time-out of its own.
    link.SetCommsError(kMsgLinkNotOpened);
    Scale(0).SetLastResult(kMsgCommsTimedOut);
    Scale(1).m_sendQueue.push_back(std::make_unique<CSendDataLog>(SendRecords, 2, 1, 1));
    // S2's job start is past its one-job queue, so that job counts nothing.
    Scale(1).m_currentJobStart = 1;
    link.LogCommsResults(frame);
    const std::string error = "Comms error [Cannot open communication link!]";
    const std::string nothing = "   No. of data records sent succesfully: 0  No. of data records not sent: 0";
    const std::vector<std::pair<std::uint16_t, std::string>> expected{
        {EventContinuation, "  Scale [S1 (10.0.0.5)] : " + error},
        {EventContinuation, nothing},
        {EventContinuation, "  Scale [S2 (10.0.0.5)] : " + error},
        {EventContinuation, "  Scale [S3 (10.0.0.5)] : " + error},
        {EventContinuation, nothing},
    };
    EXPECT_EQ(frame.m_events, expected);
}

TEST_F(CommsResults, CommsLogCountsSentAndUnsentJobs)
{
    Scale(1).SetLastResult(kMsgCancelledByUser);
    Scale(2).m_sendQueue.push_back(nullptr);
    Scale(2).m_sendQueue.push_back(nullptr);
    Scale(2).m_sendQueue.push_back(std::make_unique<CSendDataLog>(SendRecords, 2, 1, 1));
    Scale(2).m_currentJobStart = 0;
    std::string out;
    link.WriteCommsLog(out, "Send", "PLU", 7, 5);
    const std::string date = "03/15/2024 10:30:00\t";
    // Each row is the date, then tab-separated fields 40, 40 and 15 wide for the strings and 15
    // wide for the numbers, ending in CRLF.
    const auto row = [&](int sent, int notSent) {
        return date + FormatText("%40s\t%40s\t%15s\t%15d\t%15d\t%15d\r\n", "Send", "PLU", "", 7, sent, notSent);
    };
    // S1: no job start, so all of the count; S2: cancelled; S3: two delivered, one left.
    EXPECT_EQ(out, row(5, 0) + row(0, 0) + row(2, 1));
}

TEST_F(CommsResults, UnsentPluJobsGoToTheSendFailureLogOnce)
{
    // Only 30 exists among PLUs 30 to 40, so S2's delete job adds a single line.
    for (const std::uint32_t plu : {10, 11, 12, 30}) document.m_database.AddPlu(plu, 1, 1);
    log.LogSendFailures = 1;
    Scale(0).m_sendQueue.push_back(std::make_unique<CSendDataLog>(SendRecords, 2, 10, 12));
    // Type 4 jobs are not PLU jobs, so this one adds no line even though PLU 30 exists.
    Scale(0).m_sendQueue.push_back(std::make_unique<CSendDataLog>(SendRecords, 4, 30, 30));  // not PLUs
    Scale(1).m_sendQueue.push_back(std::make_unique<CSendDataLog>(SendKeyDeletes, 2, 30, 40));
    link.LogUnsentPlus(log);
    // Each logged job is marked m_logged, so the second call adds nothing: the header and four PLU
    // lines.
    link.LogUnsentPlus(log);
    const std::vector<std::string> lines = Lines(ReadWholeFile(dir.File("failed.log")));
    ASSERT_EQ(lines.size(), 5u);  // the header and four PLUs
    for (const auto& [index, plu, scale] : {std::tuple{1, "10", "S1"}, {2, "11", "S1"}, {3, "12", "S1"}, {4, "30", "S2"}}) {
        EXPECT_NE(lines[index].find(plu), std::string::npos) << lines[index];
        EXPECT_NE(lines[index].find(scale), std::string::npos) << lines[index];
    }
    EXPECT_TRUE(Scale(0).m_sendQueue[1]->m_logged);
}

TEST_F(CommsResults, NothingIsLoggedWhileTheSendFailureLogIsOff)
{
    document.m_database.AddPlu(10, 1, 1);
    Scale(0).m_sendQueue.push_back(std::make_unique<CSendDataLog>(SendRecords, 2, 10, 10));
    // With the log off no file is made, and the job stays unmarked, so a later call could still
    // log it.
    link.LogUnsentPlus(log);
    EXPECT_FALSE(std::filesystem::exists(dir.File("failed.log")));
    EXPECT_FALSE(Scale(0).m_sendQueue[0]->m_logged);
}

TEST_F(CommsResults, ImportErrorLinesNameThePluOfEachUndeliveredSendJob)
{
    document.m_database.AddPlu(10, 1, 1);
    Scale(0).m_sendQueue.push_back(std::make_unique<CSendDataLog>(SendRecords, 2, 99, 99));  // before the job
    Scale(0).m_sendQueue.push_back(std::make_unique<CSendDataLog>(SendRecords, 2, 10, 20));
    Scale(0).m_sendQueue.push_back(std::make_unique<CSendDataLog>(SendKeyDeletes, 2, 10, 20));
    // The job start is 1, so the job at index 0 is skipped; of PLUs 10 to 20 only 10 exists, and
    // the key-delete job adds no line.
    Scale(0).m_currentJobStart = 1;
    std::string out;
    link.WritePluLogLines(log, out, {"import.txt", "shop.pld", frame.GetTextRules().chars});
    const std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("import.txt"), std::string::npos);
    EXPECT_NE(lines[0].find("Deli"), std::string::npos);
}

TEST_F(CommsResults, ScaleStatusLinesOnlyForSocketLinks)
{
    // With no address the link is not a socket link, and no status file is made.
    link.LogScaleStatus(log);
    EXPECT_FALSE(std::filesystem::exists(dir.File("status.log")));
    link.m_address = std::array<std::uint16_t, 4>{10, 0, 0, 5};
    Scale(1).SetOnline(true);
    link.LogScaleStatus(log);
    const std::vector<std::string> lines = Lines(ReadWholeFile(dir.File("status.log")));
    // After the two header lines, each scale's line follows in order, so S2 is at index 2 and S3
    // at index 3.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[2].find("|\t2|\tOnline "), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("|\t3|\tOffline"), std::string::npos) << lines[3];
}

}  // namespace
}  // namespace varnel::test
