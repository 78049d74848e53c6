// The tests' failing SQLite file system: it counts the file calls of the connections opened while it
// lives, fails the one asked for (and with `persistent` every one after it), and leaves SQLite's own
// file system in charge again when it goes.
#include "platform/SqliteDatabase.h"
#include "support/FailingSqliteVfs.h"
#include "support/PowerCutFileSystem.h"
#include "support/PowerCutSqliteVfs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace varnel::test {
namespace {

// Gives -1 when the statement cannot be prepared or the step yields no row, so a failed read is
// told apart from an empty table.
std::int64_t RowCount(SqliteDatabase& database)
{
    auto count = database.Prepare("SELECT count(*) FROM t");
    if (!count) return -1;
    const auto row = count->Step();
    return row && *row ? count->ColumnInt(0) : -1;
}

TEST(FailingSqliteVfsTest, FailsTheCallAskedForAndTheTransactionIsKeptWholeOrNotAtAll)
{
    TempDir dir;
    const std::string path = dir.File("t.db");
    const std::string insert = "BEGIN; INSERT INTO t VALUES (1); INSERT INTO t VALUES (2); COMMIT";
    // The first pass arms no failure and only counts the file calls one whole insert makes; that
    // count bounds the loop below.
    std::uint64_t calls = 0;
    {
        FailingSqliteVfs vfs;
        SqliteDatabase database;
        ASSERT_TRUE(database.Open(path, SqliteOpen::Create));
        ASSERT_TRUE(database.Exec("PRAGMA journal_mode = DELETE; CREATE TABLE t (v INTEGER)"));
        vfs.FailAt(0);
        ASSERT_TRUE(database.Exec(insert));
        calls = vfs.Calls();
        EXPECT_FALSE(vfs.Fired());
    }
    ASSERT_GT(calls, 3u) << "a commit reads, writes, syncs and deletes its journal";

    // Each call of the insert is failed in turn, once alone and once together with every call
    // after it.
    for (const bool persistent : {false, true}) {
        for (std::uint64_t n = 1; n <= calls; ++n) {
            SCOPED_TRACE((persistent ? "from call " : "call ") + std::to_string(n));
            std::int64_t before = 0;
            bool ok = false;
            {
                FailingSqliteVfs vfs;
                SqliteDatabase database;
                ASSERT_TRUE(database.Open(path, SqliteOpen::ReadWrite));
                before = RowCount(database);
                vfs.FailAt(n, persistent);
                ok = static_cast<bool>(database.Exec(insert));
                EXPECT_TRUE(vfs.Fired());
                EXPECT_FALSE(ok && persistent) << "every call after the failing one fails too";
                // A failed insert may leave the transaction open; the rollback's own result is
                // ignored, since the file system may still fail it.
                if (!ok) (void)database.Exec("ROLLBACK");
            }
            // Gone, it fails nothing, and a fresh open finds the insert whole or not at all.
            SqliteDatabase reopened;
            ASSERT_TRUE(reopened.Open(path, SqliteOpen::ReadWrite));
            const std::int64_t after = RowCount(reopened);
            // The two rows arrive together or not at all, never one alone.
            EXPECT_TRUE(after == before || after == before + 2) << after << " rows after " << before;
            if (!ok) EXPECT_EQ(after, before) << "a failed commit was kept";
        }
    }
}

// Whether a connection opened now goes through `vfs`: its first call, the open, fails.
bool OpensThrough(FailingSqliteVfs& vfs, const std::string& path)
{
    // The open is a connection's first file call, so arming call 1 fails it only if connections go
    // through vfs; FailAt(0) afterwards leaves later opens alone.
    vfs.FailAt(1);
    SqliteDatabase database;
    const bool opened = static_cast<bool>(database.Open(path, SqliteOpen::Create));
    vfs.FailAt(0);
    return !opened;
}

TEST(FailingSqliteVfsTest, TheNewestStillInPlaceIsTheDefaultWhicheverGoesFirst)
{
    TempDir dir;
    const std::string path = dir.File("t.db");
    for (const bool olderGoesFirst : {true, false}) {
        SCOPED_TRACE(olderGoesFirst ? "the older goes first" : "the newer goes first");
        auto older = std::make_unique<FailingSqliteVfs>();
        auto newer = std::make_unique<FailingSqliteVfs>();
        // The newer one is the default, and it hands its calls to SQLite's own file system, not to
        // the older one.
        EXPECT_TRUE(OpensThrough(*newer, path));
        EXPECT_FALSE(OpensThrough(*older, path)) << "the newer passes its calls to SQLite's own";
        // Whichever one is left must still be the default after the other goes.
        std::unique_ptr<FailingSqliteVfs>& staying = olderGoesFirst ? newer : older;
        (olderGoesFirst ? older : newer).reset();
        EXPECT_TRUE(OpensThrough(*staying, path));
        staying.reset();
        SqliteDatabase database;
        EXPECT_TRUE(database.Open(path, SqliteOpen::Create)) << "SQLite's own file system is the default again";
    }
}

TEST(FailingSqliteVfsTest, APowerCutDiskAndAFailingOneMixedLeaveTheNewestStillInPlaceWhicheverGoesFirst)
{
    TempDir dir;
    const std::string path = dir.File("t.db");
    const auto onTheRealDisk = [&] { return std::filesystem::exists(path); };
    for (const bool failingGoesFirst : {true, false}) {
        SCOPED_TRACE(failingGoesFirst ? "the failing one goes first" : "the power-cut one goes first");
        // Removing the real file first lets onTheRealDisk tell which file system created it.
        std::filesystem::remove(path);
        PowerCutDisk disk;
        // The folder must exist on the in-memory disk for the database to be made there.
        disk.MakeFolder(dir.Path());
        PowerCutFileSystem fs(disk);
        auto failing = std::make_unique<FailingSqliteVfs>();
        auto powerCut = std::make_unique<PowerCutSqliteVfs>(fs);
        // With the older failing one gone, the newer power-cut one is the default, so the database
        // is made on the in-memory disk.
        if (failingGoesFirst) {
            failing.reset();
            SqliteDatabase database;
            ASSERT_TRUE(database.Open(path, SqliteOpen::Create));
            EXPECT_TRUE(database.Exec("CREATE TABLE t (v INTEGER)"));
            EXPECT_FALSE(onTheRealDisk()) << "the database is on the disk in memory";
        } else {
            // With the newer power-cut one gone, the older failing one is the default again.
            powerCut.reset();
            EXPECT_TRUE(OpensThrough(*failing, path));
        }
        // Resetting a pointer already reset does nothing, so after these two lines both are gone
        // in either order.
        powerCut.reset();
        failing.reset();
        SqliteDatabase database;
        EXPECT_TRUE(database.Open(path, SqliteOpen::Create));
        EXPECT_TRUE(onTheRealDisk()) << "SQLite's own file system is the default again";
    }
}

}  // namespace
}  // namespace varnel::test
