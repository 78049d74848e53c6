// The report window's view: the first and a later page of a report of 120 PLUs with the dialog bar
// of the range reports (154), and a short report with the small bar (218); the report setup dialogs;
// the production reports (PLU, department, scale, daily, weekly, batch, hourly and operator) over a
// week's totals; and Print Setup where the prints go to PDF files.
#include "ScreenShots.h"

#include "DocumentFixture.h"
#include "ReportSetupSiteFixture.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "platform/ui/PaperSetupDialog.h"
#include "reports/AdjustProdDataForm.h"
#include "reports/BatchTotalsReport.h"
#include "reports/DeptGroupProdReport.h"
#include "reports/HourlyTotalsReport.h"
#include "reports/OperatorTotalsReport.h"
#include "reports/PeriodTotalsReport.h"
#include "reports/PluProdReport.h"
#include "reports/ScaleTotalsReport.h"
#include "reports/ProdDatabase.h"
#include "reports/ui/AdjustProdDataDlg.h"
#include "reports/ui/PrintView.h"
#include "reports/ui/ReportSetupDlgs.h"
#include "support/RowsTestReport.h"
#include "support/TempDir.h"

#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <tuple>

namespace varnel::screens {
namespace {

// A frame with online comms turned off, a fixed clock, a document host and a document. Members are
// built in declaration order, so the host and the document get an already built frame and clock.
class ReportSite {
public:
    ReportSite() { m_frame.m_setup.m_onlineComms = 0; }

    // The view of a test report of `items` items in a window with its bar above it.
    QWidget* Window(std::uint32_t items, std::uint32_t type, int bar, CPrintView** view)
    {
        // The Init result is not checked.
        auto report = std::make_unique<test::RowsTestReport>(ReportContext{m_document, ReportSettings{}, {}}, items);
        (void)report->Init(type);
        // The caller owns the returned window. The layout, the bar and the view belong to it, and
        // the view is also handed back through `view` so the caller can send it commands.
        auto* window = new QWidget;
        window->resize(800, 560);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        *view = new CPrintView(std::move(report), kDefaultReportPage, m_clock, ReportLook{QFont(), CodePage::Western});
        // The bar number picks the dialog bar shown above the view.
        layout->addWidget((*view)->MakeDialogBar(bar));
        layout->addWidget(*view, 1);
        return window;
    }

private:
    test::TestMainFrame m_frame;
    test::FakeClock m_clock{DateTimeParts{2024, 3, 9, 10, 0, 0}};
    test::TestDocumentHost m_host{m_frame, m_clock};
    CVrn3Doc m_document{m_host, RealFileSystem(), m_clock};
};

// A setup dialog of the form over the lists' site and the query.
template <class Form, class Dialog, class Query>
void TakeSetupDialog(ScreenShots& shots, const QString& name, const ReportSetupSite& site, Query& query)
{
    // Form and dialog live only for the one shot.
    Form form(site, query);
    Dialog dialog(form, CodePage::Western);
    shots.Take(name, dialog);
}

// The query is shared and changed between shots. Only the shots after the reportType change see
// 31. The PLU list dialog takes a query of its own type.
void AddSetupDialogScreens(ScreenShots& shots)
{
    test::ReportSetupLists lists;
    lists.AddScaleDepartment(1, {3, 8});
    lists.AddOperator(2, "Ann");
    const ReportSetupSite site = lists.Site();
    ProdQuery query;
    // The range ends at the moment the fixtures' clocks are set to. value() throws if a date
    // cannot be converted.
    query.from = PartsToOleDate({2024, 2, 10, 0, 0, 0}).value();
    query.to = PartsToOleDate({2024, 3, 9, 10, 0, 0}).value();
    query.pluFrom = 1;
    query.pluTo = 999999;
    TakeSetupDialog<PluProdReportForm, CPluProdReportDlg>(shots, "report-setup-plu-production", site, query);
    TakeSetupDialog<PeriodReportForm, CPeriodReportDlg>(shots, "report-setup-daily-weekly", site, query);
    query.reportType = 31;
    TakeSetupDialog<PeriodReportForm, CPeriodReportDlg>(shots, "report-setup-daily-weekly-batch", site, query);
    TakeSetupDialog<ScaleReportForm, CScaleReportDlg>(shots, "report-setup-production", site, query);
    TakeSetupDialog<OperatorReportForm, COperatorReportDlg>(shots, "report-setup-operator", site, query);
    TakeSetupDialog<DeptGroupReportForm, CDeptGroupReportDlg>(shots, "report-setup-dept-group", site, query);
    PluListQuery listQuery;
    TakeSetupDialog<PluListReportForm, CPluListReportDlg>(shots, "report-setup-plu-list", site, listQuery);
}

using ProductionReportMaker = std::function<std::unique_ptr<CReportBase>(CVrn3Doc& document)>;

// The setup dialogs answered as a user totalling PLUs 1 to 999 would.
class PluRangeSetup final : public IProdQuerySetup {
public:
    // Ignores the dialog number and fills in PLUs 1 to 999, returning true as a confirmed dialog
    // would.
    bool Run(std::uint16_t /*dialogNo*/, ProdQuery& query) override
    {
        query.selection = PeriodSelection::PluRange;
        query.pluFrom = 1;
        query.pluTo = 999;
        return true;
    }
};

// Totals records of another kind than the PLU totals: the kind and its records.
struct MoreProduction {
    // With the default, the kind is 0 and the record list is empty, so no extra records are
    // stored.
    std::uint16_t kind = 0;
    std::vector<const char*> records;
};

template <class Report>
ProductionReportMaker MakerOf()
{
    // The setup object is a function-local static, so its address stays valid for the report's
    // whole life. Each Report type has its own, shared by every report made with that maker.
    return [](CVrn3Doc& document) {
        static PluRangeSetup setup;
        return std::make_unique<Report>(ReportContext{document, ReportSettings{}, {}, nullptr, &setup});
    };
}

// A production report of `type` over a PLU database of a few PLUs in two departments and a week's
// totals from a scale.
void AddProductionReportScreen(ScreenShots& shots, const char* shotName, std::uint32_t type,
                               const ProductionReportMaker& make, const MoreProduction& more = {})
{
    // Everything is local to one shot. Any failed step below returns before the shot is taken.
    test::TestMainFrame frame;
    frame.m_setup.m_onlineComms = 0;
    test::FakeClock clock{DateTimeParts{2024, 3, 9, 10, 0, 0}};
    test::TestDocumentHost host{frame, clock};
    test::TempDir dir;
    // Five retention periods of 60 days for the host's switches.
    host.m_switches.retentionDays = {60, 60, 60, 60, 60};
    const std::string path = dir.File("Shop.pld");
    {
        // The file is created here and closed at the end of the block, before the document opens
        // it.
        CPluDatabase made;
        made.CreateAllTables();
        if (!made.Create(path)) return;
    }
    CVrn3Doc document{host, RealFileSystem(), clock, std::make_unique<CProdDatabase>(ProdSite{frame, frame, clock})};
    if (!document.OpenDatabase(path)) return;
    const std::tuple<std::uint32_t, std::uint16_t, const char*> plus[] = {
        {5, 1, "Lamb chops"}, {7, 2, "Ham off the bone"}, {123, 1, "Beef mince"}, {310, 2, "Chicken thighs"}};
    for (const auto& [number, group, desc] : plus) {
        auto row = std::make_unique<CPluDefRec>();
        document.GetPluTable()->InitNewPlu(number, *row);
        // PLU 310 is in department 2 and the others in department 1. Groups come from the list, so
        // PLU 7 is department 1 group 2 and PLU 310 is department 2 group 2.
        row->Set(PluCol::Dept, number == 310 ? 2 : 1);
        row->Set(PluCol::Group, group);
        row->SetDesc(std::string("\x1B" "C1") + desc, CurrentTextRules().chars);
        const std::uint16_t size = row->CalcDataSize();
        (void)document.GetPluTable()->AddPlu(number, size, std::move(row));
    }
    // Field number, name, width and decimals of each production column. Each one is defined with
    // printing turned on.
    const std::tuple<std::uint16_t, const char*, std::uint16_t, std::uint16_t> columns[] = {
        {1600, "Sales Period", 10, 0}, {1601, "Quantity", 6, 0},  {1602, "Weight", 7, 3},
        {1603, "Value", 8, 2},         {1604, "Hour", 2, 0},      {1605, "Operator", 10, 0},
        {1606, "Discount", 6, 2},      {1610, "Batch No", 8, 0}};
    for (const auto& [fieldNo, name, width, decimals] : columns) {
        CLabProp& column = frame.AddFieldDef(FieldDefMap::Production, fieldNo);
        column.m_name = name;
        column.m_width = width;
        column.m_decimals = decimals;
        column.m_print = 1;
    }
    // The scale that the records are stored as coming from: number 3 of family 9.
    CLinkScale scale;
    scale.m_scaleNo = 3;
    scale.m_scaleType = 9;
    // The production file is created empty if missing. Records are stored while it is open and it
    // is closed again before the report is made.
    if (!document.OpenProdDatabase(ProdFileMissing::CreateEmpty)) return;
    // Five text records of kind 14. Each is passed as its bytes, without a terminator, and the
    // store results are not checked.
    for (const char* record : {"123,12,5400,5988", "5,4,1820,3276", "7,9,2250,4491", "310,21,9870,12810", "8,1,0,250"})
        (void)document.StoreReceivedRecord(
            14, scale, {reinterpret_cast<const std::uint8_t*>(record), std::string_view(record).size()});
    // Extra records of the report's own kind, from the same scale.
    for (const char* record : more.records)
        (void)document.StoreReceivedRecord(
            more.kind, scale, {reinterpret_cast<const std::uint8_t*>(record), std::string_view(record).size()});
    (void)document.CloseProdDatabase();
    std::unique_ptr<CReportBase> report = make(document);
    // If the report cannot be set up for the type, no shot is taken.
    if (!report->Init(type)) return;
    QWidget window;
    window.resize(800, 560);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new CPrintView(std::move(report), kDefaultReportPage, clock, ReportLook{QFont(), CodePage::Western});
    // Every production report shot uses bar 154.
    layout->addWidget(view->MakeDialogBar(154));
    layout->addWidget(view, 1);
    shots.Take(shotName, window);
}

void AddProductionReportScreens(ScreenShots& shots)
{
    // The PLU, department-group and scale reports are made without a setup object. The period,
    // batch, hourly and operator reports get PluRangeSetup through MakerOf.
    AddProductionReportScreen(shots, "report-plu-production", 1, [](CVrn3Doc& document) {
        return std::make_unique<CPluProdReport>(ReportContext{document, ReportSettings{}, {}});
    });
    AddProductionReportScreen(shots, "report-dept-group-production", 14, [](CVrn3Doc& document) {
        return std::make_unique<CDeptGroupProdReport>(ReportContext{document, ReportSettings{}, {}});
    });
    AddProductionReportScreen(shots, "report-scale-production", 33, [](CVrn3Doc& document) {
        return std::make_unique<CScaleTotalsReport>(ReportContext{document, ReportSettings{}, {}});
    });
    AddProductionReportScreen(shots, "report-daily-totals", 2, MakerOf<CPeriodTotalsReport>());
    AddProductionReportScreen(shots, "report-weekly-totals", 3, MakerOf<CPeriodTotalsReport>());
    // Batch, hourly and operator totals add records of kinds 39, 17 and 18.
    AddProductionReportScreen(shots, "report-batch-totals", 30, MakerOf<CBatchTotalsReport>(),
                              {39, {"1042,12,5400,5988", "1043,4,1820,3276", "1051,9,2250,4491"}});
    AddProductionReportScreen(shots, "report-hourly-totals", 4, MakerOf<CHourlyTotalsReport>(),
                              {17, {"7,3,1200,1497", "8,11,5400,5988", "9,14,6100,8120", "10,2,800,998"}});
    AddProductionReportScreen(shots, "report-operator-totals", 5, MakerOf<COperatorTotalsReport>(),
                              {18, {"7,12,5400,5988", "8,4,1820,3276", "7,9,2250,4491"}});
}

// "Adjust Production Data" on PLU 123's day: two scales' rows, an adjustment and the totals line.
void AddAdjustScreen(ScreenShots& shots)
{
    // A production database of its own with three rows for PLU 123, all dated at the clock's time.
    test::TestMainFrame frame;
    test::TempDir dir;
    test::FakeClock clock{DateTimeParts{2024, 3, 9, 10, 0, 0}};
    const ProdSite site{frame, frame, clock};
    CProdDatabase db(site);
    // If the file cannot be opened or created, no shot is taken.
    if (!db.Open(dir.File("ShopProd.pld"), ProdFileMissing::CreateEmpty)) return;
    CPluProdTb& table = *db.GetPluProdTable(CProdDatabase::kPluProduction);
    using namespace plu_prod_columns;
    // Link ids 3 and 4 name two scales. 32767 is the row the naming function below labels "User
    // Adjustment", with negative quantity, weight and price.
    const std::array<std::array<std::int32_t, 4>, 3> rows = {{{3, 12, 4520, 5424}, {4, 7, 2615, 3138}, {32767, -1, -380, -456}}};
    for (const auto& [scale, quantity, weight, price] : rows) {
        auto row = std::make_unique<CPluProdRec>();
        row->Set(kDate, site.Now());
        // The link id is stored narrowed to 16 bits.
        row->Set(kLinkId, static_cast<std::uint16_t>(scale));
        row->Set(kPluNo, 123);
        row->Set(kQuantity, quantity);
        row->Set(kWeight, weight);
        row->Set(kPrice, price);
        (void)table.AddRecord(table.NextRecordNumber(), CPluProdRec::kSize, std::move(row));
    }
    CLabProp weight;
    weight.m_decimals = 3;
    weight.m_width = 6;
    CLabProp price;
    price.m_decimals = 2;
    price.m_width = 7;
    // No definition for the first column; weight with 3 decimals and width 6, price with 2
    // decimals and width 7. Every link id other than 32767 is named "Deli scale" and its number.
    AdjustProdDataForm form(AdjustProdDataSite{
        table, ProdAdjust::Plu, nullptr, {std::nullopt, weight, price},
        [](std::uint16_t n) { return n == 32767 ? std::string("User Adjustment") : "Deli scale " + std::to_string(n); },
        frame, site.Now()});
    // PLU 123 is chosen before the dialog is built, so the dialog opens on its rows.
    form.ChoosePlu(123);
    CAdjustProdDataDlg dialog(form, {}, CodePage::Western);
    shots.Take("adjust-production-data", dialog);
}

}  // namespace

// The setup dialogs, production reports and adjust screen come first. Then two report windows are
// taken from one ReportSite, and last Print Setup.
void AddReportScreens(ScreenShots& shots)
{
    AddSetupDialogScreens(shots);
    AddProductionReportScreens(shots);
    AddAdjustScreen(shots);
    ReportSite site;
    CPrintView* view = nullptr;
    // 120 items of report type 0 under bar 154; the unique_ptr frees the window and the view with
    // it.
    std::unique_ptr<QWidget> window(site.Window(120, 0, 154, &view));
    shots.Take("report-window", *window);
    // The same window is shot again after the view moves to the next page.
    view->OnCommand(ReportCommand::kNextPage);
    shots.Take("report-window-page-2", *window);
    // The view pointer is reused for the second window: 20 items of type 2 under bar 218.
    std::unique_ptr<QWidget> small(site.Window(20, 2, 218, &view));
    shots.Take("report-window-small-bar", *small);
    // A4 portrait with zero margins.
    PaperSetupDialog paper(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    shots.Take("dialog-print-setup-pdf", paper);
}

}  // namespace varnel::screens
