// A ".pld" file in a folder that cannot be written: every change goes through a journal beside the
// file, so where none stands and none can be made the open says no change can be kept and each change
// says it was not saved, and why; where the journal stands, changes are kept. A journal a kill left
// there undoes its change once: it cannot be removed, so it is emptied.
#include "PldBytes.h"
#include "TestDatabase.h"

#include "support/FaultInjectingFileSystem.h"
#include "support/KilledFileSystem.h"
#include "support/ReadOnlyFolderFileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

namespace fs = std::filesystem;

class PldUnwritableFolderTest : public ::testing::Test {
protected:
    PldUnwritableFolderTest() { WriteWholeFile(Path(), Image()); }

    std::string Path() const { return m_dir.File("store.pld"); }
    std::string JournalPath() const { return CObjDatabase::RollbackJournalPathOf(Path()); }
    static std::string Image()
    {
        return PldBytes(327).Record(1, 8, 8, 1, "one.....").Record(1, 8, 8, 2, "two.....").Bytes();
    }
    // A database over the folder that cannot be written, its warnings kept.
    // A change of row 1 killed in the middle, in the folder where the journal stood: the file holds part
    // of it, the journal all of it.
    void LeaveJournalOfAKill()
    {
        WriteWholeFile(JournalPath(), "");
        KilledFileSystem killed(m_folder);
        TestDatabase db(killed);
        ASSERT_TRUE(db.Open(Path()));
        // Cut inside the row's data, after its header and three of its new bytes.
        killed.KillAfter(15, Path());
        CDBRecord* row = db.GetTable(1)->FindRecord(1);
        std::memset(row->GetData(), 'Z', 8);
        EXPECT_FALSE(db.GetTable(1)->UpdateRecord(row, 8));
        killed.Kill();
        ASSERT_NE(ReadWholeFile(Path()), Image()) << "the kill left part of the change";
        ASSERT_NE(ReadWholeFile(JournalPath()), "");
    }
    std::unique_ptr<TestDatabase> Open()
    {
        auto db = std::make_unique<TestDatabase>(m_folder);
        db->SetWarningHandler([this](const std::string& text) { m_warnings.push_back(text); });
        EXPECT_TRUE(db->Open(Path())) << db->GetLastErrorText();
        return db;
    }

    TempDir m_dir;
    ReadOnlyFolderFileSystem m_folder{m_dir.Path()};
    std::vector<std::string> m_warnings;
};

TEST_F(PldUnwritableFolderTest, WithoutAJournalNoChangeIsKeptAndEachSaysWhy)
{
    const std::unique_ptr<TestDatabase> db = Open();
    // Where the folder can be written the check leaves nothing behind.
    m_folder.SetWritable(true);
    EXPECT_TRUE(db->CheckChangesCanBeKept());
    EXPECT_FALSE(fs::exists(JournalPath()));
    m_folder.SetWritable(false);
    const Result<void> ready = db->CheckChangesCanBeKept();
    ASSERT_FALSE(ready);
    EXPECT_EQ(ready.GetError().message, "Cannot open \"" + JournalPath() + "\": Permission denied");

    const Snapshot before = TakeSnapshot(*db);
    EXPECT_FALSE(AddRow(*db->GetTable(1), 3, 4, 'x'));
    EXPECT_EQ(db->GetLastErrorText(), "The change was not saved: every change of the database goes through its "
                                      "journal \"" + JournalPath() + "\" beside it, which could not be written.\n"
                                      "Cannot open \"" + JournalPath() + "\": Permission denied");
    EXPECT_EQ(TakeSnapshot(*db), before);
    EXPECT_EQ(ReadWholeFile(Path()), Image());
    EXPECT_FALSE(fs::exists(JournalPath()));
}

// The README's case: a folder where the journal already stands takes changes, and keeps the journal,
// emptied, after the close.
TEST_F(PldUnwritableFolderTest, WhereTheJournalStandsChangesAreKept)
{
    WriteWholeFile(JournalPath(), "");
    {
        const std::unique_ptr<TestDatabase> db = Open();
        ASSERT_TRUE(db->CheckChangesCanBeKept());
        ASSERT_TRUE(AddRow(*db->GetTable(1), 3, 4, 'x')) << db->GetLastErrorText();
    }
    EXPECT_EQ(SnapshotOfFile(Path())->at(1).size(), 3u);
    EXPECT_EQ(ReadWholeFile(JournalPath()), "");
    EXPECT_TRUE(m_warnings.empty());
}

// Killed in the middle of a change, in a folder where the journal stood: the next open puts the file
// back and, unable to remove the journal, empties it and says so; the open after finds nothing to undo.
TEST_F(PldUnwritableFolderTest, AJournalAKillLeftUndoesItsChangeOnce)
{
    ASSERT_NO_FATAL_FAILURE(LeaveJournalOfAKill());

    (void)Open();
    EXPECT_EQ(ReadWholeFile(Path()), Image());
    EXPECT_EQ(ReadWholeFile(JournalPath()), "");
    ASSERT_EQ(m_warnings.size(), 2u);
    EXPECT_EQ(m_warnings[0].find("A change of the database file \"" + Path() + "\" was cut short"), 0u) << m_warnings[0];
    EXPECT_EQ(m_warnings[1], "The journal \"" + JournalPath() + "\" undid its change but could not be removed (Cannot "
                             "remove \"" + JournalPath() + "\": Permission denied). It was emptied instead, so no "
                             "later open undoes that change again.");

    m_warnings.clear();
    (void)Open();
    EXPECT_TRUE(m_warnings.empty());
    EXPECT_EQ(ReadWholeFile(Path()), Image());
}

// A journal that can be neither removed nor emptied once its change is undone would undo it again at
// the next open, over whatever changed since: the database does not open, and says why.
TEST_F(PldUnwritableFolderTest, AnUndoneJournalThatStaysWholeKeepsTheDatabaseFromOpening)
{
    ASSERT_NO_FATAL_FAILURE(LeaveJournalOfAKill());
    FaultInjectingFileSystem failing(m_folder);
    // Every call after the undo's sync fails.
    failing.After(FaultInjectingFileSystem::FileCall::Sync, [&failing] { failing.FailAt(1, true); });
    TestDatabase db(failing);
    EXPECT_FALSE(db.Open(Path()));
    EXPECT_EQ(db.GetLastErrorText().find("Cannot open database\n\"" + Path() +
                                         "\" was put back as it was before a change that was cut short, but its "
                                         "journal \"" + JournalPath() + "\" could be neither removed nor emptied"),
              0u)
        << db.GetLastErrorText();
    EXPECT_EQ(ReadWholeFile(Path()), Image());

    (void)Open();
    EXPECT_EQ(ReadWholeFile(Path()), Image());
    EXPECT_EQ(ReadWholeFile(JournalPath()), "");
}

}  // namespace
}  // namespace varnel::test
