// The main window's menus built from the command data over a real frame and document: opened as a
// user opens them (aboutToShow) and triggered through their actions.
#include "app/ui/MenuBars.h"

#include "FrameCommandsFixture.h"
#include "TestUsers.h"
#include "app/ui/ChildFrameWindows.h"
#include "app/ui/MainFrameWindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace varnel {
namespace {

// Base classes are built before members, so m_window can use the fixture's model and command
// table.
class MenuBarsTest : public test::FrameCommandsFixture {
protected:
    // The menu as the user opens it.
    static QMenu* Open(QMenu* menu)
    {
        // Emitting aboutToShow runs the menu's rebuild just as the user opening it would; a null
        // menu is passed back unchanged.
        if (menu != nullptr) emit menu->aboutToShow();
        return menu;
    }
    // Searches the whole menu bar tree by object name.
    QMenu* OpenMenu(const char* objectName) { return Open(m_window.menuBar()->findChild<QMenu*>(objectName)); }
    // The top-level titles in bar order, mnemonics included.
    QStringList BarTitles() const
    {
        QStringList titles;
        for (const QAction* action : m_window.menuBar()->actions()) titles << action->text();
        return titles;
    }
    // Compares against the exact QAction the table returns for the command.
    bool Shows(QMenu* menu, std::uint32_t command) { return menu->actions().contains(m_commands.Action(command)); }
    // Adds a user holding every right except those the callback takes away, and makes that user
    // current.
    void LogIn(const std::function<void(CUserSetup&)>& rights)
    {
        m_frame.Access().m_users.Add(std::make_unique<CUserSetup>(test::UserWithEveryRight("Ann", rights)));
        m_frame.Access().m_users.SetCurrentUser(0);
    }

    MainFrameWindow m_window{m_model, m_commands};
};

TEST_F(MenuBarsTest, ThePluListWindowsBarHoldsItsTenMenusAndRegisteredCommandsRunFromThem)
{
    // Installs the menu bar the PLU list window uses.
    ShowPluListMenus(m_window);
    EXPECT_EQ(BarTitles(), (QStringList{"&File", "&Edit", "&PLU", "&Scales", "&Reports", "&Tools", "&Comms",
                                        "&Setup", "&Window", "&Help"}));
    int runs = 0;
    // Registered after the menus were built; the existing action picks up the handler and becomes
    // enabled.
    m_commands.Register(32878, "Scheduler", [&runs] { ++runs; });
    QMenu* tools = OpenMenu("toolsMenu");
    QAction* scheduler = m_commands.Action(32878);
    ASSERT_TRUE(Shows(tools, 32878));
    // The text comes from the menu data, not from the name given when registering.
    EXPECT_EQ(scheduler->text(), "S&cheduler");  // the menu's label
    EXPECT_TRUE(scheduler->isEnabled());
    scheduler->trigger();
    EXPECT_EQ(runs, 1);
    // A command whose handler comes later shows, disabled.
    EXPECT_TRUE(Shows(tools, 32908));
    EXPECT_FALSE(m_commands.Action(32908)->isEnabled());
}

TEST_F(MenuBarsTest, RightsAndSetupTakeEffectAtTheNextOpening)
{
    ShowPluListMenus(m_window);
    // The Setup menu does not list 32906 until the market is changed.
    m_commands.Register(32802, "&Options", [] {});
    QMenu* setup = OpenMenu("setupMenu");
    EXPECT_TRUE(Shows(setup, 32802));
    EXPECT_FALSE(Shows(setup, 32906));
    EXPECT_TRUE(m_commands.Action(32802)->isEnabled());

    m_frame.GeneralSetup().m_market = MarketNewZealand;
    // The setup change takes effect only when the menu is opened again.
    EXPECT_TRUE(Shows(Open(setup), 32906));

    // A user who may not view the setup: Options stays, disabled (rule S); without batch mode rights the
    // batch items go.
    LogIn([](CUserSetup& user) {
        user.m_tablePermission[kSetupTable] = 0;
        user.m_rights[RightBatchMode] = 0;
    });
    // Reopening applies the new user's rights.
    Open(setup);
    EXPECT_FALSE(m_commands.Action(32802)->isEnabled());
    QMenu* tools = OpenMenu("toolsMenu");
    EXPECT_FALSE(Shows(tools, 32880));
    EXPECT_FALSE(Shows(tools, 32883));
}

TEST_F(MenuBarsTest, KeepingProductionTotalsRenamesTheLoadAtTheNextOpening)
{
    ShowPluListMenus(m_window);
    QMenu* comms = OpenMenu("commsMenu");
    // With production totals not kept, the load deletes them and says so.
    EXPECT_EQ(m_commands.Action(32865)->text(), "Load and Delete &Production Data from Scales");
    m_frame.GeneralSetup().m_keepProductionAfterLoad = 1;
    Open(comms);
    // After the flag is set, the label changes at the next opening.
    EXPECT_EQ(m_commands.Action(32865)->text(), "Load Production Data from Scales");
}

TEST_F(MenuBarsTest, WithoutADocumentTheFramesMenuLosesAPopupThatPruningEmptied)
{
    // Without ShowPluListMenus the frame's own bar is used, and its state is computed from the
    // frame, the document, the active window and whether a keyboard window is open.
    m_window.SetMenuStateSource([this](MenuWindow window, bool keyboardWindowOpen) {
        return MenuStateOf(m_frame, &m_document, window, keyboardWindowOpen);
    });
    // The frame's bar holds only three popups.
    EXPECT_EQ(BarTitles(), (QStringList{"&File", "&Setup", "&Help"}));
    QMenu* file = OpenMenu("fileMenu");
    EXPECT_TRUE(Shows(file, 57601));
    EXPECT_FALSE(Shows(file, 32898));  // the scheduler's

    // Australian nutrition takes Departments, the Setup menu's one item: the popup goes from the bar.
    m_frame.GeneralSetup().m_market = MarketAustralia;
    m_frame.GeneralSetup().m_nutritionInUse = 1;
    // Derived setup flags follow the changed setup only once recalculated; the bar is rebuilt at
    // the title update after that.
    m_frame.RecalcSetupFlags();
    m_window.UpdateFrameTitle();
    EXPECT_EQ(BarTitles(), (QStringList{"&File", "&Help"}));
}

TEST_F(MenuBarsTest, ANumberWithTwoMeaningsTakesTheActiveWindowsFirst)
{
    ShowPluListMenus(m_window);
    std::vector<std::string> ran;
    m_commands.Register(32819, "Default Keyboard - TR-&5300", [&ran] { ran.push_back("keyboard"); });
    // Same number, a second meaning for the report window only.
    m_commands.RegisterFor(MenuWindow::Report, 32819, "&From...", [&ran] { ran.push_back("from"); });
    QAction* action = m_commands.Action(32819);
    // With the PLU list window active, the trigger runs the keyboard handler.
    action->trigger();
    m_commands.SetActiveWindow(MenuWindow::Report);
    EXPECT_EQ(action->text(), "&From...");
    action->trigger();
    m_commands.SetActiveWindow(MenuWindow::PluList);
    EXPECT_EQ(action->text(), "Default Keyboard - TR-&5300");
    // Each trigger ran the meaning of the window active at that time.
    EXPECT_EQ(ran, (std::vector<std::string>{"keyboard", "from"}));
    // A window with no meaning of its own for the number leaves it disabled there.
    m_commands.RegisterFor(MenuWindow::Scheduler, 32884, "&Add", [] {});
    m_commands.SetActiveWindow(MenuWindow::PluList);
    // Only the scheduler registered 32884, so it is disabled elsewhere.
    EXPECT_FALSE(m_commands.Action(32884)->isEnabled());
    m_commands.SetActiveWindow(MenuWindow::Scheduler);
    EXPECT_TRUE(m_commands.Action(32884)->isEnabled());
}

TEST_F(MenuBarsTest, ThePluEditorsWindowBringsItsMenuAndItsKeys)
{
    ShowPluListMenus(m_window);
    int saves = 0;
    int passwords = 0;
    m_commands.RegisterFor(MenuWindow::PluEditor, 32824, "&Save", [&saves] { ++saves; });
    // A frame-level command with no text of its own.
    m_commands.Register(32801, QString(), [&passwords] { ++passwords; });
    m_window.show();
    QApplication::setActiveWindow(&m_window);
    // Ctrl+Alt+P reaches the frame command with no child window open.
    QTest::keyClick(&m_window, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(passwords, 1);
    QTest::keyClick(&m_window, Qt::Key_S, Qt::ControlModifier);
    // Ctrl+S belongs to the PLU editor, which is not open yet.
    EXPECT_EQ(saves, 0);
    // Ctrl+F is the report window's "&From..."; in the PLU list window it marks no default keyboard.
    int defaultKeyboards = 0;
    m_commands.Register(32819, "Default Keyboard - TR-&5300", [&defaultKeyboards] { ++defaultKeyboards; });
    QTest::keyClick(&m_window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(defaultKeyboards, 0);

    auto* editor = new CPluChildWnd(m_model, new QWidget, [] { return true; });
    m_window.AddChildFrame(editor);
    m_window.GetMdiArea()->setActiveSubWindow(editor);
    // With the editor active, the bar switches to the editor's seven menus.
    EXPECT_EQ(BarTitles(), (QStringList{"&File", "&Edit", "&PLU", "&Scales", "&Comms", "&Window", "&Help"}));
    EXPECT_TRUE(Shows(OpenMenu("fileMenu"), 32824));
    QTest::keyClick(&m_window, Qt::Key_S, Qt::ControlModifier);
    // Now Ctrl+S runs the editor's Save.
    EXPECT_EQ(saves, 1);
    QTest::keyClick(&m_window, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    // Frame-level keys keep working while the editor is active.
    EXPECT_EQ(passwords, 2);
}

TEST_F(MenuBarsTest, FileOffersTheRecentFilesAndOpensOne)
{
    ShowPluListMenus(m_window);
    std::vector<std::string> files{"/shop/a.pld", "/shop/b.mdb"};
    std::string opened;
    // The list is read from the callback each time the menu opens, and the second callback opens
    // the chosen path.
    m_window.SetRecentFiles([&files] { return files; }, [&opened](const std::string& path) { opened = path; });
    QMenu* file = OpenMenu("fileMenu");
    const QList<QAction*> actions = file->actions();
    const qsizetype first = actions.indexOf(m_commands.Action(kFirstRecentFileCommand));
    ASSERT_GE(first, 0);
    // Entries are numbered from 1, with the number as the mnemonic.
    EXPECT_EQ(actions[first]->text(), "&1 /shop/a.pld");
    EXPECT_EQ(actions[first + 1]->text(), "&2 /shop/b.mdb");
    EXPECT_TRUE(actions[first - 1]->isSeparator());
    EXPECT_TRUE(actions[first + 2]->isSeparator());
    actions[first + 1]->trigger();
    // Triggering an entry passes its full path to the open callback.
    EXPECT_EQ(opened, "/shop/b.mdb");

    // No recent files: nothing between Print Setup and Exit but one separator.
    files.clear();
    // Reopening reads the now-empty list again.
    const QList<QAction*> none = Open(file)->actions();
    ASSERT_GE(none.size(), 3);
    EXPECT_EQ(none.back(), m_commands.Action(57665));
    EXPECT_TRUE(none[none.size() - 2]->isSeparator());
    EXPECT_EQ(none[none.size() - 3], m_commands.Action(57606));
}

TEST_F(MenuBarsTest, WindowListsTheOpenChildWindowsAndBringsTheChosenOneToTheFront)
{
    ShowPluListMenus(m_window);
    m_window.show();
    auto* first = new CChildFrame(m_model, new QWidget, m_commands, 0);
    auto* second = new CChildFrame(m_model, new QWidget, m_commands, 0);
    m_window.AddChildFrame(first);
    m_window.AddChildFrame(second);
    QMdiArea* children = m_window.GetMdiArea();
    // The second child is made active so the check marks can be told apart.
    children->setActiveSubWindow(second);

    QMenu* window = OpenMenu("windowMenu");
    ASSERT_NE(window, nullptr);
    // Child entries are named childWindowN, numbered in the order the windows opened.
    auto* one = window->findChild<QAction*>("childWindow1");
    auto* two = window->findChild<QAction*>("childWindow2");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->text(), "&1 " + first->windowTitle());
    EXPECT_EQ(two->text(), "&2 " + second->windowTitle());
    EXPECT_FALSE(one->isChecked());
    // The check mark follows the active child.
    EXPECT_TRUE(two->isChecked());
    const QList<QAction*> items = window->actions();
    EXPECT_TRUE(items[items.indexOf(one) - 1]->isSeparator());
    one->trigger();
    // Choosing an entry activates that child.
    EXPECT_EQ(children->activeSubWindow(), first);
    Open(window);
    // The check moves at the next opening.
    EXPECT_TRUE(window->findChild<QAction*>("childWindow1")->isChecked());
}

}  // namespace
}  // namespace varnel
