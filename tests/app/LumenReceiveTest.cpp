// A Lumen receive through its command into the real document, from a Lumen scale simulated on a
// pseudo-terminal behind the serial link: a record the store refuses ends the transfer with the
// store's words; a record no table takes is passed over and the transfer goes on; the records are one
// batch of the database, committed however the transfer ends, which other work on the window's thread
// meanwhile does not join.
#include "DocumentFixture.h"
#include "LumenScaleSimulator.h"
#include "PluReceiveFaultWalk.h"
#include "RealScaleLine.h"
#include "ScriptedLumenUi.h"
#include "app/LumenCommands.h"
#include "comms/lumen/LumenRs232Link.h"
#include "db/plu/PluDefTb.h"
#include "db/store/StoreTransaction.h"
#include "golden/PluGolden.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/OtherProgram.h"
#include "support/StoreFaults.h"

#include <array>
#include <filesystem>
#include <memory>
#include <utility>

namespace varnel::test {
namespace {

constexpr std::uint16_t kLumenXt = 6;
constexpr MessageId kMsgNotStored = 61448;

class LumenReceive : public DocumentTest {
protected:
    void SetUp() override
    {
        AddGoldenFieldDefs(frame);
        doc = std::make_unique<CVrn3Doc>(host, fs, clock);
        m_shop = MakeShop();
        ASSERT_TRUE(doc->OpenDatabase(m_shop));
        doc->GetPluTable()->SetCompanionData(&TheGoldenCompanions());
        for (const std::uint32_t plu : {2, 3}) SavePlu(plu, "Scale's item " + std::to_string(plu));
        // What the scale holds: the PLUs as the database has them now, which then changes.
        CLinkScaleSettings scale;
        scale.m_scaleType = kLumenXt;
        doc->BeginLumenTransfer({CPluDefTb::kTableNo}, scale);
        for (Bytes& record : scaleRecords) {
            std::array<std::uint8_t, CLumenLink::kBufferSize> buffer{};
            std::uint32_t kind = 0;
            std::uint32_t length = 0;
            ASSERT_TRUE(doc->GetNextLumenRecord(kind, buffer, length));
            record.assign(buffer.begin(), buffer.begin() + length);
        }
        for (const std::uint32_t plu : {2, 3}) SavePlu(plu, "PC's item " + std::to_string(plu));
        link.m_port = line->PortName();
    }
    // The database closes before the file system it goes through.
    void TearDown() override { doc.reset(); }
    // The database file the document opens.
    virtual std::string MakeShop() { return dir.File("Shop.pld"); }

    void SavePlu(std::uint32_t plu, const std::string& description) { ASSERT_TRUE(SavedPlu(plu, description)); }
    bool SavedPlu(std::uint32_t plu, const std::string& description)
    {
        CPluDefRec row;
        doc->GetPluTable()->InitNewPlu(plu, row);
        row.SetDesc(description, doc->GetPluTable()->GetRoles().Text().chars);
        return doc->SavePluRecord(row, plu, doc->GetPluTable()->GetRecord(plu) == nullptr);
    }
    std::string Description(std::uint32_t plu) const
    {
        const auto* row = dynamic_cast<const CPluDefRec*>(doc->GetPluTable()->GetRecord(plu));
        return row != nullptr ? std::string(row->GetDesc()) : std::string();
    }
    MessageId Receive(const std::vector<LumenRecord>& batch)
    {
        // A pseudo-terminal carries one transfer: each receive after the first has a scale line of its own.
        if (std::exchange(m_lineUsed, true)) {
            sim.reset();
            line = std::make_unique<PtyScaleLine>(&clock);
            sim = std::make_unique<LumenScaleSimulator>(*line);
            link.m_port = line->PortName();
        }
        sim->SetBatch(batch);
        sim->Start();
        LumenCommandSite site;
        site.link = &link;
        site.ui = &ui;
        site.links = &host.GetLinks();
        return ReceiveFromLumen(*doc, kLumenXt, site);
    }

    // As a fresh open of the file finds it.
    std::string DescriptionInFile(std::uint32_t plu)
    {
        CVrn3Doc reader(host, RealFileSystem(), clock);
        EXPECT_TRUE(reader.OpenDatabaseFile(CopyAsLeft(m_shop)));
        const auto* row = dynamic_cast<const CPluDefRec*>(reader.GetPluTable()->GetRecord(plu));
        return row != nullptr ? std::string(row->GetDesc()) : std::string();
    }

    FaultInjectingFileSystem fs;  // the database's, counting its syncs
    std::array<Bytes, 2> scaleRecords;  // PLUs 2 and 3
    std::unique_ptr<PtyScaleLine> line = std::make_unique<PtyScaleLine>(&clock);
    std::unique_ptr<LumenScaleSimulator> sim = std::make_unique<LumenScaleSimulator>(*line);
    CLumenRs232Link link{clock, RealFileSystem()};
    ScriptedLumenUi ui;

private:
    std::string m_shop;
    bool m_lineUsed = false;
};

TEST_F(LumenReceive, ARecordTheStoreRefusesEndsTheReceiveWithTheStoresWords)
{
    // Another program put a copy of the file in its place: the store refuses every write.
    ReplaceByRename(dir.File("Shop.pld"), ReadWholeFile(dir.File("Shop.pld")));
    EXPECT_EQ(Receive({{'I', scaleRecords[0]}, {'I', scaleRecords[1]}}), kMsgNotStored);
    // After the question and the store's own notice of the file replaced, the end of the receive.
    ASSERT_EQ(Shown().back(), kMsgNotStored);
    EXPECT_EQ(std::ranges::count(Shown(), kMsgNotStored), 1);
    EXPECT_FALSE(doc->GetDatabase().GetLastErrorText().empty());
    EXPECT_NE(prompt.m_texts.back().find(doc->GetDatabase().GetLastErrorText()), std::string::npos);
    EXPECT_EQ(Description(2), "PC's item 2");
    EXPECT_EQ(Description(3), "PC's item 3");
}

TEST_F(LumenReceive, ARecordNoTableTakesIsPassedOver)
{
    // Too short to hold a PLU number.
    EXPECT_EQ(Receive({{'I', {0x01}}, {'I', scaleRecords[1]}}), 0u);
    EXPECT_EQ(Shown(), std::vector<MessageId>{kMsgAskLumenReceive});
    EXPECT_EQ(Description(2), "PC's item 2");
    EXPECT_EQ(Description(3), "Scale's item 3");
}

// However many records come, the receive is one commit of a few syncs, not three for each.
TEST_F(LumenReceive, TheRecordsAreOneCommit)
{
    std::vector<LumenRecord> batch;
    for (int i = 0; i < 20; ++i) batch.push_back({'I', scaleRecords[static_cast<std::size_t>(i % 2)]});
    const std::uint64_t before = fs.Syncs();
    EXPECT_EQ(Receive(batch), 0u);
    EXPECT_LE(fs.Syncs() - before, 8u);
    for (const std::uint32_t plu : {2, 3}) {
        EXPECT_EQ(Description(plu), "Scale's item " + std::to_string(plu));
        EXPECT_EQ(DescriptionInFile(plu), Description(plu));
    }
}

// A line that garbles every frame after PLU 2's ends the transfer, and what came before is kept.
TEST_F(LumenReceive, ATransferCutShortKeepsWhatCame)
{
    sim->SetFaults([](LumenScaleFaults& faults) { faults.badCheck = [](std::size_t frame) { return frame >= 2; }; });
    EXPECT_NE(Receive({{'I', scaleRecords[0]}, {'I', scaleRecords[1]}}), 0u);
    EXPECT_EQ(Description(2), "Scale's item 2");
    EXPECT_EQ(DescriptionInFile(2), "Scale's item 2");
    EXPECT_EQ(Description(3), "PC's item 3");
    EXPECT_EQ(DescriptionInFile(3), "PC's item 3");
}

// While the transfer runs its dialog pumps the window's events, and other work may change the database
// on the window's thread between two records, as the scheduler's timer does: a PLU saved, and an
// operation that fails. Neither joins the receive's batch: the save is in the file when it returns,
// after the records that came before it, and the failure undoes its own change only, not the
// receive's records.
TEST_F(LumenReceive, OtherWorkBetweenTwoRecordsIsNotPartOfTheBatch)
{
    bool between = false;
    ui.onePostAtATime = true;
    ui.beforePosts = [&](LumenProgressForm&) {
        if (between || Description(2) != "Scale's item 2") return true;
        between = true;
        SavePlu(7, "Saved meanwhile");
        EXPECT_EQ(DescriptionInFile(7), "Saved meanwhile");
        EXPECT_EQ(DescriptionInFile(2), "Scale's item 2");
        StoreTransaction failing(doc->GetDatabase());
        SavePlu(8, "Rolled back");
        return true;
    };
    EXPECT_EQ(Receive({{'I', scaleRecords[0]}, {'I', scaleRecords[1]}}), 0u);
    ASSERT_TRUE(between);
    EXPECT_EQ(Shown(), std::vector<MessageId>{kMsgAskLumenReceive});
    for (const std::uint32_t plu : {2, 3}) {
        EXPECT_EQ(Description(plu), "Scale's item " + std::to_string(plu));
        EXPECT_EQ(DescriptionInFile(plu), Description(plu));
    }
    EXPECT_EQ(Description(7), "Saved meanwhile");
    EXPECT_EQ(DescriptionInFile(8), "");
    EXPECT_EQ(Description(8), "");
}

// The receive's fault loop (PluReceiveFaultWalk.h), on every kind of store.
class LumenReceiveFaultLoop : public LumenReceive, public ::testing::WithParamInterface<StoreKind> {
protected:
    std::string MakeShop() override
    {
        host.m_switches.multiUser = IsShared(GetParam());
        frame.m_setup.m_posUpdateFileOutput = 1;
        frame.m_posUpdateFile = dir.File("posupdate.txt");
        return dir.File(std::string("Shop.") + ExtensionOf(GetParam()));
    }

    StoreFaults faults{fs, GetParam()};
};

TEST_P(LumenReceiveFaultLoop, EveryFailingCallLeavesEachPluAsItWasOrAsSentAndOneNotKeptIsTold)
{
    ASSERT_EQ(doc->GetDatabase().IsShared(), IsShared(GetParam()));
    const std::string posFile = dir.File("posupdate.txt");
    const auto putBack = [&] { return SavedPlu(2, "PC's item 2") && SavedPlu(3, "PC's item 3"); };
    const auto receive = [&](std::uint64_t call, bool persistent) {
        // A store that gave up on a change it could not undo writes nothing more until it is opened again.
        if (!doc->IsDatabaseOpen() || !putBack()) {
            doc->CloseDatabase();
            EXPECT_TRUE(doc->OpenDatabase(MakeShop()));
            EXPECT_TRUE(putBack());
        }
        std::filesystem::remove(posFile);
        prompt.m_ids.clear();
        faults.FailAt(call, persistent);
        const MessageId result = Receive({{'I', scaleRecords[0]}, {'I', scaleRecords[1]}});
        PluReceiveRun run;
        run.fired = faults.Fired();
        faults.FailAt(0);
        run.closed = !doc->IsDatabaseOpen();
        for (const std::uint32_t plu : {2U, 3U}) {
            if (!run.closed) run.held[plu] = Description(plu);
            run.inFile[plu] = DescriptionInFile(plu);
        }
        if (std::filesystem::exists(posFile)) run.posUpdates = ReadWholeFile(posFile);
        run.told = result == kMsgNotStored && !Shown().empty() && Shown().back() == kMsgNotStored;
        return run;
    };
    ExpectEachPluAsItWasOrAsSent(receive, {{2, "PC's item 2"}, {3, "PC's item 3"}},
                                 {{2, "Scale's item 2"}, {3, "Scale's item 3"}});
}

INSTANTIATE_TEST_SUITE_P(Stores, LumenReceiveFaultLoop, ::testing::ValuesIn(kEveryStoreKind));

}  // namespace
}  // namespace varnel::test
