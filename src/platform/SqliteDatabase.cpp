/*
 * Wraps SQLite's C calls and turns each failure code into an Error: ErrcOf picks the kind and
 * SqliteError takes the text from the connection, which a statement reaches through
 * sqlite3_db_handle. SqliteDatabase owns the connection handle, and SqliteStatement owns a
 * prepared statement that it finalises when destroyed or assigned over. SqliteSavepoint holds its
 * database by reference and drives SAVEPOINT, RELEASE and ROLLBACK TO through Exec, so the
 * database must outlive it. Open turns on extended result codes, which ErrcOf needs to tell
 * SQLITE_IOERR_DIR_FSYNC from other I/O errors before it masks codes down to their primary value.
 */
#include "platform/SqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace varnel {
namespace {

Errc ErrcOf(int code)
{
    // Reported only by the removal of a transaction's journal, once the change it could undo is made:
    // done, but the disk did not confirm that the journal is gone.
    if (code == SQLITE_IOERR_DIR_FSYNC) return Errc::NotDurable;
    // The low byte is the primary code, so an extended code lands in its family's case:
    // SQLITE_BUSY_SNAPSHOT (SQLITE_BUSY | 2<<8) masks to SQLITE_BUSY and becomes Refused. This is
    // also why the fsync case must be tested before the mask.
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return Errc::Refused;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return Errc::Corrupt;
    case SQLITE_FULL: return Errc::DiskFull;
    case SQLITE_CANTOPEN: return Errc::NotFound;
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
    case SQLITE_ERROR: return Errc::Invalid;
    // Anything not listed becomes Io, for example SQLITE_IOERR with any other extended form, or
    // SQLITE_NOMEM.
    default: return Errc::Io;
    }
}

// The connection's message for its last failure; SQLite's generic text for `code` when there is no connection.
Error SqliteError(sqlite3* db, int code, SourceLocation where = SourceLocation::Current())
{
    // A connection handed back by a failed sqlite3_open_v2 still carries the message, so Open gets
    // the specific text rather than the generic one.
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return MakeError(ErrcOf(code), message ? message : "unknown SQLite error", 0, where);
}

int OpenFlags(SqliteOpen mode)
{
    switch (mode) {
    case SqliteOpen::ReadOnly: return SQLITE_OPEN_READONLY;
    case SqliteOpen::ReadWrite: return SQLITE_OPEN_READWRITE;
    case SqliteOpen::Create: return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    }
    // Reached only for a value outside the enum; it falls back to read-only, the mode that cannot
    // change a file.
    return SQLITE_OPEN_READONLY;
}

}  // namespace

// Example: a"b becomes "a""b", which SQL reads back as the identifier a"b.
std::string SqliteQuoteName(std::string_view name)
{
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr))
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    // Without the self-check, a self-move would finalise the statement and then take back the
    // same, now dangling, pointer.
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_statement); }

// The message comes from the connection that owns the statement, so it describes this statement's
// failure.
Result<void> SqliteStatement::Checked(int code) const
{
    if (code == SQLITE_OK) return {};
    return SqliteError(sqlite3_db_handle(m_statement), code);
}

Result<void> SqliteStatement::BindNull(int index) { return Checked(sqlite3_bind_null(m_statement, index)); }

Result<void> SqliteStatement::BindInt(int index, std::int64_t value)
{
    return Checked(sqlite3_bind_int64(m_statement, index, value));
}

Result<void> SqliteStatement::BindDouble(int index, double value)
{
    return Checked(sqlite3_bind_double(m_statement, index, value));
}

Result<void> SqliteStatement::BindText(int index, std::string_view text)
{
    // Bytes in the store's code page go in as they are; SQLite copies them.
    return Checked(sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

Result<void> SqliteStatement::BindBlob(int index, std::span<const std::uint8_t> bytes)
{
    // A zero-length blob is bound as one, not as NULL: SQLite takes a null pointer for NULL.
    static const std::uint8_t kNone = 0;
    // SQLITE_TRANSIENT makes SQLite copy the bytes before it returns, so the span need not outlive
    // the call.
    return Checked(sqlite3_bind_blob64(m_statement, index, bytes.empty() ? &kNone : bytes.data(), bytes.size(),
                                       SQLITE_TRANSIENT));
}

Result<bool> SqliteStatement::Step()
{
    // Any code other than a row or done, such as SQLITE_BUSY once the busy timeout runs out,
    // becomes an error carrying the connection's message.
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    return SqliteError(sqlite3_db_handle(m_statement), code);
}

void SqliteStatement::Reset()
{
    // The return code of sqlite3_reset is not examined here.
    sqlite3_reset(m_statement);
    // Clearing sets every parameter back to NULL, so a reused statement never runs with the
    // previous use's values.
    sqlite3_clear_bindings(m_statement);
}

int SqliteStatement::ColumnCount() const { return sqlite3_column_count(m_statement); }

std::string SqliteStatement::ColumnName(int column) const
{
    const char* name = sqlite3_column_name(m_statement, column);
    // sqlite3_column_name gives null for a column out of range or when memory runs out; that case
    // becomes an empty name.
    return name ? name : "";
}

SqliteType SqliteStatement::ColumnType(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER: return SqliteType::Integer;
    case SQLITE_FLOAT: return SqliteType::Float;
    case SQLITE_TEXT: return SqliteType::Text;
    case SQLITE_BLOB: return SqliteType::Blob;
    default: return SqliteType::Null;
    }
}

std::int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(m_statement, column); }

double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(m_statement, column); }

std::string_view SqliteStatement::ColumnText(int column) const
{
    // The text is fetched before its byte count, so the count describes the text as converted and
    // not the stored value.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    // A null pointer, which a NULL column gives, becomes an empty view.
    return text ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view{};
}

std::span<const std::uint8_t> SqliteStatement::ColumnBlob(int column) const
{
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return bytes ? std::span(bytes, static_cast<std::size_t>(size)) : std::span<const std::uint8_t>{};
}

// Example: a value holding a 40-byte string whose next row is "xy" keeps its buffer and only
// shrinks the length; an integer or float replaces whatever was held.
void SqliteStatement::ReadColumnValue(int column, SqlValue& value) const
{
    switch (ColumnType(column)) {
    case SqliteType::Integer: value = ColumnInt(column); return;
    case SqliteType::Float: value = ColumnDouble(column); return;
    case SqliteType::Text: {
        const std::string_view text = ColumnText(column);
        if (auto* held = std::get_if<std::string>(&value)) held->assign(text);
        else value.emplace<std::string>(text);
        return;
    }
    case SqliteType::Blob: {
        const auto bytes = ColumnBlob(column);
        if (auto* held = std::get_if<std::vector<std::uint8_t>>(&value)) held->assign(bytes.begin(), bytes.end());
        else value.emplace<std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
        return;
    }
    case SqliteType::Null: break;
    }
    // Reached for NULL columns; any text or bytes held before are released.
    value = std::monostate{};
}

SqliteDatabase::~SqliteDatabase() { Close(); }

Result<void> SqliteDatabase::Open(const std::string& path, SqliteOpen mode)
{
    // Closing first lets one object be reopened on another file without leaking the earlier
    // connection.
    Close();
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &db, OpenFlags(mode), nullptr);
    if (code != SQLITE_OK) {
        // The error is built before the handle is closed, because the message text belongs to the
        // connection.
        Error error = SqliteError(db, code);
        sqlite3_close_v2(db);
        return error;
    }
    // Without this, only primary codes come back and ErrcOf could never report NotDurable.
    sqlite3_extended_result_codes(db, 1);
    m_db = db;
    return {};
}

void SqliteDatabase::Close()
{
    // exchange leaves m_db null, so a second Close, or the destructor after Close, passes null,
    // which sqlite3_close_v2 ignores.
    sqlite3_close_v2(std::exchange(m_db, nullptr));
}

Result<void> SqliteDatabase::Exec(const std::string& sql)
{
    // sqlite3_exec runs every statement in the text, one after another; the savepoint's rollback
    // relies on this to send two statements in one call.
    const int code = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return SqliteError(m_db, code);
    return {};
}

Result<SqliteStatement> SqliteDatabase::Prepare(std::string_view sql)
{
    sqlite3_stmt* statement = nullptr;
    // Passing the size lets the view be unterminated. Text holding only whitespace or comments
    // prepares nothing: SQLITE_OK with a null statement, which gives a SqliteStatement whose
    // IsPrepared is false.
    const int code = sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK) return SqliteError(m_db, code);
    return SqliteStatement(statement);
}

void SqliteDatabase::SetBusyTimeout(int milliseconds) { sqlite3_busy_timeout(m_db, milliseconds); }

void SqliteDatabase::SetLengthLimit(int bytes) { sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, bytes); }

std::int64_t SqliteDatabase::Changes() const { return sqlite3_changes64(m_db); }

// Autocommit is off exactly while a transaction is open; a closed connection reports false.
bool SqliteDatabase::InTransaction() const { return m_db && sqlite3_get_autocommit(m_db) == 0; }

// Members are set in declaration order, so m_begun is already known when m_open is assigned.
// Savepoints share the name "varnel"; ROLLBACK TO and RELEASE act on the most recent one of that
// name, so nested savepoints each undo or keep their own part.
SqliteSavepoint::SqliteSavepoint(SqliteDatabase& database)
    : m_database(database), m_begun(database.Exec("SAVEPOINT varnel"))
{
    m_open = m_begun.HasValue();
}

SqliteSavepoint::~SqliteSavepoint()
{
    // ROLLBACK TO undoes the changes but leaves the savepoint on the stack, so RELEASE follows to
    // take it off. When this savepoint began the transaction, that release also ends the
    // transaction, with nothing left to commit.
    if (m_open) (void)m_database.Exec("ROLLBACK TO varnel; RELEASE varnel");
}

Result<void> SqliteSavepoint::Release()
{
    // A savepoint that was never taken reports the failure that prevented it each time Release is
    // called.
    if (!m_open) return m_begun;
    auto released = m_database.Exec("RELEASE varnel");
    // After a failed RELEASE the savepoint stays open, so the destructor still rolls the changes
    // back.
    if (released) m_open = false;
    return released;
}

}  // namespace varnel
