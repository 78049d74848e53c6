// End Batch Mode on an ".mdb" while the link's worker sends PLUs: the end reads the database again,
// emptying every table and reopening the file. The links stop for the read, their waiting data saved,
// and take the send up again on the tables read anew (the test command runs this under
// ThreadSanitizer, which reports a table or the database's state changed under a worker), so every
// PLU of each send arrives as the store keeps it, none dropped; when the file cannot be read again,
// the data waiting for the scales is kept for the database's next open. The batch changes a PLU that
// is not sent: what a batch holds in memory is not the store's.
#include "MdbSendsFixture.h"

#include <filesystem>

namespace varnel::test {
namespace {

class BatchEndWhileSent : public MdbSends {
protected:
    static constexpr std::uint32_t kSent = 50;  // PLUs 1 to kSent go to the scale
    static constexpr std::uint32_t kChanged = kPlus;

    void SetUp() override
    {
        MdbSends::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeFile(0));
        ASSERT_NO_FATAL_FAILURE(OpenWithLinks());
    }
    // A batch begun with PLU kChanged's price changed in the PLU edit window.
    void ChangeInBatch(std::int32_t price)
    {
        prompt.QueueSaveName(dir.File("changes.bch"));
        ASSERT_TRUE(doc->StartBatchMode());
        PluEditForm& editor = EditorShowing(kChanged);
        ASSERT_TRUE(editor.CommitEdit(EditorControl(kUnitPrice), std::to_string(price) + ".00").accepted);
        ASSERT_TRUE(editor.OnSave());
    }
};

TEST_F(BatchEndWhileSent, EachBatchEndsWithTheDatabaseReadAgainAndEverySendGoesOutWhole)
{
    constexpr int kBatches = 12;
    const std::vector<Bytes> stored = RecordsAsSent(1, kSent);
    for (int n = 0; n < kBatches; ++n) {
        // A send for each batch, queued before it begins (batch mode queues none), walked as it ends.
        const std::size_t before = scale.Sim().Packets(1).size();
        ASSERT_NO_FATAL_FAILURE(QueueSends(1, 1, kSent));
        ASSERT_NO_FATAL_FAILURE(ChangeInBatch(n + 1));
        ASSERT_TRUE(doc->EndBatchMode());
        ASSERT_TRUE(WaitUntilSent(host.GetLinks()));
        EXPECT_TRUE(SentEachOf(before, stored)) << "batch " << n;
        // A new batch file each time.
        std::filesystem::remove(dir.File("changes.bch"));
    }

    EXPECT_EQ(dynamic_cast<const CPluDefRec*>(doc->GetPluTable()->FindRecord(kChanged))->Get(PluCol::UnitPrice),
              static_cast<std::int32_t>(100 * kChanged));
}

// The file went while the batch was open (the share that held it dropped): the end closes the database
// and says so, and the data waiting for the off-line scale goes into the database's unsent-data file,
// rather than being dropped by a worker that finds no table; the next open of the database sends it.
TEST_F(BatchEndWhileSent, ABatchEndThatCannotReadTheFileKeepsTheWaitingDataForTheNextOpen)
{
    const std::vector<Bytes> stored = RecordsAsSent(1, kSent);
    scale.Sim().SetFaults([](ScaleFaults& faults) { faults.offline = true; });
    ASSERT_NO_FATAL_FAILURE(QueueSends(1, 1, kSent));
    ASSERT_TRUE(WaitUntilIdle(host.GetLinks()));
    ASSERT_TRUE(host.GetLinks().IsDataWaiting(nullptr));
    ASSERT_NO_FATAL_FAILURE(ChangeInBatch(1));
    std::filesystem::rename(Path(), dir.File("elsewhere.mdb"));
    prompt.m_ids.clear();

    EXPECT_FALSE(doc->EndBatchMode());
    EXPECT_FALSE(doc->IsDatabaseOpen());
    ASSERT_EQ(Shown(), std::vector<MessageId>{CVrn3Doc::kMsgBatchEndFailed});
    EXPECT_FALSE(host.GetLinks().IsStarted());

    std::filesystem::rename(dir.File("elsewhere.mdb"), Path());
    scale.Sim().SetFaults([](ScaleFaults&) {});
    const std::size_t before = scale.Sim().Packets(1).size();
    ASSERT_TRUE(doc->OpenDatabase(Path()));
    ASSERT_TRUE(WaitUntilSent(host.GetLinks()));
    EXPECT_TRUE(SentWhole(before, 1, stored));
}

}  // namespace
}  // namespace varnel::test
