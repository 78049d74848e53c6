// Sending and receiving through the document against a simulated scale on loopback TCP, through the
// real link manager; the received-record dispatcher; the PLU editor's save.
#include "DocumentFixture.h"
#include "LinkWaits.h"
#include "ScriptedCommsDialogs.h"
#include "SimulatedSite.h"
#include "app/AppMessages.h"
#include "comms/dialogs/LinkMessages.h"
#include "comms/manager/ExitVarnelForm.h"
#include "db/plu/PluDefTb.h"
#include "golden/PluGolden.h"
#include "platform/TextFormat.h"
#include "settings/AppEventLog.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace varnel::test {
namespace {

constexpr std::uint32_t kType = IDocument::kDataType;

SendRequests Plus(std::uint32_t first, std::uint32_t last) { return {CSendDataLog(SendRecords, 2, first, last)}; }

class DocumentComms : public DocumentTest {
protected:
    void SetUp() override
    {
        AddGoldenFieldDefs(frame);
        frame.m_setup.m_onlineComms = 1;
        host.GetLinks().Add(scale.MakeLink(1, 11, clock, pinger));
        ASSERT_TRUE(doc->OpenDatabase(dir.File("Shop.pld")));
        doc->GetPluTable()->SetCompanionData(&TheGoldenCompanions());
        for (const std::uint32_t plu : {2, 3, 9}) AddPlu(plu, 100 * plu);
        ASSERT_TRUE(WaitUntilIdle(host.GetLinks()));  // the start polls the scale
    }
    void TearDown() override { (void)host.GetLinks().StopLinks(false); }

    void AddPlu(std::uint32_t plu, std::int32_t price)
    {
        CPluDefRec row;
        doc->GetPluTable()->InitNewPlu(plu, row);
        row.SetDesc("Item " + std::to_string(plu), doc->GetPluTable()->GetRoles().Text().chars);
        row.Set(PluCol::UnitPrice, price);
        ASSERT_TRUE(doc->SavePluRecord(row, plu, true));
    }

    // PLUs 2 and 3 sent to the scale, which is off line: they wait for it.
    void QueueForOfflineScale()
    {
        scale.Sim().SetFaults([](ScaleFaults& faults) { faults.offline = true; });
        EXPECT_TRUE(doc->SendData(kType, true, Plus(2, 3), nullptr));
        ASSERT_TRUE(WaitUntilIdle(host.GetLinks()));
        ASSERT_TRUE(host.GetLinks().IsDataWaiting(nullptr));
    }

    std::vector<Bytes> PacketsFrom(std::size_t first) const
    {
        const std::vector<Bytes> all = scale.Sim().Packets(1);
        return first < all.size() ? std::vector<Bytes>(all.begin() + static_cast<std::ptrdiff_t>(first), all.end())
                                  : std::vector<Bytes>{};
    }

    ScriptedPinger pinger;
    mutable SimulatedScale scale{Transport::Tcp, &clock};
};

TEST_F(DocumentComms, WithOnLineCommunicationOffAnInteractiveSendQueuesNothingAndAnUnattendedOneFails)
{
    frame.m_setup.m_onlineComms = 0;
    EXPECT_TRUE(doc->SendData(kType, true, Plus(1, 20), nullptr));
    EXPECT_FALSE(doc->SendDateAndTime());  // nor is the clock said to be sent
    EXPECT_FALSE(host.GetLinks().IsDataWaiting(nullptr));
    for (const RunMode mode : {RunMode::Scheduler, RunMode::Automation}) {
        host.m_runMode = mode;
        EXPECT_FALSE(doc->SendData(kType, true, Plus(1, 20), nullptr));
        EXPECT_EQ(doc->SendDataNow(kType, true, Plus(1, 20), nullptr), kMsgCommsOffline);
    }
    ASSERT_TRUE(WaitUntilIdle(host.GetLinks()));
    EXPECT_TRUE(scale.Sim().Packets(1).empty());
}

TEST_F(DocumentComms, AnInteractiveSendIsQueuedAndGoesOutWithTheLinksUnsentData)
{
    EXPECT_TRUE(doc->SendData(kType, true, Plus(1, 20), nullptr));
    ASSERT_TRUE(WaitUntilSent(host.GetLinks()));
    EXPECT_EQ(scale.Sim().Packets(1).size(), 3u);
}

// A job of a table the open database lacks (as one kept beside another database may be) sends nothing
// and leaves the queue, and the event log says so; the jobs behind it go out.
TEST_F(DocumentComms, AJobOfATableTheDatabaseLacksIsDroppedAndTheEventLogSaysSo)
{
    constexpr std::uint16_t kAbsentTable = 199;
    ASSERT_EQ(doc->GetDatabase().GetTable(kAbsentTable), nullptr);
    const SendRequests requests{CSendDataLog(SendRecords, kAbsentTable, 1, 20), CSendDataLog(SendRecords, 2, 1, 20)};
    EXPECT_TRUE(doc->SendData(kType, true, requests, nullptr));
    ASSERT_TRUE(WaitUntilSent(host.GetLinks()));
    EXPECT_EQ(scale.Sim().Packets(1).size(), 3u);
    const std::pair<std::uint16_t, std::string> line{
        EventGeneral, FormatMessage(MessageId{90105}, "Scale 11", unsigned{kAbsentTable})};
    EXPECT_EQ(std::ranges::count(frame.m_events, line), 1);
}

// The database is closed under running links (as a scheduled close does): the PLUs waiting for the
// off-line scale have no table to be sent from once it comes back, and the event log says that they
// were dropped.
TEST_F(DocumentComms, AJobWalkedWhileNoDatabaseIsOpenIsDroppedAndTheEventLogSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(QueueForOfflineScale());
    const std::size_t before = scale.Sim().Packets(1).size();
    doc->CloseDatabase();
    scale.Sim().SetFaults([](ScaleFaults&) {});
    host.GetLinks().SendUnsentData(nullptr, nullptr);
    ASSERT_TRUE(WaitUntilIdle(host.GetLinks()));

    EXPECT_EQ(scale.Sim().Packets(1).size(), before);
    EXPECT_FALSE(host.GetLinks().IsDataWaiting(nullptr));
    const std::pair<std::uint16_t, std::string> line{EventGeneral,
                                                     FormatMessage(MessageId{90106}, "Scale 11", unsigned{2})};
    EXPECT_EQ(std::ranges::count(frame.m_events, line), 1);
}

TEST_F(DocumentComms, InSchedulerModeASendWaitsForTheScaleAndReportsATimeOut)
{
    host.m_runMode = RunMode::Scheduler;
    EXPECT_TRUE(doc->SendData(kType, true, Plus(1, 20), nullptr));
    EXPECT_EQ(scale.Sim().Packets(1).size(), 3u);

    scale.Sim().SetFaults([](ScaleFaults& faults) { faults.offline = true; });
    EXPECT_FALSE(doc->SendData(kType, true, Plus(2, 2), nullptr));
    EXPECT_EQ(doc->SendDataNow(kType, true, Plus(2, 2), nullptr), kMsgCommsTimedOut);
    EXPECT_TRUE(host.GetLinks().IsDataWaiting(nullptr));
}

// As the program ends, data waiting for an off-line scale is offered: Cancel goes on with the links
// running, "Save Waiting Data" keeps it in the unsent-data file for the next run, "Clear Waiting Data"
// empties it; with nothing waiting nothing is asked.
TEST_F(DocumentComms, AtExitDataWaitingForAnOffLineScaleIsKeptOrClearedAsTheUserChooses)
{
    CIdEnqLinkList& links = host.GetLinks();
    ASSERT_NO_FATAL_FAILURE(QueueForOfflineScale());
    const std::string unsent = CIdEnqLinkList::GetUnsentDataPath(doc->GetPathName());
    ScriptedCommsDialogs dialogs;
    int offered = 0;
    const auto answer = [&](bool ok, bool clear) {
        dialogs.exitVarnel = [&offered, ok, clear](ExitVarnelForm& form) {
            ++offered;
            if (clear) form.ClearWaitingData();
            return ok;
        };
    };

    answer(false, false);
    EXPECT_FALSE(doc->SaveModifiedAtExit());
    EXPECT_TRUE(links.IsStarted());
    EXPECT_TRUE(links.IsDataWaiting(nullptr));

    answer(true, false);
    EXPECT_TRUE(doc->SaveModifiedAtExit());
    EXPECT_FALSE(links.IsStarted());
    links.ClearQueues(nullptr, false, false);
    ASSERT_TRUE(links.LoadUnsentData(unsent));
    EXPECT_TRUE(links.IsDataWaiting(nullptr));

    EXPECT_TRUE(links.StartLinks(doc.get(), host.GetLinkRoles(), true));
    ASSERT_TRUE(WaitUntilIdle(links));
    answer(true, true);
    EXPECT_TRUE(doc->SaveModifiedAtExit());
    ASSERT_TRUE(links.LoadUnsentData(unsent));
    EXPECT_FALSE(links.IsDataWaiting(nullptr));
    EXPECT_EQ(offered, 3);
    EXPECT_TRUE(doc->SaveModifiedAtExit());
    EXPECT_EQ(offered, 3);
}

// A reload while the links run: they stop, saving the data that waits for the off-line scale, before
// the tables they read go, and run again on the tables read anew with the data still waiting.
TEST_F(DocumentComms, AReloadStopsTheLinksWhileTheTablesAreReplacedAndStartsThemAgain)
{
    CIdEnqLinkList& links = host.GetLinks();
    ASSERT_NO_FATAL_FAILURE(QueueForOfflineScale());
    struct LinksAtDiscard final : IDocumentUi {
        explicit LinksAtDiscard(const CIdEnqLinkList& watched) : links(watched) {}
        void DiscardListWindow() override { runningAsTablesGo = links.IsStarted(); }
        const CIdEnqLinkList& links;
        std::optional<bool> runningAsTablesGo;
    } windows(links);
    doc->SetUi(&windows);
    ASSERT_TRUE(doc->ReloadDatabase());
    doc->SetUi(nullptr);

    EXPECT_EQ(windows.runningAsTablesGo, false);
    EXPECT_TRUE(std::filesystem::exists(CIdEnqLinkList::GetUnsentDataPath(doc->GetPathName())));
    EXPECT_TRUE(links.IsStarted());
    EXPECT_TRUE(links.IsDataWaiting(nullptr));
    EXPECT_NE(doc->GetPluTable()->FindRecord(9), nullptr);
}

// Waiting data that the exit or a close cannot save (a folder stands where its file must go) is shown
// naming the file: Cancel keeps the program, the document and the links as they were, with the data
// waiting; OK goes on. Once the file can be written, the next exit keeps the data for the next run.
TEST_F(DocumentComms, WaitingDataThatCannotBeSavedAtExitOrCloseIsNamedAndTheUserMayStay)
{
    CIdEnqLinkList& links = host.GetLinks();
    ASSERT_NO_FATAL_FAILURE(QueueForOfflineScale());
    const std::string unsent = CIdEnqLinkList::GetUnsentDataPath(doc->GetPathName());
    std::filesystem::create_directory(unsent);
    ScriptedCommsDialogs dialogs;
    dialogs.exitVarnel = [](ExitVarnelForm&) { return true; };  // "Save Waiting Data"
    const std::string named = "could not be saved in \"" + unsent + "\"";

    for (const auto& [name, close] : {std::pair<const char*, std::function<bool()>>{"exit", [&] { return doc->SaveModifiedAtExit(); }},
                                      {"close", [&] { return doc->SaveModified(); }}}) {
        prompt.QueueAnswer(MessageAnswer::Cancel);
        EXPECT_FALSE(close()) << name;
        ASSERT_FALSE(prompt.m_texts.empty()) << name;
        EXPECT_EQ(prompt.m_ids.back(), 90411u) << name;
        EXPECT_NE(prompt.m_texts.back().find(named), std::string::npos) << prompt.m_texts.back();
        EXPECT_TRUE(doc->IsDatabaseOpen()) << name;
        EXPECT_TRUE(links.IsStarted()) << name;
        EXPECT_TRUE(links.IsDataWaiting(nullptr)) << name;
    }

    prompt.QueueAnswer(MessageAnswer::Ok);
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_FALSE(links.IsStarted());
    EXPECT_EQ(prompt.m_ids.back(), 90411u);

    // The links stopped, the exit tries the save again.
    std::filesystem::remove(unsent);
    const std::size_t shown = prompt.m_ids.size();
    EXPECT_TRUE(doc->SaveModifiedAtExit());
    EXPECT_EQ(prompt.m_ids.size(), shown);
    links.ClearQueues(nullptr, false, false);
    ASSERT_TRUE(links.LoadUnsentData(unsent));
    EXPECT_TRUE(links.IsDataWaiting(nullptr));
}

// Unsent data that cannot be read as the database opens is shown naming the file; the database opens.
TEST_F(DocumentComms, WaitingDataThatCannotBeReadAsTheDatabaseOpensIsNamed)
{
    const std::string path = doc->GetPathName();
    ASSERT_TRUE(doc->SaveModified());
    doc->OnCloseDocument();
    WriteWholeFile(CIdEnqLinkList::GetUnsentDataPath(path), "not the file Varnel wrote");
    ASSERT_TRUE(doc->OpenDatabase(path));
    ASSERT_FALSE(prompt.m_texts.empty());
    EXPECT_EQ(prompt.m_ids.back(), 90112u);
    EXPECT_NE(prompt.m_texts.back().find("could not be read from \"" + CIdEnqLinkList::GetUnsentDataPath(path) + "\""),
              std::string::npos)
        << prompt.m_texts.back();
}

// "Log PLU Send Failures": closing the database with PLUs still queued for an off-line scale writes
// each of them to custom log 8, once, however often the close is asked.
TEST_F(DocumentComms, ClosingWithPlusQueuedForAnOffLineScaleLogsEachOfThemOnce)
{
    CAppEventLog& log = host.m_eventLog;
    log.LogSendFailures = 1;
    log.SendFailureLogFile = dir.File("failed.log");
    ASSERT_NO_FATAL_FAILURE(QueueForOfflineScale());

    ASSERT_TRUE(doc->SaveModified());
    ASSERT_TRUE(doc->SaveModifiedAtExit());
    doc->OnCloseDocument();
    const std::string text = ReadWholeFile(log.SendFailureLogFile);
    std::vector<std::string> lines;
    for (std::size_t at = 0, end = 0; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    ASSERT_EQ(lines.size(), 3u) << text;  // the header, PLUs 2 and 3
    // Each line names the PLU, the scale it never reached and the PLU's price.
    EXPECT_NE(lines[1].find("\t       2\t    Scale 11\t      200\t"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\t       3\t    Scale 11\t      300\t"), std::string::npos) << lines[2];
}

// A close that comes while a send is under way stops the links, cancelling it, and goes on: the jobs
// it had not delivered wait in the unsent-data file and go out again once the database is open again.
TEST_F(DocumentComms, AClosingDocumentStopsASendUnderWayAndKeepsItsJobsForTheNextOpen)
{
    CIdEnqLinkList& links = host.GetLinks();
    std::atomic<bool> asked{false};
    scale.Sim().SetFaults([&asked](ScaleFaults& faults) {
        faults.beforeAnswer = [&asked] { asked = true; };
        faults.lateAnswerSeconds = 3600;  // never in time: the send stays under way
    });
    EXPECT_TRUE(doc->SendData(kType, true, Plus(2, 3), nullptr));
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!asked && std::chrono::steady_clock::now() < guard) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(asked);

    const std::string path = doc->GetPathName();
    ASSERT_TRUE(doc->SaveModified());
    EXPECT_FALSE(links.IsStarted());
    doc->OnCloseDocument();
    EXPECT_FALSE(doc->IsDatabaseOpen());

    scale.Sim().SetFaults([](ScaleFaults& faults) { faults = ScaleFaults{.offline = true}; });
    ASSERT_TRUE(doc->OpenDatabase(path));
    ASSERT_TRUE(WaitUntilIdle(links));
    std::vector<std::pair<std::uint32_t, std::uint32_t>> waiting;
    {
        const auto lock = links.FindLink(1)->LockQueues();
        for (const auto& job : links.FindScale(11)->m_sendQueue)
            if (job) waiting.emplace_back(job->m_rangeStart, job->m_rangeEnd);
    }
    EXPECT_EQ(waiting, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{2, 3}}));
}

TEST_F(DocumentComms, UpdatingTheScaleLogPollsTheScalesAndKeepsWhetherEachAnswered)
{
    CLinkScale& polled = *host.GetLinks().FindScale(11);
    scale.Sim().SetFaults([](ScaleFaults& faults) { faults.offline = true; });
    EXPECT_EQ(doc->UpdateScaleLog(false), kMsgCommsTimedOut);
    EXPECT_FALSE(polled.IsOnline());

    scale.Sim().SetFaults([](ScaleFaults& faults) { faults.offline = false; });
    EXPECT_EQ(doc->UpdateScaleLog(false), 0u);
    EXPECT_TRUE(polled.IsOnline());

    frame.m_setup.m_onlineComms = 0;
    EXPECT_EQ(doc->UpdateScaleLog(false), 1u);
}

TEST_F(DocumentComms, TheScaleStatusLogIsWrittenAfterThePollWithEachScalesNewState)
{
    CAppEventLog log(clock, RealFileSystem());
    log.ScaleStatusLogFile = dir.File("status.log");
    log.StatusLogKeepDays = 0;  // each run writes the log anew
    scale.Sim().SetFaults([](ScaleFaults& faults) { faults.offline = true; });
    EXPECT_EQ(doc->WriteScaleStatusLog(log, false), kMsgCommsTimedOut);
    const std::string offline(GetMessageText(20593));
    EXPECT_NE(ReadWholeFile(log.ScaleStatusLogFile).find("|\t11|\t" + offline), std::string::npos);

    scale.Sim().SetFaults([](ScaleFaults& faults) { faults.offline = false; });
    EXPECT_EQ(doc->WriteScaleStatusLog(log, false), 0u);
    EXPECT_NE(ReadWholeFile(log.ScaleStatusLogFile).find("|\t11|\t" + std::string(GetMessageText(20592))),
              std::string::npos);

    // Without on-line communication nothing is polled and the log is left as it was.
    std::filesystem::remove(log.ScaleStatusLogFile);
    frame.m_setup.m_onlineComms = 0;
    EXPECT_EQ(doc->WriteScaleStatusLog(log, false), 1u);
    EXPECT_FALSE(std::filesystem::exists(log.ScaleStatusLogFile));
}

TEST_F(DocumentComms, ACompareThenASynchroniseDeletesWhatOnlyTheScaleHoldsAndSendsTheRest)
{
    frame.AddFieldDef(FieldDefMap::Plu, 1005).m_name = "Unit Price";  // the field changed below is compared
    host.m_runMode = RunMode::Scheduler;
    ASSERT_EQ(doc->SendDataNow(kType, false, Plus(1, 20), nullptr), 0u);
    const std::vector<Bytes> onScale = scale.Sim().Packets(1);
    ASSERT_EQ(onScale.size(), 3u);
    scale.Sim().SetReply(ToBytes("50000000"), onScale);

    // PLU 9 now only on the scale, 3 different, 1 only in the database.
    ASSERT_TRUE(doc->GetPluTable()->DeleteKey(9));
    auto* three = dynamic_cast<CPluDefRec*>(doc->GetPluTable()->FindRecord(3));
    ASSERT_NE(three, nullptr);
    CPluDefRec changed = *three;
    changed.Set(PluCol::UnitPrice, 12345);
    ASSERT_TRUE(doc->SavePluRecord(changed, 3, false));
    AddPlu(1, 50);

    ASSERT_EQ(doc->RunCompareScales(2, false, nullptr), 0u);
    EXPECT_EQ(doc->GetReceivedRecordMode(), 1);
    CLinkScale& compared = *host.GetLinks().FindScale(11);
    EXPECT_EQ(compared.m_notInDatabase, std::vector<std::uint32_t>{9});
    EXPECT_TRUE(std::ranges::find(compared.m_different, 3u) != compared.m_different.end());
    EXPECT_EQ(compared.m_notOnScale, std::vector<std::uint32_t>{1});
    EXPECT_TRUE(doc->HasCompareDifferences(nullptr));

    const std::size_t before = scale.Sim().Packets(1).size();
    ASSERT_EQ(doc->SynchronizeScale(false, 1, compared), 0u);
    const std::vector<Bytes> synchronised = PacketsFrom(before);
    // The same as the jobs sent by hand: the delete of 9 (kind 1), then 1 and each different PLU (kind 0).
    SendRequests expected{CSendDataLog(SendKeyDeletes, 2, 9, 9), CSendDataLog(SendRecords, 2, 1, 1)};
    for (const std::uint32_t plu : compared.m_different) expected.emplace_back(SendRecords, 2, plu, plu);
    ASSERT_EQ(synchronised.size(), expected.size());
    const std::size_t byHand = scale.Sim().Packets(1).size();
    ASSERT_EQ(doc->SendDataNow(kType, false, expected, nullptr), 0u);
    EXPECT_EQ(PacketsFrom(byHand), synchronised);

    // Nothing left to synchronise once the lists are empty.
    compared.ClearCompareLists();
    EXPECT_EQ(doc->SynchronizeScale(false, 1, compared), 1u);
}

TEST_F(DocumentComms, ReceivedRecordsGoByKindAndCompareModeTakesOnlyPlus)
{
    CLinkScale& from = *host.GetLinks().FindScale(11);
    const std::uint8_t record[] = {'x'};
    for (const std::uint16_t kind : {7, 8, 9, 10, 43, 60}) EXPECT_FALSE(doc->StoreReceivedRecord(kind, from, record));
    for (const std::uint16_t kind : {6, 13, 36, 37, 40}) EXPECT_TRUE(doc->StoreReceivedRecord(kind, from, record));
    EXPECT_EQ(host.m_listKinds, (std::vector<std::uint16_t>{6, 13, 36, 37, 40}));
    doc->SetReceivedRecordMode(0);
    EXPECT_FALSE(doc->StoreReceivedRecord(6, from, record));
    EXPECT_EQ(host.m_listKinds.size(), 5u);
}

TEST_F(DocumentComms, BeforeASendEachExistingPluOfThePluRequestsGetsItsPosUpdateLine)
{
    frame.m_setup.m_posUpdateFileOutput = 1;
    frame.m_posUpdateFile = dir.File("pos.txt");
    doc->QueuePosUpdatesForSend({CSendDataLog(SendRecords, 2, 1, 3), CSendDataLog(SendKeyDeletes, 2, 4, 20),
                                 CSendDataLog(SendRecords, 3, 1, 20), CSendDataLog(SendPriceChanges, 2, 1, 20)});
    const auto line = [&](std::uint32_t plu, char kind) {
        return CPosUpdateFile::FormatLine(*dynamic_cast<const CPluDefRec*>(doc->GetPluTable()->FindRecord(plu)), kind,
                                          frame.GetTextRules().chars);
    };
    EXPECT_EQ(ReadWholeFile(dir.File("pos.txt")), line(2, 'C') + line(3, 'C') + line(9, 'D'));
    frame.m_setup.m_posUpdateFileOutput = 0;
}

TEST_F(DocumentComms, ThePluEditorsSaveSizesTheRowByItsDescription)
{
    const std::pair<std::size_t, std::uint16_t> cases[] = {{3, 264}, {4, 268}, {7, 268}, {8, 272}};
    std::uint32_t plu = 100;
    for (const auto& [length, size] : cases) {
        CPluDefRec row;
        doc->GetPluTable()->InitNewPlu(0, row);
        row.SetDesc(std::string(length, 'a'), doc->GetPluTable()->GetRoles().Text().chars);
        ASSERT_TRUE(doc->SavePluRecord(row, ++plu, true));
        const CDBRecord* stored = doc->GetPluTable()->FindRecord(plu);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetLength(), size) << length;
        EXPECT_EQ(dynamic_cast<const CPluDefRec*>(stored)->Get(PluCol::PluNo1), static_cast<std::int32_t>(plu));

        CPluDefRec edited = *dynamic_cast<const CPluDefRec*>(stored);
        edited.SetDesc(std::string(length + 4, 'b'), doc->GetPluTable()->GetRoles().Text().chars);
        ASSERT_TRUE(doc->SavePluRecord(edited, plu, false));
        EXPECT_EQ(stored->GetLength(), size + 4) << length;
    }
    doc->CloseDatabase();
    EXPECT_EQ(StoredData(dir.File("Shop.pld"), 2, 101).size(), 268u);
}

}  // namespace
}  // namespace varnel::test
