// IOdbc over unixODBC's driver manager. Each object owns its ODBC handle and frees it when it goes: the
// environment lives as long as the process, a connection's handle as long as the connection, a
// query's statement as long as its rows.
#include "platform/Odbc.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <mutex>

namespace varnel {
namespace {

// Room for a column name or a data source's description, terminator included; a longer name is cut
// to one byte less than this.
constexpr SQLSMALLINT kNameRoom = 256;
// Size of each piece SQLGetData reads; a longer value takes several calls whose pieces are
// appended.
constexpr std::size_t kChunk = 4096;

// Owns one ODBC handle of its type and frees it when it goes; copying is deleted so that no two
// objects free the same handle.
class Handle {
public:
    Handle(SQLSMALLINT type, SQLHANDLE handle) : m_type(type), m_handle(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        // A null handle is skipped; the result of freeing is dropped because a destructor cannot
        // report it.
        if (m_handle != SQL_NULL_HANDLE) (void)SQLFreeHandle(m_type, m_handle);
    }
    SQLHANDLE Get() const { return m_handle; }
    SQLSMALLINT Type() const { return m_type; }

private:
    SQLSMALLINT m_type;
    SQLHANDLE m_handle;
};

// SQL_SUCCESS_WITH_INFO counts as success: the call did its work, only with diagnostics attached,
// such as a value cut to fit its buffer.
bool Succeeded(SQLRETURN code) { return code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO; }

// The handle's first diagnostic: its message and a code from its state.
Error Diagnostic(SQLSMALLINT type, SQLHANDLE handle, std::string_view what,
                 SourceLocation where = SourceLocation::Current())
{
    // Five SQLSTATE characters and the terminator.
    std::array<SQLCHAR, 6> state{};
    std::array<SQLCHAR, SQL_MAX_MESSAGE_LENGTH> text{};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // With no handle, or no diagnostic record on it, the error says only "<what> failed".
    if (handle == SQL_NULL_HANDLE ||
        !Succeeded(SQLGetDiagRec(type, handle, 1, state.data(), &native, text.data(),
                                 static_cast<SQLSMALLINT>(text.size()), &length)))
        return MakeError(Errc::Io, std::string(what) + " failed", 0, where);
    // The SQLSTATE's five characters, such as "08001".
    const std::string sqlState(reinterpret_cast<const char*>(state.data()), 5);
    // IM002 (no such data source or driver) and 42S02 (no such table) become NotFound, classes 08
    // (connection) and 28 (authorization) become Refused, IM001 (function not supported by the
    // driver) becomes Unsupported, and any other state becomes Io; "28000" is Refused.
    const Errc code = sqlState == "IM002" || sqlState == "42S02" ? Errc::NotFound
                      : sqlState.starts_with("08") || sqlState.starts_with("28") ? Errc::Refused
                      : sqlState == "IM001" ? Errc::Unsupported
                                            : Errc::Io;
    // `length` is the whole message's length even when the buffer cut it, so it is held to the
    // buffer less its terminator, and a negative length counts as zero.
    const auto size = std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)), text.size() - 1);
    return MakeError(code, std::string(reinterpret_cast<const char*>(text.data()), size), 0, where);
}

// NUMERIC and DECIMAL count as Real and BIT as Integer; any type not listed, such as a date or
// time, is Other, read as text and kept as text.
OdbcColumnKind KindOf(SQLSMALLINT type)
{
    switch (type) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:
    case SQL_BIT: return OdbcColumnKind::Integer;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL: return OdbcColumnKind::Real;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR: return OdbcColumnKind::Text;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return OdbcColumnKind::Binary;
    default: return OdbcColumnKind::Other;
    }
}

// Strips blanks at both ends without copying: the view points into `text` and must not outlive it.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// A number column's value read as text becomes the number it spells, or stays text when it spells none.
SqlValue NumberOrText(std::string text, OdbcColumnKind kind)
{
    // Blanks around the value are ignored, so " 42 " becomes 42.
    const std::string_view digits = Trimmed(text);
    if (kind == OdbcColumnKind::Integer) {
        std::int64_t value = 0;
        const char* end = digits.data() + digits.size();
        // The whole trimmed text must be consumed: "42" becomes 42, while "42abc", "+42"
        // (from_chars takes no plus sign) and an empty text stay text.
        if (!digits.empty() && std::from_chars(digits.data(), end, value).ptr == end) return value;
    } else if (kind == OdbcColumnKind::Real && !digits.empty()) {
        // strtod needs a terminated string, which a view into `text` is not, hence the copy.
        const std::string copy(digits);
        char* end = nullptr;
        const double value = std::strtod(copy.c_str(), &end);
        // As for integers, anything left after the number keeps the value as text.
        if (end == copy.c_str() + copy.size()) return value;
    }
    // Text is returned as it came, blanks included.
    return text;
}

// The rows of one result set, fetched one at a time by Next; it owns the statement, so the cursor
// is freed with this object.
class UnixOdbcRows final : public IOdbcRows {
public:
    UnixOdbcRows(std::unique_ptr<Handle> statement, std::vector<OdbcColumn> columns)
        : m_statement(std::move(statement)), m_columns(std::move(columns))
    {
    }

    const std::vector<OdbcColumn>& Columns() const override { return m_columns; }

    Result<bool> Next(std::vector<SqlValue>& row) override
    {
        // Each call moves to the next row; SQL_NO_DATA after the last gives false.
        const SQLRETURN fetched = SQLFetch(m_statement->Get());
        if (fetched == SQL_NO_DATA) return false;
        if (!Succeeded(fetched)) return Diagnostic(SQL_HANDLE_STMT, m_statement->Get(), "Reading a row");
        // One default SqlValue for each column, which a NULL column keeps.
        row.assign(m_columns.size(), SqlValue{});
        for (std::size_t column = 0; column < m_columns.size(); ++column) {
            const bool binary = m_columns[column].kind == OdbcColumnKind::Binary;
            std::string bytes;
            // ODBC numbers columns from 1, and SQLGetData by default wants them read in ascending
            // order, which this loop keeps.
            auto read = ReadValue(static_cast<SQLUSMALLINT>(column + 1), binary, bytes);
            if (!read) return read.GetError();
            if (!*read) continue;  // NULL
            if (binary) row[column] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
            else row[column] = NumberOrText(std::move(bytes), m_columns[column].kind);
        }
        return true;
    }

private:
    // The column's whole value in pieces; false for NULL.
    Result<bool> ReadValue(SQLUSMALLINT column, bool binary, std::string& bytes)
    {
        // The buffer each piece is read into.
        std::array<char, kChunk> chunk{};
        const SQLSMALLINT target = binary ? SQL_C_BINARY : SQL_C_CHAR;
        // A character piece ends with its terminator, which is not part of the value.
        const std::size_t room = binary ? chunk.size() : chunk.size() - 1;
        // Each call returns the next piece of the value; SQL_SUCCESS_WITH_INFO means more remains.
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN got = SQLGetData(m_statement->Get(), column, target, chunk.data(),
                                             static_cast<SQLLEN>(chunk.size()), &indicator);
            // Every byte was already returned by earlier calls.
            if (got == SQL_NO_DATA) return true;
            if (!Succeeded(got)) return Diagnostic(SQL_HANDLE_STMT, m_statement->Get(), "Reading a value");
            // NULL: `bytes` stays empty and the caller leaves the column's default.
            if (indicator == SQL_NULL_DATA) return false;
            const bool whole = got == SQL_SUCCESS;
            // `indicator` is the length still to come from this piece on, or SQL_NO_TOTAL when the
            // driver does not know it; a 10000-byte binary value gives pieces of 4096, 4096 and
            // 1808, with indicators 10000, 5904 and 1808.
            const std::size_t piece =
                indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) > room ? room
                                                                                          : static_cast<std::size_t>(indicator);
            // A cut piece always filled its room, whatever `indicator` says.
            bytes.append(chunk.data(), whole ? piece : room);
            // Checked after each piece, so an oversized value stops being read at the first piece
            // past the limit; `column - 1` because column numbers start at 1.
            if (bytes.size() > IOdbc::kValueLimit)
                return MakeError(Errc::Corrupt, "a value of column " + m_columns[column - 1].name + " is larger than " +
                                                    std::to_string(IOdbc::kValueLimit) + " bytes");
            if (whole) return true;
        }
    }

    std::unique_ptr<Handle> m_statement;
    std::vector<OdbcColumn> m_columns;
};

// A connection that owns its handle; its statements are made on that handle, and a query's rows
// hold their own statement.
class UnixOdbcConnection final : public IOdbcConnection {
public:
    explicit UnixOdbcConnection(std::unique_ptr<Handle> connection) : m_connection(std::move(connection))
    {
        // The driver's identifier quote; a single character other than a blank replaces the
        // default, while a blank, which ODBC returns where quoted names are not supported, keeps
        // '"'.
        std::array<SQLCHAR, 8> quote{};
        SQLSMALLINT length = 0;
        if (Succeeded(SQLGetInfo(m_connection->Get(), SQL_IDENTIFIER_QUOTE_CHAR, quote.data(),
                                 static_cast<SQLSMALLINT>(quote.size()), &length)) &&
            length == 1 && quote[0] != ' ')
            m_quote = static_cast<char>(quote[0]);
    }
    // The body runs before `m_connection` frees its handle, so the connection is closed before it
    // is freed, as ODBC requires.
    ~UnixOdbcConnection() override { (void)SQLDisconnect(m_connection->Get()); }
    UnixOdbcConnection(const UnixOdbcConnection&) = delete;
    UnixOdbcConnection& operator=(const UnixOdbcConnection&) = delete;

    // The TABLE_TYPE, such as "TABLE" or "VIEW", of the first table listed whose name equals
    // `table` when case is ignored.
    Result<std::string> GetTableType(const std::string& table) override
    {
        auto statement = NewStatement();
        if (!statement) return statement.GetError();
        SQLHSTMT handle = (*statement)->Get();
        // The name is a search pattern to the source: each row found is compared with it.
        std::string pattern(table);
        if (!Succeeded(SQLTables(handle, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(pattern.data()), SQL_NTS,
                                 nullptr, 0)))
            return Diagnostic(SQL_HANDLE_STMT, handle, "Listing the tables");
        // SQLTables's result set begins with the catalog, schema, name and type columns; only
        // these four are described, and the first two are never read.
        UnixOdbcRows rows(std::move(*statement), {{"", OdbcColumnKind::Text},
                                                  {"", OdbcColumnKind::Text},
                                                  {"TABLE_NAME", OdbcColumnKind::Text},
                                                  {"TABLE_TYPE", OdbcColumnKind::Text}});
        std::vector<SqlValue> row;
        for (;;) {
            auto next = rows.Next(row);
            if (!next) return next.GetError();
            // Rows ran out without a match.
            if (!*next) return MakeError(Errc::NotFound, "no such table: " + table);
            // A NULL or non-text name or type skips the row.
            const auto* name = std::get_if<std::string>(&row[2]);
            const auto* type = std::get_if<std::string>(&row[3]);
            if (name != nullptr && type != nullptr && EqualNoCase(*name, table)) return *type;
        }
    }

    // Runs the statement, describes each result column, and hands the statement to the rows
    // object, which keeps it until the caller is done reading.
    Result<std::unique_ptr<IOdbcRows>> Query(const std::string& sql) override
    {
        auto statement = NewStatement();
        if (!statement) return statement.GetError();
        SQLHSTMT handle = (*statement)->Get();
        // SQLExecDirect takes a non-const pointer, hence the copy.
        std::string text(sql);
        if (!Succeeded(SQLExecDirect(handle, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS)))
            return Diagnostic(SQL_HANDLE_STMT, handle, "The query");
        // A statement without a result set has no columns.
        SQLSMALLINT count = 0;
        if (!Succeeded(SQLNumResultCols(handle, &count))) return Diagnostic(SQL_HANDLE_STMT, handle, "The query");
        std::vector<OdbcColumn> columns;
        for (SQLUSMALLINT column = 1; column <= count; ++column) {
            std::array<SQLCHAR, kNameRoom> name{};
            SQLSMALLINT nameLength = 0;
            SQLSMALLINT type = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            if (!Succeeded(SQLDescribeCol(handle, column, name.data(), kNameRoom, &nameLength, &type, &size, &digits,
                                          &nullable)))
                return Diagnostic(SQL_HANDLE_STMT, handle, "Describing a column");
            // Held to the buffer less its terminator, as at Diagnostic.
            const auto length = std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(nameLength, 0)),
                                                      name.size() - 1);
            columns.push_back({std::string(reinterpret_cast<const char*>(name.data()), length), KindOf(type)});
        }
        return std::unique_ptr<IOdbcRows>(std::make_unique<UnixOdbcRows>(std::move(*statement), std::move(columns)));
    }

    // Wraps the name in the quote character and doubles any inside it: with '"', a"b becomes
    // "a""b".
    std::string QuoteName(std::string_view name) const override
    {
        std::string quoted(1, m_quote);
        for (const char c : name) {
            quoted += c;
            if (c == m_quote) quoted += c;
        }
        return quoted + m_quote;
    }

private:
    // Compares byte by byte with tolower; texts of different lengths are never equal.
    static bool EqualNoCase(std::string_view a, std::string_view b)
    {
        return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
    }

    // A failure is diagnosed from the connection, since no statement handle exists yet.
    Result<std::unique_ptr<Handle>> NewStatement()
    {
        SQLHANDLE statement = SQL_NULL_HANDLE;
        if (!Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, m_connection->Get(), &statement)))
            return Diagnostic(SQL_HANDLE_DBC, m_connection->Get(), "Making a statement");
        return std::make_unique<Handle>(SQL_HANDLE_STMT, statement);
    }

    std::unique_ptr<Handle> m_connection;
    char m_quote = '"';
};

// The driver manager, with one environment handle shared by all listings and connections.
class UnixOdbc final : public IOdbc {
public:
    // Walks the driver manager's list: SQL_FETCH_FIRST on the first call, SQL_FETCH_NEXT after,
    // until SQL_NO_DATA.
    Result<std::vector<OdbcDataSource>> GetDataSources() override
    {
        auto environment = Environment();
        if (!environment) return environment.GetError();
        std::vector<OdbcDataSource> sources;
        SQLUSMALLINT direction = SQL_FETCH_FIRST;
        for (;;) {
            std::array<SQLCHAR, SQL_MAX_DSN_LENGTH + 1> name{};
            std::array<SQLCHAR, kNameRoom> description{};
            SQLSMALLINT nameLength = 0;
            SQLSMALLINT descriptionLength = 0;
            const SQLRETURN listed =
                SQLDataSources(*environment, direction, name.data(), static_cast<SQLSMALLINT>(name.size()), &nameLength,
                               description.data(), kNameRoom, &descriptionLength);
            if (listed == SQL_NO_DATA) return sources;
            if (!Succeeded(listed)) return Diagnostic(SQL_HANDLE_ENV, *environment, "Listing the data sources");
            // The buffers start zeroed and the driver terminates what it writes, so both read as C
            // strings, a too-long text cut at its buffer.
            sources.push_back({reinterpret_cast<const char*>(name.data()), reinterpret_cast<const char*>(description.data())});
            direction = SQL_FETCH_NEXT;
        }
    }

    // The handle is owned from its allocation on, so each early return frees it.
    Result<std::unique_ptr<IOdbcConnection>> Connect(const std::string& connect) override
    {
        auto environment = Environment();
        if (!environment) return environment.GetError();
        SQLHANDLE connection = SQL_NULL_HANDLE;
        if (!Succeeded(SQLAllocHandle(SQL_HANDLE_DBC, *environment, &connection)))
            return Diagnostic(SQL_HANDLE_ENV, *environment, "Making a connection");
        auto handle = std::make_unique<Handle>(SQL_HANDLE_DBC, connection);
        // The import only reads: a source that honours the mode refuses any change.
        (void)SQLSetConnectAttr(connection, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
        std::string text = OdbcDriverConnectString(connect);
        std::array<SQLCHAR, 1024> completed{};
        SQLSMALLINT completedLength = 0;
        // SQL_DRIVER_NOPROMPT: no dialog is shown, and a connect string missing something fails;
        // the completed string is received but not used.
        if (!Succeeded(SQLDriverConnect(connection, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                                        completed.data(), static_cast<SQLSMALLINT>(completed.size()), &completedLength,
                                        SQL_DRIVER_NOPROMPT)))
            return Diagnostic(SQL_HANDLE_DBC, connection, "Connecting");
        return std::unique_ptr<IOdbcConnection>(std::make_unique<UnixOdbcConnection>(std::move(handle)));
    }

private:
    // The process's one environment, made on first use.
    Result<SQLHENV> Environment()
    {
        // The lock keeps two threads from making two environments.
        const std::lock_guard lock(m_mutex);
        if (!m_environment) {
            SQLHANDLE environment = SQL_NULL_HANDLE;
            // No handle exists to take a diagnostic from, so the error has a fixed text.
            if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
                return MakeError(Errc::Unsupported, "The ODBC driver manager could not be started.");
            // The ODBC 3 version is set at once, before any connection is allocated on the
            // environment, as ODBC requires.
            m_environment = std::make_unique<Handle>(SQL_HANDLE_ENV, environment);
            (void)SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        }
        // The environment lives until the UnixOdbc object goes.
        return static_cast<SQLHENV>(m_environment->Get());
    }

    std::mutex m_mutex;
    std::unique_ptr<Handle> m_environment;
};

}  // namespace

// One object, made on the first call and kept until the process ends.
IOdbc& SystemOdbc()
{
    static UnixOdbc odbc;
    return odbc;
}

}  // namespace varnel
