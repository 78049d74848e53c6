// PLU records received from scales: stored into new and existing PLUs, the sending scale's added day
// taken back, the family-2 conversion undone, price zones, family 9's extra price blocks, short and bad
// records; and the comparison of a scale's PLUs with the database.
#include "PluDecodeFixture.h"
#include "MdbTestDatabase.h"
#include "PriceZoneDatabase.h"

#include "db/records/PluRecordLayouts.h"
#include "platform/ByteOrder.h"

#include <array>
#include <map>


namespace varnel::test {
namespace {

using PluRecordStoreTest = PluDecodeFixture;

// Scale settings carrying only a family (m_scaleType) and the add-one-day option; every other
// setting keeps its default, so each test sets the scale number, tare format or price zone itself
// where it matters.
CLinkScaleSettings ScaleOf(std::uint16_t family, std::uint16_t addOneDay = 0)
{
    CLinkScaleSettings scale;
    scale.m_scaleType = family;
    scale.m_addOneDay = addOneDay;
    return scale;
}

// Each pass adds PLU 1234 with date flag 3 and builds its record as a plain family-0 scale sends
// it. It then receives that same text twice: from a scale with the add-one-day option, which
// stores one day less in most cases, and from one without, which stores the sent value.
TEST_F(PluRecordStoreTest, ATextRecordFromAScaleThatAddsADayStoresTheShelfLifeOneDayShorter)
{
    // Sent and stored shelf life: 5 becomes 4, 1 becomes 0 and 997 becomes 996, while 0 stays 0
    // and the cases show 998 and 999 stored as sent.
    const std::pair<std::uint16_t, std::uint16_t> cases[] = {{5, 4},     {1, 0},     {0, 0},
                                                             {997, 996}, {998, 998}, {999, 999}};
    for (const auto& [sent, stored] : cases) {
        // The init-capture copies the structured binding into the lambda, since before C++20 a
        // binding cannot be captured directly.
        AddPlu(1234, [sent = sent](CPluDefRec& r) {
            r.Set(PluCol::DateFlag, 3);
            r.Set(PluCol::ShelfLife, sent);
        });
        const std::string record = Sent(ScaleOf(0), 1234);
        ASSERT_TRUE(Receive(ScaleOf(0, 1), record));
        EXPECT_EQ(Find(1234)->Get(PluCol::ShelfLife), stored) << sent;
        ASSERT_TRUE(Receive(ScaleOf(0), record));
        EXPECT_EQ(Find(1234)->Get(PluCol::ShelfLife), sent) << "without the option";
        // Deleting the row lets the next pass add PLU 1234 afresh with its own shelf life.
        ASSERT_TRUE(Plus().DeleteKey(1234));
    }
}

TEST_F(PluRecordStoreTest, BcdAndCommaSeparatedRecordsTakeTheAddedDayBackToo)
{
    // Best-before 10 set alongside shelf life 999 shows which fields each layout takes the day
    // from.
    AddPlu(77, [](CPluDefRec& r) {
        r.Set(PluCol::ShelfLife, 999);
        r.Set(PluCol::BestBefore, 10);
        r.Set(PluCol::DateFlag, 3);
    });
    // Family 6 takes the day from the shelf life only: 999 becomes 998 and best-before stays 10.
    ASSERT_TRUE(Receive(ScaleOf(6, 1), Sent(ScaleOf(6), 77)));
    EXPECT_EQ(Find(77)->Get(PluCol::ShelfLife), 998);
    EXPECT_EQ(Find(77)->Get(PluCol::BestBefore), 10);
    // This record is built from the row the first reception left, so family 10 turns shelf life
    // 998 into 997 and also takes best-before from 10 to 9.
    ASSERT_TRUE(Receive(ScaleOf(10, 1), Sent(ScaleOf(10), 77)));
    EXPECT_EQ(Find(77)->Get(PluCol::ShelfLife), 997);
    EXPECT_EQ(Find(77)->Get(PluCol::BestBefore), 9);
}

TEST_F(PluRecordStoreTest, AReceivedRecordReplacesTheFieldsAndDescriptionOfAnExistingPlu)
{
    AddPlu(55, [](CPluDefRec& r) {
        r.Set(PluCol::UnitPrice, 100);
        r.Set(PluCol::StoreId, 42);  // not carried by the family-0 record: the PLU's default comes back
    });
    std::string record = Sent(ScaleOf(0), 55, true);
    record.replace(10, 6, "000250");  // the unit price of the price block
    // The first 118 characters are kept and a new description is put after them, so the row must
    // take both the new price and the new text.
    record = record.substr(0, 118) + "\x1B" "C3Pears";
    ASSERT_TRUE(Receive(ScaleOf(0), record));
    const CPluDefRec& row = *Find(55);
    // 250 comes from the six digits written at offset 10.
    EXPECT_EQ(row.Get(PluCol::UnitPrice), 250);
    EXPECT_EQ(row.Get(PluCol::StoreId), 0);
    EXPECT_EQ(row.GetDesc(), "\x1B" "C3Pears");
    // The name is taken from the received description's text, not kept from the old row.
    EXPECT_EQ(row.Get(PluCol::Name), "Pears");
    // One row in all: the existing PLU 55 was rewritten, not added a second time.
    EXPECT_EQ(Plus().GetRecordCount(), 1u);
}

// Refused records return false and store nothing. A number inside an active PLU range is passed
// over instead: the call succeeds, sets the frame's invalid-record flag and stores no row.
TEST_F(PluRecordStoreTest, BadPluNumbersAreRefusedAndExcludedOnesPassedOver)
{
    std::string record = Sent(ScaleOf(0), AddPlu(31).GetKey());
    // Characters 2 to 7 of the record hold the six-digit PLU number; this swaps them for the given
    // digits and keeps the rest, e.g. "000031" gives PLU 31.
    const auto withNumber = [&](std::string_view digits) {
        return record.substr(0, 2) + std::string(digits) + record.substr(8);
    };
    // Zero, a non-digit, and 31 above a maximum of 30 are each refused, as is an empty record.
    EXPECT_FALSE(Receive(ScaleOf(0), withNumber("000000")));
    EXPECT_FALSE(Receive(ScaleOf(0), withNumber("x12345")));
    m_frame.m_setup.m_maxPluNo = 30;
    EXPECT_FALSE(Receive(ScaleOf(0), withNumber("000031")));
    // The maximum goes back up so that only the PLU range decides the next case.
    m_frame.m_setup.m_maxPluNo = 999999;
    EXPECT_FALSE(Receive(ScaleOf(0), ""));
    // No row is left behind by any of the refused records.
    EXPECT_EQ(Plus().GetRecordCount(), 0u);

    m_frame.m_access.m_activePluRanges.Append(CPluRange(30, 40, "held back"));
    // Clearing the flag first makes the check below see only what this reception set.
    m_frame.m_invalidRecordFlag = 0;
    EXPECT_TRUE(Receive(ScaleOf(0), withNumber("000031")));
    EXPECT_EQ(m_frame.m_invalidRecordFlag, 1u);
    EXPECT_EQ(Find(31), nullptr);
}

// For each family the record is cut short and received. Fields past the cut take their defaults
// instead of keeping the old row's values, and no description is stored.
TEST_F(PluRecordStoreTest, ARecordShorterThanItsLayoutIsReadAsFarAsItGoesWithoutADescription)
{
    for (const std::uint16_t family : {0, 6, 10}) {
        AddPlu(88, [](CPluDefRec& r) {
            r.Set(PluCol::UnitPrice, 4321);
            r.Set(PluCol::Tare, 17);
        });
        const std::string record = Sent(ScaleOf(family), 88);
        // Up to the unit price (families 0 and 6), or up to the description's quote (family 10).
        const std::size_t cut = family == 0 ? 16 : family == 6 ? 9 : record.find('"');
        ASSERT_TRUE(Receive(ScaleOf(family), record.substr(0, cut))) << family;
        const CPluDefRec& row = *Find(88);
        // Family 10's prices come after the description, so its cut at the quote drops the unit
        // price too, leaving 0.
        EXPECT_EQ(row.Get(PluCol::UnitPrice), family == 10 ? 0 : 4321) << family;
        EXPECT_EQ(row.Get(PluCol::Tare), 0) << family;
        EXPECT_EQ(row.GetDesc(), "") << family;
        ASSERT_TRUE(Plus().DeleteKey(88));
    }
}

// With the setup's family-2 conversion on, each case is built for family 2 and received from
// family 2. The row must come back with the values it was built from, so the reception undoes what
// the building converted.
TEST_F(PluRecordStoreTest, AFamily2RecordIsConvertedBackWhenTheSetupConvertsForFamily2)
{
    m_frame.m_setup.m_family2Conversion = 1;
    struct Case {
        std::uint8_t dateFlag;
        std::uint16_t shelfLife;
        std::uint8_t posSelect;
        std::uint8_t openPrice;
        std::uint16_t message1;
    } const cases[] = {{0, 0, 1, 1, 99}, {2, 0, 3, 2, 4}, {3, 12, 0, 0, 14}, {4, 9, 3, 1, 1}, {1, 0, 1, 2, 0}};
    for (const Case& c : cases) {
        AddPlu(9, [&](CPluDefRec& r) {
            r.Set(PluCol::DateFlag, c.dateFlag);
            r.Set(PluCol::ShelfLife, c.shelfLife);
            r.Set(PluCol::PosSelect, c.posSelect);
            r.Set(PluCol::OpenPrice, c.openPrice);
            r.Set(PluCol::Message1, c.message1);
            r.Set(PluCol::TimeFlag, 2);
            r.Set(PluCol::MarkFlag, 3);
            r.Set(PluCol::MarkPrice, 40);
            r.Set(PluCol::Posflag, 7);
        });
        ASSERT_TRUE(Receive(ScaleOf(2), Sent(ScaleOf(2), 9)));
        const CPluDefRec& row = *Find(9);
        EXPECT_EQ(row.Get(PluCol::DateFlag), c.dateFlag);
        EXPECT_EQ(row.Get(PluCol::ShelfLife), c.shelfLife);
        EXPECT_EQ(row.Get(PluCol::PosSelect), c.posSelect);
        EXPECT_EQ(row.Get(PluCol::OpenPrice), c.openPrice);
        EXPECT_EQ(row.Get(PluCol::Message1), c.message1);
        EXPECT_EQ(row.Get(PluCol::TimeFlag), 2);
        // Pack time was never set and stays 0 through the round trip.
        EXPECT_EQ(row.Get(PluCol::PackTime), 0);
        EXPECT_EQ(row.Get(PluCol::MarkFlag), 3);
        EXPECT_EQ(row.Get(PluCol::Posflag), 7);
        ASSERT_TRUE(Plus().DeleteKey(9));
    }
}

// Family 11 builds and receives each date flag from 0 to 4, with time and expiry-time flags equal
// to it below 4 and 0 for 4; all three flags and tare 120 must come back as stored.
TEST_F(PluRecordStoreTest, CommaSeparatedRecordsJoinTheSplitFlagsAndTakeBackTheTareFormat)
{
    CLinkScaleSettings scale = ScaleOf(11);
    // Tare format 1 changes how the tare is written (tare 123 goes out as 12 in the other test
    // file), so receiving must turn it back into 120.
    scale.m_tareFormat = 1;
    for (const std::uint8_t flag : {0, 1, 2, 3, 4}) {
        AddPlu(61, [&](CPluDefRec& r) {
            r.Set(PluCol::DateFlag, flag);
            r.Set(PluCol::TimeFlag, flag < 4 ? flag : 0);
            r.Set(PluCol::ExpTimeFlag, flag < 4 ? flag : 0);
            r.Set(PluCol::Tare, 120);
        });
        ASSERT_TRUE(Receive(scale, Sent(scale, 61)));
        const CPluDefRec& row = *Find(61);
        EXPECT_EQ(row.Get(PluCol::DateFlag), flag) << "no date stays no date";
        EXPECT_EQ(row.Get(PluCol::TimeFlag), flag < 4 ? flag : 0);
        EXPECT_EQ(row.Get(PluCol::ExpTimeFlag), flag < 4 ? flag : 0);
        EXPECT_EQ(row.Get(PluCol::Tare), 120);
        ASSERT_TRUE(Plus().DeleteKey(61));
    }
}

// For each comma-separated family and sales mode, the two copies of price 4321 are replaced with
// 111 and 222, and the stored unit price shows which copy the reception read.
TEST_F(PluRecordStoreTest, ACommaSeparatedRecordTakesTheUnitPriceItsSalesModeUses)
{
    // The price goes out twice: a scale's record holds it first for sales mode 0, second for the others.
    for (const std::uint16_t family : {9, 10, 11, 12}) {
        for (const std::uint8_t salesMode : {0, 1, 2}) {
            AddPlu(62, [&](CPluDefRec& r) {
                r.Set(PluCol::SalesMode, salesMode);
                r.Set(PluCol::UnitPrice, 4321);
            });
            std::string record = Sent(ScaleOf(family), 62);
            // The pattern starts with the description's closing quote and comma, so it finds the
            // sales-mode field just after the description, followed by both prices.
            const std::string mode = "\"," + std::to_string(salesMode) + ",";
            const std::size_t prices = record.find(mode + "4321,4321,");
            ASSERT_NE(prices, std::string::npos) << "family " << family;
            // The length covers the mode text plus the ten characters of "4321,4321,".
            record.replace(prices, mode.size() + 10, mode + "111,222,");
            ASSERT_TRUE(Receive(ScaleOf(family), record)) << "family " << family;
            EXPECT_EQ(Find(62)->Get(PluCol::UnitPrice), salesMode == 0 ? 111 : 222)
                << "family " << family << ", sales mode " << int{salesMode};
            ASSERT_TRUE(Plus().DeleteKey(62));
        }
    }
}

// Extra price tables that record what they are handed and hold a record of table 1.
class RecordingRuxTables final : public IRuxPriceTables {
public:
    // Takes the text from position up to the next ';' (or to the end) as this table's block and
    // records it with the table and the scale number. It then moves position past the semicolon:
    // for "one;two;" at 0 it records "one" and leaves position at 4.
    bool StoreReceivedBlock(int table, const CLinkScaleSettings& scale, std::uint32_t plu, std::span<char> text,
                            std::size_t& position) override
    {
        scaleNumbers.push_back(scale.m_scaleNo);
        // Built from a bare pointer, the view runs to the first NUL, so the text must be
        // NUL-terminated after position.
        const std::string_view rest(text.data() + position);
        const std::size_t end = rest.find(';');
        blocks.emplace_back(table, std::string(rest.substr(0, end)));
        position += end == std::string_view::npos ? rest.size() : end + 1;
        // Only table 1 gets a stored record, which the PLU row reads its prices from in the test
        // below.
        if (table == 1) {
            RuxPriceRecordBytes record{};
            // StoreLe32 writes 777 as four little-endian bytes starting at offset 32.
            StoreLe32(record.data() + 32, 777);  // UnitPrice
            record[86] = 0xFE;                  // PosFlag, -2
            m_records[{table, plu}] = record;
        }
        return true;
    }
    // Comparison is not exercised here: it reads nothing and reports 0.
    int CompareReceivedBlock(int, const CLinkScaleSettings&, std::uint32_t, std::span<char>, std::size_t&,
                             IPluCompareResults&) override
    {
        return 0;
    }
    // Returns a copy of the stored record, or nothing when the table holds none for that PLU.
    std::optional<RuxPriceRecordBytes> FindRecord(int table, std::uint32_t plu) const override
    {
        const auto found = m_records.find({table, plu});
        if (found == m_records.end()) return std::nullopt;
        return found->second;
    }
    // Resetting only records the table and PLU, in call order.
    void ResetRecord(int table, std::uint32_t plu) override { reset.emplace_back(table, plu); }

    // Records by table and PLU; a test may seed entries directly before a reception.
    std::map<std::pair<int, std::uint32_t>, RuxPriceRecordBytes> m_records;
    std::vector<std::pair<int, std::string>> blocks;
    std::vector<std::pair<int, std::uint32_t>> reset;
    std::vector<std::uint16_t> scaleNumbers;
};

TEST_F(PluRecordStoreTest, Family9PriceBlocksGoToTheExtraPriceTablesAndTheFirstGivesThePluItsPrices)
{
    RecordingRuxTables tables;
    Plus().SetRuxPriceTables(&tables);
    // Tables 3 and 4 hold records for PLU 5, although the received record carries blocks only for
    // tables 1 and 2; the expected reset list names both, table 3 first.
    tables.m_records[{4, 5}] = RuxPriceRecordBytes{};
    tables.m_records[{3, 5}] = RuxPriceRecordBytes{};
    // Family-9 fields in front of the description; the first is PLU number 5.
    const std::string fields = "5,0,1,1,1,0,2,0,0,0,0,0,0,,,,,0,0,,,,,0,0,0,0,0,,,,,,,,,,,,,,0,2,0,,0,0,0,0,0,0,";
    CLinkScaleSettings scale = ScaleOf(9, 1);
    scale.m_scaleNo = 17;
    ASSERT_TRUE(Receive(scale, fields + "\"\\x0D\\x03Fig\",one;two;"));
    ASSERT_EQ(tables.blocks.size(), 2u);
    EXPECT_EQ(tables.blocks[0], (std::pair<int, std::string>{1, "one"}));
    EXPECT_EQ(tables.blocks[1], (std::pair<int, std::string>{2, "two"}));
    EXPECT_EQ(tables.reset, (std::vector<std::pair<int, std::uint32_t>>{{3, 5}, {4, 5}}));
    EXPECT_EQ(tables.scaleNumbers, (std::vector<std::uint16_t>{17, 17})) << "each table reads for the sending scale";
    const CPluDefRec& row = *Find(5);
    // Unit price 777 and Posflag come from table 1's record; its byte 0xFE, read as -2, lands in
    // the 16-bit column as 0xFFFE.
    EXPECT_EQ(row.Get(PluCol::UnitPrice), 777);
    EXPECT_EQ(row.Get(PluCol::Posflag), 0xFFFE);
    // Detaches the tables so Plus() keeps no pointer to this local object after the test.
    Plus().SetRuxPriceTables(nullptr);
}

// For families 6 to 8 the PLU is encoded as a Lumen record, deleted and decoded back. The new row
// must equal the old one, with no day taken off the shelf life. An empty record of family 5 is
// refused.
TEST_F(PluRecordStoreTest, LumenRecordsOfEveryFamilyAreStoredWithTheScaleDefaults)
{
    for (const std::uint16_t family : {6, 7, 8}) {
        AddPlu(4321, [](CPluDefRec& r) {
            r.Set(PluCol::UnitPrice, 999);
            r.Set(PluCol::ShelfLife, 6);
        });
        // 2400 bytes of room for the encoded record; length receives how many were used.
        std::array<std::uint8_t, 2400> buffer{};
        std::uint16_t length = 0;
        ASSERT_TRUE(Plus().EncodeLumenRecord(family, 4321, buffer, length));
        ASSERT_TRUE(Plus().DeleteKey(4321));
        // Only the used bytes are decoded.
        ASSERT_TRUE(Plus().DecodeLumenRecord(family, std::span(buffer).first(length))) << family;
        EXPECT_EQ(Find(4321)->Get(PluCol::UnitPrice), 999);
        EXPECT_EQ(Find(4321)->Get(PluCol::ShelfLife), 6) << "no day is taken back";
        // The description comes back from the record itself, since the row was deleted before
        // decoding.
        EXPECT_EQ(Find(4321)->GetDesc(), "\x1B" "C3Apples");
        ASSERT_TRUE(Plus().DeleteKey(4321));
    }
    EXPECT_FALSE(Plus().DecodeLumenRecord(5, {}));
}

// Compare fixture whose PLU field definitions give the names that appear in the comparison lines,
// such as "Unit Price".
class PluRecordCompareTest : public PluDecodeFixture {
protected:
    void SetUp() override
    {
        PluDecodeFixture::SetUp();
        // POS codes of these PLUs are not 13 digits long, so the comparison leaves them out.
        m_frame.m_fieldDefs[0].clear();
        m_frame.AddFieldDef(FieldDefMap::Plu, 1014).m_width = 3;
        m_frame.AddFieldDef(FieldDefMap::Plu, 1015).m_width = 2;
        m_frame.AddFieldDef(FieldDefMap::Plu, 1005).m_name = "Unit Price";
        m_frame.AddFieldDef(FieldDefMap::Plu, 1010).m_name = "Tare";
    }

    // Collects lines and key lists across every comparison a test makes, so a loop of comparisons
    // must leave it empty to show that all matched.
    RecordedCompare m_results;
};

TEST_F(PluRecordCompareTest, AScalePluThatTheDatabaseLacksIsOneLine)
{
    // Sent without its third argument leaves no PLU 4711 in the database, as the expected line
    // shows.
    const std::string record = Sent(ScaleOf(0), AddPlu(4711).GetKey());
    ASSERT_TRUE(Plus().ComparePluRecord(ScaleOf(0), Bytes(record), m_results));
    EXPECT_EQ(m_results.lines, (std::vector<std::string>{"4711,\"Scale PLU not in database\""}));
    EXPECT_EQ(m_results.scaleKeys, (std::vector<std::uint32_t>{4711}));
    EXPECT_EQ(m_results.notInDatabase, (std::vector<std::uint32_t>{4711}));
    EXPECT_TRUE(m_results.different.empty());
}

TEST_F(PluRecordCompareTest, ASamePluWritesNothingAndADifferentOneItsFieldsAndText)
{
    // The database holds PLU 20 at price 150; each family's record built from that row must
    // compare equal and add no line.
    AddPlu(20, [](CPluDefRec& r) { r.Set(PluCol::UnitPrice, 150); });
    for (const std::uint16_t family : {0, 2, 6, 10, 11}) {
        const std::string same = Sent(ScaleOf(family), 20, true);
        ASSERT_TRUE(Plus().ComparePluRecord(ScaleOf(family), Bytes(same), m_results)) << family;
        EXPECT_TRUE(m_results.lines.empty()) << family << ": " << testing::PrintToString(m_results.lines);
    }
    // The record is built at price 100 with another description, and then the row is put back, so
    // the scale's copy differs in exactly these two.
    Find(20)->Set(PluCol::UnitPrice, 100);
    Find(20)->SetDesc("\x1B" "C3Pears", CharRule{});
    const std::string record = Sent(ScaleOf(0), 20, true);
    Find(20)->Set(PluCol::UnitPrice, 150);
    Find(20)->SetDesc("\x1B" "C3Apples", CharRule{});
    ASSERT_TRUE(Plus().ComparePluRecord(ScaleOf(0), Bytes(record), m_results));
    // One heading line with the PLU number, one line per differing field named by its definition,
    // and one for the description.
    EXPECT_EQ(m_results.lines, (std::vector<std::string>{"20,\"Scale PLU does not match database\"",
                                                          "\"Unit Price : Scale = 100 DB = 150\"",
                                                          "\"Scale and database PLU description text different\""}));
    EXPECT_EQ(m_results.different, (std::vector<std::uint32_t>{20}));
}

TEST_F(PluRecordCompareTest, EscapesOfTheScalesTextCompareInEitherCase)
{
    // The description holds a 0x01 byte, which the family-10 record writes as the text \x01.
    AddPlu(21, [](CPluDefRec& r) { r.SetDesc("\x1B" "C3A\x01" "B", CharRule{}); });
    std::string record = Sent(ScaleOf(10), 21, true);
    const std::size_t escape = record.find("\\x01");
    ASSERT_NE(escape, std::string::npos);
    // The escape's letter is made upper case here and the \x0D escape's digits lower case below;
    // the comparison must still find the texts equal.
    record.replace(escape, 4, "\\X01");
    record.replace(record.find("\\x0D"), 4, "\\x0d");
    ASSERT_TRUE(Plus().ComparePluRecord(ScaleOf(10), Bytes(record), m_results));
    EXPECT_TRUE(m_results.lines.empty()) << testing::PrintToString(m_results.lines);
}

class PluRecordZoneTest : public PriceZoneDatabase {
protected:
    void SetUp() override
    {
        PriceZoneDatabase::SetUp();
        m_frame.AddFieldDef(FieldDefMap::Plu, 1014).m_width = 3;
        m_frame.AddFieldDef(FieldDefMap::Plu, 1015).m_width = 2;
        for (const std::uint16_t field : {kMarkdownFlagField, kMarkdownPriceField, kUnitPriceField})
            m_frame.AddFieldDef(FieldDefMap::Plu, field).m_max = 0x7FFFFFFF;
    }

    // The family-10 record of the PLU as `change` makes it; the row stays as it is.
    template <class Change>
    std::string RecordWith(const CLinkScaleSettings& scale, std::uint32_t plu, Change change)
    {
        // Changes the row in place and builds the record from it, then copies the saved data back.
        CPluDefRec& row = Plu(plu);
        const CPluDefRec stored = row;
        change(row);
        std::array<std::uint8_t, 2400> buffer{};
        const SiteSettingsPtr settings = m_frame.GetSiteSettings();
        ScaleRecordOut out{buffer};
        // BuildPluRecord stops the program when handed no settings, so the site's settings are
        // held for the whole build.
        out.settings = settings.get();
        {
            // The build runs under the build lock, which the block releases before the row is
            // restored.
            const BuildLock lock = Plus().LockRecordBuild();
            EXPECT_TRUE(BuildPluRecord(Plus(), lock, scale, plu, out));
        }
        row.CopyDataFrom(stored);
        // Drops the eight-byte header, leaving the text these tests hand to ReceiveScaleRecord.
        return std::string(reinterpret_cast<const char*>(buffer.data()) + 8, out.length - 8u);
    }

    // The family-10 record of the PLU at another price.
    std::string RecordAtPrice(const CLinkScaleSettings& scale, std::uint32_t plu, std::int32_t price)
    {
        return RecordWith(scale, plu, [&](CPluDefRec& row) { row.Set(PluCol::UnitPrice, price); });
    }

    // Unit price stored for the PLU in the zone, or -1 when the zone has no unit-price entry for
    // it.
    std::int32_t ZonePrice(std::uint32_t plu, std::uint16_t zone)
    {
        PriceZoneEntries entries;
        EXPECT_TRUE(Zones().LoadZoneEntries(plu, zone, entries));
        for (const PriceZoneEntry& entry : entries)
            if (entry.fieldNo == kUnitPriceField) return entry.value;
        return -1;
    }
};

TEST_F(PluRecordZoneTest, TheReceivedPricesGoToTheScalesZoneInHeadOfficeModeElseToTheStoresOwn)
{
    // Each case gives the price-zone mode, the store's local zone, the price the row must hold
    // afterwards and the zone that must take the received 250. Mode 2 puts it in the scale's zone
    // 3, mode 0 in local zone 5, and mode 1 writes it to the row with no zone entry.
    struct Case {
        std::uint16_t mode;
        std::uint16_t localZone;
        std::int32_t rowPrice;
        std::uint16_t zone;  // that takes the price; 0 none
    } const cases[] = {{2, 5, 100, 3}, {0, 5, 100, 5}, {1, 5, 250, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        m_frame.m_setup.m_priceZoneMode = c.mode;
        m_frame.m_setup.m_localPriceZone = c.localZone;
        // PLU 70 starts at price 100; the received record carries 250.
        AddPlu(70, 100);
        CLinkScaleSettings scale = ScaleOf(10);
        scale.m_priceZone = 3;
        ASSERT_TRUE(Plus().ReceiveScaleRecord(scale, Bytes(RecordAtPrice(scale, 70, 250))));
        EXPECT_EQ(Plu(70).Get(PluCol::UnitPrice), c.rowPrice);
        for (const std::uint16_t zone : {3, 5}) EXPECT_EQ(ZonePrice(70, zone), zone == c.zone ? 250 : -1) << zone;
        // Zone entries and the row are removed so the next mode starts without them.
        ASSERT_TRUE(Zones().DeletePlu(70));
        ASSERT_TRUE(Plus().DeleteKey(70));
    }
}

class PluRecordZoneMdbTest : public PluRecordZoneTest {
protected:
    // Same zone fixture over a database file named plu.mdb.
    PluRecordZoneMdbTest() { m_fileName = "plu.mdb"; }
};

// A received PLU is one operation on an ".mdb" database: its zone's old values taken out, the row
// rewritten and the zone's new values written. When the last step fails, none of it is kept, in the
// database or in memory.
TEST_F(PluRecordZoneMdbTest, AReceivedPluThatFailsPartWayKeepsNoneOfItsChanges)
{
    m_frame.m_setup.m_priceZoneMode = 2;  // head office: the received prices go to the scale's zone
    CLinkScaleSettings scale = ScaleOf(10);
    scale.m_priceZone = 3;
    AddPlu(70, 100, "Sirloin");
    const std::string received = RecordWith(scale, 70, [](CPluDefRec& row) {
        row.Set(PluCol::UnitPrice, 250);
        row.SetDesc("\x1B" "C3Rump", CharRule{});
    });
    // Zone 3 starts with unit price 120, the value that must survive the refused reception.
    ASSERT_TRUE(Zones().SetZoneValue(70, kUnitPriceField, 3, 120, &Plu(70)));
    // The database is closed so that the trigger can be written into its file directly.
    ASSERT_TRUE(m_db.Close());
    // Another program's rule refuses the zone row holding zone 3's unit price 250.
    RunSql(Path(), "CREATE TRIGGER refuse BEFORE UPDATE ON \"PluPriceZone\""
                   " WHEN instr(NEW.\"PriceZoneInfo\", X'0300ED03FA') > 0"
                   " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
    m_db.CreateAllTables();
    ASSERT_TRUE(m_db.Open(Path())) << m_db.GetLastErrorText();

    // The reception fails, and the error text is the one the trigger raised.
    EXPECT_FALSE(Plus().ReceiveScaleRecord(scale, Bytes(received)));
    EXPECT_EQ(m_db.GetLastErrorText(), "refused by the test");
    const auto unchanged = [&](const char* where) {
        SCOPED_TRACE(where);
        // The row keeps its empty description, its name, price 100 and zone price 120.
        EXPECT_EQ(Plu(70).GetDesc(), "");
        EXPECT_EQ(Plu(70).Get(PluCol::Name), "Sirloin");
        EXPECT_EQ(Plu(70).Get(PluCol::UnitPrice), 100);
        EXPECT_EQ(ZonePrice(70, 3), 120);
    };
    unchanged("memory");
    // Reopening reads everything back from the file, showing that nothing of the failed reception
    // was written.
    Reopen();
    unchanged("the database");

    // Without the rule the same record goes in whole.
    ASSERT_TRUE(m_db.Close());
    RunSql(Path(), "DROP TRIGGER refuse");
    m_db.CreateAllTables();
    ASSERT_TRUE(m_db.Open(Path()));
    // The same received text now stores both the new description and zone 3's price 250.
    ASSERT_TRUE(Plus().ReceiveScaleRecord(scale, Bytes(received))) << m_db.GetLastErrorText();
    EXPECT_EQ(Plu(70).GetDesc(), "\x1B" "C3Rump");
    EXPECT_EQ(ZonePrice(70, 3), 250);
}

}  // namespace
}  // namespace varnel::test
