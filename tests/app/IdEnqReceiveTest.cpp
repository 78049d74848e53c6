// A receive of PLUs from an ID-ENQ scale on loopback TCP through the Communication Center into the
// real document: a record the store refuses ends the receive, and the message says why in the store's
// own words.
#include "AutomationSite.h"
#include "FrameSiteFixture.h"
#include "LinkWaits.h"
#include "PluReceiveFaultWalk.h"
#include "ScriptedCommsDialogs.h"
#include "SimulatedSite.h"
#include "app/CommsCommands.h"
#include "comms/center/ScaleCommsForm.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/store/StoreTransaction.h"
#include "support/FaultyDatabaseFile.h"
#include "support/OtherProgram.h"
#include "support/ReopenedCopy.h"
#include "support/StoreFaults.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <numeric>
#include <thread>
#include <vector>

namespace varnel::test {
namespace {

constexpr std::uint16_t kPluTable = 2;
constexpr MessageId kMsgNotStored = 61448;

class IdEnqReceiveTest : public FrameSiteTest {
protected:
    void SetUp() override { OpenShop(File("Shop.pld"), {2, 3}); }
    void TearDown() override { (void)frame.Links().StopLinks(false); }

    // A database at `path` holding `plus`, each at 100 times its number, open in the document; the scale
    // answers a PLU request with what it was sent: those PLUs as the database has them now.
    void OpenShop(const std::string& path, const std::vector<std::uint32_t>& plus)
    {
        // "Scale Comms" as the scheduler runs it, to its end.
        dialogs.scaleComms = [](ScaleCommsForm& form) {
            form.RunUnseen();
            return true;
        };
        AddPluFieldDefs(frame);
        frame.GeneralSetup().m_onlineComms = 1;
        frame.GeneralSetup().m_usePing = 0;
        frame.Links().Add(scale.MakeLink(1, 11, linkClock, pinger));
        MakePluDatabase(path, plus, clock);
        ASSERT_TRUE(document->OpenDatabase(path));
        ASSERT_TRUE(WaitUntilIdle(frame.Links()));
        frame.GetRun().options.mode = RunMode::Scheduler;
        ASSERT_EQ(document->SendDataNow(IDocument::kDataType, false,
                                        {CSendDataLog(SendRecords, kPluTable, 1, plus.back())}, nullptr),
                  0u);
        frame.GetRun().options.mode = RunMode::Normal;
        ASSERT_EQ(scale.Sim().Packets(1).size(), plus.size());
        scale.Sim().SetReply(ToBytes("50000000"), scale.Sim().Packets(1));
    }

    // "Receive" of the PLUs of scale 11 in the Communication Center, run to its end.
    void ReceivePlus()
    {
        dialogs.commCenter = [](CommCenterForm& form) {
            for (std::size_t i = 0; i < form.GetKindChoices().size(); ++i)
                if (form.GetKindChoices()[i].kind == kPluTable) form.ChooseKind(i);
            form.ChooseScale(1);
            form.Receive();
            const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (form.IsCancelCommsEnabled() && std::chrono::steady_clock::now() < guard) {
                form.Dispatch();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return true;
        };
        (void)OpenCommCenter(frame, *document);
    }

    FakeClock linkClock{DateTimeParts{2026, 3, 9, 10, 0, 0}};
    ScriptedPinger pinger;
    SimulatedScale scale{Transport::Tcp, &linkClock};
    ScriptedCommsDialogs dialogs;
};

TEST_F(IdEnqReceiveTest, ARecordTheStoreRefusesEndsTheReceiveWithTheStoresWords)
{
    // Another program put a copy of the file in its place: the store refuses every write.
    ReplaceByRename(File("Shop.pld"), ReadWholeFile(File("Shop.pld")));
    prompt.m_ids.clear();
    ReceivePlus();
    const std::string& why = document->GetDatabase().GetLastErrorText();
    ASSERT_FALSE(why.empty());
    ASSERT_FALSE(prompt.m_texts.empty());
    EXPECT_EQ(prompt.m_texts.back(), std::string(GetMessageText(kMsgNotStored)) + "\n" + why);
}

// Receives into a database of either kind, whose file calls are counted and fail on demand: what the
// scale sends is one batch, committed in a few syncs however many records come, and a record the store
// refuses goes alone: the others are kept in memory and in the file, and the message says why in the
// store's words.
class IdEnqBatchReceiveTest : public IdEnqReceiveTest, public ::testing::WithParamInterface<StoreKind> {
protected:
    void SetUp() override {}
    void TearDown() override
    {
        IdEnqReceiveTest::TearDown();
        // Closed before the file systems it goes through.
        document->CloseDatabase();
    }

    std::string Shop() const { return File(std::string("Shop.") + ExtensionOf(GetParam())); }
    // Every PLU's description changed after the scale was sent them.
    void ChangeDescriptions() { ASSERT_TRUE(ChangedDescriptions()) << document->GetDatabase().GetLastErrorText(); }
    bool ChangedDescriptions()
    {
        CPluDefTb& plus = *document->GetPluTable();
        return StoreAsOneOperation(document->GetDatabase(), [&] {
            for (const auto& entry : plus.GetIndex()) {
                auto& row = dynamic_cast<CPluDefRec&>(*entry.record);
                row.SetDesc(kChanged, CharRule{});
                if (!plus.UpdatePlu(row, row.CalcDataSize())) return false;
            }
            return true;
        });
    }
    std::map<std::uint32_t, std::string> DescriptionsInMemory()
    {
        std::map<std::uint32_t, std::string> descriptions;
        for (const auto& entry : document->GetPluTable()->GetIndex())
            descriptions[entry.key] = std::string(dynamic_cast<const CPluDefRec&>(*entry.record).GetDesc());
        return descriptions;
    }
    // As the next open finds the file: a copy opened by a database of the PLU table alone.
    std::map<std::uint32_t, std::string> DescriptionsInFile() const
    {
        CPluDatabase reopened;
        EXPECT_TRUE(reopened.EnsureTable(CPluDefTb::kTableNo));
        EXPECT_TRUE(reopened.Open(CopyAsLeft(Shop()))) << reopened.GetLastErrorText();
        std::map<std::uint32_t, std::string> descriptions;
        for (const auto& entry : reopened.GetPluTable()->GetIndex())
            descriptions[entry.key] = std::string(dynamic_cast<const CPluDefRec&>(*entry.record).GetDesc());
        return descriptions;
    }
    static std::string Sent(std::uint32_t plu) { return "Item " + std::to_string(plu); }

    static constexpr const char* kChanged = "Changed";
    StoreFaults faults{documentFs, GetParam()};
};

TEST_P(IdEnqBatchReceiveTest, AThousandPlusAreOneBatchOfAFewSyncs)
{
    constexpr std::uint64_t kFewSyncs = 8;
    std::vector<std::uint32_t> plus(1000);
    std::iota(plus.begin(), plus.end(), 1U);
    OpenShop(Shop(), plus);
    ChangeDescriptions();
    const std::uint64_t before = faults.Syncs();
    ReceivePlus();
    EXPECT_TRUE(prompt.m_texts.empty()) << prompt.m_texts.back();
    EXPECT_LE(faults.Syncs() - before, kFewSyncs) << "syncs for " << plus.size() << " PLUs";
    std::map<std::uint32_t, std::string> sent;
    for (const std::uint32_t plu : plus) sent[plu] = Sent(plu);
    EXPECT_EQ(DescriptionsInMemory(), sent);
    EXPECT_EQ(StoredDescriptions(CopyAsLeft(Shop())), sent);
}

// The refusal comes from the store itself: on an ".mdb" another program's rule refuses PLU 2's change;
// on a ".pld" each file call of the receive fails in turn, once, and a failed read of the row a record
// changes refuses that record alone.
TEST_P(IdEnqBatchReceiveTest, ARecordTheStoreRefusesGoesAloneAndTheOthersAreKept)
{
    OpenShop(Shop(), {1, 2, 3});
    // Memory and the file agree; the PLUs the store refused kept the description they had, the others
    // took the one the scale sent; a refusal is told in the store's words. How many were refused.
    const auto check = [&] {
        const std::map<std::uint32_t, std::string> held = DescriptionsInMemory();
        EXPECT_EQ(StoredDescriptions(CopyAsLeft(Shop())), held) << "the file as the next open finds it";
        std::size_t refused = 0;
        for (const auto& [plu, description] : held) {
            if (description == kChanged) ++refused;
            else EXPECT_EQ(description, Sent(plu));
        }
        const std::string told = std::string(GetMessageText(kMsgNotStored)) + "\n" +
                                 document->GetDatabase().GetLastErrorText();
        if (refused != 0) EXPECT_EQ(prompt.m_texts, std::vector<std::string>{told});
        return refused;
    };
    if (GetParam() == StoreKind::Mdb) {
        ChangeDescriptions();
        document->CloseDatabase();
        RefuseChangesOfRow(Shop(), "Plus", "Plu_No", 2);
        ASSERT_TRUE(document->OpenDatabase(Shop()));
        ReceivePlus();
        EXPECT_EQ(document->GetDatabase().GetLastErrorText(), "another program refuses row 2");
        EXPECT_EQ(check(), 1U);
        return;
    }
    bool aloneSeen = false;
    for (std::uint64_t call = 1;; ++call) {
        SCOPED_TRACE("call " + std::to_string(call));
        ASSERT_LT(call, 200U) << "the receive never got through";
        ChangeDescriptions();
        prompt.m_texts.clear();
        faults.FailAt(call);
        ReceivePlus();
        const bool fired = faults.Fired();
        faults.FailAt(0);
        aloneSeen = check() == 1 || aloneSeen;
        if (!fired) break;
    }
    EXPECT_TRUE(aloneSeen) << "no fault refused one record alone";
}

// The receive's fault loop (PluReceiveFaultWalk.h), on every kind of store.
class IdEnqReceiveFaultLoop : public IdEnqBatchReceiveTest {};

TEST_P(IdEnqReceiveFaultLoop, EveryFailingCallLeavesEachPluAsItWasOrAsSentAndOneNotKeptIsTold)
{
    frame.GeneralSetup().m_multiUserAccess = IsShared(GetParam()) ? 1 : 0;
    frame.GeneralSetup().m_posUpdateFileOutput = 1;
    frame.EventLog().PosUpdateFile = File("posupdate.txt");
    OpenShop(Shop(), {1, 2, 3});
    ASSERT_EQ(document->GetDatabase().IsShared(), IsShared(GetParam()));
    const auto receive = [&](std::uint64_t call, bool persistent) {
        // A store that gave up on a change it could not undo writes nothing more until it is opened again.
        if (!document->IsDatabaseOpen() || !ChangedDescriptions()) {
            document->CloseDatabase();
            EXPECT_TRUE(document->OpenDatabase(Shop()));
            ChangeDescriptions();
        }
        std::filesystem::remove(File("posupdate.txt"));
        prompt.m_texts.clear();
        faults.FailAt(call, persistent);
        ReceivePlus();
        PluReceiveRun run;
        run.fired = faults.Fired();
        faults.FailAt(0);
        run.closed = !document->IsDatabaseOpen();
        if (!run.closed) run.held = DescriptionsInMemory();
        run.inFile = DescriptionsInFile();
        if (std::filesystem::exists(File("posupdate.txt"))) run.posUpdates = ReadWholeFile(File("posupdate.txt"));
        run.told = !prompt.m_texts.empty();
        return run;
    };
    ExpectEachPluAsItWasOrAsSent(receive, {{1, kChanged}, {2, kChanged}, {3, kChanged}},
                                 {{1, Sent(1)}, {2, Sent(2)}, {3, Sent(3)}});
}

INSTANTIATE_TEST_SUITE_P(Stores, IdEnqBatchReceiveTest, ::testing::Values(StoreKind::Pld, StoreKind::Mdb));
INSTANTIATE_TEST_SUITE_P(Stores, IdEnqReceiveFaultLoop, ::testing::ValuesIn(kEveryStoreKind));

}  // namespace
}  // namespace varnel::test
