// A database import's source written with plain SQL as a host's program would write it: the
// "Version" table and the four tables the import reads, each row inserted with the columns given.
#pragma once

#include "platform/SqliteDatabase.h"
#include "support/DbImportSourceSql.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace varnel::test {

// A source database file: "Version" and the four tables, filled with INSERTs.
class SourceFile {
public:
    explicit SourceFile(const std::string& path, int version = 110, bool withTables = true)
    {
        EXPECT_TRUE(m_db.Open(path, SqliteOpen::Create));
        for (const std::string& statement : SourceSchemaSql(version, withTables)) Exec(statement);
    }

    void Exec(const std::string& sql) { ASSERT_TRUE(m_db.Exec(sql)) << sql; }

    // A row of the table with these columns' SQL values; the rest NULL, as SQL leaves them.
    void Insert(const std::string& table, const std::map<std::string, std::string>& values)
    {
        Exec(InsertSql(table, values));
    }
    // A "Plus" row with a first description line in font '1' and zeros in the number columns not given;
    // the other lines, their styles and the texts not given are NULL.
    void AddPlu(std::uint32_t plu, std::map<std::string, std::string> values)
    {
        values.emplace("Plu_No", std::to_string(plu));
        values.emplace("Plu_No1", std::to_string(plu));
        values.emplace("DescLine0", "'Item " + std::to_string(plu) + "'");
        values.emplace("DescFont0", "49");
        ZeroPluNumbers(values);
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
