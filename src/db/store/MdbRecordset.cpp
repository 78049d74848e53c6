/*
 * Wraps one SQLite table as a record set whose rows are values by column ordinal. Open prepares a
 * select of every column and keeps the column names; BindColumns then picks the written columns
 * and the key column and builds the SQL that find, insert, update and delete run. Those statements
 * are prepared on first use and kept until the next BindColumns. FieldVariant values become
 * statement parameters in BindValue and come back from result columns in ColumnValue, and every
 * statement is reset once its use ends. Only ForEachRow and CountRows work before BindColumns; the
 * other row operations need its SQL.
 */
#include "db/store/MdbRecordset.h"

#include <cstdint>
#include <type_traits>

namespace varnel {
namespace {

// Leaves a statement reset however its use ends: a statement left running would hold its lock on
// the database and keep other connections' changes out of view.
class ResetOnExit {
public:
    explicit ResetOnExit(SqliteStatement& statement) : m_statement(statement) {}
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;
    ~ResetOnExit() { m_statement.Reset(); }

private:
    SqliteStatement& m_statement;
};

// The 8-, 16- and 32-bit integers all bind as SQLite integers, a text binds as text and a byte
// array as a blob; the empty value binds NULL.
Result<void> BindValue(SqliteStatement& statement, int index, const FieldVariant& value)
{
    return std::visit(
        [&](const auto& v) -> Result<void> {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_integral_v<V>) {
                return statement.BindInt(index, v);
            } else if constexpr (std::is_same_v<V, COleDateTime>) {
                // A date whose status is not Valid is stored as NULL, so it reads back as the
                // empty value, not as a date.
                if (v.status != DateTimeStatus::Valid) return statement.BindNull(index);
                return statement.BindDouble(index, v.value);
            } else if constexpr (std::is_same_v<V, std::string>) {
                return statement.BindText(index, v);
            } else if constexpr (std::is_same_v<V, std::vector<std::uint8_t>>) {
                return statement.BindBlob(index, v);
            } else {
                return statement.BindNull(index);
            }
        },
        value);
}

// The value comes from the stored type alone, not from the column's declared type: any
// floating-point value is read as a valid date.
FieldVariant ColumnValue(const SqliteStatement& statement, int column)
{
    switch (statement.ColumnType(column)) {
    case SqliteType::Integer: {
        // No field holds more than 32 bits: keys and longs above 2^31 are stored either way round, and
        // a larger number is no value of a field, never one cut to another.
        const std::int64_t value = statement.ColumnInt(column);
        // Both signed and unsigned 32-bit readings are accepted and folded into one int32. For
        // example, 4294967295 comes back as -1 and -2147483648 as itself, while 4294967296 becomes
        // the empty value.
        if (value < INT32_MIN || value > UINT32_MAX) return {};
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    case SqliteType::Float: return COleDateTime{statement.ColumnDouble(column), DateTimeStatus::Valid};
    case SqliteType::Text: return std::string(statement.ColumnText(column));
    case SqliteType::Blob: {
        const auto bytes = statement.ColumnBlob(column);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    case SqliteType::Null: break;
    }
    return {};
}

// For example, 3 gives "?3".
std::string Parameter(int number)
{
    std::string parameter = "?";
    parameter += std::to_string(number);
    return parameter;
}

}  // namespace

MdbRecordset::MdbRecordset(SqliteDatabase& database, std::string table, std::vector<std::string> columns)
    : m_database(database), m_table(std::move(table)), m_columns(std::move(columns))
{
}

Result<std::unique_ptr<MdbRecordset>> MdbRecordset::Open(SqliteDatabase& database, const std::string& table)
{
    auto selectAll = database.Prepare("SELECT * FROM " + SqliteQuoteName(table));
    if (!selectAll) return selectAll.GetError();
    std::vector<std::string> columns;
    for (int column = 0; column < selectAll->ColumnCount(); ++column) columns.push_back(selectAll->ColumnName(column));
    std::unique_ptr<MdbRecordset> recordset(new MdbRecordset(database, table, std::move(columns)));
    recordset->m_selectAll = std::move(*selectAll);
    return recordset;
}

// The statements and the column-update cache are dropped because their SQL names the old columns;
// Prepared builds them again from the new SQL when they are next used.
void MdbRecordset::BindColumns(std::vector<int> writtenColumns, int keyColumn)
{
    m_written = std::move(writtenColumns);
    m_keyColumn = keyColumn;
    m_find = SqliteStatement();
    m_insert = SqliteStatement();
    m_update = SqliteStatement();
    m_delete = SqliteStatement();
    m_columnUpdates.clear();

    // Parameters are numbered by column ordinal + 1, so one row binds alike into the insert and the
    // updates; an update's key comes after every column.
    const std::string table = SqliteQuoteName(m_table);
    // The at() calls throw std::out_of_range for an ordinal outside the table's columns, here and
    // for each written column below.
    const std::string keyIs = " WHERE " + SqliteQuoteName(m_columns.at(keyColumn)) + " = ";
    std::string names;
    std::string values;
    for (int column : m_written) {
        const std::string separator = names.empty() ? "" : ", ";
        names += separator + SqliteQuoteName(m_columns.at(column));
        values += separator + Parameter(column + 1);
    }
    // For example, with written columns {0, 2} named a and c, the insert becomes INSERT INTO t
    // ("a", "c") VALUES (?1, ?3). A row therefore binds at the same numbers into it as into an
    // update.
    m_findSql = "SELECT * FROM " + table + keyIs + Parameter(1);
    m_insertSql = "INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")";
    m_updateSql = UpdateSql(m_written);
    m_deleteSql = "DELETE FROM " + table + keyIs + Parameter(1);
}

// Each assignment uses its column's own parameter number. The key parameter is numbered by
// UpdateKeyParameter, so the full-row update and every partial update bind alike.
std::string MdbRecordset::UpdateSql(const std::vector<int>& columns) const
{
    std::string assignments;
    for (int column : columns) {
        if (!assignments.empty()) assignments += ", ";
        assignments += SqliteQuoteName(m_columns.at(column)) + " = " + Parameter(column + 1);
    }
    return "UPDATE " + SqliteQuoteName(m_table) + " SET " + assignments + " WHERE " +
           SqliteQuoteName(m_columns.at(m_keyColumn)) + " = " + Parameter(UpdateKeyParameter());
}

// A failed prepare leaves the slot unprepared, so the next call tries again rather than keeping an
// error.
Result<SqliteStatement*> MdbRecordset::Prepared(SqliteStatement& slot, const std::string& sql)
{
    if (!slot.IsPrepared()) {
        auto prepared = m_database.Prepare(sql);
        if (!prepared) return prepared.GetError();
        slot = std::move(*prepared);
    }
    return &slot;
}

Result<void> MdbRecordset::BindRow(SqliteStatement& statement, const MdbRow& row) const
{
    for (int column : m_written)
        if (auto bound = BindValue(statement, column + 1, row.at(column)); !bound) return bound;
    return {};
}

// The row always gets one value per table column. Columns the statement lacks stay empty, and any
// extra statement columns are ignored.
void MdbRecordset::ReadRow(const SqliteStatement& statement, MdbRow& row) const
{
    row.assign(m_columns.size(), FieldVariant{});
    const int columns = std::min<int>(statement.ColumnCount(), static_cast<int>(m_columns.size()));
    for (int column = 0; column < columns; ++column) row[column] = ColumnValue(statement, column);
}

// The statement is prepared for each call. A step that yields no row counts as zero.
Result<std::size_t> MdbRecordset::CountRows()
{
    auto count = m_database.Prepare("SELECT COUNT(*) FROM " + SqliteQuoteName(m_table));
    if (!count) return count.GetError();
    auto stepped = count->Step();
    if (!stepped) return stepped.GetError();
    return *stepped ? static_cast<std::size_t>(count->ColumnInt(0)) : std::size_t{0};
}

// The select prepared by Open is stepped to its end, and the reset lets the next call start again
// from the first row. The one row object is refilled for each visit, so a visit must copy what it
// keeps.
Result<void> MdbRecordset::ForEachRow(const std::function<void(const MdbRow&)>& visit)
{
    ResetOnExit reset(m_selectAll);
    MdbRow row;
    for (;;) {
        auto stepped = m_selectAll.Step();
        if (!stepped) return stepped.GetError();
        if (!*stepped) return {};
        ReadRow(m_selectAll, row);
        visit(row);
    }
}

// The row is filled only when a row has the key, so on a miss the caller's row keeps what it held.
Result<bool> MdbRecordset::FindRow(const FieldVariant& key, MdbRow& row)
{
    auto find = Prepared(m_find, m_findSql);
    if (!find) return find.GetError();
    SqliteStatement& statement = **find;
    ResetOnExit reset(statement);
    if (auto bound = BindValue(statement, 1, key); !bound) return bound.GetError();
    auto stepped = statement.Step();
    if (!stepped) return stepped.GetError();
    if (*stepped) ReadRow(statement, row);
    return *stepped;
}

Result<void> MdbRecordset::AddRow(const MdbRow& row)
{
    return AddRow([&](const ColumnSetter& set) -> Result<void> {
        for (int column : m_written)
            if (auto done = set(column, row.at(column)); !done) return done;
        return {};
    });
}

// Only the columns the callback sets get values for this insert; the statement's SQL still lists
// every written column.
Result<void> MdbRecordset::AddRow(const std::function<Result<void>(const ColumnSetter&)>& setValues)
{
    auto insert = Prepared(m_insert, m_insertSql);
    if (!insert) return insert.GetError();
    SqliteStatement& statement = **insert;
    ResetOnExit reset(statement);
    const ColumnSetter set = [&statement](int column, const FieldVariant& value) {
        return BindValue(statement, column + 1, value);
    };
    if (auto bound = setValues(set); !bound) return bound;
    if (auto stepped = statement.Step(); !stepped) return stepped.GetError();
    return {};
}

// The result says whether a row with the key existed: the update itself succeeds on a missing key
// and changes nothing.
Result<bool> MdbRecordset::UpdateRow(const FieldVariant& key, const MdbRow& row)
{
    auto update = Prepared(m_update, m_updateSql);
    if (!update) return update.GetError();
    SqliteStatement& statement = **update;
    ResetOnExit reset(statement);
    if (auto bound = BindRow(statement, row); !bound) return bound.GetError();
    return RunUpdate(statement, key);
}

// The cache is keyed by the column list in the order the values come, so the same columns in
// another order prepare a second statement.
Result<bool> MdbRecordset::UpdateColumns(const FieldVariant& key, const MdbColumnValues& values)
{
    std::vector<int> columns;
    columns.reserve(values.size());
    for (const auto& [column, value] : values) columns.push_back(column);
    auto kept = m_columnUpdates.find(columns);
    if (kept == m_columnUpdates.end()) {
        // A bound on the kept statements, should the sets vary without end.
        constexpr std::size_t kKeptUpdates = 32;
        // When the 33rd distinct set arrives, all kept statements are dropped and the cache starts
        // over.
        if (m_columnUpdates.size() >= kKeptUpdates) m_columnUpdates.clear();
        auto prepared = m_database.Prepare(UpdateSql(columns));
        if (!prepared) return prepared.GetError();
        kept = m_columnUpdates.emplace(std::move(columns), std::move(*prepared)).first;
    }
    SqliteStatement& statement = kept->second;
    ResetOnExit reset(statement);
    for (const auto& [column, value] : values)
        if (auto bound = BindValue(statement, column + 1, value); !bound) return bound.GetError();
    return RunUpdate(statement, key);
}

Result<bool> MdbRecordset::RunUpdate(SqliteStatement& statement, const FieldVariant& key)
{
    if (auto bound = BindValue(statement, UpdateKeyParameter(), key); !bound) return bound.GetError();
    if (auto stepped = statement.Step(); !stepped) return stepped.GetError();
    // Changes() counts the rows that the connection's last statement changed, which here is this
    // update.
    return m_database.Changes() > 0;
}

Result<void> MdbRecordset::DeleteRow(const FieldVariant& key)
{
    auto erase = Prepared(m_delete, m_deleteSql);
    if (!erase) return erase.GetError();
    SqliteStatement& statement = **erase;
    ResetOnExit reset(statement);
    if (auto bound = BindValue(statement, 1, key); !bound) return bound;
    if (auto stepped = statement.Step(); !stepped) return stepped.GetError();
    return {};
}

// The savepoint makes the delete and the insert one change, so a key change never leaves the row
// missing or doubled.
Result<void> MdbRecordset::ReplaceRow(const FieldVariant& oldKey, const MdbRow& row)
{
    SqliteSavepoint savepoint(m_database);
    if (!savepoint.Begun()) return savepoint.Begun();
    if (auto deleted = DeleteRow(oldKey); !deleted) return deleted;
    if (auto added = AddRow(row); !added) return added;
    return savepoint.Release();
}

// For example, with count 2 and keys 1 to 5, keys 1 and 2 are deleted, then 3, 4 and 5 become 1, 2
// and 3.
Result<void> MdbRecordset::DropFrontKeys(std::uint32_t count)
{
    SqliteSavepoint savepoint(m_database);
    if (!savepoint.Begun()) return savepoint.Begun();
    const std::string key = SqliteQuoteName(m_columns.at(m_keyColumn));
    const std::string by = std::to_string(count);
    const std::string setKey = "UPDATE " + SqliteQuoteName(m_table) + " SET " + key + " = ";
    if (auto deleted = m_database.Exec("DELETE FROM " + SqliteQuoteName(m_table) + " WHERE " + key + " <= " + by);
        !deleted)
        return deleted;
    // SQLite moves the rows in key order, so no row takes a key another still holds; should one, the
    // statement alone is undone and the keys go through negative ones, which no row holds.
    if (m_database.Exec(setKey + key + " - " + by)) return savepoint.Release();
    // This fallback first sets key = count - key, turning 3, 4 and 5 into -1, -2 and -3, all below
    // any key kept. The next statement negates them back into 1, 2 and 3.
    if (auto negated = m_database.Exec(setKey + by + " - " + key); !negated) return negated;
    if (auto shifted = m_database.Exec(setKey + "-" + key); !shifted) return shifted;
    return savepoint.Release();
}

}  // namespace varnel
