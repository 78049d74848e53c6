// A database import's source in SQL, as a host's program writes it: the "Version" table and the four
// tables the import reads with every column it reads, and a row's INSERT. Free of the test framework,
// so that the benchmarks write their sources with the same columns as the tests.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace varnel::test {

inline constexpr int kSourceDescLines = 10;

// A description line's columns: its text, its font and its four styles.
inline std::array<std::string, 6> LineColumns(int line)
{
    const std::string n = std::to_string(line);
    return {"DescLine" + n, "DescFont" + n, "IsBold" + n, "IsReverse" + n, "IsItalic" + n, "IsUnderline" + n};
}

// The line columns of a table, as its CREATE TABLE declares them after the others.
inline std::string LineColumnsSql()
{
    std::string sql;
    for (int line = 0; line < kSourceDescLines; ++line) {
        const std::array<std::string, 6> names = LineColumns(line);
        sql += ", " + names[0] + " TEXT";
        for (std::size_t number = 1; number < names.size(); ++number) sql += ", " + names[number] + " INTEGER";
    }
    return sql;
}

// The number columns of "Plus" after its key, its second number and its zone.
inline constexpr const char* kPluNumberColumns[] = {
    "SalesMode",  "MarkFlag",     "DateFlag",      "TimeFlag",  "PosSelect",    "OpenPrice", "ExpTimeFlag",
    "ForcedTare", "WrappingMode", "WrappingSpeed", "Volume",    "LabellingPos", "Rotate",    "LabelFormat",
    "BarCodeNum", "PackQuant",    "Tare",          "ShelfLife", "ExpTime",      "PackTime",  "Posflag",
    "Message1",   "Message7",     "Coupon",        "Nutrition", "TaxNo",        "Random",    "LabelWidth",
    "TrayNo",     "UnitPrice",    "FixedPrice",    "Weight",    "CostPrice",    "MarkPrice", "CtrlFlag",
    "UpperLimit", "LowerLimit",   "ItemCode",      "Dept",      "Group"};

inline std::string PlusSql()
{
    std::string sql = "CREATE TABLE Plus (Plu_No INTEGER, Plu_No1 INTEGER, PriceZone INTEGER";
    for (const char* name : kPluNumberColumns) sql += std::string(", \"") + name + "\" INTEGER";
    return sql + ", Name TEXT, PosCode TEXT, RegCode TEXT" + LineColumnsSql() + ")";
}

// The statements that make a source of the version: its "Version" and, with `withTables`, the four
// tables, empty.
inline std::vector<std::string> SourceSchemaSql(int version, bool withTables)
{
    std::vector<std::string> statements = {"CREATE TABLE Version (Version INTEGER)",
                                           "INSERT INTO Version VALUES (" + std::to_string(version) + ")"};
    if (!withTables) return statements;
    statements.push_back(PlusSql());
    for (const char* table : {"ExtraMsg", "Coupon"})
        statements.push_back(std::string("CREATE TABLE ") + table +
                             " (Message_No INTEGER, Name TEXT, LabelWidth INTEGER" + LineColumnsSql() + ")");
    statements.emplace_back("CREATE TABLE PriceChange (Plu_No INTEGER, PriceChangeType INTEGER, PriceZone INTEGER, "
                            "Price INTEGER, MarkFlag INTEGER)");
    return statements;
}

// Zero in the zone and each number column of a "Plus" row that `values` does not give.
inline void ZeroPluNumbers(std::map<std::string, std::string>& values)
{
    values.emplace("PriceZone", "0");
    for (const char* name : kPluNumberColumns) values.emplace(name, "0");
}

// The INSERT of a row of the table with these columns' SQL values (literals or parameters); the
// columns not given are NULL, as SQL leaves them.
inline std::string InsertSql(const std::string& table, const std::map<std::string, std::string>& values)
{
    std::string names;
    std::string list;
    for (const auto& [name, value] : values) {
        names += (names.empty() ? "\"" : ", \"") + name + "\"";
        list += (list.empty() ? "" : ", ") + value;
    }
    return "INSERT INTO " + table + " (" + names + ") VALUES (" + list + ")";
}

}  // namespace varnel::test
