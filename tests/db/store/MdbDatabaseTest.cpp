// The ".mdb" database on SQLite: its layout, loading, the row mirrors, exclusive and shared opening,
// and refusing files it cannot read.
#include "MdbTestDatabase.h"

#include "db/store/StoreFailure.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace varnel::test {
namespace {

// Every test in this fixture works on one file, store.mdb, inside m_dir. Warnings are collected
// only through OpenCollectingWarnings, and m_prompt lets a test check whether the store raised a
// prompt of its own.
class MdbDatabaseTest : public ::testing::Test {
protected:
    // Tests that loop over cases make the file again at this same path on each pass, so each case
    // starts from a freshly created database.
    std::string Path() const { return m_dir.File("store.mdb"); }

    // A failed ASSERT here returns only from this helper, so a caller goes on after a failed
    // create or open unless it wraps the call in ASSERT_NO_FATAL_FAILURE. IsDaoMode confirms that
    // the .mdb file took the SQLite path, as opposed to the .pld path checked at the end of the
    // file.
    void CreateAndOpen(MdbTestDatabase& db)
    {
        ASSERT_TRUE(db.Create(Path())) << db.GetLastErrorText();
        ASSERT_TRUE(db.Open(Path())) << db.GetLastErrorText();
        ASSERT_TRUE(db.IsDaoMode());
    }

    // Opens the file, the store's warnings going to m_warnings.
    void OpenCollectingWarnings(MdbTestDatabase& db)
    {
        // The handler must be set before Open, because the loading tests read the warnings raised
        // while rows are loaded; it captures this, so the texts land in the fixture's m_warnings.
        db.SetWarningHandler([this](const std::string& text) { m_warnings.push_back(text); });
        ASSERT_TRUE(db.Open(Path())) << db.GetLastErrorText();
    }

    TempDir m_dir;
    // Read only by the test of foreign files, which expects no prompt ids after a failed open: the
    // caller learns of the failure from the error text alone.
    RecordingPrompt m_prompt;
    std::vector<std::string> m_warnings;
};

TEST_F(MdbDatabaseTest, ANewDatabaseHoldsItsVersionAndOneTablePerNamedTable)
{
    MdbTestDatabase db;
    ASSERT_TRUE(db.Create(Path()));

    // 327 is the version that the version test later treats as current (kPluDatabaseVersion), and
    // the one a new file is written with.
    EXPECT_EQ(QueryColumn(Path(), "SELECT \"Version\" FROM \"Version\""), std::vector<std::string>{"327"});
    EXPECT_EQ(QueryColumn(Path(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (std::vector<std::string>{"Items", "Others", "Version"}));
    // In order, Key, Flag, Count, Amount, Changed, Name and Picture, the column names used by the
    // view in the hostile-file test; an Item initializer gives the six fields after Key in that
    // same order.
    const std::vector<std::string> expectedTypes = {"INTEGER", "INTEGER", "INTEGER", "INTEGER",
                                                    "REAL",    "TEXT(60)", "BLOB"};
    EXPECT_EQ(QueryColumn(Path(), "SELECT type FROM pragma_table_info('Items')"), expectedTypes);
    EXPECT_EQ(QueryColumn(Path(), "SELECT name FROM pragma_table_info('Items') WHERE pk = 1"),
              std::vector<std::string>{"Key"});
    const auto sql = QueryColumn(Path(), "SELECT sql FROM sqlite_master WHERE name = 'Others'");
    ASSERT_EQ(sql.size(), 1u);
    EXPECT_NE(sql[0].find("CONSTRAINT \"PrimaryKey\" PRIMARY KEY (\"Key\")"), std::string::npos) << sql[0];
}

TEST_F(MdbDatabaseTest, EveryChangeIsMirroredAndSurvivesAReopen)
{
    Snapshot before;
    {
        MdbTestDatabase db;
        CreateAndOpen(db);
        CObjDBTable& items = *db.GetTable(1);
        ASSERT_TRUE(AddItem(items, 1, {7, -300, -70000, 46000.25, "", "\x01\x02"}));
        // The widest values the three number fields take here (255, 32767 and 2^31-1), a
        // 29-character name and 16 bytes of 0xFF, so the mirror is checked at the ends of each
        // field.
        ASSERT_TRUE(AddItem(items, 2, {255, 32767, 2147483647, 0, std::string(29, 'n'), std::string(16, '\xFF')}));
        ASSERT_TRUE(AddItem(items, 3, {0, 0, 0, 0, "gone", ""}));
        ASSERT_TRUE(AddItem(items, 4, {1, 1, 1, 1, "renamed", ""}));
        // Stored through the mirror as a signed 64-bit Key: 0xFFFFFE00 is 4294966784, less 2^32
        // gives -512, which is why the key query below lists -512 first.
        ASSERT_TRUE(AddItem(items, 0xFFFFFE00u, {2, 2, 2, 2, "a key above 2^31", ""}));
        ASSERT_TRUE(AddItem(*db.GetTable(2), 1, {3, 3, 3, 3, "other table", ""}));
        // Table 3 has no name; its row lives only in memory, so it is taken out of the snapshot
        // before comparing with the file.
        ASSERT_TRUE(AddItem(*db.GetTable(3), 1, {4, 4, 4, 4, "memory only", ""}));

        CDBRecord* changed = items.FindRecord(2);
        WriteItem(*changed, {9, 9, 9, 9, "changed", ""});
        ASSERT_TRUE(items.UpdateRecord(changed, ItemRow::kSize));
        ASSERT_TRUE(items.DeleteKey(3));
        ASSERT_TRUE(items.ChangeKey(items.FindRecord(4), 40));
        // Taken while db is still open; the closing brace then destroys db, and the file is read
        // afresh at 209 by a separate reader.
        before = TakeSnapshot(db);
        before.erase(3);  // the table without a name is not in the database
    }
    EXPECT_EQ(SnapshotOfItems(Path()), before);
    // An empty text goes into the database as a single blank and comes back empty.
    EXPECT_EQ(QueryColumn(Path(), "SELECT \"Name\" FROM \"Items\" WHERE \"Key\" = 1"), std::vector<std::string>{" "});
    EXPECT_EQ(QueryColumn(Path(), "SELECT \"Key\" FROM \"Items\" ORDER BY \"Key\""),
              (std::vector<std::string>{"-512", "1", "2", "40"}));
}

// Given the record as it was stored, an update writes only the fields that differ from it: what the
// stored record is said to hold already is left as the database has it. The updates change different
// fields in turn, so each set of columns goes through a statement of its own.
TEST_F(MdbDatabaseTest, AnUpdateGivenTheStoredRecordWritesOnlyTheFieldsThatDiffer)
{
    struct Case {
        const char* name;
        Item stored;   // what the row holds, and what the update is told it holds
        Item told;     // what the update is told the row holds
        Item now;      // the record as it is updated
        Item written;  // what the row holds afterwards
    };
    const Item one{1, 1, 1, 1, "one", "\x01"};
    // In "only what differs from what it is told", told and now differ only in the Amount (1
    // against 20), so only Amount is written and the row becomes {1,1,20,1,"one","\x01"} even
    // though Flag and Count in memory are 9. In "nothing", now equals told, so no column is
    // written and the row keeps `one`.
    const Case cases[] = {
        {"one number", one, one, {1, 1, 10, 1, "one", "\x01"}, {1, 1, 10, 1, "one", "\x01"}},
        {"a text and bytes", one, one, {1, 1, 1, 1, "second", "\x22"}, {1, 1, 1, 1, "second", "\x22"}},
        {"the number again", one, one, {1, 1, 11, 1, "one", "\x01"}, {1, 1, 11, 1, "one", "\x01"}},
        {"only what differs from what it is told", one, {9, 9, 1, 1, "one", "\x01"}, {9, 9, 20, 1, "one", "\x01"},
         {1, 1, 20, 1, "one", "\x01"}},
        {"nothing", one, {5, 5, 5, 5, "five", ""}, {5, 5, 5, 5, "five", ""}, one},
    };
    {
        MdbTestDatabase db;
        CreateAndOpen(db);
        CObjDBTable& items = *db.GetTable(1);
        // Keys 1 to 5 follow the case order; key is reset so the second loop visits the same rows
        // in the same order.
        std::uint32_t key = 0;
        for (const Case& c : cases) ASSERT_TRUE(AddItem(items, ++key, c.stored)) << c.name;
        key = 0;
        for (const Case& c : cases) {
            // told is a separate row carrying the key of the row it describes; the record itself
            // is changed in place before UpdateRecord compares the two.
            ItemRow told;
            WriteItem(told, c.told);
            told.SetKey(++key);
            CDBRecord* record = items.FindRecord(key);
            WriteItem(*record, c.now);
            EXPECT_TRUE(items.UpdateRecord(record, ItemRow::kSize, &told)) << c.name << ": " << db.GetLastErrorText();
        }
    }
    // A second database opened on the file, so the bytes compared below come from what was written
    // and not from the writer's memory.
    MdbTestDatabase reader;
    ASSERT_TRUE(reader.Open(Path())) << reader.GetLastErrorText();
    std::uint32_t key = 0;
    for (const Case& c : cases) {
        ItemRow expected;
        WriteItem(expected, c.written);
        const CDBRecord* read = reader.GetTable(1)->FindRecord(++key);
        ASSERT_NE(read, nullptr) << c.name;
        EXPECT_TRUE(std::equal(read->GetData(), read->GetData() + ItemRow::kSize, expected.GetData())) << c.name;
    }
}

TEST_F(MdbDatabaseTest, TheVersionTableDecidesWhetherTheDatabaseOpens)
{
    struct Case {
        const char* name;
        const char* versionSql;
        bool opens;
        std::uint16_t version;
    } const cases[] = {
        {"current", "", true, 327},
        {"older accepted", "UPDATE \"Version\" SET \"Version\" = 326", true, 326},
        {"empty table", "DELETE FROM \"Version\"", false, 0},
        {"unknown version", "UPDATE \"Version\" SET \"Version\" = 201", false, 201},
        {"beyond 16 bits", "UPDATE \"Version\" SET \"Version\" = 65863", false, 0},
    };
    // Each case creates the file again, and maker is closed before the SQL edits the file, so no
    // connection still holds it.
    for (const Case& c : cases) {
        {
            MdbTestDatabase maker;
            ASSERT_TRUE(maker.Create(Path()));
        }
        // An empty versionSql leaves the file as Create wrote it.
        if (*c.versionSql) RunSql(Path(), c.versionSql);
        MdbTestDatabase db;
        EXPECT_EQ(db.Open(Path()), c.opens) << c.name;
        EXPECT_EQ(db.GetFileVersion(), c.version) << c.name;
        if (!c.opens) {
            // Every refusal here, including an empty Version table, carries the same
            // unsupported-version text.
            EXPECT_EQ(db.GetLastErrorText(), GetMessageText(kMsgUnsupportedVersion)) << c.name;
        }
    }
}

// Only at version 327, the one matching kPluDatabaseVersion, is a dropped Others table an error;
// at 326 the open succeeds and Items still loads its row.
TEST_F(MdbDatabaseTest, AMissingTableFailsOnlyADatabaseOfTheCurrentVersion)
{
    // Each pass makes the file afresh with one Items row at key 5, then drops Others and sets the
    // version.
    for (const std::uint16_t version : {std::uint16_t{327}, std::uint16_t{326}}) {
        {
            MdbTestDatabase maker;
            ASSERT_TRUE(maker.Create(Path()));
            ASSERT_TRUE(maker.Open(Path()));
            ASSERT_TRUE(AddItem(*maker.GetTable(1), 5, {1, 1, 1, 1, "kept", ""}));
        }
        RunSql(Path(), "DROP TABLE \"Others\"; UPDATE \"Version\" SET \"Version\" = " + std::to_string(version));
        MdbTestDatabase db;
        const bool current = version == CObjDatabase::kPluDatabaseVersion;
        EXPECT_EQ(db.Open(Path()), !current) << version;
        if (current) {
            EXPECT_NE(db.GetLastErrorText().find("no such table: Others"), std::string::npos) << db.GetLastErrorText();
            EXPECT_FALSE(db.IsOpen());
        } else {
            EXPECT_EQ(ItemName(*db.GetTable(1)->FindRecord(5)), "kept");
        }
    }
}

TEST_F(MdbDatabaseTest, AHostileFileIsRefusedBeforeAnythingIsReadFromIt)
{
    // A recursive CTE with no stop condition, so a query over the views built from it never
    // reaches its last row.
    const std::string endless = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) ";
    struct Case {
        const char* name;
        std::string sql;
        const char* error;
    } const cases[] = {
        {"a view that never ends",
         "DROP TABLE \"Items\"; CREATE VIEW \"Items\" AS " + endless +
             "SELECT n AS \"Key\", 0 AS \"Flag\", 0 AS \"Count\", 0 AS \"Amount\", 0.0 AS \"Changed\", "
             "'x' AS \"Name\", x'00' AS \"Picture\" FROM r",
         "cannot be read"},
        {"a version view that never ends",
         "DROP TABLE \"Version\"; CREATE VIEW \"Version\" AS " + endless + "SELECT 327 AS \"Version\" FROM r",
         "cannot be read"},
        {"a computed column",
         "DROP TABLE \"Items\"; CREATE TABLE \"Items\" (\"Key\" INTEGER PRIMARY KEY, \"Flag\" INTEGER, "
         "\"Name\" TEXT AS (zeroblob(2000000000)))",
         "cannot be read"},
        {"text where a number belongs",
         "DROP TABLE \"Items\"; CREATE TABLE \"Items\" (\"Key\" INTEGER PRIMARY KEY, \"Count\" TEXT)",
         "cannot be read"},
        {"a value far larger than any record",
         "INSERT INTO \"Items\" (\"Key\", \"Name\") VALUES (1, CAST(zeroblob(5000000) AS TEXT))", "too big"},
    };
    for (const Case& c : cases) {
        // Each case is tried at both versions, because the older version is read along another
        // path (see the missing-table test), and both must refuse.
        for (const std::uint16_t version : {std::uint16_t{327}, std::uint16_t{326}}) {
            {
                MdbTestDatabase maker;
                ASSERT_TRUE(maker.Create(Path()));
            }
            RunSql(Path(), c.sql);
            // The version case has replaced the Version table with a view, and SQLite cannot
            // UPDATE a view without a trigger, so that case skips the UPDATE and its view answers
            // 327 on both passes.
            if (std::string(c.name).find("version") == std::string::npos)
                RunSql(Path(), "UPDATE \"Version\" SET \"Version\" = " + std::to_string(version));
            MdbTestDatabase db;
            // "too big" is the expected text for the oversized value and "cannot be read" for the
            // others, and the database must end up closed in every case.
            EXPECT_FALSE(db.Open(Path())) << c.name << ", version " << version;
            EXPECT_NE(db.GetLastErrorText().find(c.error), std::string::npos) << c.name << ": " << db.GetLastErrorText();
            EXPECT_FALSE(db.IsOpen()) << c.name;
        }
    }
}

TEST_F(MdbDatabaseTest, RowsOfARepeatedKeyStayInTheDatabaseAndOnlyTheFirstIsLoaded)
{
    // A database made elsewhere, whose table has no primary key; columns in another order and one
    // column the catalogue does not know.
    RunSql(Path(), "CREATE TABLE \"Version\" (\"Version\" INTEGER); INSERT INTO \"Version\" VALUES (327);"
                   "CREATE TABLE \"Others\" (\"Key\" INTEGER);"
                   "CREATE TABLE \"Items\" (\"Extra\" TEXT, \"Name_FLD\" TEXT, \"Key\" INTEGER);"
                   "INSERT INTO \"Items\" VALUES ('x', 'first', 5), ('y', 'second', 5), ('z', 'other', 6),"
                   " ('w', 'refused key', -1);");
    // The table has no primary key, so key 5 can appear twice; Name_FLD is read as the Name
    // (ItemName gives "first"), and Extra is ignored.
    MdbTestDatabase db;
    ASSERT_NO_FATAL_FAILURE(OpenCollectingWarnings(db));
    const std::vector<std::string>& warnings = m_warnings;

    const CObjDBTable& items = *db.GetTable(1);
    // Two records, 5 and 6: the second row of key 5 is dropped, and -1, read as 4294967295, is
    // refused as out of range.
    EXPECT_EQ(items.GetRecordCount(), 2u);
    EXPECT_EQ(ItemName(*items.FindRecord(5)), "first");
    // The expected order puts the out-of-range warning first and the repeated-key warning second,
    // though the -1 row was inserted last.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Key 4294967295 is out of range"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("\"Items\""), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[1].find("key 5"), std::string::npos) << warnings[1];
    // After close, all four rows are still in the file: loading leaves out rows in memory but
    // never deletes them.
    db.Close();
    EXPECT_EQ(QueryColumn(Path(), "SELECT \"Name_FLD\" FROM \"Items\""),
              (std::vector<std::string>{"first", "second", "other", "refused key"}));
}

TEST_F(MdbDatabaseTest, ARowWhoseKeyIsOutOfRangeIsReportedAndLeftOutWhileTheRestLoads)
{
    {
        MdbTestDatabase maker;
        ASSERT_TRUE(maker.Create(Path()));
    }
    // 3000000000 is above 2^31 but below 2^32, so it loads. 4294967297 and 4294967296 are 2^32+1
    // and 2^32, which would become 1 and 0 if cut to 32 bits, and -1 would become 4294967295; all
    // three must be refused.
    RunSql(Path(), "INSERT INTO \"Items\" (\"Key\", \"Name\") VALUES (5, 'kept'), (3000000000, 'above 2^31'),"
                   " (4294967297, 'not PLU 1'), (4294967296, 'not PLU 0'), (-1, 'minus one')");
    MdbTestDatabase db;
    ASSERT_NO_FATAL_FAILURE(OpenCollectingWarnings(db));
    const std::vector<std::string>& warnings = m_warnings;
    const CObjDBTable& items = *db.GetTable(1);
    EXPECT_EQ(items.GetRecordCount(), 2u);
    EXPECT_EQ(ItemName(*items.FindRecord(5)), "kept");
    EXPECT_EQ(ItemName(*items.FindRecord(3000000000u)), "above 2^31");
    // Keys 1 and 0 must be absent, which shows the two rows above 2^32 were refused, not wrapped.
    EXPECT_EQ(items.FindRecord(1), nullptr);
    EXPECT_EQ(items.FindRecord(0), nullptr);
    EXPECT_EQ(warnings.size(), 3u);
    for (const std::string& warning : warnings)
        EXPECT_NE(warning.find("\"Items\" holds a row whose Key"), std::string::npos) << warning;
    db.Close();
    EXPECT_EQ(QueryColumn(Path(), "SELECT count(*) FROM \"Items\"").at(0), "5") << "the rows stay in the file";
}

TEST_F(MdbDatabaseTest, AFailedMirrorFailsTheOperationAndLeavesTheTableAsTheDatabaseHoldsIt)
{
    struct Case {
        const char* name;
        std::function<bool(CObjDBTable&)> run;
    } const cases[] = {
        {"add", [](CObjDBTable& t) { return AddItem(t, 99, {1, 1, 1, 1, "new", ""}); }},
        {"update",
         [](CObjDBTable& t) {
             CDBRecord* record = t.FindRecord(98);
             WriteItem(*record, {2, 2, 2, 2, "changed", ""});
             return t.UpdateRecord(record, ItemRow::kSize);
         }},
        {"update of the fields that changed",
         [](CObjDBTable& t) {
             CDBRecord* record = t.FindRecord(98);
             // A copy of the record as stored, taken before WriteItem changes it, serves as the
             // told row for the partial update.
             const ItemRow stored = static_cast<const ItemRow&>(*record);
             WriteItem(*record, {2, 2, 2, 2, "changed", ""});
             return t.UpdateRecord(record, ItemRow::kSize, &stored);
         }},
        {"delete", [](CObjDBTable& t) { return t.DeleteKey(98); }},
        {"change key", [](CObjDBTable& t) { return t.ChangeKey(t.FindRecord(98), 99); }},
        {"change key away", [](CObjDBTable& t) { return t.ChangeKey(t.FindRecord(97), 96); }},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder, because the triggers are written into the file and would
        // carry over.
        TempDir dir;
        const std::string path = dir.File("refusing.mdb");
        {
            MdbTestDatabase maker;
            ASSERT_TRUE(maker.Create(path));
            ASSERT_TRUE(maker.Open(path));
            ASSERT_TRUE(AddItem(*maker.GetTable(1), 97, {7, 7, 7, 7, "seven", ""}));
            ASSERT_TRUE(AddItem(*maker.GetTable(1), 98, {8, 8, 8, 8, "eight", ""}));
        }
        // Another program's rule refuses every change that touches keys 98 and 99, or moves 97.
        RunSql(path, "CREATE TRIGGER refuse_add BEFORE INSERT ON \"Items\" WHEN NEW.\"Key\" IN (98, 99)"
                     " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"
                     "CREATE TRIGGER refuse_update BEFORE UPDATE ON \"Items\" WHEN OLD.\"Key\" = 98"
                     " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"
                     "CREATE TRIGGER refuse_delete BEFORE DELETE ON \"Items\" WHEN OLD.\"Key\" = 98"
                     " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"
                     "CREATE TRIGGER refuse_move BEFORE INSERT ON \"Items\" WHEN NEW.\"Key\" = 96"
                     " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
        MdbTestDatabase db;
        ASSERT_TRUE(db.Open(path));
        const Snapshot before = TakeSnapshot(db);
        EXPECT_FALSE(c.run(*db.GetTable(1))) << c.name;
        // The error text is exactly the RAISE message from the trigger, passed through unchanged.
        EXPECT_EQ(db.GetLastErrorText(), "refused by the test") << c.name;
        // Memory must match the snapshot taken before the call, so a refused mirror leaves no
        // half-made change in the table.
        EXPECT_EQ(TakeSnapshot(db), before) << c.name << ": memory changed";
        db.Close();
        EXPECT_EQ(SnapshotOfItems(path), before) << c.name << ": the database changed";
    }
}

TEST_F(MdbDatabaseTest, ASharedDatabaseSeesAChangeMadeByAnotherProcess)
{
    {
        MdbTestDatabase maker;
        CreateAndOpen(maker);
        ASSERT_TRUE(AddItem(*maker.GetTable(1), 1, {1, 1, 1, 1, "before", ""}));
    }
    MdbTestDatabase db;
    db.SetShared(true);
    ASSERT_TRUE(db.Open(Path()));
    ASSERT_EQ(ItemName(*db.GetTable(1)->GetRecord(1)), "before");

    // The child opens its own connection on the file. Its result goes back only through the exit
    // status, because a failed EXPECT in the child would not reach the parent's test report.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The other program: its own connection, sharing the database too.
        MdbTestDatabase other;
        other.SetShared(true);
        bool ok = other.Open(Path());
        if (ok) {
            CDBRecord* record = other.GetTable(1)->GetRecord(1);
            WriteItem(*record, {2, 2, 2, 2, "after", ""});
            ok = other.GetTable(1)->UpdateRecord(record, ItemRow::kSize);
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // FindRecord answers from the loaded index and still shows "before"; GetRecord on the next
    // line reads the row again and sees the child's "after".
    EXPECT_EQ(ItemName(*db.GetTable(1)->FindRecord(1)), "before") << "the index alone is not read again";
    EXPECT_EQ(ItemName(*db.GetTable(1)->GetRecord(1)), "after");
}

TEST_F(MdbDatabaseTest, AnExclusiveOpenRefusesOtherOpeners)
{
    {
        MdbTestDatabase maker;
        ASSERT_TRUE(maker.Create(Path()));
    }
    struct Opener {
        bool shared;
        bool readOnly;
    };
    struct Case {
        const char* name;
        Opener first;
        Opener second;
        bool secondOpens;
    } const cases[] = {
        {"exclusive, exclusive", {false, false}, {false, false}, false},
        {"shared, shared", {true, false}, {true, false}, true},
        {"read-only, read-only", {false, true}, {false, true}, true},
        {"read-only, exclusive writer", {false, true}, {false, false}, false},
    };
    // first and second are destroyed at the end of each pass, so every case starts with no
    // connection holding the file.
    for (const Case& c : cases) {
        MdbTestDatabase first;
        first.SetShared(c.first.shared);
        first.SetReadOnly(c.first.readOnly);
        ASSERT_TRUE(first.Open(Path())) << c.name;
        MdbTestDatabase second;
        second.SetShared(c.second.shared);
        second.SetReadOnly(c.second.readOnly);
        EXPECT_EQ(second.Open(Path()), c.secondOpens) << c.name;
        if (!c.secondOpens) {
            // The refusal text is SQLite's own message for a locked file.
            EXPECT_EQ(second.GetLastErrorText(), "database is locked") << c.name;
        }
    }
}

TEST_F(MdbDatabaseTest, AReadOnlyDatabaseChangesOnlyInMemory)
{
    {
        MdbTestDatabase maker;
        CreateAndOpen(maker);
        ASSERT_TRUE(AddItem(*maker.GetTable(1), 1, {1, 1, 1, 1, "stored", ""}));
    }
    const auto stored = SnapshotOfItems(Path());
    MdbTestDatabase db;
    db.SetReadOnly(true);
    ASSERT_TRUE(db.Open(Path()));
    // Add and delete both succeed in memory, and the count of 1 confirms both took effect, yet the
    // file snapshot afterwards equals the one taken before the open.
    ASSERT_TRUE(AddItem(*db.GetTable(1), 2, {2, 2, 2, 2, "memory", ""}));
    ASSERT_TRUE(db.GetTable(1)->DeleteKey(1));
    EXPECT_EQ(db.GetTable(1)->GetRecordCount(), 1u);
    db.Close();
    EXPECT_EQ(SnapshotOfItems(Path()), stored);
}

TEST_F(MdbDatabaseTest, FilesThatAreNoDatabaseOfOursFailWithAClearText)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;
    } const cases[] = {
        {"Access 97-2003", std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20) + std::string(200, '\0'),
         std::string(GetMessageText(CObjDatabase::kMsgAccessDatabase))},
        {"Access 2007 and later", std::string("\x00\x01\x00\x00Standard ACE DB\x00", 20) + std::string(200, '\0'),
         std::string(GetMessageText(CObjDatabase::kMsgAccessDatabase))},
        {"other bytes", std::string(600, 'x'), "file is not a database"},
    };
    for (const Case& c : cases) {
        WriteWholeFile(Path(), c.bytes);
        MdbTestDatabase db;
        EXPECT_FALSE(db.Open(Path())) << c.name;
        EXPECT_EQ(db.GetLastErrorText(), c.error) << c.name;
    }
    EXPECT_NE(GetMessageText(CObjDatabase::kMsgAccessDatabase).find("Microsoft Access"), std::string_view::npos);

    MdbTestDatabase db;
    // A missing file fails with SQLite's open error and raises no prompt.
    EXPECT_FALSE(db.Open(m_dir.File("missing.mdb")));
    EXPECT_EQ(db.GetLastErrorText(), "unable to open database file");
    EXPECT_TRUE(m_prompt.m_ids.empty()) << "the caller shows its own message";
}

TEST_F(MdbDatabaseTest, AnyOtherExtensionIsTriedAsAPldFileFirst)
{
    const std::string path = m_dir.File("store.dat");
    {
        MdbTestDatabase maker;
        // CreateMdb writes a SQLite file under a .dat name; it still opens in DAO mode, so an open
        // that tries another extension as a .pld first must fall through to the SQLite path.
        ASSERT_TRUE(maker.CreateMdb(path));
        ASSERT_TRUE(maker.Open(path));
        EXPECT_TRUE(maker.IsDaoMode());
        ASSERT_TRUE(AddItem(*maker.GetTable(1), 1, {1, 1, 1, 1, "dat", ""}));
    }
    MdbTestDatabase pld;
    ASSERT_TRUE(pld.Create(m_dir.File("store.pld")));
    ASSERT_TRUE(pld.Open(m_dir.File("store.pld")));
    // A file made by Create under a .pld name is not in DAO mode.
    EXPECT_FALSE(pld.IsDaoMode());
}

}  // namespace
}  // namespace varnel::test
