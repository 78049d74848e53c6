// The ".bch" batch journal: what batch mode records, byte for byte, and how a journal is applied to a
// database or to memory, wholly or for one department.
#include "MdbTestDatabase.h"
#include "PldBytes.h"

#include "db/store/BatchJournalFormat.h"
#include "platform/ByteOrder.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace varnel::test {
namespace {

// Builds journals by hand, for exact layouts and damaged files.
class JournalBytes {
public:
    // The version comes first, 327 unless given; 201 is refused both when applying a journal and
    // when appending to one.
    explicit JournalBytes(std::uint16_t version = 327) : m_bytes(version) {}

    // A department chunk: its kind, the two text lengths without their terminating zeros, then
    // both texts each followed by a zero, so 8 bytes plus the texts. The path defaults to
    // shop.pld, while journals written by batch mode carry the store's path.
    JournalBytes& Department(const std::string& department, const std::string& path = "shop.pld")
    {
        m_bytes.Le16(kBatchDepartment).Le16(static_cast<std::uint16_t>(department.size()));
        m_bytes.Le16(static_cast<std::uint16_t>(path.size())).Raw(department + '\0' + path + '\0');
        return *this;
    }
    // A data chunk's 14-byte header is the kind, table, data length twice, a zero word and the
    // 32-bit key, and the data follows; lengths are cut to 16 bits.
    JournalBytes& Record(std::uint16_t kind, std::uint16_t table, std::uint32_t key, const std::string& data)
    {
        const auto length = static_cast<std::uint16_t>(data.size());
        m_bytes.Le16(kind).Le16(table).Le16(length).Le16(length).Le16(0).Le32(key).Raw(data);
        return *this;
    }
    // A delete chunk: its header keeps the deleted record's length, and no data follows.
    JournalBytes& Deleted(std::uint16_t table, std::uint32_t key, std::uint16_t length)
    {
        // The length written is the record's length when it is deleted, e.g. 3 after an update
        // shrank it to bbb.
        m_bytes.Le16(kBatchDeleted).Le16(table).Le16(length).Le16(length).Le16(0).Le32(key);
        return *this;
    }
    // Appends bytes as they are, for cut-off and unknown chunks.
    JournalBytes& Raw(const std::string& bytes)
    {
        m_bytes.Raw(bytes);
        return *this;
    }
    const std::string& Bytes() const { return m_bytes.Bytes(); }

private:
    PldBytes m_bytes;
};

class BatchJournalTest : public ::testing::Test {
protected:
    std::string Store() const { return m_dir.File("store.pld"); }
    std::string Journal() const { return m_dir.File("changes.bch"); }

    // A ".pld" database with tables 1 and 2 made and key 5 of table 1 holding 200 bytes.
    void OpenStore(TestDatabase& db)
    {
        // Key 5 with its 200 bytes is the row that later tests delete, update or leave alone to
        // show what a journal changed.
        ASSERT_TRUE(db.Create(Store()));
        ASSERT_TRUE(db.Open(Store()));
        ASSERT_TRUE(db.EnsureTable(1) && db.EnsureTable(2));
        ASSERT_TRUE(AddRow(*db.GetTable(1), 5, 200, 'f'));
    }

    static std::vector<std::uint32_t> Keys(const CObjDBTable& table)
    {
        std::vector<std::uint32_t> keys;
        // Keys in the order the index yields them; the expected lists in these tests are
        // ascending.
        for (const auto& entry : table.GetIndex()) keys.push_back(entry.key);
        return keys;
    }

    TempDir m_dir;
    RecordingPrompt m_prompt;
};

TEST_F(BatchJournalTest, BatchModeRecordsEveryChangeByteForByteAndLeavesTheDatabaseAlone)
{
    TestDatabase db;
    OpenStore(db);
    // Key 1 exists before the batch so that the later ChangeKey has stored data to journal.
    ASSERT_TRUE(AddRow(*db.GetTable(1), 1, 4, 'k'));
    const std::string storeBefore = ReadWholeFile(Store());

    // From here each change goes to the journal, whose first chunk names the department and the
    // store path. The last argument is false here and true where a test appends to an existing
    // journal.
    ASSERT_TRUE(db.BeginBatch(Journal(), "Dairy", false));
    CObjDBTable& table = *db.GetTable(1);
    ASSERT_TRUE(AddRow(table, 7, 5, 'a'));
    CDBRecord* record = table.FindRecord(7);
    // Only the first 3 bytes are rewritten; the update to length 3 is journaled as bbb, and the
    // later delete carries length 3.
    std::memset(record->GetData(), 'b', 3);
    ASSERT_TRUE(table.UpdateRecord(record, 3));
    ASSERT_TRUE(table.DeleteKey(7));
    // Renaming key 1 to 2 is journaled as a delete of key 1 with its 4 bytes, then an add of key 2
    // carrying the full kkkk.
    ASSERT_TRUE(table.ChangeKey(table.FindRecord(1), 2));
    EXPECT_EQ(Keys(table), (std::vector<std::uint32_t>{2, 5})) << "memory changes during the batch";
    ASSERT_TRUE(db.EndBatch());

    const std::string expected = JournalBytes()
                                     .Department("Dairy", Store())
                                     .Record(kBatchAdded, 1, 7, "aaaaa")
                                     .Record(kBatchUpdated, 1, 7, "bbb")
                                     .Deleted(1, 7, 3)
                                     .Deleted(1, 1, 4)
                                     .Record(kBatchAdded, 1, 2, "kkkk")
                                     .Bytes();
    // The journal is the 2-byte version followed by one chunk per change, in call order.
    EXPECT_EQ(ReadWholeFile(Journal()), expected);
    // Sizes: the department chunk 8 + both texts, then 14 + length, 14 + length and 14 bytes.
    EXPECT_EQ(expected.size(), 2 + (8 + 5 + Store().size()) + (14 + 5) + (14 + 3) + 14 + 14 + (14 + 4));
    EXPECT_EQ(ReadWholeFile(Store()), storeBefore);
    // After EndBatch, memory shows the stored keys 1 and 5 again, not the batch's 2 and 5.
    EXPECT_EQ(Keys(*db.GetTable(1)), (std::vector<std::uint32_t>{1, 5})) << "the database was read again";
}

TEST_F(BatchJournalTest, AJournalAppliesWhollyOrForOneDepartment)
{
    // Chunks belong to the department chunk before them: Dairy adds 1, while Bakery adds 2,
    // deletes 5 and adds 3 through an update of an absent key. So no filter gives {1, 2, 3},
    // Bakery gives {2, 3} and Dairy gives {1, 5}; Meat matches no chunk, changes nothing and still
    // succeeds.
    const std::string journal = JournalBytes()
                                    .Department("Dairy")
                                    .Record(kBatchAdded, 1, 1, "one")
                                    .Department("Bakery")
                                    .Record(kBatchAdded, 1, 2, "two")
                                    .Deleted(1, 5, 200)  // followed directly by the next chunk
                                    .Record(kBatchUpdated, 1, 3, "three")  // an absent key is added
                                    .Department("Dairy")                    // a journal may end here
                                    .Bytes();
    struct Case {
        const char* filter;
        std::vector<std::uint32_t> keys;
    } const cases[] = {
        {"", {1, 2, 3}},
        {"bakery", {2, 3}},  // the department is compared without case
        {"DAIRY", {1, 5}},
        {"Meat", {5}},
    };
    for (const Case& c : cases) {
        // Each case starts from its own directory and a database holding only key 5.
        TempDir dir;
        WriteWholeFile(dir.File("changes.bch"), journal);
        TestDatabase db;
        ASSERT_TRUE(db.Create(dir.File("store.pld")) && db.Open(dir.File("store.pld")));
        ASSERT_TRUE(db.EnsureTable(1));
        ASSERT_TRUE(AddRow(*db.GetTable(1), 5, 200, 'f'));

        EXPECT_TRUE(db.ReadBatchFile(dir.File("changes.bch"), c.filter)) << c.filter << ": " << db.GetLastErrorText();
        EXPECT_EQ(Keys(*db.GetTable(1)), c.keys) << c.filter;
        const Snapshot applied = TakeSnapshot(db);
        db.Close();
        // The applied state reaches the file too: the file read after Close gives the same
        // snapshot that memory had.
        EXPECT_EQ(SnapshotOfFile(dir.File("store.pld")), applied) << c.filter << ": applied to the database";
    }
    std::string department;
    WriteWholeFile(Journal(), journal);
    TestDatabase db;
    // Reading the department needs no opened database, and for this journal it reports Dairy.
    EXPECT_TRUE(db.ReadBatchDepartment(Journal(), department));
    EXPECT_EQ(department, "Dairy");
}

TEST_F(BatchJournalTest, AnAddOfAPresentKeyUpdatesItAndLoadingChangesOnlyMemory)
{
    // An empty department, which the empty filter below matches.
    WriteWholeFile(Journal(), JournalBytes().Department("").Record(kBatchAdded, 1, 5, "new").Bytes());
    TestDatabase db;
    OpenStore(db);
    const std::string storeBefore = ReadWholeFile(Store());
    // Loading applies the chunks to memory only: key 5 now holds new, the file is unchanged and
    // batch mode is off again.
    ASSERT_TRUE(db.LoadBatchFile(Journal(), ""));
    const CDBRecord& record = *db.GetTable(1)->FindRecord(5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.GetData()), record.GetLength()), "new");
    EXPECT_EQ(ReadWholeFile(Store()), storeBefore);
    EXPECT_FALSE(db.IsBatchMode());

    // The load is over: a batch begun afterwards journals its changes again.
    const std::string later = m_dir.File("later.bch");
    ASSERT_TRUE(db.BeginBatch(later, "", false));
    ASSERT_TRUE(AddRow(*db.GetTable(1), 7, 3, 'a'));
    ASSERT_TRUE(db.EndBatch());
    // The later journal holds only the new add, nothing from the load.
    EXPECT_EQ(ReadWholeFile(later), JournalBytes().Department("", Store()).Record(kBatchAdded, 1, 7, "aaa").Bytes());
}

TEST_F(BatchJournalTest, AppendingComparesTheDepartmentExactly)
{
    TestDatabase db;
    OpenStore(db);
    ASSERT_TRUE(db.BeginBatch(Journal(), "Dairy", false));
    // A batch with no changes still writes its department chunk.
    ASSERT_TRUE(db.EndBatch());
    const std::size_t begun = ReadWholeFile(Journal()).size();

    // Appending with the same department adds nothing. DAIRY differs only by case and gets a chunk
    // of its own, unlike the ReadBatchFile filter, which ignores case.
    ASSERT_TRUE(db.BeginBatch(Journal(), "Dairy", true));
    ASSERT_TRUE(db.EndBatch());
    EXPECT_EQ(ReadWholeFile(Journal()).size(), begun) << "the same department adds no chunk";

    ASSERT_TRUE(db.BeginBatch(Journal(), "DAIRY", true));
    ASSERT_TRUE(AddRow(*db.GetTable(1), 9, 2, 'z'));
    ASSERT_TRUE(db.EndBatch());
    EXPECT_EQ(ReadWholeFile(Journal()),
              JournalBytes()
                  .Department("Dairy", Store())
                  .Department("DAIRY", Store())
                  .Record(kBatchAdded, 1, 9, "zz")
                  .Bytes());

    std::string department;
    ASSERT_TRUE(db.ReadBatchDepartment(Journal(), department));
    // The department read back is the last one written, DAIRY.
    EXPECT_EQ(department, "DAIRY");
    WriteWholeFile(m_dir.File("bad.bch"), JournalBytes(201).Bytes());
    // A journal of an unknown version is not appended to, and its bytes stay as they were.
    EXPECT_FALSE(db.BeginBatch(m_dir.File("bad.bch"), "Dairy", true));
    EXPECT_EQ(ReadWholeFile(m_dir.File("bad.bch")), JournalBytes(201).Bytes()) << "nothing written";
}

// A journal is applied as one operation: one that fails part way keeps none of its changes, in memory
// or in the file.
TEST_F(BatchJournalTest, ADamagedJournalFailsAndKeepsNoneOfIt)
{
    // Each call builds a fresh valid start, and its add of key 1 must survive none of the failures
    // below.
    const auto good = [] { return JournalBytes().Department("").Record(kBatchAdded, 1, 1, "before"); };
    // Data cut off keeps the good bytes plus 17, that is the 14-byte header and 3 of the 6 data
    // bytes. readsWhole is true only for the first three cases, whose chunks are whole and fail
    // only when applied.
    struct Case {
        const char* name;
        std::string bytes;
        bool readsWhole;  // whether the chunks themselves read to the end
    } const cases[] = {
        {"longer than a record holds", good().Record(kBatchAdded, 1, 2, std::string(600, 'x')).Bytes(), true},
        {"longer than the record present", good().Record(kBatchUpdated, 1, 5, std::string(513, 'x')).Bytes(), true},
        {"the free-block table", good().Record(kBatchAdded, 0, 3, "free").Bytes(), true},
        {"data cut off", good().Record(kBatchAdded, 1, 2, "abcdef").Bytes().substr(0, good().Bytes().size() + 17),
         false},
        {"header cut off", good().Raw(std::string("\x02\x00\x01\x00\x05", 5)).Bytes(), false},
        {"kind cut off", good().Raw("\x01").Bytes(), false},
        {"department cut off",
         good()
             .Raw(std::string("\x04\x00\x09\x00\x00\x00"
                              "Dai",
                              9))
             .Bytes(),
         false},
        {"unknown kind", good().Raw(std::string("\x09\x00", 2)).Record(kBatchAdded, 1, 2, "x").Bytes(), false},
        {"unknown version", JournalBytes(201).Department("").Bytes(), false},
        {"no version", std::string("\x47", 1), false},
    };
    for (const Case& c : cases) {
        WriteWholeFile(Journal(), c.bytes);
        Snapshot before;
        {
            TestDatabase db;
            // Each case opens the store afresh with key 5, so one case's changes cannot carry into
            // the next.
            OpenStore(db);
            before = TakeSnapshot(db);
            // Table 0 holds the free blocks, and its record count is checked apart from the
            // snapshot.
            const std::size_t freeBlocks = db.GetTable(0)->GetRecordCount();
            // The failure must leave an error text and memory exactly as before.
            EXPECT_FALSE(db.ReadBatchFile(Journal(), "")) << c.name;
            EXPECT_FALSE(db.GetLastErrorText().empty()) << c.name;
            EXPECT_EQ(TakeSnapshot(db), before) << c.name;
            EXPECT_EQ(db.GetTable(0)->GetRecordCount(), freeBlocks) << c.name;
            std::string department;
            // Reading the department walks every chunk, so it succeeds only where the chunks read
            // to the end.
            EXPECT_EQ(db.ReadBatchDepartment(Journal(), department), c.readsWhole) << c.name;
        }
        // Checked after the database is gone, so the file itself keeps none of the journal either.
        EXPECT_EQ(SnapshotOfFile(Store()), before) << c.name;
    }
}

// Each hook reads the key from bytes 8 to 11 of the header, which is passed without the kind.
// Unknown-table chunks are recorded with their data, key 2 is refused, and every applied chunk is
// recorded, with the one for key 3 stopping the batch.
class HookedDatabase final : public TestDatabase {
public:
    bool ApplyUnknownTableChunk(std::uint16_t kind, const CDBRecord::Header& header,
                                std::span<const std::uint8_t> data) override
    {
        unknown.push_back({kind, LoadLe32(&header[8]), std::string(data.begin(), data.end())});
        return true;
    }
    bool AcceptBatchChunk(std::uint16_t, const CDBRecord::Header& header) override { return LoadLe32(&header[8]) != 2; }
    bool OnBatchChunkApplied(std::uint16_t kind, const CDBRecord::Header& header, CObjDBTable&) override
    {
        applied.push_back({kind, LoadLe32(&header[8]), ""});
        return LoadLe32(&header[8]) != 3;
    }
    struct Seen {
        std::uint16_t kind;
        std::uint32_t key;
        std::string data;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> unknown;
    std::vector<Seen> applied;
};

TEST_F(BatchJournalTest, TheDatabasesHooksChooseEntriesAndMayStopTheBatch)
{
    WriteWholeFile(Journal(), JournalBytes()
                                  .Department("")
                                  .Record(kBatchAdded, 14, 70, "price")  // a number without a table
                                  .Record(kBatchAdded, 1, 1, "a")
                                  .Record(kBatchAdded, 1, 2, "b")  // refused by the hook
                                  .Deleted(1, 9, 0)                // absent: no failure
                                  .Record(kBatchAdded, 1, 3, "c")  // the hook stops after it
                                  .Record(kBatchAdded, 1, 4, "d")
                                  .Bytes());
    HookedDatabase db;
    OpenStore(db);
    EXPECT_TRUE(db.ReadBatchFile(Journal(), ""));
    // Keys 1 and 3 are added, 2 is refused, 4 is never reached after the stop and 5 is untouched;
    // the batch still reports success.
    EXPECT_EQ(Keys(*db.GetTable(1)), (std::vector<std::uint32_t>{1, 3, 5}));
    using Seen = HookedDatabase::Seen;
    EXPECT_EQ(db.unknown, (std::vector<Seen>{{kBatchAdded, 70, "price"}}));
    // The delete of absent key 9 still counts as applied, and the table-14 chunk goes only to the
    // unknown-table hook.
    EXPECT_EQ(db.applied, (std::vector<Seen>{{kBatchAdded, 1, ""}, {kBatchDeleted, 9, ""}, {kBatchAdded, 3, ""}}));
}

TEST_F(BatchJournalTest, AFailedJournalWriteFailsTheChangeAndTheJournalStillReads)
{
    FaultInjectingFileSystem fs;
    TestDatabase db(fs);
    OpenStore(db);
    ASSERT_TRUE(db.BeginBatch(Journal(), "Dairy", false));
    // With a failure armed, the add's journal write fails; the add then fails too and record 7 is
    // not in memory.
    fs.FailAt(1);
    EXPECT_FALSE(AddRow(*db.GetTable(1), 7, 5, 'a'));
    EXPECT_EQ(db.GetTable(1)->FindRecord(7), nullptr);
    // The same holds for a delete: it fails and key 5 stays.
    fs.FailAt(1);
    EXPECT_FALSE(db.GetTable(1)->DeleteKey(5));
    EXPECT_NE(db.GetTable(1)->FindRecord(5), nullptr);
    // With nothing armed this add succeeds, and the journal holds only its chunk after the
    // department, with no part of the failed changes.
    fs.FailAt(0);
    ASSERT_TRUE(AddRow(*db.GetTable(1), 8, 2, 'b'));
    ASSERT_TRUE(db.EndBatch());
    EXPECT_EQ(ReadWholeFile(Journal()),
              JournalBytes().Department("Dairy", Store()).Record(kBatchAdded, 1, 8, "bb").Bytes());
}

TEST_F(BatchJournalTest, AnMdbDatabaseInBatchModeJournalsEveryChangeAndIsReadAgainAfter)
{
    const std::string store = m_dir.File("store.mdb");
    MdbTestDatabase db;
    ASSERT_TRUE(db.Create(store) && db.Open(store));
    ASSERT_TRUE(AddItem(*db.GetTable(1), 1, {1, 1, 1, 1, "stored", ""}));
    const Snapshot stored = TakeSnapshot(db);

    // Changes made during the batch go to the journal, and after EndBatch memory matches the
    // stored state again.
    ASSERT_TRUE(db.BeginBatch(Journal(), "Dairy", false));
    ASSERT_TRUE(AddItem(*db.GetTable(1), 2, {2, 2, 2, 2, "batch", ""}));
    ASSERT_TRUE(db.GetTable(1)->DeleteKey(1));
    ASSERT_TRUE(db.EndBatch());
    EXPECT_EQ(TakeSnapshot(db), stored);

    // The journal carries the add too, and applies to another database.
    TempDir other;
    const std::string copy = other.File("copy.mdb");
    MdbTestDatabase target;
    ASSERT_TRUE(target.Create(copy) && target.Open(copy));
    ASSERT_TRUE(AddItem(*target.GetTable(1), 1, {1, 1, 1, 1, "stored", ""}));
    // The filter dairy matches Dairy without case, so both the add of 2 and the delete of 1 apply.
    ASSERT_TRUE(target.ReadBatchFile(Journal(), "dairy")) << target.GetLastErrorText();
    EXPECT_EQ(Keys(*target.GetTable(1)), std::vector<std::uint32_t>{2});
    const Snapshot applied = TakeSnapshot(target);
    target.Close();
    // Table 1 as read from the file equals what memory shows.
    EXPECT_EQ(SnapshotOfItems(copy)->at(1), applied.at(1));
}

}  // namespace
}  // namespace varnel::test
