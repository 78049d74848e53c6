// A receive of PLUs from an ID-ENQ scale on loopback TCP through the Communication Center into the
// real document: a record the store refuses ends the receive, and the message says why in the store's
// own words.
#include "AutomationSite.h"
#include "FrameSiteFixture.h"
#include "LinkWaits.h"
#include "ScriptedCommsDialogs.h"
#include "SimulatedSite.h"
#include "app/CommsCommands.h"
#include "comms/center/ScaleCommsForm.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "support/OtherProgram.h"

#include <chrono>
#include <thread>

namespace varnel::test {
namespace {

constexpr std::uint16_t kPluTable = 2;
constexpr MessageId kMsgNotStored = 61448;

class IdEnqReceiveTest : public FrameSiteTest {
protected:
    void SetUp() override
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
        MakePluDatabase(File("Shop.pld"), {2, 3}, clock);
        ASSERT_TRUE(document->OpenDatabase(File("Shop.pld")));
        ASSERT_TRUE(WaitUntilIdle(frame.Links()));
        // The scale answers a PLU request with what it was sent: the PLUs as the database has them now.
        frame.GetRun().options.mode = RunMode::Scheduler;
        ASSERT_EQ(document->SendDataNow(IDocument::kDataType, false, {CSendDataLog(SendRecords, kPluTable, 1, 20)},
                                        nullptr),
                  0u);
        frame.GetRun().options.mode = RunMode::Normal;
        ASSERT_EQ(scale.Sim().Packets(1).size(), 2u);
        scale.Sim().SetReply(ToBytes("50000000"), scale.Sim().Packets(1));
    }
    void TearDown() override { (void)frame.Links().StopLinks(false); }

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

}  // namespace
}  // namespace varnel::test
