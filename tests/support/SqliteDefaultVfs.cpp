#include "support/SqliteDefaultVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

// The swaps in place, oldest first, and the default before the first of them.
struct Swaps {
    std::mutex mutex;
    std::vector<sqlite3_vfs*> inPlace;
    sqlite3_vfs* before = nullptr;
};

Swaps& TheSwaps()
{
    static Swaps swaps;
    return swaps;
}

}  // namespace

SqliteDefaultVfs::SqliteDefaultVfs(sqlite3_vfs& vfs) : m_vfs(vfs)
{
    Swaps& swaps = TheSwaps();
    const std::scoped_lock lock(swaps.mutex);
    if (swaps.inPlace.empty()) swaps.before = sqlite3_vfs_find(nullptr);
    if (sqlite3_vfs_register(&vfs, 1) != SQLITE_OK)
        throw std::runtime_error(std::string("SQLite refused the file system ") + vfs.zName);
    swaps.inPlace.push_back(&vfs);
}

sqlite3_vfs& SqliteDefaultVfs::SqlitesOwn()
{
    Swaps& swaps = TheSwaps();
    const std::scoped_lock lock(swaps.mutex);
    sqlite3_vfs* own = swaps.inPlace.empty() ? sqlite3_vfs_find(nullptr) : swaps.before;
    if (!own) throw std::runtime_error("SQLite has no default file system");
    return *own;
}

SqliteDefaultVfs::~SqliteDefaultVfs()
{
    Swaps& swaps = TheSwaps();
    const std::scoped_lock lock(swaps.mutex);
    std::erase(swaps.inPlace, &m_vfs);
    sqlite3_vfs_unregister(&m_vfs);
    // Unregistering leaves an arbitrary default behind: name the one that is to be.
    sqlite3_vfs_register(swaps.inPlace.empty() ? swaps.before : swaps.inPlace.back(), 1);
}

}  // namespace varnel::test
