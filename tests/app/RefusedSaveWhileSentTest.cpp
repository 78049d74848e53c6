// The PLU edit window's saves that the ".mdb" refuses while the link's worker sends the PLU. Each
// refused save writes a zone row of the PLU first, in memory and in the file's transaction, before the
// PLU's own row is refused; the rollback then takes the zone row out of the index again. The worker
// builds no record from the rows meanwhile: not from the zone row the store never kept (the scale
// would be sent its price), and not from the index the rollback changes (the test command runs this
// under ThreadSanitizer, which reports that). Memory ends as the file is, and the scale receives every
// send whole, as the store keeps the PLU. The PLU list's Paste over the PLU being sent is refused
// the same way, at the zone rows after the pasted row was written in place.
#include "MdbSendsFixture.h"

#include "RecordingPluListHost.h"
#include "app/PluListViewForm.h"
#include "db/store/StoreFailure.h"
#include "pluedit/PluListPanelForm.h"
#include "support/FailingSqliteVfs.h"

namespace varnel::test {
namespace {

class RefusedSaveWhileSent : public MdbSends {};

TEST_F(RefusedSaveWhileSent, NoSendCarriesTheZonePriceOfASaveThatWasRefused)
{
    constexpr std::uint32_t kEdited = kPlus / 2;
    constexpr int kSaves = 40;
    constexpr int kSendsPerSave = 5;  // the worker builds the PLU's record all through the saves
    ASSERT_NO_FATAL_FAILURE(MakeFile(kEdited));
    RefuseChangesOf(Path(), m_plusTable);
    ASSERT_NO_FATAL_FAILURE(OpenWithLinks());
    const std::vector<Bytes> stored = RecordsAsSent(kEdited, kEdited);
    PluEditForm& editor = EditorShowing(kEdited);
    prompt.m_ids.clear();

    const std::size_t before = scale.Sim().Packets(1).size();
    for (int n = 0; n < kSaves; ++n) {
        ASSERT_NO_FATAL_FAILURE(QueueSends(kSendsPerSave, kEdited, kEdited));
        ASSERT_TRUE(editor.CommitEdit(EditorControl(kUnitPrice), std::to_string(n + 10) + ".25").accepted);
        EXPECT_FALSE(editor.OnSave());
    }

    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>(kSaves, kMsgDatabaseError));
    EXPECT_TRUE(ZoneValues(kEdited).empty());
    EXPECT_EQ(ZoneValues(kEdited + 1), (PriceZoneEntries{{kZone, kUnitPrice, 100 * (kEdited + 1) + 50}}));
    ASSERT_TRUE(WaitUntilSent(host.GetLinks()));
    EXPECT_TRUE(SentWhole(before, kSaves * kSendsPerSave, stored));
}

TEST_F(RefusedSaveWhileSent, NoSendCarriesTheRowOfAPasteThatWasRefused)
{
    constexpr std::uint32_t kTarget = kPlus / 2;
    constexpr int kPastes = 40;
    constexpr int kSendsPerPaste = 5;
    ASSERT_NO_FATAL_FAILURE(MakeFile(0));
    RefuseChangesOf(Path(), m_zonesTable);
    ASSERT_NO_FATAL_FAILURE(OpenWithLinks());
    const std::vector<Bytes> stored = RecordsAsSent(kTarget, kTarget);
    CDeptCodeList departments;
    PluListSettings shown;
    shown.maxPluNo = kPlus;
    PluListPanelForm panel(doc->GetPluTable(), departments, shown);
    panel.Create(PluListArea{0, 0, 400, 200, 4, 8}, [](std::string_view text) { return static_cast<int>(text.size()); },
                 {"PLU No.", "Dept. & Group"});
    RecordingPluListHost listHost;
    PluListViewForm list(doc->GetDatabase(), panel, frame, listHost, PluListViewSettings{});
    // The next PLU copied, pasted over the one being sent.
    panel.SelectPlu(kTarget + 1);
    ASSERT_TRUE(list.CopySelectedPlu());
    panel.SelectPlu(kTarget);
    listHost.paste = PasteChoice{PasteTarget::SelectedPlu, 0};
    prompt.m_ids.clear();

    const std::size_t before = scale.Sim().Packets(1).size();
    for (int n = 0; n < kPastes; ++n) {
        ASSERT_NO_FATAL_FAILURE(QueueSends(kSendsPerPaste, kTarget, kTarget));
        EXPECT_FALSE(list.PastePlu());
    }

    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>(kPastes, kMsgDatabaseError));
    EXPECT_EQ(dynamic_cast<const CPluDefRec*>(doc->GetPluTable()->FindRecord(kTarget))->GetDesc(),
              "Item " + std::to_string(kTarget));
    ASSERT_TRUE(WaitUntilSent(host.GetLinks()));
    EXPECT_TRUE(SentWhole(before, kPastes * kSendsPerPaste, stored));
}

// Saves whose file calls fail from the nth on, n = 1, 2, ...: from some n on the rows cannot be read
// back after the rollback, and the database must be read again (here it cannot be, and ends closed),
// while the worker walks the PLU table for the scale. The worker must stay out of that read.
TEST_F(RefusedSaveWhileSent, ASaveWhoseRowsCannotBeReadBackLeavesTheWorkerOutOfTheReread)
{
    constexpr std::uint32_t kEdited = kPlus / 2;
    FailingSqliteVfs faults;  // the file's connection goes through it, and is closed before it ends
    ASSERT_NO_FATAL_FAILURE(MakeFile(0));
    ASSERT_NO_FATAL_FAILURE(OpenWithLinks());
    PluEditForm& editor = EditorShowing(kEdited);
    for (std::uint64_t n = 1; doc->IsDatabaseOpen(); ++n) {
        ASSERT_LT(n, 100u) << "no save failed where its rows could not be read back";
        ASSERT_NO_FATAL_FAILURE(QueueSends(3));
        ASSERT_TRUE(editor.CommitEdit(EditorControl(kUnitPrice), std::to_string(n + 10) + ".25").accepted);
        faults.FailAt(n, true);
        EXPECT_FALSE(editor.OnSave());
        faults.FailAt(0);
    }
    ASSERT_TRUE(WaitUntilSent(host.GetLinks()));
    (void)doc->CloseDatabaseStoppingLinks();
}

}  // namespace
}  // namespace varnel::test

