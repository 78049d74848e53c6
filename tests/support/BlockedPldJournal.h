// A ".pld" file whose folder takes no rollback journal while one of these lives, as a folder that cannot
// be written: a folder stands at the journal's name, so the next commit that must make the journal is
// refused whole. The database must not hold its journal open yet, as after an open with no commit since.
#pragma once

#include "db/store/ObjDatabase.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace varnel::test {

class BlockedPldJournal {
public:
    explicit BlockedPldJournal(const std::string& pldPath) : m_path(CObjDatabase::RollbackJournalPathOf(pldPath))
    {
        std::filesystem::create_directory(m_path);
    }
    ~BlockedPldJournal()
    {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    BlockedPldJournal(const BlockedPldJournal&) = delete;
    BlockedPldJournal& operator=(const BlockedPldJournal&) = delete;

private:
    std::string m_path;
};

}  // namespace varnel::test
