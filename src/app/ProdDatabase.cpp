/*
 * Names the production database file after the PLU database and gives the document a basic
 * production database when no fuller one is supplied. That basic database keeps tables 1 to 9 as
 * plain rows, creates every table before opening a file, and either refuses a missing file or
 * creates it, as the caller asks. Emptying runs all the tables inside one WholeChange, which is
 * committed only when every table emptied. The free functions take any CObjDatabase, so other
 * production databases can share them.
 */
#include "app/ProdDatabase.h"

#include "db/plu/UnbuiltTable.h"
#include "db/store/WholeChange.h"

namespace varnel {

std::string GetProdDatabaseName(const std::string& pluDatabasePath)
{
    // Only '/' separates directories here; the name starts after the last one.
    const std::size_t slash = pluDatabasePath.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = pluDatabasePath.find_last_of('.');
    // "/data/v1.2/shop" has its last '.' before the name, so it gives "/data/v1.2/shopProd.pld",
    // while "/data/shop.pld" gives "/data/shopProd.pld".
    if (dot == std::string::npos || dot < nameStart) return pluDatabasePath + "Prod.pld";
    return pluDatabasePath.substr(0, dot) + "Prod" + pluDatabasePath.substr(dot);
}

CBasicProdDatabase::CBasicProdDatabase(IFileSystem& fs) : CObjDatabase(kTableCount, fs)
{
    // A file this database creates or saves is marked with version 354.
    SetFileVersion(kVersion);
}

std::unique_ptr<CObjDBTable> CBasicProdDatabase::CreateTable(std::uint16_t tableNo)
{
    if (tableNo < 1 || tableNo > kTableCount) return nullptr;
    // Every table number from 1 to 9 gets a plain table of rows; any other number gets none.
    return std::make_unique<CUnbuiltPlainTb>(tableNo, this);
}

bool OpenProdFile(CObjDatabase& database, IFileSystem& fs, const std::string& path, ProdFileMissing missing)
{
    for (std::uint16_t tableNo = 1; tableNo <= database.GetHighestTableNo(); ++tableNo)
        (void)database.GetOrCreateTable(tableNo);
    // A missing file fails at once under FailOpen; under CreateEmpty, a failed create also fails,
    // and a successful one is then opened like any other file.
    if (!fs.Exists(path) && (missing == ProdFileMissing::FailOpen || !database.Create(path))) return false;
    return database.Open(path);
}

bool CBasicProdDatabase::Open(const std::string& path, ProdFileMissing missing)
{
    return OpenProdFile(*this, FileSystem(), path, missing);
}

Result<void> EmptyTablesAsOneChange(CObjDatabase& database, std::uint16_t highestTableNo,
                                    const std::function<bool(std::uint16_t tableNo)>& emptyTable)
{
    // The error text is emptied first, so a table that fails without setting its own text is
    // reported as "table N could not be emptied".
    database.SetLastError(Error{Errc::Io, {}});
    WholeChange change(database);
    for (std::uint16_t tableNo = 1; tableNo <= highestTableNo; ++tableNo) {
        // The first table that fails stops the loop; returning here leaves the change uncommitted.
        if (emptyTable(tableNo)) continue;
        const std::string& why = database.GetLastErrorText();
        return MakeError(Errc::Io, why.empty() ? "table " + std::to_string(tableNo) + " could not be emptied" : why);
    }
    if (!change.Commit()) return MakeError(Errc::Io, database.GetLastErrorText());
    return {};
}

void ConvertOldRecordLayouts(CObjDatabase& database, std::uint16_t highestTableNo)
{
    for (std::uint16_t tableNo = 1; tableNo <= highestTableNo; ++tableNo)
        if (CObjDBTable* table = database.GetTable(tableNo))
            for (const auto& entry : table->GetIndex()) entry.record->ConvertOldLayout();
}

void CBasicProdDatabase::ConvertOldRecords() { ConvertOldRecordLayouts(*this, kTableCount); }

CObjDBTable* CBasicProdDatabase::GetProdTable(std::uint16_t tableNo)
{
    if (tableNo < 1 || tableNo > kTableCount) return nullptr;
    return GetOrCreateTable(tableNo);
}

Result<void> CBasicProdDatabase::EmptyAllTables()
{
    return EmptyTablesAsOneChange(*this, kTableCount, [this](std::uint16_t tableNo) { return EmptyTable(tableNo); });
}

bool CBasicProdDatabase::EmptyTable(std::uint16_t tableNo)
{
    CObjDBTable* table = GetProdTable(tableNo);
    if (!table) return false;
    // Deletes the first record until none is left; a failed delete stops and reports false.
    while (table->GetRecordCount() > 0) {
        std::uint32_t key = 0;
        if (!table->DeleteRecord(table->GetRecordAt(0, key))) return false;
    }
    return true;
}

bool CBasicProdDatabase::ParseScaleRecord(std::uint16_t, const CLinkScaleSettings&, std::span<const std::uint8_t>)
{
    // The totals layouts belong to the reports' production database (CProdDatabase): this one takes
    // nothing, so the scale keeps its totals.
    return false;
}

}  // namespace varnel
