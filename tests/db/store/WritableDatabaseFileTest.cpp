/*
 * Tests EnsureWritableDatabaseFile, which takes a path by reference and returns whether a writable
 * database file is available there. A writable file passes with its path unchanged. For a
 * read-only file, a copy is made under a name the save prompt supplies, and the path is replaced
 * with that name. RecordingPrompt hands out the names queued with QueueSaveName and records
 * message ids and the number of save dialogs shown. The last case checks that the copy of a file
 * left half changed by a kill holds the file as it was before the change, while the original and
 * its journal stay untouched.
 */
#include "db/store/WritableDatabaseFile.h"

#include "KilledChange.h"
#include "PldBytes.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace varnel::test {
namespace {

class WritableDatabaseFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs before each test, so every test starts with an original whose mode 0444
        // removes all write bits.
        WriteWholeFile(m_original, "database bytes");
        ::chmod(m_original.c_str(), 0444);
    }

    // The extension, default name and filter are fixed here, so each test varies only the path it
    // passes.
    bool Ensure(std::string& path) { return EnsureWritableDatabaseFile(path, "pld", "x.pld", "Norvik database (*.pld) |*.pld||"); }

    TempDir m_dir;
    RecordingPrompt m_prompt;
    // Members are initialized in declaration order, so m_dir is built before File is called on it;
    // declaring m_original above m_dir would call File on an unconstructed TempDir.
    const std::string m_original = m_dir.File("ro.pld");
};

TEST_F(WritableDatabaseFileTest, AWritableFileNeedsNothing)
{
    std::string path = m_dir.File("rw.pld");
    WriteWholeFile(path, "x");
    EXPECT_TRUE(Ensure(path));
    EXPECT_EQ(path, m_dir.File("rw.pld"));
    EXPECT_TRUE(m_prompt.m_ids.empty());

    std::string missing = m_dir.File("missing.pld");
    // A path whose status cannot be read makes Ensure fail rather than being taken as writable.
    EXPECT_FALSE(Ensure(missing)) << "a file whose status cannot be read";
}

TEST_F(WritableDatabaseFileTest, AReadOnlyFileIsCopiedToTheChosenNameWhichBecomesWritable)
{
    const std::string copy = m_dir.File("copy.pld");
    // This name points into a missing directory, so the copy fails and the prompt is shown again;
    // that is why two save dialogs are counted.
    m_prompt.QueueSaveName(m_dir.File("no-such-dir/x.pld"));  // the copy fails: asked again
    m_prompt.QueueSaveName(copy);
    std::string path = m_original;
    ASSERT_TRUE(Ensure(path));
    EXPECT_EQ(path, copy);
    EXPECT_EQ(ReadWholeFile(copy), "database bytes");
    EXPECT_EQ(m_prompt.m_ids.front(), 61401u);
    EXPECT_EQ(m_prompt.m_saveDialogs, 2);
    struct stat st {};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    // The copy carries the owner-write bit even though the original is 0444, so the read-only mode
    // is not carried over to it.
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
}

// A kill amid a change of forty records left half of them changed, with the journal that undoes the
// change beside the file, which was then made read-only: the copy holds the file as it was before the
// change, and the file and its journal stay as they are.
TEST_F(WritableDatabaseFileTest, TheCopyOfAFileAKillLeftHalfChangedHoldsItAsBefore)
{
    PldBytes image(327);
    // Forty records with keys 1 to 40, each holding 300 'r' characters.
    for (std::uint32_t key = 1; key <= 40; ++key) image.Record(1, 300, 300, key, std::string(300, 'r'));
    const std::string path = m_dir.File("half.pld");
    WriteWholeFile(path, image.Bytes());
    KillChangeOfEveryRecord(path, 1);
    const std::string left = ReadWholeFile(path);
    const std::string journal = ReadWholeFile(CObjDatabase::RollbackJournalPathOf(path));
    // Without this check, a kill that changed nothing would let the copy comparison pass
    // trivially.
    ASSERT_NE(left, image.Bytes());
    ::chmod(path.c_str(), 0444);

    const std::string copy = m_dir.File("copy.pld");
    m_prompt.QueueSaveName(copy);
    std::string chosen = path;
    ASSERT_TRUE(Ensure(chosen));
    EXPECT_EQ(chosen, copy);
    // The copy equals the bytes written before the change, not the half-changed bytes in the file,
    // so it cannot be a plain byte copy of the file as it stands.
    EXPECT_TRUE(ReadWholeFile(copy) == image.Bytes()) << "the copy holds part of the change";
    EXPECT_FALSE(std::filesystem::exists(CObjDatabase::RollbackJournalPathOf(copy)));
    EXPECT_TRUE(ReadWholeFile(path) == left) << "the read-only file was changed";
    EXPECT_TRUE(ReadWholeFile(CObjDatabase::RollbackJournalPathOf(path)) == journal) << "its journal was changed";
}

TEST_F(WritableDatabaseFileTest, CancelKeepsThePath)
{
    std::string path = m_original;
    // No save name is queued, so the prompt gives none; Ensure returns false and leaves the path
    // on the read-only original.
    EXPECT_FALSE(Ensure(path));
    EXPECT_EQ(path, m_original);
}

}  // namespace
}  // namespace varnel::test
