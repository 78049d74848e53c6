/*
 * Works out which menu commands the current state hides, then removes them from the window's menu
 * bar. Pruning reads a MenuState and its user's rights through nine sections that Run calls in
 * turn. Each section only adds command numbers to one set, so a command dropped by any section
 * stays dropped and the order of the sections does not change the result. PruneMenu then walks a
 * menu tree against that set, keeping separators and window-owned items, removing popups that end
 * up empty and tidying the separators. MenuBarFor chains the two for the state's window and adds
 * the first recent-file command to the set when needed.
 */
#include "app/MenuPruning.h"

#include "platform/Messages.h"

#include <initializer_list>

namespace varnel {
namespace {

// Holds references to the state and its user, so it must not outlive the state; Run moves its set
// out, so each object is run once.
class Pruning {
public:
    explicit Pruning(const MenuState& state) : m_state(state), m_user(state.user) {}

    // Sections only insert: for example, coupon commands 32816 and 32817 survive RecordKinds when
    // table 8 is viewable and the coupons flag is on, yet RetailerFormats still drops them under
    // Australian/New Zealand nutrition.
    std::set<std::uint32_t> Run()
    {
        DataBaseItems();
        CommsItems();
        RecordKinds();
        FieldSets();
        Production();
        Nutrition();
        RetailerFormats();
        PluCommands();
        Tools();
        return std::move(m_pruned);
    }

private:
    void Drop(std::initializer_list<std::uint32_t> commands) { m_pruned.insert(commands); }
    void DropIf(bool condition, std::initializer_list<std::uint32_t> commands)
    {
        if (condition) Drop(commands);
    }
    bool Flag(std::size_t flag) const { return m_state.flags[flag]; }
    bool View(std::size_t table) const { return m_user.HasTableAccess(table, AccessView); }
    // A record kind's commands stay with view on its table and its flag on.
    void Kind(std::size_t table, std::size_t flag, std::initializer_list<std::uint32_t> commands)
    {
        DropIf(!View(table) || !Flag(flag), commands);
    }

    void DataBaseItems()
    {
        const bool departments = m_state.departmentsExist;
        const bool canChange = m_user.CanChangeDatabase();
        const bool hideDataSave = m_state.switches.hideDataSave;
        // Command 32859 is dropped in every state.
        Drop({32859});
        DropIf(!departments || !canChange, {32873, 32900});
        DropIf(!departments, {32901});
        // With departments present these four always go; without them they stay only for a user
        // who may change the database, the opposite of 32873 and 32900.
        DropIf(departments || !canChange, {32840, 32804, 57601, 32811});
        // Scheduler mode drops 32840, 57601, 32900 and 32812 whatever the department checks above
        // decided; the other mode drops 32898 and 32889 instead.
        if (m_state.schedulerMode)
            Drop({32840, 57601, 32900, 32812});
        else
            Drop({32898, 32889});
        // Either lacking database-change rights or hiding data save is enough to drop these.
        DropIf(!canChange || hideDataSave, {32812, 32813, 32828, 32830});
        DropIf(!m_user.AllowPz6602Comms() || hideDataSave, {32891});
        DropIf(!m_user.AllowQd47ImportExport(), {32838, 32839});
    }

    void CommsItems()
    {
        const bool usa = m_state.market == MarketUsa;
        const bool statusLog = m_state.switches.scaleStatusLog;
        // In the USA market both comms pairs go whatever the user's rights.
        DropIf(usa || !m_user.AllowLumenComms(), {32957, 32959});
        DropIf(usa || !m_user.AllowTr5400SerialComms(), {32958, 32829});
        DropIf(m_state.switches.hideDataSave, {32799, 32837, 32806});
        DropIf(!statusLog, {32961});
        // 32963 needs both the China market and the status log, so it always goes when 32961 does.
        DropIf(m_state.market != MarketChina || !statusLog, {32963});
    }

    void RecordKinds()
    {
        using namespace MenuFlag;
        Kind(53, kTrays, {32929});
        // 32887 and 32977 also go while lot messages are on, and 32965/32966 need that flag, so
        // the two pairs never show together.
        DropIf(!View(70) || !Flag(kComments) || Flag(kLotMessages), {32887, 32977});
        // With view and the flag on, exactly one of the pair stays: family 11 drops 32905 and
        // keeps 32986, and family 9 drops 32986 and keeps 32905. Otherwise both go.
        if (View(71) && Flag(kStoreSettings)) {
            const bool ownSettingsFamily = m_state.defaultFamily >= 10 && m_state.defaultFamily <= 12;
            Drop({ownSettingsFamily ? 32905u : 32986u});
        } else {
            Drop({32905, 32986});
        }
        // The shared pair stays if any one of tables 72 to 76 is viewable.
        const bool anyFreeMessages = View(72) || View(73) || View(74) || View(75) || View(76);
        DropIf(!anyFreeMessages || !Flag(kFreeMessages), {32886, 32890});
        // Each table has its own command: i = 2 checks table 74 and drops 32974.
        for (std::uint32_t i = 0; i < 5; ++i) DropIf(!View(72 + i) || !Flag(kFreeMessages), {32972 + i});
        Kind(78, kComments, {32904, 32971});
        Kind(79, kComments, {32892, 32970});
        Kind(80, kComments, {32893, 32935});
        Kind(81, kComments, {32894, 32925});
        Kind(82, kDeptsAndGroups, {32895, 32978});
        Kind(83, kDeptsAndGroups, {32897, 32923});
        Kind(85, kFreeMessages, {32902});
        Kind(86, kComments, {32903});
        Kind(69, kImageKeys, {32969, 32994});
        Kind(10, kCampaigns, {32785});
        Kind(3, kAdvertising, {32786});
        // Table 4 backs four command groups, each behind its own flag, so view on table 4 alone
        // shows none of them.
        Kind(4, kExtraMessages, {32787});
        Kind(4, kExtraMessageReports, {32797, 32921});
        Kind(4, kExtraMessages2, {32772, 32777});
        Kind(4, kExtraMessages3, {32801, 32778});
        Kind(8, kCoupons, {32816, 32817, 32922});
        Kind(70, kLotMessages, {32965, 32966});
        Kind(12, kKeyboardPresets, {32788, 32798});
        Kind(37, kPopMessages, {32854});
        Kind(7, kStoreNames, {32789});
        // These two depend on flags only, with no table check.
        DropIf(!Flag(kDateAndTime), {32790});
        DropIf(!Flag(kBatchLabels), {32800});
    }

    void FieldSets()
    {
        // Mixes 0 to 4 each drop a fixed set; any other value drops nothing here.
        switch (m_state.scaleMix) {
        case 0: Drop({32884, 32885, 32980, 32943}); break;
        case 1: Drop({32803, 32884, 32885}); break;
        case 2: Drop({32980, 32943, 32803}); break;
        case 3: Drop({32980, 32943, 32885}); break;
        case 4: Drop({32980, 32943}); break;
        default: break;
        }
    }

    void Production()
    {
        using namespace MenuFlag;
        const CUserSetupList& user = m_user;
        DropIf(!user.AllowPluProdReport(), {32860, 32931});
        // 32931 needs both the PLU production report right and this flag; failing either drops it.
        DropIf(!Flag(kDeptGroupProduction), {32931});
        DropIf(!user.AllowPluListReport(), {32818});
        DropIf(!user.AllowPluDailyReport(), {32862, 32863, 32869});
        DropIf(!user.AllowReadProdFromScales(), {32865, 32899, 32913, 32926, 32927, 32928});
        // Restricted access drops these even when the user may read production from scales.
        DropIf(user.IsRestrictedAccess(), {32899, 32913, 32926, 32927, 32928, 32990});
        DropIf(!m_state.headOffice, {32967});
        const bool operatorReport = user.AllowOperatorReport();
        DropIf(!operatorReport || !Flag(kOperatorTotals), {32864});
        DropIf(!operatorReport || !Flag(kOperatorOverrides), {32843});
        DropIf(!user.AllowRewrapReport() || !Flag(kRewrap), {32915, 32916, 32917, 32927});
        DropIf(!user.AllowNextDayReport() || !Flag(kNextDay), {32918, 32919, 32920, 32928});
        DropIf(!user.AllowBatchProdReport() || !Flag(kBatchProduction), {32987, 32988, 32989, 32990});
        DropIf(!Flag(kMeatTest), {32998, 32999});
        DropIf(!user.AllowAdjustProdTotals(), {32926});
        // 32869 needs the hourly flag as well as the daily report right.
        DropIf(!Flag(kHourly), {32869});
    }

    void Nutrition()
    {
        using namespace MenuFlag;
        const bool second = Flag(kSecondNutrition);
        // With neither nutrition flag all four go, including 3001, which no other case drops.
        if (!Flag(kStandardNutrition) && !second) {
            Drop({3001, 32845, 32924, 32914});
            return;
        }
        // 32845 also needs delete rights on table 9.
        DropIf(!m_user.HasTableAccess(9, AccessDelete), {32845});
        DropIf(!second, {32924, 32914});
    }

    void RetailerFormats()
    {
        const MenuSwitches& on = m_state.switches;
        if (m_state.ausNzNutrition) {
            DropIf(!on.otherMakerSends, {32993, 32964});
            Drop({32816, 32817, 32910, 32911, 32872, 32888});
            if (!on.kauriAucklandHost) {
                Drop({32907});
                // Without the Kauri host, 32866 goes when the Totara host is on or the user may
                // not update the setup; the conversion check after this drops it in any case when
                // conversion is off.
                DropIf(on.totaraHost || !m_user.HasTableAccess(kSetupTable, AccessUpdate), {32866});
            }
            DropIf(!on.conversion, {32866});
            // With neither host switch on, all three go.
            DropIf(!on.kauriAucklandHost && !on.totaraHost, {32861, 32909, 32907});
        } else {
            Drop({32993, 32964});
            // Neither host drops 32861, 32909 and 32907; Totara only, or both hosts, drops 32909
            // and 32907; Kauri only drops none of them.
            if (!on.kauriAucklandHost)
                Drop(on.totaraHost ? std::initializer_list<std::uint32_t>{32909, 32907}
                                   : std::initializer_list<std::uint32_t>{32861, 32909, 32907});
            else if (on.totaraHost)
                Drop({32909, 32907});
            Drop({32867, 32868, 32866});
        }
        DropIf(m_state.market != MarketNewZealand, {32906});
    }

    void PluCommands()
    {
        using namespace MenuFlag;
        const bool updatePlus = m_user.HasTableAccess(kPluTable, AccessUpdate);
        DropIf(!m_user.HasTableAccess(kPriceChangeTable, AccessUpdate), {32781, 32782});
        // Without view these go whatever the update rights; with view, 32773 and 32784 still need
        // update rights and 32780 needs delete rights.
        if (!View(kPluTable)) {
            Drop({32773, 32779, 32784});
        } else {
            DropIf(!m_user.HasTableAccess(kPluTable, AccessDelete) || m_state.switches.withholdPluDeletion, {32780});
            DropIf(!updatePlus, {32773, 32784});
        }
        const bool activeFunction = m_state.switches.pluActiveInactive;
        DropIf(!activeFunction || !updatePlus, {32951});
        DropIf(!activeFunction, {32953, 32954, 32955});
        // 32784 also needs the load-from-scales right and flag; any one failing drops it.
        DropIf(!m_user.AllowLoadFromScales() || !Flag(kLoadFromScales), {32784});
        DropIf(!Flag(kMarkdown), {32782});
    }

    void Tools()
    {
        // Each import, export or batch right gates only its own commands.
        DropIf(!m_user.AllowBatchMode(), {32880, 32883, 32881});
        DropIf(!m_user.AllowTextImport(), {32877});
        DropIf(!m_user.AllowTextExport(), {32876});
        DropIf(!m_user.AllowDatabaseImport(), {32910});
    }

    const MenuState& m_state;
    const CUserSetupList& m_user;
    std::set<std::uint32_t> m_pruned;
};

// Only popups count; a command or separator is never empty here.
bool IsEmptyPopup(const MenuNode& node)
{
    return node.kind == MenuNode::Kind::Popup && node.children.empty();
}

// Separators only between items: none first, last or after another.
void DropStraySeparators(std::vector<MenuNode>& items)
{
    // Items are moved out of the input, for example [sep, A, sep, sep, B, sep] becomes [A, sep,
    // B].
    std::vector<MenuNode> kept;
    for (MenuNode& item : items) {
        const bool separator = item.kind == MenuNode::Kind::Separator;
        if (separator && (kept.empty() || kept.back().kind == MenuNode::Kind::Separator)) continue;
        kept.push_back(std::move(item));
    }
    // A trailing separator can only be the last kept item, so one pop is enough.
    if (!kept.empty() && kept.back().kind == MenuNode::Kind::Separator) kept.pop_back();
    items = std::move(kept);
}

void RelabelProductionLoad(MenuNode& menu)
{
    // Recurses into popups; only non-window-owned items with command 32865 get the new label.
    for (MenuNode& item : menu.children) {
        if (item.kind == MenuNode::Kind::Popup) RelabelProductionLoad(item);
        else if (item.command == 32865 && !item.windowOwn) item.label = GetMessageText(kMsgLoadProductionKeepingLabel);
    }
}

}  // namespace

// A temporary Pruning lives only for this call, so its references cannot dangle.
std::set<std::uint32_t> PrunedCommands(const MenuState& state) { return Pruning(state).Run(); }

MenuNode PruneMenu(const MenuNode& menu, const std::set<std::uint32_t>& pruned)
{
    // Copies the node's own fields, then rebuilds its children from the original.
    MenuNode result = menu;
    result.children.clear();
    for (const MenuNode& item : menu.children) {
        if (item.kind == MenuNode::Kind::Popup) {
            // The recursive call has already removed stray separators, so a popup holding only
            // separators comes back empty and is left out.
            MenuNode popup = PruneMenu(item, pruned);
            // An emptied popup always goes, however the user's rights stand.
            if (!IsEmptyPopup(popup)) result.children.push_back(std::move(popup));
        } else if (item.kind == MenuNode::Kind::Separator || item.windowOwn || !pruned.contains(item.command)) {
            // Separators and window-owned items stay whatever the set holds; the separators are
            // tidied afterwards.
            result.children.push_back(item);
        }
    }
    DropStraySeparators(result.children);
    return result;
}

MenuNode MenuBarFor(const MenuState& state)
{
    std::set<std::uint32_t> pruned = PrunedCommands(state);
    // A recent file would open another database for a user tied to one.
    if (state.recentFileCount == 0 || !state.user.CanChangeDatabase()) pruned.insert(kFirstRecentFileCommand);
    // The recent-file command is added before pruning so that the same pass removes it.
    MenuNode bar = PruneMenu(MenuBarOf(state.window), pruned);
    // Relabelling runs on the pruned bar, so a pruned 32865 is never touched.
    if (state.switches.keepProductionAfterLoad) RelabelProductionLoad(bar);
    return bar;
}

}  // namespace varnel
