// A store's week of production in the real program on a fresh site, offscreen: totals from a scale
// in the production database, "PLU Production" from the Reports menu, the setup dialog answered, and
// the report window showing the PLUs and their totals, the run written to the event log; the same for
// the department, period, batch, hourly and operator reports, and the scale totals from the document
// list's command. Before the first load the reports say so and name the load, which then ends with
// what it read on the status line.
#include "LinkWaits.h"
#include "ProdTotalsReplies.h"
#include "SimulatedSite.h"
#include "app/MainFrame.h"
#include "app/SetupFlags.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "comms/idenq/LinkScale.h"
#include "db/plu/PluFieldAccess.h"
#include "db/site/LinkRoles.h"
#include "reports/BatchTotalsReport.h"
#include "reports/DeptGroupProdReport.h"
#include "reports/HourlyTotalsReport.h"
#include "reports/OperatorTotalsReport.h"
#include "reports/PeriodTotalsReport.h"
#include "reports/PluProdReport.h"
#include "reports/ScaleTotalsReport.h"
#include "reports/ui/PrintView.h"
#include "support/RecordingReportCanvas.h"
#include "ui/ProgramSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::test {
namespace {

constexpr int kPluProductionReport = 32860;
constexpr int kDeptGroupProductionReport = 32931;
constexpr int kDailyTotals = 32862;
constexpr int kOperatorTotals = 32864;
constexpr int kHourlyTotals = 32869;
constexpr int kBatchTotals = 32987;
// The document list's command, which the Reports menu shows too.
constexpr int kScaleTotals = 32991;
constexpr int kLoadProduction = 32865;
// The totals a load reads besides the PLU totals, where the site's scales keep them.
constexpr SetupFlag kOptionalTotals[] = {SetupFlagHourlyProduction,  SetupFlagOperatorOverrideProduction,
                                         SetupFlagOperatorProduction, SetupFlagRewrapProduction,
                                         SetupFlagNextDayProduction,  SetupFlagBatchProduction};

class ProductionReportProgramTest : public ProgramTest {
protected:
    // A PLU on file with its description.
    static void AddPlu(CVrn3Doc& document, std::uint32_t number, std::string_view description)
    {
        auto row = std::make_unique<CPluDefRec>();
        document.GetPluTable()->InitNewPlu(number, *row);
        row->SetDesc(std::string("\x1B" "C1") + std::string(description), CurrentTextRules().chars);
        const std::uint16_t size = row->CalcDataSize();
        ASSERT_TRUE(document.GetPluTable()->AddPlu(number, size, std::move(row)));
    }
    // The totals of `kind` a family-9 scale sends, taken into the production database as a load takes
    // them.
    static void ReceiveTotals(CVrn3Doc& document, std::uint16_t kind, const std::vector<std::string_view>& records)
    {
        CLinkScale scale;
        scale.m_scaleNo = 11;
        scale.m_scaleType = 9;
        ASSERT_TRUE(document.OpenProdDatabase(ProdFileMissing::CreateEmpty));
        for (const std::string_view record : records)
            ASSERT_TRUE(document.StoreReceivedRecord(
                kind, scale, std::span(reinterpret_cast<const std::uint8_t*>(record.data()), record.size())));
        ASSERT_TRUE(document.CloseProdDatabase());
    }

    struct Opened {
        bool enabled = false;
        std::string dialogTitle;
        bool shown = false;
        std::string events;
        std::vector<std::string> firstPage;  // the texts the report window's first page draws
        // Whether the first page draws `text` whole.
        bool Draws(std::string_view text) const
        {
            return std::ranges::any_of(firstPage, [text](const std::string& t) { return t == text; });
        }
    };
    // On a fresh site with two PLUs and their week's totals (and m_production): runs the Reports
    // menu's `command`, answers its setup dialog (m_fillSetup, then OK) and hands the report window's
    // report to `inspect`; m_beforeCommand and m_afterCommand see the frame around the command.
    Opened OpenFromMenu(int command, const std::function<void(const CReportBase&)>& inspect)
    {
        Opened opened;
        const OnMainWindowShown session([&](MainFrameWindow& window) {
            auto& frame = dynamic_cast<CMainFrame&>(*GetMainFrame());
            auto* document = dynamic_cast<CVrn3Doc*>(frame.GetDocument());
            ASSERT_NE(document, nullptr);
            frame.EventLog().LoggingOn = 1;
            frame.EventLog().LogGeneral = 1;
            frame.EventLog().LogFile = m_site.File("Events.elg");
            AddPlu(*document, 123, "Beef mince");
            AddPlu(*document, 5, "Lamb chops");
            ReceiveTotals(*document, 14, {"123,12,5400,5988", "5,4,1820,3276"});
            if (!m_production.records.empty()) ReceiveTotals(*document, m_production.kind, m_production.records);
            if (m_beforeCommand) m_beforeCommand(frame);

            m_modals.Expect([&](QWidget& setup) {
                opened.dialogTitle = setup.windowTitle().toStdString();
                if (m_fillSetup) m_fillSetup(setup);
                QTest::mouseClick(Child<QPushButton>(setup, "ok"), Qt::LeftButton);
            });
            window.Commands().UpdateActions();
            opened.enabled = window.Commands().Action(command)->isEnabled();
            window.Commands().Action(command)->trigger();
            if (const auto* view = window.findChild<CPrintView*>()) {
                opened.shown = true;
                inspect(view->Form().Report());
                RecordingReportCanvas canvas;
                view->Form().Draw(canvas, 0, DrawTarget::Printer);
                for (const std::string& call : canvas.Texts()) {
                    // "text <alignment> <left> <top> <right> <bottom> <text>"
                    std::size_t at = 0;
                    for (int field = 0; field < 6 && at != std::string::npos; ++field) at = call.find(' ', at + 1);
                    opened.firstPage.push_back(at == std::string::npos ? std::string() : call.substr(at + 1));
                }
            }
            if (m_afterCommand) m_afterCommand(frame);
            window.close();
        });
        const SessionGuard guard(120);
        EXPECT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);
        opened.events = ReadWholeFile(m_site.File("Events.elg"));
        return opened;
    }

    ModalAnswers m_modals;
    struct Production {
        std::uint16_t kind = 14;
        std::vector<std::string_view> records;
    };
    Production m_production;
    std::function<void(QWidget&)> m_fillSetup;
    std::function<void(CMainFrame&)> m_beforeCommand;
    std::function<void(CMainFrame&)> m_afterCommand;
};

TEST_F(ProductionReportProgramTest, ThePluProductionReportOpensFromTheReportsMenu)
{
    std::int64_t quantity = 0;
    std::vector<std::string> columns;
    const Opened opened = OpenFromMenu(kPluProductionReport, [&](const CReportBase& base) {
        const auto& report = dynamic_cast<const CPluProdReport&>(base);
        quantity = report.Totals().quantity;
        for (const CLabProp& column : report.Columns()) columns.push_back(column.m_name);
    });
    EXPECT_TRUE(opened.enabled);
    EXPECT_EQ(opened.dialogTitle, "Setup PLU Production Report");
    EXPECT_TRUE(opened.Draws("000005"));
    EXPECT_TRUE(opened.Draws("000123"));
    EXPECT_EQ(quantity, 16);
    EXPECT_EQ(columns, (std::vector<std::string>{"Quantity", "Weight", "Value"}));
    const std::string& events = opened.events;
    EXPECT_NE(events.find("Report <PLU PRODUCTION REPORT> executed: Record No.:1/999999, "), std::string::npos)
        << events;
    EXPECT_NE(events.find(", Dept:0/65535, scales: <All Scales> - Result OK"), std::string::npos) << events;
}

TEST_F(ProductionReportProgramTest, TheDepartmentProductionReportOpensFromTheReportsMenu)
{
    std::int64_t quantity = 0;
    std::int64_t value = 0;
    std::size_t rows = 0;
    const Opened opened = OpenFromMenu(kDeptGroupProductionReport, [&](const CReportBase& base) {
        const auto& report = dynamic_cast<const CDeptGroupProdReport&>(base);
        rows = report.RowCount();
        quantity = report.Totals().quantity;
        value = report.Totals().price;
    });
    EXPECT_TRUE(opened.enabled);
    EXPECT_EQ(opened.dialogTitle, "Department & Group Production Report");
    EXPECT_GE(rows, 1u);
    EXPECT_EQ(quantity, 16);
    EXPECT_EQ(value, 5988 + 3276);
    EXPECT_NE(opened.events.find("Report <DEPARTMENT PRODUCTION REPORT> executed: Dept No.:0/65535, "),
              std::string::npos)
        << opened.events;
}

TEST_F(ProductionReportProgramTest, TheDailyTotalsOpenFromTheReportsMenuForTheChosenPlu)
{
    m_fillSetup = [](QWidget& setup) { Child<QLineEdit>(setup, "1115")->setText("123"); };
    std::size_t rows = 0;
    std::int64_t quantity = 0;
    const Opened opened = OpenFromMenu(kDailyTotals, [&](const CReportBase& base) {
        const auto& report = dynamic_cast<const CPeriodTotalsReport&>(base);
        rows = report.RowCount();
        quantity = report.Totals().quantity;
    });
    EXPECT_TRUE(opened.enabled);
    EXPECT_EQ(opened.dialogTitle, "Daily/Weekly Production Report");
    EXPECT_EQ(rows, 1u);
    EXPECT_EQ(quantity, 12);
    EXPECT_NE(opened.events.find("Report <DAILY PRODUCTION TOTALS> executed: Dept No.:0, "), std::string::npos)
        << opened.events;
}

// Settings from before batch numbers were reported get their definition, saved with the settings.
TEST_F(ProductionReportProgramTest, TheBatchTotalsOpenFromTheReportsMenuAndKeepTheirBatchNumberField)
{
    m_production = {39, {"42,3,0,150", "43,1,0,50"}};
    std::string setupBefore;
    std::string setupAfter;
    const CLabProp* added = nullptr;
    CLabProp batchNo;
    m_beforeCommand = [&](CMainFrame& frame) {
        std::erase_if(frame.FieldDefs(FieldDefMap::Production),
                      [](const auto& entry) { return entry.second->m_fieldNo == 1610; });
        ASSERT_TRUE(frame.SaveGeneralSetup(frame.GetGeneralSetupPath()));
        setupBefore = ReadWholeFile(frame.GetGeneralSetupPath());
    };
    m_afterCommand = [&](CMainFrame& frame) {
        setupAfter = ReadWholeFile(frame.GetGeneralSetupPath());
        added = FindFieldDef(1610, frame.FieldDefs(FieldDefMap::Production));
        if (added != nullptr) batchNo = *added;
    };
    std::size_t rows = 0;
    const Opened opened = OpenFromMenu(kBatchTotals, [&](const CReportBase& base) {
        const auto& report = dynamic_cast<const CBatchTotalsReport&>(base);
        rows = report.RowCount();
    });
    EXPECT_TRUE(opened.enabled);
    EXPECT_EQ(opened.dialogTitle, "Setup Production Report");
    EXPECT_EQ(rows, 2u);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(std::tuple(batchNo.m_name, batchNo.m_width, batchNo.m_max, batchNo.m_print, batchNo.m_display),
              std::tuple(std::string("Batch No"), 4, 9999, 1, 0));
    EXPECT_TRUE(opened.Draws("Batch No"));
    EXPECT_NE(setupAfter, setupBefore);
    EXPECT_EQ(opened.events.find("BATCH PRODUCTION REPORT"), std::string::npos);  // no run record
}

TEST_F(ProductionReportProgramTest, TheHourlyTotalsOpenFromTheReportsMenu)
{
    m_production = {17, {"8,3,0,300"}};
    std::size_t rows = 0;
    const Opened opened = OpenFromMenu(kHourlyTotals, [&](const CReportBase& base) {
        rows = dynamic_cast<const CHourlyTotalsReport&>(base).RowCount();
    });
    EXPECT_TRUE(opened.enabled);
    EXPECT_EQ(opened.dialogTitle, "Setup Production Report");
    EXPECT_EQ(rows, 1u);
    EXPECT_NE(opened.events.find("Report <HOURLY TOTALS REPORT> executed: "), std::string::npos) << opened.events;
}

TEST_F(ProductionReportProgramTest, TheOperatorTotalsOpenFromTheReportsMenu)
{
    m_production = {18, {"7,2,0,500", "8,1,0,250"}};
    std::size_t rows = 0;
    const Opened opened = OpenFromMenu(kOperatorTotals, [&](const CReportBase& base) {
        rows = dynamic_cast<const COperatorTotalsReport&>(base).RowCount();
    });
    EXPECT_TRUE(opened.enabled);
    EXPECT_EQ(opened.dialogTitle, "Setup Operator Production Report");
    EXPECT_EQ(rows, 2u);
    EXPECT_NE(opened.events.find("Report <OPERATOR PRODUCTION TOTALS> executed: Operator:All Operators, "),
              std::string::npos)
        << opened.events;
}

TEST_F(ProductionReportProgramTest, TheScaleTotalsOpenFromTheDocumentListsCommand)
{
    std::size_t rows = 0;
    std::int64_t quantity = 0;
    const Opened opened = OpenFromMenu(kScaleTotals, [&](const CReportBase& base) {
        const auto& report = dynamic_cast<const CScaleTotalsReport&>(base);
        rows = report.RowCount();
        quantity = report.Totals().quantity;
    });
    EXPECT_TRUE(opened.enabled);
    EXPECT_EQ(opened.dialogTitle, "Setup Production Report");
    EXPECT_EQ(rows, 1u);
    EXPECT_EQ(quantity, 16);
    EXPECT_NE(opened.events.find("Report <SCALE PRODUCTION REPORT> executed: "), std::string::npos) << opened.events;
}

// A store's first day: no production has been loaded, so the reports say so and name the Comms menu's
// load, as the menu shows it (the same from the tool bar, which runs the same commands). The load
// from the scale then ends with what it read on the status line, and the report shows it.
TEST_F(ProductionReportProgramTest, BeforeTheFirstLoadTheReportsNameTheLoadWhichEndsSayingWhatItRead)
{
    SimulatedScale scale(Transport::Tcp, nullptr);
    ScriptedPinger pinger;
    std::vector<std::string> said;
    std::string status;
    std::size_t rows = 0;
    const OnMainWindowShown session([&](MainFrameWindow& window) {
        auto& frame = dynamic_cast<CMainFrame&>(*GetMainFrame());
        auto* document = dynamic_cast<CVrn3Doc*>(frame.GetDocument());
        ASSERT_NE(document, nullptr);
        AddPlu(*document, 123, "Beef mince");
        for (const int command : {kPluProductionReport, kDailyTotals, kScaleTotals}) {
            m_modals.Expect([&said](QWidget& message) {
                auto* box = qobject_cast<QMessageBox*>(&message);
                ASSERT_NE(box, nullptr);
                said.push_back(box->text().toStdString());
                box->button(QMessageBox::Ok)->click();
            });
            window.Commands().UpdateActions();
            window.Commands().Action(command)->trigger();
        }

        // The store's scale on its link; the totals stay on it after the load.
        (void)frame.Links().StopLinks(true);
        auto link = scale.MakeLink(1, 11, SystemClock(), pinger);
        CLinkScale& linked = *link->m_scales.front();
        linked.m_scaleType = 0;
        frame.Links().Add(std::move(link));
        frame.GeneralSetup().m_usePing = 0;
        frame.GeneralSetup().m_onlineComms = 1;
        frame.GeneralSetup().m_keepProductionAfterLoad = 1;
        frame.RecalcSetupFlags();
        EXPECT_TRUE(frame.Links().StartLinks(document, LinkRoles::Of(frame), true));
        // The load finds the link free, as a store's does once the program has started.
        ASSERT_TRUE(WaitUntilIdle(frame.Links()));
        ProcessEvents();
        // A family-0 scale keeps PLU, hourly and operator totals: "Scale Comms" reads each and closes.
        const SetupFlags offered = frame.GetSetupFlags();
        ASSERT_EQ(std::ranges::count_if(kOptionalTotals, [&offered](SetupFlag f) { return offered[f]; }), 2);
        ASSERT_TRUE(offered[SetupFlagHourlyProduction] && offered[SetupFlagOperatorProduction]);
        AnswerProdTotals(
            scale.Sim(), linked, frame.GetGeneralSetup(),
            {{14, {"170001230000020000050000000599"}}, {17, {"170800000200000500000005990000"}}, {18, {}}});
        // Each may first wait in "Comms Busy" while the link ends the request before it.
        std::function<void(QWidget&)> letRun = [&](QWidget& comms) {
            if (comms.objectName() == "commsBusyDialog") m_modals.Expect(letRun);
            else EXPECT_EQ(comms.objectName(), "scaleCommsDialog");
        };
        for (int kind = 0; kind < 3; ++kind) m_modals.Expect(letRun);
        window.Commands().UpdateActions();
        window.Commands().Action(kLoadProduction)->trigger();
        status = window.statusBar()->currentMessage().toStdString();

        m_modals.Expect([](QWidget& setup) { QTest::mouseClick(Child<QPushButton>(setup, "ok"), Qt::LeftButton); });
        window.Commands().Action(kPluProductionReport)->trigger();
        if (const auto* view = window.findChild<CPrintView*>()) {
            RecordingReportCanvas canvas;
            view->Form().Draw(canvas, 0, DrawTarget::Printer);
            for (const std::string& text : canvas.Texts())
                if (text.ends_with(" 000123") || text.ends_with(" 000005")) ++rows;
        }
        window.close();
    });
    const SessionGuard guard(120);
    EXPECT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    const std::string notLoaded = "No production data has been loaded yet.\nUse \"Load and Delete Production Data "
                                  "from Scales\" in the Comms menu to read the production data.";
    EXPECT_EQ(said, std::vector<std::string>(3, notLoaded));
    EXPECT_EQ(status, "Production data received: 2 record(s) from 1 scale(s)");
    EXPECT_EQ(rows, 1u);
}

}  // namespace
}  // namespace varnel::test
