// The file calls of a database of either kind, failed on demand: a ".pld" file's through the
// project's file-system seam, an ".mdb" file's through SQLite's (which must be in place before the
// database opens, so it is made here with the choice of kind).
#pragma once

#include "support/FailingSqliteVfs.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/StoreKind.h"

#include <memory>
#include <string_view>

namespace varnel::test {

class StoreFaults {
public:
    // `extension` "pld" or "mdb", with or without its dot.
    StoreFaults(FaultInjectingFileSystem& fs, std::string_view extension)
        : m_fs(fs), m_sqlite(extension.ends_with("mdb") ? std::make_unique<FailingSqliteVfs>() : nullptr)
    {
    }
    StoreFaults(FaultInjectingFileSystem& fs, StoreKind kind) : StoreFaults(fs, ExtensionOf(kind)) {}

    // As FaultInjectingFileSystem::FailAt, on the store's own file calls.
    void FailAt(std::uint64_t n, bool persistent = false)
    {
        if (m_sqlite)
            m_sqlite->FailAt(n, persistent);
        else
            m_fs.FailAt(n, persistent);
    }
    bool Fired() const { return m_sqlite ? m_sqlite->Fired() : m_fs.Fired(); }
    // The syncs the store made so far.
    std::uint64_t Syncs() const { return m_sqlite ? m_sqlite->Syncs() : m_fs.Syncs(); }

private:
    FaultInjectingFileSystem& m_fs;
    std::unique_ptr<FailingSqliteVfs> m_sqlite;
};

}  // namespace varnel::test
