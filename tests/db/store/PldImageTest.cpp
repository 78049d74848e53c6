// Rows loaded from a ".pld" file that use the file's image in place: each reads what the file held for
// it when it was loaded, whatever is written to the file later, and nothing a row writes in place
// reaches the file unless it is stored.
#include "PldBytes.h"

#include "db/store/ObjDatabase.h"
#include "db/store/RowData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace varnel::test {
namespace {

class InPlaceRow final : public CDBRecord, public ArenaRow {
public:
    explicit InPlaceRow(std::size_t size) : m_data(size) {}
    InPlaceRow(std::span<const std::uint8_t> bytes, std::size_t size, RowArena& arena) : m_data(bytes, size, arena) {}

    std::uint8_t* GetData() override { return m_data.data(); }
    std::size_t GetDataRoom() const override { return m_data.size(); }
    bool ReserveData(std::size_t bytes) override
    {
        if (bytes > m_data.size()) m_data.resize(bytes);
        return true;
    }
    std::size_t GetDataLimit() const override { return 4096; }
    std::uint16_t GetDataSize() const override { return GetLength(); }

    std::string Text() const { return {m_data.begin(), m_data.end()}; }
    void Fill(char c) { std::fill(m_data.begin(), m_data.end(), static_cast<std::uint8_t>(c)); }

private:
    RowData m_data;
};

// Table 1 keeps rows of just their data; table 2 rows of at least 16 bytes, zeros after shorter data.
class InPlaceTable final : public CObjDBTable {
public:
    InPlaceTable(std::uint16_t tableNo, CObjDatabase* database)
        : CObjDBTable(tableNo, database, "T" + std::to_string(tableNo)), m_room(tableNo == 2 ? 16 : 0)
    {
    }
    std::unique_ptr<CDBRecord> CreateRecord(std::size_t size) override
    {
        return std::make_unique<InPlaceRow>(std::max(size, m_room));
    }
    std::unique_ptr<CDBRecord> CreateLoadedRecord(std::span<const std::uint8_t> data, RowArena& arena) override
    {
        return std::unique_ptr<CDBRecord>(new (arena) InPlaceRow(data, std::max(data.size(), m_room), arena));
    }

private:
    std::size_t m_room;
};

class InPlaceDatabase final : public CObjDatabase {
public:
    InPlaceDatabase() : CObjDatabase(2, RealFileSystem()) {}
    std::unique_ptr<CObjDBTable> CreateTable(std::uint16_t tableNo) override
    {
        return tableNo == 0 ? nullptr : std::make_unique<InPlaceTable>(tableNo, this);
    }
};

constexpr std::uint32_t kSecondRecordOffset = 2 + 12 + 100;

class PldImageTest : public ::testing::Test {
protected:
    // Rows side by side in one page: 100 bytes each of 'a', 'b', 'c' (table 1, keys 1 to 3), five of
    // 'd' (table 2, key 1), then 100 of 'e' (table 1, key 4).
    void SetUp() override
    {
        m_bytes = PldBytes(327)
                      .Record(1, 100, 100, 1, std::string(100, 'a'))
                      .Record(1, 100, 100, 2, std::string(100, 'b'))
                      .Record(1, 100, 100, 3, std::string(100, 'c'))
                      .Record(2, 5, 5, 1, "ddddd")
                      .Record(1, 100, 100, 4, std::string(100, 'e'))
                      .Bytes();
        WriteWholeFile(Path(), m_bytes);
        ASSERT_TRUE(m_db.Open(Path()));
    }

    std::string Path() const { return m_dir.File("image.pld"); }
    InPlaceRow& Row(std::uint16_t table, std::uint32_t key)
    {
        return static_cast<InPlaceRow&>(*m_db.GetTable(table)->FindRecord(key));
    }

    TempDir m_dir;
    std::string m_bytes;
    InPlaceDatabase m_db;
};

TEST_F(PldImageTest, ARowLargerThanItsDataHasZerosAfterItNotTheBytesThatFollowInTheFile)
{
    EXPECT_EQ(Row(2, 1).Text(), "ddddd" + std::string(11, '\0'));
    Row(2, 1).Fill('X');
    EXPECT_EQ(Row(1, 4).Text(), std::string(100, 'e'));
}

TEST_F(PldImageTest, WhatARowWritesInPlaceReachesTheFileOnlyWhenStored)
{
    Row(1, 2).Fill('B');
    EXPECT_EQ(ReadWholeFile(Path()), m_bytes);
    ASSERT_TRUE(m_db.GetTable(1)->UpdateRecord(&Row(1, 2), 100));
    EXPECT_EQ(ReadWholeFile(Path()).substr(kSecondRecordOffset + 12, 100), std::string(100, 'B'));
    EXPECT_EQ(Row(1, 1).Text(), std::string(100, 'a'));
    EXPECT_EQ(Row(1, 3).Text(), std::string(100, 'c'));
    m_db.Close();

    InPlaceDatabase reopened;
    ASSERT_TRUE(reopened.Open(Path()));
    EXPECT_EQ(static_cast<InPlaceRow&>(*reopened.GetTable(1)->FindRecord(2)).Text(), std::string(100, 'B'));
    EXPECT_EQ(static_cast<InPlaceRow&>(*reopened.GetTable(1)->FindRecord(3)).Text(), std::string(100, 'c'));
}

// The room of a row still held is freed and taken by a new record, whose bytes the database writes
// where the row's were.
TEST_F(PldImageTest, ARowKeepsItsBytesWhenTheFileIsWrittenUnderThem)
{
    CObjDBTable& table = *m_db.GetTable(1);
    const std::unique_ptr<CDBRecord> held = table.GetIndex().RemoveKey(2);
    ASSERT_TRUE(m_db.FreeRecordSlot(*held));
    auto added = table.CreateRecord(100);
    static_cast<InPlaceRow&>(*added).Fill('z');
    ASSERT_TRUE(table.AddRecord(9, 100, std::move(added)));
    ASSERT_EQ(ReadWholeFile(Path()).substr(kSecondRecordOffset + 12, 100), std::string(100, 'z'));
    EXPECT_EQ(static_cast<const InPlaceRow&>(*held).Text(), std::string(100, 'b'));
}

// Once the database lets go of the file, another program may write it or cut it shorter; rows still
// held keep what they read.
TEST_F(PldImageTest, RowsThatOutliveTheOpenFileKeepTheirBytes)
{
    const struct {
        const char* name;
        std::function<bool(InPlaceDatabase&, const std::string&)> letGo;
    } cases[] = {
        {"closed", [](InPlaceDatabase& db, const std::string&) { return db.Close(); }},
        {"saved elsewhere", [](InPlaceDatabase& db, const std::string& dir) { return db.SaveAs(dir + "/other.pld"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!m_db.IsOpen()) {
            WriteWholeFile(Path(), m_bytes);
            ASSERT_TRUE(m_db.Open(Path()));
        }
        const std::unique_ptr<CDBRecord> held = m_db.GetTable(1)->GetIndex().RemoveKey(3);
        ASSERT_TRUE(c.letGo(m_db, m_dir.Path()));
        WriteWholeFile(Path(), "cut");
        EXPECT_EQ(static_cast<const InPlaceRow&>(*held).Text(), std::string(100, 'c'));
        m_db.Close();
    }
}

}  // namespace
}  // namespace varnel::test
