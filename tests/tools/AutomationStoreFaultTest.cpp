// The automation members that change the store, a sale run and the scheduled operations among them,
// and End Batch Mode, through the fault loop (DocumentFaultLoop.h) on every kind of store, with the
// real tools behind the interface: each run's change is kept whole or not at all, and what the script
// is answered, what the scale took, the log's lines of the change and the POS update file agree with
// what the file kept.
#include "DocumentFaultLoop.h"

#include "ScheduleFrames.h"
#include "app/BatchFileList.h"
#include "support/RecordingPrompt.h"
#include "tools/SaleRun.h"
#include "tools/SaleWizard.h"
#include "tools/SchedOpSite.h"
#include "tools/TextDefinitionLists.h"
#include "tools/TextImport.h"
#include "tools/ToolAutomationServices.h"

#include <filesystem>
#include <sstream>

namespace varnel::test {
namespace {

class AutomationStoreFaultTest;

struct Member {
    const char* name;
    std::function<bool(AutomationStoreFaultTest&)> call;
    // What a script is told of a change the store refused.
    MessageId refusal;
    // The event log's lines of the change hold this; a change the log does not hear of has none.
    const char* changeLine;
    // A schedule item: it opens the database, runs and closes it.
    bool closesDatabase = false;
    // Batch mode's end: the file stays as it was, and memory drops the batch's changes.
    bool endsBatchMode = false;
};

void PrintTo(const Member& member, std::ostream* os) { *os << member.name; }

// The lines of `log` that hold `text`, without the time each was written.
std::vector<std::string> LinesWith(const std::string& log, const char* text)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; text != nullptr && std::getline(in, line);)
        if (line.find(text) != std::string::npos) lines.push_back(line.substr(line.find('|') + 1));
    return lines;
}

class AutomationStoreFaultTest : public DocumentFaultSite,
                                 public ::testing::WithParamInterface<std::tuple<StoreKind, Member>> {
public:
    AutomationStoreFaultTest() : DocumentFaultSite(std::get<StoreKind>(GetParam()))
    {
        RegisterScheduleList(frame);
        RegisterTextDefinitionLists(frame);
        sales.Connect(doc);
        services.SetSales(&sales);
        tools.SetShowErrors(false);
    }
    void SetUp() override
    {
        DocumentFaultSite::SetUp();
        frame.EventLog().LogAdditions = frame.EventLog().LogDeletions = 1;
        // AddRecords runs where nutrition is kept as Australia and New Zealand keep it.
        frame.GeneralSetup().m_market = MarketAustralia;
        frame.GeneralSetup().m_nutritionInUse = 1;
        frame.RecalcSetupFlags();
        WriteSpringSale();
        WriteWholeFile(dir.File("prices.csv"), "Plu_No,UnitPrice\r\n3,333\r\n");
        OpenPriceSchedule();
    }
    void TearDown() override
    {
        (void)tools.ScheduleClose();
        DocumentFaultSite::TearDown();
    }

    // The sale "Spring" takes PLU 3 to 2.50 and back to 3.50.
    void WriteSpringSale() const
    {
        CSaleWizList file;
        auto sale = std::make_unique<CSaleWizSale>();
        sale->m_name = "Spring";
        sale->m_prices.push_back(std::make_unique<CSalePrice>(3, 0, 250, 350));
        file.GetSales().push_back(std::move(sale));
        const auto bytes = file.SaveToBytes();
        WriteWholeFile(dir.File("SaleWiz.def"), std::string(bytes.begin(), bytes.end()));
    }
    // A schedule whose item "Prices" imports PLU 3's new price into the database each run opens and
    // sends it; the schedule stays open while the runs open and close the database around it.
    void OpenPriceSchedule()
    {
        auto import = std::make_unique<CTextImport>();
        import->m_operation = CTextImport::Updates;
        import->m_selectAtRunTime = 0;
        import->m_fileName = dir.File("prices.csv");
        ScheduleOf(frame).Add(DailyItem("Prices", std::move(import), ShopPath(), 2020));
        const std::string schedule = dir.File("night.sch");
        ASSERT_TRUE(frame.SaveSchedule(schedule));
        frame.CloseScheduleFile();
        ASSERT_TRUE(tools.ScheduleOpen(schedule));
    }
    // The item is due again, whatever the last run made of it.
    void MakePricesDue()
    {
        CScheduleItem& item = *ScheduleOf(frame).GetItems().front();
        item.m_nextRun = COleDateTime{PartsToOleDate({2020, 1, 1, 6, 0, 0}).value_or(0.0)};
        item.m_state = CScheduleItem::Waiting;
    }
    // Batch mode, in which PLU 3 takes a new price in memory alone.
    void StartBatchWithAPrice()
    {
        std::filesystem::remove(dir.File("changes.bch"));
        prompt.QueueSaveName(dir.File("changes.bch"));
        ASSERT_TRUE(doc.StartBatchMode());
        ASSERT_TRUE(tools.ChangePrice(3, 777, 0));
        prompt.m_ids.clear();
    }
    bool EndBatchMode() { return doc.EndBatchMode(); }
    std::string BatchPath() const { return dir.File("prices.bch"); }
    // `call` with the file's `failing`-th call failing. A schedule item closes the database it ran on,
    // and its memory with it; an item that failed cannot tell whether the store closed the database
    // first, not knowing what its file kept, and so counts as closed.
    DocumentFaultRun RunMember(const Member& member, std::uint64_t failing, bool persistent,
                               const std::function<bool(FaultRun&)>& call)
    {
        if (member.endsBatchMode) m_beforeFaults = [this] { StartBatchWithAPrice(); };
        DocumentFaultRun run = Run(failing, persistent, call);
        if (member.closesDatabase && run.done) {
            EXPECT_TRUE(run.closed);
            run.closed = false;
            run.held = run.inFile;
        }
        return run;
    }

    RecordingPrompt prompt;
    SchedOpSite opSite{frame, model, nullptr, {}, {}, {}};
    SchedOpSiteScope scope{opSite};
    SaleWizard sales{frame, RealFileSystem(), clock};
    ToolAutomationServices services{frame};
    // The script's interface over the real tools.
    DocumentAutomation tools{frame, model, doc, services};
};

const Member kMembers[] = {
    {"ChangePrice", [](AutomationStoreFaultTest& t) { return t.tools.ChangePrice(3, 777, 0); },
     kMsgInvalidParameter, "PLU 3"},
    {"DeleteRecords",
     [](AutomationStoreFaultTest& t) { return t.tools.DeleteRecords(CPluDefTb::kTableNo, 3, 3); },
     kMsgInvalidParameter, "PLU No. 3"},
    {"AddRecords", [](AutomationStoreFaultTest& t) { return t.tools.AddRecords(2, "Plu_No,HostPrice", "3,150\n5,175\n"); },
     kMsgDatabaseError, "PLU No. 5"},
    {"StartSale", [](AutomationStoreFaultTest& t) { return t.tools.StartSale("Spring"); }, kMsgSalePricesRefused, nullptr},
    {"EndSale", [](AutomationStoreFaultTest& t) { return t.tools.EndSale("Spring"); }, kMsgSalePricesRefused, nullptr},
    {"LoadBatch",
     [](AutomationStoreFaultTest& t) { return t.tools.LoadBatch(t.BatchPath(), 1); },
     kMsgBatchLoadError, "PLU No."},
    {"ScheduleExecOp",
     [](AutomationStoreFaultTest& t) { return t.tools.ScheduleExecOp("Prices"); },
     DocumentAutomation::kMsgScheduleItemError, "PLU No. 3", true},
    {"ScheduleExecSched",
     [](AutomationStoreFaultTest& t) {
         t.MakePricesDue();
         return t.tools.ScheduleExecSched();
     },
     DocumentAutomation::kMsgScheduleItemError, "PLU No. 3", true},
    {"EndBatchMode",
     [](AutomationStoreFaultTest& t) { return t.EndBatchMode(); },
     CVrn3Doc::kMsgBatchEndFailed, nullptr, false, true},
};

TEST_P(AutomationStoreFaultTest, TheChangeIsStoredWholeOrNotAtAllAndAnsweredAsItWasStored)
{
    const Member& member = std::get<Member>(GetParam());
    if (std::string_view(member.name) == "LoadBatch") ASSERT_EQ(MakeBatchFile(), BatchPath());
    const auto call = [&](FaultRun& outcome) {
        const bool done = member.call(*this);
        // The script's answer; batch mode's end is the user's, and shows its failure.
        if (member.endsBatchMode) {
            outcome.told = prompt.m_ids;
            if (!prompt.m_texts.empty()) outcome.lastText = prompt.m_texts.back();
        } else if (!done) {
            outcome.told = {static_cast<MessageId>(tools.GetErrorCode())};
            outcome.lastText = tools.GetErrorMessage();
        }
        return done;
    };
    const StoredRows before = Before();
    const DocumentFaultRun clean = RunMember(member, 0, false, call);
    ASSERT_TRUE(clean.done) << clean.lastText;
    ASSERT_EQ(clean.inFile == before, member.endsBatchMode);
    ASSERT_EQ(clean.held, clean.inFile);
    ASSERT_EQ(clean.packets.empty(), member.endsBatchMode);
    const std::vector<std::string> cleanLines = LinesWith(clean.log, member.changeLine);
    ASSERT_EQ(cleanLines.empty(), member.changeLine == nullptr) << clean.log;
    WalkEveryFailingCall([&](std::uint64_t failing, bool persistent) {
        const DocumentFaultRun run = RunMember(member, failing, persistent, call);
        // Batch mode's failed end is told in one message that says why, not after the message of an
        // open the user never asked for.
        if (member.endsBatchMode && !run.done)
            EXPECT_EQ(run.told, std::vector<MessageId>{member.refusal}) << run.lastText;
        // A database that could not read its file back was closed; the file holds the change whole or
        // not at all.
        if (run.closed) {
            EXPECT_TRUE(run.inFile == before || run.inFile == clean.inFile);
            return run.fired;
        }
        EXPECT_EQ(run.held, run.done ? clean.held : before) << run.lastText;
        EXPECT_EQ(run.inFile, run.held) << "the file as the next open finds it";
        EXPECT_EQ(run.packets, run.done ? clean.packets : std::vector<Bytes>{});
        EXPECT_EQ(LinesWith(run.log, member.changeLine), run.done ? cleanLines : std::vector<std::string>{})
            << run.log;
        EXPECT_EQ(run.posUpdates, run.done ? clean.posUpdates : "");
        if (run.done) {
            EXPECT_EQ(run.told, clean.told);
        } else {
            EXPECT_EQ(run.told.empty() ? 0 : run.told.back(), member.refusal) << run.lastText;
        }
        if (!run.fired) EXPECT_TRUE(run.done);
        return run.fired;
    });
}

// Every member on every kind of store.
std::vector<std::tuple<StoreKind, Member>> MembersOnStores()
{
    std::vector<std::tuple<StoreKind, Member>> cases;
    for (const StoreKind kind : kEveryStoreKind)
        for (const Member& member : kMembers) cases.emplace_back(kind, member);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Store, AutomationStoreFaultTest, ::testing::ValuesIn(MembersOnStores()),
                         StoreAndCommandName<Member>);

}  // namespace
}  // namespace varnel::test
