// The users' rights in the real program: a user logs in from the command line, as the program's own
// login takes them, and the main window's menus take out or disable what each right switch and table
// permission of that user governs, while a user with the right is offered the command, enabled. A
// user's PLU range profile and PLU field switches apply from the login on, and a settings dialog the
// user may open but not store into refuses its OK with 61328.
#include "TestUsers.h"
#include "app/DefaultFieldDefs.h"
#include "app/MainFrame.h"
#include "comms/idenq/LinkScale.h"
#include "comms/sorrel/SorrelSocketLink.h"
#include "db/site/MainFrame.h"
#include "platform/FileSystem.h"
#include "settings/PluRangeProfile.h"
#include "settings/UserSetupList.h"
#include "ui/ProgramSession.h"

#include <QMessageBox>
#include <QToolBar>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

// What the store's administrator may take from a user, and the commands that then go from the menus
// (`gone`), stay, in the menus or on the tool bar, disabled (`off`), or are not offered enabled,
// whether another refusal keeps them in the menus or not (`unusable`).
struct Refusal {
    const char* name;
    std::function<void(CUserSetup&)> refuse;
    std::vector<std::uint32_t> gone;
    std::vector<std::uint32_t> off;
    std::vector<std::uint32_t> unusable = {};
};

std::function<void(CUserSetup&)> Without(UserRight right)
{
    return [right](CUserSetup& user) { user.m_rights[right] = 0; };
}
std::function<void(CUserSetup&)> With(UserRight right)
{
    return [right](CUserSetup& user) { user.m_rights[right] = 1; };
}
std::function<void(CUserSetup&)> WithoutAccess(std::size_t table, std::uint8_t bits)
{
    return [table, bits](CUserSetup& user) { user.m_tablePermission[table] &= static_cast<std::uint8_t>(~bits); };
}

// The site below shows every one of these commands to a user with every right: scales of families 5
// and 10 in Hong Kong turn on the rewrap, next-day, hourly, operator and batch production totals,
// families 9 and 11 the trays, lot and free messages, department and group names and images, the
// nutrition in use its menu, the Totara host format keeps "Import &Host Data", and the market has the
// Lumen serial transfers.
const std::vector<Refusal>& Refusals()
{
    static const std::vector<Refusal> refusals{
        {"batch mode", Without(RightBatchMode), {32880, 32881}, {}},
        {"tied to one database", With(RightTiedToDatabase), {32840, 32804, 32811, 32812, kFirstRecentFileCommand}, {}},
        {"QD47 import/export", Without(RightQd47ImportExport), {32838, 32839}, {}},
        {"PLU production report", Without(RightPluProdReport), {32860, 32931}, {}},
        {"read production from scales",
         Without(RightReadProdFromScales),
         {32865, 32899, 32913, 32926, 32927, 32928},
         {}},
        {"scheduler", Without(RightScheduler), {}, {32878}},
        {"text file export", Without(RightTextExport), {32876}, {}},
        {"text file import", Without(RightTextImport), {32877}, {32861}},
        {"PZ-6602 comms", Without(RightPz6602Comms), {32891}, {}},
        {"Lumen comms", Without(RightLumenComms), {32957, 32959}, {}},
        {"TR-5400/LumenXT RS-232C comms", Without(RightTr5400SerialComms), {32958, 32829}, {}},
        {"PLU list report", Without(RightPluListReport), {32818}, {}},
        {"daily, weekly and hourly reports", Without(RightPluDailyReport), {32862, 32863, 32869}, {}},
        {"operator reports", Without(RightOperatorReport), {32864, 32843}, {}},
        {"database import", Without(RightDatabaseImport), {32910}, {}},
        {"rewrap reports", Without(RightRewrapReport), {32915, 32916, 32917, 32927}, {}},
        {"next day reports", Without(RightNextDayReport), {32918, 32919, 32920, 32928}, {}},
        {"adjust production totals", Without(RightAdjustProdTotals), {32926}, {}},
        {"batch production reports", Without(RightBatchProdReport), {32987, 32988, 32989, 32990}, {}},
        {"restricted access",
         With(RightRestrictedAccess),
         {32899, 32913, 32926, 32927, 32928, 32990},
         {32879, 32932, 32933, 32934, 32800, 32908}},
        {"view the setup", WithoutAccess(kSetupTable, AccessView), {}, {32802, 32805, 32871, 32847}},
        {"update the setup", WithoutAccess(kSetupTable, AccessUpdate), {}, {32831, 32832, 32807, 32808}},
        {"view the PLUs", WithoutAccess(kPluTable, AccessView), {32773, 32779}, {}},
        {"change prices", WithoutAccess(kPriceChangeTable, AccessUpdate), {32781, 32782}, {}},
        {"view the extra messages", WithoutAccess(4, AccessView), {32787, 32921}, {}},
        {"view the campaigns", WithoutAccess(10, AccessView), {32785}, {}},
        {"view the keyboard presets", WithoutAccess(12, AccessView), {32788}, {32968}},
        {"update the PLUs", WithoutAccess(kPluTable, AccessUpdate), {32773}, {}},
        // Without view on the PLUs "&Delete PLUs" stays in the menu, disabled.
        {"delete the PLUs", WithoutAccess(kPluTable, AccessDelete), {}, {}, {32780}},
        {"view the advertising messages", WithoutAccess(3, AccessView), {32786}, {}},
        {"view the store names", WithoutAccess(7, AccessView), {32789}, {}},
        {"view the coupons", WithoutAccess(8, AccessView), {32816, 32922}, {}},
        {"delete the nutrition", WithoutAccess(9, AccessDelete), {32845}, {}},
        {"view the images", WithoutAccess(69, AccessView), {32969, 32994}, {}},
        {"view the lot messages", WithoutAccess(70, AccessView), {32965, 32966}, {}},
        {"view the store settings", WithoutAccess(71, AccessView), {32905}, {}},
        {"view free messages #1", WithoutAccess(72, AccessView), {32972}, {}},
        {"view free messages #2", WithoutAccess(73, AccessView), {32973}, {}},
        {"view free messages #3", WithoutAccess(74, AccessView), {32974}, {}},
        {"view free messages #4", WithoutAccess(75, AccessView), {32975}, {}},
        {"view free messages #5", WithoutAccess(76, AccessView), {32976}, {}},
        {"view the departments", WithoutAccess(82, AccessView), {32895, 32978}, {}},
        {"view the groups", WithoutAccess(83, AccessView), {32897, 32923}, {}},
        {"view the memo presets", WithoutAccess(85, AccessView), {32902}, {}},
        {"view the trays", WithoutAccess(53, AccessView), {32929}, {}},
    };
    return refusals;
}

// Each refusal has a number of its own from 1 up, below 63; the user of run `run` is refused those
// whose number has that bit set. Six runs thus tell every refusal from every other, and each refusal
// is met both given and refused.
constexpr int kRuns = 6;
bool RefusedIn(std::size_t refusal, int run) { return (((refusal + 1) >> run) & 1U) != 0; }

struct Offer {
    bool inMenu = false;  // else on the tool bar alone
    bool enabled = false;
};
// Every command the main window's menus (as the user opens them) and tool bar offer, by number.
using Offers = std::map<std::uint32_t, Offer>;

void Collect(const QMenu& menu, Offers& offers)
{
    for (QAction* action : menu.actions()) {
        if (const QMenu* popup = action->menu()) Collect(*popup, offers);
        else if (!action->isSeparator() && action->data().isValid())
            offers[action->data().toUInt()] = {true, action->isEnabled()};
    }
}

Offers Offered(const MainFrameWindow& window)
{
    Offers offers;
    for (const QAction* top : window.menuBar()->actions()) {
        if (QMenu* menu = top->menu()) {
            emit menu->aboutToShow();
            Collect(*menu, offers);
        }
    }
    for (const QToolBar* bar : window.findChildren<QToolBar*>())
        for (QAction* button : bar->actions())
            if (button->data().isValid())
                offers.try_emplace(button->data().toUInt(), Offer{false, button->isEnabled()});
    return offers;
}

class UserRightsProgramTest : public ProgramTest {
protected:
    // The site's setup files: a fresh site's PLU fields, Hong Kong, nutrition in use, the Totara host
    // format, on-line comms off, one link with a scale of each of the families 5, 9, 10 and 11, and
    // these users.
    void WriteSite(const std::vector<CUserSetup>& users)
    {
        CMainFrame site(m_site.Path() + "/");
        IMainFrame* previous = SetMainFrame(&site);
        AddFreshSitePluFieldDefs(site.FieldDefs(FieldDefMap::Plu));
        CGeneralSetup& setup = site.GeneralSetup();
        setup.m_market = MarketHongKong;
        setup.m_onlineComms = 0;
        setup.m_totaraHostImport = 1;
        setup.m_nutritionInUse = 1;
        setup.m_noDeptGroupSearchFamily10 = 1;  // the department and group names are edited here
        auto link = std::make_unique<CSorrelSocketLink>();
        link->m_linkId = 1;
        for (const std::uint16_t family : {5, 9, 10, 11}) {
            auto scale = std::make_unique<CLinkScale>();
            scale->m_scaleNo = family;
            scale->m_scaleType = family;
            link->m_scales.push_back(std::move(scale));
        }
        site.Links().Add(std::move(link));
        for (const CUserSetup& user : users) site.GetUserList()->Add(std::make_unique<CUserSetup>(user));
        EXPECT_TRUE(site.SaveGeneralSetup(site.GetGeneralSetupPath()));
        EXPECT_TRUE(site.SaveSiteSetup(site.GetSiteSetupPath()));
        SetMainFrame(previous);
    }

    // A user of password "pw" with every right and permission, less what `refuse` takes.
    static CUserSetup User(const std::string& name, const std::function<void(CUserSetup&)>& refuse = {})
    {
        CUserSetup user = UserWithEveryRight(name, refuse);
        user.m_password = "pw";
        return user;
    }
};

TEST_F(UserRightsProgramTest, EachRightAndPermissionTakesOutOrDisablesItsCommands)
{
    ASSERT_LT(Refusals().size(), (1U << kRuns) - 1);
    std::vector<CUserSetup> users;
    for (int run = 0; run < kRuns; ++run) {
        users.push_back(User("user" + std::to_string(run), [run](CUserSetup& user) {
            for (std::size_t refusal = 0; refusal < Refusals().size(); ++refusal)
                if (RefusedIn(refusal, run)) Refusals()[refusal].refuse(user);
        }));
    }
    WriteSite(users);

    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("user" + std::to_string(run));
        Offers offers;
        const OnMainWindowShown session([&offers](MainFrameWindow& window) {
            offers = Offered(window);
            window.close();
        });
        const SessionGuard guard(120);
        ASSERT_EQ(RunProgramAs("user" + std::to_string(run), "pw", m_site.File("Varnel.pld")), 0);

        // A command two refusals name goes when either is refused.
        std::map<std::uint32_t, bool> goneRefused;
        std::map<std::uint32_t, bool> offRefused;
        std::map<std::uint32_t, bool> unusableRefused;
        for (std::size_t refusal = 0; refusal < Refusals().size(); ++refusal) {
            const bool refused = RefusedIn(refusal, run);
            for (const std::uint32_t command : Refusals()[refusal].gone) goneRefused[command] |= refused;
            for (const std::uint32_t command : Refusals()[refusal].off) offRefused[command] |= refused;
            for (const std::uint32_t command : Refusals()[refusal].unusable) unusableRefused[command] |= refused;
        }
        for (const auto& [command, refused] : goneRefused) {
            const Offer offer = offers.contains(command) ? offers[command] : Offer{};
            EXPECT_EQ(offer.inMenu, !refused) << command;
            if (refused) EXPECT_FALSE(offer.enabled) << command << " on the tool bar";
        }
        for (const auto& [command, refused] : offRefused) {
            ASSERT_TRUE(offers.contains(command)) << command;
            EXPECT_EQ(offers[command].enabled, !refused) << command;
        }
        for (const auto& [command, refused] : unusableRefused) {
            const Offer offer = offers.contains(command) ? offers[command] : Offer{};
            EXPECT_EQ(offer.enabled, !refused) << command;
            if (!refused) EXPECT_TRUE(offer.inMenu) << command;
        }
    }
}

// The clerk's PLU range profile holds PLUs 100 to 199 and her field switches turn the unit price off;
// she may view the setup but not change it.
TEST_F(UserRightsProgramTest, TheClerksProfileFieldSwitchesAndSetupRightsHoldFromHerLogin)
{
    CPluRangeList excluded;
    excluded.AddRange(100, 199, "Head office");
    const std::string profile = m_site.File("clerk.prf");
    ASSERT_TRUE(SavePluRangeProfile(RealFileSystem(), profile, excluded));
    WriteSite({User("boss"), User("clerk", [&profile](CUserSetup& user) {
                   user.m_useProfile = 1;
                   user.m_profileFile = profile;
                   user.m_fieldFlags.assign(102, 1);
                   user.m_fieldFlags[1005 - 1000] = 0;
                   user.m_tablePermission[kSetupTable] = AccessView;
               })});

    std::string excludedNumberOpened;
    bool priceEnabled = true;
    bool descriptionEnabled = false;
    std::string optionsRefusal;
    ModalAnswers modals;
    const OnMainWindowShown session([&](MainFrameWindow& window) {
        const auto* view = window.findChild<QWidget*>("vrn3View");
        ASSERT_NE(view, nullptr);
        // She may open the Options, but OK stores nothing of hers.
        modals.Expect([](QWidget& sheet) { Click(sheet, "ok"); });
        modals.Expect([&optionsRefusal](QWidget& message) {
            auto* box = qobject_cast<QMessageBox*>(&message);
            ASSERT_NE(box, nullptr);
            optionsRefusal = box->text().toStdString();
            box->button(QMessageBox::Ok)->click();
        });
        RunCommand(window, 32802);
        // A number of her profile's range is none she may add: the PLU picker offers another.
        modals.Expect([&excludedNumberOpened](QWidget& picker) {
            excludedNumberOpened = picker.objectName().toStdString();
            QTest::keyClick(&picker, Qt::Key_Escape);
        });
        TypeInto(*view, "103", "150");
        Click(*view, "122");

        // The PLU edit window of a new PLU: her switches leave the unit price alone off.
        TypeInto(*view, "103", "7");
        Click(*view, "122");
        if (const auto* editor = window.findChild<QWidget*>("pluEditor")) {
            priceEnabled = Child<QWidget>(*editor, "field1005")->isEnabled();
            descriptionEnabled = Child<QWidget>(*editor, "field1004")->isEnabled();
            Click(*editor, "1115");
            Click(*editor, "1116");
        }

        window.close();
    });
    const SessionGuard guard(120);
    ASSERT_EQ(RunProgramAs("clerk", "pw", m_site.File("Varnel.pld")), 0);

    EXPECT_EQ(excludedNumberOpened, "selectPluDialog");
    EXPECT_FALSE(priceEnabled);
    EXPECT_TRUE(descriptionEnabled);
    EXPECT_EQ(optionsRefusal, "Your user settings do not allow this operation.\nDatabase not updated.");
}

}  // namespace
}  // namespace varnel::test
