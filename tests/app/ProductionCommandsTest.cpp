// The production commands over a recording production subsystem: the order of the loads, when the
// scales are told to delete their totals, the messages shown, and the production database closed
// again however a command ends.
#include "DocumentFixture.h"

#include "app/AppMessages.h"
#include "app/ProductionCommands.h"
#include "comms/dialogs/LinkMessages.h"

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace varnel::test {
namespace {

// A failure id the fake subsystem returns from a load, a clear or the meat load; the tests expect
// the commands to pass it back and show it unchanged.
constexpr MessageId kTimeout = 61219;
constexpr MessageId kCancelled = kMsgCancelledByUser;

// The production subsystem as a script: each load answers from `results` (0 when absent) and may
// throw; every call is recorded with whether the production database was open at the time.
class RecordingProduction final : public IProductionServices {
public:
    // Holds a reference to the fixture's document pointer, not a copy of it, because the pointer
    // is still null when this object is built and the fixture body sets it afterwards.
    explicit RecordingProduction(CVrn3Doc*& document) : m_document(document) {}

    // Records "choose" with the department's name, or "-" when there is none. When cancelChoiceOf
    // equals that name it returns nullopt, as a cancelled choice would. With no department it
    // offers the single scale (1, 1), so the expected clear then counts 1 scale.
    std::optional<ScaleDefs> ChooseScales(CVrn3Doc&, const CMasterScale* department) override
    {
        calls.push_back("choose " + (department ? department->m_name : std::string("-")));
        if (cancelChoiceOf == (department ? department->m_name : std::string("-"))) return std::nullopt;
        return department ? department->GetScaleDefs() : ScaleDefs{CScaleDef(1, 1)};
    }
    // The call is recorded before a throw, so a throwing step still shows up in `calls`. The step
    // is written as its enum value, so the first step in the order is "load 0".
    MessageId Load(CVrn3Doc&, ProdLoad what, const ScaleDefs&) override
    {
        calls.push_back("load " + std::to_string(static_cast<int>(what)) + Open());
        if (throwAt == what) throw std::runtime_error("load failed");
        const auto found = results.find(what);
        return found == results.end() ? 0 : found->second;
    }
    // The "asked" form marks a clear the user asked for. The number is how many scales the command
    // passed, so a department built by Department() gives "clear 1".
    MessageId ClearScaleTotals(CVrn3Doc&, const ScaleDefs& scales, ProdClear why) override
    {
        calls.push_back((why == ProdClear::AskedByUser ? "clear asked " : "clear ") + std::to_string(scales.size()) +
                        Open());
        return clearResult;
    }
    MessageId LoadMeatTestData(CVrn3Doc&, const std::string&) override
    {
        calls.push_back("meat load");
        return meatLoadResult;
    }
    // Reports whether the production database was open when the meat cut test checked for data.
    bool HasMeatTestData(CVrn3Doc&) override
    {
        calls.push_back("has meat" + Open());
        return hasMeatData;
    }
    std::optional<MeatCutTestRange> RunMeatCutTestDialog(CVrn3Doc&) override
    {
        calls.push_back("meat dialog" + Open());
        return meatRange;
    }
    bool OpenMeatCutTestReport(CVrn3Doc&, const MeatCutTestRange& range) override
    {
        calls.push_back("meat report " + std::to_string(range.store) + Open());
        return true;
    }
    void RunAdjustProdData(CVrn3Doc&, ProdAdjust totals) override
    {
        calls.push_back("adjust " + std::to_string(static_cast<int>(totals)) + Open());
    }
    // Both offers are true, so no command here is turned away for lacking the feature.
    bool OffersMeatTest() const override { return true; }
    bool OffersAdjustment() const override { return true; }

    // Steps with no entry here read successfully and return 0.
    std::map<ProdLoad, MessageId> results;
    std::optional<ProdLoad> throwAt;
    // No department in these tests has this name, so by default no choice is cancelled.
    std::string cancelChoiceOf = "none";
    MessageId clearResult = 0;
    MessageId meatLoadResult = 0;
    bool hasMeatData = true;
    // Store 7 is what the report call records ("meat report 7"). Resetting this optional stands
    // for a cancelled dialog.
    std::optional<MeatCutTestRange> meatRange = MeatCutTestRange{1.0, 2.0, 7};
    std::vector<std::string> calls;

private:
    // Dereferences the shared pointer on every call, so it needs the fixture to have set
    // `document` before any command runs.
    std::string Open() const { return m_document->GetProdDatabase().IsOpen() ? " (open)" : " (closed)"; }
    CVrn3Doc*& m_document;
};

// Builds the calls expected from a load with no department: "choose -", then "load 0 (open)" up to
// "load 6 (open)", then `after`. For example, SevenLoadsThen({"clear 1 (open)"}) has 9 entries. It
// relies on the load steps' enum values running 0 to 6 in load order.
std::vector<std::string> SevenLoadsThen(std::vector<std::string> after, std::size_t loads = 7)
{
    std::vector<std::string> calls{"choose -"};
    for (std::size_t step = 0; step < loads; ++step) calls.push_back("load " + std::to_string(step) + " (open)");
    calls.insert(calls.end(), after.begin(), after.end());
    return calls;
}

class ProductionCommands : public DocumentTest {
protected:
    // Opens Shop.pld so the commands derive the production file ShopProd.pld beside it. Setting
    // `document` last makes it visible to `production` through its reference.
    ProductionCommands()
    {
        WriteWholeFile(dir.File("Shop.pld"), PldImage(327, {}));
        EXPECT_TRUE(doc->OpenDatabase(dir.File("Shop.pld")));
        document = doc.get();
    }

    // Each department gets exactly one scale, so a department's clear records a count of 1.
    static std::unique_ptr<CMasterScale> Department(const std::string& name, const std::string& database)
    {
        auto department = std::make_unique<CMasterScale>();
        department->m_name = name;
        department->m_database = database;
        department->m_scales.push_back(std::make_unique<CScaleDef>(1, 2));
        return department;
    }

    // Declared before `production`, so the member exists by the time production binds its
    // reference to it.
    CVrn3Doc* document = nullptr;
    RecordingProduction production{document};
};

// With every load returning 0, all seven run with the production file open, the scales are
// cleared, the file is closed again, and ShopProd.pld is created.
TEST_F(ProductionCommands, LoadReadsTheSevenTotalsInOrderThenClearsTheScalesAndCloses)
{
    EXPECT_EQ(LoadAndDeleteProduction(*doc, production, nullptr), 0u);
    EXPECT_EQ(production.calls, SevenLoadsThen({"clear 1 (open)"}));
    EXPECT_FALSE(doc->GetProdDatabase().IsOpen());
    EXPECT_TRUE(std::filesystem::exists(dir.File("ShopProd.pld")));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ProductionCommands, TheScalesAreClearedOnlyWhenEveryLoadReadOrFoundItsLinkClosed)
{
    struct Case {
        const char* what;
        std::map<ProdLoad, MessageId> results;
        bool keepTotals;
        bool cleared;
        std::vector<MessageId> shown;
    };
    // kMsgLinkNotOpened still lets the clear happen but is shown. kMsgNoLinksEnabled blocks the
    // clear and is not shown. Any other failure blocks the clear and is shown. When two loads
    // fail, only the later one's message appears.
    const Case cases[] = {
        {"all read", {}, false, true, {}},
        {"a link closed", {{ProdLoad::Hourly, kMsgLinkNotOpened}}, false, true, {kMsgLinkNotOpened}},
        {"no links enabled", {{ProdLoad::Plu, kMsgNoLinksEnabled}}, false, false, {}},
        {"a load timed out", {{ProdLoad::Rewrap, kTimeout}}, false, false, {kTimeout}},
        {"the last failure is shown",
         {{ProdLoad::Plu, kTimeout}, {ProdLoad::Batch, kMsgLinkNotOpened}},
         false,
         false,
         {kMsgLinkNotOpened}},
        {"totals kept on the scales", {}, true, false, {}},
    };
    for (const Case& c : cases) {
        production.calls.clear();
        production.results = c.results;
        // Cleared on each pass so that Shown() holds only this case's messages.
        prompt.m_ids.clear();
        // When the setup keeps totals after a load, the scales are not cleared even if every load
        // succeeds.
        frame.m_setup.m_keepProductionAfterLoad = c.keepTotals ? 1 : 0;
        (void)LoadAndDeleteProduction(*doc, production, nullptr);
        // Every load runs: the result is the last that failed.
        EXPECT_EQ(production.calls, SevenLoadsThen(c.cleared ? std::vector<std::string>{"clear 1 (open)"}
                                                             : std::vector<std::string>{}))
            << c.what;
        EXPECT_EQ(Shown(), c.shown) << c.what;
        EXPECT_FALSE(doc->GetProdDatabase().IsOpen()) << c.what;
    }
}

// A failing clear comes after every load has succeeded, and its id becomes the command's result
// and its only message.
TEST_F(ProductionCommands, AFailedClearIsShown)
{
    production.clearResult = kTimeout;
    EXPECT_EQ(LoadAndDeleteProduction(*doc, production, nullptr), kTimeout);
    EXPECT_EQ(Shown(), std::vector<MessageId>{kTimeout});
}

// A cancelled choice returns before any load and before the production file is created.
TEST_F(ProductionCommands, ACancelledChoiceOrAProductionFileThatWillNotOpenReadsNothing)
{
    production.cancelChoiceOf = "-";
    EXPECT_EQ(LoadAndDeleteProduction(*doc, production, nullptr), kCancelled);
    EXPECT_EQ(production.calls, std::vector<std::string>{"choose -"});
    EXPECT_FALSE(std::filesystem::exists(dir.File("ShopProd.pld")));

    production.cancelChoiceOf = "none";
    production.calls.clear();
    WriteWholeFile(dir.File("ShopProd.pld"), PldImage(100, {}));  // a version no conversion takes
    EXPECT_EQ(LoadAndDeleteProduction(*doc, production, nullptr), kMsgFileOpenError);
    EXPECT_EQ(production.calls, std::vector<std::string>{"choose -"});
    // The prompt is not cleared between the two runs, so the first run's cancel message is listed
    // ahead of the file error.
    EXPECT_EQ(Shown(), (std::vector<MessageId>{kCancelled, kMsgFileOpenError}));
    EXPECT_FALSE(doc->GetProdDatabase().IsOpen());
    EXPECT_EQ(doc->GetProdTable(1), nullptr);
}

// The scales check returning false cancels without a message or a production file. Across all
// departments it stops at the first department, so Deli is never chosen or checked.
TEST_F(ProductionCommands, AStoppedScalesCheckEndsTheLoadQuietlyBeforeAnythingOpens)
{
    const auto meat = Department("Meat", dir.File("Meat.pld"));
    const auto deli = Department("Deli", dir.File("Deli.pld"));
    std::vector<std::string> checked;
    const ProdScalesOnline stop = [&checked](const CMasterScale* department) {
        checked.push_back(department ? department->m_name : "-");
        return false;
    };
    EXPECT_EQ(LoadAndDeleteProduction(*doc, production, nullptr, stop), kCancelled);
    EXPECT_EQ(LoadAndDeleteAllDepartments(*doc, production, {meat.get(), deli.get()}, stop), kCancelled);
    EXPECT_EQ(checked, (std::vector<std::string>{"-", "Meat"}));
    EXPECT_EQ(production.calls, (std::vector<std::string>{"choose -", "choose Meat"}));
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.File("ShopProd.pld")));
}

// With no database open, the derived production file name has no directory. The test checks that a
// bare Prod.pld is not created in the working directory.
TEST_F(ProductionCommands, WithoutAnOpenDatabaseNoProductionFileIsMadeInTheWorkingDirectory)
{
    doc->CloseDatabase();
    EXPECT_EQ(LoadAndDeleteProduction(*doc, production, nullptr), kMsgFileOpenError);
    EXPECT_FALSE(std::filesystem::exists("Prod.pld"));
}

// Each pass throws at a different step. After every throw the production database and its tables
// must be closed.
TEST_F(ProductionCommands, TheDatabaseClosesWhenAnyLoadThrows)
{
    for (const ProdLoad step : kProdLoadOrder) {
        production.throwAt = step;
        EXPECT_THROW((void)LoadAndDeleteProduction(*doc, production, nullptr), std::runtime_error);
        EXPECT_FALSE(doc->GetProdDatabase().IsOpen()) << static_cast<int>(step);
        EXPECT_EQ(doc->GetProdTable(1), nullptr);
    }
}

// Hourly is the second step, so each department's chain is load 0, then load 1 failing. The Deli
// department has no database of its own, so it falls back to ShopProd.pld. Each department's
// failure is shown, and the overall result is kTimeout.
TEST_F(ProductionCommands, AllDepartmentsUseEachDepartmentsScalesAndProductionFile)
{
    const auto meat = Department("Meat", dir.File("Meat.pld"));
    const auto deli = Department("Deli", "");  // no file of its own: the open database's
    production.results = {{ProdLoad::Hourly, kTimeout}};
    const MessageId result = LoadAndDeleteAllDepartments(*doc, production, {meat.get(), deli.get()});
    EXPECT_EQ(result, kTimeout);
    // A failed step ends that department's chain, without the clear, and the next one runs.
    const std::vector<std::string> chain = {"load 0 (open)", "load 1 (open)"};
    std::vector<std::string> expected{"choose Meat"};
    expected.insert(expected.end(), chain.begin(), chain.end());
    expected.emplace_back("choose Deli");
    expected.insert(expected.end(), chain.begin(), chain.end());
    EXPECT_EQ(production.calls, expected);
    EXPECT_EQ(Shown(), (std::vector<MessageId>{kTimeout, kTimeout}));
    EXPECT_TRUE(std::filesystem::exists(dir.File("MeatProd.pld")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("ShopProd.pld")));
    EXPECT_FALSE(doc->GetProdDatabase().IsOpen());
}

// A cancelled choice, or a production file that will not open, stops the whole run at Deli, so
// Fish is never chosen.
TEST_F(ProductionCommands, AllDepartmentsStopAtACancelledChoiceOrAFileThatWillNotOpen)
{
    const auto meat = Department("Meat", dir.File("Meat.pld"));
    const auto deli = Department("Deli", dir.File("Deli.pld"));
    const auto fish = Department("Fish", dir.File("Fish.pld"));

    production.cancelChoiceOf = "Deli";
    EXPECT_EQ(LoadAndDeleteAllDepartments(*doc, production, {meat.get(), deli.get(), fish.get()}), kCancelled);
    EXPECT_EQ(production.calls.back(), "choose Deli");

    production.cancelChoiceOf = "none";
    production.calls.clear();
    WriteWholeFile(dir.File("DeliProd.pld"), PldImage(100, {}));  // a version no conversion takes
    EXPECT_EQ(LoadAndDeleteAllDepartments(*doc, production, {meat.get(), deli.get(), fish.get()}), kMsgFileOpenError);
    EXPECT_EQ(production.calls.back(), "choose Deli");
    // As above, the first run's cancel message stays in the prompt's list ahead of the file error.
    EXPECT_EQ(Shown(), (std::vector<MessageId>{kCancelled, kMsgFileOpenError}));
    EXPECT_FALSE(doc->GetProdDatabase().IsOpen());
}

// Both deletes ask first. A Cancel answer returns kCancelled and touches nothing.
TEST_F(ProductionCommands, DeletesOnTheScalesAndOnThePcAskFirst)
{
    const auto meat = Department("Meat", "");
    prompt.QueueAnswer(MessageAnswer::Cancel);
    EXPECT_EQ(DeleteScaleProduction(*doc, production, meat.get(), host.GetLinks()), kCancelled);
    EXPECT_TRUE(production.calls.empty());
    production.clearResult = kTimeout;
    // With no answer queued, the question goes on. The scales are cleared with the production file
    // closed, and the clear's failure is returned and shown.
    EXPECT_EQ(DeleteScaleProduction(*doc, production, meat.get(), host.GetLinks()), kTimeout);
    EXPECT_EQ(production.calls, std::vector<std::string>{"clear asked 1 (closed)"});

    WriteWholeFile(dir.File("ShopProd.pld"), PldImage(354, {{1, 9, "totals"}}));
    prompt.QueueAnswer(MessageAnswer::Cancel);
    EXPECT_EQ(DeletePcProduction(*doc), kCancelled);
    // Reopens the file to show that the cancelled PC delete left its one record in place.
    ASSERT_TRUE(doc->OpenProdDatabase());
    EXPECT_EQ(doc->GetProdTable(1)->GetRecordCount(), 1u);
    (void)doc->CloseProdDatabase();
    EXPECT_EQ(DeletePcProduction(*doc), 0u);
    ASSERT_TRUE(doc->OpenProdDatabase());
    EXPECT_EQ(doc->GetProdTable(1)->GetRecordCount(), 0u);
    // Each command's question is shown once per call, so the list has two questions per delete
    // command plus the clear's failure.
    EXPECT_EQ(Shown(), (std::vector<MessageId>{kMsgAskClearScaleProduction, kMsgAskClearScaleProduction, kTimeout,
                                               kMsgAskClearPcProduction, kMsgAskClearPcProduction}));
}

// The check, the dialog and the report all run with the production file open, and it is closed
// when the command returns.
TEST_F(ProductionCommands, TheMeatCutTestReportRunsOnTheOpenProductionDatabase)
{
    WriteWholeFile(dir.File("ShopProd.pld"), PldImage(354, {}));
    EXPECT_EQ(RunMeatCutTest(*doc, production), 0u);
    EXPECT_EQ(production.calls,
              (std::vector<std::string>{"has meat (open)", "meat dialog (open)", "meat report 7 (open)"}));
    EXPECT_FALSE(doc->GetProdDatabase().IsOpen());

    production.calls.clear();
    // Resetting the range stands for a cancelled dialog. The command still returns 0 and produces
    // no report.
    production.meatRange.reset();  // the dialog cancelled
    EXPECT_EQ(RunMeatCutTest(*doc, production), 0u);
    EXPECT_EQ(production.calls, (std::vector<std::string>{"has meat (open)", "meat dialog (open)"}));

    // Without meat data the command stops at the check and shows kMsgNoProductionData.
    production.hasMeatData = false;
    EXPECT_EQ(RunMeatCutTest(*doc, production), kMsgNoProductionData);
    EXPECT_EQ(Shown(), std::vector<MessageId>{kMsgNoProductionData});
    EXPECT_FALSE(doc->GetProdDatabase().IsOpen());
}

// Before the first load from the scales there is no production file: every command over the PC's
// totals says that nothing has been loaded yet and names the Comms menu's load (deleting asks nothing
// first, there being nothing to delete). A file of a version no conversion takes is 61295, deleting
// after its question. Neither reaches the production subsystem, and the missing file is not made.
TEST_F(ProductionCommands, CommandsOverThePcTotalsTellNothingLoadedFromAFileThatWillNotOpen)
{
    const std::string prodPath = dir.File("ShopProd.pld");
    const std::string notLoaded = "No production data has been loaded yet.\nUse \"Load and Delete Production Data "
                                  "from Scales\" in the Comms menu to read the production data.";
    struct Command {
        const char* name;
        std::function<MessageId()> run;
        bool asksFirst;
    };
    const std::vector<Command> commands = {
        {"adjust PLU", [&] { return AdjustProduction(*doc, production, ProdAdjust::Plu); }, false},
        {"adjust rewrap", [&] { return AdjustProduction(*doc, production, ProdAdjust::Rewrap); }, false},
        {"adjust next day", [&] { return AdjustProduction(*doc, production, ProdAdjust::NextDay); }, false},
        {"adjust batch", [&] { return AdjustProduction(*doc, production, ProdAdjust::Batch); }, false},
        {"meat cut test", [&] { return RunMeatCutTest(*doc, production); }, false},
        {"delete on PC", [&] { return DeletePcProduction(*doc); }, true},
    };
    // The first pass has no production file. The second writes a file of a version that will not
    // open.
    for (const bool missing : {true, false}) {
        if (!missing) WriteWholeFile(prodPath, PldImage(100, {}));
        const MessageId says = missing ? kMsgNoProductionLoaded : kMsgProdFileError;
        for (const Command& command : commands) {
            prompt.m_ids.clear();
            prompt.m_texts.clear();
            EXPECT_EQ(command.run(), says) << command.name << missing;
            std::vector<MessageId> shown{says};
            // Only the PC delete asks first, and only when a file exists. A missing file goes
            // straight to the message.
            if (command.asksFirst && !missing) shown.insert(shown.begin(), kMsgAskClearPcProduction);
            EXPECT_EQ(Shown(), shown) << command.name << missing;
            if (missing) EXPECT_EQ(prompt.m_texts, std::vector<std::string>{notLoaded}) << command.name;
            // A missing file is not created, and an unreadable one is not removed.
            EXPECT_EQ(std::filesystem::exists(prodPath), !missing) << command.name;
            EXPECT_FALSE(doc->GetProdDatabase().IsOpen()) << command.name;
        }
    }
    EXPECT_TRUE(production.calls.empty());

    // Once the file opens, the adjustment reaches the subsystem. Rewrap is recorded as enum value
    // 2.
    WriteWholeFile(prodPath, PldImage(354, {}));
    EXPECT_EQ(AdjustProduction(*doc, production, ProdAdjust::Rewrap), 0u);
    EXPECT_EQ(production.calls, std::vector<std::string>{"adjust 2 (open)"});
    EXPECT_FALSE(doc->GetProdDatabase().IsOpen());
}

// kMsgNoLinksEnabled from the meat load counts as success: it returns 0 and shows nothing. Other
// failures are returned and shown.
TEST_F(ProductionCommands, AFailedMeatTestLoadIsShown)
{
    production.meatLoadResult = kMsgNoLinksEnabled;
    EXPECT_EQ(LoadMeatTest(*doc, production), 0u);
    production.meatLoadResult = kTimeout;
    EXPECT_EQ(LoadMeatTest(*doc, production), kTimeout);
    EXPECT_EQ(Shown(), std::vector<MessageId>{kTimeout});
}

}  // namespace
}  // namespace varnel::test
