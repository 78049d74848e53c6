#include "support/ReopenedCopy.h"

#include "db/store/ObjDatabase.h"

#include <filesystem>

namespace varnel::test {

std::string CopyAsLeft(const std::string& path)
{
    namespace fs = std::filesystem;
    // The extension stays, as it tells the kind of database.
    const std::string copy = fs::path(path).replace_extension(".reopened" + fs::path(path).extension().string());
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    // A ".pld" file's journal, or an ".mdb" file's (SQLite's name for it).
    for (const auto& journalOf : {CObjDatabase::RollbackJournalPathOf, +[](const std::string& file) { return file + "-journal"; }}) {
        const std::string journal = journalOf(path);
        const std::string copiedJournal = journalOf(copy);
        fs::remove(copiedJournal);
        if (fs::exists(journal)) fs::copy_file(journal, copiedJournal);
    }
    return copy;
}

}  // namespace varnel::test
