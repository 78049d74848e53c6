#include "support/ReopenedCopy.h"

#include "db/store/ObjDatabase.h"

#include <filesystem>

namespace varnel::test {

std::string CopyAsLeft(const std::string& path)
{
    namespace fs = std::filesystem;
    const std::string copy = path + ".reopened";
    const std::string journal = CObjDatabase::RollbackJournalPathOf(path);
    const std::string copiedJournal = CObjDatabase::RollbackJournalPathOf(copy);
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    fs::remove(copiedJournal);
    if (fs::exists(journal)) fs::copy_file(journal, copiedJournal);
    return copy;
}

}  // namespace varnel::test
