// "Scale Comms": a request over the real link manager to scales on loopback TCP, run to its end with
// and without a window; its result, market 3's error records, Cancel and the batch print refusal.
#include "BlockScaleSimulator.h"
#include "CenterSite.h"
#include "ScriptedCommsDialogs.h"
#include "comms/center/CommCenterRules.h"
#include "comms/center/ScaleCommsForm.h"
#include "comms/dialogs/LinkMessages.h"
#include "comms/idenq/IdEnqComLink.h"
#include "comms/idenq/IdEnqMessages.h"
#include "comms/sorrel/SorrelSocketLink.h"

#include <regex>

namespace varnel::test {
namespace {

using Mode = ScaleCommsForm::Mode;

class ScaleComms : public CenterSite {
protected:
    // Builds the form's surroundings from the fixture: the document, the market (0 unless given),
    // the fake clock, the real file system and the temporary folder.
    ScaleCommsForm::Site Site(std::uint16_t market = 0)
    {
        return {&document, market, &clock, &RealFileSystem(), dir.Path()};
    }
};

TEST_F(ScaleComms, APollOverTwoLinksEndsOnceBothReportedWithTheFirstErrorShown)
{
    AddScaleLink(0, 1, 11);
    AddDeadLink(2, 21);
    Start();
    prompt.m_ids.clear();
    // With two links, the result is the first error reported. Because the last flag is true, that
    // error is also shown. The poll leaves scale 11 online and scale 21 offline.
    EXPECT_EQ(RunScaleComms(links, {Mode::Poll, nullptr, nullptr, kNoDataKind, true}, Site()), kMsgLinkNotOpened);
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{kMsgLinkNotOpened});
    EXPECT_TRUE(links.FindScale(11)->IsOnline());
    EXPECT_FALSE(links.FindScale(21)->IsOnline());

    // Without errors shown (automation) the caller reads the result.
    prompt.m_ids.clear();
    EXPECT_EQ(RunScaleComms(links, {Mode::Poll, nullptr, nullptr, kNoDataKind, false}, Site()), kMsgLinkNotOpened);
    EXPECT_TRUE(prompt.m_ids.empty());
}

TEST_F(ScaleComms, InItsWindowASendCountsTheRecordsAndEndsWithOk)
{
    AddScaleLink(0, 1, 11);
    Start();
    ScriptedCommsDialogs dialogs;
    std::optional<bool> outcome;
    std::string progress;
    // The scripted dialog drives the window itself: it opens the form, dispatches until an outcome
    // is set, and captures the outcome and progress text before returning.
    dialogs.scaleComms = [&](ScaleCommsForm& form) {
        form.Open();
        EXPECT_TRUE(DispatchUntil([&] { form.Dispatch(); }, [&] { return form.GetOutcome().has_value(); }));
        outcome = form.GetOutcome();
        progress = form.GetProgressText();
        return true;
    };
    const SendRequests jobs{CSendDataLog(SendRecords, kTable, 1, 3)};
    // A result of 0 means success, and the progress text counts the three records in the range 1
    // to 3.
    EXPECT_EQ(RunScaleComms(links, {Mode::Send, nullptr, &jobs, kNoDataKind, true}, Site()), 0u);
    EXPECT_EQ(outcome, true);
    EXPECT_EQ(progress, "3 records transferred");
    EXPECT_TRUE(prompt.m_ids.empty());
    EXPECT_EQ(scales[0]->Sim().Packets(1).size(), 3u);
}

TEST_F(ScaleComms, ASendThatReachedNoScaleWithARecordIsAFailureThatSaysSo)
{
    AddScaleLink(0, 1, 11);
    Start();
    // kTable holds no records from 50 to 60, so no scale gets a record. The result is
    // kMsgNothingSent, and its text goes to `said` instead of a prompt because showing is off.
    const SendRequests jobs{CSendDataLog(SendRecords, kTable, 50, 60)};
    std::string said;
    EXPECT_EQ(RunScaleComms(links, {Mode::Send, nullptr, &jobs, kNoDataKind, false}, Site(), nullptr, &said),
              kMsgNothingSent);
    EXPECT_EQ(said, "Nothing was sent: the chosen range holds no records to send.");
    EXPECT_TRUE(prompt.m_ids.empty());
}

TEST_F(ScaleComms, WithNothingEnabledTheDialogEndsAtOnceWithResultZero)
{
    AddDeadLink(2, 21);
    // With the only scale disabled, Open ends the dialog at once with the outcome true and the
    // result 0.
    links.FindScale(21)->m_enabled = false;
    ScaleCommsForm form(links, {Mode::Poll, nullptr, nullptr, kNoDataKind, true}, Site());
    form.Open();
    EXPECT_EQ(form.GetOutcome(), true);
    EXPECT_EQ(form.GetResult(), 0u);
}

TEST_F(ScaleComms, CancelDropsTheSendsJobEndsWithCancelAndHearsNothingLater)
{
    AddScaleLink(0, 1, 11);
    // The offline fault keeps the send pending. OnCancel then ends it with the outcome false and
    // kMsgCancelledByUser. A Dispatch after the links go idle changes nothing, and no job is left
    // waiting.
    scales[0]->Sim().SetFaults([](ScaleFaults& faults) { faults.offline = true; });
    Start();
    const SendRequests jobs{CSendDataLog(SendRecords, kTable, 1, 3)};
    ScaleCommsForm form(links, {Mode::Send, nullptr, &jobs, kNoDataKind, true}, Site());
    form.Open();
    form.OnCancel();
    EXPECT_EQ(form.GetOutcome(), false);
    EXPECT_EQ(form.GetResult(), kMsgCancelledByUser);
    ASSERT_TRUE(WaitUntilIdle(links));
    form.Dispatch();
    EXPECT_EQ(form.GetOutcome(), false);
    EXPECT_FALSE(links.IsDataWaiting(nullptr));
    EXPECT_TRUE(prompt.m_ids.empty());
}

TEST_F(ScaleComms, Market3RecordsEachLinkThatEndedWithAnError)
{
    const DateTimeParts now{2024, 3, 9, 14, 5, 7};
    CIdEnqSocketLink socket;
    socket.m_address = {192, 168, 1, 5};
    // Each expected record is compared whole, for a socket link and for serial links with two
    // different port names.
    EXPECT_EQ(ScaleErrorRecord(now, socket, kMsgCommsTimedOut), "2024030914050719216800100511");
    CIdEnqComLink serial;
    serial.m_portName = "COM2";
    EXPECT_EQ(ScaleErrorRecord(now, serial, kMsgLinkNotOpened), "2024030914050700000000000200");
    serial.m_portName = "/dev/ttyUSB3";
    EXPECT_EQ(ScaleErrorRecord(now, serial, kMsgCommsError), "2024030914050700000000000307");
    // Each pair maps a result id to its error code; on a mismatch the result id is streamed into
    // the failure message.
    const std::pair<MessageId, int> codes[] = {{61326, 0}, {31457, 13}, {61219, 11}, {61447, 8},
                                               {61456, 9}, {61218, 7},  {61370, 7}};
    for (const auto& [result, code] : codes) EXPECT_EQ(ScaleErrorCode(result), code) << result;

    // Under MarketThailand, two dead links give two records joined by CRLF. The regex accepts any
    // fourteen leading digits, because the records carry the time of the run.
    AddDeadLink(2, 21);
    AddDeadLink(3, 31);
    Start();
    std::string records;
    EXPECT_EQ(RunScaleComms(links, {Mode::Poll, nullptr, nullptr, kNoDataKind, false}, Site(MarketThailand), &records),
              kMsgLinkNotOpened);
    EXPECT_TRUE(std::regex_match(records, std::regex(R"(\d{14}12700000000100\r\n\d{14}12700000000100)"))) << records;
    // The default market writes no records and leaves `records` empty.
    EXPECT_EQ(RunScaleComms(links, {Mode::Poll, nullptr, nullptr, kNoDataKind, false}, Site(), &records),
              kMsgLinkNotOpened);
    EXPECT_EQ(records, "");
}

TEST_F(ScaleComms, ABlockScaleInBatchPrintModeIsReportedInsteadOfTheResult)
{
    constexpr std::uint16_t kBatchTable = 34;
    constexpr std::uint16_t kNoDataToSend = 20013;
    document.m_database.Table(kBatchTable).AddRows({1});
    TcpScaleLine line{&clock};
    BlockScaleSimulator sim{line, sorrel::Form::Long};
    // The script lets the block simulator answer status polls as usual and refuses every other
    // message with kNoDataToSend.
    sim.SetScript([](const BlockMessage& message, std::size_t) -> std::optional<BlockAnswer> {
        if (message.code == sorrel::kStatusPoll) return std::nullopt;
        return BlockAnswer::Refuse(0, 0, kNoDataToSend);
    });
    sim.Start();
    // Points a block link with id 5 at the simulator's loopback port, carrying scale 51 of type
    // 10.
    auto block = std::make_unique<CSorrelSocketLink>(clock, RealFileSystem(), pinger);
    block->m_linkId = 5;
    block->m_enabled = true;
    block->m_address = {127, 0, 0, 1};
    block->m_port = line.Port();
    auto scale = std::make_unique<CLinkScale>();
    scale->m_scaleNo = 51;
    scale->m_scaleType = 10;
    block->m_scales.push_back(std::move(scale));
    links.Add(std::move(block));
    Start();
    const SendRequests jobs{CSendDataLog(SendRecords, kBatchTable, 1, 1)};
    // The refusal makes the result non-zero, and the only prompt is the batch print refusal rather
    // than the result's own message.
    EXPECT_NE(RunScaleComms(links, {Mode::Send, nullptr, &jobs, kNoDataKind, true}, Site()), 0u);
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{ScaleCommsForm::kMsgBatchPrintRefused});
    (void)links.StopLinks(false);
}

}  // namespace
}  // namespace varnel::test
