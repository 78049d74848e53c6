/*
 * Tests how CommandTable ties command numbers to actions. An action asked for before its command
 * is registered is a disabled placeholder, and Register later fills in that same action. Each
 * command's rule returns a CommandState, which UpdateActions or a repeating timer applies to
 * enabled and checked. A shortcut asks the rule again when its key is pressed, so it does not
 * depend on the last update.
 */
#include "app/ui/CommandTable.h"

#include "support/ui/GuiTest.h"

#include <QTest>

namespace varnel {
namespace {

class CommandTableTest : public test::GuiTest {};

TEST_F(CommandTableTest, OneActionPerCommandNumberWhoeverAsksFirst)
{
    CommandTable table;
    // Asking before registration returns a placeholder that starts disabled.
    QAction* placeholder = table.Action(32873);
    EXPECT_FALSE(placeholder->isEnabled());
    int runs = 0;
    bool allowed = false;
    // Register fills the placeholder with the text, runner, rule and shortcut; the tooltip drops
    // the '&' from the menu text.
    QAction* registered =
        table.Register(32873, "Change &Department", [&] { ++runs; }, [&] { return CommandState{allowed, {}}; },
                       QKeySequence("Ctrl+D"));
    EXPECT_EQ(registered, placeholder);
    EXPECT_EQ(registered->toolTip(), "Change Department");
    EXPECT_EQ(registered->shortcut(), QKeySequence("Ctrl+D"));

    // The rule is applied only when UpdateActions runs, so enabled follows `allowed` one update
    // later.
    table.UpdateActions();
    EXPECT_FALSE(registered->isEnabled());
    allowed = true;
    table.UpdateActions();
    EXPECT_TRUE(registered->isEnabled());
    registered->trigger();
    EXPECT_EQ(runs, 1);
}

TEST_F(CommandTableTest, RulesRunOnTheTimer)
{
    // A short timer period, so the rules run again with no call to UpdateActions.
    CommandTable table(nullptr, 20);
    bool checked = true;
    // A rule that gives a checked value makes the action checkable and sets it from that value
    // each time the rules run.
    QAction* action = table.Register(59393, "&Status Bar", [] {}, [&] { return CommandState{true, checked}; });
    EXPECT_TRUE(QTest::qWaitFor([action] { return action->isChecked(); }, 60000));
    EXPECT_TRUE(action->isCheckable());
    checked = false;
    EXPECT_TRUE(QTest::qWaitFor([action] { return !action->isChecked(); }, 60000));
}

TEST_F(CommandTableTest, AShortcutFindsItsCommandAsItStandsWhenTheKeyIsPressed)
{
    CommandTable table(nullptr, 60 * 60 * 1000);  // no timer runs during the test
    bool allowed = false;
    int runs = 0;
    QWidget window;
    QAction* paste = table.Register(57637, "&Paste", [&] { ++runs; }, [&] { return CommandState{allowed, {}}; },
                                    QKeySequence("Ctrl+V"));
    window.addAction(paste);
    window.show();
    QApplication::setActiveWindow(&window);
    // Leaves paste disabled; `allowed` then turns true without another update.
    table.UpdateActions();
    allowed = true;  // the clipboard filled since the rules last ran
    // The key press still runs the command, because the rule is asked again at that moment.
    QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);
    allowed = false;
    // Now the rule refuses, so the second press does nothing and `runs` stays 1.
    QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace varnel
