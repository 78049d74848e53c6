// The Communication Center over the real link manager and scales on loopback TCP: the status list,
// the offered kinds, sends and deletes with their checks, receive, link tests, enabling, Cancel
// Comms and continue mode.
#include "CenterSite.h"
#include "FakeCenterHost.h"
#include "ScriptedCommsDialogs.h"
#include "comms/center/CommCenterForm.h"
#include "comms/dialogs/LinkMessages.h"
#include "db/site/GeneralSetup.h"
#include "settings/AppEventLog.h"
#include "settings/MasterScale.h"
#include "settings/SettingsMessages.h"

#include <tuple>

namespace varnel::test {
namespace {

using Job = std::tuple<std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t>;

// Flattens each prepared batch into tuples of kind, table id, range start and range end, with one
// inner vector per batch. Tests can then compare whole batches with EXPECT_EQ without needing
// CSendDataLog to compare itself.
std::vector<std::vector<Job>> JobsOf(const std::vector<SendRequests>& sends)
{
    std::vector<std::vector<Job>> all;
    for (const SendRequests& jobs : sends) {
        // Each batch opens its own inner vector before its jobs are added, so an empty batch still
        // shows up as an empty entry and the batch count stays visible.
        all.emplace_back();
        for (const CSendDataLog& job : jobs) all.back().emplace_back(job.m_kind, job.m_tableId, job.m_rangeStart, job.m_rangeEnd);
    }
    return all;
}

// Sets up two links: link 1 carries scale 11, which answers through the simulator at scales[0],
// and link 2 carries scale 21, which never connects. The status list therefore has one connected
// row and one unconnected row.
class CommCenter : public CenterSite {
protected:
    void SetUp() override
    {
        CenterSite::SetUp();
        // The form reaches the document through the host, so the host must point at it before any
        // form is built.
        host.document = &document;
        // Only kTable and kind 61 are marked as in use; the tests choose kinds by these values
        // through ChooseKind.
        host.kinds.kinds.set(kTable).set(61);
        AddScaleLink(0, 1, 11);
        AddDeadLink(2, 21);
        Start();
        // Start can already record prompts, so they are cleared here; each test then sees only the
        // messages its own steps raise.
        prompt.m_ids.clear();
    }
    // Runs the operation under way to its end on this thread.
    ::testing::AssertionResult Finish(CommCenterForm& form)
    {
        // The end of an operation is taken to be the moment Cancel Comms turns off. The
        // AssertionResult lets ASSERT_TRUE stop the test if DispatchUntil gives up first.
        return DispatchUntil([&] { form.Dispatch(); },
                             [&] { return !form.IsCancelCommsEnabled(); });
    }
    void ChooseKind(CommCenterForm& form, std::uint16_t kind)
    {
        // Walks the combo's entries and picks every index whose kind matches, so the last match
        // wins. If nothing matches, the kind stays as it was and the ASSERT below reports it.
        for (std::size_t i = 0; i < form.GetKindChoices().size(); ++i)
            if (form.GetKindChoices()[i].kind == kind) form.ChooseKind(i);
        ASSERT_EQ(form.GetKind(), kind);
    }

    FakeHost host;
};

TEST_F(CommCenter, TheStatusListShowsEveryScaleWithItsState)
{
    // Row 0 is scale 11 on the answering link and row 1 is scale 21 on the dead link. The scale
    // choices put "All Scales" before the scales themselves.
    CommCenterForm form(links, host);
    ASSERT_EQ(form.GetRows().size(), 2u);
    EXPECT_EQ(form.GetRows()[0].scale, "Scale 11");
    EXPECT_EQ(form.GetRows()[0].model, "TR-5300");
    EXPECT_EQ(form.GetRows()[0].enabled, "Yes");
    EXPECT_EQ(form.GetRows()[0].status, "Connected");
    EXPECT_EQ(form.GetRows()[0].dataWaiting, "No");
    EXPECT_EQ(form.GetRows()[1].status, "Not Connected");
    EXPECT_EQ(form.GetScaleChoices(), (std::vector<std::string>{"All Scales", "Scale 11", "Scale 21"}));
    EXPECT_EQ(form.GetStatusText(), "Idle");
    EXPECT_EQ(form.GetTimerInterval(), CommCenterForm::kIdleInterval);

    // Disabling the scale in the link manager reaches the rows only after RefreshStatus. A
    // disabled scale shows an empty status instead of "Not Connected".
    links.FindScale(21)->m_enabled = false;
    form.RefreshStatus();
    EXPECT_EQ(form.GetRows()[1].enabled, "No");
    EXPECT_EQ(form.GetRows()[1].status, "");
    // With the disabled scale's row selected, Test Link is off while Test All stays on.
    form.SelectRow(1);
    EXPECT_FALSE(form.IsTestLinkEnabled());
    EXPECT_TRUE(form.IsTestAllEnabled());
}

TEST_F(CommCenter, TheKindComboOffersTheKindsInUseByTheirNames)
{
    host.kinds.ausNzNutrition = true;
    CommCenterForm form(links, host);
    std::vector<std::string> names;
    for (const auto& choice : form.GetKindChoices()) names.push_back(choice.name);
    // When ausNzNutrition is set, the first kind's name mentions nutrition; the combo opens on
    // index 0.
    EXPECT_EQ(names, (std::vector<std::string>{"PLUs/Ingedients/Nutrition", "Extra Message", "Coupon", "Operators"}));
    EXPECT_EQ(form.GetKindChoice(), 0u);
}

TEST_F(CommCenter, ASendToAllScalesEndsWhenBothLinksReportedAndShowsTheFirstError)
{
    CommCenterForm form(links, host);
    ChooseKind(form, kTable);
    form.SetFromText("1");
    form.SetToText("3");
    ASSERT_TRUE(form.IsEnabled(CommControl::Send));
    // The send goes to all scales over the range 1 to 3, so exactly one batch with one SendRecords
    // job is prepared.
    form.Send();
    EXPECT_TRUE(form.IsCancelCommsEnabled());
    EXPECT_EQ(form.GetStatusText(), "Loading data...");
    EXPECT_EQ(form.GetTimerInterval(), CommCenterForm::kBusyInterval);
    EXPECT_FALSE(form.IsEnabled(CommControl::Send));
    EXPECT_TRUE(form.IsCancelCommsEnabled());
    ASSERT_TRUE(Finish(form));
    const std::vector<std::vector<Job>> sent{{Job{SendRecords, kTable, 1, 3}}};
    EXPECT_EQ(JobsOf(host.prepared), sent);
    // Scale 11 receives three packets, one per record 1, 2 and 3. The dead link's error is shown
    // first and the summary follows it.
    EXPECT_EQ(scales[0]->Sim().Packets(1).size(), 3u);
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{kMsgLinkNotOpened, CommCenterForm::kMsgSendErrors}));
    EXPECT_EQ(form.GetStatusText(), "Scale operation unsuccessful");
    EXPECT_EQ(form.GetRows()[1].dataWaiting, "Yes");  // the dead link keeps the job
}

TEST_F(CommCenter, ASendToOneScaleCompletesOk)
{
    CommCenterForm form(links, host);
    ChooseKind(form, kTable);
    // Index 1 picks "Scale 11", because index 0 of the scale choices is "All Scales".
    form.ChooseScale(1);
    form.SetToText("2");
    form.Send();
    ASSERT_TRUE(Finish(form));
    EXPECT_TRUE(prompt.m_ids.empty());
    EXPECT_EQ(form.GetStatusText(), "Scale operation completed OK");
    EXPECT_EQ(scales[0]->Sim().Packets(1).size(), 2u);
}

TEST_F(CommCenter, ASendThatChoseOrFoundNoRecordsSaysSoInsteadOfCompletingOk)
{
    CommCenterForm form(links, host);
    ChooseKind(form, kTable);
    form.ChooseScale(1);
    // The range the window opens with.
    form.Send();
    // The range the window opens with is refused before anything is prepared, so the status stays
    // Idle.
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{kMsgNoRecordsChosen});
    EXPECT_TRUE(host.prepared.empty());
    EXPECT_EQ(form.GetStatusText(), "Idle");

    // A range whose records are gone: the link sends nothing but its end.
    ASSERT_TRUE(document.m_database.Table(kTable).DeleteKey(2));
    prompt.m_ids.clear();
    const std::size_t before = scales[0]->Sim().Packets(1).size();
    form.SetFromText("2");
    form.SetToText("2");
    form.Send();
    ASSERT_TRUE(Finish(form));
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{kMsgNothingSent});
    EXPECT_EQ(form.GetStatusText(), "Scale operation unsuccessful");
    EXPECT_EQ(scales[0]->Sim().Packets(1).size(), before);
}

TEST_F(CommCenter, BadRangesShowTheirMessageAndStartNothing)
{
    CommCenterForm form(links, host);
    ChooseKind(form, kTable);
    // The text "abc" is refused as an invalid value. Kind 61 with the range 100 to 120 is refused
    // as an invalid range. Neither refusal prepares a batch or turns on Cancel Comms.
    form.SetFromText("abc");
    form.Send();
    ChooseKind(form, 61);
    form.SetFromText("100");
    form.SetToText("120");
    form.Send();
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{kMsgInvalidValue, CommCenterForm::kMsgInvalidRange}));
    EXPECT_FALSE(form.IsCancelCommsEnabled());
    EXPECT_TRUE(host.prepared.empty());
}

TEST_F(CommCenter, DeleteAllSendsTheRange0To0AndLeavesTheEditsAsTheyWere)
{
    CommCenterForm form(links, host);
    ChooseKind(form, kTable);
    form.ChooseScale(1);
    form.SetFromText("5");
    form.SetToText("9");
    // Delete All always prepares a SendKeyDeletes job for the range 0 to 0. The From and To edits,
    // set to 5 and 9, are left untouched.
    form.DeleteAll();
    ASSERT_TRUE(Finish(form));
    const std::vector<std::vector<Job>> deleted{{Job{SendKeyDeletes, kTable, 0, 0}}};
    EXPECT_EQ(JobsOf(host.prepared), deleted);
    EXPECT_EQ(form.GetFromText(), "5");
    EXPECT_EQ(form.GetToText(), "9");

    // Declining the question starts nothing.
    prompt.QueueAnswer(MessageAnswer::Cancel);
    form.DeleteRange();
    EXPECT_EQ(host.prepared.size(), 1u);
}

TEST_F(CommCenter, AReceiveNeedsOneScaleThatSendsTheKindAndHandsItsPacketsToTheDocument)
{
    CommCenterForm form(links, host);
    // A receive needs one chosen scale, so with All Scales chosen the Receive button is off.
    // Calling Receive anyway shows kMsgNotSupported.
    ChooseKind(form, 2);
    EXPECT_FALSE(form.IsEnabled(CommControl::Receive));
    form.Receive();
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{CommCenterForm::kMsgNotSupported});
    form.ChooseScale(1);
    ASSERT_TRUE(form.IsEnabled(CommControl::Receive));
    // importErrors is set before the receive and the record mode is zeroed, so the test shows that
    // the receive clears the errors and sets the mode itself.
    host.importErrors = true;  // cleared before the receive
    document.m_receivedRecordMode = 0;
    // The simulator is scripted to answer with two packets. Both reach the document in order, and
    // its views are updated once.
    scales[0]->Sim().SetReply(ToBytes("50000000"), {ToBytes("plu 1"), ToBytes("plu 2")});
    form.Receive();
    ASSERT_TRUE(Finish(form));
    ASSERT_EQ(document.m_stored.size(), 2u);
    EXPECT_EQ(document.m_stored[1].packet, ToBytes("plu 2"));
    EXPECT_EQ(document.m_receivedRecordMode, 1);
    EXPECT_EQ(document.m_viewUpdates, 1);
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{CommCenterForm::kMsgNotSupported});
}

TEST_F(CommCenter, CancelCommsEndsTheOperationAndNothingTheLinksPostLaterReachesIt)
{
    // The offline fault keeps the send from finishing, so the cancel lands while the operation is
    // still under way.
    scales[0]->Sim().SetFaults([](ScaleFaults& faults) { faults.offline = true; });
    CommCenterForm form(links, host);
    ChooseKind(form, kTable);
    form.ChooseScale(1);
    form.SetToText("3");
    form.Send();
    form.CancelComms();
    EXPECT_FALSE(form.IsCancelCommsEnabled());
    EXPECT_EQ(form.GetStatusText(), "Data transfer cancelled by user.");
    // Once the links are idle, Dispatch delivers anything they posted late. The status and prompts
    // must stay as the cancel left them, and the dropped job leaves no data waiting.
    ASSERT_TRUE(WaitUntilIdle(links));
    form.Dispatch();
    EXPECT_EQ(form.GetStatusText(), "Data transfer cancelled by user.");
    EXPECT_TRUE(prompt.m_ids.empty());
    EXPECT_FALSE(links.IsDataWaiting(nullptr));
}

// The window's thread refreshes and dispatches while both links work and report, the user cancels and
// the window goes before the links end: run under ThreadSanitizer too.
TEST_F(CommCenter, TheWindowsThreadRacesNothingWhileLinksReportAndTheUserCancels)
{
    {
        CommCenterForm form(links, host);
        ChooseKind(form, kTable);
        form.SetToText("3");
        form.Send();
        // Ticks the timer and dispatches up to 50 times while the links report, stopping early if
        // the operation has ended.
        for (int tick = 0; tick < 50 && form.IsCancelCommsEnabled(); ++tick) {
            form.OnTimer();
            form.Dispatch();
        }
        form.CancelComms();
        EXPECT_FALSE(form.IsCancelCommsEnabled());
        // A send while a link still ends the cancelled one waits in Comms Busy, which ticks on the
        // fake clock nobody moves here: let the links end first.
        ASSERT_TRUE(WaitUntilIdle(links));
        // A second send starts after the links are idle. The form is then destroyed at the end of
        // the scope while that send may still run, and the outer wait checks that the links still
        // finish.
        form.Send();
        form.OnTimer();
    }
    ASSERT_TRUE(WaitUntilIdle(links));
}

TEST_F(CommCenter, EnableDisableTurnsTheScaleAndItsOneScaleLinkOffAndBackOnWithATest)
{
    CommCenterForm form(links, host);
    // Row 0 is scale 11, the only scale on link 1, so disabling the scale turns the link off as
    // well.
    form.SelectRow(0);
    form.EnableDisable();
    EXPECT_FALSE(links.FindScale(11)->m_enabled);
    EXPECT_FALSE(links.FindLink(1)->m_enabled);
    EXPECT_EQ(form.GetRows()[0].enabled, "No");
    // Re-enabling starts a connection test, so Cancel Comms stays on and the status reads
    // "Connecting to scale..." until the test finishes and the row shows Connected.
    form.EnableDisable();
    EXPECT_TRUE(links.FindLink(1)->m_enabled);
    EXPECT_TRUE(form.IsCancelCommsEnabled());
    EXPECT_EQ(form.GetStatusText(), "Connecting to scale...");
    ASSERT_TRUE(Finish(form));
    EXPECT_EQ(form.GetRows()[0].status, "Connected");

    form.DisableAllLinks();
    EXPECT_FALSE(links.FindLink(2)->m_enabled);
    // A restricted host turns off both the single and the all enable buttons.
    host.restricted = true;
    EXPECT_FALSE(form.IsEnableDisableEnabled());
    EXPECT_FALSE(form.IsEnableAllEnabled());
}

TEST_F(CommCenter, InContinueModeATestThatFindsEveryScaleOnLineClosesTheDialog)
{
    CMasterScale department;
    department.m_name = "Deli";
    // The department lists scale 11 on link 1. Passing it to the form puts the form in continue
    // mode, where Close and Test Link are off and the tab cannot leave Status.
    department.m_scales.push_back(std::make_unique<CScaleDef>(1, 11));
    CommCenterForm form(links, host, &department);
    EXPECT_TRUE(form.IsContinueMode());
    EXPECT_FALSE(form.IsEnabled(CommControl::Close));
    EXPECT_FALSE(form.IsTestLinkEnabled());
    form.ChooseTab(CommCenterForm::Tab::SendReceive);
    EXPECT_EQ(form.GetTab(), CommCenterForm::Tab::Status);
    // Scale 21 on the dead link is not in the department, and Test All still ends with the outcome
    // true.
    form.TestAllLinks();
    ASSERT_TRUE(Finish(form));
    EXPECT_EQ(form.GetOutcome(), true);

    CommCenterForm again(links, host, &department);
    // Continue sets the outcome at once and logs exactly one event with the text below.
    again.Continue();
    EXPECT_EQ(again.GetOutcome(), true);
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events[0].second, "Continue pressed. Load and delete production data from scales continues.");
}

TEST_F(CommCenter, SelectWritesThePickedRecordIntoItsEdit)
{
    CommCenterForm form(links, host);
    ChooseKind(form, 61);
    EXPECT_TRUE(form.IsSelectEnabled());
    // The picker returns host.pick. SelectRecord(false) works on the To edit: it passes the kind
    // and the edit's current value 7 to the picker, then writes 42 into the edit.
    host.pick = 42;
    form.SetToText("7");
    form.SelectRecord(false);
    EXPECT_EQ(form.GetToText(), "42");
    EXPECT_EQ(host.picked, (std::vector<std::pair<std::uint16_t, std::uint32_t>>{{61, 7}}));
}

}  // namespace
}  // namespace varnel::test
