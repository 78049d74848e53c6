// The rollback journal beside a ".pld" file: who may read it, what a journal that cannot be read does
// to the open, and the whole writes (compaction, save as) beside an operation in progress.
#include "PldBytes.h"
#include "TestDatabase.h"

#include "db/store/StoreTransaction.h"
#include "support/KilledFileSystem.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace varnel::test {
namespace {

namespace fs = std::filesystem;

class PldJournalTest : public ::testing::Test {
protected:
    std::string Path() const { return m_dir.File("store.pld"); }
    std::string JournalPath() const { return CObjDatabase::RollbackJournalPathOf(Path()); }

    static std::string Image()
    {
        return PldBytes(327).Record(1, 8, 8, 1, "one.....").FreeBlock(30).Record(1, 8, 8, 2, "two.....").Bytes();
    }

    TempDir m_dir;
    RecordingPrompt m_prompt;
};

// The journal holds bytes of the database: it is made with the database file's own permissions, not
// those the program's defaults would give.
TEST_F(PldJournalTest, TheJournalIsOpenToThoseWhoMayOpenTheDatabaseFile)
{
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                     fs::perms::group_write | fs::perms::others_read}) {
        WriteWholeFile(Path(), Image());
        fs::permissions(Path(), mode);
        TestDatabase db;
        ASSERT_TRUE(db.Open(Path()));
        ASSERT_TRUE(AddRow(*db.GetTable(1), 3, 4, 'x'));
        ASSERT_TRUE(fs::exists(JournalPath()));
        EXPECT_EQ(fs::status(JournalPath()).permissions(), mode);
        db.Close();
        EXPECT_FALSE(fs::exists(JournalPath())) << "a close leaves no journal";
    }
}

// A journal that cannot be read might have to undo a change: the file is not opened, and neither file
// is touched.
TEST_F(PldJournalTest, AJournalThatCannotBeReadKeepsTheFileFromOpening)
{
    WriteWholeFile(Path(), Image());
    fs::create_directory(JournalPath());
    TestDatabase db;
    EXPECT_FALSE(db.Open(Path()));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_NE(db.GetLastErrorText().find("its journal \"" + JournalPath() + "\" could not undo it"), std::string::npos)
        << db.GetLastErrorText();
    EXPECT_EQ(ReadWholeFile(Path()), Image());
    EXPECT_TRUE(fs::is_directory(JournalPath()));
}

// A copy of the database made whole would keep what an operation may still roll back: while one holds
// changes, compaction and save as are refused. Before and after them they go on, and the changes that
// follow go into the new file; no journal of the file replaced can undo anything in it.
TEST_F(PldJournalTest, AWholeWriteWaitsForAnOperationsChangesAndLeavesNoJournalBehind)
{
    WriteWholeFile(Path(), Image());
    KilledFileSystem files;
    auto db = std::make_unique<TestDatabase>(files);
    ASSERT_TRUE(db->Open(Path()));
    CObjDBTable& table = *db->GetTable(1);
    {
        StoreTransaction operation(*db);
        ASSERT_TRUE(db->Compact()) << "nothing changed yet";
        ASSERT_TRUE(AddRow(table, 3, 4, 'x'));
        EXPECT_FALSE(db->Compact());
        EXPECT_EQ(db->GetLastErrorText(),
                  "\"" + Path() + "\" is not compacted while an operation has changes in it that it has not kept yet");
        EXPECT_FALSE(db->SaveAs(m_dir.File("copy.pld")));
        EXPECT_FALSE(fs::exists(m_dir.File("copy.pld")));
        ASSERT_TRUE(operation.Commit());
    }
    ASSERT_TRUE(table.DeleteKey(1));
    ASSERT_TRUE(db->Compact());
    const Snapshot compacted = TakeSnapshot(*db);
    // Killed right after: the journal of the last change, emptied, undoes nothing in the new file.
    files.Kill();
    db.reset();
    EXPECT_EQ(SnapshotOfFile(Path()), compacted);
    EXPECT_FALSE(fs::exists(JournalPath()));
}

TEST_F(PldJournalTest, SaveAsLeavesTheOldFileWithoutAJournalAndJournalsTheNewOne)
{
    WriteWholeFile(Path(), Image());
    const std::string copy = m_dir.File("copy.pld");
    // A journal a killed program left beside the target belongs to the file that is replaced.
    WriteWholeFile(CObjDatabase::RollbackJournalPathOf(copy), "left by a program killed long ago");
    TestDatabase db;
    ASSERT_TRUE(db.Open(Path()));
    ASSERT_TRUE(AddRow(*db.GetTable(1), 3, 4, 'x'));
    ASSERT_TRUE(fs::exists(JournalPath()));
    ASSERT_TRUE(db.SaveAs(copy));
    EXPECT_FALSE(fs::exists(JournalPath()));
    EXPECT_FALSE(fs::exists(CObjDatabase::RollbackJournalPathOf(copy)));
    ASSERT_TRUE(AddRow(*db.GetTable(1), 4, 4, 'y'));
    EXPECT_TRUE(fs::exists(CObjDatabase::RollbackJournalPathOf(copy)));
    const Snapshot held = TakeSnapshot(db);
    db.Close();
    EXPECT_EQ(SnapshotOfFile(copy), held);
    EXPECT_EQ(SnapshotOfFile(Path())->at(1).size(), 3u);
}

}  // namespace
}  // namespace varnel::test
