// The PLU edit window's saves that the ".mdb" refuses while the link's worker builds the PLUs' records
// from their zone rows. Each refused save has written a zone row of the PLU first; the rollback reads
// the rows it touched back from the file and takes that row out of the index again, under the build
// lock the worker builds under (the test command runs this under ThreadSanitizer, which reports a
// change the worker is not kept from). Memory ends as the file is, and every send goes out whole.
#include "MdbSendsFixture.h"

#include "db/store/StoreFailure.h"

namespace varnel::test {
namespace {

class RefusedSaveWhileSent : public MdbSends {};

TEST_F(RefusedSaveWhileSent, TheZoneRowsOfRefusedSavesGoAgainUnderTheLockTheLinksBuildUnder)
{
    constexpr std::uint32_t kEdited = kPlus / 2;
    constexpr int kSends = 3;
    constexpr int kSaves = 40;
    ASSERT_NO_FATAL_FAILURE(MakeFile(kEdited));
    RefuseChangesOf(Path(), m_plusTable);
    ASSERT_NO_FATAL_FAILURE(OpenWithLinks());
    PluEditForm& editor = EditorShowing(kEdited);
    prompt.m_ids.clear();

    ASSERT_NO_FATAL_FAILURE(QueueSends(kSends));
    for (int n = 0; n < kSaves; ++n) {
        ASSERT_TRUE(editor.CommitEdit(EditorControl(kUnitPrice), std::to_string(n + 10) + ".25").accepted);
        EXPECT_FALSE(editor.OnSave());
    }

    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>(kSaves, kMsgDatabaseError));
    EXPECT_TRUE(ZoneValues(kEdited).empty());
    EXPECT_EQ(ZoneValues(kEdited + 1), (PriceZoneEntries{{kZone, kUnitPrice, 100 * (kEdited + 1) + 50}}));
    EXPECT_TRUE(WaitUntilSent(host.GetLinks()));
}

}  // namespace
}  // namespace varnel::test
