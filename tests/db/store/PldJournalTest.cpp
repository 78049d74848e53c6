// The rollback journal beside a ".pld" file: who may read it, what a journal that cannot be read or
// does not fit the file does to the open, the journal of a change never made, and the whole writes
// (compaction, save as) beside an operation in progress.
#include "KilledChange.h"
#include "PldBytes.h"
#include "TestDatabase.h"

#include "db/store/PldDigest.h"
#include "db/store/StoreTransaction.h"
#include "platform/ByteOrder.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/KilledFileSystem.h"
#include "support/OtherProgram.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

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
    // `count` records of 300 bytes in table 1, whose bytes `fill` gives by key.
    static std::string Records(std::uint32_t count, char (*fill)(std::uint32_t key))
    {
        PldBytes image(327);
        for (std::uint32_t key = 1; key <= count; ++key) image.Record(1, 300, 300, key, std::string(300, fill(key)));
        return image.Bytes();
    }
    static char Letter(std::uint32_t key) { return static_cast<char>('a' + key % 26); }
    static char EarlierLetter(std::uint32_t key) { return static_cast<char>('A' + key % 26); }
    static std::string Forty() { return Records(40, Letter); }

    // An open of the file whose question, if one is asked, gets `answer`; its warnings, and what the
    // prompt was shown, are kept.
    bool OpenAnswering(TestDatabase& db, std::optional<MessageAnswer> answer)
    {
        m_warnings.clear();
        m_prompt.m_ids.clear();
        m_prompt.m_texts.clear();
        if (answer) m_prompt.QueueAnswer(*answer);
        db.SetWarningHandler([this](const std::string& text) { m_warnings.push_back(text); });
        return db.Open(Path());
    }

    TempDir m_dir;
    RecordingPrompt m_prompt;
    std::vector<std::string> m_warnings;
};

// A journal of the first layout, which kept the file's length before the change and the old bytes
// alone: the first record of Forty() as it was before a change of it.
std::string FirstLayoutJournal()
{
    std::string bytes = "VRNUNDO1";
    const auto le64 = [&bytes](std::uint64_t value) {
        std::uint8_t word[8];
        StoreLe64(word, value);
        bytes.append(reinterpret_cast<const char*>(word), sizeof word);
    };
    le64(12482);
    le64(1);
    le64(2);
    le64(312);
    bytes += PldBytes(327).Record(1, 300, 300, 1, std::string(300, 'b')).Bytes().substr(2);
    le64(PldDigest::OfBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
    return bytes;
}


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

// In a folder a group shares, the next user of the group must be able to read and undo a journal a
// kill left: it takes the database file's group, not that of whoever made it.
TEST_F(PldJournalTest, TheJournalTakesTheDatabaseFilesGroup)
{
    // A group the file may be given: any to the system's administrator, else one of the user's others.
    std::optional<gid_t> group;
    if (::geteuid() == 0) {
        group = ::getegid() + 4242;
    } else {
        std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        groups.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
        for (const gid_t member : groups)
            if (member != ::getegid()) group = member;
    }
    if (!group) GTEST_SKIP() << "the user belongs to no group but the one new files get";
    WriteWholeFile(Path(), Image());
    ASSERT_EQ(::chown(Path().c_str(), static_cast<uid_t>(-1), *group), 0);
    fs::permissions(Path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write);
    TestDatabase db;
    ASSERT_TRUE(db.Open(Path()));
    ASSERT_TRUE(AddRow(*db.GetTable(1), 3, 4, 'x'));
    struct stat journal {};
    ASSERT_EQ(::stat(JournalPath().c_str(), &journal), 0);
    EXPECT_EQ(journal.st_gid, *group);
}

// A kill amid a change of the forty records left half of them changed and the whole journal beside
// the file. The journal undoes the change only in the file it was written for: a file put in its
// place, or written by another program since, is opened only when the user chooses to open it as it
// is; unasked, or answering No, both files stay as they are. So does a journal of the first layout,
// which cannot tell its file.
TEST_F(PldJournalTest, AJournalIsUndoneOnlyInTheFileItWasWrittenFor)
{
    const struct {
        const char* what;
        std::function<std::string(const std::string& killed)> file;  // what stands at the name at the open
        bool firstLayout = false;
        const char* reason;
    } cases[] = {
        {"the morning's backup put back, of ten records",
         [](const std::string&) { return Records(10, Letter); },
         false,
         "the file is 3122 bytes long, where the change left it between 12482 and 12482 bytes"},
        {"five records another program appended",
         [](const std::string& killed) { return killed + Records(45, Letter).substr(Forty().size()); },
         false,
         "the file is 14042 bytes long, where the change left it between 12482 and 12482 bytes"},
        {"an older copy of the same length", [](const std::string&) { return Records(40, EarlierLetter); }, false,
         "at byte 14 the file holds neither what the change found there nor what it wrote"},
        {"the file the kill left, beside a journal of the first layout",
         [](const std::string& killed) { return killed; }, true,
         "the journal was written by an earlier version of Varnel, which did not note what the change wrote"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWholeFile(Path(), Forty());
        KillChangeOfEveryRecord(Path(), 1);
        ASSERT_NE(ReadWholeFile(Path()), Forty());
        const std::string file = c.file(ReadWholeFile(Path()));
        const std::string journal = c.firstLayout ? FirstLayoutJournal() : ReadWholeFile(JournalPath());
        WriteWholeFile(Path(), file);
        WriteWholeFile(JournalPath(), journal);

        for (const bool asked : {false, true}) {
            TestDatabase db;
            IUserPrompt* const prompt = asked ? &m_prompt : nullptr;
            IUserPrompt* const previous = SetUserPrompt(prompt);
            EXPECT_FALSE(OpenAnswering(db, asked ? std::optional(MessageAnswer::No) : std::nullopt));
            SetUserPrompt(previous);
            EXPECT_EQ(m_prompt.m_ids, asked ? std::vector<MessageId>{91002} : std::vector<MessageId>{});
            EXPECT_NE(db.GetLastErrorText().find(c.reason), std::string::npos) << db.GetLastErrorText();
            EXPECT_NE(db.GetLastErrorText().find(JournalPath()), std::string::npos) << db.GetLastErrorText();
            EXPECT_TRUE(m_warnings.empty());
            EXPECT_TRUE(ReadWholeFile(Path()) == file) << "the file was changed";
            EXPECT_TRUE(ReadWholeFile(JournalPath()) == journal) << "the journal was changed";
        }

        // Opened as it is: the journal stays beside it under a name that undoes nothing, and the event
        // log says where.
        const std::string kept = m_dir.File("store.pld.kept.undo");
        fs::remove(kept);
        TestDatabase db;
        ASSERT_TRUE(OpenAnswering(db, MessageAnswer::Yes)) << db.GetLastErrorText();
        ASSERT_EQ(m_prompt.m_ids, std::vector<MessageId>{91002});
        EXPECT_NE(m_prompt.m_texts[0].find(c.reason), std::string::npos) << m_prompt.m_texts[0];
        EXPECT_NE(m_prompt.m_texts[0].find(kept), std::string::npos) << m_prompt.m_texts[0];
        EXPECT_EQ(m_warnings, std::vector<std::string>{"The database file \"" + Path() +
                                                       "\" was opened as it was, at the user's choice; its rollback "
                                                       "journal, which could not undo its change in it, was kept as \"" +
                                                       kept + "\"."});
        EXPECT_FALSE(fs::exists(JournalPath()));
        EXPECT_TRUE(ReadWholeFile(kept) == journal) << "the journal kept aside is not the one that stood there";
        EXPECT_TRUE(ReadWholeFile(Path()) == file) << "the file was changed";
        db.Close();
        ASSERT_TRUE(OpenAnswering(db, std::nullopt)) << "nothing is asked again";
        EXPECT_TRUE(m_prompt.m_ids.empty());
    }
}

// Another program wrote into the file between the commit's journal and its first write: the commit is
// refused, and the journal of the change it never made is emptied on the disk, so that a kill before
// the close leaves nothing that would cut the other program's records off at the next open.
TEST_F(PldJournalTest, ACommitThatFindsTheFileChangedLeavesNoJournalOfItsChange)
{
    WriteWholeFile(Path(), Forty());
    const std::string appended = Records(45, Letter).substr(Forty().size());
    FaultInjectingFileSystem faults;
    KilledFileSystem files(faults);
    {
        TestDatabase db(files);
        ASSERT_TRUE(db.Open(Path()));
        faults.After(FaultInjectingFileSystem::FileCall::Sync, [&] { WriteAt(Path(), Forty().size(), appended); });
        EXPECT_FALSE(AddRow(*db.GetOrCreateTable(2), 1, 4, 'x'));
        files.Kill();
    }
    EXPECT_TRUE(ReadWholeFile(Path()) == Forty() + appended) << "the other program's records were cut off";
    TestDatabase db;
    ASSERT_TRUE(OpenAnswering(db, std::nullopt)) << db.GetLastErrorText();
    EXPECT_TRUE(m_prompt.m_ids.empty());
    EXPECT_TRUE(m_warnings.empty());
    EXPECT_EQ(db.GetTable(1)->GetRecordCount(), 45u);
}

// A commit whose write and undo both failed leaves the file to its journal and takes no more writes;
// once a reading of the file again (here the end of batch mode) has undone the change, the database
// takes writes again.
TEST_F(PldJournalTest, AReadingAgainThatSettlesTheFileTakesWritesAgain)
{
    bool unsettled = false;
    for (std::uint64_t call = 1; call < 60; ++call) {
        SCOPED_TRACE("failing from call " + std::to_string(call));
        WriteWholeFile(Path(), Image());
        fs::remove(JournalPath());
        FaultInjectingFileSystem files;
        TestDatabase db(files);
        ASSERT_TRUE(db.Open(Path()));
        files.FailAt(call, true);
        const bool added = AddRow(*db.GetTable(1), 3, 4, 'x');
        files.FailAt(0);
        if (added || db.GetLastErrorText().find("could not be undone at once") == std::string::npos) continue;
        unsettled = true;
        EXPECT_FALSE(AddRow(*db.GetTable(1), 4, 4, 'y'));
        ASSERT_TRUE(db.BeginBatch(m_dir.File("changes.bch"), "", false)) << db.GetLastErrorText();
        ASSERT_TRUE(db.EndBatch()) << db.GetLastErrorText();
        EXPECT_TRUE(AddRow(*db.GetTable(1), 4, 4, 'y')) << db.GetLastErrorText();
        db.Close();
        EXPECT_EQ(SnapshotOfFile(Path()), (Snapshot{{1, {{1, "one....."}, {2, "two....."}, {4, "yyyy"}}}}));
    }
    EXPECT_TRUE(unsettled) << "no run left the file to its journal";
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
