/*
 * Tests the menu bars, the command table, the accelerator tables and the enabling rules. Menus are
 * walked per window with ForEachMenuItem over MenuBarOf, commands are looked up by number with
 * FindCommand, and IsCommandEnabled is checked against hand-built MenuState values. A number may
 * name different things in different bars, so item lookups search one bar at a time. The tests
 * share no state.
 */
#include "app/MenuCommands.h"

#include "TestUsers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace varnel {
namespace {

// Only these windows' bars are checked, so a window missing from this list goes untested.
constexpr MenuWindow kBars[] = {MenuWindow::NoDocument, MenuWindow::PluList, MenuWindow::Scheduler,
                                MenuWindow::PluEditor, MenuWindow::Report, MenuWindow::Keyboard};

// Returns the first Command node with this number in the bar's tree, or nullptr; popups and other
// kinds never match.
const MenuNode* FindItem(const MenuNode& menu, std::uint32_t command)
{
    const MenuNode* found = nullptr;
    // The callback cannot stop the walk, so the null check on found keeps the first match when a
    // later item carries the same number.
    ForEachMenuItem(menu, [&](const MenuNode& item) {
        if (found == nullptr && item.kind == MenuNode::Kind::Command && item.command == command) found = &item;
    });
    return found;
}

TEST(MenuCommandsTest, EveryMenuItemNamesOneCommandOfItsBarWithARuleUnlessTheWindowOwnsIt)
{
    // Each bar gets its own seen set, so a number may recur across bars but not within one.
    for (const MenuWindow window : kBars) {
        SCOPED_TRACE(static_cast<int>(window));
        std::set<std::uint32_t> seen;
        ForEachMenuItem(MenuBarOf(window), [&](const MenuNode& item) {
            if (item.kind == MenuNode::Kind::Popup) {
                EXPECT_FALSE(item.label.empty());
            }
            if (item.kind != MenuNode::Kind::Command) return;
            EXPECT_FALSE(item.label.empty()) << item.command;
            // insert's second is false when the number was already seen in this bar, which flags a
            // duplicate item.
            EXPECT_TRUE(seen.insert(item.command).second) << item.command << " twice";
            // A window-own item is handled by its window and needs no table entry; 32824, for
            // example, has no entry in the table.
            if (!item.windowOwn) {
                EXPECT_NE(FindCommand(item.command), nullptr) << item.command;
            }
        });
    }
}

TEST(MenuCommandsTest, CommandsAreFoundByNumber)
{
    // Each lookup must return the definition carrying the asked number, not merely some entry.
    for (const std::uint32_t first : {3001u, 32773u, 59393u}) {
        ASSERT_NE(FindCommand(first), nullptr) << first;
        EXPECT_EQ(FindCommand(first)->command, first);
    }
    EXPECT_EQ(FindCommand(32824), nullptr);  // the PLU editor's own Save
    EXPECT_EQ(FindCommand(1), nullptr);
    EXPECT_EQ(FindCommand(99999), nullptr);
}

// The same number can label different items per bar, for example 32884 as PLU Fields in the PLU
// list and Add in the scheduler, and windowOwn tells which meaning the table holds.
TEST(MenuCommandsTest, ANumberWithTwoMeaningsHasEachWindowsLabel)
{
    struct Case {
        MenuWindow window;
        std::uint32_t command;
        const char* label;
        bool windowOwn;
    };
    const Case cases[] = {
        {MenuWindow::PluList, 32819, "Default Keyboard - TR-&5300", false},
        {MenuWindow::PluList, 32884, "&PLU Fields (RUX/PZ4/Tarn4)", false},
        {MenuWindow::Scheduler, 32884, "&Add", true},
        {MenuWindow::Scheduler, 32887, "S&tart/Stop Scheduler", true},
        {MenuWindow::PluList, 32887, "&Comments", false},
        {MenuWindow::PluList, 32859, "Database Access", false},
        {MenuWindow::PluEditor, 32859, "Next &Line Font", true},
        {MenuWindow::PluList, 32789, "&Store Name (TR-5300/LumenXT)", false},
        {MenuWindow::PluEditor, 32789, "&Store Name/Address", false},
        {MenuWindow::Report, 32819, "&From...", true},
        {MenuWindow::Report, 32923, "Show &Extra Message", true},
        {MenuWindow::PluList, 32923, "Groups", false},
        {MenuWindow::Report, 32821, "&Next Page", true},
        {MenuWindow::Keyboard, 32821, "Delete Keyboard", true},
    };
    for (const Case& c : cases) {
        // The search stays inside one window's bar, so the other bar's item with this number
        // cannot answer.
        const MenuNode* item = FindItem(MenuBarOf(c.window), c.command);
        ASSERT_NE(item, nullptr) << c.command;
        EXPECT_EQ(item->label, c.label);
        EXPECT_EQ(item->windowOwn, c.windowOwn) << c.command;
    }
}

TEST(MenuCommandsTest, ThePluEditorRepeatsTheScalesAndCommsCommandsOfTheMainMenu)
{
    const MenuNode& editor = MenuBarOf(MenuWindow::PluEditor);
    // Each of these numbers must also appear in the main menu's bars for the repetition to hold;
    // the test only checks the editor side.
    for (const std::uint32_t command : {32785u, 32786u, 32787u, 32816u, 32854u, 32788u, 32870u, 32789u, 32790u,
                                        32800u, 32791u, 32952u, 32865u, 32901u, 32899u, 32913u})
        EXPECT_NE(FindItem(editor, command), nullptr) << command;
    // Commands of the main menu that the editor does not repeat.
    EXPECT_EQ(FindItem(editor, 32965), nullptr);
    EXPECT_EQ(FindItem(editor, 32999), nullptr);
}

TEST(MenuCommandsTest, AcceleratorTablesBindTheirWindowsKeys)
{
    // Returns the first command bound to exactly this key text, or 0 when none is bound.
    const auto command = [](int table, std::string_view keys) -> std::uint32_t {
        for (const Accelerator& accelerator : AcceleratorTable(table))
            if (accelerator.keys == keys) return accelerator.command;
        return 0;
    };
    // Both tables share these bindings; the checks after the loop cover where they differ.
    for (const int table : {128, 156}) {
        EXPECT_EQ(command(table, "F1"), 57666u);
        EXPECT_EQ(command(table, "Ctrl+Alt+P"), 32801u);
        EXPECT_EQ(command(table, "Shift+Ins"), 57637u);
        EXPECT_EQ(command(table, "Shift+Del"), 57635u);
        EXPECT_EQ(command(table, "Ctrl+Ins"), 57634u);
    }
    // Ctrl+F is bound in both tables but to different commands, which matches the per-window
    // meanings tested above.
    EXPECT_EQ(command(128, "Ctrl+F"), 32819u);
    EXPECT_EQ(command(128, "Ctrl+P"), 57607u);
    EXPECT_EQ(command(156, "Ctrl+F"), 32859u);
    EXPECT_EQ(command(156, "Ctrl+S"), 32824u);
    EXPECT_EQ(command(156, "Ctrl+P"), 32827u);
    // A table number with no bindings yields an empty list rather than failing.
    EXPECT_TRUE(AcceleratorTable(129).empty());
    // Checks the keys active in a window, whichever table they come from.
    const auto bound = [](MenuWindow window, std::uint32_t wanted) {
        const std::vector<Accelerator> keys = AcceleratorsFor(window);
        return std::ranges::any_of(keys, [wanted](const Accelerator& key) { return key.command == wanted; });
    };
    EXPECT_TRUE(bound(MenuWindow::Report, 32819));
    EXPECT_FALSE(bound(MenuWindow::PluList, 32819));  // "Default Keyboard - TR-&5300" there
    EXPECT_TRUE(bound(MenuWindow::PluList, 32801));
    EXPECT_TRUE(bound(MenuWindow::PluEditor, 32824));
    EXPECT_FALSE(bound(MenuWindow::NoDocument, 32824));
    EXPECT_TRUE(bound(MenuWindow::Keyboard, 57607));   // Ctrl+P prints the keysheet
    EXPECT_FALSE(bound(MenuWindow::Keyboard, 32821));  // but Ctrl+N never deletes the keyboard
}

// Each rule against the state that turns it on and off.
TEST(MenuCommandsTest, UpdateRulesFollowTheState)
{
    // Each case names one command and one change to the enabling state that must disable it.
    struct Case {
        std::uint32_t command;
        std::function<void(MenuState&)> refuse;  // from a state that enables everything
    };
    // A logged-in user with every right, less what `change` takes away.
    const auto loggedIn = [](MenuState& state, const std::function<void(CUserSetup&)>& change) {
        // Replaces the user with a test user holding every right, less what change takes away.
        state.user = test::LoggedInUser(change);
    };
    const Case cases[] = {
        {32802, [&](MenuState& s) { loggedIn(s, [](CUserSetup& u) { u.m_tablePermission[1] = 0; }); }},
        {32870, [](MenuState& s) { s.batchMode = true; }},
        {32831, [&](MenuState& s) { loggedIn(s, [](CUserSetup& u) { u.m_tablePermission[1] = AccessView; }); }},
        {32930, [](MenuState& s) { s.switches.deptGroupTables = true; }},
        {32785, [&](MenuState& s) { loggedIn(s, [](CUserSetup& u) { u.m_tablePermission[10] = AccessUpdate; }); }},
        {32790, [](MenuState& s) { s.onlineCommsUsable = false; }},
        {32804, [](MenuState& s) { s.batchMode = true; }},
        {32879, [&](MenuState& s) { loggedIn(s, [](CUserSetup& u) { u.m_rights[RightRestrictedAccess] = 1; }); }},
        {32880, [](MenuState& s) { s.batchMode = true; }},
        {32800, [&](MenuState& s) { loggedIn(s, [](CUserSetup& u) { u.m_rights[RightRestrictedAccess] = 1; }); }},
        {32873, [](MenuState& s) { s.departmentsExist = false; }},
        {32873, [&](MenuState& s) { loggedIn(s, [](CUserSetup& u) { u.m_rights[RightTiedToDatabase] = 1; }); }},
        {32813, [](MenuState& s) { s.dataSaveFileOpen = false; }},
        {32788, [](MenuState& s) { s.linksExist = false; }},
        {32968, [](MenuState& s) { s.batchMode = true; }},
        {32819, [](MenuState& s) { s.keyboardWindowOpen = true; }},
        {32881, [](MenuState& s) { s.documentOpen = false; }},
        {32908, [&](MenuState& s) { loggedIn(s, [](CUserSetup& u) { u.m_rights[RightRestrictedAccess] = 1; }); }},
        {32908, [](MenuState& s) { s.batchMode = true; }},
        {32791, [](MenuState& s) { s.onlineCommsOn = false; }},
        {32860, [&](MenuState& s) { loggedIn(s, [](CUserSetup& u) { u.m_rights[RightPluProdReport] = 0; }); }},
        {32818, [&](MenuState& s) { loggedIn(s, [](CUserSetup& u) { u.m_rights[RightPluListReport] = 0; }); }},
        {32907, [&](MenuState& s) { loggedIn(s, [](CUserSetup& u) { u.m_rights[RightTextImport] = 0; }); }},
        {32910, [&](MenuState& s) { loggedIn(s, [](CUserSetup& u) { u.m_rights[RightDatabaseImport] = 0; }); }},
        {32878, [&](MenuState& s) { loggedIn(s, [](CUserSetup& u) { u.m_rights[RightScheduler] = 0; }); }},
        {32990, [&](MenuState& s) { loggedIn(s, [](CUserSetup& u) { u.m_rights[RightRestrictedAccess] = 1; }); }},
    };
    // Only these flags are set; batch mode, the keyboard window and the switches stay at their
    // defaults, which the cases then flip to refuse.
    MenuState enabling;
    enabling.documentOpen = true;
    enabling.dataSaveFileOpen = true;
    enabling.linksExist = true;
    enabling.onlineCommsOn = true;
    enabling.onlineCommsUsable = true;
    enabling.departmentsExist = true;
    for (const Case& c : cases) {
        const CommandDef* command = FindCommand(c.command);
        ASSERT_NE(command, nullptr);
        // Checking enabled first means a command that is always disabled fails here instead of
        // passing the refusing check trivially.
        EXPECT_TRUE(IsCommandEnabled(*command, enabling)) << c.command;
        // A fresh copy per case, so one case's change never carries into the next; 32873 and 32908
        // appear twice to test two separate rules.
        MenuState refusing = enabling;
        c.refuse(refusing);
        EXPECT_FALSE(IsCommandEnabled(*command, refusing)) << c.command;
    }
    // Only batch mode enables its end.
    EXPECT_FALSE(IsCommandEnabled(*FindCommand(32883), enabling));
}

}  // namespace
}  // namespace varnel
