/*
 * Tests MainFrameWindow built over a stub frame model and a command table. They cover the toolbar
 * and comms pane in normal and scheduler modes, and messages posted from another thread. They also
 * cover the bar toggles and the placement saved on close, child windows that refuse or allow
 * closing, F6 cycling, and the size a PLU list child keeps for the next run. Tests set fields on
 * the stub, mostly before constructing the window. Afterwards they read the stub's counters and
 * saved values to see what the window handed back.
 */
#include "app/ui/MainFrameWindow.h"

#include "app/ui/ChildFrameWindows.h"
#include "app/ui/CommandTable.h"
#include "app/ui/ProgramIdentity.h"
#include "app/ui/ScreenFacts.h"
#include "pluedit/ui/DialogUnits.h"
#include "support/RecordingPrompt.h"
#include "support/ui/GuiTest.h"
#include "StubFrameModel.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <thread>

namespace varnel {
namespace {

// The window takes the model and table by reference, and fixture members outlive the window, which
// is a local of each test body, so the window is destroyed first.
class MainFrameWindowTest : public test::GuiTest {
protected:
    test::StubFrameModel m_frame;
    CommandTable m_commands;
};

// Saving always succeeds and discarding clears the flag, so a close that follows a discard finds
// nothing left to ask about.
class NothingUnsaved final : public IUnsavedWork {
public:
    bool HasUnsavedChanges() const override { return m_unsaved; }
    bool SaveChanges() override { return true; }
    void DiscardChanges() override { m_unsaved = false; }
    // Public so a test can mark work unsaved before the child window is added.
    bool m_unsaved = false;
};

TEST_F(MainFrameWindowTest, NormalModeHasTheChosenToolBarAndTheCommsPane)
{
    // The stub hands this toolbar id to the constructor, so it must be set first; the expectations
    // below hold for this id.
    m_frame.m_toolBar = 238;
    MainFrameWindow window(m_frame, m_commands);
    // Shows the window at the placement the stub model supplies, which the geometry check at the
    // end relies on.
    window.ShowPlaced();
    QToolBar* bar = test::Child<QToolBar>(window, "mainToolBar");
    ASSERT_NE(bar, nullptr);
    // The bar holds the very QAction the table hands out for the command number, so contains()
    // compares pointers.
    EXPECT_TRUE(bar->actions().contains(m_commands.Action(32873)));  // Change Department
    // Buttons of commands nobody registered yet are there, disabled.
    EXPECT_FALSE(m_commands.Action(32873)->isEnabled());
    // The pane shows this text before any comms message has arrived.
    EXPECT_EQ(test::Child<QLabel>(window, "commsPane")->text(), "Scale Comms: Off-Line");
    EXPECT_EQ(window.windowTitle(), "Varnel");
    EXPECT_EQ(window.geometry(), QRect(20, 30, 600, 500));
}

TEST_F(MainFrameWindowTest, ToolBarButtonsShowTheIconThemesPicturesAndDrawnOnesWhereItHasNone)
{
    m_frame.m_toolBar = 247;
    MainFrameWindow window(m_frame, m_commands);
    // Each command should take its picture from the named icon theme entry; a non-null 24x24
    // pixmap shows a picture was really found.
    const std::pair<std::uint32_t, const char*> themed[] = {
        {32773, "document-new"}, {32960, "edit-delete"}, {32952, "network-transmit-receive"}, {32961, "view-refresh"}};
    for (const auto& [command, name] : themed) {
        const QIcon icon = m_commands.Action(command)->icon();
        EXPECT_EQ(icon.name(), name) << command;
        EXPECT_FALSE(icon.pixmap(24, 24).isNull()) << command;
    }
    // With a theme name no theme has, CommandIcon draws a picture itself: the icon has no theme
    // name, yet still renders.
    const QIcon drawn = CommandIcon(32781, u"Price Changes", "no-such-icon-in-any-theme");
    EXPECT_TRUE(drawn.name().isEmpty());
    EXPECT_FALSE(drawn.pixmap(24, 24).isNull());
}

TEST_F(MainFrameWindowTest, SchedulerModeHasNoToolBar)
{
    // Read by the constructor, so set before the window exists.
    m_frame.m_mode = RunMode::Scheduler;
    MainFrameWindow window(m_frame, m_commands);
    EXPECT_EQ(window.findChild<QToolBar*>("mainToolBar"), nullptr);
    // Enabled states are only recomputed here; with no toolbar built, its toggle stays disabled.
    m_commands.UpdateActions();
    EXPECT_FALSE(m_commands.Action(Commands::kToolBar)->isEnabled());
}

TEST_F(MainFrameWindowTest, PostedActivityFromALinkThreadRewritesPaneOne)
{
    MainFrameWindow window(m_frame, m_commands);
    m_frame.m_commsStatus = "Scale Comms: Sending...";
    // The post is queued rather than handled on the posting thread, and join() makes sure it was
    // posted before the checks.
    std::thread link([&] { window.PostTarget().Post(kCommsStateChangedMessage, 0, 0); });
    link.join();
    auto* pane = test::Child<QLabel>(window, "commsPane");
    // Until the event loop runs, the pane keeps its old text.
    EXPECT_EQ(pane->text(), "Scale Comms: Off-Line");
    // Delivering the message makes the window read m_commsStatus from the model again.
    test::ProcessEvents();
    EXPECT_EQ(pane->text(), "Scale Comms: Sending...");
    // A received Data Save file is opened only while a child window is active.
    window.PostTarget().Post(kDataSaveReceivedMessage, 0, 0);
    test::ProcessEvents();
    // No child window is active, so the model is never told of the received file.
    EXPECT_EQ(m_frame.m_dataSaveReceived, 0);
}

TEST_F(MainFrameWindowTest, BarCommandsToggleAndClosingSavesThePlacement)
{
    MainFrameWindow window(m_frame, m_commands);
    window.ShowPlaced();
    // Syncs the checked states with the bars actually shown.
    m_commands.UpdateActions();
    EXPECT_TRUE(m_commands.Action(Commands::kStatusBar)->isChecked());
    m_commands.Action(Commands::kStatusBar)->trigger();
    m_commands.Action(Commands::kToolBar)->trigger();
    // Maximising after placing leaves the normal rectangle at the placed one, which is what gets
    // saved.
    window.showMaximized();
    test::ProcessEvents();
    // Exit closes the window, and the placement is saved exactly once.
    m_commands.Action(Commands::kExit)->trigger();
    ASSERT_EQ(m_frame.m_saves, 1);
    const ClosingPlacement& saved = *m_frame.m_saved;
    EXPECT_EQ(saved.state, WindowState::Maximized);
    // Read as left, top, right, bottom: 20 plus width 600 gives 620 and 30 plus height 500 gives
    // 530, the normal geometry placed earlier.
    EXPECT_EQ(saved.normal, (PlacementRect{20, 30, 620, 530}));
    EXPECT_EQ(saved.toolBarVisible, false);
    EXPECT_EQ(saved.statusBarVisible, false);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainFrameWindowTest, AChildWindowThatRefusesKeepsTheProgramOpen)
{
    test::RecordingPrompt prompt;
    MainFrameWindow window(m_frame, m_commands);
    window.ShowPlaced();
    NothingUnsaved keyboard;
    keyboard.m_unsaved = true;
    window.AddChildFrame(new CKbdChildWnd(m_frame, new QWidget, nullptr, keyboard));
    // Cancel answers the unsaved-work question, so the close fails, nothing is saved and the child
    // stays.
    prompt.QueueAnswer(MessageAnswer::Cancel);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(m_frame.m_saves, 0);
    EXPECT_EQ(window.GetMdiArea()->subWindowList().size(), 1);
    // No discards the work, so the child and then the main window close, and the placement is
    // saved.
    prompt.QueueAnswer(MessageAnswer::No);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(m_frame.m_saves, 1);
    // Each close attempt asked the same question once.
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{61414, 61414}));
}

// The document saves what waits as the program ends (its questions at exit): the user may go on.
TEST_F(MainFrameWindowTest, TheDocumentHasItsSayBeforeTheProgramEnds)
{
    MainFrameWindow window(m_frame, m_commands);
    window.ShowPlaced();
    window.AddChildFrame(new CChildFrame(m_frame, new QWidget, m_commands, 243));
    // The document turns down one close and then allows the next.
    m_frame.m_refusedCloses = 1;
    EXPECT_FALSE(window.close());
    EXPECT_EQ(m_frame.m_saves, 0);
    EXPECT_EQ(window.GetMdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(window.close());
    // The document was asked at both attempts.
    EXPECT_EQ(m_frame.m_documentCloses, 2);
    EXPECT_EQ(m_frame.m_saves, 1);
}

TEST_F(MainFrameWindowTest, ClosingTheSchedulerWindowEndsTheProgram)
{
    test::RecordingPrompt prompt;
    m_frame.m_mode = RunMode::Scheduler;
    MainFrameWindow window(m_frame, m_commands);
    window.ShowPlaced();
    NothingUnsaved schedule;
    schedule.m_unsaved = true;
    // The scheduler child's title carries the schedule file name from the stub model.
    auto* child = new CSchedChildWnd(m_frame, new QWidget, schedule);
    window.AddChildFrame(child);
    EXPECT_EQ(child->windowTitle(), "Scheduler - day.sch");
    prompt.QueueAnswer(MessageAnswer::Cancel);
    // Cancelled: the child stays and so does the main window.
    child->close();
    test::ProcessEvents();
    EXPECT_TRUE(window.isVisible());
    prompt.QueueAnswer(MessageAnswer::No);
    // With the work discarded the child closes, and in scheduler mode that ends the program,
    // saving the placement.
    child->close();
    test::ProcessEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(m_frame.m_saves, 1);
}

// The windows have no split panes: F6 and Shift+F6 go round the child windows in the order they
// opened (the Window menu's), whatever kind is active, and have nowhere to go with one window open.
TEST_F(MainFrameWindowTest, F6AndShiftF6GoRoundTheChildWindows)
{
    MainFrameWindow window(m_frame, m_commands);
    window.ShowPlaced();
    // Key clicks reach the window's shortcuts only while it is the active window.
    QApplication::setActiveWindow(&window);
    NothingUnsaved keyboard;
    auto* first = new CKbdChildWnd(m_frame, new QWidget, nullptr, keyboard);
    window.AddChildFrame(first);
    m_commands.UpdateActions();
    // With a single child window open there is nowhere to move to, so both commands are disabled.
    EXPECT_FALSE(m_commands.Action(Commands::kNextPane)->isEnabled());
    EXPECT_FALSE(m_commands.Action(Commands::kPreviousPane)->isEnabled());
    auto* second = new CPluChildWnd(m_frame, new QWidget, [] { return true; });
    window.AddChildFrame(second);
    auto* third = new CPrntChildWnd(m_frame, new QWidget, nullptr, 0);
    window.AddChildFrame(third);
    QMdiArea& area = *window.GetMdiArea();
    // The last child added becomes active.
    ASSERT_EQ(area.activeSubWindow(), third);
    // Opening order is first, second, third: from third, F6 wraps to first then goes to second;
    // Shift+F6 goes back to first, wraps to third, then goes to second.
    const std::pair<Qt::KeyboardModifiers, QMdiSubWindow*> steps[] = {
        {Qt::NoModifier, first}, {Qt::NoModifier, second}, {Qt::ShiftModifier, first}, {Qt::ShiftModifier, third},
        {Qt::ShiftModifier, second}};
    for (const auto& [modifiers, next] : steps) {
        QTest::keyClick(&window, Qt::Key_F6, modifiers);
        EXPECT_EQ(area.activeSubWindow(), next) << next->objectName().toStdString();
    }
}

TEST_F(MainFrameWindowTest, PluListWindowKeepsItsSizeForTheNextRun)
{
    // The size stored from an earlier run.
    m_frame.m_searchSize = {900, 700};
    MainFrameWindow window(m_frame, m_commands);
    window.resize(1200, 1000);
    window.ShowPlaced();
    auto* child = new CChildFrame(m_frame, new QWidget, m_commands, 243);
    window.AddChildFrame(child);
    // The offscreen screen is 800 pixels wide: too narrow for the list beside anything else.
    ASSERT_LT(CurrentScreenMetrics().screenWidth, 810);
    // Too narrow for the list beside anything else, so it opens maximised.
    EXPECT_TRUE(child->isMaximized());
    child->showNormal();
    // Restoring it gives the stored size back.
    EXPECT_EQ(child->size(), QSize(900, 700));
    EXPECT_EQ(child->windowTitle(), "PLU Search - Shop");
    EXPECT_NE(test::Child<QToolBar>(*child, "toolBar243"), nullptr);
    child->resize(950, 720);
    EXPECT_TRUE(child->close());
    // Closing writes the current normal size back to the model.
    EXPECT_EQ(m_frame.m_searchSize, (std::pair{950, 720}));
}

// A window never shown normal keeps the normal size it would return to: left maximised in a small
// main window, or maximised with the main window, or taken away with its database.
TEST_F(MainFrameWindowTest, APluListWindowKeepsItsNormalSizeHoweverItGoes)
{
    // The normal size a PLU list child gets with no stored size ({0, 0}), worked out from the
    // current screen and the view's dialog units.
    const auto placedSize = [](const QWidget& view) {
        const ChildPlacement placement =
            ChildFramePlacement(ChildFrameKind::PluList, CurrentScreenMetrics(), DialogUnitsOf(view), std::pair{0, 0});
        return std::pair{placement.rect.Width(), placement.rect.Height()};
    };
    for (const bool mainMaximised : {false, true}) {
        SCOPED_TRACE(mainMaximised ? "main window maximised" : "main window 620 x 450");
        // Each round starts with no stored size, so the computed default applies.
        m_frame.m_searchSize = {0, 0};
        MainFrameWindow window(m_frame, m_commands);
        window.ShowPlaced();
        window.resize(620, 450);
        auto* view = new QWidget;
        auto* child = new CChildFrame(m_frame, view, m_commands, 243);
        window.AddChildFrame(child);
        // The narrow offscreen screen maximises the child as it opens.
        ASSERT_TRUE(child->isMaximized());
        const std::pair<int, int> normal = placedSize(*view);
        if (mainMaximised) window.showMaximized();
        test::ProcessEvents();
        EXPECT_TRUE(child->close());
        // What is stored is the normal size it never showed, not its maximised size.
        EXPECT_EQ(m_frame.m_searchSize, normal);
    }

    MainFrameWindow window(m_frame, m_commands);
    window.ShowPlaced();
    auto* child = new CChildFrame(m_frame, new QWidget, m_commands, 243);
    window.AddChildFrame(child);
    child->showNormal();
    child->resize(700, 520);
    child->showMaximized();
    test::ProcessEvents();
    // The size must still be stored when the child is destroyed without a close, even while it is
    // maximised.
    delete child;  // as the database closes
    EXPECT_EQ(m_frame.m_searchSize, (std::pair{700, 520}));
}

}  // namespace
}  // namespace varnel
