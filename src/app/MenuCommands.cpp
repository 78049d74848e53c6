/*
 * Describes the program's commands, menu bars and accelerator keys as constant data and assembles
 * them on request. kCommands is a table kept in strictly rising order of number, and a
 * compile-time check enforces that order; FindCommand relies on it to binary-search a number's
 * side and enabling rule. Small builders compose MenuNode trees, and each Build…Bar function gives
 * one window's bar. MenuBarOf builds all of them once and hands out references. Accelerator lists
 * are made from a shared key array plus a per-window array, with the shared keys placed first.
 */
#include "app/MenuCommands.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

namespace varnel {
namespace {

using enum CommandSide;
using enum CommandRule;

// By number.
constexpr CommandDef kCommands[] = {
    {3001, View, Handler},
    {32773, View, Handler},
    {32777, Document, Table, 4},
    {32778, Document, Table, 4},
    {32779, View, Handler},
    {32780, View, Handler},
    {32781, View, Handler},
    {32782, View, Handler},
    {32783, Frame, Setup},
    {32785, Document, Table, 10},
    {32786, Document, Table, 3},
    {32787, Document, Table, 4},
    {32788, Document, KeyboardPresets},
    {32789, Document, Table, 7},
    {32790, Document, OnlineComms},
    {32791, Document, ShowCommsStatus},
    {32799, Document, Always},
    {32800, Document, NotBatchNotRestricted},
    {32801, Frame, Always},
    {32802, Document, Setup},
    {32803, Frame, Setup},
    {32804, Frame, NotBatchDocument},
    {32805, Document, Setup},
    {32806, Document, Setup},
    {32807, Frame, SetupUpdate},
    {32808, Frame, SetupUpdate},
    {32811, Document, Always},
    {32812, Frame, NotBatchDocument},
    {32813, Document, DataSaveFileOpen},
    {32815, Document, DefaultKeyboard},
    {32816, Document, Table, 8},
    {32818, Document, PluListReport},
    {32819, Document, DefaultKeyboard},
    {32820, Document, DefaultKeyboard},
    {32828, Document, DataSaveFileOpen},
    {32829, Document, Always},
    {32830, Frame, Always},
    {32831, Frame, SetupUpdate},
    {32832, Frame, SetupUpdate},
    {32834, Frame, Always},
    {32836, Document, Always},
    {32837, Document, Always},
    {32838, Document, Always},
    {32839, Document, Always},
    {32840, Frame, NotBatchDocument},
    {32843, Document, Always},
    {32845, View, Handler},
    {32846, Frame, Setup},
    {32847, Frame, Setup},
    {32854, Document, Table, 37},
    {32855, Document, DefaultKeyboard},
    {32856, Document, Setup},
    {32857, Document, Setup},
    {32858, Document, Always},
    {32859, Frame, Always},
    {32860, Document, PluProdReport},
    {32861, Document, TextImport},
    {32862, Document, Always},
    {32863, Document, Always},
    {32864, Document, Always},
    {32865, Document, OnlineComms},
    {32866, Document, Always},
    {32867, View, Handler},
    {32868, View, Handler},
    {32869, Document, Always},
    {32870, Document, SetupNotBatch},
    {32871, Document, Setup},
    {32872, Document, Setup},
    {32873, Frame, ChangeDepartment},
    {32874, Document, Setup},
    {32875, Document, Setup},
    {32876, Document, Always},
    {32877, Document, TextImport},
    {32878, Document, Scheduler},
    {32879, Frame, NotRestricted},
    {32880, Document, NotBatch},
    {32881, Frame, LoadBatchFile},
    {32882, Document, Always},
    {32883, Document, Batch},
    {32884, Frame, Setup},
    {32885, Frame, Setup},
    {32886, Document, Always},
    {32887, Document, Always},
    {32888, Document, SetupNotBatch},
    {32889, Frame, Always},
    {32890, Document, Always},
    {32891, Frame, Always},
    {32892, Document, Always},
    {32893, Document, Always},
    {32894, Document, Always},
    {32895, Document, Always},
    {32897, Document, Always},
    {32898, Frame, Always},
    {32899, Document, OnlineComms},
    {32900, Frame, Always},
    {32901, Document, OnlineComms},
    {32902, Document, Always},
    {32903, Document, Always},
    {32904, Document, Always},
    {32905, Document, Always},
    {32906, Frame, Setup},
    {32907, Document, TextImport},
    {32908, Document, NotBatchNotRestricted},  // the user record keeps no sale restriction of its own
    {32909, Document, TextImport},
    {32910, Document, DatabaseImport},
    {32911, Document, Setup},
    {32913, Document, OnlineComms},
    {32914, Frame, Setup},
    {32915, Document, Always},
    {32916, Document, Always},
    {32917, Document, Always},
    {32918, Document, Always},
    {32919, Document, Always},
    {32920, Document, Always},
    {32921, Document, Table, 4},
    {32922, Document, Table, 8},
    {32923, Document, Always},
    {32925, Document, Always},
    {32926, Document, Always},
    {32927, Document, Always},
    {32928, Document, Always},
    {32929, Document, Always},
    {32930, Document, SetupDeptGroup},
    {32931, Document, PluProdReport},
    {32932, Frame, NotRestricted},
    {32933, Frame, NotRestricted},
    {32934, Frame, NotRestricted},
    {32935, Document, Always},
    {32943, Frame, Setup},
    {32951, View, Handler},
    {32952, Document, OnlineComms},
    {32956, Document, Setup},
    {32957, Document, Always},
    {32958, Document, Always},
    {32959, Document, Always},
    {32961, Document, Handler},
    {32963, Frame, Always},
    {32964, Document, Handler},
    {32965, Document, Table, 70},
    {32966, Document, Table, 4},
    {32968, Document, KeyboardPresets},
    {32969, Document, Always},
    {32970, Document, Always},
    {32971, Document, Always},
    {32972, Document, Always},
    {32973, Document, Always},
    {32974, Document, Always},
    {32975, Document, Always},
    {32976, Document, Always},
    {32977, Document, Always},
    {32978, Document, Always},
    {32980, Frame, Setup},
    {32986, Document, Always},
    {32987, Document, Always},
    {32988, Document, Always},
    {32989, Document, Always},
    {32990, Document, NotRestricted},
    {32991, Document, Always},
    {32993, Document, Always},
    {32994, Document, Handler},
    {32995, Frame, Always},
    {32996, Frame, Always},
    {32997, Document, DefaultKeyboard},
    {32998, Document, Always},
    {32999, Document, OnlineComms},
    {57601, Frame, Always},
    {57606, Framework, Always},
    {57634, Framework, Handler},
    {57635, Framework, Handler},
    {57637, Framework, Handler},
    {57649, Framework, Handler},
    {57650, Framework, Handler},
    {57651, Framework, Handler},
    {57664, Framework, Always},
    {57665, Framework, Always},
    {57666, Framework, Always},
    {57668, Framework, Always},
    {59392, Framework, Handler},
    {59393, Framework, Handler},
};
// FindCommand searches the numbers in order.
static_assert(std::ranges::adjacent_find(kCommands, std::ranges::greater_equal{}, &CommandDef::command) ==
                  std::end(kCommands),
              "the commands are kept by number, each once");

// A plain command item: windowOwn is false, so the number means whatever kCommands lists for it.
// The label is copied into the node's std::string.
MenuNode Item(std::uint32_t command, const char* label)
{
    return {MenuNode::Kind::Command, command, label, false, {}};
}

// An item whose number means the window's own command here.
MenuNode Own(std::uint32_t command, const char* label)
{
    // Sets windowOwn so the item is never judged by its kCommands entry. Several windows reuse
    // numbers that kCommands gives another meaning. For example, 32859 is a Frame entry there but
    // is the PLU editor's "Next Line Font".
    return {MenuNode::Kind::Command, command, label, true, {}};
}

// Separators carry command 0, which no entry uses, so a search by number (such as the erase_if in
// BuildPluEditorBar) never removes one.
MenuNode Separator() { return {MenuNode::Kind::Separator, 0, {}, false, {}}; }

// One placeholder for the whole run of recent-file commands. It holds kFirstRecentFileCommand
// (57616), and the others follow that number.
MenuNode RecentFiles() { return {MenuNode::Kind::RecentFiles, kFirstRecentFileCommand, {}, false, {}}; }

// A placeholder for the list of open child windows. It has no number or label of its own.
MenuNode ChildWindows() { return {MenuNode::Kind::ChildWindows, 0, {}, false, {}}; }

// The items are taken by value and moved into the node, so the caller's temporary list is not
// copied again.
MenuNode Popup(const char* label, std::vector<MenuNode> items)
{
    return {MenuNode::Kind::Popup, 0, label, false, std::move(items)};
}

// The root of every bar is an unlabelled popup whose children are the top-level menus.
// ForEachMenuItem visits those children but never the root itself.
MenuNode Bar(std::vector<MenuNode> popups) { return Popup("", std::move(popups)); }

// Builds a File menu. The caller's items come first, then a fixed tail: separator, recent files,
// separator, Exit (57665). Every bar except the scheduler's, PLU editor's, report's and keyboard's
// gets its File menu this way.
MenuNode ExitItems(std::vector<MenuNode> items)
{
    // The separators frame the recent-files run so it stands apart from both the caller's items
    // and Exit.
    items.push_back(Separator());
    items.push_back(RecentFiles());
    items.push_back(Separator());
    items.push_back(Item(57665, "E&xit"));
    return Popup("&File", std::move(items));
}

MenuNode HelpMenu()
{
    // Shared by all six bars. 57666 here is also the F1 key in kSharedAccelerators.
    return Popup("&Help", {Item(57666, "&Index"), Item(57668, "&Using Help"), Separator(),
                           Item(57664, "&About Varnel...")});
}

MenuNode WindowMenu()
{
    // ChildWindows comes last, so the list of open windows follows Cascade, Tile and Arrange
    // Icons.
    return Popup("&Window",
                 {Item(57650, "&Cascade"), Item(57651, "&Tile"), Item(57649, "&Arrange Icons"), ChildWindows()});
}

// `clipboardItem` is Own for a window whose clipboard commands act on its own contents.
MenuNode EditMenu(std::vector<MenuNode> extra, MenuNode (*clipboardItem)(std::uint32_t, const char*) = Item)
{
    // Cut, Copy and Paste always come first in this order. Their numbers match Ctrl+X, Ctrl+C and
    // Ctrl+V in kSharedAccelerators.
    std::vector<MenuNode> items{clipboardItem(57635, "Cu&t"), clipboardItem(57634, "&Copy"),
                                clipboardItem(57637, "&Paste")};
    // Extra items follow the clipboard trio in the order given. Callers begin them with a
    // Separator.
    for (MenuNode& item : extra) items.push_back(std::move(item));
    return Popup("&Edit", std::move(items));
}

// Shared by the main Scales menu and the PLU editor's. Only the store-name label for 32789 differs
// between them, so it is a parameter. The editor later removes two of these items by number.
std::vector<MenuNode> ScalesItems(const char* storeNameLabel)
{
    // Two separators split messages, presets and names, and comms actions. Removing items by
    // number never removes a separator.
    return {Item(32785, "&Campaigns"),
            Item(32786, "&Advertising Messages"),
            Item(32787, "&Extra Messages"),
            Item(32965, "&Lot Messages"),
            Item(32816, "Cou&pon Messages"),
            Item(32854, "Pop &Messages"),
            Separator(),
            Item(32788, "&Keyboard Presets"),
            Item(32870, "&Operators"),
            Item(32789, storeNameLabel),
            Item(32986, "&Store Name (VM, 5400-series)"),
            Separator(),
            Item(32790, "&Date and Time"),
            Item(32800, "&Batch Label Printing")};
}

MenuNode MainScalesMenu()
{
    // Starts from the shared list with the TR-5300/LumenXT store-name label, then appends the main
    // window's extra tables after a separator.
    std::vector<MenuNode> items = ScalesItems("&Store Name (TR-5300/LumenXT)");
    items.push_back(Separator());
    // Each pair becomes an Item in the listed order. Writing them as number/label pairs keeps this
    // long run compact.
    for (const auto& [command, label] : std::initializer_list<std::pair<std::uint32_t, const char*>>{
             {32887, "&Comments"},
             {32886, "&Free Messages"},
             {32890, "Free Message &Names"},
             {32904, "Ingredients"},
             {32892, "&Country of Origin"},
             {32893, "Storage &Temperature"},
             {32894, "Storage &Instructions"},
             {32905, "&Store Settings"},
             {32895, "Department"},
             {32897, "Group"},
             {32902, "PZ4/Tarn4/VM-8100b/QF Presets"},
             {32903, "Index Presets"},
             {32929, "Tray Settings"},
             {32969, "VM-8100b/QF Images"}})
        items.push_back(Item(command, label));
    return Popup("&Scales", std::move(items));
}

MenuNode ReportsMenu()
{
    // The nested "RUX/VM/QF" popup is also walked by ForEachMenuItem, because the walk recurses
    // into every Popup node.
    return Popup("&Reports",
                 {Item(32860, "&PLU Production"),
                  Item(32931, "&Dept && Group Production"),
                  Item(32862, "&Daily Totals"),
                  Item(32863, "&Weekly Totals"),
                  Item(32864, "&Operator Totals"),
                  Item(32843, "&Operator Totals (Overrides)"),
                  Item(32869, "&Hourly Totals"),
                  Separator(),
                  Item(32915, "&Rewrap Totals"),
                  Item(32916, "Rewrap Daily Totals"),
                  Item(32917, "Rewrap Weekly Totals"),
                  Separator(),
                  Item(32918, "&Next Day Totals"),
                  Item(32919, "Next Day Daily Totals"),
                  Item(32920, "Next Day Weekly Totals"),
                  Separator(),
                  Item(32987, "Batch Production Totals"),
                  Item(32988, "Batch Prod. Daily Totals"),
                  Item(32989, "Batch Prod. Weekly Totals"),
                  Separator(),
                  Item(32991, "Scale Totals"),
                  Item(32998, "Meat Cut Test Report"),
                  Separator(),
                  Item(32818, "PLU &List"),
                  Item(32921, "&Extra Messages"),
                  Item(32966, "Lot Messages"),
                  Item(32777, "&Extra Messages #2"),
                  Item(32778, "&Extra Messages #3"),
                  Item(32922, "&Coupons"),
                  Item(32978, "Departments"),
                  Item(32923, "Groups"),
                  Popup("RUX/VM/QF",
                        {Item(32972, "Free Messages #1"), Item(32973, "Free Messages #2"),
                         Item(32974, "Free Messages #3"), Item(32975, "Free Messages #4"),
                         Item(32976, "Free Messages #5"), Item(32971, "Ingredients"),
                         Item(32925, "Storage Instructions"), Item(32935, "Storage Temp. Messages"),
                         Item(32970, "RUX Origin Message"), Item(32977, "RUX Comment"),
                         Item(32994, "VM-8100b/QF Images")})});
}

MenuNode ToolsMenu()
{
    // Two nested popups, "Send To Orlan" and "View Log". Their items are plain Items, so each is
    // judged by its kCommands entry (for example 32964 is Document, Handler).
    return Popup("&Tools",
                 {Item(32861, "Import &Host Data"),
                  Item(32907, "Import RRPs"),
                  Item(32909, "Import Current Prices"),
                  Separator(),
                  Item(32876, "&Export to Text File..."),
                  Item(32877, "&Import from Text File..."),
                  Item(32910, "Import from &Database..."),
                  Separator(),
                  Popup("Send To Orlan", {Item(32993, "All PLUs"), Item(32964, "Recent Changes Only")}),
                  Item(32866, "Convert Data (Fonts&&Ingredients)"),
                  Separator(),
                  Item(32880, "&Start Batch Mode..."),
                  Item(32883, "End &Batch Mode..."),
                  Item(32881, "&Load Batch File..."),
                  Separator(),
                  Item(32908, "Sale &Wizard..."),
                  Item(32878, "S&cheduler"),
                  Item(32961, "Update Scale Status Log"),
                  Separator(),
                  Popup("View Log", {Item(32933, "&All"), Item(32932, "Todays &Price Changes"),
                                     Item(32934, "Today's &Data Import"), Item(32879, "&Customize...")})});
}

// The production loads and deletions; the main menu also loads the meat test.
std::vector<MenuNode> CommsLoadItems(bool meatTest)
{
    // Starts with kLoadProductionLabel, the header constant paired with message 18096, rather than
    // a literal label.
    std::vector<MenuNode> items{Item(32865, kLoadProductionLabel)};
    // Only the main Comms menu asks for this item; the PLU editor passes false.
    if (meatTest) items.push_back(Item(32999, "Load and Delete Meat Test from Scales"));
    // These three follow in a fixed order whether or not the meat test was added.
    items.push_back(Item(32901, "Load and Delete Pr&oduction Data from Scales (All Depts)"));
    items.push_back(Item(32899, "&Delete Production Data on Scales"));
    items.push_back(Item(32913, "D&elete Production Totals on PC"));
    return items;
}

MenuNode MainCommsMenu()
{
    // The comms status, transmit/receive and serial-comms popups come first. The load/delete block
    // and the adjust items are appended below in order.
    std::vector<MenuNode> items{
        Item(32791, "&Show Comms Status"),
        Item(32952, "&Transmit/Receive Scale Data..."),
        Separator(),
        Popup("Serial Comms (TR-5300 Data Save)", {Item(32837, "&Send (Data Save)"), Item(32799, "&Receive (Data Save)")}),
        Item(32891, "Serial Comms (PZ-6602)"),
        Popup("Serial Comms (Lumen/LumenXT)",
              {Item(32958, "&Receive (LumenXT/TR-5400)"), Item(32829, "Send (LumenXT/TR-5400)"),
               Item(32957, "&Receive (Lumen)"), Item(32959, "Send (Lumen)")}),
        Separator()};
    // The returned temporary's items are moved into this menu. The loop's lvalue references keep
    // that temporary alive for the loop.
    for (MenuNode& item : CommsLoadItems(true)) items.push_back(std::move(item));
    items.push_back(Separator());
    // The four adjust items close the Comms menu, after a separator. Only the main bar has them.
    items.push_back(Item(32926, "&Adjust PLU Production Data"));
    items.push_back(Item(32927, "Adjust &Rewrap Production Data"));
    items.push_back(Item(32928, "Adjust &Next Day Production Data"));
    items.push_back(Item(32990, "Adjust &Batch Production Data"));
    return Popup("&Comms", std::move(items));
}

MenuNode SetupMenu()
{
    // Holds two nested popups, Fields and Default Keyboards. The Default Keyboard numbers (32815,
    // 32855, 32997, 32819, 32820) use the DefaultKeyboard rule in kCommands.
    return Popup("&Setup",
                 {Item(32802, "&Options"),
                  Item(32859, "Database Access"),
                  Separator(),
                  Item(32805, "&Comms (On-Line)"),
                  Item(32806, "Co&mms (Data Save)"),
                  Item(32956, "Comms (&Lumen - RS232C)"),
                  Separator(),
                  Item(32930, "Department Codes"),
                  Item(32871, "&Users"),
                  Item(32856, "User Profiles"),
                  Item(32872, "&Departments"),
                  Item(32888, "Price &Zones"),
                  Item(32846, "PLU &Range Profile"),
                  Separator(),
                  Item(32874, "Text File &Import"),
                  Item(32875, "Text File &Export"),
                  Item(32911, "Data&base Import"),
                  Item(32906, "Host Interface"),
                  Item(32963, "e-Mail Settings"),
                  Separator(),
                  Item(32857, "Default Fonts"),
                  Popup("&Fields",
                        {Item(32803, "&PLU Fields"), Item(32980, "PLU Fields (Page 1)"),
                         Item(32884, "&PLU Fields (RUX/PZ4/Tarn4)"), Item(32943, "PLU Fields (Page 2)"),
                         Item(32885, "&Price Fields (RUX/PZ4/Tarn4)"), Item(32914, "&Nutrition Fields"),
                         Item(32783, "&Prod. Report Fields")}),
                  Popup("Default Keyboards...",
                        {Item(32815, "Default Keyboard - &LumenXT"), Item(32855, "Default Keyboard - TR-&5400"),
                         Item(32997, "Default Keyboard - &KB-7100"), Item(32819, "Default Keyboard - TR-&5300"),
                         Item(32820, "Default Keyboard - TR-&5200")}),
                  Separator(),
                  Item(32831, "&Save General Setup"),
                  Item(32832, "&Load General Setup"),
                  Item(32807, "Sa&ve Site Setup"),
                  Item(32808, "Lo&ad Site Setup"),
                  Separator(),
                  Item(32847, "Output Setup List")});
}

// The bar shown with no document open: File, a two-item Setup menu and Help. It has no Edit,
// Window or other menus.
MenuNode BuildNoDocumentBar()
{
    // Both File and this Setup menu reuse numbers from the full bar (for example 32859 and 32872),
    // so those items share their kCommands rules.
    return Bar({ExitItems({Item(32898, "&New"), Item(32889, "&Open"), Item(32840, "&New Database"),
                           Item(32900, "Open De&partment"), Item(57601, "Open &Database"),
                           Item(32830, "&Open (Data Save)"), Separator(), Item(57606, "P&rint Setup...")}),
                Popup("&Setup", {Item(32859, "Database Access"), Item(32872, "&Departments")}), HelpMenu()});
}

// The full main-window bar. MenuBarOf also returns it for any window value it does not name.
MenuNode BuildPluListBar()
{
    // The Edit menu's extras add the tool bar (59392) and status bar (59393) items after a
    // separator. Their clipboard items use the default Item.
    return Bar({ExitItems({Item(32840, "&New Database"), Item(32804, "&Change Database"),
                           Item(32873, "Change &Department"), Item(32882, "Com&pact Database"),
                           Item(32811, "Save &As"), Separator(), Item(32812, "&Open (Data Save)"),
                           Item(32813, "&Save (Data Save)"), Item(32828, "Sa&ve As (Data Save)"), Separator(),
                           Item(32838, "&Import QD47FD"), Item(32839, "&Export QD47FD"), Separator(),
                           Item(57606, "P&rint Setup...")}),
                EditMenu({Separator(), Item(59392, "&Tool Bar"), Item(59393, "&Status Bar")}),
                Popup("&PLU", {Item(32773, "&New Plu"), Item(32779, "&Edit PLU"), Item(32780, "&Delete PLUs"),
                               Separator(), Item(32781, "&Price Changes"), Item(32782, "&Markdown Price Changes"),
                               Separator(), Item(3001, "&Nutrition"), Item(32845, "Dele&te Nutrition"),
                               Item(32867, "Ingredients"), Item(32868, "Delete Ingredients"), Separator(),
                               Item(32951, "Mark Active?")}),
                MainScalesMenu(), ReportsMenu(), ToolsMenu(), MainCommsMenu(), SetupMenu(), WindowMenu(),
                HelpMenu()});
}

MenuNode BuildSchedulerBar()
{
    // File is built directly, not through ExitItems, so this bar has no recent-files entry. The
    // Schedule items are Own because 32884 to 32887 are Frame or Document entries in kCommands.
    return Bar({Popup("&File", {Item(32898, "&New"), Item(32889, "&Open"), Item(32996, "&Save"),
                                Item(32995, "Save &As"), Separator(), Item(32832, "&Load General Setup"),
                                Item(32808, "Lo&ad Site Setup"), Separator(), Item(57665, "E&xit")}),
                Popup("&Schedule", {Own(32887, "S&tart/Stop Scheduler"), Separator(), Own(32884, "&Add"),
                                    Own(32885, "&Edit"), Own(32886, "&Delete")}),
                HelpMenu()});
}

// The PLU editor bar mixes its own commands (Save 32824, Close 32825, PLU navigation) with Items
// shared with the main window.
MenuNode BuildPluEditorBar()
{
    // The editor's Comms menu keeps only status, transmit/receive and the load block. There are no
    // serial-comms popups or adjust items.
    std::vector<MenuNode> comms{Item(32791, "&Show Comms Status"), Item(32952, "&Transmit/Receive Scale Data..."),
                                Separator()};
    // false leaves out the meat-test load, so four load/delete items follow the separator.
    for (MenuNode& item : CommsLoadItems(false)) comms.push_back(std::move(item));
    // Starts from the shared Scales list with the "Store Name/Address" label. The next statement
    // then removes lot messages (32965) and the VM store name (32986).
    std::vector<MenuNode> scales = ScalesItems("&Store Name/Address");
    // The PLU editor's Scales menu has no lot messages and no store settings.
    std::erase_if(scales, [](const MenuNode& item) { return item.command == 32965 || item.command == 32986; });
    // Ctrl+S, Ctrl+L, Ctrl+A, Ctrl+N, Ctrl+P and Ctrl+F in kPluEditorAccelerators reach the Own
    // numbers used here. For example, Ctrl+F gives 32859, "Next Line Font".
    return Bar({Popup("&File", {Own(32824, "&Save"), Own(32825, "&Close"), Separator(), Item(57665, "E&xit")}),
                EditMenu({Separator(), Own(32859, "Next &Line Font")}, Own),
                Popup("&PLU", {Own(32849, "&New PLU"), Own(32826, "&Next PLU"), Own(32827, "P&revious PLU")}),
                Popup("&Scales", std::move(scales)), Popup("&Comms", std::move(comms)), WindowMenu(), HelpMenu()});
}

// The report window's own commands: its print view pages, narrows, shows, sorts, prints and exports
// the report.
MenuNode BuildReportBar()
{
    // Print Setup (57606) stays a plain Item, so it keeps its Framework entry. Print (57607),
    // Preview and Export are Own. Ctrl+P, Ctrl+N, Ctrl+B, Ctrl+F and Ctrl+T in kFrameAccelerators
    // map to Print and to the View items here.
    return Bar({Popup("&File", {Own(57607, "&Print..."), Own(57609, "Print Pre&view"), Item(57606, "P&rint Setup..."),
                                Separator(), Own(57608, "&Export to File..."), Separator(), Item(57665, "E&xit")}),
                Popup("&View", {Own(32821, "&Next Page"), Own(32823, "&Previous Page"), Separator(),
                                Own(32819, "&From..."), Own(32820, "&To..."), Separator(),
                                Own(32851, "Show &1st Line Only"), Own(32852, "Show &Full Description"),
                                Own(32923, "Show &Extra Message"), Own(32771, "Show &Coupon"),
                                Own(32924, "Show &Nutrition"),
                                Own(32967, "Show Price Zone Data"), Separator(),
                                Own(32953, "Show &Active PLUs Only"), Own(32954, "Show &Inactive PLUs Only"),
                                Own(32955, "Show &Both Active && Inactive PLUs"), Separator(),
                                Own(33000, "Sort by Record Number"), Own(33001, "Sort Alphabetically")}),
                WindowMenu(), HelpMenu()});
}

// The layout editor's own commands: its keyboard, its keys, what it shows and how large, the sheet on
// paper and the keyboard in and out of files.
MenuNode BuildKeyboardBar()
{
    // Own(32821) here is Delete Keyboard. The same number is the report's Next Page and the frame
    // table's Ctrl+N, which is why AcceleratorsFor gives this window only the print key from that
    // table.
    return Bar({Popup("&File", {Own(32945, "&Save"), Own(32946, "C&lear Changes"), Own(32821, "Delete Keyboard"),
                                Separator(), Own(32810, "Cop&y Keyboard from..."),
                                Own(32809, "&Import Keyboard Template"), Own(57608, "&Export to VRN 4.x..."),
                                Separator(), Own(57607, "&Print..."), Own(57609, "Print Pre&view"),
                                Item(57606, "P&rint Setup..."), Separator(), Own(32950, "&Close"),
                                Item(57665, "E&xit")}),
                EditMenu({Separator(), Own(32936, "&Edit Key..."), Own(32992, "&Set Default..."),
                          Own(32944, "&Delete Key")},
                         Own),
                Popup("&View", {Own(32947, "&Upper Keys"), Own(32948, "&Lower Keys"), Own(32949, "&Keysheet Template"),
                                Separator(),
                                Popup("&Zoom", {Own(32937, "60%"), Own(32938, "75%"), Own(32939, "100%"),
                                                Own(32940, "125%"), Own(32941, "150%"), Separator(),
                                                Own(32942, "&Custom...")})}),
                WindowMenu(), HelpMenu()});
}

// Both tables' keys: the clipboard, help, the panes and the settings password.
constexpr Accelerator kSharedAccelerators[] = {
    {"Ctrl+C", 57634},   {"Ctrl+Ins", 57634}, {"Ctrl+V", 57637},   {"Shift+Ins", 57637}, {"Ctrl+X", 57635},
    {"Shift+Del", 57635}, {"F1", 57666},      {"F6", 57680},       {"Shift+F6", 57681},  {"Ctrl+Alt+P", 32801},
};

// A separate constant because two lists use it: it heads kFrameAccelerators and is the one frame
// key the keyboard window gets.
constexpr Accelerator kPrintAccelerator{"Ctrl+P", 57607};

// The report window's keys.
constexpr Accelerator kFrameAccelerators[] = {
    kPrintAccelerator, {"Ctrl+B", 32823}, {"Ctrl+F", 32819}, {"Ctrl+N", 32821}, {"Ctrl+T", 32820},
};

// The PLU editor's own keys. Each number matches an Own item in BuildPluEditorBar. Ctrl+F and
// Ctrl+P mean different commands here than in kFrameAccelerators.
constexpr Accelerator kPluEditorAccelerators[] = {
    {"Ctrl+A", 32849}, {"Ctrl+F", 32859}, {"Ctrl+L", 32825}, {"Ctrl+N", 32826}, {"Ctrl+P", 32827}, {"Ctrl+S", 32824},
};

}  // namespace

// Returns null for numbers with no entry, including every Own-only number such as 32824.
const CommandDef* FindCommand(std::uint32_t command)
{
    // Binary search by the command projection. It is correct only because the static_assert keeps
    // kCommands strictly increasing. For example, 32796 lands on 32799 and fails the equality
    // test.
    const auto found = std::ranges::lower_bound(kCommands, command, {}, &CommandDef::command);
    // Both checks are needed. A number above 59393 yields end(), and a gap yields the next larger
    // entry.
    return found != std::end(kCommands) && found->command == command ? &*found : nullptr;
}

// A depth-first walk in menu order: each child is visited, then a popup's children before its next
// sibling. Separators and placeholders are visited too; the root is not.
void ForEachMenuItem(const MenuNode& menu, const std::function<void(const MenuNode&)>& visit)
{
    for (const MenuNode& item : menu.children) {
        visit(item);
        // Only Popup nodes are recursed into; other kinds have no children.
        if (item.kind == MenuNode::Kind::Popup) ForEachMenuItem(item, visit);
    }
}

// The returned reference stays valid for the rest of the program, because the bars are
// function-local statics.
const MenuNode& MenuBarOf(MenuWindow window)
{
    // The first call builds all six bars whatever window it asks for. C++ guarantees each static
    // is initialised only once, even across threads.
    static const MenuNode noDocument = BuildNoDocumentBar();
    static const MenuNode pluList = BuildPluListBar();
    static const MenuNode scheduler = BuildSchedulerBar();
    static const MenuNode pluEditor = BuildPluEditorBar();
    static const MenuNode report = BuildReportBar();
    static const MenuNode keyboard = BuildKeyboardBar();
    switch (window) {
    case MenuWindow::NoDocument: return noDocument;
    case MenuWindow::Scheduler: return scheduler;
    case MenuWindow::PluEditor: return pluEditor;
    case MenuWindow::Report: return report;
    case MenuWindow::Keyboard: return keyboard;
    // Every other value, including the PLU list window, gets the full main bar.
    default: return pluList;
    }
}

// Picks a window's keys. For example, in the PLU editor Ctrl+P gives 32827 (Previous PLU), in a
// report it gives 57607 (Print), and in the PLU list it does nothing.
std::vector<Accelerator> AcceleratorsFor(MenuWindow window)
{
    // The PLU editor and report windows take their whole resource table, with the shared keys
    // first.
    if (window == MenuWindow::PluEditor) return AcceleratorTable(156);
    if (window == MenuWindow::Report) return AcceleratorTable(128);
    // Every other window starts with the ten shared keys only, so the report keys (such as Ctrl+F
    // to 32819) cannot reach the main window's same-numbered commands.
    std::vector<Accelerator> keys(std::begin(kSharedAccelerators), std::end(kSharedAccelerators));
    // The layout editor prints with the report window's key; that table's other keys are the report's
    // (Ctrl+N there would delete the keyboard).
    if (window == MenuWindow::Keyboard) keys.push_back(kPrintAccelerator);
    // No document, scheduler and PLU list windows end here with just the shared keys.
    return keys;
}

// Resource 128 gives 10 shared plus 5 frame keys (15); 156 gives 10 plus 6 editor keys (16). Any
// other number yields an empty list.
std::vector<Accelerator> AcceleratorTable(int resource)
{
    // A span lets one insert handle either array without copying it first.
    std::span<const Accelerator> own;
    if (resource == 128) own = kFrameAccelerators;
    else if (resource == 156) own = kPluEditorAccelerators;
    else return {};
    // The shared keys come first, and the table's own keys are appended after them.
    std::vector<Accelerator> table(std::begin(kSharedAccelerators), std::end(kSharedAccelerators));
    table.insert(table.end(), own.begin(), own.end());
    return table;
}

}  // namespace varnel
