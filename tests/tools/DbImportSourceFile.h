// A database import's source written with plain SQL as a host's program would write it: the
// "Version" table and the four tables the import reads, each row inserted with the columns given.
#pragma once

#include "platform/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace varnel::test {

// The columns the import reads, as its source's tables declare them.
inline std::string LineColumnsSql()
{
    std::string sql;
    for (int line = 0; line < 10; ++line) {
        const std::string n = std::to_string(line);
        sql += ", DescLine" + n + " TEXT, DescFont" + n + " INTEGER, IsBold" + n + " INTEGER, IsReverse" + n +
               " INTEGER, IsItalic" + n + " INTEGER, IsUnderline" + n + " INTEGER";
    }
    return sql;
}

// The number columns of "Plus" after its key, its second number and its zone.
inline constexpr const char* kPluNumberColumns[] = {
    "SalesMode", "MarkFlag", "DateFlag", "TimeFlag", "PosSelect", "OpenPrice", "ExpTimeFlag", "ForcedTare",
    "WrappingMode", "WrappingSpeed", "Volume", "LabellingPos", "Rotate", "LabelFormat", "BarCodeNum", "PackQuant",
    "Tare", "ShelfLife", "ExpTime", "PackTime", "Posflag", "Message1", "Message7", "Coupon", "Nutrition", "TaxNo",
    "Random", "LabelWidth", "TrayNo", "UnitPrice", "FixedPrice", "Weight", "CostPrice", "MarkPrice", "CtrlFlag",
    "UpperLimit", "LowerLimit", "ItemCode", "Dept", "Group"};

inline std::string PlusSql()
{
    std::string sql = "CREATE TABLE Plus (Plu_No INTEGER, Plu_No1 INTEGER, PriceZone INTEGER";
    for (const char* name : kPluNumberColumns) sql += std::string(", \"") + name + "\" INTEGER";
    return sql + ", Name TEXT, PosCode TEXT, RegCode TEXT" + LineColumnsSql() + ")";
}

// A source database file: "Version" and the four tables, filled with INSERTs.
class SourceFile {
public:
    explicit SourceFile(const std::string& path, int version = 110, bool withTables = true)
    {
        EXPECT_TRUE(m_db.Open(path, SqliteOpen::Create));
        Exec("CREATE TABLE Version (Version INTEGER)");
        Exec("INSERT INTO Version VALUES (" + std::to_string(version) + ")");
        if (!withTables) return;
        Exec(PlusSql());
        for (const char* table : {"ExtraMsg", "Coupon"})
            Exec(std::string("CREATE TABLE ") + table + " (Message_No INTEGER, Name TEXT, LabelWidth INTEGER" +
                 LineColumnsSql() + ")");
        Exec("CREATE TABLE PriceChange (Plu_No INTEGER, PriceChangeType INTEGER, PriceZone INTEGER, Price INTEGER, "
             "MarkFlag INTEGER)");
    }

    void Exec(const std::string& sql) { ASSERT_TRUE(m_db.Exec(sql)) << sql; }

    // A row of the table with these columns' SQL values; the rest NULL, as SQL leaves them.
    void Insert(const std::string& table, const std::map<std::string, std::string>& values)
    {
        std::string names;
        std::string list;
        for (const auto& [name, value] : values) {
            names += (names.empty() ? "\"" : ", \"") + name + "\"";
            list += (list.empty() ? "" : ", ") + value;
        }
        Exec("INSERT INTO " + table + " (" + names + ") VALUES (" + list + ")");
    }
    // A "Plus" row with a first description line in font '1' and zeros in the number columns not given;
    // the other lines, their styles and the texts not given are NULL.
    void AddPlu(std::uint32_t plu, std::map<std::string, std::string> values)
    {
        values.emplace("Plu_No", std::to_string(plu));
        values.emplace("Plu_No1", std::to_string(plu));
        values.emplace("PriceZone", "0");
        values.emplace("DescLine0", "'Item " + std::to_string(plu) + "'");
        values.emplace("DescFont0", "49");
        for (const char* name : kPluNumberColumns) values.emplace(name, "0");
        Insert("Plus", values);
    }
    void AddMessage(const std::string& table, std::uint32_t number, const std::string& name, const std::string& line)
    {
        Insert(table, {{"Message_No", std::to_string(number)},
                       {"Name", "'" + name + "'"},
                       {"LabelWidth", "60"},
                       {"DescLine0", "'" + line + "'"},
                       {"DescFont0", "49"}});
    }
    void AddPriceChange(std::uint32_t plu, int type, int zone, int price, int markFlag = 0)
    {
        Insert("PriceChange", {{"Plu_No", std::to_string(plu)},
                               {"PriceChangeType", std::to_string(type)},
                               {"PriceZone", std::to_string(zone)},
                               {"Price", std::to_string(price)},
                               {"MarkFlag", std::to_string(markFlag)}});
    }

private:
    SqliteDatabase m_db;
};

}  // namespace varnel::test
