// A PLU database of every table, made anew in a ".pld" or an ".mdb" file (opened shared or not), whose
// Nth file call fails on demand: the ".pld" through the project's file system, the ".mdb" through SQLite's. The fault loops run
// one command over both with each of its calls failing in turn, and compare what memory holds with what
// a fresh open of the file finds.
#pragma once

#include "db/plu/PluDatabase.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/StoreFaults.h"
#include "support/StoreKind.h"
#include "support/TempDir.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace varnel::test {

class FaultyDatabaseFile {
public:
    // With the tables given (every table for none), registered before (ScaleDataRegistration and the
    // like); made anew, or as a copy of a closed database file of that kind. Throws when it cannot be.
    explicit FaultyDatabaseFile(StoreKind kind, std::vector<std::uint16_t> tables = {}, const std::string& copyOf = {});
    FaultyDatabaseFile(const FaultyDatabaseFile&) = delete;
    FaultyDatabaseFile& operator=(const FaultyDatabaseFile&) = delete;

    CPluDatabase& Database() { return m_database; }
    const std::string& Path() const { return m_path; }
    // The file system a ".pld" is read and written through, for the command's other files too.
    IFileSystem& FileSystem() { return m_fs; }
    // As FaultInjectingFileSystem::FailAt, over the file calls of the database's own store.
    void FailAt(std::uint64_t n, bool persistent = false) { m_faults.FailAt(n, persistent); }
    bool Fired() const { return m_faults.Fired(); }

    // What a fresh open of the file finds as it stands now (a copy taken with its journal); null when
    // it does not open. Disarms the faults first.
    std::unique_ptr<CPluDatabase> Reopened();

private:
    // Made as the file's tables, and as the tables of a database that opens it again.
    void CreateTables(CPluDatabase& database) const;

    TempDir m_dir;
    std::string m_path;
    std::vector<std::uint16_t> m_tables;
    FaultInjectingFileSystem m_fs;
    // Registered before the database opens its ".mdb" and gone only after it closed it.
    StoreFaults m_faults;
    CPluDatabase m_database{m_fs};
};

}  // namespace varnel::test
