// The PLU price-zone table: entries spread over rows of 16, the shared row keys, values equal to the
// PLU's own, the clean-ups of rows, and what a reopened file holds.
#include "PriceZoneDatabase.h"
#include "support/FaultInjectingFileSystem.h"

#include <gtest/gtest.h>

#include <functional>

namespace varnel::test {
namespace {

using Entries = PriceZoneEntries;

// Each helper reads or seeds the table that Zones() returns directly. This lets a test build rows
// in shapes that WritePlu and SetZoneValue would not make themselves.
class PriceZoneTableTest : public PriceZoneDatabase {
protected:
    // A row made directly, as another program or an old file may have left it.
    void AddRawRow(std::uint32_t key, std::uint32_t pluNumber, const Entries& entries)
    {
        // Entries go into slots 0 to n-1 in the order given, so a row built here lists its entries
        // exactly as the test wrote them.
        auto row = std::make_unique<CPluPriceZoneRec>();
        row->SetPluNumber(pluNumber);
        for (std::size_t i = 0; i < entries.size(); ++i) row->SetEntry(i, entries[i]);
        // A failed ASSERT inside this void helper returns only from the helper. The calling test
        // goes on and fails later, at its own checks.
        ASSERT_TRUE(Zones().AddRecord(key, CPluPriceZoneRec::kDataSize, std::move(row)));
    }
    // The key must name an existing CPluPriceZoneRec, because the cast result is dereferenced at
    // once. Tests call this only for keys they have just made or expect to exist.
    CPluPriceZoneRec& Row(std::uint32_t key) const { return *dynamic_cast<CPluPriceZoneRec*>(Zones().FindRecord(key)); }
    Entries All(std::uint32_t pluNumber) const
    {
        Entries entries;
        // EXPECT rather than ASSERT, so a failed load is recorded but the caller still compares
        // whatever the vector holds.
        EXPECT_TRUE(Zones().LoadAllEntries(pluNumber, entries));
        return entries;
    }
    std::vector<std::uint32_t> Keys() const
    {
        std::vector<std::uint32_t> keys;
        // Keys come in the order GetIndex yields them. Comparisons such as {1, 2} assume that
        // order is ascending.
        for (const auto& entry : Zones().GetIndex()) keys.push_back(entry.key);
        return keys;
    }
};

// Rows hold 16 entries each, so 17 values need a second row. The 17th entry lands alone in key 2,
// and that row still carries the PLU number.
TEST_F(PriceZoneTableTest, SeventeenValuesTakeTwoRowsAndComeBackFromTheFile)
{
    AddPlu(7, 100);
    Entries values;
    for (std::uint16_t i = 0; i < 17; ++i)
        values.push_back({static_cast<std::uint16_t>(1 + i % 8), i < 8 ? kUnitPriceField : kMarkdownPriceField,
                          200 + i});
    // Without this change, i = 16 (zone 1 + 16 % 8 = 1, markdown price) would repeat the (zone 1,
    // markdown price) pair of i = 8. Making it a markdown-flag entry keeps every zone and field
    // pair unique.
    values.back().fieldNo = kMarkdownFlagField;
    // PLU 7's own value is 100, and every value here is 200 or more, so none is dropped as equal
    // to the PLU's own.
    ASSERT_TRUE(Zones().WritePlu(7, values, &Plu(7)));

    ASSERT_EQ(Keys(), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(Row(1).CountEntries(), 16u);
    EXPECT_EQ(Row(2).CountEntries(), 1u);
    EXPECT_EQ(Row(2).GetPluNumber(), 7u);
    EXPECT_EQ(All(7), values);

    // Comparing after Reopen proves the two rows were written to the file, not just kept in
    // memory.
    Reopen();
    EXPECT_EQ(All(7), values);
    Entries zone3;
    ASSERT_TRUE(Zones().LoadZoneEntries(7, 3, zone3));
    // Zone 3 comes from i = 2 (zone 1 + 2 % 8 = 3, unit price, 202) and i = 10 (zone 3, markdown,
    // 210). Their order follows the order the entries were stored in.
    EXPECT_EQ(zone3, (Entries{{3, kUnitPriceField, 202}, {3, kMarkdownPriceField, 210}}));
}

TEST_F(PriceZoneTableTest, RowsLiveInAnMdbDatabaseToo)
{
    const std::string path = m_dir.File("zones.mdb");
    const Entries values{{2, kUnitPriceField, -5}, {3, kMarkdownFlagField, 2}};
    {
        CPluDatabase db;
        db.CreateAllTables();
        ASSERT_TRUE(db.Create(path));
        ASSERT_TRUE(db.Open(path));
        // No PLU row is passed, so nothing is compared against the PLU's own values. The negative
        // unit price is stored and comes back unchanged.
        ASSERT_TRUE(db.GetPluTable()->GetPriceZoneTable()->WritePlu(70000, values, nullptr));
    }
    CPluDatabase db;
    db.CreateAllTables();
    ASSERT_TRUE(db.Open(path));
    Entries entries;
    ASSERT_TRUE(db.GetPluTable()->GetPriceZoneTable()->LoadAllEntries(70000, entries));
    EXPECT_EQ(entries, values);
}

TEST_F(PriceZoneTableTest, ANewRowTakesTheSmallestFreeKey)
{
    struct Case {
        const char* name;
        std::vector<std::uint32_t> keys;
        std::uint32_t expected;
    };
    // Cases: keys 1, 2, 4 leave 3 free. Keys 1, 2, 3 push the new row to 4. An empty table starts
    // at 1. Keys 2, 3 still leave 1 free.
    for (const Case& c : {Case{"gap", {1, 2, 4}, 3}, Case{"dense", {1, 2, 3}, 4}, Case{"none", {}, 1},
                          Case{"from 2", {2, 3}, 1}}) {
        SCOPED_TRACE(c.name);
        // Emptying the table between cases means each case sees only its own keys.
        Zones().FreeAllRecords();
        // These rows belong to PLU 900, so PLU 7 cannot reuse any of them and must take a new key.
        for (std::uint32_t key : c.keys) AddRawRow(key, 900, {{1, kUnitPriceField, 5}});
        ASSERT_TRUE(Zones().SetZoneValue(7, kUnitPriceField, 2, 300, nullptr));
        EXPECT_EQ(Row(c.expected).GetPluNumber(), 7u);
        // Exactly one row is added, whichever key it gets.
        EXPECT_EQ(Keys().size(), c.keys.size() + 1);
    }
}

TEST_F(PriceZoneTableTest, AValueEqualToThePlusOwnIsNotStoredAndRemovesTheEntry)
{
    AddPlu(7, 100);
    // 100 equals PLU 7's own unit price, so no row is made at all.
    ASSERT_TRUE(Zones().SetZoneValue(7, kUnitPriceField, 2, 100, &Plu(7)));
    EXPECT_EQ(Zones().GetRecordCount(), 0u);

    ASSERT_TRUE(Zones().SetZoneValue(7, kUnitPriceField, 2, 150, &Plu(7)));
    ASSERT_TRUE(Zones().SetZoneValue(7, kUnitPriceField, 3, 160, &Plu(7)));
    // Setting zone 2 back to the PLU's own 100 removes its entry. Zone 3's entry stays.
    ASSERT_TRUE(Zones().SetZoneValue(7, kUnitPriceField, 2, 100, &Plu(7)));
    EXPECT_EQ(All(7), (Entries{{3, kUnitPriceField, 160}}));
    Reopen();
    EXPECT_EQ(All(7), (Entries{{3, kUnitPriceField, 160}}));
}

TEST_F(PriceZoneTableTest, ZoneZeroIsThePlusOwnValues)
{
    AddPlu(7, 100);
    // Zone 0 is accepted and reported as success, but nothing is stored.
    EXPECT_TRUE(Zones().SetZoneValue(7, kUnitPriceField, 0, 300, &Plu(7)));
    EXPECT_EQ(Zones().GetRecordCount(), 0u);
    AddRawRow(1, 7, {{0, kUnitPriceField, 5}});
    // The vector starts non-empty to show that the load replaces its contents rather than
    // appending to them.
    Entries entries{{9, 9, 9}};
    // A stored zone-0 entry is not returned for zone 0 either.
    EXPECT_TRUE(Zones().LoadZoneEntries(7, 0, entries));
    EXPECT_TRUE(entries.empty());
}

TEST_F(PriceZoneTableTest, LoadsTakeOnlyPriceZoneFieldsOfThePlu)
{
    // Row 1 mixes a tare entry with price entries. Row 2 belongs to PLU 8, and row 3 adds a
    // markdown entry for PLU 7.
    AddRawRow(1, 7, {{2, kUnitPriceField, 1}, {2, kTareField, 2}, {3, kUnitPriceField, 3}});
    AddRawRow(2, 8, {{2, kUnitPriceField, 4}});
    AddRawRow(3, 7, {{2, kMarkdownPriceField, 5}});
    Entries entries;
    ASSERT_TRUE(Zones().LoadZoneEntries(7, 2, entries));
    // Only PLU 7's price fields for zone 2 come back, in row order. The tare entry and PLU 8's row
    // are left out.
    EXPECT_EQ(entries, (Entries{{2, kUnitPriceField, 1}, {2, kMarkdownPriceField, 5}}));
    ASSERT_TRUE(Zones().LoadZoneEntriesFromIndex(7, 2, entries));
    EXPECT_EQ(entries, (Entries{{2, kUnitPriceField, 1}, {2, kMarkdownPriceField, 5}}));
    ASSERT_TRUE(Zones().LoadFieldEntries(7, kUnitPriceField, entries));
    // By field, the unit-price entries of every zone of PLU 7 come back.
    EXPECT_EQ(entries, (Entries{{2, kUnitPriceField, 1}, {3, kUnitPriceField, 3}}));
    ASSERT_TRUE(Zones().LoadFieldEntries(7, kTareField, entries));
    EXPECT_TRUE(entries.empty());
    // LoadAllEntries is not filtered by field. All four of PLU 7's entries, the tare one included,
    // come back.
    EXPECT_EQ(All(7).size(), 4u);
}

TEST_F(PriceZoneTableTest, RowCleanUps)
{
    using Clean = std::function<bool(CPluPriceZoneRec&)>;
    // Both clean-ups use the fixture frame's field definitions, so which zones and fields count as
    // known depends on m_frame.
    const Clean duplicates = [this](CPluPriceZoneRec& row) {
        return row.RemoveDuplicateEntries(m_frame, FieldDefSet(m_frame));
    };
    const Clean unknown = [this](CPluPriceZoneRec& row) {
        return row.RemoveUnknownZones(m_frame, FieldDefSet(m_frame));
    };
    struct Case {
        const char* name;
        Entries before;
        Clean clean;
        bool changed;
        Entries after;
    };
    // Duplicates are judged on the (zone, field) pair. The first occurrence stays and its value
    // wins. The same zone with a different field is not a duplicate. Among the unknown-zone case,
    // only {2, 1005, 3} survives.
    const Case cases[] = {
        {"duplicates keep the first", {{2, 1005, 1}, {3, 1005, 2}, {2, 1005, 3}, {2, 1005, 4}},
         duplicates, true, {{2, 1005, 1}, {3, 1005, 2}}},
        {"no duplicates", {{2, 1005, 1}, {2, 1004, 1}}, duplicates, false,
         {{2, 1005, 1}, {2, 1004, 1}}},
        {"unknown zone and field", {{9, 1005, 1}, {2, 1010, 2}, {2, 1005, 3}, {12, 1004, 4}},
         unknown, true, {{2, 1005, 3}}},
        {"all known", {{2, 1005, 1}}, unknown, false, {{2, 1005, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh row for each case, so no entries carry over from the previous one.
        CPluPriceZoneRec row;
        for (std::size_t i = 0; i < c.before.size(); ++i) row.SetEntry(i, c.before[i]);
        EXPECT_EQ(c.clean(row), c.changed);
        Entries after;
        (void)row.CollectAllEntries(after);
        EXPECT_EQ(after, c.after);
    }
}

TEST_F(PriceZoneTableTest, TableCleanUpsRewriteTheRowsTheyChange)
{
    AddRawRow(1, 7, {{2, kUnitPriceField, 1}, {2, kUnitPriceField, 2}});
    AddRawRow(2, 8, {{11, kUnitPriceField, 3}, {12, kUnitPriceField, 4}});
    // Row 1 loses its second zone-2 unit-price entry. Row 2 holds only zones 11 and 12, which this
    // frame does not define.
    ASSERT_TRUE(Zones().RemoveDuplicateEntries());
    ASSERT_TRUE(Zones().RemoveUnknownZones());
    Reopen();
    EXPECT_EQ(All(7), (Entries{{2, kUnitPriceField, 1}}));
    // The row of zones no longer defined is emptied but stays.
    EXPECT_EQ(Keys(), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_TRUE(All(8).empty());

    // With an empty zone list, every zone is unknown, so PLU 7's remaining entry goes as well.
    m_frame.m_priceZones = CPriceZoneList();
    ASSERT_TRUE(Zones().RemoveUnknownZones());
    EXPECT_TRUE(All(7).empty());
}

TEST_F(PriceZoneTableTest, ARemovedZoneStaysRemovedAfterReopening)
{
    AddPlu(7, 100);
    ASSERT_TRUE(Zones().WritePlu(7, {{2, kUnitPriceField, 150}, {3, kUnitPriceField, 160}, {2, kMarkdownPriceField, 9}},
                                 &Plu(7)));
    // Removing a zone drops every field of that zone for the PLU, here both the unit price and the
    // markdown price.
    ASSERT_TRUE(Zones().RemoveZoneFromPlu(7, 2));
    EXPECT_EQ(All(7), (Entries{{3, kUnitPriceField, 160}}));
    Reopen();
    EXPECT_EQ(All(7), (Entries{{3, kUnitPriceField, 160}}));
}

TEST_F(PriceZoneTableTest, DeletingAPluDeletesItsRowsOnly)
{
    AddRawRow(1, 7, {{2, kUnitPriceField, 1}});
    AddRawRow(2, 8, {{2, kUnitPriceField, 2}});
    AddRawRow(3, 7, {{3, kUnitPriceField, 3}});
    ASSERT_TRUE(Zones().DeletePlu(7));
    // Only PLU 8's row at key 2 survives.
    EXPECT_EQ(Keys(), (std::vector<std::uint32_t>{2}));
    // The keys set free go to the next new rows.
    ASSERT_TRUE(Zones().SetZoneValue(9, kUnitPriceField, 2, 4, nullptr));
    EXPECT_EQ(Row(1).GetPluNumber(), 9u);
}

// An entry is dropped when the stored row already holds the same zone, field and value. Zone 2 at
// 150 goes. Zone 3 at 161 differs from the stored 160 and stays. Zone 4 has nothing stored and
// stays.
TEST_F(PriceZoneTableTest, UnchangedValuesAreTakenOutOfAList)
{
    AddRawRow(1, 7, {{2, kUnitPriceField, 150}, {3, kUnitPriceField, 160}});
    Entries entries{{2, kUnitPriceField, 150}, {3, kUnitPriceField, 161}, {4, kUnitPriceField, 170}};
    Zones().RemoveUnchangedZoneValues(7, entries);
    EXPECT_EQ(entries, (Entries{{3, kUnitPriceField, 161}, {4, kUnitPriceField, 170}}));
}

TEST_F(PriceZoneTableTest, ListsGiveTheZoneValueElseThePlusOwn)
{
    CPluDefRec& row = AddPlu(7, 100);
    Entries entries{{2, kUnitPriceField, 120}, {3, kUnitPriceField, 130}};
    // Zone 3 has an entry (130). Zone 4 has none, so PLU 7's own 100 is returned.
    EXPECT_EQ(GetZoneValue(row, entries, kUnitPriceField, 3), 130);
    EXPECT_EQ(GetZoneValue(row, entries, kUnitPriceField, 4), 100);
    // The first entry of the field in the list is returned, here zone 2's 120.
    EXPECT_EQ(GetEntryValue(row, entries, kUnitPriceField), 120);
    // With no entry of the field, the result is 0 here.
    EXPECT_EQ(GetEntryValue(row, entries, kMarkdownPriceField), 0);
    // An existing zone's entry is overwritten in place. A new zone is appended at the end.
    SetZoneEntry(kUnitPriceField, 3, 135, entries);
    SetZoneEntry(kUnitPriceField, 4, 140, entries);
    EXPECT_EQ(entries, (Entries{{2, kUnitPriceField, 120}, {3, kUnitPriceField, 135}, {4, kUnitPriceField, 140}}));
}

TEST_F(PriceZoneTableTest, RowsChangedOutsideTheTableAreFollowed)
{
    AddRawRow(1, 7, {{2, kUnitPriceField, 1}});
    // Each load reads the rows as they stand now, so rows added or deleted by other calls show up
    // at once.
    EXPECT_EQ(All(7), (Entries{{2, kUnitPriceField, 1}}));
    AddRawRow(2, 7, {{3, kUnitPriceField, 2}});
    EXPECT_EQ(All(7), (Entries{{2, kUnitPriceField, 1}, {3, kUnitPriceField, 2}}));
    ASSERT_TRUE(Zones().DeleteKey(1));
    EXPECT_EQ(All(7), (Entries{{3, kUnitPriceField, 2}}));
    // The key deleted is the first one free again.
    ASSERT_TRUE(Zones().SetZoneValue(9, kUnitPriceField, 2, 4, nullptr));
    EXPECT_EQ(Row(1).GetPluNumber(), 9u);
    // A row given to another PLU in place.
    Row(2).SetPluNumber(8);
    EXPECT_TRUE(All(7).empty());
    EXPECT_EQ(All(8), (Entries{{3, kUnitPriceField, 2}}));
}

TEST_F(PriceZoneTableTest, AFailedWriteLeavesTheRowsAsStored)
{
    AddPlu(7, 100);
    ASSERT_TRUE(Zones().WritePlu(7, {{2, kUnitPriceField, 150}}, &Plu(7)));
    // The file is closed so a second database can open the same path through the fault-injecting
    // file system.
    ASSERT_TRUE(m_db.Close());

    FaultInjectingFileSystem fs;
    CPluDatabase db(fs);
    db.CreateAllTables();
    ASSERT_TRUE(db.Open(Path()));
    CPluPriceZoneTb& zones = *db.GetPluTable()->GetPriceZoneTable();
    fs.FailAt(1, true);
    // After the injected failure WritePlu returns false. The stored entry keeps 150, and no zone 5
    // entry appears.
    EXPECT_FALSE(zones.WritePlu(7, {{2, kUnitPriceField, 170}, {5, kUnitPriceField, 180}}, nullptr));
    Entries entries;
    ASSERT_TRUE(zones.LoadAllEntries(7, entries));
    EXPECT_EQ(entries, (Entries{{2, kUnitPriceField, 150}}));
    // A failing removal likewise leaves zone 2 stored.
    EXPECT_FALSE(zones.RemoveZoneFromPlu(7, 2));
    ASSERT_TRUE(zones.LoadAllEntries(7, entries));
    EXPECT_EQ(entries, (Entries{{2, kUnitPriceField, 150}}));
}

}  // namespace
}  // namespace varnel::test
