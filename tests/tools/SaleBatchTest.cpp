// Start Sale Now (the sale list's, and the automation's StartSale) over a database of either kind whose
// file calls are counted and fail on demand: the sale's prices are one commit, a few syncs however many
// prices it changes, and a price the store refuses goes alone: the others are kept in memory, in the
// file and in the POS update file, and the refused PLU is named.
#include "DocumentFixture.h"
#include "app/MainFrame.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PosUpdateFile.h"
#include "db/store/StoreTransaction.h"
#include "platform/SqliteDatabase.h"
#include "support/FaultyDatabaseFile.h"
#include "support/ScaleDataRegistration.h"
#include "support/StoreFaults.h"
#include "tools/SaleRun.h"
#include "tools/SaleWizard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

// A commit of either kind syncs three or four times; a sale is one commit.
constexpr std::uint64_t kFewSyncs = 8;

std::int32_t OldPrice(std::uint32_t plu) { return 100 * static_cast<std::int32_t>(plu); }
std::int32_t NewPrice(std::uint32_t plu) { return OldPrice(plu) + 1; }

class SaleBatchTest : public DocumentTest, public ::testing::WithParamInterface<StoreKind> {
protected:
    void SetUp() override
    {
        RegisterScaleDataTablesForTests();
        frame.AddFieldDef(FieldDefMap::Plu, 1005).m_decimals = 2;
        frame.m_setup.m_posUpdateFileOutput = 1;
        frame.m_posUpdateFile = dir.File("pos.txt");
        doc = std::make_unique<CVrn3Doc>(host, fs, clock);
    }
    // The database closes before the file system it goes through.
    void TearDown() override { doc.reset(); }

    std::string DatabasePath() const { return dir.File(shop + (GetParam() == StoreKind::Pld ? ".pld" : ".mdb")); }

    // PLUs 1 to `count`, each at its old price, and the sale "Big" of their new prices in the sale file;
    // `whileClosed` runs on the database file before it is opened for the sale.
    void MakeShop(std::uint32_t count, const std::function<void()>& whileClosed = {})
    {
        ASSERT_TRUE(doc->OpenDatabase(DatabasePath())) << doc->GetDatabase().GetLastErrorText();
        CPluDefTb& plus = *doc->GetPluTable();
        ASSERT_TRUE(StoreAsOneOperation(doc->GetDatabase(), [&] {
            for (std::uint32_t plu = 1; plu <= count; ++plu) {
                CPluDefRec row;
                plus.InitNewPlu(plu, row);
                row.Set(PluCol::UnitPrice, OldPrice(plu));
                if (!doc->SavePluRecord(row, plu, true)) return false;
            }
            return true;
        })) << doc->GetDatabase().GetLastErrorText();
        if (whileClosed) {
            doc->CloseDatabase();
            whileClosed();
            ASSERT_TRUE(doc->OpenDatabase(DatabasePath())) << doc->GetDatabase().GetLastErrorText();
        }
        CSaleWizList list;
        auto sale = std::make_unique<CSaleWizSale>();
        sale->m_name = "Big";
        sale->m_id = NewSaleId();
        for (std::uint32_t plu = 1; plu <= count; ++plu)
            sale->m_prices.push_back(std::make_unique<CSalePrice>(
                plu, 0, static_cast<std::uint32_t>(NewPrice(plu)), static_cast<std::uint32_t>(OldPrice(plu))));
        list.GetSales().push_back(std::move(sale));
        ASSERT_EQ(CSaleWizList().Update(files, [&list](CSaleWizList& stored) {
            stored.GetSales() = std::move(list.GetSales());
            return CSaleWizList::Change{0, true};
        }),
                  0U);
        ASSERT_EQ(sales.LoadFile(files.FilePath()), 0U);
        std::filesystem::remove(dir.File("pos.txt"));
    }

    SaleRunOutcome StartSaleNow() { return sales.RunSale(*doc, "Big", true); }

    // The unit price of each PLU in memory, or as a fresh open of the file finds it.
    static std::map<std::uint32_t, std::int32_t> PricesOf(CObjDatabase& database)
    {
        std::map<std::uint32_t, std::int32_t> prices;
        for (const auto& entry : database.GetTable(CPluDefTb::kTableNo)->GetIndex())
            prices[entry.key] = dynamic_cast<const CPluDefRec&>(*entry.record).Get(PluCol::UnitPrice);
        return prices;
    }
    std::map<std::uint32_t, std::int32_t> PricesInFile()
    {
        CVrn3Doc reader(host, RealFileSystem(), clock);
        EXPECT_TRUE(reader.OpenDatabaseFile(CopyAsLeft(DatabasePath())));
        return PricesOf(reader.GetDatabase());
    }
    // The PLUs of the POS update file's lines (82 characters each), in order.
    std::vector<std::uint32_t> PosLines() const
    {
        constexpr std::size_t kLine = 82;
        std::vector<std::uint32_t> plus;
        const std::string text = std::filesystem::exists(dir.File("pos.txt")) ? ReadWholeFile(dir.File("pos.txt")) : "";
        for (std::size_t at = 0; at + kLine <= text.size(); at += kLine)
            plus.push_back(static_cast<std::uint32_t>(std::stoul(text.substr(at, 6))));
        return plus;
    }

    std::string shop = "Shop";
    FaultInjectingFileSystem fs;
    StoreFaults faults{fs, GetParam() == StoreKind::Pld ? "pld" : "mdb"};
    CMainFrame lists{dir.Path() + "/", RealFileSystem(), clock};
    SaleWizard sales{lists, RealFileSystem(), clock};
    SaleWizSite files{RealFileSystem(), clock, dir.Path()};
};

TEST_P(SaleBatchTest, AThousandPricesAreOneCommitOfAFewSyncs)
{
    constexpr std::uint32_t kPlus = 1000;
    MakeShop(kPlus);
    const std::uint64_t before = faults.Syncs();
    const SaleRunOutcome outcome = StartSaleNow();
    EXPECT_EQ(outcome.result, 0U);
    EXPECT_LE(faults.Syncs() - before, kFewSyncs) << "syncs for " << kPlus << " prices";

    std::map<std::uint32_t, std::int32_t> started;
    for (std::uint32_t plu = 1; plu <= kPlus; ++plu) started[plu] = NewPrice(plu);
    EXPECT_EQ(PricesOf(doc->GetDatabase()), started);
    EXPECT_EQ(PricesInFile(), started);
    EXPECT_EQ(PosLines().size(), kPlus);
}

// The refusal comes from the store itself: on an ".mdb" another program's rule refuses PLU 2's change;
// on a ".pld" each file call of the run fails in turn, once, and a failed read of the row a price
// changes refuses that price alone.
TEST_P(SaleBatchTest, APriceTheStoreRefusesGoesAloneAndTheOthersAreKept)
{
    constexpr std::uint32_t kPlus = 3;
    const auto check = [&](const SaleRunOutcome& outcome) {
        const std::set<std::uint32_t> refused(outcome.refused.begin(), outcome.refused.end());
        std::map<std::uint32_t, std::int32_t> expected;
        std::vector<std::uint32_t> told;
        for (std::uint32_t plu = 1; plu <= kPlus; ++plu) {
            expected[plu] = refused.contains(plu) ? OldPrice(plu) : NewPrice(plu);
            if (!refused.contains(plu)) told.push_back(plu);
        }
        EXPECT_EQ(outcome.result, refused.empty() ? 0U : kMsgSalePricesRefused);
        EXPECT_EQ(PricesOf(doc->GetDatabase()), expected) << "memory";
        EXPECT_EQ(PricesInFile(), expected) << "the file as the next open finds it";
        EXPECT_EQ(PosLines(), told) << "the POS update file hears only of the prices kept";
        return refused.size();
    };
    if (GetParam() == StoreKind::Mdb) {
        MakeShop(kPlus, [&] {
            SqliteDatabase file;
            ASSERT_TRUE(file.Open(DatabasePath(), SqliteOpen::ReadWrite));
            ASSERT_TRUE(file.Exec("CREATE TRIGGER refuse BEFORE UPDATE ON \"Plus\" WHEN NEW.\"Plu_No\" = 2"
                                  " BEGIN SELECT RAISE(ABORT, 'another program refuses PLU 2'); END;"));
        });
        const SaleRunOutcome outcome = StartSaleNow();
        EXPECT_EQ(outcome.refused, (std::vector<std::uint32_t>{2}));
        EXPECT_EQ(check(outcome), 1U);
        return;
    }
    bool aloneSeen = false;
    for (std::uint64_t call = 1;; ++call) {
        SCOPED_TRACE("call " + std::to_string(call));
        ASSERT_LT(call, 200U) << "the run never got through";
        shop = "Shop" + std::to_string(call);
        MakeShop(kPlus);
        faults.FailAt(call);
        const SaleRunOutcome outcome = StartSaleNow();
        const bool fired = faults.Fired();
        faults.FailAt(0);
        aloneSeen = check(outcome) == 1 || aloneSeen;
        if (!fired) break;
    }
    EXPECT_TRUE(aloneSeen) << "no fault refused one price alone";
}

INSTANTIATE_TEST_SUITE_P(Stores, SaleBatchTest, ::testing::Values(StoreKind::Pld, StoreKind::Mdb));

}  // namespace
}  // namespace varnel::test
