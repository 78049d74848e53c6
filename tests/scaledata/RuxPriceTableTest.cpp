// The price master tables: the default record, merges, the price part of a comma-separated PLU
// record both ways in each market, received parts stored and compared, and the parts riding in
// family 9's PLU records through the PLU table.
#include "ScaleDataFixture.h"

#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/records/PluRecord.h"
#include "platform/ByteOrder.h"
#include "scaledata/RuxPriceTb.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

using namespace std::string_literals;

// Test double for the compare results that keeps only the PLUs reported as different and the lines
// written, ignoring scale keys and not-in-database reports, so a compare case can be checked
// against exactly these two vectors.
class RecordingCompare final : public IPluCompareResults {
public:
    void AddScaleKey(std::uint32_t) override {}
    void AddNotInDatabase(std::uint32_t) override {}
    void AddDifferent(std::uint32_t plu) override { different.push_back(plu); }
    void WriteLine(std::string_view line) override { lines.emplace_back(line); }

    // Filled in the order AddDifferent is called; the compare test expects exactly one entry when
    // the comparison answers 3 and none otherwise.
    std::vector<std::uint32_t> different;
    std::vector<std::string> lines;
};

// Offsets of the record's columns used here.
constexpr std::size_t kPriceNo = 0, kPosCode = 2, kRegCode = 14, kPackType = 20, kUnitPrice = 32, kUpperLimit = 48,
                      kLowerLimit = 52, kTare = 56, kPackQuant = 68, kSalesMode = 80, kPosFlag = 86, kCoupon = 100;

// Builds the price field-definition map before each test; the tables read these definitions for
// default records, merges and the names in compare lines.
class RuxPriceTableTest : public ScaleDataFixture {
protected:
    RuxPriceTableTest()
    {
        // Width 6 for field 1218 and width 3 with default 7 for field 1219 are what the
        // default-record test reads back as "001234" for PLU 1234 and "007"; field 1220's default
        // 12 comes back as pack type "12".
        auto& pos = m_frame.AddFieldDef(FieldDefMap::RuxPrice, 1218);
        pos.m_width = 6;
        pos.m_name = "POS Code";
        auto& reg = m_frame.AddFieldDef(FieldDefMap::RuxPrice, 1219);
        reg.m_width = 3;
        reg.m_default = 7;
        reg.m_name = "Reg. Code";
        m_frame.AddFieldDef(FieldDefMap::RuxPrice, 1220).m_default = 12;
        auto& price = m_frame.AddFieldDef(FieldDefMap::RuxPrice, 1200);
        price.m_name = "Unit Price";
        auto& tare = m_frame.AddFieldDef(FieldDefMap::RuxPrice, 1205);
        tare.m_name = "Tare";
        tare.m_default = 5;
        m_frame.AddFieldDef(FieldDefMap::RuxPrice, 1203).m_name = "Upper Limit";
        m_frame.AddFieldDef(FieldDefMap::RuxPrice, 1211).m_name = "Sales Mode";
        // The rest of the price fields, as a site's map has them all.
        for (const ColumnDef& column : kRuxPriceColumns) {
            // Looked up again on each pass, so a field added by an earlier pass counts as defined;
            // fields already defined above keep their names and defaults, and columns whose field
            // number is 0 get no definition.
            const auto& map = m_frame.GetFieldDefMap(FieldDefMap::RuxPrice);
            const bool defined = std::ranges::any_of(map, [&](const auto& entry) { return entry.second->m_fieldNo == column.fieldNo; });
            if (column.fieldNo != 0 && !defined) m_frame.AddFieldDef(FieldDefMap::RuxPrice, column.fieldNo);
        }
    }

    // Price master n is table 86 + n: master 1 is table 87, master 3 is table 89 and master 5 is
    // table 91, the numbers the refusing-store and file tests use directly.
    CRuxPriceTb& Prices(int number = 1) { return TableOf<CRuxPriceTb>(static_cast<std::uint16_t>(86 + number)); }

    const CLabPropMap& Definitions() const { return m_frame.GetFieldDefMap(FieldDefMap::RuxPrice); }

    // The record InitRecord makes from the definitions alone; its price number stays 0, unlike the
    // records AddPriceTo makes.
    RuxPriceRecordBytes Default(std::uint32_t plu) const
    {
        RuxPriceRecordBytes record{};
        CRuxPriceTb::InitRecord(Definitions(), record, plu);
        return record;
    }
    // A record in use with a price, limits and codes.
    void AddPrice(std::uint32_t plu, int table = 1, std::int32_t price = 499) { AddPriceTo(Prices(table), plu, price); }
    // Takes the table rather than a number so the refusing-store test can fill tables of its own
    // database; price number 1 marks the record in use, and the limits 1234 and 1235, tare 20,
    // pack quantity 3, sales mode 1, flag 4 and coupon 77 reappear in the expected comma-separated
    // parts.
    void AddPriceTo(CRuxPriceTb& prices, std::uint32_t plu, std::int32_t price)
    {
        auto row = std::make_unique<CRuxPriceRec>();
        CRuxPriceTb::InitRecord(Definitions(), row->Bytes(), plu);
        const std::span<std::uint8_t> bytes = row->Bytes();
        StoreLe16(bytes.data() + kPriceNo, 1);
        StoreLe32(bytes.data() + kUnitPrice, static_cast<std::uint32_t>(price));
        StoreLe32(bytes.data() + kUpperLimit, 1234);
        StoreLe32(bytes.data() + kLowerLimit, 1235);
        StoreLe16(bytes.data() + kTare, 20);
        StoreLe16(bytes.data() + kPackQuant, 3);
        bytes[kSalesMode] = 1;
        bytes[kPosFlag] = 4;
        StoreLe32(bytes.data() + kCoupon, 77);
        ASSERT_TRUE(prices.AddRecord(plu, static_cast<std::uint16_t>(kRuxPriceRecordSize), std::move(row)));
    }
    // The PLU's family-9 record as a scale sends it (without its record header); empty when none is made.
    std::string Family9Record(CPluDefTb& plus, std::uint32_t plu)
    {
        // 2400 bytes leaves room for a family-9 PLU record that carries several price parts.
        std::array<std::uint8_t, 2400> buffer{};
        const SiteSettingsPtr settings = m_frame.GetSiteSettings();
        ScaleRecordOut out{buffer};
        out.settings = settings.get();
        const BuildLock lock = plus.LockRecordBuild();
        if (!BuildPluRecord(plus, lock, ScaleOf(9), plu, out)) return {};
        // The first 8 bytes are the record header of the comma-separated families, so the text
        // starts after them and is 8 bytes shorter than the built length.
        return {reinterpret_cast<const char*>(buffer.data()) + 8, out.length - 8u};
    }
    // The part as WriteCsvFields writes it for a family-9 scale of the given tare format; empty
    // when WriteCsvFields returns false, as it does for a PLU the table has no record of.
    std::string Part(std::uint32_t plu, std::uint16_t tareFormat = 0, int table = 1)
    {
        std::array<std::uint8_t, 512> buffer{};
        RecordFields fields(buffer);
        CLinkScaleSettings scale = ScaleOf(9);
        scale.m_tareFormat = tareFormat;
        if (!Prices(table).WriteCsvFields(scale, plu, fields)) return {};
        return {reinterpret_cast<const char*>(buffer.data()), fields.Position()};
    }
};

TEST_F(RuxPriceTableTest, TheDefaultRecordTakesTheFieldDefaultsAndThePluNumberAsPosCode)
{
    const RuxPriceRecordBytes record = Default(1234);
    // Reading the column as a C string needs the byte after the padded text to be zero in the
    // initialised record.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + kPosCode)), "001234");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + kRegCode)), "007");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + kPackType)), "12");
    EXPECT_EQ(LoadLe16(record.data() + kTare), 5);
    EXPECT_EQ(LoadLe16(record.data() + kPriceNo), 0);
}

// The first merge is of equal records, with `changed` set true beforehand so the test sees
// MergeRecord clear it.
TEST_F(RuxPriceTableTest, MergesCopyTextsWhenOneDiffersAndReportWhatChanged)
{
    RuxPriceRecordBytes target = Default(5);
    bool changed = true;
    CRuxPriceTb::MergeRecord(Definitions(), Default(5), target, &changed);
    EXPECT_FALSE(changed);

    RuxPriceRecordBytes source = Default(6);
    StoreLe32(source.data() + kUnitPrice, 300);
    StoreLe32(source.data() + 36, 999);  // FixedPrice has no field: it is not merged
    CRuxPriceTb::MergeRecord(Definitions(), source, target, &changed);
    EXPECT_TRUE(changed);
    // The POS code is a text column with a field, so the source's "000006" replaces the target's
    // "000005".
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.data() + kPosCode)), "000006");
    EXPECT_EQ(LoadLe32(target.data() + kUnitPrice), 300u);
    EXPECT_EQ(LoadLe32(target.data() + 36), 0u);
}

// The first AddPrice here also gives the round-trip loop below the record its first DeleteKey
// removes.
TEST_F(RuxPriceTableTest, ThePricePartHas38FieldsOr34InMarket10AndReadsBackTheSame)
{
    AddPrice(1234);
    EXPECT_EQ(Part(1234), "1,0,499,0,0,\"3\",,0,0,1234,1235,20,,,,,0,0,0,4,1234,,,0,,0,0,0,0,0,0,0,0,,0,0,0,77,");
    EXPECT_EQ(std::ranges::count(Part(1234), ','), 38);
    // Limits and tare go in tenths, rounded, to a scale of tare format 1.
    EXPECT_NE(Part(1234, 1).find(",123,124,2,"), std::string::npos);
    // The part written depends on the no-tray-number setting; only its tail, still ending in
    // coupon 77, is checked.
    m_frame.m_setup.m_noTrayNumber = 1;
    EXPECT_NE(Part(1234).find(",0,0,,0,0,0,0,0,,0,0,0,77,"), std::string::npos);
    m_frame.m_setup.m_market = MarketTaiwan;
    const std::string taiwan = Part(1234);
    // Market 10 pads its codes ("04", "001234", "007"), fills the empty fields with 0 and ends
    // without the coupon, hence 34 commas instead of 38.
    EXPECT_EQ(taiwan, "1,0,499,0,0,\"3\",3,0,0,1234,1235,20,0,0,0,0,0,0,0,04,001234,007,0,0,0,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(std::ranges::count(taiwan, ','), 34);

    // Each pass rebuilds AddPrice's record, writes its part, deletes the record and stores the
    // part back, so the record found afterwards can only come from the received text.
    for (const std::uint16_t market : {MarketUsa, MarketTaiwan}) {
        for (const std::uint16_t tareFormat : {0, 1}) {
            m_frame.m_setup.m_market = market;
            ASSERT_TRUE(Prices().DeleteKey(1234));
            AddPrice(1234);
            RuxPriceRecordBytes stored{};
            std::ranges::copy(Prices().FindPrice(1234)->Bytes(), stored.begin());
            // Market 10's part carries no coupon (nor logo 3, proportional tare, safe handling).
            if (market == MarketTaiwan) StoreLe32(stored.data() + kCoupon, 0);
            std::string text = Part(1234, tareFormat);
            ASSERT_TRUE(Prices().DeleteKey(1234));
            std::size_t position = 0;
            CLinkScaleSettings scale = ScaleOf(9);
            scale.m_tareFormat = tareFormat;
            ASSERT_TRUE(Prices().StoreReceivedRecord(scale, 1234, text, position)) << market;
            // StoreReceivedRecord must consume exactly the part, since in a PLU record the next
            // table's part follows at `position`.
            EXPECT_EQ(position, text.size()) << market;
            RuxPriceRecordBytes back{};
            std::ranges::copy(Prices().FindPrice(1234)->Bytes(), back.begin());
            // Limits of 1234 and 1235 come back as 1230 and 1240 from a scale of tare format 1.
            if (tareFormat == 1) {
                EXPECT_EQ(LoadLe32(back.data() + kUpperLimit), 1230u);
                EXPECT_EQ(LoadLe32(back.data() + kLowerLimit), 1240u);
                // The limits are put back to the stored values so the byte comparison checks every
                // other column.
                StoreLe32(back.data() + kUpperLimit, 1234);
                StoreLe32(back.data() + kLowerLimit, 1235);
            }
            EXPECT_EQ(back, stored) << market << " " << tareFormat;
        }
    }
}

// With no record the part is empty; a received part of only commas (34 of them, all consumed)
// deletes the record, and receiving it again with nothing to delete still succeeds.
TEST_F(RuxPriceTableTest, AnAbsentPartDeletesTheRecordAndOnlyAllowedPlusHaveOne)
{
    EXPECT_TRUE(Part(1234).empty());
    AddPrice(1234);
    std::string empty(34, ',');
    std::size_t position = 0;
    ASSERT_TRUE(Prices().StoreReceivedRecord(ScaleOf(9), 1234, empty, position));
    EXPECT_EQ(position, 34u);
    EXPECT_EQ(Prices().FindPrice(1234), nullptr);
    position = 0;
    EXPECT_TRUE(Prices().StoreReceivedRecord(ScaleOf(9), 1234, empty, position));

    // Keys run from 1 to the maximum PLU number: 9999 is allowed, while 0 and 10000 are not, so
    // the part for 10000 is refused.
    m_frame.m_setup.m_maxPluNo = 9999;
    EXPECT_TRUE(Prices().IsKeyAllowed(9999));
    EXPECT_FALSE(Prices().IsKeyAllowed(10000));
    EXPECT_FALSE(Prices().IsKeyAllowed(0));
    std::string part = "0,5,0,0,0,\"1\",,";
    position = 0;
    EXPECT_FALSE(Prices().StoreReceivedRecord(ScaleOf(9), 10000, part, position));
}

// Comparison answers 0 when the scale and the database agree or neither has a record, 3 when they
// differ, 1 when only the scale has one and 2 when only the database has one.
TEST_F(RuxPriceTableTest, AReceivedPartComparesWithTheDatabasesRecord)
{
    AddPrice(5);
    CLinkScaleSettings scale = ScaleOf(9);
    struct Case {
        const char* what;
        std::uint32_t plu;
        std::string part;
        int result;
        std::vector<std::string> lines;
    };
    const std::string same = Part(5);
    std::string changed = same;
    // The part is edited as text: unit price 499 becomes 450, and the first ",20," (the tare after
    // the limits) becomes ",25,", which gives the two lines expected for the "different" case.
    changed.replace(changed.find("499"), 3, "450");
    changed.replace(changed.find(",20,"), 4, ",25,");
    AddPrice(6);
    // PLU 6 is stored and then has its price number cleared in memory, so the database holds a
    // record that the comparison treats like no record at all.
    ASSERT_TRUE(Prices().UpdateRecord(Prices().FindPrice(6), 132));
    StoreLe16(Prices().FindPrice(6)->Bytes().data(), 0);  // not in use
    const Case cases[] = {
        {"the same", 5, same, 0, {}},
        {"different", 5, changed, 3,
         {R"x(5,"Scale PLU does not match database (Price master #1)","Unit Price : Scale = 450 DB = 499","Tare : Scale = 25 DB = 20")x"}},
        {"on the scale only", 7, same, 1, {R"x(7,"Scale PLU price master not in database (Price Master #1)")x"}},
        {"in the database only", 5, std::string(34, ','), 2, {R"x(5,"Database PLU price master not on scale (Price Master #1)")x"}},
        {"neither", 7, std::string(34, ','), 0, {}},
        {"held but not in use", 6, std::string(34, ','), 0, {}},
    };
    for (const Case& c : cases) {
        RecordingCompare results;
        std::string text = c.part;
        std::size_t position = 0;
        // Each case starts at position 0 and must consume its whole part, as a PLU record's next
        // part would follow it.
        EXPECT_EQ(Prices().CompareReceivedRecord(scale, text, position, results, c.plu), c.result) << c.what;
        EXPECT_EQ(results.lines, c.lines) << c.what;
        EXPECT_EQ(position, c.part.size()) << c.what;
        EXPECT_EQ(results.different.size(), c.result == 3 ? 1u : 0u) << c.what;
    }
}

// The family-9 PLU record carries each price table's part in table order, so with no record in
// table 2 its 34 commas sit between the parts of tables 1 and 3.
TEST_F(RuxPriceTableTest, PricePartsRideInFamily9PluRecordsAndComeBack)
{
    CPluDefTb& plus = *m_database.GetPluTable();
    auto plu = std::make_unique<CPluDefRec>();
    plus.InitNewPlu(5, *plu);
    plu->SetDesc("\x1B" "C3Apples", plus.GetRoles().Text().chars);
    const std::uint16_t size = plu->CalcDataSize();
    ASSERT_TRUE(plus.AddPlu(5, size, std::move(plu)));
    AddPrice(5, 1, 499);
    AddPrice(5, 3, 777);
    const std::string record = Family9Record(plus, 5);
    ASSERT_FALSE(record.empty());
    EXPECT_NE(record.find(Part(5, 0, 1) + std::string(34, ',') + Part(5, 0, 3)), std::string::npos);

    ASSERT_TRUE(Prices(1).DeleteKey(5));
    ASSERT_TRUE(Prices(3).DeleteKey(5));
    // Table 4 gets a record only after the PLU record was built, so its part there is empty and
    // receiving the record deletes this one.
    AddPrice(5, 4, 1);
    ASSERT_TRUE(plus.ReceiveScaleRecord(ScaleOf(9), BytesOf(record)));
    ASSERT_NE(Prices(1).FindPrice(5), nullptr);
    EXPECT_EQ(LoadLe32(Prices(1).FindPrice(5)->Bytes().data() + kUnitPrice), 499u);
    EXPECT_EQ(LoadLe32(Prices(3).FindPrice(5)->Bytes().data() + kUnitPrice), 777u);
    EXPECT_EQ(Prices(2).FindPrice(5), nullptr);
    EXPECT_EQ(Prices(4).FindPrice(5), nullptr) << "an absent part deletes the table's record";

    // The compare goes through each table's comparison once.
    StoreLe32(Prices(3).FindPrice(5)->Bytes().data() + kUnitPrice, 700);
    RecordingCompare results;
    // Table 3 was changed to 700 after the record was built with 777, so only master 3's line
    // reports a difference.
    ASSERT_TRUE(plus.ComparePluRecord(ScaleOf(9), BytesOf(record), results));
    const auto match = std::ranges::find_if(results.lines, [](const std::string& line) {
        return line.starts_with(R"x(5,"Scale PLU does not match database (Price master #3)","Unit Price : Scale = 777 DB = 700")x");
    });
    EXPECT_NE(match, results.lines.end());
}

// A family-9 PLU record received while the store refuses its writes fails, and the price tables whose
// parts it could not store keep in memory the records the store holds (in use, their prices), where
// they were put back to their defaults as if the scale had none.
TEST_F(RuxPriceTableTest, AReceivedPluTheStoreRefusesLeavesItsPriceRecordsAsStored)
{
    // Its database lives in a file of its own, apart from the fixture's database, so refusing
    // writes affects only these tables.
    RefusingDatabaseFile file;
    CPluDefTb& plus = *file.Database().GetPluTable();
    auto plu = std::make_unique<CPluDefRec>();
    plus.InitNewPlu(5, *plu);
    const std::uint16_t size = plu->CalcDataSize();
    ASSERT_TRUE(plus.AddPlu(5, size, std::move(plu)));
    auto& first = file.TableOf<CRuxPriceTb>(87);
    auto& third = file.TableOf<CRuxPriceTb>(89);
    AddPriceTo(first, 5, 499);
    AddPriceTo(third, 5, 777);
    const std::string record = Family9Record(plus, 5);
    ASSERT_FALSE(record.empty());

    // From here every file-system call fails; the received PLU is refused, and both price records
    // still hold their stored prices and stay in use instead of being reset to defaults.
    file.RefuseWrites();
    EXPECT_FALSE(plus.ReceiveScaleRecord(ScaleOf(9), BytesOf(record)));
    for (const CRuxPriceTb* prices : {&first, &third}) {
        const CRuxPriceRec* row = prices->FindPrice(5);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->IsInUse()) << prices->GetTableNo();
    }
    EXPECT_EQ(LoadLe32(first.FindPrice(5)->Bytes().data() + kUnitPrice), 499u);
    EXPECT_EQ(LoadLe32(third.FindPrice(5)->Bytes().data() + kUnitPrice), 777u);
}

// The inner scope closes the new database before the file is opened again, so every value checked
// comes from the file for both formats; table 91 is price master 5, named "RuxPrice5".
TEST_F(RuxPriceTableTest, RecordsKeepTheirValuesInPldAndMdbFiles)
{
    TempDir dir;
    for (const char* name : {"plu.pld", "plu.mdb"}) {
        const std::string path = dir.File(name);
        {
            const auto db = OpenDatabaseFile(path, true);
            ASSERT_NE(db, nullptr);
            auto row = std::make_unique<CRuxPriceRec>();
            CRuxPriceTb::InitRecord(Definitions(), row->Bytes(), 42);
            StoreLe32(row->Bytes().data() + kCoupon, 123456);
            ASSERT_TRUE(db->GetTable(91)->AddRecord(42, 132, std::move(row)));
        }
        const auto reopened = OpenDatabaseFile(path, false);
        ASSERT_NE(reopened, nullptr) << name;
        auto& table = dynamic_cast<CRuxPriceTb&>(*reopened->GetTable(91));
        EXPECT_EQ(table.GetName(), "RuxPrice5");
        EXPECT_EQ(table.GetPriceMasterNo(), 5);
        ASSERT_NE(table.FindPrice(42), nullptr) << name;
        EXPECT_EQ(LoadLe32(table.FindPrice(42)->Bytes().data() + kCoupon), 123456u) << name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(table.FindPrice(42)->Bytes().data() + kPosCode)), "000042");
    }
}

}  // namespace
}  // namespace varnel::test
