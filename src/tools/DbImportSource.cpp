/*
 * Fits the two kinds of source, an SQLite database file and an ODBC data source, behind one pair
 * of interfaces: ISourceConnection reads the version and checks each table as it opens, and
 * ISourceTable steps through rows. OpenSource picks the adapter from the connect string and reads
 * the version. OpenTables then opens every table the factory made, maps each field to its column
 * position and refuses tables that lack needed columns. ReadRows steps one open table, builds a
 * fresh record per row and hands it on only when the checked reader takes it. m_open owns the open
 * tables by table number.
 */
#include "tools/DbImportSource.h"

#include "db/store/MdbSchemaCheck.h"
#include "db/store/StoreFailure.h"
#include "tools/DbImportTables.h"

#include <algorithm>

namespace varnel {
namespace {

// A database file's table: its rows as SQLite steps through them.
class SqliteSourceTable final : public ISourceTable {
public:
    // Names are read once here, so ColumnNames can return a reference that stays valid.
    explicit SqliteSourceTable(SqliteStatement statement) : m_statement(std::move(statement))
    {
        for (int column = 0; column < m_statement.ColumnCount(); ++column)
            m_columns.push_back(m_statement.ColumnName(column));
    }

    const std::vector<std::string>& ColumnNames() const override { return m_columns; }

    Result<bool> Next(std::vector<SqlValue>& row) override
    {
        auto stepped = m_statement.Step();
        // An error, or false at the end of the rows, passes straight through; columns are read
        // only for a row that was stepped to.
        if (!stepped || !*stepped) return stepped;
        // Resizing to the column count lets the caller reuse one vector for every row.
        row.resize(m_columns.size());
        for (std::size_t column = 0; column < m_columns.size(); ++column)
            m_statement.ReadColumnValue(static_cast<int>(column), row[column]);
        return true;
    }

private:
    SqliteStatement m_statement;
    std::vector<std::string> m_columns;
};

class SqliteSourceConnection final : public ISourceConnection {
public:
    explicit SqliteSourceConnection(std::unique_ptr<SqliteDatabase> database) : m_database(std::move(database)) {}

    Result<std::uint16_t> ReadVersion() override { return ReadMdbVersion(*m_database); }

    Result<std::unique_ptr<ISourceTable>> OpenTable(CObjDBTable& table) override
    {
        // On this side the shape check is CheckMdbTableShape, given the table's field lookup; the
        // ODBC side checks column kinds itself in its OpenTable.
        auto shaped = CheckMdbTableShape(*m_database, table.GetName(),
                                         [&table](const std::string& column) { return table.FindField(column); });
        if (!shaped) return shaped.GetError();
        auto statement = m_database->Prepare("SELECT * FROM " + SqliteQuoteName(table.GetName()));
        if (!statement) return statement.GetError();
        return std::unique_ptr<ISourceTable>(std::make_unique<SqliteSourceTable>(std::move(*statement)));
    }

private:
    std::unique_ptr<SqliteDatabase> m_database;
};

class OdbcSourceTable final : public ISourceTable {
public:
    explicit OdbcSourceTable(std::unique_ptr<IOdbcRows> rows) : m_rows(std::move(rows))
    {
        for (const OdbcColumn& column : m_rows->Columns()) m_columns.push_back(column.name);
    }

    const std::vector<std::string>& ColumnNames() const override { return m_columns; }
    Result<bool> Next(std::vector<SqlValue>& row) override { return m_rows->Next(row); }

private:
    std::unique_ptr<IOdbcRows> m_rows;
    std::vector<std::string> m_columns;
};

Error Refused(const std::string& table, const std::string& why)
{
    return MakeError(Errc::Corrupt, "The database's \"" + table + "\" cannot be read: " + why + ".");
}

// Whether a column of the kind may fill the field: numbers into numbers (a real one only where it is
// whole, which the reader checks), text into text.
bool Fills(OdbcColumnKind kind, const DBFieldDef& field)
{
    // A text field takes only a text column; any other field takes an integer or real column.
    if (field.m_daoType == DaoText) return kind == OdbcColumnKind::Text;
    return kind == OdbcColumnKind::Integer || kind == OdbcColumnKind::Real;
}

class OdbcSourceConnection final : public ISourceConnection {
public:
    explicit OdbcSourceConnection(std::unique_ptr<IOdbcConnection> connection) : m_connection(std::move(connection)) {}

    Result<std::uint16_t> ReadVersion() override
    {
        auto rows = OpenPlain("Version");
        if (!rows) return rows.GetError();
        std::vector<SqlValue> row;
        auto next = (*rows)->Next(row);
        if (!next) return next.GetError();
        // Only the first column of the first row counts, and only as a 64-bit integer; an empty
        // table, a NULL or text gives 0.
        const auto* version = *next && !row.empty() ? std::get_if<std::int64_t>(&row.front()) : nullptr;
        // A value outside 0..65535 also becomes 0 (70000 gives 0), and that 0 goes on to
        // OpenSource's version check like any other.
        return version != nullptr && *version >= 0 && *version <= 0xFFFF ? static_cast<std::uint16_t>(*version)
                                                                         : std::uint16_t{0};
    }

    Result<std::unique_ptr<ISourceTable>> OpenTable(CObjDBTable& table) override
    {
        auto rows = OpenPlain(table.GetName());
        if (!rows) return rows.GetError();
        // Only columns that match a field are checked, so extra columns pass; a text column named
        // after a numeric field refuses the whole table and names that column.
        for (const OdbcColumn& column : (*rows)->Columns()) {
            const DBFieldDef* field = table.FindField(column.name);
            if (field != nullptr && !Fills(column.kind, *field))
                return Refused(table.GetName(), "its column \"" + column.name + "\" holds another kind of value");
        }
        return std::unique_ptr<ISourceTable>(std::make_unique<OdbcSourceTable>(std::move(*rows)));
    }

private:
    // The rows of a plain table of that name: a view or anything else the source lists is refused.
    Result<std::unique_ptr<IOdbcRows>> OpenPlain(const std::string& name)
    {
        auto type = m_connection->GetTableType(name);
        if (!type) return type.GetError();
        // Any other reported type refuses the table and names the type in the text, for example
        // "it is a VIEW, not a table".
        if (*type != "TABLE" && *type != "BASE TABLE") return Refused(name, "it is a " + *type + ", not a table");
        return m_connection->Query("SELECT * FROM " + m_connection->QuoteName(name));
    }

    std::unique_ptr<IOdbcConnection> m_connection;
};

}  // namespace

std::string QuotedNames(const std::vector<std::string>& names)
{
    std::string joined;
    // {"A", "B"} gives "A", "B", each name in double quotes; an empty list gives an empty string.
    for (const std::string& name : names) joined += (joined.empty() ? "\"" : ", \"") + name + "\"";
    return joined;
}

CDbImportSource::CDbImportSource(IOdbc& odbc) : CObjDatabase(14), m_odbc(odbc)
{
    // Version 110 is the one the container reports; read-only and shared are set before any source
    // is opened.
    SetFileVersion(kVersion);
    SetReadOnly(true);
    SetShared(true);
}

CDbImportSource::~CDbImportSource() { CloseSource(); }

std::unique_ptr<CObjDBTable> CDbImportSource::CreateTable(std::uint16_t tableNo)
{
    switch (tableNo) {
    case CPluImportTb::kTableNo: return std::make_unique<CPluImportTb>(this);
    case CExMsgImportTb::kExtraMessages: return std::make_unique<CExMsgImportTb>(this, false);
    case CExMsgImportTb::kCoupons: return std::make_unique<CExMsgImportTb>(this, true);
    case CPriceCngImportTb::kTableNo: return std::make_unique<CPriceCngImportTb>(this);
    default: return nullptr;
    }
}

bool CDbImportSource::OpenSource(const std::string& connect, const std::string& file)
{
    // Any earlier source is closed first, so its tables and connection never mix with the new one.
    CloseSource();
    // A non-empty connect string wins, and the file is then ignored.
    if (!connect.empty()) {
        auto connection = m_odbc.Connect(connect);
        if (!connection) return Succeeded(connection.GetError());
        m_connection = std::make_unique<OdbcSourceConnection>(std::move(*connection));
    } else if (file.empty()) {
        // SQLite would open a new, empty database of its own for no name.
        return Succeeded(MakeError(Errc::NotFound, "No database file is specified."));
    } else {
        auto database = std::make_unique<SqliteDatabase>();
        if (auto opened = OpenMdbConnection(*database, file, false); !opened) {
            SetLastError(DescribeOpenFailure(file, opened.GetError()));
            return false;
        }
        m_connection = std::make_unique<SqliteSourceConnection>(std::move(database));
    }
    // From here on, each failure closes the source, so a half-opened connection is never kept.
    auto version = m_connection->ReadVersion();
    if (!version) {
        CloseSource();
        return Succeeded(version.GetError());
    }
    if (!IsFileVersionAccepted(*version)) {
        CloseSource();
        SetLastError(MakeError(Errc::Unsupported, std::string(GetMessageText(kMsgUnsupportedVersion))));
        return false;
    }
    if (!OpenTables(*version)) {
        CloseSource();
        return false;
    }
    return true;
}

bool CDbImportSource::OpenTables(std::uint16_t version)
{
    // Sized by table slots, so a table number indexes m_open directly; slot 0 is never opened.
    m_open.resize(GetTableSlots());
    for (std::size_t slot = 1; slot < GetTableSlots(); ++slot) {
        CObjDBTable* table = GetTable(static_cast<std::uint16_t>(slot));
        if (table == nullptr) continue;
        auto opened = m_connection->OpenTable(*table);
        // An older source may lack a table; one of this version may not.
        if (!opened && opened.GetError().code == Errc::NotFound && version != kVersion) continue;
        // Any other failure, or a missing table in a version 110 source, fails the whole open.
        if (!opened) return Succeeded(opened.GetError());
        const std::vector<std::string>& columns = (*opened)->ColumnNames();
        // Every ordinal is first reset to -1, so a field the source lacks stays negative and
        // ReadRows reports it as missing.
        for (const DBFieldDef& field : table->GetFields()) table->FindField(field.m_name)->m_ordinal = -1;
        // The first column with a field's name wins: for columns [PluNo, Name, PluNo], PluNo gets
        // 0 and the later duplicate is ignored.
        for (std::size_t column = 0; column < columns.size(); ++column)
            if (DBFieldDef* field = table->FindField(columns[column]); field != nullptr && field->m_ordinal < 0)
                field->m_ordinal = static_cast<std::int16_t>(column);
        // A value the source does not give is never stored as 0 over the one the database holds.
        const std::vector<std::string> missing = dynamic_cast<const CDbImportTb&>(*table).MissingNeededColumns();
        if (!missing.empty())
            return Succeeded(Refused(table->GetName(), "it lacks columns the import needs: " + QuotedNames(missing)));
        // Only a table that passed every check is kept for reading.
        m_open[slot] = std::move(*opened);
    }
    return true;
}

void CDbImportSource::CloseSource()
{
    // The tables are dropped before the connection, since they may live no longer than it.
    m_open.clear();
    m_connection.reset();
}

bool CDbImportSource::ReadRows(std::uint16_t tableNo, const CharRule& chars, const RowVisitor& visit,
                               SourceReadReport& report)
{
    CObjDBTable* table = GetTable(tableNo);
    // A table that was not made or not opened, such as one an older source lacks, reads as no rows
    // and counts as success.
    if (table == nullptr || tableNo >= m_open.size() || !m_open[tableNo]) return true;
    // Each call appends to the report, so a caller that reuses one report gathers the missing
    // columns of every table it reads.
    for (const DBFieldDef& field : table->GetFields())
        if (field.m_ordinal < 0) report.missingColumns.push_back(field.m_name);
    const SourceRowReader reader(*table, chars);
    std::vector<SqlValue> values;
    NullFields nulls;
    // The loop ends only at the end of the rows (true) or on a read error (false, with the last
    // error set); rows already visited stay handled.
    for (;;) {
        auto next = m_open[tableNo]->Next(values);
        if (!next) return Succeeded(next.GetError());
        if (!*next) return true;
        // A new record for each row keeps one row's values from leaking into the next.
        const std::unique_ptr<CDBRecord> row = table->CreateRecord(0);
        // A row the reader refuses is not passed to visit.
        if (reader.Read(values, *row, nulls, report)) visit(*row, nulls);
    }
}

}  // namespace varnel
