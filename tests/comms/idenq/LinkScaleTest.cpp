// A scale's queue operations, settings copy, setup listing and compare result file, and the link's
// operations on its scales' queues.
#include "LinkTestData.h"
#include "MemoryLink.h"
#include "comms/idenq/LinkScale.h"
#include "platform/LocalTime.h"
#include "support/TempDir.h"
#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

namespace varnel::test {
namespace {

// A job over the single key `first` with a valid queued time; merging orders jobs by that time.
std::unique_ptr<CSendDataLog> Job(std::uint32_t first, double queued = 45000.0, std::uint32_t kind = SendRecords)
{
    auto job = std::make_unique<CSendDataLog>(kind, 2, first, first);
    job->m_queued = {queued, DateTimeStatus::Valid};
    return job;
}

std::vector<std::uint32_t> FirstKeys(const SendQueue& queue)
{
    std::vector<std::uint32_t> keys;
    // A delivered (null) slot shows as 0, so its position stays visible.
    for (const auto& job : queue) keys.push_back(job ? job->m_rangeStart : 0);
    return keys;
}

TEST(LinkScaleQueue, MergeTakesTheItemsNotKnownInTimeOrderWhateverTheirTimes)
{
    CLinkScale scale;
    scale.m_sendQueue.push_back(nullptr);  // a delivered slot stays where it is
    scale.m_sendQueue.push_back(Job(1, 100.0));
    scale.m_sendQueue.push_back(Job(2, 300.0));
    SendJobCounts known;
    known.Add(*Job(10, 50.0));
    known.Add(*Job(13, 400.0));  // known, yet newer than every queued job: delivered here meanwhile
    SendQueue items;
    items.push_back(Job(10, 50.0));
    items.push_back(Job(14, 20.0));   // not known, though older than anything queued: added by another process
    items.push_back(Job(11, 300.0));  // same time as a queued job: after it
    items.push_back(nullptr);
    items.push_back(Job(12, 200.0));
    items.push_back(Job(13, 400.0));
    items.push_back(Job(13, 400.0));  // a second copy: only one was known
    // The null stays first; unknown items go in by queued time (14 at 20 before 1 at 100, 12 at
    // 200 before 2 at 300); 11, with the same time as 2, goes after it; one 13 is added.
    scale.MergeSendQueue(items, known);
    EXPECT_EQ(FirstKeys(scale.m_sendQueue), (std::vector<std::uint32_t>{0, 14, 1, 12, 2, 11, 13}));
    // Items matched against a known copy stay in `items`: 10 and the first 13.
    ASSERT_NE(items[0], nullptr);
    ASSERT_NE(items[5], nullptr);
    // Items taken into the queue are moved out, leaving nulls; the second 13 found no known copy
    // left, so it was taken.
    EXPECT_EQ(items[1], nullptr);
    EXPECT_EQ(items[6], nullptr);
    EXPECT_FALSE(known.Take(*Job(13, 400.0))) << "each known item uses up one copy";
}

TEST(LinkScaleQueue, DroppingTheCurrentJob)
{
    struct Case {
        const char* name;
        bool firstDelivered;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {{"nothing delivered: the older jobs stay", false, {1, 2}},
                          {"part delivered: the whole queue goes", true, {}}};
    for (const Case& c : cases) {
        CLinkScale scale;
        for (const std::uint32_t key : {1, 2, 3, 4}) scale.m_sendQueue.push_back(Job(key));
        // The current job begins at index 2, the job with key 3.
        scale.m_currentJobStart = 2;
        // Clearing that slot marks the current job's first item delivered.
        if (c.firstDelivered) scale.m_sendQueue[2].reset();
        // With nothing delivered only the current job onward (keys 3 and 4) goes; once part of it
        // is delivered the whole queue is cleared.
        scale.DropCurrentJob();
        EXPECT_EQ(FirstKeys(scale.m_sendQueue), c.expected) << c.name;
        EXPECT_FALSE(scale.m_currentJobStart) << c.name;
    }
}

TEST(LinkScaleQueue, CopySettingsReplacesSettingsAndFiltersAndEmptiesTheQueue)
{
    CLinkScale source;
    source.m_scaleNo = 9;
    source.m_name = "Bakery";
    source.m_storeNumber = 44;
    source.m_filters.push_back(std::make_unique<CLinkFilter>(2, 5, 6));
    source.m_sendQueue.push_back(Job(1));
    CLinkScale scale;
    scale.m_filters.push_back(std::make_unique<CLinkFilter>(4, 1, 1));
    scale.m_sendQueue.push_back(Job(2));
    scale.m_scaleKeys = {7};
    scale.CopySettings(source);
    EXPECT_EQ(static_cast<const CLinkScaleSettings&>(scale), static_cast<const CLinkScaleSettings&>(source));
    ASSERT_EQ(scale.m_filters.size(), 1u);
    // A distinct filter object with the same range: the copy does not share the source's filters.
    EXPECT_NE(scale.m_filters[0].get(), source.m_filters[0].get());
    EXPECT_EQ(scale.m_filters[0]->m_from, 5u);
    EXPECT_TRUE(scale.m_sendQueue.empty());
    // The key list is not part of the settings and survives the copy.
    EXPECT_EQ(scale.m_scaleKeys, std::vector<std::uint32_t>{7});
}

TEST(LinkScaleQueue, SelectionsNameLinksAndScales)
{
    FakeClock clock;
    InMemoryLine line(clock);
    MemoryLink link(line);
    link.m_linkId = 3;
    CLinkScale scale;
    scale.m_scaleNo = 5;
    const ScaleDefs none;
    const ScaleDefs other{CScaleDef(3, 6)};
    const ScaleDefs it{CScaleDef(4, 5), CScaleDef(3, 5)};
    // A null selection selects every scale, an empty one none.
    EXPECT_TRUE(link.IsScaleSelected(scale, nullptr));
    EXPECT_FALSE(link.IsScaleSelected(scale, &none));
    // An entry must match both link id and scale number: (3, 6) names this link but another scale.
    EXPECT_FALSE(link.IsScaleSelected(scale, &other));
    EXPECT_TRUE(link.IsScaleSelected(scale, &it));
    // The link is selected when any entry names its id, whatever the scale number.
    EXPECT_TRUE(link.IsLinkSelected(&other));
    EXPECT_FALSE(link.IsLinkSelected(&none));
}

TEST(LinkScaleListing, SingleAndListedForms)
{
    TestMainFrame frame;
    frame.m_setup.m_defaultScaleFamily = 2;
    CLinkScale scale;
    scale.m_machineNo = 12;
    scale.m_tareFormat = 1;
    scale.m_filters.push_back(std::make_unique<CLinkFilter>(2, 100, 200));
    std::string out;
    // The listed form indents by four spaces instead of two and here ends with the filter lines.
    scale.WriteSetupDump(out, frame.m_setup, true);
    EXPECT_EQ(out,
              "    System type                         : TR-5200,\r\n"
              "    ID-ENQ machine ID                   : 12\r\n"
              "    Price zone                          : 0\r\n"
              "    Add 1 day to shelf life?            : No\r\n"
              "    Tare format                         : Divide by 10\r\n"
              "    Support msg #28 (LumenXT/TR-5400)?   : No\r\n"
              "    Support 2-color printer (RUX/TR-5400)?: No\r\n"
              "    Store ID (RUX/Taiwan): 0\r\n"
              "    Filtering:\r\n"
              "    PLU : From 100 to 200\r\n");

    scale.m_scaleType = 0;
    scale.m_filters.clear();
    out.clear();
    // The single form for scale type 0 adds lines such as the maximum description length.
    scale.WriteSetupDump(out, frame.m_setup, false);
    const std::string head = "  System type                         : TR-5300\r\n"
                             "  ID-ENQ machine ID                   : 12\r\n";
    EXPECT_EQ(out.substr(0, head.size()), head);
    EXPECT_NE(out.find("  Max. desc. text length              : 1001\r\n"), std::string::npos);
}

TEST(LinkScaleListing, FamilyTwelveIsNamedFromTheFamilyNamesAndLaterNumbersNotAtAll)
{
    TestMainFrame frame;
    CLinkScale scale;
    const auto systemType = [&](std::uint16_t family) {
        scale.m_scaleType = family;
        std::string out;
        scale.WriteSetupDump(out, frame.m_setup, false);
        // Keeps only the dump's first line.
        return out.substr(0, out.find("\r\n") + 2);
    };
    EXPECT_EQ(systemType(11), "  System type                         : VM-8100b/QF\r\n");
    EXPECT_EQ(systemType(12), "  System type                         : KB-7100\r\n");
    // Family 13 gets no system type line, so the first line is the machine id, here the default 1.
    EXPECT_EQ(systemType(13), "  ID-ENQ machine ID                   : 1\r\n");
}

TEST(LinkListing, AOneScaleLinkListsItsScaleWithoutTheScalesHeader)
{
    TestMainFrame frame;
    FakeClock clock;
    InMemoryLine line(clock);
    MemoryLink link(line);
    link.m_linkId = 4;
    link.m_name = "Deli";
    link.m_scales.push_back(std::make_unique<CLinkScale>());
    std::string out;
    link.WriteSetupDump(out, frame.m_setup);
    // A one-scale link lists its scale's lines straight under its own, without the Scales header.
    EXPECT_EQ(out.find("  Scales:"), std::string::npos);
    const std::string head = "Scale ID 4\r\n"
                             "  Name                                : Deli\r\n"
                             "  Enabled?                            : No\r\n"
                             "  Connected?                          : No\r\n"
                             "  Line                                : memory\r\n";
    EXPECT_EQ(out.substr(0, head.size()), head);

    link.m_scales.push_back(std::make_unique<CLinkScale>());
    link.m_scales[1]->m_name = "Second";
    link.m_scales[1]->m_scaleNo = 2;
    out.clear();
    link.WriteSetupDump(out, frame.m_setup);
    // With two scales each is listed under the header by name and id; the unnamed first scale gets
    // a generated name.
    EXPECT_NE(out.find("  Scales:\r\n    Name                                : Scale ID = 1 (Id = 1)\r\n"),
              std::string::npos);
    EXPECT_NE(out.find("    Name                                : Second (Id = 2)\r\n"), std::string::npos);
    // The dump ends with a blank line.
    EXPECT_EQ(out.substr(out.size() - 4), "\r\n\r\n");
}

class CompareResults : public ::testing::Test {
protected:
    void SetUp() override
    {
        scale.m_scaleNo = 7;
        for (const std::uint32_t plu : {1, 2, 5, 6, 8}) database.AddPlu(plu, 1, 1);
        // PLU 8 is switched off for scales.
        dynamic_cast<CPluDefRec*>(database.PluTable().FindRecord(8))->SetCtrlFlag(1, true);
    }
    TestMainFrame frame;
    TempDir dir;
    std::string directory = dir.Path();
    FakeClock clock{DateTimeParts{2024, 3, 15, 10, 30, 0}};
    ScaleDataDatabase database;
    CLinkScale scale;
};

TEST_F(CompareResults, TheFileIsNamedByTheScaleNumber)
{
    // Scale number 7 is padded to three digits; a trailing separator on the directory makes no
    // difference.
    EXPECT_EQ(scale.GetCompareResultFileName(dir.Path()), dir.File("CompareResultsScale007.txt"));
    EXPECT_EQ(scale.GetCompareResultFileName(dir.Path() + "/"), dir.File("CompareResultsScale007.txt"));
}

TEST_F(CompareResults, DatabasePlusTheScaleLacksAreListedAfterTheHeader)
{
    scale.m_notOnScale = {99};
    // Starting clears the list left from before (99) and writes the header with the fixed clock
    // time.
    scale.StartCompareResults("Deli", directory, RealFileSystem(), clock);
    EXPECT_TRUE(scale.m_notOnScale.empty());
    scale.m_scaleKeys = {5, 1};
    scale.SetOnline(true);
    // Database 1, 2, 5, 6 less the scale's 5 and 1 leaves 2 and 6, in database order.
    scale.CompareWithDatabase(database.PluTable(), directory);
    EXPECT_EQ(scale.m_notOnScale, (std::vector<std::uint32_t>{2, 6}));
    // Lines are split by CRLF, with none after the last.
    EXPECT_EQ(ReadWholeFile(scale.GetCompareResultFileName(directory)),
              "Scale: Deli\r\n03/15/2024 10:30:00\r\nPluNo,Result,Detail"
              "\r\n2,\"Database PLU not on scale\"\r\n6,\"Database PLU not on scale\"");
}

TEST_F(CompareResults, TheScalesPlusGoToTheListsAndTheirLinesAfterTheHeader)
{
    scale.StartCompareResults("Deli", directory, RealFileSystem(), clock);
    scale.m_scaleType = 10;
    {
        CScaleCompareResults results(scale, directory);
        const std::string_view record = "99,";
        // A record for PLU 99, which the database lacks, adds 99 to both the scale's keys and the
        // not-in-database list.
        ASSERT_TRUE(database.PluTable().ComparePluRecord(
            scale, {reinterpret_cast<const std::uint8_t*>(record.data()), record.size()}, results));
        // Differences for PLU 5 add it to m_different and write its mismatch line before the
        // detail lines written through `lines`.
        PluDifferenceLines lines(results, 5);
        lines.Write("\"Tare : Scale = 1 DB = 2\"");
    }
    EXPECT_EQ(scale.m_scaleKeys, (std::vector<std::uint32_t>{99}));
    EXPECT_EQ(scale.m_notInDatabase, (std::vector<std::uint32_t>{99}));
    EXPECT_EQ(scale.m_different, (std::vector<std::uint32_t>{5}));
    EXPECT_EQ(ReadWholeFile(scale.GetCompareResultFileName(directory)),
              "Scale: Deli\r\n03/15/2024 10:30:00\r\nPluNo,Result,Detail\r\n99,\"Scale PLU not in database\""
              "\r\n5,\"Scale PLU does not match database\"\r\n\"Tare : Scale = 1 DB = 2\"");
}

TEST_F(CompareResults, AnOfflineScaleGetsOnlyTheOfflineLine)
{
    scale.StartCompareResults("Deli", directory, RealFileSystem(), clock);
    // Without SetOnline(true) the scale counts as offline: one off-line line, and no list is
    // filled.
    scale.CompareWithDatabase(database.PluTable(), directory);
    EXPECT_EQ(ReadWholeFile(scale.GetCompareResultFileName(directory)), "Scale Comms: Off-Line\r\n");
    EXPECT_TRUE(scale.m_notOnScale.empty());
}

TEST_F(CompareResults, AFileThatCannotBeWrittenLeavesTheListsFilled)
{
    // The directory does not exist, so the file cannot be created.
    directory = dir.File("missing");
    scale.StartCompareResults("Deli", directory, RealFileSystem(), clock);
    scale.SetOnline(true);
    scale.m_scaleKeys = {1, 2, 5};
    scale.CompareWithDatabase(database.PluTable(), directory);
    // The comparison still runs: of 1, 2, 5 and 6 only 6 is missing from the scale.
    EXPECT_EQ(scale.m_notOnScale, std::vector<std::uint32_t>{6});
}

}  // namespace
}  // namespace varnel::test
