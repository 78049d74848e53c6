// A store's week of production in the real program on a fresh site, offscreen: totals from a scale
// in the production database, "PLU Production" from the Reports menu, the setup dialog answered, and
// the report window showing the PLUs and their totals, the run written to the event log.
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "comms/idenq/LinkScale.h"
#include "reports/PluProdReport.h"
#include "reports/ui/PrintView.h"
#include "ui/ProgramSession.h"

#include <QComboBox>
#include <QDateEdit>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::test {
namespace {

constexpr int kPluProductionReport = 32860;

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

    ModalAnswers m_modals;
};

TEST_F(ProductionReportProgramTest, ThePluProductionReportOpensFromTheReportsMenu)
{
    bool enabled = false;
    std::string dialogTitle;
    std::size_t rows = 0;
    std::int64_t quantity = 0;
    std::vector<std::string> columns;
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
            dialogTitle = setup.windowTitle().toStdString();
            QTest::mouseClick(Child<QPushButton>(setup, "ok"), Qt::LeftButton);
        });
        window.Commands().UpdateActions();
        enabled = window.Commands().Action(kPluProductionReport)->isEnabled();
        window.Commands().Action(kPluProductionReport)->trigger();
        if (const auto* view = window.findChild<CPrintView*>()) {
            const auto& report = dynamic_cast<const CPluProdReport&>(view->Form().Report());
            rows = report.RowsInRange();
            quantity = report.Totals().quantity;
            for (const CLabProp& column : report.Columns()) columns.push_back(column.m_name);
        }
        window.close();
    });
    const SessionGuard guard(120);
    ASSERT_EQ(RunProgram(m_site.File("Varnel.pld")), 0);

    EXPECT_TRUE(enabled);
    EXPECT_EQ(dialogTitle, "Setup PLU Production Report");
    EXPECT_EQ(rows, 2u);
    EXPECT_EQ(quantity, 16);
    EXPECT_EQ(columns, (std::vector<std::string>{"Quantity", "Weight", "Value"}));
    const std::string events = ReadWholeFile(m_site.File("Events.elg"));
    EXPECT_NE(events.find("Report <PLU PRODUCTION REPORT> executed: Record No.:1/999999, "), std::string::npos)
        << events;
    EXPECT_NE(events.find(", Dept:0/65535, scales: <All Scales> - Result OK"), std::string::npos) << events;
}

}  // namespace
}  // namespace varnel::test
