// Data waiting for an off-line scale at the program's exit, in the real program offscreen. A price
// saved for the store's one scale, which is off line, waits for it; Exit with "Save Waiting Data" while
// a folder stands where the unsent-data file must go names the file and lets the store stay in the
// program, the data still waiting; once the file can be written, Exit keeps the data for the next run,
// and "Log PLU Send Failures" holds the PLU that never reached the scale, once.
#include "LinkWaits.h"
#include "SimulatedSite.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "comms/manager/IdEnqLinkList.h"
#include "db/site/LinkRoles.h"
#include "settings/AppEventLog.h"
#include "support/FakeClock.h"
#include "support/TempDir.h"
#include "ui/ProgramSession.h"

#include <QMessageBox>

#include <csignal>
#include <filesystem>
#include <string>

namespace varnel::test {
namespace {

class WaitingDataProgramTest : public ProgramTest {
protected:
    static CMainFrame& Frame() { return dynamic_cast<CMainFrame&>(*GetMainFrame()); }

    // The store's one link, to the scale, which is off line; "Log PLU Send Failures" on.
    void SetUpOfflineScale()
    {
        CMainFrame& frame = Frame();
        auto* document = dynamic_cast<CVrn3Doc*>(frame.GetDocument());
        ASSERT_NE(document, nullptr);
        m_scale.Sim().SetFaults([](ScaleFaults& faults) { faults.offline = true; });
        (void)frame.Links().StopLinks(true);
        frame.Links().Add(m_scale.MakeLink(1, 11, m_linkClock, m_pinger));
        frame.GeneralSetup().m_usePing = 0;
        EXPECT_TRUE(frame.Links().StartLinks(document, LinkRoles::Of(frame), true));
        frame.EventLog().LogSendFailures = 1;
        frame.EventLog().SendFailureLogFile = m_site.File("failed.log");
    }
    // Exit, answered "Save Waiting Data".
    void ExpectExitSavingWaitingData()
    {
        m_modals.Expect([](QWidget& exit) {
            EXPECT_EQ(exit.objectName(), "exitVarnelDialog");
            Click(exit, "saveWaitingData");
        });
    }
    // The jobs the unsent-data file holds for the scale.
    std::size_t JobsInFile()
    {
        CIdEnqLinkList reader(m_linkClock, RealFileSystem());
        reader.Add(m_scale.MakeLink(1, 11, m_linkClock, m_pinger));
        if (!reader.LoadUnsentData(Unsent())) return 0;
        return reader.FindScale(11)->m_sendQueue.size();
    }
    std::string Unsent() const { return m_site.File("Varnel.pld.usd"); }

    FakeClock m_linkClock{DateTimeParts{2026, 3, 9, 10, 0, 0}};
    ScriptedPinger m_pinger;
    SimulatedScale m_scale{Transport::Tcp, &m_linkClock};
    ModalAnswers m_modals;
};

TEST_F(WaitingDataProgramTest, AnExitThatCannotKeepTheWaitingDataNamesTheFileAndTheStoreMayStay)
{
    std::string question;
    bool stayed = false;
    bool linksRunning = false;
    bool stillWaiting = false;
    const OnMainWindowShown session([&](MainFrameWindow& window) {
        SetUpOfflineScale();
        AddPluFromList(window, "123", "2.50");  // the save queues the PLU for the scale
        CIdEnqLinkList& links = Frame().Links();
        ASSERT_TRUE(WaitUntilIdle(links));
        ASSERT_TRUE(links.IsDataWaiting(nullptr));
        // A folder takes the place of the file.
        std::filesystem::remove(Unsent());
        std::filesystem::create_directory(Unsent());

        ExpectExitSavingWaitingData();
        m_modals.Expect([&question](QWidget& message) {
            auto* box = qobject_cast<QMessageBox*>(&message);
            ASSERT_NE(box, nullptr) << DescribeWindow(message);
            question = box->text().toStdString();
            box->button(QMessageBox::Cancel)->click();
        });
        window.close();
        ProcessEvents();
        stayed = window.isVisible();
        linksRunning = links.IsStarted();
        stillWaiting = links.IsDataWaiting(nullptr);

        std::filesystem::remove(Unsent());
        ExpectExitSavingWaitingData();
        window.close();
    });
    const SessionGuard guard(120);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    EXPECT_NE(question.find("could not be saved in \"" + Unsent() + "\""), std::string::npos) << question;
    EXPECT_NE(question.find("OK ends Varnel without it"), std::string::npos) << question;
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(linksRunning);
    EXPECT_TRUE(stillWaiting);
    EXPECT_EQ(JobsInFile(), 1u);
    const std::string log = ReadWholeFile(m_site.File("failed.log"));
    std::size_t lines = 0;
    for (std::size_t at = log.find("\r\n"); at != std::string::npos; at = log.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 2u) << log;  // the header and PLU 123
    EXPECT_NE(log.find("\t     123\t"), std::string::npos) << log;
}

// The session ends the program while the exit's question about the waiting data it could not save is
// up, which a second end request would answer Cancel before the session kills the program: the setup
// files (here the site setup with the scale's link, made in memory only) are saved before that question
// is asked, whatever it is answered.
TEST_F(WaitingDataProgramTest, AnEndFromOutsideSavesTheSetupFilesBeforeTheExitsQuestions)
{
    const std::string siteSetup = m_site.File("SITESETUP.DEF");
    std::string before;
    std::string atQuestion;
    bool stayed = false;
    const OnMainWindowShown session([&](MainFrameWindow& window) {
        before = ReadWholeFile(siteSetup);
        SetUpOfflineScale();
        AddPluFromList(window, "123", "2.50");
        ASSERT_TRUE(WaitUntilIdle(Frame().Links()));
        std::filesystem::remove(Unsent());
        std::filesystem::create_directory(Unsent());

        ExpectExitSavingWaitingData();
        m_modals.Expect([&](QWidget& message) {
            auto* box = qobject_cast<QMessageBox*>(&message);
            ASSERT_NE(box, nullptr) << DescribeWindow(message);
            atQuestion = ReadWholeFile(siteSetup);
            box->button(QMessageBox::Cancel)->click();
        });
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_TRUE(QTest::qWaitFor([&atQuestion] { return !atQuestion.empty(); }, 60000));
        ProcessEvents();
        stayed = window.isVisible();

        std::filesystem::remove(Unsent());
        ExpectExitSavingWaitingData();
        window.close();
    });
    const SessionGuard guard(120);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(atQuestion != before) << "the site setup file was not saved before the question";
    EXPECT_TRUE(stayed);
}

}  // namespace
}  // namespace varnel::test
