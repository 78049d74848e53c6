// The print view without its window, over reports the real document runs: pagination, the page
// shown across changes, what a page draws, and the report window's commands with their enabling.
#include "reports/PrintViewForm.h"

#include "DocumentFixture.h"
#include "FormWindowUi.h"
#include "reports/ReportMaker.h"
#include "support/RecordingReportCanvas.h"
#include "support/RowsTestReport.h"

#include <gtest/gtest.h>

#include <deque>

namespace varnel {
namespace {

using test::FormWindowUi;
using test::RowsTestReport;
using namespace ReportCommand;

class PrintViewFormTest : public test::DocumentTest {
protected:
    PrintViewFormTest() { doc->SetUi(&ui); }
    ~PrintViewFormTest() override { doc->SetUi(nullptr); }

    // Runs report `type` of `items` items through the document, made by a maker with the test report
    // registered for the type's object.
    PrintViewForm& Open(int type, std::uint32_t items)
    {
        ReportRegistry registry;
        registry.Register(*ReportObjectFor(type), RowsTestReport::Factory(items));
        maker = std::make_unique<ReportMaker>(std::move(registry), [this] { return settings; },
                                              [this](std::uint32_t current) {
                                                  pickedOn.push_back(current);
                                                  const std::optional<std::uint32_t> pick = picks.front();
                                                  picks.pop_front();
                                                  return pick;
                                              });
        doc->SetReportMaker(maker.get());
        EXPECT_TRUE(doc->RunReport(type));
        doc->SetReportMaker(nullptr);
        return *ui.form;
    }
    RowsTestReport& Report() { return static_cast<RowsTestReport&>(ui.form->Report()); }

    FormWindowUi ui{doc, clock};
    ReportSettings settings;
    std::unique_ptr<ReportMaker> maker;
    std::deque<std::optional<std::uint32_t>> picks;
    std::vector<std::uint32_t> pickedOn;
};

TEST_F(PrintViewFormTest, PagesHoldTheRowsThatFitBelowTheirHeaders)
{
    // Rows of 260: 48 fit below the first page's header, 51 below the others'.
    const std::vector<std::pair<std::uint32_t, std::size_t>> cases = {{1, 1}, {48, 1}, {49, 2}, {99, 2}, {100, 3},
                                                                       {252, 5}};
    for (const auto& [items, pages] : cases) {
        EXPECT_EQ(Open(0, items).PageCount(), pages) << items << " rows";
        EXPECT_EQ(Report().GetPageCount(), pages);
    }
    EXPECT_EQ(Report().m_loads, 1);
}

TEST_F(PrintViewFormTest, AnEmptyReportHasNoPagesAndNothingToPrint)
{
    PrintViewForm& form = Open(0, 0);
    EXPECT_EQ(form.PageCount(), 0U);
    EXPECT_EQ(form.PageText(0), "Page: 1/0");
    EXPECT_FALSE(form.StateOf(kNextPage).enabled);
    EXPECT_FALSE(form.StateOf(kPrevPage).enabled);
    EXPECT_EQ(form.PagesToPrint(), 0U);
    // It still draws its frame, title and page text.
    test::RecordingReportCanvas canvas;
    form.Draw(canvas, 0, DrawTarget::Screen);
    EXPECT_EQ(canvas.Texts().size(), 5U);
}

TEST_F(PrintViewFormTest, PaginationEndsWhereNoRowFitsThePaperOrARowIsTallerThanAPage)
{
    // Paper so small that no row fits below the header: each row still gets a page of its own.
    ui.page = {3000, -2000};
    EXPECT_EQ(Open(0, 5).PageCount(), 5U);
    // A row taller than a whole page gets a page of its own; a range without rows gives no page.
    ui.page = kDefaultReportPage;
    PrintViewForm& form = Open(0, 3);
    Report().m_rowHeightOverride = 100000;
    form.Paginate();
    EXPECT_EQ(form.PageCount(), 3U);
    Report().SetRange(5, 9);
    form.Paginate();
    EXPECT_EQ(form.PageCount(), 0U);
}

TEST_F(PrintViewFormTest, TheShownPageStaysWhileItExistsElseTheLastShows)
{
    PrintViewForm& form = Open(0, 252);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(form.Run(kNextPage));
    EXPECT_EQ(form.CurrentPage(), 4U);
    EXPECT_FALSE(form.StateOf(kNextPage).enabled);
    EXPECT_FALSE(form.Run(kNextPage));
    form.SetRange(1, 150);  // three pages are left
    EXPECT_EQ(form.PageCount(), 3U);
    EXPECT_EQ(form.CurrentPage(), 2U);
    ASSERT_TRUE(form.Run(kPrevPage));
    ASSERT_TRUE(form.Run(kFullDescription));  // three rows an item: more pages, the same page shown
    EXPECT_EQ(form.CurrentPage(), 1U);
    EXPECT_EQ(form.PageCount(), 9U);
    form.SetRange(500, 600);
    EXPECT_EQ(form.CurrentPage(), 0U);
    EXPECT_EQ(form.PageCount(), 0U);
}

TEST_F(PrintViewFormTest, FromAndToTakeThePickedPluWithinTheOtherBound)
{
    PrintViewForm& form = Open(0, 200);
    const int paginations = Report().m_paginations;
    picks = {150, std::nullopt, 150, 120, 100, 180, 50};
    EXPECT_TRUE(form.Run(kTo));  // To 150
    EXPECT_FALSE(form.Run(kTo));  // cancelled
    EXPECT_FALSE(form.Run(kTo));  // the bound it has
    EXPECT_EQ(Report().m_paginations, paginations + 1);
    EXPECT_TRUE(form.Run(kFrom));  // From 120
    EXPECT_TRUE(form.Run(kTo));    // below From: To = From
    EXPECT_EQ(Report().m_from, 120U);
    EXPECT_EQ(Report().m_to, 120U);
    EXPECT_TRUE(form.Run(kFrom));  // above To: From = To
    EXPECT_EQ(Report().m_from, 120U);
    EXPECT_TRUE(form.Run(kTo));    // To 50 below From 120
    EXPECT_EQ(Report().m_to, 120U);
    EXPECT_EQ(pickedOn, (std::vector<std::uint32_t>{200, 150, 150, 1, 150, 120, 120}));
}

TEST_F(PrintViewFormTest, TheReportFontSizeIsTakenAsEachReportIsMade)
{
    settings.fontSize = 10;
    PrintViewForm& first = Open(0, 10);
    EXPECT_EQ(first.RowHeight(), 260);
    settings.fontSize = 12;
    EXPECT_EQ(Report().GetRowHeight(), 260);  // the open report keeps its size
    EXPECT_EQ(Open(0, 10).RowHeight(), 300);
}

TEST_F(PrintViewFormTest, TheFirstPageShowsTitleDateAndQueryAndTheRowsTakeTheFontsOwnWeight)
{
    PrintViewForm& form = Open(0, 49);
    test::RecordingReportCanvas canvas;
    form.Draw(canvas, 0, DrawTarget::Screen);
    const std::vector<std::string> start(canvas.m_calls.begin(), canvas.m_calls.begin() + 13);
    // The title is centred between "Printed: <date>" (19 characters of 100) and the page number.
    EXPECT_EQ(start, (std::vector<std::string>{
                         "line 40 -40 11480 -40", "line 11480 -40 11480 -15080", "line 11480 -15080 40 -15080",
                         "line 40 -15080 40 -40", "font 200 800", "font 400 800",
                         "text C 2640 -500 9620 -1500 Production Report", "font 200 800",
                         "text C 9860 -540 10980 -800 Page: 1/2",
                         "text L 540 -540 9820 -800 Printed: 03/09/2024",
                         "text L 540 -1080 10980 -1500 Record No.:1/49", "font 200 800",
                         "line 500 -1600 11020 -1600"}));
    // The PLU column is (6 digits + 1) x the digit width of 100.
    const std::vector<std::string> texts = canvas.Texts();
    EXPECT_EQ(texts[4], "text L 500 -1600 1200 -1920 PLU");
    EXPECT_EQ(texts[5], "text L 500 -1960 11020 -2220 PLU 1");
    EXPECT_EQ(texts.back(), "text L 500 -14180 11020 -14440 PLU 48");
    EXPECT_NE(std::ranges::find(canvas.m_calls, "font 200 0"), canvas.m_calls.end());
}

TEST_F(PrintViewFormTest, AFirstPageTitleWiderThanItsRoomIsDrawnSmallerToFitBesideTheDate)
{
    settings.fontSize = 20;
    PrintViewForm& form = Open(0, 10);
    test::RecordingReportCanvas canvas;
    form.Draw(canvas, 0, DrawTarget::Printer);
    // "Printed: 03/09/2024" ends at 540 + 19 x 200; the page number starts at 9820. The title of 17
    // characters would take 17 x 400 at twice the font: it takes the 5,080 twips between them.
    const auto drawn = [&canvas](const std::string& call) {
        return std::ranges::find(canvas.m_calls, call) != canvas.m_calls.end();
    };
    EXPECT_TRUE(drawn("font 597 800"));
    EXPECT_TRUE(drawn("text C 4540 -500 9620 -1500 Production Report"));
    EXPECT_TRUE(drawn("text L 540 -540 9820 -1000 Printed: 03/09/2024"));
}

TEST_F(PrintViewFormTest, LaterPagesShowTheTitleInOneRowAndPrintWithAHeavyPen)
{
    PrintViewForm& form = Open(0, 49);
    test::RecordingReportCanvas canvas;
    form.Draw(canvas, 1, DrawTarget::Printer);
    EXPECT_EQ(canvas.m_calls.front(), "pen 20");
    EXPECT_EQ(canvas.Texts(), (std::vector<std::string>{"text L 500 -500 11020 -840 Production Report",
                                                        "text C 9860 -540 10980 -800 Page: 2/2",
                                                        "text L 500 -940 1200 -1260 PLU",
                                                        "text L 500 -1300 11020 -1560 PLU 49"}));
}

TEST_F(PrintViewFormTest, CommandsAreEnabledAndTickedByTheReportTypeAndItsAnswers)
{
    struct Case {
        int type;
        std::uint32_t command;
        ReportCommandState state;
    };
    const Case cases[] = {
        {0, kFrom, {true, std::nullopt}},        {2, kFrom, {false, std::nullopt}},
        {24, kTo, {true, std::nullopt}},          {25, kTo, {false, std::nullopt}},
        {0, kFirstLineOnly, {true, true}},        {0, kFullDescription, {true, false}},
        {0, kShowExtraMsg, {true, false}},        {0, kShowCoupon, {false, false}},
        {0, kShowNutrition, {false, false}},      {0, kShowPriceZones, {false, false}},
        {0, kActiveAndInactive, {true, true}},    {0, kActiveOnly, {true, false}},
        {12, kActiveOnly, {false, false}},        {29, kSortByNumber, {true, true}},
        {2, kSortByNumber, {false, true}},        {12, kSortAlphabetically, {true, false}},
        {13, kSortAlphabetically, {false, false}}, {2, kExport, {true, std::nullopt}},
        {2, kPrint, {true, std::nullopt}},        {2, kClose, {true, std::nullopt}},
    };
    for (const Case& c : cases) EXPECT_EQ(Open(c.type, 5).StateOf(c.command), c.state) << c.type << " " << c.command;
}

TEST_F(PrintViewFormTest, CommandsChangeTheQueryAndPageAgain)
{
    PrintViewForm& form = Open(0, 5);
    RowsTestReport& report = Report();
    const int paginations = report.m_paginations;
    EXPECT_TRUE(form.Run(kShowExtraMsg));
    EXPECT_EQ(form.StateOf(kShowExtraMsg).checked, true);
    EXPECT_TRUE(form.Run(kInactiveOnly));
    EXPECT_EQ(form.StateOf(kInactiveOnly).checked, true);
    EXPECT_EQ(form.StateOf(kActiveAndInactive).checked, false);
    EXPECT_TRUE(form.Run(kSortAlphabetically));
    EXPECT_EQ(form.StateOf(kSortByNumber).checked, false);
    EXPECT_EQ(report.m_paginations, paginations + 3);
    EXPECT_FALSE(form.Run(kExport));
    EXPECT_EQ(report.m_exports, 1);
    EXPECT_FALSE(form.Run(kShowCoupon));  // not offered: nothing happens
    report.m_canExport = false;
    EXPECT_FALSE(form.Run(kExport));
    EXPECT_EQ(report.m_exports, 1);
    EXPECT_EQ(report.m_paginations, paginations + 3);
}

TEST_F(PrintViewFormTest, TheMakerMakesOnlyTheTypesOfRegisteredClasses)
{
    ReportRegistry registry;
    registry.Register(ReportObject::PluList, RowsTestReport::Factory(3));
    ReportMaker only(std::move(registry), [] { return ReportSettings{}; }, {});
    EXPECT_TRUE(only.CanMake(ReportObject::PluList));
    EXPECT_FALSE(only.CanMake(ReportObject::PeriodTotals));
    EXPECT_EQ(only.MakeReport(ReportObject::PeriodTotals, *doc), nullptr);
    doc->SetReportMaker(&only);
    EXPECT_FALSE(doc->RunReport(2));
    EXPECT_EQ(ui.form, nullptr);
    EXPECT_TRUE(doc->RunReport(0));
    EXPECT_NE(ui.form, nullptr);
    doc->SetReportMaker(nullptr);
    // No picker: From and To change nothing.
    EXPECT_FALSE(ui.form->Run(kFrom));
}

}  // namespace
}  // namespace varnel
