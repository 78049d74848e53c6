// A store's week of production in the real program on a fresh site, offscreen: totals from a scale
// in the production database, "PLU Production" from the Reports menu, the setup dialog answered, and
// the report window showing the PLUs and their totals, the run written to the event log; the same for
// the department production report.
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "comms/idenq/LinkScale.h"
#include "reports/DeptGroupProdReport.h"
#include "reports/PluProdReport.h"
#include "reports/ui/PrintView.h"
#include "ui/ProgramSession.h"

#include <QComboBox>
#include <QDateEdit>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::test {
namespace {

constexpr int kPluProductionReport = 32860;
constexpr int kDeptGroupProductionReport = 32931;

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
    // The PLU totals a family-9 scale sends, taken into the production database as a load takes them.
    static void ReceiveTotals(CVrn3Doc& document, const std::vector<std::string_view>& records)
    {
        CLinkScale scale;
        scale.m_scaleNo = 11;
        scale.m_scaleType = 9;
        ASSERT_TRUE(document.OpenProdDatabase());
        for (const std::string_view record : records)
            ASSERT_TRUE(document.StoreReceivedRecord(
                14, scale, std::span(reinterpret_cast<const std::uint8_t*>(record.data()), record.size())));
        ASSERT_TRUE(document.CloseProdDatabase());
    }

    struct Opened {
        bool enabled = false;
        std::string dialogTitle;
        bool shown = false;
        std::string events;
    };
    // On a fresh site with two PLUs and their week's totals: runs the Reports menu's `command`,
    // answers its setup dialog with OK and hands the report window's report to `inspect`.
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
            ReceiveTotals(*document, {"123,12,5400,5988", "5,4,1820,3276"});

            m_modals.Expect([&](QWidget& setup) {
                opened.dialogTitle = setup.windowTitle().toStdString();
                QTest::mouseClick(Child<QPushButton>(setup, "ok"), Qt::LeftButton);
            });
            window.Commands().UpdateActions();
            opened.enabled = window.Commands().Action(command)->isEnabled();
            window.Commands().Action(command)->trigger();
            if (const auto* view = window.findChild<CPrintView*>()) {
                opened.shown = true;
                inspect(view->Form().Report());
            }
            window.close();
        });
        const SessionGuard guard(120);
        EXPECT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);
        opened.events = ReadWholeFile(m_site.File("Events.elg"));
        return opened;
    }

    ModalAnswers m_modals;
};

TEST_F(ProductionReportProgramTest, ThePluProductionReportOpensFromTheReportsMenu)
{
    std::size_t rows = 0;
    std::int64_t quantity = 0;
    std::vector<std::string> columns;
    const Opened opened = OpenFromMenu(kPluProductionReport, [&](const CReportBase& base) {
        const auto& report = dynamic_cast<const CPluProdReport&>(base);
        rows = report.RowsInRange();
        quantity = report.Totals().quantity;
        for (const CLabProp& column : report.Columns()) columns.push_back(column.m_name);
    });
    EXPECT_TRUE(opened.enabled);
    EXPECT_EQ(opened.dialogTitle, "Setup PLU Production Report");
    EXPECT_EQ(rows, 2u);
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

}  // namespace
}  // namespace varnel::test
