// The setup files saved at the program's exit while a settings list editor has its change open (the
// session may end the program under it): the change's lists are written as their file keeps them,
// whatever else memory holds unsaved is written as it stands, and once the change is kept or put back
// the exit writes memory again.
#include "app/GeneralSetupChange.h"
#include "app/SiteListsChange.h"

#include "FrameSiteFixture.h"
#include "SimulatedSite.h"
#include "comms/sorrel/SorrelSocketLink.h"

#include <memory>

namespace varnel::test {
namespace {

class SetupSaveAtExitTest : public FrameSiteTest {
protected:
    // The frame as a fresh read of its setup files finds it.
    std::unique_ptr<CMainFrame> Reloaded()
    {
        auto fresh = std::make_unique<CMainFrame>(dir.Path() + "/", RealFileSystem(), clock);
        EXPECT_TRUE(fresh->LoadGeneralSetup(frame.GetGeneralSetupPath()));
        EXPECT_TRUE(fresh->LoadSiteSetup(frame.GetSiteSetupPath()));
        SetMainFrame(&frame);
        return fresh;
    }
    void AddLink(std::uint16_t linkId)
    {
        auto link = std::make_unique<CSorrelSocketLink>(clock, RealFileSystem(), pinger);
        link->m_linkId = linkId;
        frame.Links().Add(std::move(link));
    }

    ScriptedPinger pinger;
};

TEST_F(SetupSaveAtExitTest, AnOpenGeneralChangeIsWrittenAsTheFileKeepsItAndTheRestAsMemoryHoldsIt)
{
    frame.PriceZones().SetZone(3, "City");
    ASSERT_TRUE(frame.SaveGeneralSetup(frame.GetGeneralSetupPath()));
    ASSERT_TRUE(frame.SaveSiteSetup(frame.GetSiteSetupPath()));
    frame.EMailSettings().m_from = "shop@example.org";  // kept in memory until the exit

    GeneralSetupChange change(frame);
    frame.PriceZones().SetZone(12, "Harbour");
    frame.Qd47Link().m_baudRate = "19200";
    frame.LumenLink().m_baudRate = "9600";
    ASSERT_TRUE(frame.SaveGeneralSetupAtExit());
    {
        const std::unique_ptr<CMainFrame> kept = Reloaded();
        EXPECT_TRUE(kept->PriceZones().IsDefined(3));
        EXPECT_FALSE(kept->PriceZones().IsDefined(12));
        EXPECT_EQ(kept->Qd47Link().m_baudRate, "9600");
        EXPECT_EQ(kept->LumenLink().m_baudRate, "38400");
        EXPECT_EQ(kept->EMailSettings().m_from, "shop@example.org");
    }
    EXPECT_TRUE(frame.PriceZones().IsDefined(12)) << "the editor's memory is its own until it closes";

    ASSERT_TRUE(change.Keep());
    ASSERT_TRUE(frame.SaveGeneralSetupAtExit());
    EXPECT_TRUE(Reloaded()->PriceZones().IsDefined(12));
}

// The links' editor: links and operators of the open change as the file keeps them, the change's
// lists back in memory once it is put back, and the exit then writing memory.
TEST_F(SetupSaveAtExitTest, AnOpenSiteChangeKeepsItsLinksAndListsAsTheFileHoldsThem)
{
    AddLink(1);
    ASSERT_TRUE(frame.SaveGeneralSetup(frame.GetGeneralSetupPath()));
    ASSERT_TRUE(frame.SaveSiteSetup(frame.GetSiteSetupPath()));
    {
        SiteListsChange change(frame, SiteListsChange::Links::Edited);
        AddLink(2);
        auto op = std::make_unique<COperator>();
        op->m_id = 7;
        op->m_name = "Bob";
        frame.Operators().SetOperator(std::move(op));
        ASSERT_TRUE(frame.SaveSiteSetupAtExit());
        const std::unique_ptr<CMainFrame> kept = Reloaded();
        EXPECT_EQ(kept->Links().GetLinks().size(), 1u);
        EXPECT_TRUE(kept->Operators().GetOperators().empty());
        EXPECT_EQ(frame.Links().GetLinks().size(), 2u);
    }
    EXPECT_EQ(frame.Links().GetLinks().size(), 1u);
    AddLink(3);
    ASSERT_TRUE(frame.SaveSiteSetupAtExit());
    EXPECT_EQ(Reloaded()->Links().GetLinks().size(), 2u);
}

}  // namespace
}  // namespace varnel::test
