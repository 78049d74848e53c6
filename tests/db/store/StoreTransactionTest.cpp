// User-level operations on the store: one transaction per operation in an ".mdb" database, one commit
// through the rollback journal in a ".pld" file, joined by the operations it calls, kept whole or
// rolled back whole, with the tables in memory following the database.
#include "MdbTestDatabase.h"
#include "PldBytes.h"

#include "db/store/BatchJournalFormat.h"
#include "db/store/StoreTransaction.h"
#include "support/BlockedPldJournal.h"
#include "support/FailingSqliteVfs.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::test {
namespace {

class StoreTransactionTest : public ::testing::Test {
protected:
    std::string Path() const { return m_dir.File("store.mdb"); }

    // Items 97 "seven" and 98 "eight" in a new database file.
    static void MakeStore(const std::string& path)
    {
        MdbTestDatabase maker;
        ASSERT_TRUE(maker.Create(path) && maker.Open(path)) << maker.GetLastErrorText();
        ASSERT_TRUE(AddItem(*maker.GetTable(1), 97, {7, 7, 7, 7, "seven", ""}));
        ASSERT_TRUE(AddItem(*maker.GetTable(1), 98, {8, 8, 8, 8, "eight", ""}));
    }

    // An add, an update, a delete and a key change in both tables.
    static void ChangeEverything(CObjDatabase& db)
    {
        CObjDBTable& items = *db.GetTable(1);
        ASSERT_TRUE(AddItem(items, 1, {1, 1, 1, 1, "new", "\x01"}));
        CDBRecord* seven = items.FindRecord(97);
        WriteItem(*seven, {9, 9, 9, 9, "changed", ""});
        ASSERT_TRUE(items.UpdateRecord(seven, ItemRow::kSize));
        ASSERT_TRUE(items.DeleteKey(98));
        ASSERT_TRUE(items.ChangeKey(items.FindRecord(1), 2));
        ASSERT_TRUE(AddItem(*db.GetTable(2), 5, {5, 5, 5, 5, "other table", ""}));
    }

    TempDir m_dir;
    RecordingPrompt m_prompt;
};

TEST_F(StoreTransactionTest, AnOperationReachesOtherProgramsOnlyWhenItCommits)
{
    MakeStore(Path());
    MdbTestDatabase db;
    db.SetShared(true);
    ASSERT_TRUE(db.Open(Path()));
    const auto keysOutside = [&] { return QueryColumn(Path(), "SELECT \"Key\" FROM \"Items\" ORDER BY \"Key\""); };
    {
        StoreTransaction operation(db);
        ASSERT_TRUE(operation.Begun()) << db.GetLastErrorText();
        ASSERT_TRUE(AddItem(*db.GetTable(1), 1, {1, 1, 1, 1, "first", ""}));
        {
            StoreTransaction nested(db);
            ASSERT_TRUE(nested.Begun());
            ASSERT_TRUE(AddItem(*db.GetTable(1), 2, {2, 2, 2, 2, "second", ""}));
            ASSERT_TRUE(nested.Commit());
        }
        EXPECT_EQ(keysOutside(), (std::vector<std::string>{"97", "98"})) << "the nested commit joined the operation";
        ASSERT_TRUE(operation.Commit()) << db.GetLastErrorText();
    }
    EXPECT_EQ(keysOutside(), (std::vector<std::string>{"1", "2", "97", "98"}));
}

// What tells of a change (CObjDatabase::WhenKept) follows the operation: outside one it is told at
// once, as a write there is kept when it returns; inside one it is told at the outermost commit, in the
// order given, and never after a rollback.
TEST_F(StoreTransactionTest, AnOperationIsKeptOrRolledBackWholeAndMemoryFollowsTheDatabase)
{
    struct Case {
        const char* name;
        bool nestedCommits;
        bool outerCommits;
        bool journalBlocked;  // the ".pld" file's folder takes no journal: its commit is refused
        bool kept;
    } const cases[] = {
        {"both commit", true, true, false, true},
        {"the outer scope ends without a commit", true, false, false, false},
        {"a nested scope ends without a commit", false, true, false, false},
        {"the file refuses the commit", true, true, true, false},
    };
    for (const char* const file : {"store.mdb", "store.pld"}) {
        for (const Case& c : cases) {
            // An ".mdb" file cannot be made to refuse its COMMIT alone.
            if (c.journalBlocked && std::string_view(file).ends_with("mdb")) continue;
            SCOPED_TRACE(std::string(file) + ": " + c.name);
            TempDir dir;
            const std::string path = dir.File(file);
            MakeStore(path);
            MdbTestDatabase db;
            ASSERT_TRUE(db.Open(path));
            std::vector<std::string> told;
            const auto tell = [&told](std::string what) { return [&told, what] { told.push_back(what); }; };
            db.WhenKept(tell("outside"));
            EXPECT_EQ(told, std::vector<std::string>{"outside"});
            told.clear();
            std::optional<BlockedPldJournal> blocked;
            if (c.journalBlocked) blocked.emplace(path);
            const Snapshot before = TakeSnapshot(db);
            Snapshot changed;
            {
                StoreTransaction operation(db);
                db.WhenKept(tell("first"));
                {
                    StoreTransaction nested(db);
                    ChangeEverything(db);
                    db.WhenKept(tell("nested"));
                    changed = TakeSnapshot(db);
                    if (c.nestedCommits) {
                        EXPECT_TRUE(nested.Commit());
                    }
                }
                db.WhenKept(tell("last"));
                EXPECT_TRUE(told.empty()) << "told before the commit";
                if (c.outerCommits) {
                    EXPECT_EQ(operation.Commit(), c.kept);
                }
            }
            blocked.reset();
            const std::vector<std::string> toldOfKept{"first", "nested", "last"};
            EXPECT_EQ(told, c.kept ? toldOfKept : std::vector<std::string>{});
            const Snapshot expected = c.kept ? changed : before;
            EXPECT_EQ(TakeSnapshot(db), expected) << "memory";
            EXPECT_NE(changed, before);
            db.Close();
            EXPECT_EQ(SnapshotOfItems(path), expected) << "the database";
        }
    }
}

TEST_F(StoreTransactionTest, AFailedChangeRollsTheOperationBackAndKeepsTheRecordsInPlace)
{
    MakeStore(Path());
    // Another program's rule refuses key 99.
    RunSql(Path(), "CREATE TRIGGER refuse BEFORE INSERT ON \"Items\" WHEN NEW.\"Key\" = 99"
                   " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
    MdbTestDatabase db;
    ASSERT_TRUE(db.Open(Path()));
    const Snapshot before = TakeSnapshot(db);
    CDBRecord* seven = db.GetTable(1)->FindRecord(97);
    {
        StoreTransaction operation(db);
        ChangeEverything(db);
        EXPECT_FALSE(AddItem(*db.GetTable(1), 99, {}));
        EXPECT_EQ(db.GetLastErrorText(), "refused by the test");
    }  // the operation fails: it ends without its commit
    EXPECT_EQ(TakeSnapshot(db), before);
    EXPECT_EQ(db.GetTable(1)->FindRecord(97), seven) << "a record that stayed is read again where it is";
    EXPECT_EQ(ItemName(*seven), "seven");
    EXPECT_EQ(db.GetTable(1)->GetRecordCount(), 2u);
}

TEST_F(StoreTransactionTest, AJournalThatFailsPartWayKeepsNoneOfItsChanges)
{
    MakeStore(Path());
    // Applied to the database: an update of 97, then an entry longer than any record, which fails.
    PldBytes journal(327);
    const auto record = [&](std::uint16_t kind, std::uint32_t key, const std::string& data) {
        const auto length = static_cast<std::uint16_t>(data.size());
        journal.Le16(kind).Le16(1).Le16(length).Le16(length).Le16(0).Le32(key).Raw(data);
    };
    journal.Le16(kBatchDepartment).Le16(0).Le16(0).Raw(std::string(2, '\0'));
    record(kBatchUpdated, 97, std::string(ItemRow::kSize, 'u'));
    record(kBatchAdded, 3, std::string(600, 'x'));
    WriteWholeFile(m_dir.File("changes.bch"), journal.Bytes());

    MdbTestDatabase db;
    ASSERT_TRUE(db.Open(Path()));
    const Snapshot before = TakeSnapshot(db);
    EXPECT_FALSE(db.ReadBatchFile(m_dir.File("changes.bch"), ""));
    EXPECT_EQ(TakeSnapshot(db), before);
    db.Close();
    EXPECT_EQ(SnapshotOfItems(Path()), before);
}

// A ".pld" operation that fails part way puts every row back in place: the rows it changed are the
// same objects again with their stored bytes, the one it deleted comes back as itself, and the key it
// changed is the old one; the file never held any of it.
TEST_F(StoreTransactionTest, ARefusalPartWayThroughAPldOperationPutsEveryRowBackInPlace)
{
    const std::string pld = m_dir.File("store.pld");
    MakeStore(pld);
    const std::string fileBefore = ReadWholeFile(pld);
    MdbTestDatabase db;
    ASSERT_TRUE(db.Open(pld));
    const Snapshot before = TakeSnapshot(db);
    CObjDBTable& items = *db.GetTable(1);
    CDBRecord* const seven = items.FindRecord(97);
    CDBRecord* const eight = items.FindRecord(98);
    {
        StoreTransaction operation(db);
        ChangeEverything(db);
        EXPECT_FALSE(AddItem(items, 97, {})) << "a key taken is refused";
        EXPECT_EQ(db.GetLastErrorText(), "table 1 already holds key 97");
    }
    EXPECT_EQ(TakeSnapshot(db), before);
    EXPECT_EQ(items.FindRecord(97), seven);
    EXPECT_EQ(ItemName(*seven), "seven");
    EXPECT_EQ(items.FindRecord(98), eight) << "the deleted row is back as itself";
    EXPECT_EQ(ReadWholeFile(pld), fileBefore);
    EXPECT_FALSE(std::filesystem::exists(CObjDatabase::RollbackJournalPathOf(pld))) << "nothing was written";

    // The database goes on: the next operation is kept, in place.
    ASSERT_TRUE(StoreAsOneOperation(db, [&] {
        WriteItem(*seven, {7, 7, 7, 7, "seventy", ""});
        return items.UpdateRecord(seven, ItemRow::kSize);
    }));
    db.Close();
    EXPECT_EQ(SnapshotOfItems(pld)->at(1).at(97).substr(ItemRow::kName, 7), "seventy");
}

// A batch keeps each record or drops it alone: a record whose part failed (a nested scope refused)
// goes back to its savepoint, the rows it changed after an earlier record as that record left them,
// and the records before and after it are kept, in memory and in the file. What a record is to tell
// waits for the commit, and a dropped record's goes with it.
TEST_F(StoreTransactionTest, ARecordOfABatchThatFailsGoesAloneAndTheOthersAreKept)
{
    for (const char* const file : {"store.mdb", "store.pld"}) {
        SCOPED_TRACE(file);
        TempDir dir;
        const std::string path = dir.File(file);
        MakeStore(path);
        MdbTestDatabase db;
        ASSERT_TRUE(db.Open(path));
        CObjDBTable& items = *db.GetTable(1);
        std::vector<std::string> told;
        const auto update = [&](std::uint32_t key, const char* name) {
            CDBRecord* row = items.FindRecord(key);
            WriteItem(*row, {static_cast<std::uint8_t>(key), 0, 0, 0, name, ""});
            return items.UpdateRecord(row, ItemRow::kSize);
        };
        Snapshot afterFirst;
        Snapshot afterThird;
        {
            StoreBatch batch(db);
            EXPECT_TRUE(batch.Record([&] {
                db.WhenKept([&] { told.emplace_back("first"); });
                return AddItem(items, 1, {1, 1, 1, 1, "one", ""}) && update(97, "first");
            }));
            afterFirst = TakeSnapshot(db);
            EXPECT_FALSE(batch.Record([&] {
                db.WhenKept([&] { told.emplace_back("second"); });
                // Every kind of change, one of them to a row the first record changed; the delete leaves
                // a free block, which a later record must not take.
                if (!update(97, "second") || !AddItem(items, 3, {3, 3, 3, 3, "three", ""}) ||
                    !items.ChangeKey(items.FindRecord(1), 2) || !AddItem(*db.GetTable(2), 5, {5, 5, 5, 5, "five", ""}) ||
                    !items.DeleteKey(98))
                    return false;
                // A part of the record, whose scope ends without its commit.
                StoreTransaction part(db);
                return AddItem(items, 97, {}) && part.Commit();
            }));
            EXPECT_EQ(db.GetLastErrorText(), "table 1 already holds key 97") << "the refusal is told as it was";
            EXPECT_EQ(TakeSnapshot(db), afterFirst) << "memory as the first record left it";
            EXPECT_TRUE(batch.Record([&] {
                db.WhenKept([&] { told.emplace_back("third"); });
                return AddItem(items, 4, {4, 4, 4, 4, "four", ""}) && update(97, "third");
            }));
            afterThird = TakeSnapshot(db);
            EXPECT_TRUE(told.empty()) << "nothing is told before the commit";
            EXPECT_TRUE(batch.Commit()) << db.GetLastErrorText();
        }
        EXPECT_EQ(told, (std::vector<std::string>{"first", "third"}));
        EXPECT_EQ(TakeSnapshot(db), afterThird);
        EXPECT_EQ(afterThird.at(1).size(), 4u) << "97, 98, 1 and 4";
        db.Close();
        EXPECT_EQ(SnapshotOfItems(path), afterThird) << "the file";
    }
}

// A batch that commits every few records keeps what it committed when a later part is not kept, and
// what the part that was not kept had to tell is never told.
TEST_F(StoreTransactionTest, ABatchCommitsEveryFewRecordsAndKeepsWhatItCommitted)
{
    MakeStore(Path());
    MdbTestDatabase db;
    db.SetShared(true);
    ASSERT_TRUE(db.Open(Path()));
    const auto keysOutside = [&] { return QueryColumn(Path(), "SELECT \"Key\" FROM \"Items\" ORDER BY \"Key\""); };
    std::vector<std::uint32_t> told;
    {
        StoreBatch batch(db, 2);
        for (std::uint32_t key = 1; key <= 3; ++key)
            EXPECT_TRUE(batch.Record([&] {
                db.WhenKept([&told, key] { told.push_back(key); });
                return AddItem(*db.GetTable(1), key, {static_cast<std::uint8_t>(key), 0, 0, 0, "new", ""});
            }));
        EXPECT_EQ(keysOutside(), (std::vector<std::string>{"1", "2", "97", "98"})) << "two records were committed";
        EXPECT_EQ(told, (std::vector<std::uint32_t>{1, 2}));
    }  // the batch ends without its commit
    EXPECT_EQ(keysOutside(), (std::vector<std::string>{"1", "2", "97", "98"}));
    EXPECT_EQ(told, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(db.GetTable(1)->FindRecord(3), nullptr) << "memory follows";
}

// A write outside any operation is an operation of its own: an ".mdb" write whose COMMIT SQLite reports
// failed once the change is in the file is kept, as the row reads back as it was made, and one refused
// before that point leaves memory as the file holds it. Each file call of the write fails in turn.
TEST_F(StoreTransactionTest, AWriteOutsideAnOperationIsKeptExactlyWhenTheFileHoldsIt)
{
    for (std::uint64_t call = 1;; ++call) {
        SCOPED_TRACE("call " + std::to_string(call));
        ASSERT_LT(call, 100u) << "the write never got through";
        TempDir dir;
        const std::string path = dir.File("store.mdb");
        MakeStore(path);
        FailingSqliteVfs faults;
        MdbTestDatabase db;
        ASSERT_TRUE(db.Open(path));
        const Snapshot before = TakeSnapshot(db);
        CDBRecord* seven = db.GetTable(1)->FindRecord(97);
        WriteItem(*seven, {9, 9, 9, 9, "changed", ""});
        const Snapshot changed = TakeSnapshot(db);
        faults.FailAt(call);
        const bool kept = db.GetTable(1)->UpdateRecord(seven, ItemRow::kSize);
        const bool fired = faults.Fired();
        faults.FailAt(0);
        const Snapshot held = TakeSnapshot(db);
        EXPECT_EQ(held, kept ? changed : before) << db.GetLastErrorText();
        db.Close();
        EXPECT_EQ(SnapshotOfItems(path), held) << "the file as the next open finds it";
        if (!fired) {
            EXPECT_TRUE(kept);
            break;
        }
    }
}

// In a read-only database a scope keeps nothing to roll back: what was done stays in memory, and the
// file is never written.
TEST_F(StoreTransactionTest, AReadOnlyDatabasesScopeKeepsNothing)
{
    const std::string pld = m_dir.File("store.pld");
    MakeStore(pld);
    const std::string fileBefore = ReadWholeFile(pld);
    MdbTestDatabase db;
    db.SetReadOnly(true);
    ASSERT_TRUE(db.Open(pld));
    {
        StoreTransaction operation(db);
        EXPECT_TRUE(operation.Begun());
        ASSERT_TRUE(AddItem(*db.GetTable(1), 1, {1, 1, 1, 1, "kept", ""}));
    }
    EXPECT_EQ(db.GetTable(1)->GetRecordCount(), 3u);
    StoreTransaction operation(db);
    EXPECT_TRUE(operation.Commit());
    EXPECT_EQ(ReadWholeFile(pld), fileBefore);
}

}  // namespace
}  // namespace varnel::test
