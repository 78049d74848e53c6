// A site setup loaded in the real program, offscreen: vrn3's own start-up on a fresh site whose one
// link reaches a simulated scale on loopback TCP. The store saves its site setup as "mysite.sit",
// loses its link, and loads the file again from the Setup menu; every command that reads the site
// afterwards (the Comms menu, the Communication Center, the production load and clear, the setup
// list, a keyboard window opened before the load) reaches the scale of the loaded file.
#include "AutomationSite.h"
#include "ScaleProduction.h"
#include "SimulatedSite.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "db/plu/PluDefTb.h"
#include "db/site/LinkRoles.h"
#include "keyboards/KeyboardList.h"
#include "keyboards/ui/KbdView.h"
#include "reports/PluProdReport.h"
#include "reports/ui/PrintView.h"
#include "ui/ProgramSession.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::test {
namespace {

class SiteSetupLoadProgramTest : public ProgramTest {
protected:
    static constexpr std::uint32_t kSaveSiteSetup = 32807;
    static constexpr std::uint32_t kLoadSiteSetup = 32808;
    static constexpr std::uint32_t kLoadGeneralSetup = 32832;
    static constexpr std::uint32_t kTransmitReceive = 32952;
    static constexpr std::uint32_t kLoadProduction = 32865;
    static constexpr std::uint32_t kDeleteScaleProduction = 32899;
    static constexpr std::uint32_t kPluProductionReport = 32860;
    static constexpr std::uint32_t kEditKeyboard = 32968;
    static constexpr std::uint32_t kOutputSetupList = 32847;
    static constexpr const char* kCompletedOk = "Scale operation completed OK";
    static constexpr const char* kUnsuccessful = "Scale operation unsuccessful";

    static std::string ToString(const Bytes& packet) { return {packet.begin(), packet.end()}; }
    static CMainFrame& Frame() { return dynamic_cast<CMainFrame&>(*GetMainFrame()); }
    static CVrn3Doc& Document() { return dynamic_cast<CVrn3Doc&>(*Frame().GetDocument()); }

    // The site's one link, to the scale (number 11 of the default family); the links run on it.
    void AddScaleLink()
    {
        CMainFrame& frame = Frame();
        (void)frame.Links().StopLinks(true);
        frame.Links().Add(m_scale.MakeLink(1, 11, SystemClock(), m_pinger));
        frame.GeneralSetup().m_usePing = 0;
        EXPECT_TRUE(frame.Links().StartLinks(&Document(), LinkRoles::Of(frame), true));
    }
    // The link is taken away again: nothing reaches the scale but through a loaded file.
    static void RemoveScaleLink()
    {
        CIdEnqLinkList& links = Frame().Links();
        (void)links.StopLinks(true);
        ASSERT_TRUE(links.RemoveLink(1));
    }

    // The message box's answer: OK, once its text was checked.
    static ModalAnswers::Answer Ok(const std::string& text)
    {
        return [text](QWidget& message) {
            auto* box = qobject_cast<QMessageBox*>(&message);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text().toStdString(), text);
            box->button(QMessageBox::Ok)->click();
        };
    }
    // "Scale Comms" runs to its end and closes itself, `count` times.
    void LetScaleCommsRun(int count)
    {
        for (int i = 0; i < count; ++i)
            m_modals.Expect([](QWidget& progress) { EXPECT_EQ(progress.objectName(), "scaleCommsDialog"); });
    }
    // The command run, and what it queued handled.
    static void Run(MainFrameWindow& window, std::uint32_t command)
    {
        RunCommand(window, command);
        ProcessEvents();
    }
    // Setup > Save Site Setup as `path`, then Load Site Setup from it with the link taken away between.
    void SaveLoseAndLoadTheSiteSetup(MainFrameWindow& window, const std::string& path)
    {
        m_modals.Expect(ChooseFile(path));
        m_modals.Expect(Ok("Saved site settings"));
        Run(window, kSaveSiteSetup);
        RemoveScaleLink();
        m_modals.Expect(ChooseFile(path));
        m_modals.Expect(Ok("Loaded site settings"));
        Run(window, kLoadSiteSetup);
        ASSERT_EQ(Frame().Links().GetLinks().size(), 1u);
        EXPECT_TRUE(QTest::qWaitFor([] { return Frame().Links().IsAnyScaleOnline(1); }, 60000));
    }

    // The top-level menu `name` as the user opens it: the items it offers.
    static std::vector<std::string> EnabledItems(const MainFrameWindow& window, const QString& name)
    {
        const QMenu* menu = OpenMenu(window, name);
        if (menu == nullptr) return {};
        std::vector<std::string> items;
        for (const QAction* item : menu->actions())
            if (item->isEnabled() && !item->isSeparator()) items.push_back(item->text().toStdString());
        return items;
    }
    // The first scale the Communication Center's status page lists.
    static std::string FirstListedScale(const QWidget& center)
    {
        const QTreeWidgetItem* row = Child<QTreeWidget>(center, "scaleList")->topLevelItem(0);
        return row != nullptr ? row->text(0).toStdString() : std::string();
    }

    // A PLU on file, with its description.
    static void AddPlu(std::uint32_t number, std::string_view description)
    {
        CVrn3Doc& document = Document();
        CPluDefRec row;
        document.GetPluTable()->InitNewPlu(number, row);
        row.SetDesc(std::string(description), document.GetPluTable()->GetRoles().Text().chars);
        ASSERT_TRUE(document.SavePluRecord(row, number, true));
    }

    // The packets the scale received after the first `count`.
    std::vector<Bytes> PacketsSince(std::size_t count)
    {
        std::vector<Bytes> packets = m_scale.Sim().Packets(1);
        packets.erase(packets.begin(), packets.begin() + static_cast<std::ptrdiff_t>(std::min(count, packets.size())));
        return packets;
    }
    // The Communication Center's operation on PLUs `from` to `to` run to its end; the status it ends with.
    static std::string RunInCommunicationCenter(QWidget& center, const char* button, const char* from, const char* to)
    {
        Child<QTabWidget>(center, "tabs")->setCurrentIndex(1);
        TypeInto(center, "from", from);
        TypeInto(center, "to", to);
        Click(center, button);
        const auto* status = Child<QLabel>(center, "status");
        const auto ended = [status] { return status->text() == kCompletedOk || status->text() == kUnsuccessful; };
        EXPECT_TRUE(QTest::qWaitFor(ended, 60000)) << status->text().toStdString();
        return status->text().toStdString();
    }

    ScriptedPinger m_pinger;
    SimulatedScale m_scale{Transport::Tcp, nullptr};
    ModalAnswers m_modals;
};

// A fresh site as "scripts/run" starts it: its site setup saved and loaded again, the menus open as
// they did before.
TEST_F(SiteSetupLoadProgramTest, OnAFreshSiteTheMenusOpenAsBeforeOnceTheSiteSetupIsLoadedAgain)
{
    const auto enabledItems = [](const MainFrameWindow& window) {
        std::vector<std::vector<std::string>> menus;
        for (const QMenu* menu : window.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            menus.push_back(EnabledItems(window, menu->objectName()));
        return menus;
    };
    std::vector<std::vector<std::string>> before;
    std::vector<std::vector<std::string>> after;
    const OnMainWindowShown session([&](MainFrameWindow& window) {
        before = enabledItems(window);
        const std::string path = m_site.File("mysite.sit");
        m_modals.Expect(ChooseFile(path));
        m_modals.Expect(Ok("Saved site settings"));
        Run(window, kSaveSiteSetup);
        m_modals.Expect(ChooseFile(path));
        m_modals.Expect(Ok("Loaded site settings"));
        Run(window, kLoadSiteSetup);
        after = enabledItems(window);
        window.close();
    });
    const SessionGuard guard(180);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    EXPECT_FALSE(before.empty());
    EXPECT_EQ(after, before);
}

TEST_F(SiteSetupLoadProgramTest, TheCommsMenuTheCommunicationCenterAndTheSetupListReachTheScaleOfTheLoadedFile)
{
    std::vector<std::string> commsItems;
    std::string listedScale;
    std::vector<std::string> statuses;
    std::vector<Bytes> asked;
    const std::string setupList = m_site.File("setup.txt");
    const OnMainWindowShown session([&](MainFrameWindow& window) {
        AddScaleLink();
        AddPlu(123, "BANANAS");
        SaveLoseAndLoadTheSiteSetup(window, m_site.File("mysite.sit"));

        commsItems = EnabledItems(window, "commsMenu");

        const std::size_t before = m_scale.Sim().Packets(1).size();
        m_modals.Expect([&](QWidget& center) {
            EXPECT_EQ(center.objectName(), "commCenterDialog");
            listedScale = FirstListedScale(center);
            statuses.push_back(RunInCommunicationCenter(center, "sendToScale", "123", "123"));
            // The scale answers a request for its PLUs with the record it was sent; the receive and the
            // compare ask that scale.
            m_scale.Sim().SetReply(ToBytes("50000000"), {m_scale.Sim().Packets(1).back()});
            auto* scales = Child<QComboBox>(center, "scaleCombo");
            scales->setCurrentIndex(scales->findText("Scale 11", Qt::MatchContains));
            statuses.push_back(RunInCommunicationCenter(center, "receiveFromScale", "123", "123"));
            m_modals.Expect(Ok("PLU data on scale and database is the same!"));
            statuses.push_back(RunInCommunicationCenter(center, "compare", "123", "123"));
            Click(center, "close");
        });
        Run(window, kTransmitReceive);
        asked = PacketsSince(before);

        m_modals.Expect(ChooseFile(setupList));
        m_modals.Expect([](QWidget& question) {
            auto* box = qobject_cast<QMessageBox*>(&question);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text().toStdString(), "Do you want to view the setup list file?");
            box->button(QMessageBox::No)->click();
        });
        Run(window, kOutputSetupList);
        window.close();
    });
    const SessionGuard guard(180);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    EXPECT_NE(std::ranges::find(commsItems, "&Show Comms Status"), commsItems.end());
    EXPECT_NE(std::ranges::find(commsItems, "Load and Delete &Production Data from Scales"), commsItems.end());
    EXPECT_NE(listedScale.find("Scale 11"), std::string::npos) << listedScale;
    EXPECT_EQ(statuses, std::vector<std::string>(3, kCompletedOk));
    ASSERT_EQ(asked.size(), 3u);
    const std::string record = ToString(asked[0]);
    EXPECT_TRUE(record.find("000123") != std::string::npos && record.ends_with("BANANAS")) << record;
    EXPECT_EQ(asked[1], ToBytes("50000000"));
    EXPECT_EQ(asked[2], ToBytes("50000000"));
    EXPECT_NE(ReadWholeFile(setupList).find("Tcp link 1"), std::string::npos);
}

TEST_F(SiteSetupLoadProgramTest, TheProductionLoadReportAndClearReachTheScaleOfTheLoadedFile)
{
    HoldPlu123Totals(m_scale.Sim(), 11);
    std::vector<Bytes> loadAsked;
    std::int64_t reportedQuantity = 0;
    std::vector<Bytes> clearAsked;
    const OnMainWindowShown session([&](MainFrameWindow& window) {
        AddScaleLink();
        SaveLoseAndLoadTheSiteSetup(window, m_site.File("mysite.sit"));

        std::size_t before = m_scale.Sim().Packets(1).size();
        LetScaleCommsRun(4);
        Run(window, kLoadProduction);
        loadAsked = PacketsSince(before);

        m_modals.Expect([](QWidget& setup) { Click(setup, "ok"); });
        Run(window, kPluProductionReport);
        const auto* view = window.findChild<CPrintView*>();
        ASSERT_NE(view, nullptr);
        reportedQuantity = dynamic_cast<const CPluProdReport&>(view->Form().Report()).Totals().quantity;

        before = m_scale.Sim().Packets(1).size();
        m_modals.Expect(Ok("This will clear the production data on the scales. Click OK to proceed."));
        LetScaleCommsRun(1);
        Run(window, kDeleteScaleProduction);
        clearAsked = PacketsSince(before);
        window.close();
    });
    const SessionGuard guard(180);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    EXPECT_EQ(loadAsked, ProductionLoadRequests());
    EXPECT_EQ(reportedQuantity, 2);
    EXPECT_EQ(clearAsked, std::vector<Bytes>{ToBytes("17")});
}

// The keyboard window keeps the site's keyboards and links while it is open: saved after the load, its
// keyboard goes into the loaded site's keyboards and to the loaded link's scale.
TEST_F(SiteSetupLoadProgramTest, AKeyboardWindowOpenAcrossTheLoadSendsToTheScaleOfTheLoadedFile)
{
    std::vector<Bytes> sent;
    bool stored = false;
    const OnMainWindowShown session([&](MainFrameWindow& window) {
        AddScaleLink();
        Run(window, kEditKeyboard);
        auto* view = window.findChild<CKbdView*>();
        ASSERT_NE(view, nullptr);
        SaveLoseAndLoadTheSiteSetup(window, m_site.File("mysite.sit"));

        const std::size_t before = m_scale.Sim().Packets(1).size();
        Click(*view->window(), "save");
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_scale.Sim().Packets(1).size() > before; }, 60000));
        // Until the whole keyboard went: the links idle with nothing waiting to be sent.
        const auto allSent = [] { return !Frame().Links().IsBusy() && !Frame().Links().IsDataWaiting(nullptr); };
        EXPECT_TRUE(QTest::qWaitFor(allSent, 60000));
        sent = PacketsSince(before);
        stored = Frame().Keyboards().Find(11) != nullptr;
        window.close();
    });
    const SessionGuard guard(180);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    EXPECT_TRUE(stored);
    // The keyboard went to the scale: its key records (file code 64) among what was sent.
    EXPECT_TRUE(std::ranges::any_of(sent, [](const Bytes& packet) { return ToString(packet).starts_with("64"); }));
}

// A general setup of the old kind holds the site's links: loaded while the links run, they stop, the
// file's links take their place and run, and the commands reach the scale through them.
TEST_F(SiteSetupLoadProgramTest, AnOldGeneralSetupLoadedWhileTheLinksRunBringsItsLinksToTheCommands)
{
    HoldPlu123Totals(m_scale.Sim(), 12);
    std::vector<std::uint16_t> linksAfter;
    bool running = false;
    std::vector<std::string> commsItems;
    std::string listedScale;
    std::vector<Bytes> asked;
    const OnMainWindowShown session([&](MainFrameWindow& window) {
        AddScaleLink();
        const std::unique_ptr<CIdEnqLink> fileLink = m_scale.MakeLink(2, 12, SystemClock(), m_pinger);
        WriteOldGeneralSetup(m_site.File("old.set"), dynamic_cast<CIdEnqSocketLink&>(*fileLink));

        m_modals.Expect(ChooseFile(m_site.File("old.set")));
        m_modals.Expect(Ok("New setup loaded."));
        Run(window, kLoadGeneralSetup);
        for (const auto& link : Frame().Links().GetLinks()) linksAfter.push_back(link->m_linkId);
        running = Frame().Links().IsStarted();
        EXPECT_TRUE(QTest::qWaitFor([] { return Frame().Links().IsAnyScaleOnline(2); }, 60000));

        commsItems = EnabledItems(window, "commsMenu");
        const std::size_t before = m_scale.Sim().Packets(1).size();
        m_modals.Expect([&](QWidget& center) {
            listedScale = FirstListedScale(center);
            Click(center, "close");
        });
        Run(window, kTransmitReceive);
        LetScaleCommsRun(4);
        Run(window, kLoadProduction);
        asked = PacketsSince(before);
        window.close();
    });
    const SessionGuard guard(180);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    EXPECT_EQ(linksAfter, std::vector<std::uint16_t>{2});
    EXPECT_TRUE(running);
    EXPECT_NE(std::ranges::find(commsItems, "Load and Delete &Production Data from Scales"), commsItems.end());
    EXPECT_NE(listedScale.find("Scale 12"), std::string::npos) << listedScale;
    EXPECT_EQ(asked, ProductionLoadRequests());
}

}  // namespace
}  // namespace varnel::test
