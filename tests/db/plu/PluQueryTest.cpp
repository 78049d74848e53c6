// Queries of the PLU table: names by pattern, the merge of a decoded PLU into the row and a zone, the
// sends of a PLU by table and by scale zone, and the names of departments and groups.
#include "PriceZoneDatabase.h"
#include "db/plu/DeptGroupName.h"
#include "db/plu/PluFieldAccess.h"
#include "support/InstalledFrameRoles.h"
#include "support/RecordingDocument.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace varnel::test {
namespace {

class PluQueryTest : public PriceZoneDatabase {
protected:
    // Adds a PLU with a name, a department and a group, each 1 unless given; the merge test below
    // finds its unit price at 100.
    CPluDefRec& AddNamed(std::uint32_t number, const std::string& name, std::uint16_t dept = 1, std::uint16_t group = 1)
    {
        CPluDefRec& row = AddPlu(number, 100, name);
        row.Set(PluCol::Dept, dept);
        row.Set(PluCol::Group, group);
        return row;
    }
};

TEST_F(PluQueryTest, NamesMatchPatternsByWholeCharacters)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // Name letters fold to upper case but pattern letters do not, so abc matches ABC but not the
    // other way round. Without a closing star the pattern must cover the whole name, and an empty
    // pattern matches only an empty name.
    const Case cases[] = {
        {"ABC", "AB*", true},      {"AB", "AB*", true},       {"XAB", "AB*", false},     {"ABCD", "A?C*", true},
        {"AC", "A?C*", false},     {"abc", "ABC", true},      {"ABC", "abc", false},     {"ABBBC", "A*C", true},
        {"ABCBD", "A*B*D", true},  {"ABCB", "A*BD", false},   {"", "*", true},           {"", "", true},
        {"A", "", false},          {"AB", "A**", true},       {"ABAB", "*AB", true},     {"Lamb shank", "*SHANK", true},
    };
    for (const Case& c : cases) {
        CPluDefRec row;
        row.Set(PluCol::Name, c.name);
        EXPECT_EQ(MatchNamePattern(row, c.pattern, m_frame.GetTextRules().chars), c.matches)
            << c.name << " ~ " << c.pattern;
    }
}

// The C library's character class for the scope: that of a single-byte code page, when the machine
// has one of the names tried (glibc looks in LOCPATH too); the one before comes back at the end.
class SingleByteCtype {
public:
    // The name that setlocale returns is copied into a string at once, since the next setlocale
    // call may overwrite it.
    SingleByteCtype() : m_previous(std::setlocale(LC_CTYPE, nullptr))
    {
        for (const char* name : {"en_US.ISO-8859-1", "en_US.iso88591", "de_DE.ISO-8859-1", "fr_FR.ISO-8859-1",
                                 "en_US.ISO-8859-15", "en_US.CP1252"})
            if (std::setlocale(LC_CTYPE, name) != nullptr && MB_CUR_MAX == 1) {
                m_set = true;
                return;
            }
        // No name fits: the previous locale is set back and IsSet stays false.
        std::setlocale(LC_CTYPE, m_previous.c_str());
    }
    ~SingleByteCtype() { std::setlocale(LC_CTYPE, m_previous.c_str()); }
    // Copies are deleted so that a single object puts the previous locale back.
    SingleByteCtype(const SingleByteCtype&) = delete;
    SingleByteCtype& operator=(const SingleByteCtype&) = delete;
    bool IsSet() const { return m_set; }

private:
    std::string m_previous;
    bool m_set = false;
};

// Only the letters a to z fold: a byte above 127 is a character of the store's code page and matches
// itself alone, whatever the program's locale (under a single-byte one the C library's toupper turns
// 0xE9 into 0xC9).
TEST_F(PluQueryTest, OnlyAsciiLettersFoldWhateverTheLocale)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"caf\xE9", "CAF\xE9", true}, {"caf\xE9", "CAF\xC9", false}, {"\xC9" "CLAIR", "\xC9" "CLAIR", true},
        {"\xFF", "\xFF", true},       {"\xFF", "\x9F", false},
    };
    const auto check = [&] {
        for (const Case& c : cases) {
            CPluDefRec row;
            row.Set(PluCol::Name, c.name);
            EXPECT_EQ(MatchNamePattern(row, c.pattern, m_frame.GetTextRules().chars), c.matches)
                << c.name << " ~ " << c.pattern;
        }
    };
    // The first check runs under the program's own locale, and its results count even when the
    // test is skipped below.
    check();
    const SingleByteCtype latin;
    if (!latin.IsSet()) GTEST_SKIP() << "no single-byte locale here; checked under the program's own";
    check();
}

TEST_F(PluQueryTest, ADoubleByteCharacterIsOneCharacterOfThePattern)
{
    // Under MarketChina the bytes 0xB0 0xA1 count as one character: one question mark covers them,
    // two do not, and they match themselves before a star.
    m_frame.m_setup.m_market = MarketChina;
    CPluDefRec row;
    row.Set(PluCol::Name, "A\xB0\xA1" "B");
    EXPECT_TRUE(MatchNamePattern(row, "A?B", m_frame.GetTextRules().chars));
    EXPECT_FALSE(MatchNamePattern(row, "A??B", m_frame.GetTextRules().chars));
    EXPECT_TRUE(MatchNamePattern(row, "A\xB0\xA1*", m_frame.GetTextRules().chars));
}

TEST_F(PluQueryTest, FindingByNameDepartmentAndGroupGivesPositions)
{
    AddNamed(10, "ABC", 5, 2);
    AddNamed(20, "AB", 5, 1);
    AddNamed(30, "XAB", 5, 2);
    AddNamed(40, "ABCD", 6, 2);
    struct Case {
        const char* pattern;
        std::uint16_t dept;
        std::uint16_t group;
        std::vector<std::size_t> positions;
    };
    // 65535 stands for any department or group. The results are positions in the table, 0 to 3 for
    // PLUs 10 to 40, not PLU numbers. AB finds the names that begin with it, and an empty pattern
    // finds every name.
    const Case cases[] = {
        {"AB", 65535, 65535, {0, 1, 3}},
        {"AB", 5, 65535, {0, 1}},
        {"AB", 65535, 2, {0, 3}},
        {"", 5, 2, {0, 2}},
        {"A?C*", 65535, 65535, {0, 3}},
    };
    for (const Case& c : cases) {
        // The vector starts with a 99 that must not survive, so the call has to clear it first.
        std::vector<std::size_t> positions{99};
        Plus().FindPlusByName(c.pattern, c.dept, c.group, positions);
        EXPECT_EQ(positions, c.positions) << c.pattern;
    }
}

TEST_F(PluQueryTest, MergingADecodedPluSplitsItsValuesBetweenRowAndZone)
{
    // Unit price and tare get PLU definitions; zone 2 then gets a price of 250 for PLU 7.
    m_frame.AddFieldDef(FieldDefMap::Plu, kUnitPriceField);
    m_frame.AddFieldDef(FieldDefMap::Plu, kTareField);
    CPluDefRec& row = AddNamed(7, "Rump");
    row.Set(PluCol::PosCode, "111");
    ASSERT_TRUE(Zones().SetZoneValue(7, kUnitPriceField, 2, 250, &row));

    // At first decoded differs from the row by its name alone; each case then sets its price, tare
    // and POS code.
    CPluDefRec decoded = row;
    decoded.Set(PluCol::Name, "Rump steak");
    struct Case {
        const char* name;
        std::int32_t price;
        std::uint16_t tare;
        const char* posCode;
        bool askChanged;
        bool changed;
        const char* rowName;
    };
    // With the change flag asked for, the row takes the decoded name only when a row value such as
    // the POS code differs. A zone price that differs sets the flag yet leaves the name. Without
    // the flag, the name is taken.
    const Case cases[] = {
        {"same values, name only", 250, 0, "111", true, false, "Rump"},
        {"same values, no flag asked", 250, 0, "111", false, false, "Rump steak"},
        {"a zone value differs", 260, 0, "111", true, true, "Rump"},
        {"a POS code differs", 250, 0, "222", true, true, "Rump steak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPluDefRec merged = row;
        decoded.Set(PluCol::UnitPrice, c.price);
        (void)SetPluFieldValue(decoded, kTareField, c.tare);
        decoded.Set(PluCol::PosCode, c.posCode);
        PriceZoneEntries entries;
        // The flag starts opposite to the expected answer, so the check shows that the call writes
        // it.
        bool changed = !c.changed;
        Plus().MergePluData(2, decoded, merged, entries, c.askChanged ? &changed : nullptr);
        if (c.askChanged) {
            EXPECT_EQ(changed, c.changed);
        }
        EXPECT_EQ(merged.Get(PluCol::Name), c.rowName);
        EXPECT_EQ(merged.Get(PluCol::UnitPrice), 100);  // the price is a zone field: it goes to the zone
        // One zone entry for zone 2 comes back in every case, also when the price equals the
        // stored 250.
        EXPECT_EQ(entries, (PriceZoneEntries{{2, kUnitPriceField, c.price}}));
    }
    // Zone 0 puts the values into the row itself: the tare of 15 and the price of 250 left in
    // decoded by the last case. No zone entry is made.
    CPluDefRec merged = row;
    (void)SetPluFieldValue(decoded, kTareField, 15);
    PriceZoneEntries entries;
    Plus().MergePluData(0, decoded, merged, entries, nullptr);
    EXPECT_EQ(GetPluFieldValue(merged, kTareField), 15);
    EXPECT_EQ(merged.Get(PluCol::UnitPrice), 250);
    EXPECT_TRUE(entries.empty());
}

TEST_F(PluQueryTest, APluIsSentOrDeletedWithItsNutrition)
{
    RecordingDocument document(m_frame);
    CPluDefRec& row = AddNamed(7, "Rump");
    // PLU 7 also gets a record in table 9.
    ASSERT_TRUE(m_db.GetTable(9)->AddRecord(7, 4, m_db.GetTable(9)->CreateRecord(4)));
    // Collects and clears the sends, so each check sees only what the call just before it queued.
    const auto sent = [&] {
        std::vector<std::tuple<std::uint32_t, std::uint16_t, std::uint32_t>> requests;
        for (const auto& send : document.m_sends)
            for (const CSendDataLog& request : send.requests)
                requests.emplace_back(request.m_kind, request.m_tableId, request.m_rangeStart);
        document.m_sends.clear();
        return requests;
    };
    using Sent = std::vector<std::tuple<std::uint32_t, std::uint16_t, std::uint32_t>>;

    Plus().QueuePluSend(row);
    EXPECT_EQ(sent(), (Sent{{SendRecords, 2, 7}}));
    // With nutrition in use, the same PLU is also queued for table 9 under the same key, 7.
    m_frame.m_setup.m_nutritionInUse = 1;
    Plus().QueuePluSend(row);
    EXPECT_EQ(sent(), (Sent{{SendRecords, 2, 7}, {SendRecords, 9, 7}}));
    row.SetCtrlFlag(1, true);
    // After SetCtrlFlag(1, true) and this call, both tables get key deletes in place of records.
    Plus().QueuePluSendEx(row, true, true, false);
    EXPECT_EQ(sent(), (Sent{{SendKeyDeletes, 2, 7}, {SendKeyDeletes, 9, 7}}));
}

TEST_F(PluQueryTest, WhenActiveMayDifferByZoneEachScaleGetsItsZonesAnswer)
{
    RecordingDocument document(m_frame);
    // 1053 becomes a price-zone field, and scales 10, 12 and 13 use zones 0, 2 and 3.
    m_frame.m_priceZoneFields.push_back(1053);
    for (std::uint16_t zone : {0, 2, 3}) {
        CLinkScaleSettings scale;
        scale.m_scaleNo = static_cast<std::uint16_t>(10 + zone);
        scale.m_priceZone = zone;
        m_frame.m_linkScales.push_back(scale);
    }
    CPluDefRec& row = AddNamed(7, "Rump");
    ASSERT_TRUE(Zones().SetZoneValue(7, 1053, 3, 1, &row));  // inactive in zone 3
    Plus().QueuePluSend(row);
    // There is one send per scale, each with one request for table 2; scale 13, in zone 3, gets a
    // delete, and the other two get the record.
    ASSERT_EQ(document.m_sends.size(), 3u);
    for (const auto& send : document.m_sends) {
        ASSERT_EQ(send.requests.size(), 1u);
        EXPECT_EQ(send.requests[0].m_kind, send.scaleNo == 13 ? SendKeyDeletes : SendRecords) << *send.scaleNo;
        EXPECT_EQ(send.requests[0].m_tableId, 2);
    }
}

// A department table whose rows hold their names as description lines.
class NamedDeptTable final : public CDBComTb {
public:
    using CDBComTb::CDBComTb;
    std::uint32_t GetMinKey() const override { return 0; }
    std::uint32_t GetMaxKey() const override { return 65535; }
    std::unique_ptr<CDBRecord> CreateRecord(std::size_t) override { return std::make_unique<CDBRecord>(); }
    std::optional<std::string_view> GetDescText(const CDBRecord& record) const override
    {
        // Key 5 has a line that begins with the escape sequence; every other key gets Plain, a
        // text without one.
        return record.GetKey() == 5 ? std::optional<std::string_view>("\x1B" "C1Butchery") : std::string_view("Plain");
    }
};

class NamedDeptDatabase final : public CObjDatabase {
public:
    NamedDeptDatabase() : CObjDatabase(92) {}
    std::unique_ptr<CObjDBTable> CreateTable(std::uint16_t tableNo) override
    {
        // Only the department table is made, so the group table asked for below does not exist.
        return tableNo == kDepartmentTable ? std::make_unique<NamedDeptTable>(tableNo, this, "RuxDept", FrameRoles())
                                           : nullptr;
    }
};

TEST(DeptGroupNameTest, NamesComeFromTheTextsWhenTheSetupSaysSo)
{
    TestMainFrame frame;
    NamedDeptDatabase db;
    CObjDBTable& departments = *db.GetOrCreateTable(kDepartmentTable);
    // Departments 5 and 6 exist; 7 does not.
    for (std::uint32_t key : {5u, 6u}) ASSERT_TRUE(departments.AddRecord(key, 0, departments.CreateRecord(0)));
    // With the default setup the name is built from the number, even where a text exists.
    EXPECT_EQ(GetDeptGroupName(frame.m_setup, db, kDepartmentTable, 5), "Department 5");
    frame.m_setup.m_deptGroupByText = 1;
    // With m_deptGroupByText set, the name is key 5's line without its escape prefix.
    EXPECT_EQ(GetDeptGroupName(frame.m_setup, db, kDepartmentTable, 5), "Butchery");
    EXPECT_EQ(GetDeptGroupName(frame.m_setup, db, kDepartmentTable, 6), "Department 6");  // no description line
    // With no row 7, the built name comes back.
    EXPECT_EQ(GetDeptGroupName(frame.m_setup, db, kDepartmentTable, 7), "Department 7");
    // With no group table in this database, the built name is Group 7.
    EXPECT_EQ(GetDeptGroupName(frame.m_setup, db, kGroupTable, 7), "Group 7");
}

}  // namespace
}  // namespace varnel::test
