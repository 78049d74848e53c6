// The production database beside the PLU database: its name, its versions, a missing file made only by
// a load, emptying its totals, and totals received from scales, which only an open production
// database takes.
#include "DocumentFixture.h"
#include "app/AppMessages.h"
#include "comms/idenq/LinkScale.h"
#include "platform/TextFormat.h"
#include "support/KilledFileSystem.h"

#include <filesystem>

namespace varnel::test {
namespace {

TEST(ProdDatabaseName, ProdGoesBeforeTheFileNamesOwnExtension)
{
    // "Prod" goes before the last '.' of the file name. A name without an extension gets
    // "Prod.pld". A '.' in a directory is ignored, and in "Shop.x.pld" only ".pld" counts as the
    // extension.
    const std::pair<const char*, const char*> cases[] = {
        {"/data/Shop.pld", "/data/ShopProd.pld"},
        {"/data/Shop.mdb", "/data/ShopProd.mdb"},
        {"/data/v1.2/Shop", "/data/v1.2/ShopProd.pld"},  // the directory's '.' is not the extension's
        {"/data/v1.2/Shop.pld", "/data/v1.2/ShopProd.pld"},
        {"Shop", "ShopProd.pld"},
        {"Shop.x.pld", "Shop.xProd.pld"},
    };
    for (const auto& [plu, prod] : cases) EXPECT_EQ(GetProdDatabaseName(plu), prod) << plu;
}

// A production database that records what the document asks of it, over the basic one.
class RecordingProdDatabase final : public IProdDatabase {
public:
    bool Open(const std::string& path, ProdFileMissing missing) override { return m_inner.Open(path, missing); }
    void Close() override { m_inner.Close(); }
    bool IsOpen() const override { return m_inner.IsOpen(); }
    std::uint16_t GetFileVersion() const override { return m_inner.GetFileVersion(); }
    // Only counted, never passed on, so the tests see which versions the document asks to convert.
    void ConvertOldRecords() override { ++m_conversions; }
    bool SaveInCurrentFormat() override { return m_inner.SaveInCurrentFormat(); }
    bool Compact() override { return m_inner.Compact(); }
    void SetWarningHandler(CObjDatabase::WarningHandler handler) override { m_inner.SetWarningHandler(std::move(handler)); }
    CObjDBTable* GetProdTable(std::uint16_t tableNo) override { return m_inner.GetProdTable(tableNo); }
    // Recorded instead of set, in the order the document sets them.
    void SetRetention(std::uint16_t tableNo, std::uint32_t days, std::uint8_t selector) override
    {
        m_retention.emplace_back(tableNo, days, selector);
    }
    Result<void> EmptyAllTables() override { return m_inner.EmptyAllTables(); }
    bool PrepareUpload(std::uint16_t) override { return true; }
    // Records only the table number and takes every record.
    bool ParseScaleRecord(std::uint16_t tableNo, const CLinkScaleSettings&, std::span<const std::uint8_t>) override
    {
        m_parsed.push_back(tableNo);
        return true;
    }
    bool FinishUpload(std::uint16_t) override { return true; }

    CBasicProdDatabase m_inner;
    int m_conversions = 0;
    std::vector<std::tuple<std::uint16_t, std::uint32_t, std::uint8_t>> m_retention;
    std::vector<std::uint16_t> m_parsed;
};

class ProdDatabase : public DocumentTest {
protected:
    // The document is rebuilt over the recorder, which it owns. recorder is a plain pointer into
    // it. The PLU file is written at version 327 with no tables.
    ProdDatabase()
    {
        auto prod = std::make_unique<RecordingProdDatabase>();
        recorder = prod.get();
        doc = std::make_unique<CVrn3Doc>(host, RealFileSystem(), clock, std::move(prod));
        WriteWholeFile(dir.File("Shop.pld"), PldImage(327, {}));
    }

    std::string ProdPath() const { return dir.File("ShopProd.pld"); }

    RecordingProdDatabase* recorder = nullptr;
};

// Files at versions 352 to 354 open without conversion. Versions 350 and 150 open after one
// conversion. Versions 327 and 100 are refused and left at their version.
TEST_F(ProdDatabase, EachVersionIsTakenConvertedOrRefused)
{
    struct Case {
        std::uint16_t version;
        bool opens;
        int conversions;
        std::uint16_t versionAfter;
    };
    const Case cases[] = {
        {354, true, 0, 354}, {353, true, 0, 354}, {352, true, 0, 354}, {350, true, 1, 354},
        {150, true, 1, 354}, {327, false, 0, 327}, {100, false, 0, 100},
    };
    ASSERT_TRUE(doc->OpenDatabase(dir.File("Shop.pld")));
    for (const Case& c : cases) {
        WriteWholeFile(ProdPath(), PldImage(c.version, {{1, 9, "totals"}}));
        recorder->m_conversions = 0;
        // Each opened file ends up at version 354 after the close. The first two bytes of the file
        // hold the version, little-endian.
        EXPECT_EQ(doc->OpenProdDatabase(), c.opens) << c.version;
        EXPECT_EQ(recorder->m_conversions, c.conversions) << c.version;
        (void)doc->CloseProdDatabase();
        EXPECT_EQ(ReadWholeFile(ProdPath()).substr(0, 2), Le16(c.versionAfter)) << c.version;
    }
}

TEST_F(ProdDatabase, AMissingFileIsMadeOnlyForALoadFromTheScales)
{
    ASSERT_TRUE(doc->OpenDatabase(dir.File("Shop.pld")));
    // A plain open of a missing file fails and creates nothing. A clearing then reports
    // kMsgProdFileError and shows it once.
    EXPECT_FALSE(doc->OpenProdDatabase());
    EXPECT_EQ(doc->GetProdTable(1), nullptr);
    EXPECT_EQ(doc->ClearProdTotals(true).result, kMsgProdFileError);
    EXPECT_EQ(Shown(), std::vector<MessageId>{kMsgProdFileError});
    EXPECT_FALSE(std::filesystem::exists(ProdPath()));

    // CreateEmpty makes the file at IProdDatabase::kVersion, and after that a plain open works.
    ASSERT_TRUE(doc->OpenProdDatabase(ProdFileMissing::CreateEmpty));
    (void)doc->CloseProdDatabase();
    EXPECT_EQ(ReadWholeFile(ProdPath()).substr(0, 2), Le16(IProdDatabase::kVersion));
    EXPECT_TRUE(doc->OpenProdDatabase());
}

// The production database's journal reaches the event log as the PLU database's does: a clearing of the
// totals that a kill cut short is undone at the next open, and the log says so (the scales may have
// deleted the totals the undo brought back).
TEST_F(ProdDatabase, AChangeCutShortIsUndoneAtTheOpenAndLogged)
{
    ASSERT_TRUE(doc->OpenDatabase(dir.File("Shop.pld")));
    WriteWholeFile(ProdPath(), PldImage(354, {{1, 9, "totals"}, {2, 4, "hourly"}}));
    const std::string before = ReadWholeFile(ProdPath());
    {
        // The kill comes after the first file call on ProdPath, so EmptyAllTables fails with the
        // file partly changed, as the check below proves.
        KilledFileSystem killed;
        CBasicProdDatabase prod(killed);
        ASSERT_TRUE(prod.Open(ProdPath(), ProdFileMissing::FailOpen));
        killed.KillAfter(1, ProdPath());
        EXPECT_FALSE(prod.EmptyAllTables());
        killed.Kill();
    }
    ASSERT_NE(ReadWholeFile(ProdPath()), before) << "the kill left part of the change";
    // Clearing the events makes the next open's one event the only one counted.
    frame.m_events.clear();

    // The open puts back the exact bytes from before the clearing, with table 1's record, and logs
    // message 91000 with the path.
    ASSERT_TRUE(doc->OpenProdDatabase());
    EXPECT_EQ(ReadWholeFile(ProdPath()), before);
    EXPECT_EQ(doc->GetProdTable(1)->GetRecordCount(), 1u);
    ASSERT_EQ(frame.m_events.size(), 1u);
    EXPECT_EQ(frame.m_events[0].second, FormatMessage(91000, ProdPath().c_str()));
}

TEST_F(ProdDatabase, TheTablesGetTheirRetentionPeriods)
{
    host.m_switches.retentionDays = {10, 20, 30, 40, 50};
    ASSERT_TRUE(doc->OpenDatabase(dir.File("Shop.pld")));
    ASSERT_TRUE(doc->OpenProdDatabase(ProdFileMissing::CreateEmpty));
    using R = std::tuple<std::uint16_t, std::uint32_t, std::uint8_t>;
    // Hourly, operator, PLU, rewrap and next day days, in the setup's order.
    EXPECT_EQ(recorder->m_retention, (std::vector<R>{{1, 30, 0}, {2, 10, 0}, {3, 20, 0}, {4, 40, 0}, {5, 50, 0},
                                                     {6, 20, 1}, {7, 30, 0}, {8, 30, 0}, {9, 30, 0}}));
}

TEST_F(ProdDatabase, ClearingEmptiesEveryTableAndClosesTheDatabase)
{
    // With no PLU database open, a clearing fails and shows kMsgProdFileError.
    EXPECT_EQ(doc->ClearProdTotals(true).result, kMsgProdFileError);  // no PLU database open
    EXPECT_EQ(Shown(), std::vector<MessageId>{kMsgProdFileError});

    ASSERT_TRUE(doc->OpenDatabase(dir.File("Shop.pld")));
    WriteWholeFile(ProdPath(), PldImage(354, {{1, 9, "totals"}, {6, 2, "more"}, {9, 1, "test"}}));
    // A clearing that succeeds returns 0 and leaves the production database closed. After
    // reopening, each table from 1 to kTableCount is empty.
    EXPECT_EQ(doc->ClearProdTotals(true).result, 0u);
    EXPECT_EQ(doc->GetProdTable(1), nullptr);
    ASSERT_TRUE(doc->OpenProdDatabase());
    for (std::uint16_t table = 1; table <= IProdDatabase::kTableCount; ++table)
        EXPECT_EQ(doc->GetProdTable(table)->GetRecordCount(), 0u) << table;
}

TEST_F(ProdDatabase, TotalsAreRefusedWhileTheProductionDatabaseIsClosed)
{
    // Each received record kind is paired with the production table it should be parsed into.
    const std::pair<std::uint16_t, std::uint16_t> kinds[] = {{14, 1}, {15, 5}, {16, 4}, {17, 2}, {18, 3},
                                                             {19, 6}, {39, 7}, {41, 8}, {42, 9}};
    ASSERT_TRUE(doc->OpenDatabase(dir.File("Shop.pld")));
    CLinkScale& scale = host.AddScale(1, 11);
    const std::uint8_t record[] = {1, 2, 3};
    // While the production database is closed, every kind is refused before any parsing.
    for (const auto& [kind, table] : kinds) EXPECT_FALSE(doc->StoreReceivedRecord(kind, scale, record)) << kind;
    EXPECT_TRUE(recorder->m_parsed.empty());

    ASSERT_TRUE(doc->OpenProdDatabase(ProdFileMissing::CreateEmpty));
    std::vector<std::uint16_t> tables;
    CLinkScale& other = host.AddScale(2, 11);
    // A scale no link holds still has its totals taken, but it is not listed among the loaded
    // items.
    CLinkScale unheld;  // a scale no link holds
    for (const auto& [kind, table] : kinds) {
        EXPECT_TRUE(doc->StoreReceivedRecord(kind, scale, record)) << kind;
        tables.push_back(table);
    }
    EXPECT_TRUE(doc->StoreReceivedRecord(14, other, record));
    EXPECT_TRUE(doc->StoreReceivedRecord(14, unheld, record));
    EXPECT_EQ(recorder->m_parsed.size(), tables.size() + 2);
    // Dropping the two extra records from the other scales leaves the first scale's tables, which
    // must follow the kinds' order.
    recorder->m_parsed.resize(tables.size());
    EXPECT_EQ(recorder->m_parsed, tables);
    // Each held scale that sent totals once, by link and number, in order of first arrival.
    EXPECT_EQ(doc->GetLoadedProdItems(), (ScaleDefs{{1, 11}, {2, 11}}));
}

}  // namespace
}  // namespace varnel::test
