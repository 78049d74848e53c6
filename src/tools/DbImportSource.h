// CDbImportSource: the database a database import reads, as a container of format version 110 whose
// factory knows the four import tables (DbImportTables.h). It is either an ODBC data source, reached
// with a connect string, or a database file (an ".mdb" file is an SQLite database), opened read-only
// and shared. It is read, never written: each table's rows are handed over one at a time, in the
// source's order, through the checked reader (SourceRowReader.h).
//
// Opening checks the "Version" table (its version must be one the container accepts) and each table
// the import reads before any row is: it must be a plain table (a view, a virtual table or computed
// columns refuse the source) and its columns must hold the kinds of value their fields take. A missing
// table refuses a source of version 110; so does a table that lacks a column the import needs
// (DbImportTables.h), naming the table and the columns. Other missing columns are taken as 0 and
// reported.
#pragma once

#include "db/store/ObjDatabase.h"
#include "platform/Odbc.h"
#include "platform/SqlValue.h"
#include "tools/SourceRowReader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varnel {

// A table of the source opened for reading.
class ISourceTable {
public:
    virtual ~ISourceTable() = default;
    virtual const std::vector<std::string>& ColumnNames() const = 0;
    // The next row's values by column; false once the rows are done.
    virtual Result<bool> Next(std::vector<SqlValue>& row) = 0;
};

// The source's side: its version and its tables. Its tables live no longer than it.
class ISourceConnection {
public:
    virtual ~ISourceConnection() = default;
    virtual Result<std::uint16_t> ReadVersion() = 0;
    // The table of that name after the check of its shape against the catalogue; NotFound when the
    // source has no such table.
    virtual Result<std::unique_ptr<ISourceTable>> OpenTable(CObjDBTable& table) = 0;
};

// The names in double quotes, separated by ", ".
std::string QuotedNames(const std::vector<std::string>& names);

class CDbImportSource final : public CObjDatabase {
public:
    static constexpr std::uint16_t kVersion = 110;

    explicit CDbImportSource(IOdbc& odbc);
    ~CDbImportSource() override;

    std::unique_ptr<CObjDBTable> CreateTable(std::uint16_t tableNo) override;

    // A non-empty `connect` opens that data source (no file); else the database file. False, with the
    // source's own words as the last error text where it has any, when the source does not open or
    // its version or a table it is to read is refused.
    bool OpenSource(const std::string& connect, const std::string& file);
    void CloseSource();

    // Hands each row of the table that the checked reader takes to `visit` with the fields the source
    // left NULL, in the source's order; `report` says what it met. False, with the last error text,
    // when the table does not read.
    using RowVisitor = std::function<void(CDBRecord& row, const NullFields& nulls)>;
    bool ReadRows(std::uint16_t tableNo, const CharRule& chars, const RowVisitor& visit, SourceReadReport& report);

private:
    // Opens the tables made so far, in table order, for a source of that version; the open ones are
    // kept for reading.
    bool OpenTables(std::uint16_t version);

    IOdbc& m_odbc;
    std::unique_ptr<ISourceConnection> m_connection;
    std::vector<std::unique_ptr<ISourceTable>> m_open;  // by table number
};

}  // namespace varnel
