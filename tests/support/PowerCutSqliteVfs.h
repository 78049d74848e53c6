// SQLite over a PowerCutFileSystem: while one of these lives, every SQLite connection opened without a
// VFS of its own keeps its files on that run's disk in memory, so that the ".mdb" database, its rollback
// journal and the files built by name beside it are cut with the rest. Its files sync as SQLite's own
// Unix files do (a rollback journal made anew syncs its folder at its first sync, whose failure SQLite
// ignores) and hold SQLite's locks between the connections of the run. The connections opened through
// it use it until they close, so it must outlive them.
#pragma once

#include <memory>

namespace varnel::test {

class PowerCutFileSystem;

class PowerCutSqliteVfs {
public:
    explicit PowerCutSqliteVfs(PowerCutFileSystem& fs);
    ~PowerCutSqliteVfs();
    PowerCutSqliteVfs(const PowerCutSqliteVfs&) = delete;
    PowerCutSqliteVfs& operator=(const PowerCutSqliteVfs&) = delete;

private:
    struct Registration;
    std::unique_ptr<Registration> m_registration;
};

}  // namespace varnel::test
