// The PLU edit window's price masters as a PLU loads: a PLU's own rows of the five price master tables,
// the others filled from the PLU (or their defaults when the general setup keeps the PLU's price apart),
// the first in use when the PLU has none; a new PLU of layout kind 2 takes its first price master's
// defaults; layout kind 0 shows no price masters and reads none.
#include "PluEditFixture.h"

#include "db/plu/RuxPriceLayout.h"
#include "db/store/ColumnLayout.h"
#include "support/OtherProgram.h"
#include "support/ScaleDataRegistration.h"

namespace varnel::test {
namespace {

class PluEditPricesTest : public PluEditFixture, public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterScaleDataTablesForTests();
        m_settings.layoutKind = 2;
        Open(".pld");
        // Layout kind 2 builds its page from the second map, where the Unit Price has its "..." 1125.
        CLabProp& price = m_frame.AddFieldDef(FieldDefMap::Plu2, 1005);
        price.m_name = "Unit Price";
        price.m_decimals = 2;
        price.m_width = 6;
        price.m_max = 999999;
    }
    void AddPrice(int table, std::uint32_t pluNumber, std::int32_t price)
    {
        CObjDBTable* prices = m_db.GetTable(static_cast<std::uint16_t>(86 + table));
        ASSERT_NE(prices, nullptr);
        std::unique_ptr<CDBRecord> record = prices->CreateRecord(kRuxPriceRecordSize);
        const std::span<std::uint8_t> bytes{record->GetData(), kRuxPriceRecordSize};
        ASSERT_TRUE(WriteNumber(bytes, FindColumn(kRuxPriceColumns, "PriceNo"), table));
        ASSERT_TRUE(WriteNumber(bytes, FindColumn(kRuxPriceColumns, "UnitPrice"), price));
        ASSERT_TRUE(prices->AddRecord(pluNumber, kRuxPriceRecordSize, std::move(record)));
    }
    // A value of a price master as the Price Master Settings dialog (the Unit Price's "..." 1125)
    // shows it.
    std::int32_t Price(std::size_t master, std::string_view column = "UnitPrice")
    {
        m_services.m_extraPricesShown.reset();
        (void)Form().OnPicker(1125);
        std::int32_t value = 0;
        if (!m_services.m_extraPricesShown) {
            ADD_FAILURE() << "no price masters shown";
            return value;
        }
        (void)ReadNumber((*m_services.m_extraPricesShown)[master], FindColumn(kRuxPriceColumns, column), value);
        return value;
    }
    // A price master table's unit price of a PLU; none when it holds no row of it.
    std::optional<std::int32_t> StoredPrice(int table, std::uint32_t pluNumber)
    {
        const CDBRecord* row = m_db.GetTable(static_cast<std::uint16_t>(86 + table))->FindRecord(pluNumber);
        if (row == nullptr) return std::nullopt;
        std::int32_t value = 0;
        (void)ReadNumber({row->GetData(), kRuxPriceRecordSize}, FindColumn(kRuxPriceColumns, "UnitPrice"), value);
        return value;
    }
};

TEST_F(PluEditPricesTest, APluLoadsItsOwnPriceMastersAndTheRestFromItsRow)
{
    AddPlu(5).Set(PluCol::UnitPrice, 700);
    AddPrice(2, 5, 650);
    AddPlu(6).Set(PluCol::UnitPrice, 300);
    ASSERT_TRUE(Form().ShowPlu(5));
    EXPECT_EQ(Price(1), 650);
    EXPECT_EQ(Price(1, "PriceNo"), 2);
    for (const std::size_t master : {0u, 2u, 3u, 4u}) EXPECT_EQ(Price(master), 700) << master;
    EXPECT_EQ(Price(0, "PriceNo"), 0) << "a PLU with a row of its own marks none in use";

    ASSERT_TRUE(Form().OnNext());
    EXPECT_EQ(Price(0), 300);
    EXPECT_EQ(Price(0, "PriceNo"), 1) << "without rows the first is in use";
    // Loading them is no change: the PLU is left without a question.
    EXPECT_TRUE(Form().SaveModified());
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

// A save the store refuses (another program put a copy of the file in its place) leaves the price
// masters in memory as the file holds them: the scales are sent none that was not stored.
TEST_F(PluEditPricesTest, ARefusedSaveLeavesThePriceMastersAsStored)
{
    AddPlu(5).Set(PluCol::UnitPrice, 700);
    AddPrice(1, 5, 700);
    ASSERT_TRUE(Form().ShowPlu(5));
    ASSERT_TRUE(Form().CommitEdit(Control(1005), "8.00").accepted);
    ReplaceByRename(m_dir.File("edit.pld"), ReadWholeFile(m_dir.File("edit.pld")));
    EXPECT_FALSE(Form().OnSave());
    ASSERT_FALSE(m_prompt.m_ids.empty());
    EXPECT_EQ(m_prompt.m_ids.back(), 61246);
    EXPECT_EQ(StoredPrice(1, 5), 700);
    EXPECT_EQ(Stored(5)->Get(PluCol::UnitPrice), 700);
}

TEST_F(PluEditPricesTest, KeptApartThePriceMastersTakeTheirDefaults)
{
    m_frame.m_setup.m_noAutoRuxPriceRecord = 1;
    AddPlu(5).Set(PluCol::UnitPrice, 700);
    m_services.m_extraPriceDefault = 40;
    ASSERT_TRUE(Form().ShowPlu(5));
    for (const std::size_t master : {1u, 2u, 3u, 4u}) EXPECT_EQ(Price(master), 40) << master;
}

TEST_F(PluEditPricesTest, ANewPluTakesItsFirstPriceMastersDefaults)
{
    m_services.m_extraPriceDefault = 1234;
    ASSERT_TRUE(Form().ShowPlu(77));
    EXPECT_EQ(OwnValue(1005), 1234);
}

TEST_F(PluEditPricesTest, LayoutKindZeroReadsNoPriceMasters)
{
    m_settings.layoutKind = 0;
    AddPlu(5).Set(PluCol::UnitPrice, 700);
    AddPrice(2, 5, 650);
    ASSERT_TRUE(Form().ShowPlu(5));
    EXPECT_FALSE(Form().OnPicker(1125));
    EXPECT_FALSE(m_services.m_extraPricesShown);
    // Nor does a save write any.
    ASSERT_TRUE(Form().OnSave());
    EXPECT_EQ(StoredPrice(2, 5), 650);
    for (const int table : {1, 3, 4, 5}) EXPECT_EQ(StoredPrice(table, 5), std::nullopt) << table;
}

}  // namespace
}  // namespace varnel::test
