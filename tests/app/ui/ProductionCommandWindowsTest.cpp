// The production commands from their actions over a real frame and database: without the production
// subsystem only the PC totals can be deleted; with it a load reads every kind of totals and clears
// the scales unless the general setup keeps the totals there. Totals that cannot be deleted are said
// to be kept, by the menu and by the Options sheet alike.
#include "app/ui/ProductionCommandWindows.h"

#include "FrameCommandsFixture.h"
#include "app/ProductionCommands.h"
#include "app/SetupCommands.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/SetupCommandWindows.h"
#include "platform/TextFormat.h"
#include "settings/ui/EditPluedProps.h"

#include <QPushButton>
#include <QTabWidget>

#include <functional>

namespace varnel {
namespace {

// Reads nothing and records what it was asked to do.
class CountingProduction final : public IProductionServices {
public:
    std::optional<ScaleDefs> ChooseScales(CVrn3Doc&, const CMasterScale*) override { return ScaleDefs{}; }
    MessageId Load(CVrn3Doc&, ProdLoad, const ScaleDefs&) override
    {
        ++loads;
        return 0;
    }
    MessageId ClearScaleTotals(CVrn3Doc&, const ScaleDefs&, ProdClear) override
    {
        ++clears;
        return 0;
    }
    MessageId LoadMeatTestData(CVrn3Doc&, const std::string&) override { return 0; }
    bool HasMeatTestData(CVrn3Doc&) override { return false; }
    std::optional<MeatCutTestRange> RunMeatCutTestDialog(CVrn3Doc&) override { return std::nullopt; }
    bool OpenMeatCutTestReport(CVrn3Doc&, const MeatCutTestRange&) override { return false; }
    void RunAdjustProdData(CVrn3Doc&, ProdAdjust) override { ++adjusts; }
    bool OffersMeatTest() const override { return offersMeatTest; }
    bool OffersAdjustment() const override { return offersAdjustment; }

    int loads = 0;
    int clears = 0;
    int adjusts = 0;
    bool offersMeatTest = true;
    bool offersAdjustment = true;
};

class ProductionCommandWindowsTest : public test::FrameCommandsFixture {
protected:
    ProductionCommandWindowsTest()
    {
        OpenNewDatabase();
        AddLoopbackBlockScale(1, 21, 10);  // enabled, never started: the commands only need it defined
    }

    bool Enabled(std::uint32_t command)
    {
        m_commands.UpdateActions();
        return m_commands.Action(command)->isEnabled();
    }

    MainFrameWindow window{m_model, m_commands};
    CountingProduction production;
};

TEST_F(ProductionCommandWindowsTest, WithoutTheProductionSubsystemOnlyThePcTotalsCanBeDeleted)
{
    RegisterProductionCommands(m_frame, window, m_document, nullptr);
    for (const std::uint32_t command :
         {Commands::kLoadProduction, Commands::kLoadProductionAllDepts, Commands::kDeleteScaleProduction,
          Commands::kLoadMeatTest, Commands::kMeatCutTestReport, Commands::kAdjustPluProduction,
          Commands::kAdjustRewrapProduction, Commands::kAdjustNextDayProduction, Commands::kAdjustBatchProduction})
        EXPECT_FALSE(Enabled(command)) << command;
    ASSERT_TRUE(Enabled(Commands::kDeletePcProduction));
    // A new database has no production file yet: there is nothing to delete, and the command says so.
    m_commands.Action(Commands::kDeletePcProduction)->trigger();
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgNoProductionLoaded});
}

TEST_F(ProductionCommandWindowsTest, LoadReadsAndClearsUnlessTheSetupKeepsTheTotals)
{
    RegisterProductionCommands(m_frame, window, m_document, &production);
    QAction* load = m_commands.Action(Commands::kLoadProduction);
    ASSERT_TRUE(Enabled(Commands::kLoadProduction));
    load->trigger();
    EXPECT_EQ(production.loads, 7);
    EXPECT_EQ(production.clears, 1);

    m_frame.GeneralSetup().m_keepProductionAfterLoad = 1;
    ASSERT_TRUE(Enabled(Commands::kLoadProduction));
    load->trigger();
    EXPECT_EQ(production.loads, 14);
    EXPECT_EQ(production.clears, 1);

    m_frame.GeneralSetup().m_onlineComms = 0;
    EXPECT_FALSE(Enabled(Commands::kLoadProduction));
    ASSERT_TRUE(Enabled(Commands::kAdjustRewrapProduction));  // needs no scale
    m_commands.Action(Commands::kAdjustRewrapProduction)->trigger();
    EXPECT_EQ(production.adjusts, 1);
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

// "Delete Production Totals on PC" and the Options' "Clear Totals..." over a production file that
// cannot be written once the deletion's first bytes are (as a disk that fills up leaves it), every
// table emptied before: each says which file was not written and why, and every total stays in it.
TEST_F(ProductionCommandWindowsTest, TotalsThatCannotBeDeletedAreSaidToStayAndAllStay)
{
    RegisterProductionCommands(m_frame, window, m_document, nullptr);
    RegisterSetupCommands(m_frame, window, m_document);
    const std::string prodPath = GetProdDatabaseName(m_document.GetPathName());
    ASSERT_TRUE(m_document.OpenProdDatabase(ProdFileMissing::CreateEmpty));
    for (std::uint16_t table = 1; table <= IProdDatabase::kTableCount; ++table)
        ASSERT_NE(m_document.GetProdTable(table)->GetOrAddRecord(1, 8), nullptr) << table;
    ASSERT_TRUE(m_document.CloseProdDatabase());
    const std::string totals = test::ReadWholeFile(prodPath);

    const auto clickClearTotals = [](QWidget& sheet) {
        ASSERT_EQ(sheet.objectName(), "optionsSheet");
        QTabWidget* tabs = dynamic_cast<CEditPluedProps&>(sheet).Tabs();
        for (int page = 0; page < tabs->count(); ++page)
            if (tabs->tabText(page) == "Report") tabs->setCurrentIndex(page);
        test::Child<QPushButton>(sheet, "clearTotals")->click();
        test::Child<QPushButton>(sheet, "cancel")->click();
    };
    struct Clearing {
        const char* name;
        std::uint32_t command;
        std::function<void()> answerWindows;
    };
    const Clearing clearings[] = {
        {"Delete Production Totals on PC", Commands::kDeletePcProduction, [] {}},
        {"Clear Totals...", Commands::kOptions, [&clickClearTotals] { test::WhenModalShows(clickClearTotals); }},
    };
    // The journal takes the first bytes: the change never reached the file.
    const std::string notSaved =
        FormatMessage(91353, CObjDatabase::RollbackJournalPathOf(prodPath).c_str(), "injected I/O fault");
    for (const Clearing& clearing : clearings) {
        SCOPED_TRACE(clearing.name);
        m_prompt.m_ids.clear();
        m_prompt.m_texts.clear();
        m_files.After(test::FaultInjectingFileSystem::FileCall::Write, [this] { m_files.FailAt(1); });
        clearing.answerWindows();
        ASSERT_TRUE(Enabled(clearing.command));
        m_commands.Action(clearing.command)->trigger();
        EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{kMsgAskClearPcProduction, CVrn3Doc::kMsgProdTotalsKept}));
        ASSERT_EQ(m_prompt.m_texts.size(), 2u);
        EXPECT_EQ(m_prompt.m_texts[1],
                  FormatMessage(CVrn3Doc::kMsgProdTotalsKept, prodPath.c_str(), notSaved.c_str()));
        EXPECT_EQ(test::ReadWholeFile(prodPath), totals);
    }
}

TEST_F(ProductionCommandWindowsTest, WhatTheSubsystemDoesNotOfferStaysDisabled)
{
    production.offersMeatTest = false;
    production.offersAdjustment = false;
    RegisterProductionCommands(m_frame, window, m_document, &production);
    EXPECT_TRUE(Enabled(Commands::kLoadProduction));
    EXPECT_TRUE(Enabled(Commands::kDeleteScaleProduction));
    for (const std::uint32_t command : {Commands::kLoadMeatTest, Commands::kMeatCutTestReport,
                                        Commands::kAdjustPluProduction, Commands::kAdjustBatchProduction})
        EXPECT_FALSE(Enabled(command)) << command;
}

}  // namespace
}  // namespace varnel
