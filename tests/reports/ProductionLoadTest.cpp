// Loading production totals from the scales and clearing them there, end to end: the real document,
// link manager and production database against an ID-ENQ scale (family 0) and a block-protocol scale
// (family 10, or 9 for its meat cut tests) on loopback TCP, each answering the production data kinds
// with totals records.
#include "../app/DocumentFixture.h"
#include "BlockScaleSimulator.h"
#include "LinkWaits.h"
#include "ProdTotalsReplies.h"
#include "RealScaleLine.h"
#include "SimulatedSite.h"
#include "app/AppMessages.h"
#include "app/ProductionCommands.h"
#include "comms/sorrel/SorrelSocketLink.h"
#include "reports/ProdDatabase.h"
#include "reports/ProductionServices.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/FaultWalk.h"
#include "support/StoreFaults.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace varnel::test {
namespace {

constexpr std::uint16_t kIdEnqScale = 11;
constexpr std::uint16_t kBlockScale = 21;

// A PLU-type row as the tests compare it: scale, PLU and the three totals.
struct PluRow {
    std::uint16_t linkId = 0;
    std::uint32_t pluNo = 0;
    std::int32_t quantity = 0;
    std::int32_t weight = 0;
    std::int32_t price = 0;
    bool operator==(const PluRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PluRow& r)
{
    return out << "{scale " << r.linkId << " PLU " << r.pluNo << ": " << r.quantity << ", " << r.weight << ", "
               << r.price << "}";
}

// The clock of the waits between loads: a test's clock that runs an action as the next wait on it begins.
class HookedWaits final : public IClock {
public:
    std::chrono::system_clock::time_point WallNow() const override { return m_clock.WallNow(); }
    std::chrono::steady_clock::time_point MonotonicNow() const override { return m_clock.MonotonicNow(); }
    bool WaitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                   std::chrono::steady_clock::time_point deadline, const std::function<bool()>& ready) const override
    {
        if (m_beforeWait) std::exchange(m_beforeWait, {})();
        return m_clock.WaitUntil(changed, lock, deadline, ready);
    }
    std::chrono::milliseconds DeviceWaitSlice(std::chrono::milliseconds wanted) const override
    {
        return m_clock.DeviceWaitSlice(wanted);
    }
    void MoveWhileWaitedOn(std::chrono::seconds step) { m_clock.MoveWhileWaitedOn(step); }
    void BeforeNextWait(std::function<void()> act) { m_beforeWait = std::move(act); }

private:
    FakeClock m_clock;
    mutable std::function<void()> m_beforeWait;
};

class ProductionLoad : public DocumentTest {
protected:
    void SetUp() override
    {
        doc = std::make_unique<CVrn3Doc>(host, RealFileSystem(), clock,
                                         std::make_unique<CProdDatabase>(ProdSite{frame, frame, clock}, prodFiles));
        frame.m_setup.m_onlineComms = 1;
        frame.m_setup.m_usePing = 0;
        host.GetLinks().Add(idEnq.MakeLink(1, kIdEnqScale, clock, pinger));
        blockSim.Start();
        auto link = std::make_unique<CSorrelSocketLink>(blockClock, RealFileSystem(), pinger);
        link->m_linkId = 2;
        link->m_enabled = true;
        link->m_address = {127, 0, 0, 1};
        link->m_port = blockLine.Port();
        auto scale = std::make_unique<CLinkScale>();
        scale->m_scaleNo = kBlockScale;
        scale->m_enabled = true;
        scale->m_scaleType = 10;
        scale->m_name = "Scale 21";
        link->m_scales.push_back(std::move(scale));
        host.GetLinks().Add(std::move(link));
        waits.MoveWhileWaitedOn(std::chrono::seconds(1));
        ASSERT_TRUE(doc->OpenDatabase(MakeShop()));
        ASSERT_TRUE(WaitUntilIdle(host.GetLinks()));
        doc->SetUi(&statusLine);
    }
    void TearDown() override { (void)host.GetLinks().StopLinks(false); }
    // The PLU database the document opens, whose production file is beside it.
    virtual std::string MakeShop()
    {
        WriteWholeFile(dir.File("Shop.pld"), PldImage(327, {}));
        return dir.File("Shop.pld");
    }

    CLinkScale& IdEnqScale() { return *host.GetLinks().FindScale(kIdEnqScale); }
    CLinkScale& BlockScale() { return *host.GetLinks().FindScale(kBlockScale); }

    void Answer(const ProdTotalsByKind& idEnqTotals, const ProdTotalsByKind& blockTotals)
    {
        AnswerProdTotals(idEnq.Sim(), IdEnqScale(), frame.m_setup, idEnqTotals);
        AnswerProdTotals(blockSim, BlockScale(), frame.m_setup, blockTotals);
    }
    std::uint16_t BlockRequestCode(std::uint16_t kind)
    {
        return sorrel::GetBlockCode(kind, BlockScale(), sorrel::CodeSettings::Of(frame.m_setup));
    }
    // The block scale's messages from `first` on whose code is one of `codes`.
    std::vector<BlockMessage> BlockMessagesWith(const std::set<std::uint16_t>& codes, std::size_t first = 0) const
    {
        std::vector<BlockMessage> found;
        const std::vector<BlockMessage> all = blockSim.Messages();
        for (std::size_t i = first; i < all.size(); ++i)
            if (codes.contains(all[i].code)) found.push_back(all[i]);
        return found;
    }
    std::size_t IdEnqPacketsEqualTo(std::string_view text) const
    {
        const std::vector<Bytes> packets = idEnq.Sim().Packets(1);
        return static_cast<std::size_t>(std::ranges::count(packets, ToBytes(text)));
    }
    // What the production table holds, read through the document's own open and close.
    std::vector<PluRow> PluRows(std::uint16_t tableNo)
    {
        using namespace plu_prod_columns;
        EXPECT_TRUE(doc->OpenProdDatabase());
        const CPluProdTb& table = *static_cast<CProdDatabase&>(doc->GetProdDatabase()).GetPluProdTable(tableNo);
        std::vector<PluRow> rows;
        for (const auto& entry : table.GetIndex()) {
            const auto& row = *table.RowOf(entry.record.get());
            rows.push_back({row.Get(kLinkId), static_cast<std::uint32_t>(row.Get(kPluNo)), row.Get(kQuantity),
                            row.Get(kWeight), row.Get(kPrice)});
        }
        (void)doc->CloseProdDatabase();
        return rows;
    }
    std::size_t RowCount(std::uint16_t tableNo)
    {
        EXPECT_TRUE(doc->OpenProdDatabase());
        const std::size_t count = doc->GetProdTable(tableNo)->GetRecordCount();
        (void)doc->CloseProdDatabase();
        return count;
    }
    void Offer(std::initializer_list<SetupFlag> flags)
    {
        offered.reset();
        for (const SetupFlag flag : flags) offered.set(flag);
    }
    std::chrono::seconds Waited() const
    {
        return std::chrono::duration_cast<std::chrono::seconds>(waits.MonotonicNow().time_since_epoch());
    }

    // The production file's calls, which a test may make fail.
    FaultInjectingFileSystem prodFiles;
    ScriptedPinger pinger;
    mutable SimulatedScale idEnq{Transport::Tcp, &clock};
    FakeClock blockClock;
    TcpScaleLine blockLine{&blockClock};
    mutable BlockScaleSimulator blockSim{blockLine, sorrel::Form::Long};
    HookedWaits waits;
    RecordingStatusLine statusLine;
    SetupFlags offered;
    CProductionServices services{{host.GetLinks(), [this] { return offered; }, waits, frame, {}}};
};

constexpr const char* kIdEnqPlu123 = "170001230000020000050000000599";  // PLU 123: 2, 500 g, 599
constexpr const char* kIdEnqHour8 = "170800000200000500000005990000";

TEST_F(ProductionLoad, EveryOfferedKindIsReadAndKeptThenEachScaleIsToldToDeleteWhatItSent)
{
    Offer({SetupFlagHourlyProduction, SetupFlagOperatorProduction, SetupFlagOperatorOverrideProduction,
           SetupFlagRewrapProduction, SetupFlagNextDayProduction, SetupFlagBatchProduction});
    Answer({{14, {kIdEnqPlu123}}, {17, {kIdEnqHour8}}, {18, {}}},
           {{14, {"25,1,100,250,", "123,3,0,900,"}},
            {17, {"8,2,500,599"}},
            {18, {"7,2,500,599"}},
            {19, {"7,2,500,599,11,22,33,44"}},
            {39, {"25,4,0,1000,"}}});

    EXPECT_EQ(LoadAndDeleteProduction(*doc, services, nullptr), 0u);
    EXPECT_TRUE(Shown().empty());
    // The eight totals records of every kind, from both scales.
    EXPECT_EQ(statusLine.m_texts, std::vector<std::string>{"Production data received: 8 record(s) from 2 scale(s)"});
    EXPECT_FALSE(doc->GetProdDatabase().IsOpen());
    // Six loads after the PLU totals, each 500 ms after the one before.
    EXPECT_EQ(Waited(), std::chrono::seconds(6));

    EXPECT_EQ(PluRows(CProdDatabase::kPluProduction), (std::vector<PluRow>{{kBlockScale, 25, 1, 100, 250},
                                                                          {kIdEnqScale, 123, 2, 500, 599},
                                                                          {kBlockScale, 123, 3, 0, 900}}));
    EXPECT_EQ(PluRows(CProdDatabase::kBatchProd).size(), 1u);
    EXPECT_EQ(RowCount(CProdDatabase::kHourlyProduction), 2u);
    EXPECT_EQ(RowCount(CProdDatabase::kOpProduction), 1u);
    EXPECT_EQ(RowCount(CProdDatabase::kOpOverride), 1u);
    EXPECT_EQ(RowCount(CProdDatabase::kRewrapProd), 0u);
    EXPECT_TRUE(std::ranges::is_permutation(doc->GetLoadedProdItems(), ScaleDefs{{1, kIdEnqScale}, {2, kBlockScale}}));

    // The family-0 scale hears its clear; the family-10 scale, once every kind was read and stored,
    // the delete of each kind it answered that it deletes (none for operator overrides).
    EXPECT_EQ(IdEnqPacketsEqualTo("17"), 1u);
    std::vector<std::uint16_t> codes;
    for (const BlockMessage& message : blockSim.Messages()) codes.push_back(message.code);
    EXPECT_EQ(codes, (std::vector<std::uint16_t>{2031, 2032, 2037, 2033, 2041, 31, 32, 33, 41}));

    // A setup that keeps the totals keeps them on the block scale whoever asks for the clear.
    frame.m_setup.m_keepProductionAfterLoad = 1;
    EXPECT_EQ(services.ClearScaleTotals(*doc, {}, ProdClear::AfterLoad), 0u);
    EXPECT_EQ(blockSim.Messages().size(), codes.size());
}

TEST_F(ProductionLoad, WithEveryOptionalKindOffOnlyPluTotalsLoadAndTheClearStillNamesTypesOneToFour)
{
    Answer({{14, {kIdEnqPlu123}}}, {{14, {"25,1,100,250,"}}, {17, {"8,2,500,599"}}});
    EXPECT_EQ(LoadAndDeleteProduction(*doc, services, nullptr), 0u);
    EXPECT_EQ(Waited(), std::chrono::seconds(0));
    EXPECT_TRUE(BlockMessagesWith({BlockRequestCode(17)}).empty());
    EXPECT_EQ(PluRows(CProdDatabase::kPluProduction).size(), 2u);
    EXPECT_EQ(RowCount(CProdDatabase::kHourlyProduction), 0u);
    EXPECT_EQ(IdEnqPacketsEqualTo("17"), 1u);

    // Asked by the user, every scale hears the clear of each type its family clears.
    const std::size_t before = blockSim.Messages().size();
    prompt.QueueAnswer(MessageAnswer::Ok);
    EXPECT_EQ(DeleteScaleProduction(*doc, services, nullptr, host.GetLinks()), 0u);
    const std::vector<BlockMessage> clears = BlockMessagesWith({31, 32, 33, 41}, before);
    ASSERT_EQ(clears.size(), 4u);
    const std::uint16_t files[] = {31, 32, 33, 41};
    for (std::size_t i = 0; i < clears.size(); ++i) {
        EXPECT_EQ(clears[i].code, files[i]);
        const Bytes header{0x00, static_cast<std::uint8_t>(files[i] / 10 * 16 + files[i] % 10), 0, 0, 0, 0, 0x00, 0x02};
        Bytes record = header;
        record.push_back('0');
        record.push_back(',');
        EXPECT_EQ(clears[i].payload, record) << files[i];
    }
    EXPECT_EQ(IdEnqPacketsEqualTo("17"), 2u);
}

TEST_F(ProductionLoad, AScaleThatDropsTheLineMidLoadLeavesWhatArrivedStoredAndNoScaleCleared)
{
    Offer({SetupFlagHourlyProduction});
    // A short and a malformed record among the PLU totals are dropped and logged; the rest is kept.
    Answer({{14, {kIdEnqPlu123, "17000123X000020000050000000599"}}, {17, {kIdEnqHour8}}},
           {{14, {"25,1,100,250,", "26,1"}}, {17, {"8,2,500,599"}}});
    const std::uint16_t hourlyRequest = BlockRequestCode(17);
    blockSim.SetScript([hourlyRequest](const BlockMessage& message, std::size_t) -> std::optional<BlockAnswer> {
        if (message.code == hourlyRequest) return BlockAnswer::Of(BlockAnswer::Kind::Drop);
        return std::nullopt;
    });
    frame.m_events.clear();

    const MessageId result = LoadAndDeleteProduction(*doc, services, nullptr);
    EXPECT_NE(result, 0u);
    EXPECT_EQ(Shown(), std::vector<MessageId>{result});
    // The five that arrived, the two that did not read among them.
    EXPECT_EQ(statusLine.m_texts, std::vector<std::string>{"Production data received: 5 record(s) from 2 scale(s)"});
    EXPECT_FALSE(doc->GetProdDatabase().IsOpen());
    std::vector<std::uint32_t> plus;
    for (const PluRow& row : PluRows(CProdDatabase::kPluProduction)) plus.push_back(row.pluNo);
    EXPECT_EQ(plus, (std::vector<std::uint32_t>{25, 123}));
    EXPECT_EQ(RowCount(CProdDatabase::kHourlyProduction), 1u);  // the ID-ENQ scale's hour
    std::size_t dropped = 0;
    for (const auto& [kind, text] : frame.m_events) dropped += text.find("dropped") != std::string::npos ? 1 : 0;
    EXPECT_EQ(dropped, 2u);
    EXPECT_EQ(IdEnqPacketsEqualTo("17"), 0u);
}

// The scales delete their totals only once the PC has stored them: where the production file refuses
// the PLU totals, or the hourly totals after the PLU totals were stored, the load fails with 61298 and
// every scale keeps every totals; what was stored stays.
TEST_F(ProductionLoad, TotalsThePcCouldNotStoreStayOnEveryScale)
{
    Offer({SetupFlagHourlyProduction});
    Answer({{14, {kIdEnqPlu123}}, {17, {kIdEnqHour8}}}, {{14, {"25,1,100,250,"}}, {17, {"8,2,500,599"}}});
    // An empty production file, and the calls that open it, which the load makes first.
    const auto emptyProdFile = [&] {
        std::filesystem::remove(dir.File("ShopProd.pld"));
        prodFiles.FailAt(0);
        EXPECT_TRUE(doc->OpenProdDatabase(ProdFileMissing::CreateEmpty));
        (void)doc->CloseProdDatabase();
        prodFiles.FailAt(0);
        EXPECT_TRUE(doc->OpenProdDatabase());
        const std::uint64_t calls = prodFiles.Calls();
        (void)doc->CloseProdDatabase();
        return calls;
    };
    const struct {
        const char* refused;
        std::function<void()> arm;
        std::size_t pluRows;
        std::size_t hourlyRows;
    } cases[] = {
        {"the PLU totals", [&] { prodFiles.FailAt(emptyProdFile() + 1); }, 0, 2},
        // The first call of the hourly totals' store, which follows the wait before their load.
        {"the hourly totals",
         [&] {
             (void)emptyProdFile();
             waits.BeforeNextWait([&] { prodFiles.FailAt(1); });
         },
         2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        prompt.m_ids.clear();
        const std::size_t before = blockSim.Messages().size();
        c.arm();
        EXPECT_EQ(LoadAndDeleteProduction(*doc, services, nullptr), kMsgFileNotSaved);
        EXPECT_TRUE(prodFiles.Fired());
        prodFiles.FailAt(0);
        EXPECT_EQ(Shown(), std::vector<MessageId>{kMsgFileNotSaved});
        // Both scales were read; neither was told to delete a thing.
        EXPECT_EQ(BlockMessagesWith({BlockRequestCode(14), BlockRequestCode(17)}, before).size(), 2u);
        EXPECT_TRUE(BlockMessagesWith({31, 32}, before).empty());
        EXPECT_EQ(IdEnqPacketsEqualTo("17"), 0u);
        EXPECT_EQ(PluRows(CProdDatabase::kPluProduction).size(), c.pluRows);
        EXPECT_EQ(RowCount(CProdDatabase::kHourlyProduction), c.hourlyRows);
    }
}

// The status line counts the scales that answered the load: one that had no totals is among them, one
// that did not answer, or failed, is not.
TEST_F(ProductionLoad, TheStatusLineCountsEveryScaleThatAnsweredTheLoadThoseWithoutTotalsToo)
{
    // The department's one scale answers that it has no totals.
    Answer({{14, {}}}, {{14, {"25,1,100,250,"}}});
    CMasterScale deli;
    deli.m_name = "Deli";
    deli.m_scales.push_back(std::make_unique<CScaleDef>(1, kIdEnqScale));
    EXPECT_EQ(LoadAndDeleteProduction(*doc, services, &deli), 0u);
    EXPECT_EQ(statusLine.m_texts, std::vector<std::string>{"Production data received: 0 record(s) from 1 scale(s)"});

    // Every scale: the one without totals and the one that sends its record.
    statusLine.m_texts.clear();
    EXPECT_EQ(LoadAndDeleteProduction(*doc, services, nullptr), 0u);
    EXPECT_EQ(statusLine.m_texts, std::vector<std::string>{"Production data received: 1 record(s) from 2 scale(s)"});

    // The block scale drops the line at the request instead: only the scale without totals answered.
    statusLine.m_texts.clear();
    const std::uint16_t pluRequest = BlockRequestCode(14);
    blockSim.SetScript([pluRequest](const BlockMessage& message, std::size_t) -> std::optional<BlockAnswer> {
        if (message.code == pluRequest) return BlockAnswer::Of(BlockAnswer::Kind::Drop);
        return std::nullopt;
    });
    const MessageId result = LoadAndDeleteProduction(*doc, services, nullptr);
    EXPECT_NE(result, 0u);
    EXPECT_EQ(Shown(), std::vector<MessageId>{result});
    EXPECT_EQ(statusLine.m_texts, std::vector<std::string>{"Production data received: 0 record(s) from 1 scale(s)"});
}

// Family-9 scales keep their meat cut tests: the buy items are read first, the sales only when a
// test was bought, the buy rows are dated by their tests' sales, and the new tests are written to
// the host's two files in the folder given.
TEST_F(ProductionLoad, AMeatCutTestIsReadFromAFamilyNineScaleDatedByItsSaleAndWrittenForTheHost)
{
    Offer({SetupFlagProductionOption});
    BlockScale().m_scaleType = 9;
    BlockScale().m_storeNumber = 12;
    frame.m_linkScales.push_back(BlockScale());  // the site's scales, as the main frame lists them
    frame.AddFieldDef(FieldDefMap::Production, 1615).m_print = 1;  // the cost is printed
    const std::uint16_t buyRequest = BlockRequestCode(41);
    const std::uint16_t sellRequest = BlockRequestCode(42);
    ASSERT_NE(buyRequest, 0u);
    ASSERT_NE(sellRequest, 0u);
    const std::string buyFile = dir.File("MeatCutBuyItem.txt");
    const std::string sellFile = dir.File("MeatCutSellItem.txt");

    // Nothing bought: the sales are not asked for and no file is written.
    Answer({}, {{41, {}}, {42, {"501,1201,1,0,0,1,1,1490,0,0,0,1,2000,2980,0,20240305,1200,2"}}});
    EXPECT_EQ(services.LoadMeatTestData(*doc, dir.Path() + "/"), 0u);
    EXPECT_EQ(BlockMessagesWith({buyRequest}).size(), 1u);
    EXPECT_TRUE(BlockMessagesWith({sellRequest}).empty());
    EXPECT_FALSE(std::filesystem::exists(buyFile));
    EXPECT_FALSE(doc->GetProdDatabase().IsOpen());

    // Test 2: operator 6 bought PLU 123 from vendor 45, 5 g at 4; one sale from it on 5 March.
    Answer({}, {{41, {"2,6,45,123,4,5"}}, {42, {"501,1201,1,0,0,1,1,1490,0,0,0,1,2000,2980,0,20240305,1200,2"}}});
    EXPECT_EQ(services.LoadMeatTestData(*doc, dir.Path() + "/"), 0u);
    EXPECT_EQ(BlockMessagesWith({sellRequest}).size(), 1u);
    EXPECT_FALSE(doc->GetProdDatabase().IsOpen());
    ASSERT_TRUE(doc->OpenProdDatabase());
    auto& database = static_cast<CProdDatabase&>(doc->GetProdDatabase());
    ASSERT_NE(database.GetTestBuyTable()->GetLastRow(), nullptr);
    EXPECT_EQ(database.GetTestBuyTable()->GetLastRow()->Get(test_buy_columns::kDate),
              PartsToOleDate({2024, 3, 5, 12, 0, 0}).value());
    EXPECT_EQ(database.GetTestBuyTable()->GetLastRow()->Get(test_buy_columns::kLinkId), kBlockScale);
    EXPECT_EQ(database.GetTestSellTable()->GetRecordCount(), 1u);
    (void)doc->CloseProdDatabase();
    // Store 12, test 2, the sale's day, PLU 123, vendor 45, operator 6, cost 4, weight 5 and the
    // price per weight, 800; the sale's PLU 1201, weight 2000, 1490 a unit and 2980.
    EXPECT_EQ(ReadWholeFile(buyFile), "000120220240305000123000450600000004000005000800\r\n");
    EXPECT_EQ(ReadWholeFile(sellFile), "00012022024030500120100000020000014900000002980\r\n");
}

// A family-9 scale of the Taiwanese market deletes its tests too, once both kinds are stored.
TEST_F(ProductionLoad, MeatCutTestsAreDeletedOnTheScaleAfterBothKindsWereStored)
{
    Offer({SetupFlagProductionOption});
    frame.m_setup.m_market = MarketTaiwan;
    BlockScale().m_scaleType = 9;
    Answer({}, {{41, {"2,6,45,123,4,5"}}, {42, {"501,1201,1,0,0,1,1,1490,0,0,0,1,2000,2980,0,20240305,1200,2"}}});
    EXPECT_EQ(services.LoadMeatTestData(*doc, {}), 0u);
    std::vector<std::uint16_t> codes;
    for (const BlockMessage& message : blockSim.Messages()) codes.push_back(message.code);
    EXPECT_EQ(codes, (std::vector<std::uint16_t>{BlockRequestCode(41), BlockRequestCode(42), 48, 42}));
}

// The host's files are the run's work too: a folder where they cannot be written, or a test too wide for
// them, fails the load; the tests that arrived stay stored all the same.
TEST_F(ProductionLoad, AMeatCutTestThatTheHostsFilesDoNotTakeFailsTheLoad)
{
    Offer({SetupFlagProductionOption});
    BlockScale().m_scaleType = 9;
    BlockScale().m_storeNumber = 12;
    frame.m_linkScales.push_back(BlockScale());
    const struct {
        const char* bought;  // test, operator, vendor, PLU, cost, weight
        const char* sold;
        std::string folder;
        MessageId result;
    } cases[] = {
        {"2,6,45,123,4,5", "501,1201,1,0,0,1,1,1490,0,0,0,1,2000,2980,0,20240305,1200,2", dir.File("gone") + "/",
         61216},
        {"3,6,123456,123,4,5", "501,1201,1,0,0,1,1,1490,0,0,0,1,2000,2980,0,20240305,1200,3", dir.Path() + "/", 61333},
    };
    for (const auto& c : cases) {
        Answer({}, {{41, {c.bought}}, {42, {c.sold}}});
        EXPECT_EQ(services.LoadMeatTestData(*doc, c.folder), c.result) << c.bought;
        ASSERT_TRUE(doc->OpenProdDatabase());
        auto& database = static_cast<CProdDatabase&>(doc->GetProdDatabase());
        ASSERT_NE(database.GetTestBuyTable()->GetLastRow(), nullptr);
        EXPECT_EQ(database.GetTestBuyTable()->GetLastRow()->Get(test_buy_columns::kTestNo), c.bought[0] - '0');
        (void)doc->CloseProdDatabase();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("gone")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("MeatCutBuyItem.txt")));  // written, without test 3
}

// The loads run with each file call of the production file failing in turn, once and from then on, on
// both kinds of store: each table the load fills is, as the next open finds it, as it was or as the
// clean load left it; the scales hear the delete of their totals exactly when the load answers that it
// kept them all, and a load that did not is told.
class ProductionLoadFaultLoop : public ProductionLoad, public ::testing::WithParamInterface<StoreKind> {
protected:
    std::string MakeShop() override
    {
        const std::string path = dir.File(std::string("Shop.") + ExtensionOf(GetParam()));
        CPluDatabase created;
        created.CreateAllTables();
        EXPECT_TRUE(created.Create(path));
        return path;
    }
    void TearDown() override
    {
        ProductionLoad::TearDown();
        // Closed before the failing file system it goes through.
        (void)doc->CloseProdDatabase();
    }

    // What one load left.
    struct Run {
        MessageId result = 0;
        bool fired = false;
        std::vector<std::size_t> rows;  // of each table, as the next open finds the file
        bool deletesSent = false;
        std::vector<MessageId> shown;
    };
    // `load` with the production file, empty at first, failing at its `call`-th file call (none for 0);
    // the scales' messages that delete totals are `deletes` (block codes) and the ID-ENQ clear.
    Run LoadFailing(std::uint64_t call, bool persistent, const std::function<MessageId()>& load,
                    std::initializer_list<std::uint16_t> tables, const std::set<std::uint16_t>& deletes)
    {
        (void)doc->CloseProdDatabase();
        for (const char* extension : {"pld", "mdb"}) std::filesystem::remove(dir.File(std::string("ShopProd.") + extension));
        EXPECT_TRUE(doc->OpenProdDatabase(ProdFileMissing::CreateEmpty));
        (void)doc->CloseProdDatabase();
        prompt.m_ids.clear();
        const std::size_t blockBefore = blockSim.Messages().size();
        const std::size_t clearsBefore = IdEnqPacketsEqualTo("17");
        Run run;
        faults.FailAt(call, persistent);
        run.result = load();
        run.fired = faults.Fired();
        faults.FailAt(0);
        run.shown = Shown();
        run.deletesSent = !BlockMessagesWith(deletes, blockBefore).empty() || IdEnqPacketsEqualTo("17") > clearsBefore;
        for (const std::uint16_t table : tables) run.rows.push_back(RowCount(table));
        return run;
    }
    void ExpectEveryFaultKeepsOrTells(const std::function<MessageId()>& load, std::initializer_list<std::uint16_t> tables,
                                      const std::set<std::uint16_t>& deletes)
    {
        const Run clean = LoadFailing(0, false, load, tables, deletes);
        ASSERT_EQ(clean.result, 0u);
        ASSERT_TRUE(clean.deletesSent);
        WalkEveryFailingCall([&](std::uint64_t call, bool persistent) {
            const Run run = LoadFailing(call, persistent, load, tables, deletes);
            for (std::size_t i = 0; i < run.rows.size(); ++i)
                EXPECT_TRUE(run.rows[i] == 0 || run.rows[i] == clean.rows[i]) << "table " << *(tables.begin() + i);
            if (run.result == 0) {
                EXPECT_EQ(run.rows, clean.rows) << "a load answered kept";
                EXPECT_TRUE(run.shown.empty());
            } else {
                EXPECT_FALSE(run.shown.empty());
                if (!run.shown.empty()) EXPECT_EQ(run.shown.back(), run.result) << "a load not kept is told";
            }
            EXPECT_EQ(run.deletesSent, run.result == 0) << "the scales delete their totals only once they are kept";
            return run.fired;
        });
    }

    StoreFaults faults{prodFiles, GetParam()};
};

// The load asks the block scale alone, as a department of that scale does: the loop's cost is its runs.
TEST_P(ProductionLoadFaultLoop, TheBlockScalesPluTotalsThenItsHourlyTotals)
{
    CMasterScale department;
    department.m_scales.push_back(std::make_unique<CScaleDef>(2, kBlockScale));
    Offer({SetupFlagHourlyProduction});
    Answer({}, {{14, {"25,1,100,250,", "123,3,0,900,"}}, {17, {"8,2,500,599"}}});
    ExpectEveryFaultKeepsOrTells([&] { return LoadAndDeleteProduction(*doc, services, &department); },
                                 {CProdDatabase::kPluProduction, CProdDatabase::kHourlyProduction}, {31, 32, 33, 41});
}

TEST_P(ProductionLoadFaultLoop, TheMeatCutTestsOfAFamilyNineScale)
{
    Offer({SetupFlagProductionOption});
    frame.m_setup.m_market = MarketTaiwan;  // whose scales delete their tests once both kinds are stored
    BlockScale().m_scaleType = 9;
    Answer({}, {{41, {"2,6,45,123,4,5"}}, {42, {"501,1201,1,0,0,1,1,1490,0,0,0,1,2000,2980,0,20240305,1200,2"}}});
    ExpectEveryFaultKeepsOrTells([&] { return LoadMeatTest(*doc, services); },
                                 {CProdDatabase::kTestBuy, CProdDatabase::kTestSell}, {48});
}

// The production file is opened alone whatever the PLU database's mode: an ".mdb" shared adds nothing.
INSTANTIATE_TEST_SUITE_P(Stores, ProductionLoadFaultLoop, ::testing::Values(StoreKind::Pld, StoreKind::Mdb));

}  // namespace
}  // namespace varnel::test
