// A database of rows of any size over any file system, and what a kill in the middle of one change of
// a ".pld" file leaves on the disk.
#pragma once

#include "TestDatabase.h"

#include "db/store/StoreTransaction.h"
#include "support/KilledFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace varnel::test {

// Rows of any size, up to the largest a record holds.
class WideRow final : public CDBRecord {
public:
    explicit WideRow(std::size_t size) : m_data(size) {}
    std::uint8_t* GetData() override { return m_data.data(); }
    std::size_t GetDataRoom() const override { return m_data.size(); }
    bool ReserveData(std::size_t bytes) override
    {
        if (bytes > m_data.size()) m_data.resize(bytes);
        return true;
    }
    std::uint16_t GetDataSize() const override { return GetLength(); }

private:
    std::vector<std::uint8_t> m_data;
};

class WideTable final : public CObjDBTable {
public:
    using CObjDBTable::CObjDBTable;
    std::unique_ptr<CDBRecord> CreateRecord(std::size_t size) override { return std::make_unique<WideRow>(size); }
};

class WideDatabase final : public CObjDatabase {
public:
    explicit WideDatabase(IFileSystem& fs = RealFileSystem()) : CObjDatabase(TestDatabase::kHighestTable, fs) {}
    std::unique_ptr<CObjDBTable> CreateTable(std::uint16_t tableNo) override
    {
        if (tableNo == 0 || tableNo > 10) return nullptr;
        return std::make_unique<WideTable>(tableNo, this, "");
    }
};

// Writes 'K' over `size` bytes from `at` of every record of table `table` of the ".pld" file at
// `path` (table 1 to 10), in one operation killed halfway through its writes into the file: the file
// holds part of the change, its whole rollback journal stands beside it, and nothing of the program
// ran after.
inline void KillChangeOfEveryRecord(const std::string& path, std::uint16_t table, std::size_t at = 0,
                                    std::size_t size = 8)
{
    KilledFileSystem fs;
    WideDatabase db(fs);
    ASSERT_TRUE(db.Open(path)) << db.GetLastErrorText();
    CObjDBTable& rows = *db.GetTable(table);
    ASSERT_GT(rows.GetRecordCount(), 1u);
    std::uint64_t written = 0;
    for (const auto& entry : rows.GetIndex()) written += db.GetHeaderSize() + entry.record->GetLength();
    fs.KillAfter(written / 2, path);
    EXPECT_FALSE(StoreAsOneOperation(db, [&] {
        for (const auto& entry : rows.GetIndex()) {
            CDBRecord& row = *entry.record;
            std::memset(row.GetData() + at, 'K', std::min<std::size_t>(size, row.GetLength() - at));
            if (!rows.UpdateRecord(&row, row.GetLength())) return false;
        }
        return true;
    }));
    fs.Kill();
}

}  // namespace varnel::test
