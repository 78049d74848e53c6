// "Communication Links" and the link setup dialogs behind it, run by a scripted user: new link numbers,
// the links a new scale makes, the limit of 999 links, the address check, deleting from departments,
// the block link's models, the scale list of a link, the filters and the busy wait.
#include "ScriptedCommsDialogs.h"
#include "comms/idenq/DataRangeFilterForm.h"
#include "comms/idenq/IdEnqComLink.h"
#include "comms/idenq/IdEnqSocketLink.h"
#include "comms/idenq/LinkSettingsForm.h"
#include "comms/idenq/ScaleSetupForm.h"
#include "comms/manager/CommLinksForm.h"
#include "comms/manager/CommsBusyForm.h"
#include "comms/manager/IdEnqLinkList.h"
#include "comms/manager/NewScaleForm.h"
#include "comms/sorrel/SorrelSocketLink.h"
#include "settings/AppEventLog.h"
#include "settings/MasterScale.h"
#include "settings/MasterScaleList.h"
#include "settings/PriceZone.h"
#include "support/FakeClock.h"
#include "support/RecordingPrompt.h"
#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

namespace varnel::test {
namespace {

// Builds a socket link with the given number and address, named "Link N", holding one CLinkScale
// per entry of scaleNos, each named "Scale N". With scaleNos left empty, the link has no scales.
std::unique_ptr<CIdEnqLink> SocketLink(std::uint16_t linkNo, std::array<std::uint16_t, 4> address,
                                       std::vector<std::uint16_t> scaleNos = {})
{
    auto link = std::make_unique<CIdEnqSocketLink>();
    link->m_linkId = linkNo;
    link->m_name = "Link " + std::to_string(linkNo);
    link->m_address = address;
    for (const std::uint16_t scaleNo : scaleNos) {
        auto scale = std::make_unique<CLinkScale>();
        scale->m_scaleNo = scaleNo;
        scale->m_name = "Scale " + std::to_string(scaleNo);
        link->m_scales.push_back(std::move(scale));
    }
    return link;
}

class LinkSetup : public ::testing::Test {
protected:
    // The context points at the fixture's own frame setup, zones and departments. A test changes
    // frame.m_setup, departments or the context's callbacks, and the forms built afterwards see
    // those changes.
    void SetUp() override
    {
        context.setup = &frame.m_setup;
        context.priceZones = &zones;
        context.departments = &departments;
        // MakeLink is expected to put a new link's log file here, as "/srv/scales/<name>.txt".
        context.scaleDataDirectory = "/srv/scales";
        zones.SetZone(3, "Harbour St");
    }

    TestMainFrame frame;
    RecordingPrompt prompt;
    ScriptedCommsDialogs dialogs;
    CPriceZoneList zones;
    CMasterScaleList departments;
    LinkSetupContext context;
    CIdEnqLinkList links;
};

TEST_F(LinkSetup, ANewLinkIsNumberedAfterTheLargestInUse)
{
    // An empty list starts numbering at 1.
    EXPECT_EQ(CommLinksForm::NextLinkNumber(links), 1u);
    for (const std::uint16_t linkNo : {1, 2, 5}) links.Add(SocketLink(linkNo, {10, 0, 0, linkNo}));
    // With 1, 2 and 5 in use, the next number is the largest plus one, 6, and not the first gap.
    EXPECT_EQ(CommLinksForm::NextLinkNumber(links), 6u);
    links.Add(SocketLink(65535, {10, 0, 1, 1}));
    // Once 65535 is in use, the largest plus one no longer fits 16 bits. The expected 3 is then
    // the lowest number not taken, since 1 and 2 are in use.
    EXPECT_EQ(CommLinksForm::NextLinkNumber(links), 3u);
}

TEST_F(LinkSetup, With999LinksAddShowsTheLimitAndAddsNothing)
{
    // The addresses are left zeroed because only the count of 999 matters here.
    for (std::uint16_t linkNo = 1; linkNo <= 999; ++linkNo) links.Add(SocketLink(linkNo, {}));
    bool asked = false;
    // The assignment yields true, so the lambda records the call and also confirms the dialog.
    dialogs.newScale = [&](NewScaleForm&) { return asked = true; };
    CommLinksForm form(links, context);
    // The limit is checked before the new scale dialog would run. So Add fails, shows only
    // kMsgTooManyLinks, leaves the list at 999 and leaves the form unchanged, with its close
    // button still reading "Cancel".
    EXPECT_FALSE(form.Add());
    EXPECT_FALSE(asked);
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{CommLinksForm::kMsgTooManyLinks});
    EXPECT_EQ(links.GetLinks().size(), 999u);
    EXPECT_FALSE(form.IsChanged());
    EXPECT_EQ(form.GetCloseText(), "Cancel");
}

TEST_F(LinkSetup, EachKindOfNewScaleMakesItsLink)
{
    // defaultFamily is the setup's scale family. preselected is the kind NewScaleForm picks from
    // it, chosen is the kind the user ends on, and the last three fields are the expected link
    // name, scale family and TCP port.
    struct Case {
        std::uint16_t defaultFamily;
        NewScaleForm::Kind preselected;
        NewScaleForm::Kind chosen;
        std::string name;
        std::uint16_t family;
        std::uint16_t port;
    };
    // Serial kinds are named "<kind> (COM3)" with port 0, and TCP kinds are named after their
    // address. NetworkTcp gives family 11 on port 6051 when the default family is 11, but family
    // 10 on port 4031 when it is 0.
    const Case cases[] = {
        {1, NewScaleForm::Kind::HbkuSerial, NewScaleForm::Kind::HbkuSerial, "HBKU (COM3)", 1, 0},
        {4, NewScaleForm::Kind::MasterTcp, NewScaleForm::Kind::MasterSerial, "Master Scale (COM3)", 4, 0},
        {2, NewScaleForm::Kind::MasterTcp, NewScaleForm::Kind::MasterTcp, "10.1.2.3", 2, 3001},
        {11, NewScaleForm::Kind::NetworkTcp, NewScaleForm::Kind::NetworkTcp, "10.1.2.3", 11, 6051},
        {0, NewScaleForm::Kind::MasterTcp, NewScaleForm::Kind::NetworkTcp, "10.1.2.3", 10, 4031},
    };
    for (const Case& c : cases) {
        // The same family goes to the setup and to NewScaleForm, so the preselection and the link
        // that MakeLink builds both start from it.
        frame.m_setup.m_defaultScaleFamily = c.defaultFamily;
        CommLinksForm form(links, context);
        NewScaleForm choice(c.defaultFamily);
        EXPECT_EQ(choice.GetKind(), c.preselected);
        choice.SetKind(c.chosen);
        // An address and a port are both filled in for the chosen kind. The serial cases read only
        // the port and the TCP cases only the address.
        choice.AddressOf(c.chosen) = {10, 1, 2, 3};
        choice.PortOf(c.chosen) = "COM3";
        // The number passed here, 7, becomes the number of the link's single scale, and that scale
        // takes the link's name.
        const std::unique_ptr<CIdEnqLink> link = form.MakeLink(choice, 7);
        EXPECT_EQ(link->m_name, c.name);
        EXPECT_EQ(link->m_logFile, "/srv/scales/" + c.name + ".txt");
        EXPECT_TRUE(link->m_enabled && link->m_logging);
        EXPECT_EQ(link->GetPort(), c.port);
        ASSERT_EQ(link->m_scales.size(), 1u) << c.name;
        EXPECT_EQ(link->m_scales[0]->m_scaleNo, 7u);
        EXPECT_EQ(link->m_scales[0]->m_scaleType, c.family) << c.name;
        EXPECT_EQ(link->m_scales[0]->m_name, c.name);
    }
    // A link that carries a list of scales starts without one, unless it is a block link.
    frame.m_setup.m_daisyChainedComms = 1;
    CommLinksForm form(links, context);
    // Family 0 preselects MasterTcp, as the last case above shows. So this first link is a plain
    // TCP link and starts with an empty scale list.
    NewScaleForm choice(0);
    EXPECT_TRUE(form.MakeLink(choice, 1)->m_scales.empty());
    choice.SetKind(NewScaleForm::Kind::NetworkTcp);
    EXPECT_EQ(form.MakeLink(choice, 1)->m_scales.size(), 1u);
}

TEST_F(LinkSetup, AddRunsTheNewLinksSettingsAndAnAddressInUseKeepsThemOpen)
{
    links.Add(SocketLink(1, {10, 1, 2, 3}, {1}));
    dialogs.newScale = [](NewScaleForm& form) {
        form.SetKind(NewScaleForm::Kind::MasterTcp);
        form.AddressOf(NewScaleForm::Kind::MasterTcp) = {10, 1, 2, 3};
        return true;
    };
    int runs = 0;
    dialogs.linkSettings = [&](LinkSettingsForm& form) {
        ++runs;
        EXPECT_EQ(form.GetShape(), LinkSettingsForm::Shape::Tcp);
        // The settings run once for the whole sequence: the refused Accept shows
        // kMsgDuplicateAddress and leaves the fields as they were for the next try.
        EXPECT_FALSE(form.Accept());  // the first link's address: the dialog stays up
        EXPECT_TRUE(form.SetNumber(LinkSettingsForm::Number::Octet4, "4"));
        EXPECT_TRUE(form.Accept());
        return true;
    };
    CommLinksForm form(links, context);
    ASSERT_TRUE(form.Add());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{LinkSettingsForm::kMsgDuplicateAddress});
    ASSERT_EQ(links.GetLinks().size(), 2u);
    const CIdEnqLink& added = *links.GetLinks()[1];
    // The new link takes number 2, the largest in use plus one. It is appended and selected at
    // index 1, and the close button now reads "Close" because the list has changed.
    EXPECT_EQ(added.m_linkId, 2u);
    EXPECT_EQ(*added.GetIpAddress(), (std::array<std::uint16_t, 4>{10, 1, 2, 4}));
    EXPECT_EQ(form.GetSelection(), 1u);
    EXPECT_TRUE(form.IsChanged());
    EXPECT_EQ(form.GetCloseText(), "Close");

    // Cancel in the settings of a new link adds nothing.
    dialogs.linkSettings = [](LinkSettingsForm&) { return false; };
    EXPECT_FALSE(form.Add());
    EXPECT_EQ(links.GetLinks().size(), 2u);
}

TEST_F(LinkSetup, SettingsAreStoredOnlyWhenTheUserMayChangeTheSetup)
{
    links.Add(SocketLink(1, {10, 1, 2, 3}, {1}));
    dialogs.linkSettings = [](LinkSettingsForm& form) {
        form.Link().name = "Deli";
        return true;
    };
    // When allowSetupChange refuses, EditSettings returns false and stores nothing, even though
    // the dialog returned OK.
    context.allowSetupChange = [] { return false; };
    ScaleNumberMap numbers;
    EXPECT_FALSE(links.FindLink(1)->EditSettings(context, numbers));
    EXPECT_EQ(links.FindLink(1)->m_name, "Link 1");
    // An empty function is expected to count as permission.
    context.allowSetupChange = {};
    EXPECT_TRUE(links.FindLink(1)->EditSettings(context, numbers));
    EXPECT_EQ(links.FindLink(1)->m_name, "Deli");
    // The link's single scale is expected to take the new link name as well.
    EXPECT_EQ(links.FindLink(1)->m_scales[0]->m_name, "Deli");
}

TEST_F(LinkSetup, DeleteAsksAndTakesTheLinkOutOfItsDepartments)
{
    links.Add(SocketLink(1, {10, 1, 2, 3}, {1}));
    links.Add(SocketLink(2, {10, 1, 2, 4}, {2}));
    auto department = std::make_unique<CMasterScale>();
    // The department holds scale 1 of link 1, so deleting link 1 must take it out of the
    // department.
    department->m_scales.push_back(std::make_unique<CScaleDef>(1, 1));
    departments.Add(std::move(department));
    CommLinksForm form(links, context);
    form.Select(0);
    // The first Delete gets Ok to its first question and Cancel to its second, so both links stay.
    prompt.QueueAnswer(MessageAnswer::Ok);
    prompt.QueueAnswer(MessageAnswer::Cancel);
    EXPECT_FALSE(form.Delete());
    EXPECT_EQ(links.GetLinks().size(), 2u);
    // The second Delete, with no answers queued, asks the same two questions again and removes
    // link 1. The selection stays at index 0, which now holds link 2.
    EXPECT_TRUE(form.Delete());
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{61300, 31533, 61300, 31533}));
    EXPECT_EQ(links.GetLinks().size(), 1u);
    EXPECT_FALSE(departments.IsLinkAssigned(1));
    EXPECT_EQ(form.GetSelection(), 0u);
    // Only right 4 is denied here, which is expected to disable Delete while Add stays enabled.
    context.hasSetupRight = [](std::uint8_t mask) { return mask != 4; };
    EXPECT_FALSE(form.IsDeleteEnabled());
    EXPECT_TRUE(form.IsAddEnabled());
}

TEST_F(LinkSetup, TheBlockLinksModelsSetTheFamilyThePortAndTheBoxes)
{
    CSorrelSocketLink link;
    link.m_linkId = 3;
    auto scale = std::make_unique<CLinkScale>();
    scale->m_scaleNo = 3;
    // Family 10 is expected to show as index 3 in the dialog's model list.
    scale->m_scaleType = 10;
    link.m_scales.push_back(std::move(scale));
    dialogs.linkSettings = [](LinkSettingsForm& form) {
        EXPECT_EQ(form.GetShape(), LinkSettingsForm::Shape::BlockTcp);
        EXPECT_EQ(form.GetScaleTypeIndex(), 3u);
        EXPECT_FALSE(form.ShowsAddOneDay());
        EXPECT_TRUE(form.ShowsTareFormat());  // the USA market
        // Choosing model 2 sets port 5041, disables message 28, enables two colours and shows the
        // add-one-day box. Choosing model 0 reverses the message 28 and two colour settings.
        form.SelectScaleType(2);  // "RUX/PZ4/TARN4"
        EXPECT_EQ(form.Tcp().port, 5041u);
        EXPECT_FALSE(form.IsMessage28Enabled());
        EXPECT_TRUE(form.IsTwoColourEnabled());
        EXPECT_TRUE(form.ShowsAddOneDay());
        form.SelectScaleType(0);
        EXPECT_TRUE(form.IsMessage28Enabled());
        EXPECT_FALSE(form.IsTwoColourEnabled());
        // 65536 does not fit the 16-bit record count and is refused. 250 is kept.
        EXPECT_FALSE(form.SetNumber(LinkSettingsForm::Number::RecordsPerBlock, "65536"));
        EXPECT_TRUE(form.SetNumber(LinkSettingsForm::Number::RecordsPerBlock, "250"));
        // When no model is selected at OK, the scale is expected to take kDefaultFamily, and the
        // link port 50021 with eight-bit data on.
        form.SelectScaleType(std::nullopt);
        return true;
    };
    ScaleNumberMap numbers;
    ASSERT_TRUE(link.EditSettings(context, numbers));
    EXPECT_EQ(link.m_scales[0]->m_scaleType, CLinkScaleSettings::kDefaultFamily);
    EXPECT_EQ(link.m_recordsPerBlock, 250u);
    EXPECT_EQ(link.m_port, 50021u);
    EXPECT_EQ(link.m_eightBitData, 1u);
    frame.m_setup.m_market = MarketAustralia;
    // The dialog confirms only when the tare format box is hidden, so a true result shows the box
    // is shown for the USA market only.
    dialogs.linkSettings = [](LinkSettingsForm& form) { return !form.ShowsTareFormat(); };
    EXPECT_TRUE(link.EditSettings(context, numbers));
}

TEST_F(LinkSetup, AScaleListLinkTakesTheLowestFreeScaleNumberAndNeedsAScale)
{
    frame.m_setup.m_daisyChainedComms = 1;
    links.Add(SocketLink(1, {10, 1, 2, 3}, {1, 3}));
    CommLinksForm links1(links, context);  // builds the map of the scale numbers in use
    auto department = std::make_unique<CMasterScale>();
    // Scale 3 of link 1 belongs to a department. Deleting it in the dialog must keep that
    // assignment while the dialog is cancelled.
    department->m_scales.push_back(std::make_unique<CScaleDef>(1, 3));
    departments.Add(std::move(department));
    dialogs.scaleSetup = [](ScaleSetupForm& form) {
        // Scale numbers 1 and 3 are marked in use in the map, so AddScale offers 2, the lowest
        // free number, under a default name built from it.
        EXPECT_EQ(form.Fields().scaleNo, 2u);
        EXPECT_EQ(form.Fields().name, "Scale Id = 2");
        // The name is cut to 30 bytes, "A name that is longer than thi". A machine number of "100"
        // is refused and "7" is taken.
        form.SetName("A name that is longer than thirty bytes");
        EXPECT_FALSE(form.SetMachineNo("100"));
        EXPECT_TRUE(form.SetMachineNo("7"));
        return true;
    };
    dialogs.linkSettings = [](LinkSettingsForm& form) {
        EXPECT_EQ(form.GetShape(), LinkSettingsForm::Shape::TcpScales);
        EXPECT_EQ(form.GetScaleRows(), (std::vector<std::string>{"Scale 1", "Scale 3"}));
        // The added scale goes to the end of the list, so index 1 is still scale 3. After both
        // deletions only the new scale remains, and Accept succeeds.
        EXPECT_TRUE(form.AddScale());
        form.SelectScale(1);
        EXPECT_TRUE(form.DeleteScale());  // scale 3: its department loses it only after OK
        form.SelectScale(0);
        EXPECT_TRUE(form.DeleteScale());
        EXPECT_TRUE(form.Accept());
        form.SelectScale(0);
        EXPECT_TRUE(form.DeleteScale());
        // With no scale left, Accept fails with kMsgAtLeastOneScale. The dialog then returns
        // false, so nothing done in it, not even the accepted state, is stored.
        EXPECT_FALSE(form.Accept());
        return false;
    };
    ScaleNumberMap numbers{false, true, false, true};
    EXPECT_FALSE(links.FindLink(1)->EditScales(context, numbers));
    EXPECT_EQ(links.FindLink(1)->m_scales.size(), 2u);
    EXPECT_TRUE(departments.IsScaleAssigned(3));
    EXPECT_EQ(prompt.m_ids.back(), LinkSettingsForm::kMsgAtLeastOneScale);

    dialogs.linkSettings = [](LinkSettingsForm& form) {
        EXPECT_TRUE(form.AddScale());
        form.SelectScale(1);
        EXPECT_TRUE(form.DeleteScale());
        return form.Accept();
    };
    // The map is reset to the same state, so the second edit again offers scale 2.
    numbers = {false, true, false, true};
    ASSERT_TRUE(links.FindLink(1)->EditScales(context, numbers));
    const auto& stored = links.FindLink(1)->m_scales;
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1]->m_scaleNo, 2u);
    // The stored list keeps scale 1, then the new scale 2 with the cut name and machine number 7.
    // Scale 3 leaves its department only now that the change is stored.
    EXPECT_EQ(stored[1]->m_name, "A name that is longer than thi");
    EXPECT_EQ(stored[1]->m_machineNo, 7u);
    EXPECT_FALSE(departments.IsScaleAssigned(3));
}

TEST_F(LinkSetup, AScaleOfAScaleListLinkIsEditedInScaleSetupAndACancelChangesNothing)
{
    frame.m_setup.m_daisyChainedComms = 1;
    links.Add(SocketLink(1, {10, 1, 2, 3}, {1, 3}));
    bool confirm = false;
    dialogs.scaleSetup = [&confirm](ScaleSetupForm& form) {
        EXPECT_EQ(form.Fields().name, "Scale 3");
        form.SetName("Deli");
        EXPECT_TRUE(form.SetMachineNo("12"));
        return confirm;
    };
    dialogs.linkSettings = [&confirm](LinkSettingsForm& form) {
        form.SelectScale(1);
        // A scale setup that returns false leaves the row's name as it was.
        EXPECT_FALSE(form.EditScale());  // Cancel
        EXPECT_EQ(form.GetScaleRows(), (std::vector<std::string>{"Scale 1", "Scale 3"}));
        confirm = true;
        EXPECT_TRUE(form.EditScale());
        EXPECT_EQ(form.GetScaleRows(), (std::vector<std::string>{"Scale 1", "Deli"}));
        return form.Accept();
    };
    ScaleNumberMap numbers{false, true, false, true};
    ASSERT_TRUE(links.FindLink(1)->EditScales(context, numbers));
    const CLinkScale& edited = *links.FindLink(1)->m_scales[1];
    EXPECT_EQ(edited.m_name, "Deli");
    EXPECT_EQ(edited.m_machineNo, 12u);
    // Editing changes the name and the machine number but keeps the scale number 3.
    EXPECT_EQ(edited.m_scaleNo, 3u);
}

TEST_F(LinkSetup, AFilterEnteredBackwardsIsStoredInOrderAndNeedsAType)
{
    CLinkFilter filter;
    DataRangeFilterForm form(nullptr, filter, true);
    // Nothing can be applied until a filter type is chosen, and only the department and group code
    // type is offered.
    EXPECT_FALSE(form.CanApply());
    ASSERT_EQ(form.GetTypes().size(), 1u);
    EXPECT_EQ(form.GetTypes()[0].caption, "Dept. and Group Code");
    form.SelectType(0);
    EXPECT_TRUE(form.ShowsDeptGroupNote());
    EXPECT_TRUE(form.SetFrom("50"));
    // A range entered as 50 to 10 is accepted and stored with its ends swapped. 100000000 is
    // refused as an end.
    EXPECT_TRUE(form.SetTo("10"));
    EXPECT_FALSE(form.SetTo("100000000"));
    const CLinkFilter& stored = form.Apply();
    EXPECT_EQ(stored.m_from, 10u);
    EXPECT_EQ(stored.m_to, 50u);
    EXPECT_EQ(stored.m_kind, CLinkFilter::kDeptGroupKind);
}

TEST_F(LinkSetup, TheBusyWaitEndsOnceTheLinksAreIdle)
{
    CommsBusyForm form(links);
    // With no link busy, the first timer tick ends the wait with a true outcome, and
    // WaitWithBusyDialog returns 0.
    form.OnTimer();
    EXPECT_EQ(form.GetOutcome(), true);
    EXPECT_EQ(links.WaitWithBusyDialog(nullptr), 0u);
    CommsBusyForm cancelled(links);
    // A cancel before the tick makes the outcome false.
    cancelled.OnCancel();
    cancelled.OnTimer();
    EXPECT_EQ(cancelled.GetOutcome(), false);
}

}  // namespace
}  // namespace varnel::test
