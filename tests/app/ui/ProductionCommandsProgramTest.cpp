// The commands over the PC's production totals in the real program, offscreen, as a store meets them
// before its first load from the scales and with a production file that will not open: the four
// adjustments, "Delete Production Totals on PC", the Options' "Clear Totals..." and "Export to Text
// File..." with a production definition, each message they show read off its box.
#include "app/MainFrame.h"
#include "app/ProdDatabase.h"
#include "app/SetupCommands.h"
#include "app/ui/CommandTable.h"
#include "app/ui/ProductionCommandWindows.h"
#include "settings/ui/EditPluedProps.h"
#include "tools/TextDefinitionLists.h"
#include "tools/TextExport.h"
#include "ui/ProgramSession.h"

#include <QListWidget>
#include <QMessageBox>
#include <QTabWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

constexpr std::uint32_t kExportToTextFile = 32876;

class ProductionCommandsProgramTest : public ProgramTest {
protected:
    // Answers the next message box with OK, keeping its text.
    void ExpectMessage()
    {
        m_modals.Expect([this](QWidget& message) {
            auto* box = qobject_cast<QMessageBox*>(&message);
            ASSERT_NE(box, nullptr) << message.objectName().toStdString();
            m_said.push_back(box->text().toStdString());
            box->button(QMessageBox::Ok)->click();
        });
    }

    // "Clear Totals..." on the Options sheet's "Report" page; the sheet is then cancelled.
    void ExpectOptionsClearingTotals(const std::function<void()>& expectCommandMessages)
    {
        m_modals.Expect([expectCommandMessages](QWidget& sheet) {
            ASSERT_EQ(sheet.objectName(), "optionsSheet");
            QTabWidget* tabs = dynamic_cast<CEditPluedProps&>(sheet).Tabs();
            for (int page = 0; page < tabs->count(); ++page)
                if (tabs->tabText(page) == "Report") tabs->setCurrentIndex(page);
            expectCommandMessages();
            Click(sheet, "clearTotals");
            Click(sheet, "cancel");
        });
    }

    // The site's production export definition, chosen in "Select Text Export".
    void ExpectExportChosen()
    {
        m_modals.Expect([](QWidget& select) {
            auto* list = Child<QListWidget>(select, "list");
            ASSERT_EQ(list->count(), 1);
            list->setCurrentRow(0);
            Click(select, "select");
        });
    }

    // Runs every command once from its action; the texts of the message boxes they showed, in order.
    // Each fails to open the production data, with one message, or two where a damaged file makes the
    // database give its own reason first; only there is a deletion asked about first.
    std::vector<std::string> RunEach(MainFrameWindow& window, bool damaged)
    {
        m_said.clear();
        const auto run = [&window](std::uint32_t command) {
            window.Commands().UpdateActions();
            EXPECT_TRUE(window.Commands().Action(command)->isEnabled()) << command;
            window.Commands().Action(command)->trigger();
        };
        const auto expectFailure = [this, damaged] {
            for (int message = 0; message < (damaged ? 2 : 1); ++message) ExpectMessage();
        };
        for (const std::uint32_t command :
             {Commands::kAdjustPluProduction, Commands::kAdjustRewrapProduction,
              Commands::kAdjustNextDayProduction, Commands::kAdjustBatchProduction}) {
            expectFailure();
            run(command);
        }
        const auto expectDeletion = [this, damaged, expectFailure] {
            if (damaged) ExpectMessage();
            expectFailure();
        };
        expectDeletion();
        run(Commands::kDeletePcProduction);
        ExpectOptionsClearingTotals(expectDeletion);
        run(Commands::kOptions);
        ExpectExportChosen();
        expectFailure();
        run(kExportToTextFile);
        return m_said;
    }

    ModalAnswers m_modals;
    std::vector<std::string> m_said;
};

TEST_F(ProductionCommandsProgramTest, BeforeTheFirstLoadEachCommandNamesTheLoadAndAFileThatWillNotOpenIsAnError)
{
    const std::string prodFile = GetProdDatabaseName(m_site.File("Varnel.pld"));
    std::vector<std::string> fresh;
    std::vector<std::string> damaged;
    const OnMainWindowShown session([&](MainFrameWindow& window) {
        auto& frame = dynamic_cast<CMainFrame&>(*GetMainFrame());
        auto totals = std::make_unique<CTextExport>();
        totals->m_name = "Daily totals";
        totals->m_dataType = 18;
        totals->m_selectAtRunTime = 0;
        totals->m_filePath = m_site.File("totals.csv");
        TextExportsOf(frame).Add(std::move(totals));
        // Deleting the PC's totals is offered while on-line communication is on with a scale enabled;
        // the link is never started, the command talking to no scale.
        AddOfflineScale(0);
        frame.Links().GetLinks().front()->m_enabled = true;
        frame.GeneralSetup().m_onlineComms = 1;
        frame.RecalcSetupFlags();

        fresh = RunEach(window, false);
        EXPECT_FALSE(std::filesystem::exists(prodFile));
        WriteWholeFile(prodFile, "not a production database");
        damaged = RunEach(window, true);
        window.close();
    });
    const SessionGuard guard(120);
    EXPECT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    const std::string notLoaded = "No production data has been loaded yet.\nUse \"Load and Delete Production Data "
                                  "from Scales\" in the Comms menu to read the production data.";
    EXPECT_EQ(fresh, std::vector<std::string>(7, notLoaded));
    const std::string question = "This will delete all existing production data totals!\nClick OK to  delete.";
    const std::vector<std::string> openError{"Cannot open database\nUnsupported file version",
                                             "Error opening production data file."};
    std::vector<std::string> saysOpenError;
    for (const bool asksFirst : {false, false, false, false, true, true, false}) {
        if (asksFirst) saysOpenError.push_back(question);
        saysOpenError.insert(saysOpenError.end(), openError.begin(), openError.end());
    }
    EXPECT_EQ(damaged, saysOpenError);
    EXPECT_FALSE(std::filesystem::exists(m_site.File("totals.csv")));
}

}  // namespace
}  // namespace varnel::test
