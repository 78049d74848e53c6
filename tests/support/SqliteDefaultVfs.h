// Makes a SQLite file system the process's default while it lives: the connections opened without one
// of their own go through it. The tests swap in file systems of their own (one that fails a chosen
// call, one on a disk in memory) whose lives may end in any order, so the default is always the newest
// swap still in place, else the file system that was the default before the first swap.
#pragma once

struct sqlite3_vfs;

namespace varnel::test {

class SqliteDefaultVfs {
public:
    // Registers `vfs`, which must outlive this; throws when SQLite refuses it.
    explicit SqliteDefaultVfs(sqlite3_vfs& vfs);
    ~SqliteDefaultVfs();
    // SQLite's own file system: the default before the first swap, which outlives every swap.
    static sqlite3_vfs& SqlitesOwn();
    SqliteDefaultVfs(const SqliteDefaultVfs&) = delete;
    SqliteDefaultVfs& operator=(const SqliteDefaultVfs&) = delete;

private:
    sqlite3_vfs& m_vfs;
};

}  // namespace varnel::test
