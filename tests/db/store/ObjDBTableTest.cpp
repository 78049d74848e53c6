/*
 * Tests the record table of a database built in a fresh temporary file, where the fixture creates
 * and opens the file and then takes table 1. Each test fills the table with AddRow and checks one
 * behaviour: refusing a duplicate key, cursor walks in both directions, field lookup by name,
 * searching for a free key within bounds, changing a key, and get-or-add. The key-change test also
 * closes the database and reads the file back, so the new key must reach the file and not only
 * memory.
 */
#include "TestDatabase.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel::test {
namespace {

class ObjDBTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The same path is created and then opened, and SetUp stops the test if either step fails,
        // so the tests only run against an existing table 1.
        ASSERT_TRUE(m_db.Create(m_dir.File("t.pld")));
        ASSERT_TRUE(m_db.Open(m_dir.File("t.pld")));
        m_table = m_db.GetOrCreateTable(1);
        ASSERT_NE(m_table, nullptr);
    }

    void AddKeys(std::initializer_list<std::uint32_t> keys)
    {
        // Every row is 8 bytes of 'a'; a failing ASSERT leaves only this helper, not the calling
        // test.
        for (std::uint32_t key : keys) ASSERT_TRUE(AddRow(*m_table, key, 8, 'a'));
    }

    TempDir m_dir;
    TestDatabase m_db;
    CObjDBTable* m_table = nullptr;
};

TEST_F(ObjDBTableTest, AddingAPresentKeyFailsAndKeepsTheOldRecord)
{
    ASSERT_TRUE(AddRow(*m_table, 5, 4, 'x'));
    // The pointer is kept so the test can show that the refused add replaced neither the record
    // nor its first byte.
    CDBRecord* old = m_table->FindRecord(5);
    EXPECT_FALSE(AddRow(*m_table, 5, 4, 'y'));
    EXPECT_EQ(m_table->FindRecord(5), old);
    EXPECT_EQ(old->GetData()[0], 'x');
    EXPECT_EQ(m_table->GetRecordCount(), 1u);
    EXPECT_EQ(m_table->GetHighestKey(), 5u);
}

TEST_F(ObjDBTableTest, WalksForwardAndBackward)
{
    AddKeys({5, 9});
    // After returning key k the cursor holds k+1: from 0 it returns 5 and leaves 6, then returns 9
    // and leaves 10.
    KeyCursor cursor = 0;
    EXPECT_EQ(m_table->GetNextRecord(cursor)->GetKey(), 5u);
    EXPECT_EQ(cursor, 6);
    EXPECT_EQ(m_table->GetNextRecord(cursor)->GetKey(), 9u);
    EXPECT_EQ(cursor, 10);
    EXPECT_EQ(m_table->GetNextRecord(cursor), nullptr);

    // Backward from 7 the walk returns 5 and leaves the cursor at 4, one below that key; from 4 no
    // smaller key remains.
    cursor = 7;
    EXPECT_EQ(m_table->PeekPrevRecord(cursor)->GetKey(), 5u);
    EXPECT_EQ(cursor, 4);
    EXPECT_EQ(m_table->PeekPrevRecord(cursor), nullptr);
    cursor = 0;
    EXPECT_EQ(m_table->PeekPrevRecord(cursor), nullptr);
    // Starting from kLastKeyCursor finds the highest key, which is 9.
    cursor = kLastKeyCursor;
    EXPECT_EQ(m_table->PeekPrevRecord(cursor)->GetKey(), 9u);
}

TEST_F(ObjDBTableTest, WalksEndAtBothEndsOfTheKeyRangeInsteadOfWrapping)
{
    AddKeys({0, 1000000});
    // A cursor equal to a key returns that key's own record.
    KeyCursor cursor = 1000000;
    ASSERT_NE(m_table->GetNextRecord(cursor), nullptr);
    cursor = kLastKeyCursor + 1;  // as left by a record of the largest key
    EXPECT_EQ(m_table->GetNextRecord(cursor), nullptr);

    cursor = 3;
    EXPECT_EQ(m_table->PeekPrevRecord(cursor)->GetKey(), 0u);
    EXPECT_EQ(m_table->PeekPrevRecord(cursor), nullptr) << "a backward walk past key 0 ends";
}

TEST_F(ObjDBTableTest, WalkSurvivesDeletesAndAddsOnTheWay)
{
    AddKeys({1, 2, 3, 4});
    std::vector<std::uint32_t> seen;
    KeyCursor cursor = 0;
    // The walk returns 1, then 2, where 2 and 3 are deleted and 0 and 10 added; it then sees 4 and
    // 10 but not 3 or the new 0.
    while (CDBRecord* record = m_table->GetNextRecord(cursor)) {
        seen.push_back(record->GetKey());
        if (record->GetKey() == 2) {
            ASSERT_TRUE(m_table->DeleteKey(2));
            ASSERT_TRUE(m_table->DeleteKey(3));
            ASSERT_TRUE(AddRow(*m_table, 0, 4, 'z'));   // behind the cursor
            ASSERT_TRUE(AddRow(*m_table, 10, 4, 'z'));  // ahead of it
        }
    }
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 2, 4, 10}));
}

TEST_F(ObjDBTableTest, FindFieldIgnoresCaseAndTheFldEnding)
{
    // "name_fld" and "NAME" both reach field 1, so case is ignored and a trailing _fld is dropped,
    // but "_fld" on its own must still match field 2.
    m_table->AddField("Name", DaoText, 30, 0, 1);
    m_table->AddField("_FLD", DaoLong, 4, 30, 2);
    ASSERT_NE(m_table->FindField("name_fld"), nullptr);
    EXPECT_EQ(m_table->FindField("name_fld")->m_fieldNo, 1);
    EXPECT_EQ(m_table->FindField("NAME")->m_fieldNo, 1);
    ASSERT_NE(m_table->FindField("_fld"), nullptr) << "four characters alone keep their ending";
    EXPECT_EQ(m_table->FindField("_fld")->m_fieldNo, 2);
    EXPECT_EQ(m_table->FindField("Nam"), nullptr);
    // A name given twice finds its first field, however many fields come after it.
    m_table->AddField("NAME", DaoLong, 4, 34, 3);
    for (std::uint16_t n = 4; n < 100; ++n) m_table->AddField("F" + std::to_string(n), DaoLong, 4, 0, n);
    EXPECT_EQ(m_table->FindField("name")->m_fieldNo, 1);
    ASSERT_NE(m_table->FindField("f99_FLD"), nullptr);
    EXPECT_EQ(m_table->FindField("f99_FLD")->m_fieldNo, 99);
}

TEST_F(ObjDBTableTest, FindFreeKeyWithinBounds)
{
    // Keys 10 through 20 fill the whole range, so the search below has nothing to return.
    for (std::uint32_t key = 10; key <= 20; ++key) ASSERT_TRUE(AddRow(*m_table, key, 4, 'k'));
    std::uint32_t key = 10;
    EXPECT_FALSE(m_table->FindFreeKey(key, 10, 20));

    CObjDBTable& other = *m_db.GetOrCreateTable(2);
    ASSERT_TRUE(AddRow(other, 10, 4, 'k'));
    ASSERT_TRUE(AddRow(other, 11, 4, 'k'));
    key = 10;
    // Table 2 holds only 10 and 11, so a search starting at 10 gives 12.
    EXPECT_TRUE(other.FindFreeKey(key, 10, 20));
    EXPECT_EQ(key, 12u);
    key = 30;  // outside: retried from the low bound
    EXPECT_TRUE(other.FindFreeKey(key, 10, 20));
    EXPECT_EQ(key, 12u);
}

TEST_F(ObjDBTableTest, ChangeKeyMovesTheRecordAndRefusesATakenKey)
{
    AddKeys({1, 2});
    CDBRecord* record = m_table->FindRecord(1);
    EXPECT_FALSE(m_table->ChangeKey(record, 2));
    EXPECT_EQ(m_table->FindRecord(1), record) << "a refused change loses nothing";
    ASSERT_TRUE(m_table->ChangeKey(record, 7));
    EXPECT_EQ(m_table->FindRecord(1), nullptr);
    EXPECT_EQ(m_table->FindRecord(7), record);
    EXPECT_EQ(record->GetKey(), 7u);

    m_db.Close();
    // The file is read back after Close: table 1 must hold key 7 and no longer key 1.
    const auto reopened = SnapshotOfFile(m_dir.File("t.pld"));
    ASSERT_TRUE(reopened);
    EXPECT_EQ((*reopened).at(1).count(7), 1u);
    EXPECT_EQ((*reopened).at(1).count(1), 0u);
}

TEST_F(ObjDBTableTest, GetOrAddRecordTellsWhetherItMadeTheRecord)
{
    bool created = false;
    // The first call makes the record and sets created; the second returns the same pointer and
    // clears it.
    CDBRecord* made = m_table->GetOrAddRecord(3, 6, &created);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(m_table->GetOrAddRecord(3, 6, &created), made);
    EXPECT_FALSE(created);
}

}  // namespace
}  // namespace varnel::test
