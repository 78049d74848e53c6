// The frame's commands that stop the links, on a site whose one scale is off line with data waiting
// for it while a folder stands where the unsent-data file must go: each names the file it could not
// write, and what OK would go on to do. Open Database, a recent file, Open and Change Department, Load Site Setup and "Comms (On-Line)" are given up
// on Cancel, the links running again with the data waiting and the department current before still
// current; Options, which switches on-line comms off, goes on and keeps the data
// waiting, and the database's close saves it once the file can be written.
#include "AutomationSite.h"
#include "ChosenBatchFile.h"
#include "FrameSiteFixture.h"
#include "LinkWaits.h"
#include "ScriptedCommsDialogs.h"
#include "SimulatedSite.h"
#include "app/BatchFileList.h"
#include "app/CommsCommands.h"
#include "app/DatabaseCommands.h"
#include "app/OptionsCommand.h"
#include "app/SetupFileCommands.h"
#include "db/plu/PluDefTb.h"
#include "db/store/BatchJournalFormat.h"
#include "support/WorkingFolder.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace varnel::test {
namespace {

constexpr MessageId kGoOnWithoutIt = 90411;
constexpr MessageId kStaysWaiting = 90412;

class WaitingDataStopsTest : public FrameSiteTest {
protected:
    void SetUp() override
    {
        frame.GeneralSetup().m_onlineComms = 1;
        frame.GeneralSetup().m_usePing = 0;
        scale.Sim().SetFaults([](ScaleFaults& faults) { faults.offline = true; });
        frame.Links().Add(scale.MakeLink(1, 11, linkClock, pinger));
        MakePluDatabase(File("Shop.pld"), {2, 3}, clock);
        ASSERT_TRUE(document->OpenDatabase(File("Shop.pld")));
        ASSERT_TRUE(document->SendData(IDocument::kDataType, true, {CSendDataLog(SendRecords, 2, 2, 3)}, nullptr));
        ASSERT_TRUE(WaitUntilIdle(frame.Links()));
        ASSERT_TRUE(frame.Links().IsDataWaiting(nullptr));
        std::filesystem::create_directory(Unsent());
    }
    void TearDown() override { (void)frame.Links().StopLinks(false); }

    std::string Unsent() const { return File("Shop.pld.usd"); }
    // The jobs the unsent-data file holds for the scale.
    std::size_t JobsInFile()
    {
        CIdEnqLinkList reader(clock, RealFileSystem());
        reader.Add(scale.MakeLink(1, 11, linkClock, pinger));
        if (!reader.LoadUnsentData(Unsent())) return 0;
        return reader.FindScale(11)->m_sendQueue.size();
    }
    // The last message shows message `id` and names the file.
    ::testing::AssertionResult NamedTheFile(MessageId id) const
    {
        if (prompt.m_ids.empty() || prompt.m_ids.back() != id)
            return ::testing::AssertionFailure() << "message " << id << " not shown last";
        const std::string named = "could not be saved in \"" + Unsent() +
                                  "\": what is there already could not be read first, to keep the data that other "
                                  "copies of Varnel may have left in it (Cannot read \"" +
                                  Unsent() + "\": Is a directory)";
        if (prompt.m_texts.back().find(named) == std::string::npos)
            return ::testing::AssertionFailure() << prompt.m_texts.back();
        return ::testing::AssertionSuccess();
    }

    FakeClock linkClock{DateTimeParts{2026, 3, 9, 10, 0, 0}};
    ScriptedPinger pinger;
    SimulatedScale scale{Transport::Tcp, &linkClock};
    ScriptedCommsDialogs dialogs;
};

TEST_F(WaitingDataStopsTest, EachCommandNamesTheFileAndThoseThatCanBeGivenUpKeepTheDataWaitingOnCancel)
{
    ASSERT_TRUE(frame.SaveSiteSetup(File("store.sit")));
    MakePluDatabase(File("Other.pld"), {}, clock);
    AddDepartment(1, "Shop", File("Shop.pld"));
    AddDepartment(2, "Other", File("Other.pld"));
    frame.Departments().SetCurrent(1);
    ui.m_department = 2;
    RecentFileList& recent = frame.GetRun().recentFiles;
    recent.Add(File("Other.pld"));
    int linksDialogs = 0;
    dialogs.commLinks = [&linksDialogs](CommLinksForm&) { return ++linksDialogs, false; };
    const struct {
        const char* name;
        std::function<bool()> run;
        const char* okDoes;  // what the question says OK does
    } commands[] = {
        {"Open Database",
         [this] {
             prompt.QueueSaveName(File("Other.pld"));
             return OnOpenDatabase(site);
         },
         "OK opens the other database without it"},
        {"a recent file", [this] { return OpenRecentDatabase(site, File("Other.pld")); },
         "OK changes the department without it"},
        {"Open Department", [this] { return OnOpenDepartment(site); }, "OK changes the department without it"},
        {"Change Department", [this] { return OnChangeDepartment(site); }, "OK changes the department without it"},
        {"Load Site Setup",
         [this] {
             prompt.QueueSaveName(File("store.sit"));
             return OnLoadSiteSetup(site);
         },
         "OK loads the site setup without it"},
        {"Comms (On-Line)",
         [this] { return EditCommsLinks(frame, model, *document, [](const std::string&) { return true; }); },
         "OK opens the links for editing without it"},
    };
    for (const auto& command : commands) {
        ASSERT_TRUE(WaitUntilIdle(frame.Links()));  // the start's poll has ended: no "Comms Busy"
        prompt.QueueAnswer(MessageAnswer::Cancel);
        EXPECT_FALSE(command.run()) << command.name;
        EXPECT_TRUE(NamedTheFile(kGoOnWithoutIt)) << command.name;
        EXPECT_NE(prompt.m_texts.back().find(command.okDoes), std::string::npos) << prompt.m_texts.back();
        EXPECT_EQ(document->GetPathName(), File("Shop.pld")) << command.name;
        EXPECT_TRUE(frame.Links().IsStarted()) << command.name;
        EXPECT_TRUE(frame.Links().IsDataWaiting(nullptr)) << command.name;
        EXPECT_EQ(frame.Departments().GetCurrentId(), 1) << command.name;
        EXPECT_NE(std::ranges::find(recent.Files(), File("Other.pld")), recent.Files().end()) << command.name;
    }
    EXPECT_EQ(linksDialogs, 0);

    // Options goes on: on-line comms is off, and the data stays waiting until the database closes.
    OptionsCommandUi options;
    options.runSheet = [](OptionsValues& values) {
        values.setup.m_onlineComms = 0;
        return true;
    };
    ASSERT_TRUE(WaitUntilIdle(frame.Links()));
    ASSERT_TRUE(RunOptionsCommand(frame, {document.get(), nullptr}, options));
    EXPECT_NE(std::ranges::find(prompt.m_ids, kStaysWaiting), prompt.m_ids.end());
    EXPECT_FALSE(frame.Links().IsStarted());
    EXPECT_TRUE(frame.Links().IsDataWaiting(nullptr));

    std::filesystem::remove(Unsent());
    ASSERT_TRUE(document->SaveModified());
    EXPECT_EQ(JobsInFile(), 1u);
}

// The user goes on: the command does its work without the data, which the next database's links no
// longer hold.
TEST_F(WaitingDataStopsTest, OkGoesOnWithTheCommand)
{
    MakePluDatabase(File("Other.pld"), {}, clock);
    prompt.QueueSaveName(File("Other.pld"));
    prompt.QueueAnswer(MessageAnswer::Ok);
    ASSERT_TRUE(OnOpenDatabase(site));
    EXPECT_NE(std::ranges::find(prompt.m_ids, kGoOnWithoutIt), prompt.m_ids.end());
    EXPECT_EQ(document->GetPathName(), File("Other.pld"));
    EXPECT_FALSE(frame.Links().IsDataWaiting(nullptr));
}

// A batch load whose department's database does not open leaves no database open: the links, stopped
// for the change, stay stopped, and what waits for the scales is kept in the unsent-data file of the
// database they served, never in a file that no database names.
TEST_F(WaitingDataStopsTest, DataWaitingWhenTheDatabaseWentIsKeptBesideTheDatabaseTheLinksServed)
{
    std::filesystem::remove(Unsent());
    const WorkingFolder inSite(dir.Path());  // where a file no database names would land
    AddDepartment(1, "Shop", File("Shop.pld"));
    WriteWholeFile(File("cheese.pld"), "not a database");
    AddDepartment(4, "Cheese", File("cheese.pld"));
    frame.Departments().SetCurrent(1);
    std::vector<std::uint8_t> batch = EncodeBatchVersion(document->GetDatabase().GetFileVersion());
    for (const std::vector<std::uint8_t>& chunk :
         {*EncodeDepartmentChunk("Cheese", "/elsewhere/cheese.pld"),
          EncodeRecordChunk(kBatchAdded, *document->GetPluTable()->FindRecord(2))})
        batch.insert(batch.end(), chunk.begin(), chunk.end());
    WriteWholeFile(File("cheese.bch"), std::string(batch.begin(), batch.end()));
    CBatchFileList list{{*document, frame.Departments(), frame, fs}};
    ChosenBatchFile windows(File("cheese.bch"));
    EXPECT_EQ(OnLoadBatchFile(list, windows, *document), 61340u);
    ASSERT_FALSE(document->IsDatabaseOpen());
    ASSERT_FALSE(frame.Links().IsStarted());

    ASSERT_TRUE(document->SaveModified());
    EXPECT_EQ(JobsInFile(), 1u);
    EXPECT_FALSE(std::filesystem::exists(File(".usd")));
}

}  // namespace
}  // namespace varnel::test
