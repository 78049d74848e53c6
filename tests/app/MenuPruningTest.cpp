/*
 * Checks how menus are pruned. Each test builds a MenuState with SiteState from a set of families
 * and a market, then changes the window, mode, user or switches. It then reads the command ids
 * that MenuBarFor keeps in the menu tree or that PrunedCommands reports as removed. The helpers
 * walk a tree with ForEachMenuItem to collect ids, find a popup by label or read a command's
 * label. PruneMenu is tested on its own on a handmade tree for separator tidying, and a nested
 * loop checks the tidiness of MenuBarFor's output over up to 25,600 combinations.
 */
#include "app/MenuPruning.h"

#include "FamilyFlags.h"
#include "TestUsers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace varnel {
namespace {

std::set<std::uint32_t> CommandsOf(const MenuNode& menu)
{
    // A set, so a command id that appears in several popups counts once, and order does not matter
    // when sets are compared.
    std::set<std::uint32_t> commands;
    ForEachMenuItem(menu, [&](const MenuNode& item) {
        if (item.kind == MenuNode::Kind::Command) commands.insert(item.command);
    });
    return commands;
}

const MenuNode* FindPopup(const MenuNode& menu, const std::string& label)
{
    const MenuNode* found = nullptr;
    ForEachMenuItem(menu, [&](const MenuNode& item) {
        // The found == nullptr check keeps the first matching popup in visit order, so a later
        // popup with the same label does not replace it. The result stays nullptr when no popup
        // matches.
        if (found == nullptr && item.kind == MenuNode::Kind::Popup && item.label == label) found = &item;
    });
    return found;
}

std::string LabelOf(const MenuNode& menu, std::uint32_t command)
{
    std::string label;
    ForEachMenuItem(menu, [&](const MenuNode& item) {
        // With no early stop, the last matching command visited wins. The label stays empty when
        // the command is absent.
        if (item.kind == MenuNode::Kind::Command && item.command == command) label = item.label;
    });
    return label;
}

// A site with a scale of the family in the market, nobody logged in.
MenuState SiteState(std::set<std::uint16_t> families, std::uint16_t market = MarketUsa)
{
    // Only the market is set on this setup; it is passed to test::FlagsFor along with the families
    // to derive the site flags.
    CGeneralSetup setup;
    setup.m_market = market;
    MenuState state;
    state.market = market;
    state.flags = test::FlagsFor(setup, families);
    // std::set is ordered, so the default family is the smallest one given. For example, {0, 9,
    // 11} gives 0 and {9} gives 9. An empty set also gives 0.
    state.defaultFamily = families.empty() ? 0 : *families.begin();
    return state;
}

using test::LoggedInUser;

// Builds the whole menu bar and looks for the command in any popup, not just the first.
bool Has(const MenuState& state, std::uint32_t command) { return CommandsOf(MenuBarFor(state)).contains(command); }

TEST(MenuPruningTest, NobodyLoggedInPrunesByFamiliesMarketAndSwitchesAlone)
{
    // Market Australia throughout. With the same family, the unchanged LoggedInUser must prune
    // exactly what an empty user list does, so the user plays no part in the pruning.
    for (const std::uint16_t family : {0, 2, 6, 9, 11}) {
        MenuState nobody = SiteState({family}, MarketAustralia);
        MenuState allowed = nobody;
        allowed.user = LoggedInUser();
        EXPECT_EQ(PrunedCommands(nobody), PrunedCommands(allowed)) << family;
    }
}

TEST(MenuPruningTest, SchedulerModeOffersTheSchedulesFileCommandsAndNoDatabase)
{
    MenuState state = SiteState({0});
    state.window = MenuWindow::NoDocument;
    state.schedulerMode = true;
    // children.at(0) is the bar's first popup, which the test treats as the File menu; at() throws
    // rather than reading past an empty bar.
    const std::set<std::uint32_t> file = CommandsOf(MenuBarFor(state).children.at(0));
    EXPECT_TRUE(file.contains(32898));
    EXPECT_TRUE(file.contains(32889));
    // None of these four ids may be in the first popup while scheduler mode is on.
    for (const std::uint32_t database : {32840u, 57601u, 32900u, 32812u}) EXPECT_FALSE(file.contains(database));
    state.schedulerMode = false;
    // The same window with scheduler mode off reverses the choice: 32898 is gone and 57601 is
    // present.
    const std::set<std::uint32_t> normal = CommandsOf(MenuBarFor(state).children.at(0));
    EXPECT_FALSE(normal.contains(32898));
    EXPECT_TRUE(normal.contains(57601));
}

TEST(MenuPruningTest, TheSchedulersOwnCommandsSurvivePruningOfTheirNumbersOtherMeanings)
{
    // Mix 0 and no comment flag take 32884 to 32887 out of the main menu; the scheduler's Add, Edit,
    // Delete and Start/Stop share those numbers and stay.
    MenuState state = SiteState({0});
    state.window = MenuWindow::Scheduler;
    state.schedulerMode = true;
    // The whole bar is searched, so the scheduler's copies of these ids count wherever they sit.
    const std::set<std::uint32_t> commands = CommandsOf(MenuBarFor(state));
    for (const std::uint32_t own : {32884u, 32885u, 32886u, 32887u}) EXPECT_TRUE(commands.contains(own)) << own;
    // 32884 is still reported as pruned, so the scheduler's items are kept even though their
    // number is in the pruned set.
    EXPECT_TRUE(PrunedCommands(state).contains(32884));
}

TEST(MenuPruningTest, HostInterfaceIsNewZealandsAlone)
{
    // Every market value from 0 up to and including MarketBaltic is tried. 32906 must be shown for
    // MarketNewZealand and for no other value.
    for (std::uint16_t market = 0; market <= MarketBaltic; ++market)
        EXPECT_EQ(Has(SiteState({0}, market), 32906), market == MarketNewZealand) << market;
}

TEST(MenuPruningTest, FieldSetsFollowTheScaleMix)
{
    // The five commands tested for each scale mix.
    const std::vector<std::uint32_t> fieldSets{32803, 32980, 32884, 32943, 32885};
    // kept[mix] lists which of fieldSets must be shown for scaleMix == mix, and the rest must be
    // absent. For example, mix 1 keeps 32980 and 32943 and drops 32803, 32884 and 32885.
    const std::vector<std::vector<std::uint32_t>> kept{
        {32803}, {32980, 32943}, {32884, 32885}, {32803, 32884}, {32803, 32884, 32885}};
    for (std::uint32_t mix = 0; mix < kept.size(); ++mix) {
        MenuState state = SiteState({0});
        state.scaleMix = mix;
        for (const std::uint32_t command : fieldSets) {
            const bool expected = std::ranges::find(kept[mix], command) != kept[mix].end();
            EXPECT_EQ(Has(state, command), expected) << "mix " << mix << " command " << command;
        }
    }
}

// Each case applies its change to a fresh SiteState({0}) in the USA. Every id in gone must be
// absent from the bar and every id in kept must be present.
TEST(MenuPruningTest, CaseTable)
{
    struct Case {
        const char* name;
        std::function<void(MenuState&)> change;
        std::vector<std::uint32_t> gone;
        std::vector<std::uint32_t> kept;
    };
    // Replaces the state's user with a logged-in user whose CUserSetup has first been altered by
    // change.
    const auto user = [](MenuState& s, const std::function<void(CUserSetup&)>& change) {
        s.user = LoggedInUser(change);
    };
    // Cases with an empty change, such as "no departments", "the USA has no Lumen serial comms"
    // and "nutrition off", check the unchanged base state itself.
    const Case cases[] = {
        {"departments replace the database file commands",
         [](MenuState& s) { s.departmentsExist = true; },
         {32840, 32804, 32811},
         {32873, 32901}},
        {"no departments", [](MenuState&) {}, {32873, 32901}, {32840, 32804, 32811}},
        {"a user tied to a database",
         [&](MenuState& s) { user(s, [](CUserSetup& u) { u.m_rights[RightTiedToDatabase] = 1; }); },
         {32873, 32840, 32804, 32811, 32812, 32813, 32828},
         {32882}},
        {"hidden Data Save",
         [](MenuState& s) { s.switches.hideDataSave = true; },
         {32812, 32813, 32828, 32891, 32799, 32837, 32806},
         {32805}},
        {"no PZ-6602 or QD47 rights",
         [&](MenuState& s) {
             user(s, [](CUserSetup& u) {
                 u.m_rights[RightPz6602Comms] = 0;
                 u.m_rights[RightQd47ImportExport] = 0;
             });
         },
         {32891, 32838, 32839},
         {32837}},
        {"the USA has no Lumen serial comms", [](MenuState&) {}, {32957, 32959, 32958, 32829}, {}},
        {"Lumen serial comms elsewhere", [](MenuState& s) { s.market = MarketThailand; }, {}, {32957, 32959, 32958, 32829}},
        {"the scale status log", [](MenuState& s) { s.switches.scaleStatusLog = true; }, {32963}, {32961}},
        {"e-mail in China with the status log",
         [](MenuState& s) {
             s.market = MarketChina;
             s.switches.scaleStatusLog = true;
         },
         {},
         {32963}},
        {"no report rights",
         [&](MenuState& s) {
             user(s, [](CUserSetup& u) {
                 for (const UserRight right : {RightPluProdReport, RightPluListReport, RightPluDailyReport,
                                               RightReadProdFromScales})
                     u.m_rights[right] = 0;
             });
         },
         {32860, 32931, 32818, 32862, 32863, 32869, 32865, 32899, 32913, 32926},
         {32864, 32952}},
        {"restricted access",
         [&](MenuState& s) { user(s, [](CUserSetup& u) { u.m_rights[RightRestrictedAccess] = 1; }); },
         {32899, 32913, 32926, 32927, 32928, 32990},
         {32865}},
        {"no batch mode or import rights",
         [&](MenuState& s) {
             user(s, [](CUserSetup& u) {
                 for (const UserRight right : {RightBatchMode, RightTextImport, RightTextExport, RightDatabaseImport})
                     u.m_rights[right] = 0;
             });
         },
         {32880, 32883, 32881, 32877, 32876, 32910},
         {32882}},
        {"no view of the PLU table",
         [&](MenuState& s) { user(s, [](CUserSetup& u) { u.m_tablePermission[kPluTable] = 0; }); },
         {32773, 32779},
         {32780}},
        {"PLU deletion withheld",
         [](MenuState& s) { s.switches.withholdPluDeletion = true; },
         {32780},
         {32773, 32779}},
        {"no price change right",
         [&](MenuState& s) { user(s, [](CUserSetup& u) { u.m_tablePermission[kPriceChangeTable] = AccessView; }); },
         {32781, 32782},
         {32773}},
        {"PLUs marked active", [](MenuState& s) { s.switches.pluActiveInactive = true; }, {}, {32951}},
        {"nutrition off", [](MenuState&) {}, {3001, 32845, 32914}, {}},
        {"standard nutrition without the delete right",
         [&](MenuState& s) {
             s.flags.set(MenuFlag::kStandardNutrition);
             // This table permission is lowered to view only along with the standard nutrition
             // flag; the case expects 32845 and 32914 gone but 3001 kept.
             user(s, [](CUserSetup& u) { u.m_tablePermission[9] = AccessView; });
         },
         {32845, 32914},
         {3001}},
        {"second nutrition",
         [](MenuState& s) { s.flags.set(MenuFlag::kSecondNutrition); },
         {},
         {3001, 32845, 32914}},
        {"other markets have no Orlan sends, ingredients or conversion",
         [](MenuState& s) { s.market = MarketSouthAfrica; },
         {32993, 32964, 32867, 32868, 32866, 32861, 32909, 32907},
         {}},
        {"Totara host files", [](MenuState& s) { s.switches.totaraHost = true; }, {32909, 32907}, {32861}},
        {"Kauri Auckland host files", [](MenuState& s) { s.switches.kauriAucklandHost = true; }, {}, {32861, 32909, 32907}},
        {"both host formats", [](MenuState& s) {
             // With both host switches set, the outcome is the Totara case's: 32909 and 32907 are
             // gone and 32861 is kept.
             s.switches.kauriAucklandHost = true;
             s.switches.totaraHost = true;
         }, {32909, 32907}, {32861}},
        {"Australian nutrition with Orlan sends and conversion",
         [](MenuState& s) {
             // These switches keep, among others, 32993, 32964 and 32867, which the South Africa
             // case expects gone.
             s.market = MarketAustralia;
             s.ausNzNutrition = true;
             s.switches.otherMakerSends = true;
             s.switches.conversion = true;
             s.switches.kauriAucklandHost = true;
         },
         {32816, 32910, 32911, 32872, 32888},
         {32993, 32964, 32866, 32907, 32861, 32909, 32867}},
        {"Australian nutrition without host formats",
         [](MenuState& s) {
             s.market = MarketAustralia;
             s.ausNzNutrition = true;
             s.switches.conversion = true;
         },
         {32993, 32964, 32861, 32909, 32907},
         {32867, 32866}},
        {"Totara with Australian nutrition drops the conversion",
         [](MenuState& s) {
             s.market = MarketAustralia;
             s.ausNzNutrition = true;
             s.switches.conversion = true;
             s.switches.totaraHost = true;
         },
         {32907, 32866},
         {32861, 32909}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags each failure with the case's name, because one loop checks every case.
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh state, so no change carries over into the next case.
        MenuState state = SiteState({0});
        c.change(state);
        const std::set<std::uint32_t> shown = CommandsOf(MenuBarFor(state));
        for (const std::uint32_t command : c.gone) EXPECT_FALSE(shown.contains(command)) << command;
        for (const std::uint32_t command : c.kept) EXPECT_TRUE(shown.contains(command)) << command;
    }
}

TEST(MenuPruningTest, RecordKindsFollowTheirFamiliesAndTables)
{
    struct Case {
        std::set<std::uint16_t> families;
        std::uint16_t market;
        std::vector<std::uint32_t> kept;
        std::vector<std::uint32_t> gone;
    };
    const Case cases[] = {
        // A family-2 site: extra messages, campaigns, keyboards, store names; no family-9 messages.
        {{2}, MarketUsa, {32787, 32785, 32788, 32789}, {32886, 32890, 32929, 32887, 32905, 32986, 32969, 32965}},
        // Family 9 outside Taiwan: free messages, trays, lot messages, store settings of its own.
        {{9}, MarketUsa, {32886, 32890, 32972, 32929, 32965, 32905}, {32986, 32887, 32904, 32903}},
        // Family 9 in Taiwan: comments and their messages, index presets.
        {{9}, MarketTaiwan, {32904, 32892, 32893, 32894, 32903}, {32785}},
        // Family 11: images, and the 5400-series store settings for its default family.
        {{11}, MarketUsa, {32969, 32986, 32895, 32897}, {32905}},
    };
    for (const Case& c : cases) {
        // Failures are tagged with the smallest family of the case.
        SCOPED_TRACE(*c.families.begin());
        const MenuState state = SiteState(c.families, c.market);
        const std::set<std::uint32_t> shown = CommandsOf(MenuBarFor(state));
        for (const std::uint32_t command : c.kept) EXPECT_TRUE(shown.contains(command)) << command;
        for (const std::uint32_t command : c.gone) EXPECT_FALSE(shown.contains(command)) << command;
        // Without view of its table a kind's command goes whatever the families.
        MenuState noView = state;
        // This user has no table permission except view of kSetupTable. Every command the case
        // kept must then disappear, whatever the families.
        noView.user = LoggedInUser([](CUserSetup& u) {
            u.m_tablePermission.fill(0);
            u.m_tablePermission[kSetupTable] = AccessView;
        });
        const std::set<std::uint32_t> unseen = CommandsOf(MenuBarFor(noView));
        for (const std::uint32_t command : c.kept) EXPECT_FALSE(unseen.contains(command)) << command;
    }
}

TEST(MenuPruningTest, KeepingProductionTotalsRenamesTheLoad)
{
    MenuState state = SiteState({0});
    // With keepProductionAfterLoad off, the label of 32865 names deleting the production data as
    // well.
    EXPECT_EQ(LabelOf(MenuBarFor(state), 32865), "Load and Delete &Production Data from Scales");
    state.switches.keepProductionAfterLoad = true;
    EXPECT_EQ(LabelOf(MenuBarFor(state), 32865), "Load Production Data from Scales");
    // Switching to the PLU editor window keeps the shorter label, so the rename holds in that
    // window too.
    state.window = MenuWindow::PluEditor;
    EXPECT_EQ(LabelOf(MenuBarFor(state), 32865), "Load Production Data from Scales");
}

TEST(MenuPruningTest, AnEmptiedPopupGoesEvenForAUserWithEveryRight)
{
    // Every report and transfer right, the comment flag and Data Save in use: the state in which the
    // Windows design kept emptied popups.
    MenuState state = SiteState({9}, MarketAustralia);
    // The unchanged LoggedInUser, on a family-9 Australian site with Data Save and the comment
    // flag set.
    state.user = LoggedInUser();
    state.ausNzNutrition = true;
    state.flags.set(SetupFlagDataSave);
    state.flags.set(MenuFlag::kComments);
    state.window = MenuWindow::NoDocument;
    // Australian nutrition takes Departments, the no-document Setup menu's one item.
    EXPECT_EQ(FindPopup(MenuBarFor(state), "&Setup"), nullptr);
    state.window = MenuWindow::PluList;
    const MenuNode bar = MenuBarFor(state);
    // In the PLU list window, "Send To Orlan" must be removed while "&Scales" stays.
    EXPECT_EQ(FindPopup(bar, "Send To Orlan"), nullptr);
    EXPECT_NE(FindPopup(bar, "&Scales"), nullptr);
}

TEST(MenuPruningTest, SeparatorsOnlyBetweenItems)
{
    // MenuNode is filled positionally: kind, command, label, a flag, then children.
    const MenuNode separator{MenuNode::Kind::Separator, 0, {}, false, {}};
    const auto item = [](std::uint32_t command) { return MenuNode{MenuNode::Kind::Command, command, "x", false, {}}; };
    // The popup's children are [sep, 1, sep, 2, sep, sep, 3, sep, 4, sep].
    MenuNode popup{MenuNode::Kind::Popup, 0, "p",    false,
                   {separator, item(1), separator, item(2), separator, separator, item(3), separator, item(4), separator}};
    const MenuNode bar{MenuNode::Kind::Popup, 0, "", false, {popup}};
    // Removing 2 and 4 trace as follows. The leading separator goes. The run of three separators
    // left between 1 and 3 collapses to one. The separators before and after 4 are left at the end
    // and go. The result is [1, sep, 3].
    const MenuNode pruned = PruneMenu(bar, {2, 4});
    ASSERT_EQ(pruned.children.size(), 1u);
    std::vector<MenuNode::Kind> kinds;
    for (const MenuNode& node : pruned.children[0].children) kinds.push_back(node.kind);
    EXPECT_EQ(kinds, (std::vector<MenuNode::Kind>{MenuNode::Kind::Command, MenuNode::Kind::Separator,
                                                  MenuNode::Kind::Command}));
    // Removing every command empties the popup, and the emptied popup is dropped too, so the bar
    // has no children.
    EXPECT_TRUE(PruneMenu(bar, {1, 2, 3, 4}).children.empty());
}

// No menu of any combination of window, mode, user, families, market and switches holds an empty
// popup, or a separator that begins, ends or doubles one.
void ExpectTidy(const MenuNode& menu, const std::string& where)
{
    // Recurses into each popup, adding its label to where so a failure names the path to the bad
    // menu.
    for (std::size_t i = 0; i < menu.children.size(); ++i) {
        const MenuNode& item = menu.children[i];
        if (item.kind == MenuNode::Kind::Popup) {
            EXPECT_FALSE(item.children.empty()) << where << " empty popup " << item.label;
            ExpectTidy(item, where + "/" + item.label);
        }
        if (item.kind != MenuNode::Kind::Separator) continue;
        // A separator may not be first, last or right after another separator.
        EXPECT_NE(i, 0u) << where << " begins with a separator";
        EXPECT_NE(i + 1, menu.children.size()) << where << " ends with a separator";
        if (i > 0) {
            EXPECT_NE(menu.children[i - 1].kind, MenuNode::Kind::Separator) << where << " doubled";
        }
    }
}

TEST(MenuPruningTest, NoCombinationLeavesAnEmptyPopupOrAStraySeparator)
{
    // The four users: nobody logged in (an empty list), the unchanged logged-in user, one with no
    // rights but restricted access and tied to a database and no table permission, and one with
    // view of every table.
    const std::vector<CUserSetupList> users{
        CUserSetupList(),
        LoggedInUser(),
        LoggedInUser([](CUserSetup& u) {
            u.m_rights.fill(0);
            u.m_rights[RightRestrictedAccess] = 1;
            u.m_rights[RightTiedToDatabase] = 1;
            u.m_tablePermission.fill(0);
        }),
        LoggedInUser([](CUserSetup& u) { u.m_tablePermission.fill(AccessView); }),
    };
    const std::vector<std::set<std::uint16_t>> sites{{}, {0}, {2}, {6}, {8}, {9}, {10}, {11}, {12}, {0, 9, 11}};
    const MenuWindow windows[] = {MenuWindow::NoDocument, MenuWindow::PluList, MenuWindow::Scheduler,
                                  MenuWindow::PluEditor};
    int checked = 0;
    for (const std::uint16_t market : {MarketUsa, MarketNewZealand, MarketAustralia, MarketChina, MarketTaiwan})
        for (const auto& families : sites)
            for (const CUserSetupList& user : users)
                for (unsigned switches = 0; switches < 32; ++switches)
                    for (const MenuWindow window : windows) {
                        MenuState state = SiteState(families, market);
                        state.user = user;
                        state.window = window;
                        // The five bits of switches each drive one setting, and the 32 values
                        // cover every mix of them.
                        state.schedulerMode = (switches & 1) != 0;
                        state.departmentsExist = (switches & 2) != 0;
                        state.switches.hideDataSave = (switches & 4) != 0;
                        state.switches.pluActiveInactive = (switches & 8) != 0;
                        // Bit 16 sets Australian/NZ nutrition in every market but the USA, and the
                        // Kauri Auckland host switch follows it.
                        state.ausNzNutrition = (switches & 16) != 0 && market != MarketUsa;
                        state.switches.kauriAucklandHost = state.ausNzNutrition;
                        // switches % 5 walks scaleMix through 0 to 4 across the values of
                        // switches.
                        state.scaleMix = switches % 5;
                        // The path label starts with the window's numeric value, so a failure
                        // names the window.
                        ExpectTidy(MenuBarFor(state), std::to_string(static_cast<int>(window)));
                        ++checked;
                        // Returns on the first failure, so one fault reports once rather than for
                        // every later combination.
                        if (HasFailure()) return;
                    }
    // Confirms that the nested loops ran at least once.
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace varnel
