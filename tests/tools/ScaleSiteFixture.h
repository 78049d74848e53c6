// A site whose one link reaches a simulated ID-ENQ scale on loopback TCP, for the runs without a user
// (the scheduler, the automation interface): the real frame, document and link manager in a temporary
// folder, on-line comms on, the schedule list registered and the scheduler's operations installed; and
// a schedule item that sends new prices.
#pragma once

#include "AutomationSite.h"
#include "FrameSiteFixture.h"
#include "ScheduleFrames.h"
#include "SimulatedSite.h"
#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/Vrn3Doc.h"
#include "support/ScaleDataRegistration.h"
#include "support/TempDir.h"
#include "tools/SchedOpSite.h"
#include "tools/ScheduleList.h"
#include "tools/TextImport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace varnel::test {

class ScaleSiteTest : public ::testing::Test, protected ScaleDataRegistration {
protected:
    explicit ScaleSiteTest(RunMode mode)
    {
        RegisterScheduleList(frame);
        frame.GetRun().options.mode = mode;
        frame.GeneralSetup().m_onlineComms = 1;
        frame.GeneralSetup().m_usePing = 0;
        frame.Links().Add(scale.MakeLink(1, 11, linkClock, pinger));
        frame.RecalcSetupFlags();
    }
    ~ScaleSiteTest() override
    {
        (void)frame.Links().StopLinks(false);
        SetMainFrame(m_previous);
    }

    std::string File(const std::string& name) const { return dir.File(name); }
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
        ScheduleOf(frame).Add(DailyItem("Prices", std::move(import), File("shop.pld"), 2020));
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

}  // namespace varnel::test
