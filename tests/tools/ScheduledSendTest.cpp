// A scheduled import that sends its changes to a simulated ID-ENQ scale on loopback TCP, through the
// real frame, document and link manager in scheduler mode: what the scale did not take while it was
// off-line stays with the item, in the schedule file too, and a later resend delivers it.
#include "ScaleSiteFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace varnel::test {
namespace {

class ScheduledSendTest : public ScaleSiteTest {
protected:
    ScheduledSendTest() : ScaleSiteTest(RunMode::Scheduler)
    {
        frame.EventLog().LoggingOn = 1;
        frame.EventLog().LogGeneral = 1;
        frame.EventLog().LogFile = File("events.log");
    }

    CScheduleList& Schedule() { return ScheduleOf(frame); }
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
