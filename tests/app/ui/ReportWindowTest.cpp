// The report window as the program opens it: a report the Reports menu runs shows in a print view in
// its child frame, as tall as a page where there is room, with its type's dialog bar and title, the
// report window's menu bar (155), whose commands act on the active report window (Print Setup pages
// it again), and its Close button.
#include "app/ui/ReportWindow.h"

#include "FrameCommandsFixture.h"
#include "app/ui/ChildFrameWindows.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/ReportCommands.h"
#include "reports/MsgListReport.h"
#include "reports/PluListReport.h"
#include "reports/ReportMaker.h"
#include "scaledata/ExMsgRec.h"
#include "reports/ui/PrintView.h"
#include "support/RowsTestReport.h"
#include "support/ui/ScriptedPageSetup.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace varnel {
namespace {

using namespace ReportCommand;

// Drives the report window through the real main window and its commands. The constructor
// registers the report and report-window commands, hands the document a ReportMaker whose registry
// holds only a PluList factory, and lets the document open windows through ReportUi, which calls
// OpenReportWindow. Each test triggers a menu command through Command, then reads the active
// CPrntChildWnd in the MDI area and its CPrintView to check pages, rows and options. The
// destructor closes the child frames and drains events before clearing the document's pointers to
// ui and maker, since the members those pointers name are destroyed right after.
class ReportWindowTest : public test::FrameCommandsFixture {
protected:
    // The program's document side of the report window.
    class ReportUi final : public IDocumentUi {
    public:
        // Its only state is the fixture it reaches back into, so it must not outlive the test.
        explicit ReportUi(ReportWindowTest& test) : m_test(test) {}
        bool OpenReportWindow() override
        {
            // The bool tells the document whether a window opened; it is false when no report is
            // prepared, as the last test shows.
            return varnel::OpenReportWindow(m_test.m_frame, m_test.m_model, m_test.window, m_test.m_document);
        }

    private:
        ReportWindowTest& m_test;
    };

    ReportWindowTest()
    {
        // The menus are derived from the frame, the document and which kind of window is active,
        // so a report window's own menu bar can replace the main window's when it becomes active.
        window.SetMenuStateSource([this](MenuWindow active, bool keyboardWindowOpen) {
            return MenuStateOf(m_frame, &m_document, active, keyboardWindowOpen);
        });
        RegisterReportCommands(window, m_document);
        RegisterReportWindowCommands(window);
        ReportRegistry registry;
        registry.Register(ReportObject::PluList, test::RowsTestReport::Factory(99));
        // Default settings and an empty picker: nothing here asks the user for a range, so PLU
        // List opens directly.
        maker = std::make_unique<ReportMaker>(std::move(registry), [] { return ReportSettings{}; }, PluPicker{});
        // The document keeps this raw pointer; the destructor sets it back to null before the
        // maker goes.
        m_document.SetReportMaker(maker.get());
        m_document.SetUi(&ui);
        // Showing the window gives the MDI area a real viewport, which the placement tests
        // measure.
        window.show();
    }
    ~ReportWindowTest() override
    {
        // Closing the children and draining events first lets their close handling run while ui
        // and maker are still attached.
        for (QMdiSubWindow* child : window.GetMdiArea()->subWindowList()) child->close();
        test::ProcessEvents();
        m_document.SetUi(nullptr);
        m_document.SetReportMaker(nullptr);
    }

    QAction* Command(std::uint32_t command)
    {
        // UpdateActions first, so enabled, checked and text reflect the current window and report
        // rather than the last refresh.
        m_commands.UpdateActions();
        return m_commands.Action(command);
    }
    QStringList BarTitles() const
    {
        QStringList titles;
        // The top-level titles tell which menu bar is showing; BarTitles is what the first test
        // compares.
        for (const QAction* action : window.menuBar()->actions()) titles << action->text();
        return titles;
    }

    // Built from the base fixture's model and command table, which already exist when this member
    // is made.
    MainFrameWindow window{m_model, m_commands};
    ReportUi ui{*this};
    // Held as IReportMaker so a test can put MakeProgramReportMaker's maker in its place and hand
    // that to the document.
    std::unique_ptr<IReportMaker> maker;
};

TEST_F(ReportWindowTest, AReportOpensInItsWindowWithItsBarAndMenuWhoseCommandsItRuns)
{
    OpenNewDatabase();
    ASSERT_TRUE(Command(32818)->isEnabled());
    Command(32818)->trigger();  // "PLU &List"
    auto* child = qobject_cast<CPrntChildWnd*>(window.GetMdiArea()->activeSubWindow());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->windowTitle(), "PLU Report");
    EXPECT_NE(child->findChild<QWidget*>("dialogBar154"), nullptr);
    auto* view = child->findChild<CPrintView*>();
    ASSERT_NE(view, nullptr);
    // With the registered rows report in first-line-only mode, the PLU list pages to 2.
    EXPECT_EQ(view->Form().PageCount(), 2U);

    EXPECT_EQ(BarTitles(), (QStringList{"&File", "&View", "&Window", "&Help"}));
    EXPECT_EQ(Command(kFrom)->text(), "&From...");
    // Page numbers start at 0, so on the first page Previous is off.
    EXPECT_FALSE(Command(kPrevPage)->isEnabled());
    Command(kNextPage)->trigger();
    EXPECT_EQ(view->Form().CurrentPage(), 1U);
    // After Next the view is on page 1 of 2, the last one, so Next turns off.
    EXPECT_FALSE(Command(kNextPage)->isEnabled());
    EXPECT_TRUE(Command(kFirstLineOnly)->isChecked());
    // Full description and first line only act as a pair: checking one unchecks the other.
    Command(kFullDescription)->trigger();
    EXPECT_TRUE(Command(kFullDescription)->isChecked());
    EXPECT_FALSE(Command(kFirstLineOnly)->isChecked());
    // Full descriptions need more lines, so the report is paged again to 6 pages while the view
    // stays on page 1.
    EXPECT_EQ(view->Form().PageCount(), 6U);
    EXPECT_EQ(view->Form().CurrentPage(), 1U);
    // The dialog bar's Previous follows the menu's change.
    EXPECT_TRUE(child->findChild<QPushButton*>("32823")->isEnabled());

    QTest::mouseClick(child->findChild<QPushButton*>("1112"), Qt::LeftButton);  // "&Close"
    // The close takes effect only once events are processed.
    test::ProcessEvents();
    EXPECT_TRUE(window.GetMdiArea()->subWindowList().isEmpty());
}

TEST_F(ReportWindowTest, TheWindowOpensWideEnoughForItsWholeBarWhereTheScreenAllows)
{
    OpenNewDatabase();
    Command(32818)->trigger();  // "PLU &List": the bar with the range and the description buttons
    auto* child = qobject_cast<CPrntChildWnd*>(window.GetMdiArea()->activeSubWindow());
    ASSERT_NE(child, nullptr);
    const QWidget* bar = child->findChild<QWidget*>("dialogBar154");
    ASSERT_NE(bar, nullptr);
    // Guards the test's premise: without a bar wider than 800 pixels, the wide case would prove
    // nothing.
    ASSERT_GT(bar->sizeHint().width(), 800);  // wider than the window's own rule

    ScreenMetrics wide;
    wide.screenWidth = 1600;
    child->PlaceFirst(wide, QSize());
    test::ProcessEvents();
    // On a 1600-pixel screen every button must get at least its preferred width.
    for (const QPushButton* button : bar->findChildren<QPushButton*>())
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();

    ScreenMetrics narrow;
    narrow.screenWidth = 640;
    child->PlaceFirst(narrow, QSize());
    // On a 640-pixel screen the frame is capped at the screen's width.
    EXPECT_EQ(child->width(), 640);
}

// A report window shows its whole page where the main window has room for it, and else fills the
// height the main window has, never less than the 360 pixels it always had.
TEST_F(ReportWindowTest, TheWindowOpensTallEnoughForAPageWhereTheMainWindowAllows)
{
    OpenNewDatabase();
    struct Case {
        const char* what;
        QSize mainWindow;
        bool wholePage;
    };
    for (const Case& c : {Case{"room for a page", {1200, 1500}, true}, Case{"room for less", {800, 600}, false}}) {
        SCOPED_TRACE(c.what);
        window.resize(c.mainWindow);
        test::ProcessEvents();
        Command(32818)->trigger();  // "PLU &List"
        auto* child = qobject_cast<CPrntChildWnd*>(window.GetMdiArea()->activeSubWindow());
        ASSERT_NE(child, nullptr);
        test::ProcessEvents();
        const auto* view = child->findChild<CPrintView*>();
        ASSERT_NE(view, nullptr);
        // The MDI viewport's height is the room the main window offers the child.
        const int area = window.GetMdiArea()->viewport()->height();
        if (c.wholePage) {
            // A scroll range of 0 means the whole page fits in the view.
            EXPECT_EQ(view->verticalScrollBar()->maximum(), 0) << "the page shows whole";
            EXPECT_LE(child->geometry().bottom(), area);
        } else {
            // The height is the viewport's, but never below 360: a 500-pixel viewport gives 500, a
            // 300-pixel one gives 360.
            EXPECT_EQ(child->height(), std::max(area, 360));
        }
        // Closing before the next case lets that case's trigger open a fresh child that becomes
        // active.
        child->close();
        test::ProcessEvents();
    }
}

// File > Print Setup in the report window: the report is paged again for the page chosen, and prints
// on it.
TEST_F(ReportWindowTest, PrintSetupFromTheReportWindowsFileMenuPagesTheReportForThePageChosen)
{
    // The scripted dialog answers Print Setup with US Letter in landscape, without showing a real
    // dialog.
    test::ScriptedPageSetup setup(test::ScriptedPageSetup::Page(QPageSize::Letter, QPageLayout::Landscape));
    OpenNewDatabase();
    Command(32818)->trigger();  // "PLU &List"
    auto* view = window.GetMdiArea()->activeSubWindow()->findChild<CPrintView*>();
    ASSERT_NE(view, nullptr);
    const std::size_t portraitPages = view->Form().PageCount();
    QMenu* file = test::Child<QMenu>(*window.menuBar(), "fileMenu");
    ASSERT_NE(file, nullptr);
    // The File menu fills its items only when it is about to show.
    emit file->aboutToShow();
    const QList<QAction*> items = file->actions();
    const auto printSetup = std::ranges::find(items, QString("P&rint Setup..."), &QAction::text);
    ASSERT_NE(printSetup, items.end());
    ASSERT_TRUE((*printSetup)->isEnabled());
    (*printSetup)->trigger();
    EXPECT_EQ(setup.m_shown, 1);
    const ReportPageSize page = view->Form().PageSize();
    EXPECT_GT(page.width, -page.height);
    // A landscape page is shorter, so fewer rows fit on each page and the count rises.
    EXPECT_GT(view->Form().PageCount(), portraitPages);
    if (!HasPrinter()) {
        const std::string path = m_dir.File("landscape.pdf");
        m_prompt.QueueSaveName(path);
        Command(kPrint)->trigger();
        // Without a printer, Print writes a PDF to the queued name; 792 points is 11 inches at 72
        // points per inch, the width of landscape Letter.
        EXPECT_NE(test::ReadWholeFile(path).find("/MediaBox [0 0 792"), std::string::npos) << "11 x 8.5 inches";
    }
}

TEST_F(ReportWindowTest, TheExtraMessageListOpensFromTheMenuTakesATypedRangeAndKeepsItsOrder)
{
    // The program's own maker, which makes the message list and the PLU list with their range
    // dialogs.
    maker = MakeProgramReportMaker(m_frame, PluPicker{}, &window);
    m_document.SetReportMaker(maker.get());
    OpenNewDatabase();
    CObjDBTable& messages = *m_document.GetCachedTable(4);
    for (const auto& [number, text] : {std::pair{3u, "Keep chilled"}, {9u, "best before"}, {40u, "Aged beef"}}) {
        CDBRecord* row = messages.GetOrAddRecord(number, 72);
        ASSERT_NE(row, nullptr);
        dynamic_cast<CExMsgRec&>(*row).SetText(std::string("\x1B" "C1") + text);
    }
    Command(32921)->trigger();  // "&Extra Messages"
    auto* child = qobject_cast<CPrntChildWnd*>(window.GetMdiArea()->activeSubWindow());
    ASSERT_NE(child, nullptr);
    auto* view = child->findChild<CPrintView*>();
    ASSERT_NE(view, nullptr);
    // Reads the rows of whatever report the view holds at each call, so it sees the report rebuilt
    // after a range or order change.
    const auto numbers = [&view] {
        std::vector<std::uint32_t> listed;
        for (const CMsgListReport::Row& row : dynamic_cast<CMsgListReport&>(view->Form().Report()).Rows())
            listed.push_back(row.number);
        return listed;
    };
    auto* from = child->findChild<QLineEdit*>("1113");
    auto* to = child->findChild<QLineEdit*>("1114");
    ASSERT_NE(from, nullptr);
    // The range starts at the lowest and highest message numbers present.
    EXPECT_EQ(std::make_pair(from->text(), to->text()), std::make_pair(QString("3"), QString("40")));
    EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{3, 9, 40}));
    // A typed range moves to the records inside it.
    to->setText("39");
    QTest::keyClick(to, Qt::Key_Return);
    // Typing 39 pulls To in to 9, the highest number inside the range.
    EXPECT_EQ(to->text(), "9");
    EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{3, 9}));
    Command(kSortAlphabetically)->trigger();
    // Alphabetical order compares the texts without regard to case: "best before" (9) comes before
    // "Keep chilled" (3).
    EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{9, 3}));
    EXPECT_TRUE(Command(kSortAlphabetically)->isChecked());
    // The next list opens in the order this one leaves.
    EXPECT_FALSE(m_frame.ListReports().sortByNumber);
    child->close();
    test::ProcessEvents();
    Command(32921)->trigger();
    view = window.GetMdiArea()->activeSubWindow()->findChild<CPrintView*>();
    // The reopened list covers the full range again, in text order: "Aged beef" (40), then 9, then
    // 3.
    EXPECT_EQ(numbers(), (std::vector<std::uint32_t>{40, 9, 3}));
}

TEST_F(ReportWindowTest, ThePluListAsksItsRangeAndTakesItsOptionsFromTheMenu)
{
    maker = MakeProgramReportMaker(m_frame, PluPicker{}, &window);
    m_document.SetReportMaker(maker.get());
    OpenNewDatabase();
    AddPlu(5, "Lamb chops");
    AddPlu(7, "ham");
    AddPlu(123, "Beef mince");
    std::string asked;
    test::WhenModalShows([&asked](QWidget& modal) {
        asked = modal.objectName().toStdString();
        // The dialog's answer: To set to 100, then taken with Return.
        modal.findChild<QLineEdit*>("1114")->setText("100");
        QTest::keyClick(&modal, Qt::Key_Return);
    });
    Command(32818)->trigger();  // "PLU &List"
    EXPECT_EQ(asked, "pluListReportDialog");
    auto* child = qobject_cast<CPrntChildWnd*>(window.GetMdiArea()->activeSubWindow());
    ASSERT_NE(child, nullptr);
    auto* view = child->findChild<CPrintView*>();
    ASSERT_NE(view, nullptr);
    const auto& report = dynamic_cast<const CPluListReport&>(view->Form().Report());
    // 123 falls outside 0–100, so only 5 and 7 are listed, and To shrinks to 7, the last one.
    EXPECT_EQ(report.Rows(), (std::vector<std::uint32_t>{5, 7}));
    EXPECT_EQ(child->findChild<QLineEdit*>("1114")->text(), "7");
    Command(kSortAlphabetically)->trigger();
    // "ham" sorts before "Lamb chops" regardless of case, which reverses the two rows.
    EXPECT_EQ(report.Rows(), (std::vector<std::uint32_t>{7, 5}));
    EXPECT_FALSE(Command(kShowExtraMsg)->isChecked());
    Command(kShowExtraMsg)->trigger();
    EXPECT_TRUE(Command(kShowExtraMsg)->isChecked());
    EXPECT_TRUE(m_frame.ListReports().extraMsg);
    EXPECT_FALSE(m_frame.ListReports().sortByNumber);
    // The coupon texts are switched from the View menu too.
    const QList<QAction*> viewMenu = window.menuBar()->actions().at(1)->menu()->actions();
    const auto coupon = std::ranges::find(viewMenu, QString("Show &Coupon"), &QAction::text);
    ASSERT_NE(coupon, viewMenu.end());
    EXPECT_FALSE(Command(kShowCoupon)->isChecked());
    (*coupon)->trigger();
    EXPECT_TRUE(Command(kShowCoupon)->isChecked());
    EXPECT_TRUE(m_frame.ListReports().coupon);
}

TEST_F(ReportWindowTest, WithoutAPreparedReportNoWindowOpens)
{
    EXPECT_FALSE(varnel::OpenReportWindow(m_frame, m_model, window, m_document));
    // Without a prepared report the prompt shows message 61705, and no frame opens.
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61705});
    EXPECT_TRUE(window.GetMdiArea()->subWindowList().isEmpty());
}

}  // namespace
}  // namespace varnel
