#include "PldBytes.h"
#include "TestDatabase.h"

#include "db/store/StoreTransaction.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/HaltedSave.h"
#include "support/OtherProgram.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace varnel::test {
namespace {

class PldFileTest : public ::testing::Test {
protected:
    std::string Path() const { return m_dir.File("store.pld"); }

    void OpenFresh()
    {
        ASSERT_TRUE(m_db.Create(Path()));
        ASSERT_TRUE(m_db.Open(Path()));
    }

    void OpenImage(const PldBytes& image)
    {
        WriteWholeFile(Path(), image.Bytes());
        ASSERT_TRUE(m_db.Open(Path()));
    }

    std::vector<std::uint16_t> FreeCapacities() const
    {
        std::vector<std::uint16_t> capacities;
        std::uint32_t expectedNumber = 0;
        for (const auto& entry : m_db.GetTable(0)->GetIndex()) {
            EXPECT_EQ(entry.key, expectedNumber++) << "free blocks are numbered 0..n-1";
            capacities.push_back(entry.record->GetCapacity());
        }
        return capacities;
    }

    std::string FileBytes() const { return ReadWholeFile(Path()); }

    TempDir m_dir;
    RecordingPrompt m_prompt;
    TestDatabase m_db;
};

TEST_F(PldFileTest, RecordsSurviveCloseAndReopenByteForByte)
{
    OpenFresh();
    CObjDBTable& plus = *m_db.GetOrCreateTable(2);
    CObjDBTable& texts = *m_db.GetOrCreateTable(7);
    ASSERT_TRUE(AddRow(plus, 123, 264, 'p'));
    ASSERT_TRUE(AddRow(plus, 5, 1, 'q'));
    ASSERT_TRUE(AddRow(texts, 0, 0, 'x'));
    ASSERT_TRUE(AddRow(texts, 1000000, 500, 't'));
    CDBRecord* changed = plus.FindRecord(123);
    changed->GetData()[0] = 'Z';
    ASSERT_TRUE(plus.UpdateRecord(changed, 100));
    ASSERT_TRUE(plus.DeleteKey(5));
    const Snapshot before = TakeSnapshot(m_db);
    m_db.Close();

    const auto after = SnapshotOfFile(Path());
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, before);
    EXPECT_EQ((*after).at(2).at(123), "Z" + std::string(99, 'p'));
}

TEST_F(PldFileTest, ANewRecordTakesTheBestFittingFreeBlock)
{
    OpenImage(PldBytes(327).FreeBlock(40).FreeBlock(20).FreeBlock(20).FreeBlock(60));
    ASSERT_EQ(FreeCapacities(), (std::vector<std::uint16_t>{40, 20, 20, 60}));
    const std::uint32_t secondBlock = 2 + 12 + 40;

    ASSERT_TRUE(AddRow(*m_db.GetOrCreateTable(1), 77, 15, 'r'));
    const CDBRecord& record = *m_db.GetTable(1)->FindRecord(77);
    EXPECT_EQ(record.m_fileOffset, secondBlock);
    EXPECT_EQ(record.GetCapacity(), 20);
    EXPECT_EQ(FreeCapacities(), (std::vector<std::uint16_t>{40, 20, 60}));

    const std::string expected = PldBytes(0).Record(1, 20, 15, 77, std::string(15, 'r')).Bytes().substr(2);
    EXPECT_EQ(FileBytes().substr(secondBlock, 32), expected) << "header, data, then 5 zero bytes";
}

TEST_F(PldFileTest, ARecordKeepsItsRoomWhenItShrinksAndMovesWhenItOutgrowsIt)
{
    OpenFresh();
    CObjDBTable& table = *m_db.GetOrCreateTable(1);
    ASSERT_TRUE(AddRow(table, 1, 30, 'a'));
    ASSERT_TRUE(AddRow(table, 2, 8, 'b'));
    CDBRecord* record = table.FindRecord(1);
    const std::uint32_t offset = record->m_fileOffset;

    ASSERT_TRUE(table.UpdateRecord(record, 20));
    EXPECT_EQ(record->m_fileOffset, offset);
    EXPECT_EQ(record->GetCapacity(), 30);
    EXPECT_EQ(record->GetLength(), 20);
    EXPECT_TRUE(FreeCapacities().empty());

    ASSERT_TRUE(table.UpdateRecord(record, 31));
    EXPECT_NE(record->m_fileOffset, offset);
    EXPECT_EQ(record->GetCapacity(), 31);
    EXPECT_EQ(FreeCapacities(), (std::vector<std::uint16_t>{30}));
    EXPECT_EQ(FileBytes().substr(offset, 2), std::string("\0\0", 2)) << "the old room is marked free in the file";

    ASSERT_TRUE(AddRow(table, 3, 100, 'c'));
    EXPECT_EQ(table.FindRecord(3)->GetCapacity(), 100) << "no free block fits: appended";
    EXPECT_EQ(table.FindRecord(3)->m_fileOffset + 12u + 100u, FileBytes().size());
}

TEST_F(PldFileTest, AcceptedVersionsAndHeaderSizes)
{
    // The database's own version to write and the old versions; 327 only where it is the version to write.
    struct Case {
        std::uint16_t version;
        bool oldHeader;
        bool accepted;
        std::uint16_t toWrite = 327;
    } const cases[] = {{100, true, true},  {200, true, true},  {206, true, true},   {244, false, true},
                       {327, false, true}, {353, false, true}, {201, false, false}, {354, false, false},
                       {0, false, false},  {354, false, true, 354}, {327, false, false, 354},
                       {110, false, true, 110}, {327, false, false, 110}, {326, false, true, 110}};
    for (const Case& c : cases) {
        PldBytes image(c.version);
        if (c.oldHeader) image.OldRecord(3, 6, 4, 42, "abcd");
        else image.Record(3, 6, 4, 42, "abcd");
        WriteWholeFile(Path(), image.Bytes());
        m_prompt.m_ids.clear();
        TestDatabase db;
        db.SetFileVersion(c.toWrite);
        ASSERT_EQ(db.Open(Path()), c.accepted) << c.version << " in a database writing " << c.toWrite;
        if (!c.accepted) {
            EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61368}) << c.version;
            EXPECT_FALSE(db.IsOpen());
            continue;
        }
        EXPECT_EQ(db.GetHeaderSize(), c.oldHeader ? 10u : 12u);
        ASSERT_NE(db.GetTable(3)->FindRecord(42), nullptr) << c.version;
        EXPECT_EQ(TakeSnapshot(db).at(3).at(42), "abcd");
    }
}

TEST_F(PldFileTest, AShortVersionWordIsRefused)
{
    WriteWholeFile(Path(), std::string(1, '\x47'));
    EXPECT_FALSE(m_db.Open(Path()));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61368});
}

TEST_F(PldFileTest, ReaderSkipsWhatItCannotTakeAndKeepsTheFirstOfAKey)
{
    OpenImage(PldBytes(327)
                  .Record(1, 8, 3, 10, "one")
                  .Record(1, 8, 3, 10, "two")      // repeated key: the first stays
                  .Record(15, 4, 4, 1, "nope")     // no such table
                  .Record(21, 4, 4, 1, "high")     // above the highest table number
                  .Record(1, 4, 5, 11, "long")     // length above capacity
                  .Record(1, 4, 4, 2000000, "big") // key the table refuses
                  .Record(2, 2, 2, 12, "ok"));
    const Snapshot held = TakeSnapshot(m_db);
    EXPECT_EQ(held, (Snapshot{{1, {{10, "one"}}}, {2, {{12, "ok"}}}}));
}

// A record that outgrows its room moves to the end of the file, so a store's file is not always in
// key order: such a table loads into key order all the same (each key found, the highest known, the
// first copy of a repeated key kept), beside a table whose records are in order.
TEST_F(PldFileTest, RecordsOutOfKeyOrderLoadIntoKeyOrder)
{
    OpenImage(PldBytes(327)
                  .Record(1, 4, 4, 30, "thir")
                  .Record(2, 4, 4, 1, "one.")
                  .Record(1, 4, 4, 10, "ten.")
                  .Record(2, 4, 4, 2, "two.")
                  .Record(1, 4, 4, 20, "twen")
                  .Record(1, 4, 4, 10, "ten2"));
    const auto walk = [](const CObjDBTable& table) {
        std::vector<std::pair<std::uint32_t, std::string>> rows;
        for (const auto& entry : table.GetIndex())
            rows.emplace_back(entry.key, std::string(reinterpret_cast<const char*>(entry.record->GetData()), 4));
        return rows;
    };
    using Rows = std::vector<std::pair<std::uint32_t, std::string>>;
    CObjDBTable& moved = *m_db.GetTable(1);
    EXPECT_EQ(walk(moved), (Rows{{10, "ten."}, {20, "twen"}, {30, "thir"}}));
    EXPECT_EQ(walk(*m_db.GetTable(2)), (Rows{{1, "one."}, {2, "two."}}));
    for (const auto& entry : moved.GetIndex()) EXPECT_EQ(moved.FindRecord(entry.key), entry.record.get());
    EXPECT_EQ(moved.GetHighestKey(), 30u);
    EXPECT_EQ(m_db.GetTable(2)->GetHighestKey(), 2u);
}

// A file that ends inside a record (its header, its data or the rest of its room) is damaged: it is
// refused, naming the file and the records read before the damage, and left as it is. Opening what
// was read copies the file as it was to the name given, then cuts it after its whole records.
TEST_F(PldFileTest, AFileEndingInsideARecordIsRefusedAsDamagedUntilWhatWasReadIsKept)
{
    const std::string whole =
        PldBytes(327).Record(1, 4, 4, 1, "keep").FreeBlock(6).Record(1, 12, 10, 2, "0123456789").Bytes();
    const std::size_t wholeRecords = 2 + 12 + 4 + 12 + 6;
    for (const std::size_t cut : {wholeRecords + 5, wholeRecords + 12 + 4, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        WriteWholeFile(Path(), whole.substr(0, cut));
        EXPECT_FALSE(m_db.Open(Path()));
        EXPECT_FALSE(m_db.IsOpen());
        ASSERT_TRUE(m_db.GetPldDamage());
        EXPECT_EQ(m_db.GetPldDamage()->file.length, cut);
        EXPECT_EQ(m_db.GetPldDamage()->wholeLength, wholeRecords);
        EXPECT_EQ(m_db.GetPldDamage()->recordsKept, 1u);
        EXPECT_EQ(m_db.GetLastErrorText(), "Cannot open database\n\"" + Path() +
                                               "\" is damaged: the file ends inside a record, or in zero bytes "
                                               "where records must stand. 1 record(s) before the damage could "
                                               "be read; the file was left as it is.");
        EXPECT_EQ(FileBytes(), whole.substr(0, cut));
        m_db.Close();
    }

    const std::string kept = m_dir.File("store.damaged.pld");
    ASSERT_TRUE(m_db.OpenWholeRecords(kept));
    EXPECT_EQ(ReadWholeFile(kept), whole.substr(0, whole.size() - 1));
    EXPECT_EQ(FileBytes(), whole.substr(0, wholeRecords));
    EXPECT_EQ(TakeSnapshot(m_db), (Snapshot{{1, {{1, "keep"}}}}));
    EXPECT_EQ(FreeCapacities(), std::vector<std::uint16_t>{6});
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

// A crash can leave a file whose length reached the disk but whose last blocks did not: zeros from a
// block boundary to the end. Zeros where a record header must stand, to the end, are damage as a cut
// is; a record whose data the zeros may have reached is not whole. Files this program writes, whose
// last record or free block may end in zeros, open as they are.
TEST_F(PldFileTest, AFileWhoseEndIsZerosIsDamagedFromTheFirstRecordTheZerosMayHaveReached)
{
    // Records from offset 2 on, each 1,012 bytes long with its header: 500 bytes of data, then room.
    PldBytes thousands(327);
    for (std::uint32_t key = 1; key <= 8; ++key)
        thousands.Record(1, 1000, 500, key, std::string(500, static_cast<char>('a' + key)));
    const auto zeroedFrom = [](std::string bytes, std::size_t from) {
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), '\0');
        return bytes;
    };
    // A first record that fills the first block, so that the second header starts the second block.
    const std::string blockAligned = PldBytes(327)
                                         .Record(1, 4096 - 2 - 12, 500, 1, std::string(500, 'x'))
                                         .Record(1, 500, 500, 2, std::string(500, 'y'))
                                         .Record(1, 500, 500, 3, std::string(500, 'z'))
                                         .Bytes();
    // A record at 3914 whose data ends in zeros that cross the block boundary at 4096.
    const auto crossingZeros = [](std::uint16_t room) {
        return PldBytes(327).Record(1, 3900, 100, 1, std::string(100, 'k')).Record(1, room, 500, 2, "data").Bytes();
    };
    // ... then zeros where three more headers stand.
    const std::string zerosInData = crossingZeros(500) + std::string(3 * 12, '\0');

    const struct {
        const char* what;
        std::string bytes;
        std::uint64_t wholeLength;
        std::size_t recordsKept;
    } cases[] = {
        {"zeros from inside a record", zeroedFrom(thousands.Bytes(), 4096), 2 + 4 * 1012, 4},
        {"zeros from a record header", zeroedFrom(blockAligned, 4096), 4096, 1},
        {"a version word and zeros", zeroedFrom(thousands.Bytes(), 2), 2, 0},
        {"zeros in a record's data that cross a block", zerosInData, 3914, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWholeFile(Path(), c.bytes);
        EXPECT_FALSE(m_db.Open(Path()));
        ASSERT_TRUE(m_db.GetPldDamage());
        EXPECT_EQ(m_db.GetPldDamage()->wholeLength, c.wholeLength);
        EXPECT_EQ(m_db.GetPldDamage()->recordsKept, c.recordsKept);
        EXPECT_NE(m_db.GetLastErrorText().find("zero bytes where records must stand"), std::string::npos);
        EXPECT_EQ(FileBytes(), c.bytes);
        m_db.Close();
    }

    const std::string zeroed = zeroedFrom(thousands.Bytes(), 4096);
    WriteWholeFile(Path(), zeroed);
    EXPECT_FALSE(m_db.Open(Path()));
    const std::string kept = m_dir.File("store.damaged.pld");
    ASSERT_TRUE(m_db.OpenWholeRecords(kept));
    EXPECT_EQ(ReadWholeFile(kept), zeroed);
    EXPECT_EQ(FileBytes(), zeroed.substr(0, 2 + 4 * 1012));
    ASSERT_EQ(m_db.GetTable(1)->GetRecordCount(), 4u);
    m_db.Close();

    const std::pair<std::string, std::size_t> written[] = {
        // A free block of no room at the very end: its header is all zeros.
        {PldBytes(327).Record(1, 4, 4, 1, "keep").FreeBlock(0).Bytes(), 1},
        // The last record's data ends in zeros that cross a block, and its room beyond runs to the end.
        {crossingZeros(5000), 2},
    };
    for (const auto& [bytes, records] : written) {
        WriteWholeFile(Path(), bytes);
        EXPECT_TRUE(m_db.Open(Path()));
        EXPECT_EQ(TakeSnapshot(m_db)[1].size(), records);
        m_db.Close();
    }
}

// The records counted are those the database holds once opened with them: a key read twice counts once.
TEST_F(PldFileTest, ADamagedFileCountsTheRecordsTheDatabaseKeeps)
{
    std::string cut = PldBytes(327)
                          .Record(1, 4, 4, 5, "five")
                          .Record(1, 4, 4, 5, "dupe")
                          .Record(2, 4, 4, 5, "two.")
                          .Record(1, 4, 4, 6, "six.")
                          .Bytes();
    cut.pop_back();
    WriteWholeFile(Path(), cut);
    ASSERT_FALSE(m_db.Open(Path()));
    ASSERT_TRUE(m_db.GetPldDamage());
    EXPECT_EQ(m_db.GetPldDamage()->recordsKept, 2u);
    EXPECT_NE(m_db.GetLastErrorText().find(" 2 record(s) before the damage"), std::string::npos);
    ASSERT_TRUE(m_db.OpenWholeRecords(m_dir.File("kept.pld")));
    EXPECT_EQ(TakeSnapshot(m_db), (Snapshot{{1, {{5, "five"}}}, {2, {{5, "two."}}}}));
}

// A damaged file that changed after it was read is not cut: what was counted may no longer be so. A
// change that keeps its length is seen too, by its times.
TEST_F(PldFileTest, ADamagedFileThatChangedSinceItWasReadIsNotCut)
{
    std::string cut = PldBytes(327).Record(1, 4, 4, 1, "keep").Record(1, 10, 10, 2, "0123456789").Bytes();
    cut.pop_back();
    std::string sameLength = cut;
    sameLength.replace(2 + 12, 4, "gone");
    const std::pair<const char*, std::function<std::string()>> changes[] = {
        {"longer",
         [&] {
             WriteWholeFile(Path(), cut + "more");
             return cut + "more";
         }},
        {"same length",
         [&] {
             OverwriteInPlace(Path(), sameLength);
             return sameLength;
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        WriteWholeFile(Path(), cut);
        ASSERT_FALSE(m_db.Open(Path()));
        const std::string changed = change();
        EXPECT_FALSE(m_db.OpenWholeRecords(m_dir.File("kept.pld")));
        EXPECT_FALSE(m_db.IsOpen());
        EXPECT_FALSE(std::filesystem::exists(m_dir.File("kept.pld")));
        EXPECT_EQ(FileBytes(), changed);
    }
}

// Through the real file system or another one, the rows are the file's, a record of the largest room
// too, and they keep their bytes after the file is gone.
TEST_F(PldFileTest, TheRowsAreTheFilesAndOutliveIt)
{
    PldBytes image(327);
    Snapshot expected;
    for (std::uint32_t key = 1; key <= 400; ++key) {
        const auto length = static_cast<std::uint16_t>(key % 7 == 0 ? 0 : 100 + key % 300);
        const std::string data(length, static_cast<char>('a' + key % 26));
        image.Record(1 + key % 3, static_cast<std::uint16_t>(length + key % 5), length, key, data);
        if (key % 11 == 0) image.FreeBlock(static_cast<std::uint16_t>(key));
        expected[1 + key % 3][key] = data;
    }
    image.Record(4, 65535, 512, 7, std::string(512, 'L'));
    expected[4][7] = std::string(512, 'L');
    const std::string bytes = image.Record(5, 300, 300, 1, std::string(300, 'c')).Bytes();
    expected[5][1] = std::string(300, 'c');
    WriteWholeFile(Path(), bytes);

    FaultInjectingFileSystem other;
    for (IFileSystem* fs : {&RealFileSystem(), static_cast<IFileSystem*>(&other)}) {
        auto db = std::make_unique<TestDatabase>(*fs);
        ASSERT_TRUE(db->Open(Path()));
        EXPECT_EQ(db->GetTable(0)->GetRecordCount(), 36u);
        std::filesystem::remove(Path());
        EXPECT_EQ(TakeSnapshot(*db), expected);
        db.reset();
        WriteWholeFile(Path(), bytes);
    }
}

// Another program's write that lands while Varnel writes a record is not taken in as Varnel's own: one
// into the bytes Varnel wrote, or one that makes the file longer, refuses that write and every later one.
TEST_F(PldFileTest, AnotherProgramsWriteThatComesWithVarnelsOwnIsRefused)
{
    const std::string image = PldBytes(327).Record(1, 30, 30, 2, std::string(30, 'b')).Bytes();
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"into the record written", [&] { WriteAt(Path(), 2 + 12 + 5, "XYZ"); }},
        {"past the end", [&] { WriteAt(Path(), image.size(), "more"); }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        WriteWholeFile(Path(), image);
        FaultInjectingFileSystem fs;
        TestDatabase db(fs);
        RecordingPrompt prompt;
        ASSERT_TRUE(db.Open(Path()));
        CDBRecord* row = db.GetTable(1)->FindRecord(2);
        std::memset(row->GetData(), 'u', 30);
        fs.After(FaultInjectingFileSystem::FileCall::Write, write);
        EXPECT_FALSE(db.GetTable(1)->UpdateRecord(row, 30));
        EXPECT_FALSE(db.GetTable(1)->UpdateRecord(row, 30));
        EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{CObjDatabase::kMsgChangedByAnotherProgram});
    }
}

// Another program renames its file over the database file, or writes into it and sets its time back,
// while a compaction's copy goes to the disk: the copy replaces nothing. The compaction is refused,
// naming the copy of its own that Varnel kept beside the file, which stays as the other program left it.
TEST_F(PldFileTest, ACompactionNeverReplacesAFileAnotherProgramChangedWhileItsCopyWasSynced)
{
    const std::string image =
        PldBytes(327).Record(1, 4, 4, 1, "keep").FreeBlock(40).Record(1, 10, 10, 2, "0123456789").Bytes();
    std::string sameLength = image;
    sameLength.replace(2 + 12, 4, "gone");
    const std::string renamedOver = PldBytes(327).Record(1, 3, 3, 9, "new").Bytes();
    const std::pair<const char*, std::function<std::string()>> changes[] = {
        {"renamed over",
         [&] {
             ReplaceByRename(Path(), renamedOver);
             return renamedOver;
         }},
        {"written in place keeping its time",
         [&] {
             OverwriteInPlace(Path(), sameLength, KeptTime::Modified);
             return sameLength;
         }},
    };
    const std::string kept = m_dir.File("store.kept.pld");
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        WriteWholeFile(Path(), image);
        std::filesystem::remove(kept);
        FaultInjectingFileSystem fs;
        TestDatabase db(fs);
        RecordingPrompt prompt;
        ASSERT_TRUE(db.Open(Path()));
        std::string left;
        fs.After(FaultInjectingFileSystem::FileCall::Sync, [&, &change = change] { left = change(); });

        EXPECT_FALSE(db.Compact());
        EXPECT_EQ(FileBytes(), left);
        EXPECT_EQ(SnapshotOfFile(kept), (Snapshot{{1, {{1, "keep"}, {2, "0123456789"}}}}));
        EXPECT_EQ(TempFilesBeside(Path()), 0u);
        ASSERT_EQ(prompt.m_ids, std::vector<MessageId>{CObjDatabase::kMsgChangedByAnotherProgram});
        EXPECT_NE(prompt.m_texts[0].find("Varnel kept its own copy of the database as \"" + kept + "\"."),
                  std::string::npos);
        EXPECT_EQ(db.GetPldChangeNotice(), prompt.m_texts[0]);
    }
}

TEST_F(PldFileTest, AFileOfOnlyTheVersionWordIsAnEmptyDatabase)
{
    OpenImage(PldBytes(327));
    EXPECT_TRUE(TakeSnapshot(m_db).empty());
}

TEST_F(PldFileTest, CompactionIsOfferedAboveTenFreeBlocksAndLeavesNone)
{
    OpenFresh();
    CObjDBTable& table = *m_db.GetOrCreateTable(1);
    for (std::uint32_t key = 1; key <= 12; ++key) ASSERT_TRUE(AddRow(table, key, static_cast<std::uint16_t>(key), 'c'));
    for (std::uint32_t key = 1; key <= 10; ++key) ASSERT_TRUE(table.DeleteKey(key));
    EXPECT_FALSE(m_db.NeedsCompact());
    ASSERT_TRUE(table.UpdateRecord(table.FindRecord(11), 40));  // moves: the eleventh free block
    EXPECT_TRUE(m_db.NeedsCompact());

    const Snapshot before = TakeSnapshot(m_db);
    ASSERT_TRUE(m_db.Compact());
    EXPECT_TRUE(FreeCapacities().empty());
    EXPECT_FALSE(m_db.NeedsCompact());
    EXPECT_EQ(FileBytes().size(), 2u + (12 + 40) + (12 + 12));
    EXPECT_EQ(TakeSnapshot(m_db), before);

    ASSERT_TRUE(AddRow(table, 50, 5, 'n')) << "live updates go on in the compacted file";
    const Snapshot after = TakeSnapshot(m_db);
    m_db.Close();
    EXPECT_EQ(SnapshotOfFile(Path()), after);
}

TEST_F(PldFileTest, ASecondOpenOfTheSameFileIsRefused)
{
    OpenFresh();
    TestDatabase second;
    EXPECT_FALSE(second.Open(Path()));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61460});
    ASSERT_EQ(m_prompt.m_texts.size(), 1u);
    EXPECT_NE(m_prompt.m_texts[0].find("in use by another program"), std::string::npos) << m_prompt.m_texts[0];

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TestDatabase other;
        _exit(other.Open(Path()) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process is refused too";

    m_db.Close();
    EXPECT_TRUE(second.Open(Path())) << "free again once closed";
}

TEST_F(PldFileTest, AFileThatDoesNotOpenForAnotherReasonSaysWhy)
{
    OpenFresh();
    m_db.Close();
    FaultInjectingFileSystem fs;
    TestDatabase db(fs);
    fs.FailAt(1);
    EXPECT_FALSE(db.Open(Path()));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61460});
    ASSERT_EQ(m_prompt.m_texts.size(), 1u);
    EXPECT_NE(m_prompt.m_texts[0].find("injected I/O fault"), std::string::npos) << m_prompt.m_texts[0];
}

TEST_F(PldFileTest, AMissingFileFailsWithoutAMessage)
{
    EXPECT_FALSE(m_db.Open(m_dir.File("absent.pld")));
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

TEST_F(PldFileTest, SaveAsContinuesWithTheNewFileAndLeavesTheOldOne)
{
    OpenFresh();
    ASSERT_TRUE(AddRow(*m_db.GetOrCreateTable(1), 1, 10, 's'));
    ASSERT_TRUE(m_db.GetTable(1)->DeleteKey(1));
    ASSERT_TRUE(AddRow(*m_db.GetOrCreateTable(1), 2, 4, 't'));
    const std::string oldBytes = FileBytes();
    const std::string target = m_dir.File("copy.pld");

    ASSERT_TRUE(m_db.SaveAs(target));
    EXPECT_EQ(m_db.GetPath(), target);
    EXPECT_EQ(FileBytes(), oldBytes);
    ASSERT_TRUE(AddRow(*m_db.GetTable(1), 3, 4, 'u'));
    const Snapshot held = TakeSnapshot(m_db);
    m_db.Close();
    EXPECT_EQ(SnapshotOfFile(target), held);
}

TEST_F(PldFileTest, SaveAsNeverReplacesAFileThatAnotherCopyHasOpen)
{
    OpenFresh();
    const std::string target = m_dir.File("busy.pld");
    TestDatabase holder;
    ASSERT_TRUE(holder.Create(target));
    ASSERT_TRUE(holder.Open(target));
    ASSERT_TRUE(AddRow(*holder.GetOrCreateTable(1), 9, 4, 'h'));

    EXPECT_FALSE(m_db.SaveAs(target));
    EXPECT_EQ(m_db.GetPath(), Path());
    holder.Close();
    EXPECT_EQ(SnapshotOfFile(target), (Snapshot{{1, {{9, "hhhh"}}}}));
}

// A reload that fails (the file gone, as when the share that held it dropped at the end of batch mode)
// leaves the database closed and says so; a ".pld" database without its file refuses every write,
// with its reason, rather than report it stored.
TEST_F(PldFileTest, AReloadThatFailsClosesTheDatabaseWhoseWritesAreThenRefused)
{
    OpenImage(PldBytes(327).Record(1, 4, 4, 1, "keep"));
    ASSERT_TRUE(m_db.BeginBatch(m_dir.File("changes.bch"), "", false));
    ASSERT_TRUE(AddRow(*m_db.GetTable(1), 2, 4, 'b'));
    std::filesystem::rename(Path(), m_dir.File("elsewhere.pld"));

    EXPECT_FALSE(m_db.EndBatch());
    EXPECT_FALSE(m_db.IsOpen());
    EXPECT_EQ(m_db.GetLastErrorText(), "The database \"" + Path() +
                                           "\" could not be read again and was closed: "
                                           "Cannot open \"" +
                                           Path() + "\": No such file or directory");
    EXPECT_TRUE(TakeSnapshot(m_db).empty());
    CObjDBTable& table = *m_db.GetTable(1);
    EXPECT_FALSE(AddRow(table, 3, 4, 'c'));
    EXPECT_EQ(m_db.GetLastErrorText(), "the database \"" + Path() + "\" is not open: nothing can be stored in it");
    EXPECT_EQ(table.GetRecordCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(Path()));
}

// The last error text is the reason of the refusal at hand: an operation begins without the reason of
// an earlier, unrelated one, and every refusal of the store gives its own.
TEST_F(PldFileTest, ARefusalGivesItsOwnReasonAndNeverAnEarlierOne)
{
    WriteWholeFile(Path(), PldBytes(327).Record(1, 4, 4, 1, "one.").Record(1, 4, 4, 2, "two.").Bytes());
    FaultInjectingFileSystem fs;
    TestDatabase db(fs);
    ASSERT_TRUE(db.Open(Path()));
    CObjDBTable& table = *db.GetTable(1);
    const std::pair<const char*, std::function<bool()>> refusals[] = {
        {"table 1 already holds key 1", [&] { return AddRow(table, 1, 4, 'x'); }},
        {"table 1 already holds key 2", [&] { return table.ChangeKey(table.FindRecord(1), 2); }},
        {"table 1 holds no key 77", [&] { return table.DeleteKey(77); }},
        {"no record of table 1 was given to update", [&] { return table.UpdateRecord(nullptr, 4); }},
        {"a part of the operation failed; none of it was kept",
         [&] {
             StoreTransaction operation(db);
             {
                 StoreTransaction nested(db);
             }
             return operation.Commit();
         }},
        // The caller gave up without a refusal of the store: no reason is better than another's.
        {"", [&] { return StoreAsOneOperation(db, [] { return false; }); }},
    };
    for (const auto& [reason, refused] : refusals) {
        fs.FailAt(1, true);
        ASSERT_FALSE(AddRow(table, 9, 4, 'd'));
        ASSERT_NE(db.GetLastErrorText().find("injected I/O fault"), std::string::npos);
        fs.FailAt(0);
        EXPECT_FALSE(refused());
        EXPECT_EQ(db.GetLastErrorText(), reason);
    }
    EXPECT_EQ(TakeSnapshot(db), (Snapshot{{1, {{1, "one."}, {2, "two."}}}}));
}

TEST(ObjDatabaseTables, GetOrCreateTableStoresTheFactorysNull)
{
    TestDatabase db;
    EXPECT_EQ(db.GetOrCreateTable(40), nullptr);
    EXPECT_EQ(db.GetTableSlots(), 41u);
    EXPECT_FALSE(db.EnsureTable(40));
    EXPECT_NE(db.GetOrCreateTable(3), nullptr);
    EXPECT_EQ(db.GetTable(3), db.GetOrCreateTable(3));
}

TEST(ObjDatabaseTables, FileExtensionComesFromTheFileName)
{
    struct Case {
        const char* path;
        const char* extension;
    } const cases[] = {{"a.pld", "pld"},       {"dir/store.MDB", "MDB"}, {"noext", ""},     {"trailing.", ""},
                       {".hidden", ""},        {"old.dir/noext", ""},    {"a.b.c", "c"},    {"C:\\x.y\\z", ""},
                       {"/var/db/x.bch", "bch"}};
    for (const Case& c : cases) EXPECT_EQ(CObjDatabase::GetFileExtension(c.path), c.extension) << c.path;
}

}  // namespace
}  // namespace varnel::test
