// Unit-price and markdown change records, their range walks, and the requests that have the links
// delete PLUs or send changes.
#include "PluRecordFixture.h"

#include "db/plu/PosUpdateRequests.h"
#include "support/RecordingDocument.h"
#include "support/TempDir.h"

#include <tuple>

namespace varnel::test {
namespace {

using namespace std::string_literals;

class PluChangeRecordsTest : public PluRecordFixture {
protected:
    // PLU 5 carries a unit price of 123, MarkFlag 3 and MarkPrice 45 for every test.
    void SetUp() override
    {
        PluRecordFixture::SetUp();
        AddPlu(5, [](CPluDefRec& r) {
            r.Set(PluCol::UnitPrice, 123);
            r.Set(PluCol::MarkFlag, 3);
            r.Set(PluCol::MarkPrice, 45);
        });
    }
};

TEST_F(PluChangeRecordsTest, PriceChangeRecordsByFamilyAndMarket)
{
    const ExpectedRecord cases[] = {
        {0, 0, "31000005000123", 31},
        {4, 3, "660200000500000123", 66},
        {5, 6, "31010000050000123", 31},
        {0, 1, "3101000005000123", 31},
        {2, 1, "31000005000123", 31},
        {8, 0, "\x23\x00\x00\x00\x00\x00\x09\x00" "\x00\x00\x00\x05\x00\x00\x00\x01\x23"s, 23},
        {10, 0, "\x10\x40\x00\x00\x00\x00\x00\x06" "5,123,"s, 1040},
    };
    for (const ExpectedRecord& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " market " << c.market);
        // The market is set for each case because it changes the record's layout along with the
        // family.
        m_frame.m_setup.m_market = c.market;
        const Built built = Run(BuildPriceChangeRecord, Scale(c.family), 5);
        ASSERT_TRUE(built.made);
        EXPECT_EQ(built.bytes, c.bytes);
        EXPECT_EQ(built.code, c.code);
    }
    m_frame.m_setup.m_market = MarketUsa;
    // In the USA market, family 6 gives code 30.
    EXPECT_EQ(Run(BuildPriceChangeRecord, Scale(6), 5).code, 30);  // the whole record
    m_frame.m_setup.m_lumenXtPriceChange = 1;
    // Turning on m_lumenXtPriceChange switches family 6 to code 23.
    EXPECT_EQ(Run(BuildPriceChangeRecord, Scale(6), 5).code, 23);
    EXPECT_EQ(Run(BuildPriceChangeRecord, Scale(9), 5).code, 1001);
    // Family 7 gets no price record. PLU 6 is not in the table in this test, so no record is made
    // for it either.
    EXPECT_FALSE(Run(BuildPriceChangeRecord, Scale(7), 5).made);
    EXPECT_FALSE(Run(BuildPriceChangeRecord, Scale(0), 6).made);
}

TEST_F(PluChangeRecordsTest, MarkdownChangeRecordsWriteTheFlagLessOneOutsideFamilies1To3)
{
    const ExpectedRecord cases[] = {
        {0, 0, "32000005200045", 32},     {1, 0, "32000005300045", 32},    {4, 3, "67020000052000045", 67},
        {5, 6, "32010000052000045", 32}, {0, 14, "3201000005000045", 32}, {0, 1, "3201000005200045", 32},
    };
    for (const ExpectedRecord& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " market " << c.market);
        m_frame.m_setup.m_market = c.market;
        const Built built = Run(BuildMarkdownChangeRecord, Scale(c.family), 5);
        ASSERT_TRUE(built.made);
        EXPECT_EQ(built.bytes, c.bytes);
        EXPECT_EQ(built.code, c.code);
    }
    // The markdown code also depends on the family: 30 for family 8 and 1001 for family 12.
    EXPECT_EQ(Run(BuildMarkdownChangeRecord, Scale(8), 5).code, 30);
    EXPECT_EQ(Run(BuildMarkdownChangeRecord, Scale(12), 5).code, 1001);
    // No markdown flag gives a flag of -1, which the one-digit field cannot carry.
    AddPlu(6);
    EXPECT_EQ(Run(BuildMarkdownChangeRecord, Scale(0), 6).refusedField, "MarkFlag");
}

TEST_F(PluChangeRecordsTest, TheWalkGivesOneRecordAtATimeAndSkipsHeldBackPlus)
{
    // PLU 7 has CtrlFlag 1, which with m_pluActiveInactive on holds it back from the walk.
    AddPlu(7, [](CPluDefRec& r) { r.Set(PluCol::CtrlFlag, 1); });
    AddPlu(9);
    m_frame.m_setup.m_pluActiveInactive = 1;
    ScaleRecordOut out = Out();
    KeyCursor cursor = 6;
    KeyCursor key = 0;
    // Starting at cursor 6 skips PLU 5. PLU 7 is held back, so 9 comes first. The cursor then
    // moves past 9, so the next call finds nothing.
    ASSERT_TRUE(Plus().NextPriceChangeRecord(Scale(0), cursor, 100, out, key));
    EXPECT_EQ(key, 9u);
    EXPECT_FALSE(Plus().NextPriceChangeRecord(Scale(0), cursor, 100, out, key));
    cursor = 6;
    // The walk ends at key 5, below cursor 6.
    EXPECT_FALSE(Plus().NextMarkdownChangeRecord(Scale(0), cursor, 5, out, key));  // above the last
    cursor = 1;
    ASSERT_TRUE(Plus().NextMarkdownChangeRecord(Scale(0), cursor, 5, out, key));
    EXPECT_EQ(key, 5u);
}

TEST_F(PluChangeRecordsTest, DeleteAndChangeRequestsGoToTheDocument)
{
    AddPlu(6);
    AddPlu(20);
    RecordingDocument document(m_frame);
    // The scales delete the whole range, PLUs 5 and 7 to 10 too, which they may hold though the table
    // does not; a range never starts at 0, which would stand for every PLU.
    EXPECT_TRUE(Plus().DeleteRecordRange(5, 10));
    // The requested range 0 to 3 is sent as 1 to 3.
    EXPECT_TRUE(Plus().DeleteRecordRange(0, 3));
    ASSERT_EQ(document.m_sends.size(), 2u);
    for (const auto& [send, first, last] : {std::tuple{0u, 5u, 10u}, std::tuple{1u, 1u, 3u}}) {
        const RecordingDocument::Send& deletes = document.m_sends[send];
        // Range deletes are queued rather than sent now, and their result is shown.
        EXPECT_FALSE(deletes.now);
        EXPECT_TRUE(deletes.showResult);
        ASSERT_EQ(deletes.requests.size(), 1u);
        EXPECT_EQ(deletes.requests[0].m_kind, SendKeyDeletes);
        EXPECT_EQ(deletes.requests[0].m_tableId, CPluDefTb::kTableNo);
        EXPECT_EQ(deletes.requests[0].m_rangeStart, first);
        EXPECT_EQ(deletes.requests[0].m_rangeEnd, last);
    }

    // Deleting everything sends a range starting at 0, with no result shown.
    EXPECT_TRUE(Plus().DeleteAllRecords(false));
    EXPECT_EQ(document.m_sends[2].requests[0].m_rangeStart, 0u);
    EXPECT_FALSE(document.m_sends[2].showResult);

    // PLU 11 is not in the table, so the call fails and no send is added.
    EXPECT_FALSE(Plus().QueuePriceSend(11, true));
    EXPECT_EQ(document.m_sends.size(), 3u);
    EXPECT_TRUE(Plus().QueueMarkdownSend(20, true));
    EXPECT_TRUE(document.m_sends[3].now);
    EXPECT_EQ(document.m_sends[3].requests[0].m_kind, SendMarkdownChanges);
    // A non-zero result from sending now makes the next immediate request fail.
    document.m_sendNowResult = 61219;
    EXPECT_FALSE(Plus().QueuePriceSend(20, true));
}

}  // namespace
}  // namespace varnel::test

namespace varnel::test {
namespace {

TEST_F(PluChangeRecordsTest, SendAndDeleteRequestsQueueTheirPlusForThePosUpdateFile)
{
    TempDir dir;
    m_frame.m_posUpdateFile = dir.File("posupdate.txt");
    AddPlu(6);
    AddPlu(30);
    const SendRequests requests{CSendDataLog(SendRecords, CPluDefTb::kTableNo, 1, 6),
                                CSendDataLog(SendKeyDeletes, CPluDefTb::kTableNo, 30, 40),
                                CSendDataLog(SendPriceChanges, CPluDefTb::kTableNo, 1, 40),
                                CSendDataLog(SendRecords, 4, 1, 40)};
    // With m_posUpdateFileOutput off, nothing is written to the file.
    QueuePosUpdatesForSend(Plus(), requests);
    EXPECT_TRUE(ReadWholeFile(dir.File("posupdate.txt")).empty());  // the option is off

    m_frame.m_setup.m_posUpdateFileOutput = 1;
    QueuePosUpdatesForSend(Plus(), requests);
    const std::string lines = ReadWholeFile(dir.File("posupdate.txt"));
    // Three lines of 82 characters each. The first is PLU 5 padded to six columns. The second has
    // 'C' at column 45. The third is PLU 30 with 'D' there.
    ASSERT_EQ(lines.size(), 3 * 82u);
    EXPECT_EQ(lines.substr(0, 6), "5     ");
    EXPECT_EQ(lines[82 + 45], 'C');
    EXPECT_EQ(lines.substr(164, 6), "30    ");
    EXPECT_EQ(lines[164 + 45], 'D');
}

}  // namespace
}  // namespace varnel::test
