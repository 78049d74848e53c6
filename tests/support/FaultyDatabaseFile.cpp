/*
 * Builds a PLU database file in a temporary directory and reads and writes it through the
 * fault-injecting file system. Reopened opens a copy of the file as it stands. The constructor and
 * Reopened register the same tables, so what memory holds can be compared, table for table, with
 * what the file holds.
 */
#include "support/FaultyDatabaseFile.h"

#include "support/ReopenedCopy.h"

#include <filesystem>
#include <stdexcept>

namespace varnel::test {

FaultyDatabaseFile::FaultyDatabaseFile(StoreKind kind, std::vector<std::uint16_t> tables, const std::string& copyOf)
    : m_path(m_dir.File(std::string("faulty.") + ExtensionOf(kind))), m_tables(std::move(tables)), m_faults(m_fs, kind)
{
    m_database.SetShared(IsShared(kind));
    CreateTables(m_database);
    if (!copyOf.empty()) std::filesystem::copy_file(copyOf, m_path);
    // A copied file is only opened; a fresh one is created first, and a failure of either throws
    // with the database's last error text.
    if ((copyOf.empty() && !m_database.Create(m_path)) || !m_database.Open(m_path))
        throw std::runtime_error(m_path + " was not made: " + m_database.GetLastErrorText());
}

void FaultyDatabaseFile::CreateTables(CPluDatabase& database) const
{
    if (m_tables.empty()) database.CreateAllTables();
    for (const std::uint16_t tableNo : m_tables)
        if (database.GetOrCreateTable(tableNo) == nullptr)
            throw std::runtime_error("no table " + std::to_string(tableNo) + " is registered");
}

std::unique_ptr<CPluDatabase> FaultyDatabaseFile::Reopened()
{
    FailAt(0);
    auto reopened = std::make_unique<CPluDatabase>();
    CreateTables(*reopened);
    // Null rather than a half-opened database when the copy does not open.
    return reopened->Open(CopyAsLeft(m_database.GetPath())) ? std::move(reopened) : nullptr;
}

}  // namespace varnel::test
