// A scheduled import that sends its changes to a simulated ID-ENQ scale on loopback TCP, through the
// real frame, document and link manager in scheduler mode: what the scale did not take while it was
// off-line stays with the item, in the schedule file too, and a later resend delivers it.
#include "tools/SchedOpSite.h"
#include "tools/ScheduleList.h"
#include "tools/TextImport.h"

#include "AutomationSite.h"
#include "FrameSiteFixture.h"
#include "ScheduleFrames.h"
#include "SimulatedSite.h"
#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/Vrn3Doc.h"
#include "support/ScaleDataRegistration.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace varnel::test {
namespace {

class ScheduledSendTest : public ::testing::Test, protected ScaleDataRegistration {
protected:
    ScheduledSendTest()
    {
        RegisterScheduleList(frame);
        frame.GetRun().options.mode = RunMode::Scheduler;
        frame.GeneralSetup().m_onlineComms = 1;
        frame.GeneralSetup().m_usePing = 0;
        frame.Links().Add(scale.MakeLink(1, 11, linkClock, pinger));
        frame.RecalcSetupFlags();
        frame.EventLog().LoggingOn = 1;
        frame.EventLog().LogGeneral = 1;
        frame.EventLog().LogFile = File("events.log");
    }
    ~ScheduledSendTest() override
    {
        (void)frame.Links().StopLinks(false);
        SetMainFrame(m_previous);
    }

    std::string File(const std::string& name) const { return dir.File(name); }
    CScheduleList& Schedule() { return ScheduleOf(frame); }

    // A daily item, due, that imports new prices for PLUs 2 and 3 into the shop's database and sends
    // them to the scales.
    void AddPriceImport()
    {
        MakePluDatabase(File("shop.pld"), {2, 3, 9}, clock);
        WriteWholeFile(File("prices.csv"), "Plu_No,UnitPrice\r\n2,222\r\n3,333\r\n9,900\r\n");
        auto import = std::make_unique<CTextImport>();
        import->m_operation = CTextImport::Updates;
        import->m_selectAtRunTime = 0;
        import->m_fileName = File("prices.csv");
        Schedule().Add(DailyItem("Prices", std::move(import), File("shop.pld"), 2020));
    }

    // The (PLU, unit price) pairs of the PLU records the scale took after the first `skip` packets: a
    // record of family 0 begins "65", the PLU in six digits, two more digits, the price in six.
    std::set<std::pair<std::string, std::string>> PluRecordsSince(std::size_t skip) const
    {
        std::set<std::pair<std::string, std::string>> records;
        const std::vector<Bytes> packets = scale.Sim().Packets(1);
        for (std::size_t at = skip; at < packets.size(); ++at) {
            const std::string text(packets[at].begin(), packets[at].end());
            if (text.size() >= 16 && text.starts_with("65")) records.emplace(text.substr(2, 6), text.substr(10, 6));
        }
        return records;
    }

    TempDir dir;
    // The site's waits pass at once (the busy wait polls the links until they are idle); the link
    // and its scale keep a test clock of their own, which moves while both wait.
    InstantWaitClock clock{DateTimeParts{2026, 3, 9, 6, 0, 0}};
    FakeClock linkClock;
    CMainFrame frame{dir.Path() + "/", RealFileSystem(), clock};

private:
    IMainFrame* m_previous = SetMainFrame(&frame);

protected:
    MainFrameModel model{frame};
    CVrn3Doc document{model, RealFileSystem(), clock};
    SchedOpSite opSite{frame, model, nullptr, {}, {}, {}};
    SchedOpSiteScope scope{opSite};
    ScriptedPinger pinger;
    mutable SimulatedScale scale{Transport::Tcp, &linkClock};
};

TEST_F(ScheduledSendTest, WhatAnOffLineScaleMissedStaysWithTheItemAcrossARestartAndAResendDeliversIt)
{
    AddPluFieldDefs(frame);  // records whose codes the scale's record has room for
    AddPriceImport();
    scale.Sim().SetFaults([](ScaleFaults& faults) { faults.offline = true; });
    (void)Schedule().RunDueItems(document);
    ASSERT_EQ(Schedule().GetItems().size(), 1u);
    const auto entries = [this] {
        std::vector<std::string> texts;
        for (const auto& entry : Schedule().GetItems().front()->m_unsentData)
            texts.push_back(std::to_string(entry->m_scale.m_scaleId) + ":" + std::to_string(entry->m_job.m_kind) + "/" +
                            std::to_string(entry->m_job.m_tableId) + " " + std::to_string(entry->m_job.m_rangeStart) +
                            "-" + std::to_string(entry->m_job.m_rangeEnd));
        return texts;
    };
    // The two PLUs whose price changed wait for scale 11, each a job of its own (their ranges do not
    // overlap); the links are stopped again and hold nothing.
    EXPECT_EQ(entries(), (std::vector<std::string>{"11:0/2 2-2", "11:0/2 3-3"}));
    EXPECT_FALSE(frame.Links().IsStarted());
    EXPECT_FALSE(frame.Links().IsDataWaiting(nullptr));
    EXPECT_TRUE(PluRecordsSince(0).empty());

    // The program ends and starts again: the undelivered jobs come back with the schedule file.
    ASSERT_TRUE(frame.SaveSchedule(File("night.sch")));
    RegisterScheduleList(frame);
    bool inUse = false;
    ASSERT_EQ(frame.LoadSchedule(File("night.sch"), inUse, false), 0u);
    ASSERT_EQ(Schedule().GetItems().size(), 1u);
    EXPECT_EQ(entries(), (std::vector<std::string>{"11:0/2 2-2", "11:0/2 3-3"}));

    // The scale is back: the resend delivers the changed PLUs at their new prices, and the item is
    // left with nothing to deliver.
    scale.Sim().SetFaults([](ScaleFaults& faults) { faults.offline = false; });
    const std::size_t before = scale.Sim().Packets(1).size();
    Schedule().ResendUnsentData(document);
    EXPECT_EQ(PluRecordsSince(before),
              (std::set<std::pair<std::string, std::string>>{{"000002", "000222"}, {"000003", "000333"}}));
    EXPECT_TRUE(entries().empty());
    EXPECT_FALSE(frame.Links().IsStarted());
    EXPECT_FALSE(document.IsDatabaseOpen());
}

// A record the scale's layout cannot carry is refused before it goes: the item's failure says how many
// and why, never the bare message.
TEST_F(ScheduledSendTest, RecordsTheScaleCannotTakeAreReportedWithTheirCountAndReason)
{
    AddPriceImport();  // no field definitions: the department-group-item code does not fit
    EXPECT_FALSE(Schedule().RunDueItems(document));
    EXPECT_EQ(Schedule().GetItems().front()->m_state, CScheduleItem::Retrying);
    const std::string events = ReadWholeFile(File("events.log"));
    EXPECT_NE(events.find("Scheduler operation error = 2 record(s) were not sent to the scales. The first:\n"
                          "Scale [Scale 11] : record 2 was not sent: its department-group-item code does not fit "
                          "the scale's record"),
              std::string::npos)
        << events;
    EXPECT_TRUE(PluRecordsSince(0).empty());
}

}  // namespace
}  // namespace varnel::test
