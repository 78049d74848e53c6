// The link manager: its life cycle, its lookups and counts, its result lines, its refusals, its bounded
// waits.
#include "InMemoryLine.h"
#include "LinkTestData.h"
#include "LinkWaits.h"
#include "MemoryLink.h"
#include "RecordingWindow.h"
#include "comms/dialogs/LinkMessages.h"
#include "comms/manager/IdEnqLinkList.h"
#include "settings/AppEventLog.h"
#include "support/HaltedSave.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>

namespace varnel::test {
namespace {

// A link whose line hangs in Open until the test lets it go: its worker hears neither stop nor kill.
class HangingLink final : public CIdEnqLink {
    VARNEL_DECLARE_SERIAL(HangingLink)
public:
    HangingLink() = default;
    explicit HangingLink(IClock& clock) : CIdEnqLink(clock) {}
    ~HangingLink() override
    {
        StopThread();
        if (m_onDestroyed) m_onDestroyed();
    }
    bool Open() override
    {
        m_entered.Set();
        m_release->Wait();
        return false;
    }
    bool ClosePort() override { return true; }
    void Close() override { StopThread(); }
    bool Send(std::span<const std::uint8_t>, std::size_t&) override { return false; }
    bool Receive(std::span<std::uint8_t>, std::size_t&) override { return false; }
    std::string GetDescription(const CGeneralSetup& /*setup*/) const override { return {}; }
    std::string GetStatusText(const CGeneralSetup& /*setup*/) const override { return {}; }
    const std::array<std::uint16_t, 4>* GetIpAddress() const override { return nullptr; }
    std::uint16_t GetPort() const override { return 0; }
    bool IsSameAddress(const std::array<std::uint16_t, 4>&) const override { return false; }
    void WriteSetupDetails(std::string&) const override {}

    Event m_entered{Event::ResetMode::Manual};
    Event* m_release = nullptr;  // the test's, so that setting it never outlives the link it frees
    std::function<void()> m_onDestroyed;
};

VARNEL_IMPLEMENT_SERIAL(HangingLink, 1)

std::unique_ptr<CLinkScale> MakeScale(std::uint16_t id, std::uint16_t maxDescLength = 1001)
{
    auto scale = std::make_unique<CLinkScale>();
    scale->m_scaleNo = id;
    scale->m_machineNo = 1;
    scale->m_name = "Scale " + std::to_string(id);
    scale->m_maxDescLength = maxDescLength;
    return scale;
}

class LinkList : public ::testing::Test {
protected:
    // Links 1 (scales 11, 12) and 2 (scale 21), over lines without a scale: every enquiry times out.
    void SetUp() override
    {
        for (const std::uint16_t id : {1, 2}) {
            auto link = std::make_unique<MemoryLink>(id == 1 ? line1 : line2);
            link->m_linkId = id;
            link->m_enabled = true;
            link->m_name = "Link " + std::to_string(id);
            links.Add(std::move(link));
        }
        links.FindLink(1)->m_scales.push_back(MakeScale(11, 1501));
        links.FindLink(1)->m_scales.push_back(MakeScale(12));
        links.FindLink(2)->m_scales.push_back(MakeScale(21, 2000));
        document.m_pathName = dir.File("b.pld");
    }
    TestMainFrame frame;
    LinkTestDocument document{frame};
    TempDir dir;
    FakeClock clock;
    InMemoryLine line1{clock};
    InMemoryLine line2{clock};
    CIdEnqLinkList links{clock, RealFileSystem()};
};

TEST_F(LinkList, StartingTwiceStartsTheWorkersOnceAndKeepsTheNewerDocument)
{
    EXPECT_TRUE(links.StartLinks(&document, LinkRoles::Of(frame), false));
    ASSERT_TRUE(WaitUntilIdle(links));  // the start's poll found no scale
    EXPECT_EQ(links.CountOfflineScales(nullptr), 3u);
    LinkTestDocument newer(frame);
    newer.m_pathName = dir.File("c.pld");
    EXPECT_TRUE(links.StartLinks(&newer, LinkRoles::Of(frame), false));
    ASSERT_TRUE(links.StopLinks(true));
    EXPECT_TRUE(RealFileSystem().Exists(dir.File("c.pld.usd")));
    EXPECT_FALSE(RealFileSystem().Exists(dir.File("b.pld.usd")));
}

TEST_F(LinkList, StoppingLinksNeverStartedIsFalseAndLeavesTheUnsentDataAlone)
{
    EXPECT_TRUE(links.StartLinks(&document, LinkRoles::Of(frame), false));
    ASSERT_TRUE(links.StopLinks(false));
    EXPECT_FALSE(links.StopLinks(true));
    EXPECT_FALSE(RealFileSystem().Exists(dir.File("b.pld.usd")));
}

// Saves of the unsent-data file killed midway leave their temporary files; the links' next start
// removes them as it loads the file and says so in the event log.
TEST_F(LinkList, StartingRemovesWhatKilledSavesOfTheUnsentDataLeft)
{
    const std::string path = CIdEnqLinkList::GetUnsentDataPath(document.m_pathName);
    constexpr std::size_t kKills = 3;
    for (std::size_t kill = 0; kill < kKills; ++kill) {
        HaltedSave save([&](IFileSystem& fs) {
            CIdEnqLinkList other(clock, fs);
            auto link = std::make_unique<MemoryLink>(line1);
            link->m_linkId = 1;
            other.Add(std::move(link));
            return other.SaveUnsentData(path).HasValue();
        });
        ASSERT_TRUE(save.Halted());
        save.Kill();
    }
    ASSERT_EQ(TempFilesBeside(path), kKills);

    EXPECT_TRUE(links.StartLinks(&document, LinkRoles::Of(frame), true));
    EXPECT_EQ(TempFilesBeside(path), 0u);
    ASSERT_TRUE(links.StopLinks(false));
    const std::pair<std::uint16_t, std::string> removed{
        EventGeneral, "Removed 3 temporary file(s) that interrupted saves of " + path + " left behind"};
    EXPECT_NE(std::ranges::find(frame.m_events, removed), frame.m_events.end());
}

// A stop whose save of the unsent data fails keeps the queues, its answer and the event log naming the
// file; a start on the same database keeps them rather than read the file, and a later stop, even of
// links already stopped, saves them once the file can be written.
TEST_F(LinkList, WaitingDataAStopCouldNotSaveStaysQueuedUntilALaterStopSavesIt)
{
    const std::string unsent = CIdEnqLinkList::GetUnsentDataPath(document.m_pathName);
    const auto waiting = [this] {
        const auto lock = links.FindLink(2)->LockQueues();
        return links.FindScale(21)->m_sendQueue.size();
    };
    EXPECT_TRUE(links.StartLinks(&document, LinkRoles::Of(frame), true));  // no file yet: nothing waits
    ASSERT_TRUE(WaitUntilIdle(links));
    {
        const auto lock = links.FindLink(2)->LockQueues();
        links.FindScale(21)->m_sendQueue.push_back(std::make_unique<CSendDataLog>(SendRecords, 2, 7, 7));
    }
    std::filesystem::create_directory(unsent);  // a folder stands where the file must go

    const LinksStop stop = links.StopLinks(true);
    ASSERT_TRUE(stop);
    ASSERT_FALSE(stop.unsentSaved);
    const std::string& text = stop.unsentSaved.GetError().message;
    EXPECT_EQ(text.rfind("The data waiting to be sent to off-line scales could not be saved in \"" + unsent + "\": ", 0),
              0u)
        << text;
    EXPECT_NE(std::ranges::find(frame.m_events, std::pair<std::uint16_t, std::string>{EventGeneral, text}),
              frame.m_events.end());
    EXPECT_EQ(waiting(), 1u);

    EXPECT_TRUE(links.StartLinks(&document, LinkRoles::Of(frame), true));
    EXPECT_EQ(waiting(), 1u);
    EXPECT_FALSE(links.StopLinks(true).unsentSaved);
    std::filesystem::remove(unsent);
    const LinksStop retried = links.StopLinks(true);
    EXPECT_FALSE(retried);  // they were stopped already
    EXPECT_TRUE(retried.unsentSaved);
    CIdEnqLinkList reader(clock, RealFileSystem());
    auto link = std::make_unique<MemoryLink>(line2);
    link->m_linkId = 2;
    link->m_scales.push_back(MakeScale(21));
    reader.Add(std::move(link));
    ASSERT_TRUE(reader.LoadUnsentData(unsent));
    EXPECT_EQ(reader.FindScale(21)->m_sendQueue.size(), 1u);

    // Saved, there is nothing more to save for stopped links.
    std::filesystem::remove(unsent);
    EXPECT_FALSE(links.StopLinks(true));
    EXPECT_FALSE(std::filesystem::exists(unsent));
}

TEST_F(LinkList, LookupsByNumberNameAndDefinition)
{
    EXPECT_EQ(links.GetScaleName(0), "All Scales");
    EXPECT_EQ(links.GetScaleName(32767), "User Adjustment");
    EXPECT_EQ(links.GetScaleName(21), "Scale 21");
    EXPECT_EQ(links.GetScaleName(99), "");
    EXPECT_EQ(links.FindLinkOfScale(21), links.FindLink(2));
    EXPECT_EQ(links.FindScaleByDef(CScaleDef(1, 21)), nullptr);
    EXPECT_EQ(links.FindScaleByName("Scale 12"), links.FindScale(12));
    ScaleDefs all;
    links.GetAllScaleDefs(all);
    EXPECT_EQ(all, (ScaleDefs{CScaleDef(1, 11), CScaleDef(1, 12), CScaleDef(2, 21)}));

    EXPECT_EQ(links.GetMaxDescLength(), 2000);
    links.FindLink(2)->m_enabled = false;
    EXPECT_EQ(links.GetMaxDescLength(), 1501);
    links.FindLink(1)->m_enabled = false;
    EXPECT_EQ(links.GetMaxDescLength(), 1001);
}

TEST_F(LinkList, TheResultLinesAreThoseOfTheEnabledLinksJobScales)
{
    for (const std::uint16_t id : {1, 2}) {
        CIdEnqLink* link = links.FindLink(id);
        for (const auto& scale : link->m_scales) link->AddJobScale(scale.get());
    }
    links.FindLink(1)->m_scales.front()->SetLastResult(kMsgCommsTimedOut);
    links.FindLink(2)->m_enabled = false;
    links.LogCommsResults(frame);
    const std::string nothing = "   No. of data records sent succesfully: 0  No. of data records not sent: 0";
    const std::vector<std::pair<std::uint16_t, std::string>> expected{
        {EventContinuation, "  Scale [Scale 11] : Comms error [Communication link to scales timed out.]"},
        {EventContinuation, nothing},
        {EventContinuation, "  Scale [Scale 12] : Comms operation completed successfully"},
        {EventContinuation, nothing},
    };
    EXPECT_EQ(frame.m_events, expected);
}

TEST_F(LinkList, WaitingWithALimitOfNothingWhileBusyTimesOutAtOnce)
{
    // Not started: a request stays pending.
    ASSERT_TRUE(links.FindLink(1)->PostRequest(CIdEnqLink::RequestPoll, nullptr, true));
    EXPECT_TRUE(links.IsBusy());
    EXPECT_EQ(links.WaitUntilIdle(nullptr, 0), kMsgCommsTimedOut);
}

TEST_F(LinkList, WaitingUntilIdleEndsAsTheWorkersEndTheirRequests)
{
    EXPECT_TRUE(links.StartLinks(&document, LinkRoles::Of(frame), false));  // polls every scale
    EXPECT_EQ(links.WaitUntilIdle(nullptr, 3600), 0);
    EXPECT_FALSE(links.IsBusy());
    EXPECT_EQ(links.CountOfflineScales(nullptr), 3u);
}

TEST_F(LinkList, BusyLinksAreRefusedWith31446AndNothingToResendIsNoError)
{
    links.FindScale(21)->m_sendQueue.push_back(std::make_unique<CSendDataLog>(SendRecords, 2, 1, 1));
    ASSERT_TRUE(links.FindLink(2)->PostRequest(CIdEnqLink::RequestPoll, nullptr, true));  // link 2 is busy
    RecordingWindow window;
    links.SendUnsentData(nullptr, &window);
    EXPECT_EQ(links.FindLink(1)->GetCommsError(), 0u);  // nothing queued
    EXPECT_EQ(links.FindLink(2)->GetCommsError(), CIdEnqLink::kMsgScaleBusy);
    EXPECT_EQ(window.Results(), (std::vector<RecordingWindow::Posted>{{CIdEnqLink::kResultMessage, 4, 1},
                                                                      {CIdEnqLink::kResultMessage, 4, 2}}));
    RecordingWindow poll;
    links.TestLinks(nullptr, &poll);
    EXPECT_EQ(links.FindLink(2)->GetCommsError(), CIdEnqLink::kMsgScaleBusy);
    links.ReceiveData(nullptr, 0, &poll);
    EXPECT_EQ(poll.Results().back(), (RecordingWindow::Posted{CIdEnqLink::kResultMessage, 5, 2}));
}

TEST_F(LinkList, AWorkerThatNeverEndsIsLeftRunningAndReportedInsteadOfHangingTheStop)
{
    auto hanging = std::make_unique<HangingLink>(clock);
    hanging->m_linkId = 3;
    hanging->m_enabled = true;
    hanging->m_name = "Stuck";
    hanging->m_scales.push_back(MakeScale(31));
    Event release(Event::ResetMode::Manual);
    hanging->m_release = &release;
    HangingLink& stuck = *hanging;
    links.Add(std::move(hanging));
    EXPECT_TRUE(links.StartLinks(&document, LinkRoles::Of(frame), false));
    stuck.m_entered.Wait();

    clock.MoveWhileWaitedOn(std::chrono::seconds(1));  // the stop's waits pass on the test clock
    EXPECT_TRUE(links.StopLinks(false));
    clock.MoveWhileWaitedOn(std::chrono::seconds(0));
    EXPECT_TRUE(stuck.IsThreadAbandoned());
    ASSERT_FALSE(frame.m_events.empty());
    EXPECT_EQ(frame.m_events.back().second,
              "Comms link [Stuck] did not stop when it was killed and was left running; restart Varnel to use it again");
    // It is not started again while its worker runs; removed meanwhile, it is handed to that worker,
    // which frees it as it ends.
    EXPECT_TRUE(links.StartLinks(&document, LinkRoles::Of(frame), false));
    EXPECT_TRUE(stuck.IsThreadAbandoned());
    links.StopLinks(false);
    std::promise<void> freed;
    const std::future<void> linkFreed = freed.get_future();
    stuck.m_onDestroyed = [&freed] { freed.set_value(); };
    ASSERT_TRUE(links.RemoveLink(3));
    EXPECT_EQ(links.FindLink(3), nullptr);
    release.Set();
    // A generous real-time guard, so that a link never freed fails the test instead of hanging it.
    EXPECT_EQ(linkFreed.wait_for(std::chrono::seconds(60)), std::future_status::ready);
}

}  // namespace
}  // namespace varnel::test
