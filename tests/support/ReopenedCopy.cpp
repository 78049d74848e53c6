#include "support/ReopenedCopy.h"

#include "db/store/ObjDatabase.h"

#include <array>
#include <filesystem>

namespace varnel::test {
namespace {

// The names of a file's journals: a ".pld" file's, and an ".mdb" file's (SQLite's name for it).
std::array<std::string, 2> JournalsOf(const std::string& path)
{
    return {CObjDatabase::RollbackJournalPathOf(path), path + "-journal"};
}

}  // namespace

std::string CopyAsLeft(const std::string& path)
{
    namespace fs = std::filesystem;
    // The extension stays, as it tells the kind of database.
    const std::string copy = fs::path(path).replace_extension(".reopened" + fs::path(path).extension().string());
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    const std::array<std::string, 2> journals = JournalsOf(path);
    const std::array<std::string, 2> copiedJournals = JournalsOf(copy);
    for (std::size_t i = 0; i < journals.size(); ++i) {
        fs::remove(copiedJournals[i]);
        if (fs::exists(journals[i])) fs::copy_file(journals[i], copiedJournals[i]);
    }
    return copy;
}

void CopyAsNew(const std::string& from, const std::string& to)
{
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    for (const std::string& journal : JournalsOf(to)) std::filesystem::remove(journal);
}

}  // namespace varnel::test
