// Moving a database between ".pld" and ".mdb" files and compacting: the records stay in
// memory, the new file holds them, and a failure at any file call leaves the target as it was or
// complete, never half written, with no work file left behind.
#include "MdbTestDatabase.h"

#include "db/store/MdbTableDef.h"

#include "support/FaultInjectingFileSystem.h"
#include "support/HaltedSave.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace varnel::test {
namespace {

// Sorted names, so a test can compare the whole listing with a literal vector or count the files
// to find a work file left behind.
std::vector<std::string> FilesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

// A database of `name` in `dir` with records in both named tables and the one without a name.
void MakeFixture(const TempDir& dir, const std::string& name)
{
    MdbTestDatabase db;
    ASSERT_TRUE(db.Create(dir.File(name))) << db.GetLastErrorText();
    ASSERT_TRUE(db.Open(dir.File(name))) << db.GetLastErrorText();
    // 20 rows are added to table 1 and the even keys deleted at 641, leaving 10 (1, 3, …, 19), the
    // count the interrupted-save tests expect; the deletions also give Compact something to do.
    for (std::uint32_t key = 1; key <= 20; ++key)
        ASSERT_TRUE(AddItem(*db.GetTable(1), key, {1, 2, static_cast<std::int32_t>(key), 3.5, "item", "p"}));
    ASSERT_TRUE(AddItem(*db.GetTable(2), 7, {9, 9, 9, 9, "other", ""}));
    // Table 3 has no name and thus no table in a .mdb file, so only a .pld fixture holds its row.
    if (!db.IsDaoMode()) {
        ASSERT_TRUE(AddItem(*db.GetTable(3), 1, {5, 5, 5, 5, "memory and .pld only", ""}));
    }
    for (std::uint32_t key = 2; key <= 20; key += 2) ASSERT_TRUE(db.GetTable(1)->DeleteKey(key));
}

struct Move {
    const char* name;
    const char* from;
    const char* to;
    bool toMdb;
};

// "mdb onto itself" saves to the path it was opened from, the case where the source and the target
// are the same file.
const Move kMoves[] = {
    {"pld to mdb", "store.pld", "saved.mdb", true},
    {"mdb to pld", "store.mdb", "saved.pld", false},
    {"mdb to mdb", "store.mdb", "saved.mdb", true},
    {"mdb onto itself", "store.mdb", "store.mdb", true},
};

class MdbSaveTest : public ::testing::TestWithParam<Move> {
protected:
    RecordingPrompt m_prompt;
};

TEST_P(MdbSaveTest, SaveAsKeepsTheRecordsAndContinuesWithTheNewFile)
{
    const Move& move = GetParam();
    TempDir dir;
    MakeFixture(dir, move.from);
    // The source file as written, kept to show that saving to another name leaves it unchanged.
    const auto source = SnapshotOfItems(dir.File(move.from));
    ASSERT_TRUE(source);

    MdbTestDatabase db;
    ASSERT_TRUE(db.Open(dir.File(move.from)));
    Snapshot inMemory = TakeSnapshot(db);
    ASSERT_TRUE(db.SaveAs(dir.File(move.to))) << db.GetLastErrorText();
    EXPECT_EQ(db.IsDaoMode(), move.toMdb);
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.GetPath(), dir.File(move.to));
    EXPECT_EQ(TakeSnapshot(db), inMemory) << "the records stay in memory";

    // Later changes go to the new file.
    ASSERT_TRUE(AddItem(*db.GetTable(1), 100, {1, 1, 1, 1, "after saving", ""}));
    inMemory = TakeSnapshot(db);
    db.Close();
    // A .mdb target does not hold table 3, so its row is dropped from the expected contents.
    if (move.toMdb) inMemory.erase(3);
    EXPECT_EQ(SnapshotOfItems(dir.File(move.to)), inMemory);
    if (std::string(move.from) != move.to) {
        EXPECT_EQ(SnapshotOfItems(dir.File(move.from)), source);
    }
    // Only the source and the target may remain, or just one file when they share a path; any
    // further file is a work file the save left.
    EXPECT_EQ(FilesIn(dir.Path()).size(), std::string(move.from) == move.to ? 1u : 2u) << "a work file was left";
}

TEST_P(MdbSaveTest, AFailedFileCallLeavesTheTargetWholeAndTheSourceAlone)
{
    const Move& move = GetParam();
    // A save without faults, in a separate folder, gives newState, the contents every successful
    // or kept save below must match.
    TempDir reference;
    MakeFixture(reference, move.from);
    Snapshot newState;
    {
        MdbTestDatabase db;
        ASSERT_TRUE(db.Open(reference.File(move.from)));
        ASSERT_TRUE(db.SaveAs(reference.File(move.to)));
        db.Close();
        newState = *SnapshotOfItems(reference.File(move.to));
    }
    const Snapshot oldSource = *SnapshotOfItems(reference.File(move.from));

    // Call n of the save fails on pass n; the walk ends on the first pass whose save makes fewer
    // than n calls, so the fault never fires. The bound of 100 stops a save that keeps failing.
    for (std::uint64_t n = 1;; ++n) {
        ASSERT_LT(n, 100u) << "the save never finished";
        TempDir dir;
        MakeFixture(dir, move.from);
        // A new file system and a new fixture on each pass, so one pass's fault leaves nothing for
        // the next.
        FaultInjectingFileSystem fs;
        bool saved = false;
        std::vector<std::string> warnings;
        {
            MdbTestDatabase db(fs);
            db.SetWarningHandler([&](const std::string& text) { warnings.push_back(text); });
            ASSERT_TRUE(db.Open(dir.File(move.from)));
            // Armed after Open has succeeded.
            fs.FailAt(n);
            saved = db.SaveAs(dir.File(move.to));
            // Whether the save failed or not, the database stays open.
            EXPECT_TRUE(db.IsOpen()) << move.name << ": call " << n;
        }
        // Empty when no target file exists; with distinct paths that counts as the target left as
        // it was.
        const auto target = SnapshotOfItems(dir.File(move.to));
        if (!fs.Fired()) {
            EXPECT_TRUE(saved);
            EXPECT_EQ(target, newState);
            break;
        }
        // Kept only when the file stood in place before the failure (the folder's sync), with a word.
        EXPECT_EQ(saved, warnings.size() == 1 && warnings[0].find("may not survive a power cut") != std::string::npos)
            << move.name << ": call " << n;
        if (saved) EXPECT_EQ(target, newState) << move.name << ": call " << n;
        if (std::string(move.from) != move.to) {
            EXPECT_TRUE(!target || *target == newState) << move.name << ": call " << n;
            EXPECT_EQ(SnapshotOfItems(dir.File(move.from)), oldSource) << move.name << ": call " << n;
        } else {
            // Saving onto itself, the file must be wholly old or wholly new.
            EXPECT_TRUE(*target == oldSource || *target == newState) << move.name << ": call " << n;
        }
        EXPECT_LE(FilesIn(dir.Path()).size(), 2u) << move.name << ": call " << n << " left a work file";
    }
}

// Leaves beside the ".mdb" file at `path` the journal of a change that a crash cut short: another
// process changes its rows, with so little room for pages that they reach the file before the commit,
// and ends without committing.
void LeaveJournalOfACrash(const std::string& path)
{
    // The child uses SQLite directly. With a cache of one page, the changes spill into the file
    // while the old pages go to the -journal file, and _exit without COMMIT or close leaves that
    // journal behind as a crash would.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        sqlite3* connection = nullptr;
        const bool ok = sqlite3_open(path.c_str(), &connection) == SQLITE_OK &&
                        sqlite3_exec(connection,
                                     "PRAGMA cache_size = 1; BEGIN; "
                                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                                     "INSERT INTO \"Items\" (\"Key\", \"Name\") SELECT 1000 + i, 'cut short' FROM n; "
                                     "DELETE FROM \"Items\" WHERE \"Key\" < 1000;",
                                     nullptr, nullptr, nullptr) == SQLITE_OK;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The journal must exist, or the test below would prove nothing.
    ASSERT_TRUE(std::filesystem::exists(path + "-journal"));
}

TEST(MdbSaveOverACrashedFile, TheJournalTheCrashLeftIsNotRolledIntoTheNewFile)
{
    // A database saved as the crashed file's name, and a new one made in its place.
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "saved as" : "made new");
        TempDir dir;
        MakeFixture(dir, "store.mdb");
        MakeFixture(dir, "crashed.mdb");
        LeaveJournalOfACrash(dir.File("crashed.mdb"));
        Snapshot made;
        if (saved) {
            MdbTestDatabase db;
            ASSERT_TRUE(db.Open(dir.File("store.mdb")));
            ASSERT_TRUE(AddItem(*db.GetTable(1), 100, {1, 1, 1, 1, "only in the store", ""}));
            made = TakeSnapshot(db);
            made.erase(3);
            ASSERT_TRUE(db.SaveAs(dir.File("crashed.mdb"))) << db.GetLastErrorText();
        } else {
            MdbTestDatabase db;
            ASSERT_TRUE(db.Create(dir.File("crashed.mdb"))) << db.GetLastErrorText();
            ASSERT_TRUE(db.Open(dir.File("crashed.mdb"))) << db.GetLastErrorText();
            made = TakeSnapshot(db);
            made.erase(3);
        }
        // SQLite rolls a journal it finds into its database on opening; the new file must hold
        // only what was made, not the cut-short rows or the fixture rows that the journal would
        // restore.
        EXPECT_EQ(SnapshotOfItems(dir.File("crashed.mdb")), made);
        EXPECT_FALSE(std::filesystem::exists(dir.File("crashed.mdb-journal")));
    }
}

// gtest accepts only letters, digits and underscores in parameter names, so "mdb onto itself"
// becomes mdb_onto_itself.
INSTANTIATE_TEST_SUITE_P(Kinds, MdbSaveTest, ::testing::ValuesIn(kMoves),
                         [](const ::testing::TestParamInfo<Move>& param) {
                             std::string name = param.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

class MdbCompactTest : public ::testing::Test {
protected:
    TempDir m_dir;
    RecordingPrompt m_prompt;
};

TEST_F(MdbCompactTest, CompactionKeepsEveryRecordAndReopensTheDatabase)
{
    // Done once exclusive and once shared, since the shared case is compacted in place (see the
    // next test).
    for (const bool shared : {false, true}) {
        TempDir dir;
        MakeFixture(dir, "store.mdb");
        MdbTestDatabase db;
        db.SetShared(shared);
        ASSERT_TRUE(db.Open(dir.File("store.mdb")));
        // The ten deleted rows of MakeFixture are why a compaction is due.
        EXPECT_TRUE(db.NeedsCompact());
        const Snapshot before = TakeSnapshot(db);
        const auto sizeBefore = std::filesystem::file_size(dir.File("store.mdb"));
        ASSERT_TRUE(db.Compact()) << db.GetLastErrorText();
        EXPECT_TRUE(db.IsOpen());
        EXPECT_EQ(TakeSnapshot(db), before);
        EXPECT_LE(std::filesystem::file_size(dir.File("store.mdb")), sizeBefore);
        ASSERT_TRUE(AddItem(*db.GetTable(1), 500, {1, 1, 1, 1, "after compacting", ""}));
        const Snapshot after = TakeSnapshot(db);
        db.Close();
        EXPECT_EQ(SnapshotOfItems(dir.File("store.mdb")), after);
        // Only the database remains: no copy or work file is left.
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"store.mdb"});
    }
}

TEST_F(MdbCompactTest, ASharedDatabaseIsCompactedInPlaceSoOtherConnectionsKeepTheirFile)
{
    MakeFixture(m_dir, "store.mdb");
    MdbTestDatabase compacting;
    MdbTestDatabase other;
    for (MdbTestDatabase* db : {&compacting, &other}) {
        db->SetShared(true);
        ASSERT_TRUE(db->Open(m_dir.File("store.mdb")));
    }
    ASSERT_TRUE(compacting.Compact()) << compacting.GetLastErrorText();
    ASSERT_TRUE(AddItem(*other.GetTable(1), 900, {1, 1, 1, 1, "added after the compaction", ""}));
    // Key 900 is already in the file from the other connection, so this add fails, which shows
    // that both connections write to one file after the compaction.
    EXPECT_FALSE(AddItem(*compacting.GetTable(1), 900, {2, 2, 2, 2, "", ""})) << "both work on the same file";
    compacting.Close();
    other.Close();
    const auto stored = SnapshotOfItems(m_dir.File("store.mdb"));
    ASSERT_TRUE(stored);
    // at(1) is table 1 of the file snapshot.
    EXPECT_TRUE(stored->at(1).contains(900));
    EXPECT_EQ(FilesIn(m_dir.Path()), std::vector<std::string>{"store.mdb"});
}

TEST_F(MdbCompactTest, AFailedFileCallLeavesTheDatabaseAsItWasAndOpen)
{
    MakeFixture(m_dir, "store.mdb");
    const Snapshot stored = *SnapshotOfItems(m_dir.File("store.mdb"));
    for (std::uint64_t n = 1;; ++n) {
        ASSERT_LT(n, 100u) << "the compaction never finished";
        TempDir dir;
        // Each pass compacts its own copy of one fixture, so every pass starts from the same file.
        std::filesystem::copy_file(m_dir.File("store.mdb"), dir.File("store.mdb"));
        FaultInjectingFileSystem fs;
        MdbTestDatabase db(fs);
        std::vector<std::string> warnings;
        db.SetWarningHandler([&](const std::string& text) { warnings.push_back(text); });
        ASSERT_TRUE(db.Open(dir.File("store.mdb")));
        fs.FailAt(n);
        const bool compacted = db.Compact();
        EXPECT_TRUE(db.IsOpen()) << "call " << n;
        // Memory and file must equal the stored records on every pass, whether or not the
        // compaction failed.
        EXPECT_EQ(TakeSnapshot(db), stored) << "call " << n;
        db.Close();
        EXPECT_EQ(SnapshotOfItems(dir.File("store.mdb")), stored) << "call " << n;
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"store.mdb"}) << "call " << n;
        if (!fs.Fired()) {
            EXPECT_TRUE(compacted);
            break;
        }
        // Kept only when the copy stood in place before the failure (the folder's sync), with a word.
        EXPECT_EQ(compacted, warnings.size() == 1 && warnings[0].find("may not survive a power cut") != std::string::npos)
            << "call " << n;
    }
}

// A table whose database column refuses large amounts, as a column rule of another program would.
class RefusingDatabase final : public MdbTestDatabase {
public:
    // During the base class's constructor a virtual call still goes to the base's CreateTable, so
    // the tables are dropped and made again here, where the override below is used.
    RefusingDatabase()
    {
        DeleteAllTables();
        for (std::uint16_t tableNo = 1; tableNo <= 3; ++tableNo) EnsureTable(tableNo);
    }
    std::unique_ptr<CObjDBTable> CreateTable(std::uint16_t tableNo) override
    {
        // Only table 2, the one named Others, gets the refusing column; tables 1 and 3 are made as
        // usual.
        if (tableNo != 2) return MdbTestDatabase::CreateTable(tableNo);
        class Refusing final : public ItemTable {
        public:
            using ItemTable::ItemTable;
            void CreateTableDef(MdbTableDef& definition) const override
            {
                ItemTable::CreateTableDef(definition);
                // The CHECK is appended to the Amount column's SQL type, so the new file refuses
                // any Amount of 1000 or more in Others.
                for (MdbColumnDef& column : definition.columns)
                    if (column.name == "Amount") column.sqlType += " CHECK (\"Amount\" < 1000)";
            }
        };
        return std::make_unique<Refusing>(tableNo, this, "Others");
    }
};

TEST_F(MdbCompactTest, SavingAsAnMdbWritesEveryNamedTableAndFailsWhenAnyTableFails)
{
    MakeFixture(m_dir, "store.pld");
    MdbTestDatabase db;
    ASSERT_TRUE(db.Open(m_dir.File("store.pld")));
    Snapshot expected = TakeSnapshot(db);
    expected.erase(3);
    ASSERT_TRUE(db.SaveAs(m_dir.File("export.mdb"))) << db.GetLastErrorText();
    EXPECT_TRUE(db.IsDaoMode()) << "the database goes on in the file saved";
    db.Close();
    EXPECT_EQ(SnapshotOfItems(m_dir.File("export.mdb")), expected);

    RefusingDatabase refusing;
    ASSERT_TRUE(refusing.Open(m_dir.File("store.pld")));
    // An Amount of 5000 in table 2 breaks the CHECK once SaveAs writes it, so the save fails after
    // table 1 has been written.
    ASSERT_TRUE(AddItem(*refusing.GetTable(2), 8, {1, 1, 5000, 1, "too much", ""}));
    EXPECT_FALSE(refusing.SaveAs(m_dir.File("export.mdb")));
    EXPECT_NE(refusing.GetLastErrorText().find("CHECK constraint failed"), std::string::npos)
        << refusing.GetLastErrorText();
    // export.mdb from the first save is unchanged, and the database goes on in store.pld, still
    // not in DAO mode.
    EXPECT_EQ(SnapshotOfItems(m_dir.File("export.mdb")), expected) << "the old file stays";
    EXPECT_EQ(refusing.GetPath(), m_dir.File("store.pld")) << "the database stays in its own file";
    EXPECT_FALSE(refusing.IsDaoMode());
}

TEST_F(MdbCompactTest, AnMdbDatabaseWhoseSaveAsFailsGoesOnWritingItsOwnColumns)
{
    // Columns in another order than the catalogue's: a save as, whose new file has the catalogue's
    // order, must leave the database that stays in its own file writing into the right columns.
    const std::string path = m_dir.File("store.mdb");
    RunSql(path, "CREATE TABLE \"Version\" (\"Version\" INTEGER); INSERT INTO \"Version\" VALUES (327);"
                 "CREATE TABLE \"Others\" (\"Key\" INTEGER PRIMARY KEY);"
                 "CREATE TABLE \"Items\" (\"Name\" TEXT, \"Amount\" INTEGER, \"Key\" INTEGER PRIMARY KEY);"
                 "INSERT INTO \"Items\" VALUES ('first', 10, 1);");
    // Pass n fails call n of the save, then writes Amount n and the name "after n" through the
    // database still on its own file; the loop ends at the first save that succeeds.
    for (std::int32_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        FaultInjectingFileSystem fs;
        MdbTestDatabase db(fs);
        ASSERT_TRUE(db.Open(path));
        fs.FailAt(static_cast<std::uint64_t>(n));
        const bool saved = db.SaveAs(m_dir.File("export.mdb"));
        const bool fired = fs.Fired();
        // 0 disarms the fault, so the update and close that follow run without one.
        fs.FailAt(0);
        if (saved) break;
        ASSERT_TRUE(fired);
        CDBRecord* record = db.GetTable(1)->FindRecord(1);
        WriteItem(*record, {0, 0, n, 0, "after " + std::to_string(n), ""});
        ASSERT_TRUE(db.GetTable(1)->UpdateRecord(record, ItemRow::kSize));
        db.Close();
        // Read by column name, so the values must land in Name and Amount despite the file's own
        // column order.
        EXPECT_EQ(QueryColumn(path, "SELECT \"Name\" || '/' || \"Amount\" FROM \"Items\""),
                  std::vector<std::string>{"after " + std::to_string(n) + "/" + std::to_string(n)});
    }
    EXPECT_EQ(QueryColumn(m_dir.File("export.mdb"), "SELECT \"Name\" FROM \"Items\" WHERE \"Key\" = 1").size(), 1u);
}

// Saves killed midway each leave their temporary file beside the database; the next open removes
// what is there and warns how many, and the records are whole. A compaction opens the database
// first, so each one clears what the one before left; saves into it from another file pile up.
TEST(InterruptedSaves, TheNextOpenRemovesWhatKilledSavesLeft)
{
    // Four saves are killed in turn; each one's temporary file is counted beside the target.
    constexpr std::size_t kKills = 4;
    struct Case {
        const char* opened;
        const char* target;
        std::function<bool(MdbTestDatabase&, const std::string& target)> save;
        std::size_t left;
    } const cases[] = {
        {"Shop.pld", "Shop.pld", [](MdbTestDatabase& db, const std::string&) { return db.Compact(); }, 1},
        {"Shop.mdb", "Shop.mdb", [](MdbTestDatabase& db, const std::string&) { return db.Compact(); }, 1},
        {"Other.pld", "Shop.pld", [](MdbTestDatabase& db, const std::string& target) { return db.SaveAs(target); },
         kKills},
        {"Other.mdb", "Shop.mdb", [](MdbTestDatabase& db, const std::string& target) { return db.SaveAs(target); },
         kKills},
    };
    for (const Case& c : cases) {
        TempDir dir;
        MakeFixture(dir, c.target);
        if (std::string(c.opened) != c.target) MakeFixture(dir, c.opened);
        const std::string opened = dir.File(c.opened);
        const std::string target = dir.File(c.target);
        for (std::size_t kill = 0; kill < kKills; ++kill) {
            // The lambda runs with the file system HaltedSave supplies; Halted must hold before
            // Kill ends that save.
            HaltedSave save([&](IFileSystem& fs) {
                MdbTestDatabase db(fs);
                return db.Open(opened) && c.save(db, target);
            });
            ASSERT_TRUE(save.Halted()) << c.opened;
            save.Kill();
        }
        // A compaction opens the target first and so clears the file the last kill left, leaving
        // 1; SaveAs opens another file, so all four pile up.
        ASSERT_EQ(TempFilesBeside(target), c.left) << c.opened;

        MdbTestDatabase db;
        std::vector<std::string> warnings;
        db.SetWarningHandler([&](const std::string& text) { warnings.push_back(text); });
        ASSERT_TRUE(db.Open(target)) << c.opened << ": " << db.GetLastErrorText();
        // One warning for the whole clean-up, with the count and the target's path.
        EXPECT_EQ(warnings, std::vector<std::string>{"Removed " + std::to_string(c.left) +
                                                      " temporary file(s) that interrupted saves of " + target +
                                                      " left behind"})
            << c.opened;
        EXPECT_EQ(TempFilesBeside(target), 0u) << c.opened;
        // 10 is the number MakeFixture leaves in table 1.
        EXPECT_EQ(db.GetTable(1)->GetRecordCount(), 10u) << c.opened;
    }
}

// Two programs on one site: one compacts the database while the other opens it. The open leaves the
// compaction's file alone, and the compaction completes.
TEST(InterruptedSaves, AnOpenLeavesTheFileOfASaveRunningElsewhere)
{
    for (const char* name : {"Shop.pld", "Shop.mdb"}) {
        TempDir dir;
        MakeFixture(dir, name);
        const std::string path = dir.File(name);
        // The compaction halts while it holds the database and its work file.
        HaltedSave save([&](IFileSystem& fs) {
            MdbTestDatabase db(fs);
            return db.Open(path) && db.Compact();
        });
        ASSERT_TRUE(save.Halted()) << name;
        {
            MdbTestDatabase db;
            (void)db.Open(path);  // refused while the other program holds it; the clean-up runs first
            // The other program's work file is still there after the refused open.
            EXPECT_EQ(TempFilesBeside(path), 1u) << name;
        }
        // Once finished, the compaction removes its own file and the database opens with all 10
        // records.
        EXPECT_TRUE(save.Finish()) << name;
        EXPECT_EQ(TempFilesBeside(path), 0u) << name;
        MdbTestDatabase db;
        ASSERT_TRUE(db.Open(path)) << name << ": " << db.GetLastErrorText();
        EXPECT_EQ(db.GetTable(1)->GetRecordCount(), 10u) << name;
    }
}

}  // namespace
}  // namespace varnel::test
