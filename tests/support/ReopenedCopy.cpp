#include "support/ReopenedCopy.h"

#include "db/store/ObjDatabase.h"

#include <filesystem>

namespace varnel::test {

std::string CopyAsLeft(const std::string& path)
{
    namespace fs = std::filesystem;
    const std::string copy = path + ".reopened";
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    // A ".pld" keeps its rollback journal beside it under one name, SQLite under another.
    const auto journalOf = {&CObjDatabase::RollbackJournalPathOf,
                            +[](const std::string& file) { return file + "-journal"; }};
    for (const auto journal : journalOf) {
        fs::remove(journal(copy));
        if (fs::exists(journal(path))) fs::copy_file(journal(path), journal(copy));
    }
    return copy;
}

}  // namespace varnel::test
