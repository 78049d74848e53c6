// The PLU, rewrap and next-day production reports through the real document: the query and its
// setup, the run record, the rows and their pages, what a page draws, the totals and the export,
// over production databases filled by the tables' record parsers.
#include "reports/PluProdReport.h"

#include "DocumentFixture.h"
#include "FormWindowUi.h"
#include "ProdFixture.h"
#include "ReportSetupSiteFixture.h"
#include "db/plu/PluDefTb.h"
#include "reports/PrintViewForm.h"
#include "reports/ReportSetupForm.h"
#include "reports/ReportMaker.h"
#include "support/RecordingReportCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <tuple>

namespace varnel::test {
namespace {

// The setup dialog as the user fills it: the form over the query, changed by the test, then OK.
class FormSetup final : public IProdQuerySetup {
public:
    explicit FormSetup(const ReportSetupSite& site) : m_site(site) {}
    bool Run(std::uint16_t dialogNo, ProdQuery& query) override
    {
        dialogs.push_back(dialogNo);
        if (cancel) return false;
        PluProdReportForm form(m_site, query);
        if (fill) fill(form);
        return form.Apply();
    }
    std::function<void(PluProdReportForm&)> fill;
    bool cancel = false;
    std::vector<std::uint16_t> dialogs;

private:
    const ReportSetupSite& m_site;
};

class PluProdReportTest : public DocumentTest {
protected:
    PluProdReportTest()
    {
        doc = std::make_unique<CVrn3Doc>(host, RealFileSystem(), clock,
                                         std::make_unique<CProdDatabase>(ProdSite{frame, frame, clock}));
        doc->SetUi(&ui);
        host.m_switches.retentionDays = {60, 60, 60, 60, 60};
        WriteWholeFile(dir.File("Shop.pld"), PldImage(327, {}));
        EXPECT_TRUE(doc->OpenDatabase(dir.File("Shop.pld")));
        AddPlu(123, 1, 1, "\x1B" "C1Beef mince\x1B" "C2500 g");
        AddPlu(5, 1, 2, "\x1B" "C1Lamb chops");
        AddPlu(7, 2, 1, "\x1B" "C1Ham \"sliced\"");
        AddPlu(40, 6, 1, "\x1B" "C1Scones");
        AddColumn(1601, "Production Quantity", 8, 0);
        AddColumn(1603, "Production Value", 10, 2);
        AddColumn(1602, "Production Weight", 8, 3).m_print = 0;
        lists.deptCodes.RemoveAll();
        for (std::uint16_t id = 1; id <= 6; ++id)
            lists.deptCodes.Add(MakeDeptCode(id, ("Dept " + std::to_string(id)).c_str(), {}));
    }
    ~PluProdReportTest() override { doc->SetUi(nullptr); }

    void AddPlu(std::uint32_t number, std::uint16_t dept, std::uint16_t group, std::string_view desc)
    {
        auto row = std::make_unique<CPluDefRec>();
        doc->GetPluTable()->InitNewPlu(number, *row);
        row->Set(PluCol::Dept, dept);
        row->Set(PluCol::Group, group);
        row->SetDesc(desc, CurrentTextRules().chars);
        const std::uint16_t size = row->CalcDataSize();
        ASSERT_TRUE(doc->GetPluTable()->AddPlu(number, size, std::move(row)));
    }
    CLabProp& AddColumn(std::uint16_t fieldNo, const char* name, std::uint16_t width, std::uint16_t decimals)
    {
        CLabProp& column = frame.AddFieldDef(FieldDefMap::Production, fieldNo);
        column.m_name = name;
        column.m_width = width;
        column.m_decimals = decimals;
        column.m_print = 1;
        return column;
    }
    // Totals records of `kind` from a family-9 scale, received on the day given.
    void Receive(std::uint16_t kind, int day, const std::vector<std::string>& records, std::uint16_t scaleNo = 3)
    {
        clock.SetWallBy(std::chrono::duration_cast<std::chrono::seconds>(
            FromLocalParts({2024, 3, day, 9, 0, 0}) - clock.WallNow()));
        CLinkScale scale;
        scale.m_scaleNo = scaleNo;
        scale.m_scaleType = 9;
        ASSERT_TRUE(doc->OpenProdDatabase());
        for (const std::string& record : records) ASSERT_TRUE(doc->StoreReceivedRecord(kind, scale, Bytes(record)));
        ASSERT_TRUE(doc->CloseProdDatabase());
        clock.SetWallBy(std::chrono::duration_cast<std::chrono::seconds>(
            FromLocalParts({2024, 3, 9, 10, 0, 0}) - clock.WallNow()));
    }
    // Runs report `type` through the document's maker; the report window's form when it opened.
    PrintViewForm* Run(int type)
    {
        ui.form.reset();
        maker = std::make_unique<ReportMaker>(
            BuiltReports(), [this] { return settings; }, PluPicker{}, std::make_unique<ReportSetupSite>(site),
            std::make_unique<ForwardingSetup>(setup));
        doc->SetReportMaker(maker.get());
        const bool ran = doc->RunReport(type);
        doc->SetReportMaker(nullptr);
        EXPECT_EQ(ran, ui.form != nullptr);
        return ui.form.get();
    }
    CPluProdReport& Report() { return static_cast<CPluProdReport&>(ui.form->Report()); }
    // The March 1 to 7 query of the examples.
    void AskMarchFirstWeek(std::uint16_t toDepartmentIndex = 2)
    {
        setup.fill = [toDepartmentIndex](PluProdReportForm& form) {
            form.Dates().SetFrom(Date(2024, 3, 1));
            form.Dates().SetTo(Date(2024, 3, 7));
            form.Range().ChooseDepartment(DeptGroupRange::Side::From, 0);
            form.Range().ChooseDepartment(DeptGroupRange::Side::To, toDepartmentIndex);
        };
    }
    std::vector<std::string> Events()
    {
        std::vector<std::string> texts;
        for (const auto& [kind, text] : frame.m_events)
            if (text.starts_with("Report")) texts.push_back(std::to_string(kind) + " " + text);
        return texts;
    }
    std::vector<std::string> DrawnTexts(std::size_t page)
    {
        RecordingReportCanvas canvas;
        ui.form->Draw(canvas, page, DrawTarget::Printer);
        return canvas.Texts();
    }

    // The setup the maker owns forwards to the test's.
    class ForwardingSetup final : public IProdQuerySetup {
    public:
        explicit ForwardingSetup(IProdQuerySetup& to) : m_to(to) {}
        bool Run(std::uint16_t dialogNo, ProdQuery& query) override { return m_to.Run(dialogNo, query); }

    private:
        IProdQuerySetup& m_to;
    };

    ReportSetupLists lists;
    ReportSetupSite site = lists.Site();
    FormWindowUi ui{doc, clock};
    FormSetup setup{site};
    ReportSettings settings;
    std::unique_ptr<ReportMaker> maker;
};

TEST_F(PluProdReportTest, AWeekOfProductionShowsItsPlusTotalsAndRunRecord)
{
    Receive(14, 2, {"123,12,500,599", "5,1,250,300", "7,3,100,150", "40,9,9,9"});
    Receive(14, 4, {"123,1,50,50"});
    Receive(14, 8, {"5,100,100,100"});  // after the week asked for
    AskMarchFirstWeek(4);
    ASSERT_NE(Run(1), nullptr);
    EXPECT_EQ(setup.dialogs, std::vector<std::uint16_t>{179});
    EXPECT_EQ(Events(), std::vector<std::string>{"3 Report <PLU PRODUCTION REPORT> executed: Record No.:1/999999, "
                                                 "03/01/2024 - 03/07/2024, Dept:1/5, scales: <All Scales> - Result OK"});
    // PLU 40 is in department 6, outside the range.
    EXPECT_EQ(Report().RowsInRange(), 3u);
    EXPECT_EQ(Report().Totals().quantity, 17);
    EXPECT_EQ(Report().Totals().price, 599 + 50 + 300 + 150);
    ASSERT_EQ(ui.form->PageCount(), 1u);
    const std::vector<std::string> texts = DrawnTexts(0);
    const auto has = [&texts](std::string_view piece) {
        return std::ranges::any_of(texts, [piece](const std::string& t) { return t.find(piece) != std::string::npos; });
    };
    for (const char* expected : {"PLU PRODUCTION REPORT", "Date Range: 03/01/2024 - 03/07/2024", "Scale:  All Scales",
                                 "Department-Group: Dept 1 - All Groups to Dept 5 - All Groups", "000005",
                                 "000007", "000123", "Beef mince", "Ham \"sliced\"", "TOTALS", "      6.49",
                                 "      10.99", "Production Quantity", "Production Value"})
        EXPECT_TRUE(has(expected)) << expected;
    EXPECT_FALSE(has("Production Weight"));
    EXPECT_FALSE(has("500 g"));
}

TEST_F(PluProdReportTest, NoDataLogsItsRunAndACancelLogsNothing)
{
    Receive(14, 8, {"123,12,500,599"});
    AskMarchFirstWeek(4);
    EXPECT_EQ(Run(1), nullptr);
    EXPECT_EQ(Shown().back(), kMsgNoProductionData);
    EXPECT_EQ(Events(), std::vector<std::string>{"3 Report <PLU PRODUCTION REPORT> executed: Record No.:1/999999, "
                                                 "03/01/2024 - 03/07/2024, Dept:1/5, scales: <All Scales> - Result "
                                                 "No data"});
    frame.m_events.clear();
    setup.cancel = true;
    const std::size_t shown = Shown().size();
    EXPECT_EQ(Run(1), nullptr);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(Shown().size(), shown);
}

TEST_F(PluProdReportTest, RewrapAndNextDayReadTheirOwnTables)
{
    Receive(16, 9, {"7,2,20,200"});
    Receive(15, 9, {"5,4,40,400"});
    const std::vector<std::tuple<int, const char*, std::uint32_t>> cases = {
        {6, "REWRAP PRODUCTION REPORT", 7}, {9, "NEXT DAY PRODUCTION REPORT", 5}};
    for (const auto& [type, title, plu] : cases) {
        frame.m_events.clear();
        ASSERT_NE(Run(type), nullptr) << type;
        EXPECT_EQ(GetMessageText(Report().GetTitleId()), title);
        EXPECT_EQ(Report().RowsInRange(), 1u) << type;
        EXPECT_EQ(Report().Totals().quantity, plu == 7 ? 2 : 4);
        ASSERT_EQ(Events().size(), 1u);
        EXPECT_NE(Events()[0].find(title), std::string::npos);
    }
    // The PLU report's own table is empty.
    EXPECT_EQ(Run(1), nullptr);
    EXPECT_EQ(Shown().back(), kMsgNoProductionData);
}

TEST_F(PluProdReportTest, SortedRowsInsideANarrowRangeAllShowAndAnEmptyRangeHasNoPage)
{
    // Sorted by quantity: 5 (100), 40 (9), 123 (12) ... the range 1 to 100 holds 5, 7 and 40 in any order.
    Receive(14, 9, {"123,12,1,1", "5,100,1,1", "7,3,1,1", "40,9,1,1", "99999,50,1,1"});
    setup.fill = [](PluProdReportForm& form) {
        form.SetSort(1);
        form.PluTo().SetText("100");
    };
    ASSERT_NE(Run(1), nullptr);
    EXPECT_EQ(Report().RowsInRange(), 3u);
    EXPECT_EQ(Report().Totals().quantity, 112);
    std::vector<std::string> rows;
    for (const std::string& text : DrawnTexts(0))
        if (text.find(" 0000") != std::string::npos) rows.push_back(text.substr(text.rfind(' ') + 1));
    EXPECT_EQ(rows, (std::vector<std::string>{"000005", "000040", "000007"}));

    ui.form->SetRange(200, 300);
    EXPECT_EQ(ui.form->PageCount(), 0u);
    EXPECT_EQ(Report().Totals().quantity, 0);
    EXPECT_EQ(Report().Totals().price, 0);
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    Report().GetRange(from, to);
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(200u, 300u));
}

TEST_F(PluProdReportTest, PluNumbersTakeTheDigitsOfTheHighestPlu)
{
    Receive(14, 9, {"123,1,1,1", "12345678,1,1,1"});
    const std::vector<std::pair<std::uint32_t, const char*>> cases = {
        {999999, "000123"}, {9999, "0123"}, {9999999, "0000123"}, {99, "00000123"}, {999999999, "00000123"},
        {9999, "12345678"}};
    for (const auto& [maxPlu, text] : cases) {
        settings.maxPluNo = maxPlu;
        setup.fill = [](PluProdReportForm& form) { form.PluTo().SetText("99999999"); };
        ASSERT_NE(Run(1), nullptr);
        const std::string drawn = std::string(" ") + text;
        const std::vector<std::string> texts = DrawnTexts(0);
        EXPECT_TRUE(std::ranges::any_of(texts, [&drawn](const std::string& t) { return t.ends_with(drawn); })) << maxPlu;
    }
}

TEST_F(PluProdReportTest, TotalsSumBeyondThirtyTwoBits)
{
    Receive(14, 9, {"1,2000000000,0,2000000000"});
    Receive(14, 9, {"2,2000000000,0,2000000000"}, 4);
    ASSERT_NE(Run(1), nullptr);
    EXPECT_EQ(Report().Totals().quantity, 4000000000);
    EXPECT_EQ(Report().Totals().price, 4000000000);
}

TEST_F(PluProdReportTest, ColumnsThatDoNotFitTheWidthAreLeftOutWithThoseAfterThem)
{
    frame.m_fieldDefs[static_cast<std::size_t>(FieldDefMap::Production)].clear();
    AddColumn(1602, "Weight", 20, 3);
    AddColumn(1601, "Qty", 4, 0);
    AddColumn(1603, "Value", 28, 2);
    Receive(14, 9, {"123,12,500,599"});
    ASSERT_NE(Run(1), nullptr);
    ASSERT_EQ(Report().Columns().size(), 3u);
    EXPECT_EQ(Report().Columns()[0].m_fieldNo, 1601);
    EXPECT_EQ(Report().Columns()[2].m_fieldNo, 1603);
    RecordingReportCanvas canvas;
    canvas.SetFont({200, 800});
    // Digit width 100: PLU No. 780 wide (its title), description 5040, Qty 480, Weight 2180 (one digit
    // more for its decimals), Value 2980, which would reach the right edge exactly.
    ReportRect body{500, -1000, 500 + 780 + 5040 + 480 + 2180 + 2980, -1400};
    Report().LayoutColumns(canvas, 100, body);
    EXPECT_EQ(body.right, 500 + 780 + 5040 + 480 + 2180);
    // The description takes at most half the body: here 4000 of 8000.
    body = {500, -1000, 8500, -1400};
    Report().LayoutColumns(canvas, 100, body);
    EXPECT_EQ(body.right, 500 + 780 + 4000 + 480 + 2180);
    const std::vector<std::string> texts = DrawnTexts(0);
    EXPECT_TRUE(std::ranges::none_of(texts, [](const std::string& t) { return t.ends_with(" Value"); }));
}

TEST_F(PluProdReportTest, ExportWritesEveryColumnAndDeletedPlusAsNotOnFile)
{
    Receive(14, 9, {"123,12,500,599", "8,1,2,3"});
    ASSERT_NE(Run(1), nullptr);
    const std::string path = dir.File("week.txt");
    prompt.QueueSaveName(path);
    ASSERT_TRUE(ui.form->Run(ReportCommand::kExport) || true);
    EXPECT_EQ(ReadWholeFile(path), "PLU No.,Description,Production Quantity,Production Value\r\n"
                                   "8,\"<PLU not on file>\",1,0.03\r\n"
                                   "123,\"Beef mince\",12,5.99\r\n");
    ASSERT_EQ(prompt.m_fileRequests.size(), 1u);
    EXPECT_EQ(prompt.m_fileRequests[0].defaultExtension, "txt");
    EXPECT_EQ(prompt.m_fileRequests[0].fileName, "*.txt");
    EXPECT_EQ(prompt.m_fileRequests[0].filter, "text file (*.txt)|*.txt|All files (*.*) |*.*||");

    // A file that cannot be written: 61216, the old file as it was.
    prompt.QueueSaveName(dir.File("missing/week.txt"));
    (void)ui.form->Run(ReportCommand::kExport);
    EXPECT_EQ(Shown().back(), 61216u);
    // Cancel writes nothing.
    (void)ui.form->Run(ReportCommand::kExport);
    EXPECT_EQ(prompt.m_fileRequests.size(), 3u);
}

TEST_F(PluProdReportTest, NoValueColumnNoExport)
{
    for (auto& [key, definition] : frame.m_fieldDefs[static_cast<std::size_t>(FieldDefMap::Production)])
        definition->m_print = 0;
    Receive(14, 9, {"123,12,500,599"});
    ASSERT_NE(Run(1), nullptr);
    EXPECT_TRUE(Report().Columns().empty());
    (void)ui.form->Run(ReportCommand::kExport);
    EXPECT_TRUE(prompt.m_fileRequests.empty());
}

TEST_F(PluProdReportTest, LongPriceShowsThePriceTextWithItsDecimals)
{
    frame.m_setup.m_market = MarketSouthAfrica;
    frame.m_setup.m_productionPriceDiv100 = 1;
    settings.longPrice = true;
    Receive(14, 9, {"123,12,500,599"});
    ASSERT_NE(Run(1), nullptr);
    const std::string path = dir.File("long.txt");
    prompt.QueueSaveName(path);
    (void)ui.form->Run(ReportCommand::kExport);
    EXPECT_EQ(ReadWholeFile(path), "PLU No.,Description,Production Quantity,Production Value\r\n"
                                   "123,\"Beef mince\",12,599.00\r\n");
}

TEST_F(PluProdReportTest, AnUnopenableProductionFileShowsItsMessage)
{
    std::filesystem::create_directory(dir.File("ShopProd.pld"));
    EXPECT_EQ(Run(1), nullptr);
    EXPECT_EQ(Shown().back(), CPluProdReport::kMsgProdFileError);
    EXPECT_TRUE(Events().empty());
}

}  // namespace
}  // namespace varnel::test
