// The commands of the communication windows: "&Transmit/Receive Scale Data..." opens the
// Communication Center, whose "Select..." buttons open the data kind's list, "&Comms (On-Line)" the link
// setup, whose new link is kept in the site setup (and a change the site setup cannot keep put back as
// the file holds it), "Co&mms (Data Save)" the file link's settings after
// the setup password, kept in the general setup.
#include "app/ui/CommsCommandWindows.h"

#include "FrameCommandsFixture.h"
#include "app/CommsCommands.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/RecordPickers.h"
#include "comms/manager/IdEnqLinkList.h"
#include "comms/ui/QtCommsDialogs.h"
#include "settings/MasterScale.h"
#include "settings/OperatorList.h"
#include "settings/UserSetupList.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace varnel {
namespace {

class CommsCommandsTest : public test::FrameCommandsFixture {
protected:
    // Installs the Qt dialogs for the test and keeps the previous ones, and starts each test with
    // on-line comms off.
    CommsCommandsTest() : m_previousDialogs(SetCommsDialogs(&m_dialogs)) { m_frame.GeneralSetup().m_onlineComms = 0; }
    // Puts the previous dialogs back, so later tests do not reach this fixture's destroyed
    // m_dialogs.
    ~CommsCommandsTest() override { SetCommsDialogs(m_previousDialogs); }

    static void Click(const QWidget& dialog, const char* name)
    {
        // Finds the button by object name inside the dialog and left-clicks it; a name that is not
        // found makes test::Child fail the test.
        QTest::mouseClick(test::Child<QAbstractButton>(dialog, name), Qt::LeftButton);
    }
    // In "Communication Links": Add, a network scale at 10.0.0.`last` and its settings as proposed.
    static void AddNetworkScale(const QWidget& links, const char* last)
    {
        // The handler must be registered before "add" is clicked, because the modal dialog blocks
        // until something inside it closes it.
        test::WhenModalShows([last](QWidget& newScale) {
            ASSERT_EQ(newScale.objectName(), "newScaleDialog");
            const char* octets[] = {"networkOctet1", "networkOctet2", "networkOctet3", "networkOctet4"};
            const char* values[] = {"10", "0", "0", last};
            for (std::size_t i = 0; i < 4; ++i) {
                QLineEdit* edit = test::Child<QLineEdit>(newScale, octets[i]);
                // Selects the proposed octet first, so the typed text replaces it instead of
                // adding to it.
                edit->selectAll();
                QTest::keyClicks(edit, values[i]);
            }
            // Registered before "ok" on the new scale dialog, because that click opens the
            // settings dialog as a second modal.
            test::WhenModalShows([](QWidget& settings) {
                ASSERT_EQ(settings.objectName(), "linkSettingsDialog");
                Click(settings, "ok");
            });
            Click(newScale, "ok");
        });
        Click(links, "add");
    }

    QtCommsDialogs m_dialogs{nullptr, [] { return CodePage::Western; }};
    ICommsDialogs* m_previousDialogs;
};

TEST_F(CommsCommandsTest, TransmitReceiveOpensTheCommunicationCenter)
{
    MainFrameWindow window(m_model, m_commands);
    RegisterCommsCommands(m_frame, m_host, window, m_document);
    std::string shown;
    // Records which modal opened and closes it with Escape, so trigger returns.
    test::WhenModalShows([&shown](QWidget& modal) {
        shown = modal.objectName().toStdString();
        QTest::keyClick(&modal, Qt::Key_Escape);
    });
    m_commands.Action(Commands::kTransmitReceive)->trigger();
    EXPECT_EQ(shown, "commCenterDialog");
}

TEST_F(CommsCommandsTest, SelectOpensTheListOfTheDataKindAndWritesThePickedNumber)
{
    // Operator 5 is the only one in the list, so picking row 0 must write "5" into the From field.
    auto op = std::make_unique<COperator>();
    op->m_id = 5;
    op->m_name = "Anna";
    m_frame.Operators().SetOperator(std::move(op));
    OpenNewDatabase();
    m_frame.RecalcSetupFlags();
    MainFrameWindow window(m_model, m_commands);
    RegisterCommsCommands(m_frame, m_host, window, m_document);
    std::string fromAfterOperator;
    std::string pluPicker;
    test::WhenModalShows([&](QWidget& center) {
        ASSERT_EQ(center.objectName(), "commCenterDialog");
        // Switches to the second tab, which holds the data kind and the Select buttons.
        test::Child<QTabWidget>(center, "tabs")->setCurrentIndex(1);
        QComboBox* kinds = test::Child<QComboBox>(center, "dataKind");
        kinds->setCurrentIndex(kinds->findText("Operators"));
        // Answers the operator list that "selectFrom" opens by taking its first row.
        test::WhenModalShows([](QWidget& list) {
            test::Child<QListWidget>(list, "list")->setCurrentRow(0);
            Click(list, "ok");
        });
        Click(center, "selectFrom");
        fromAfterOperator = test::Child<QLineEdit>(center, "from")->text().toStdString();
        kinds->setCurrentIndex(0);  // PLUs
        // Choosing PLUs changes which picker Select opens; this one is cancelled.
        test::WhenModalShows([&pluPicker](QWidget& picker) {
            pluPicker = picker.objectName().toStdString();
            QTest::keyClick(&picker, Qt::Key_Escape);
        });
        Click(center, "selectTo");
        // Closes the Communication Center so trigger returns and the captured values can be
        // checked.
        QTest::keyClick(&center, Qt::Key_Escape);
    });
    m_commands.Action(Commands::kTransmitReceive)->trigger();
    EXPECT_EQ(fromAfterOperator, "5");
    EXPECT_EQ(pluPicker, "selectPluDialog");

    // The message kinds' list comes through the document's message choice.
    std::string messages;
    test::WhenModalShows([&messages](QWidget& list) {
        messages = list.objectName().toStdString();
        QTest::keyClick(&list, Qt::Key_Escape);
    });
    // The cancelled list gives no message number.
    EXPECT_EQ(PickMessageNo(m_frame, m_document, nullptr, 2, 0), std::nullopt);
    EXPECT_EQ(messages, "exMsgListDialog");  // "Select Extra Message"
}

// The Communication Center asks the logged-in user's rights of the site: sending and deleting need the
// transmit right, receiving the load right, deleting also the delete permission on the kind's table,
// and restricted access leaves neither receive, deletes nor the links' switches.
TEST_F(CommsCommandsTest, TheCommunicationCenterOffersWhatTheUsersTransferRightsAllow)
{
    // Each case names a user, changes that user's rights from their defaults, and lists the
    // controls expected to be disabled.
    struct Case {
        const char* user;
        std::function<void(CUserSetup&)> refuse;
        std::set<std::string> off;
    };
    const std::vector<std::string> controls{"sendToScale", "receiveFromScale", "deleteRange",
                                            "deleteAll",   "enableDisable",    "enableAllLinks"};
    const Case cases[] = {
        {"boss", {}, {}},
        {"sender", [](CUserSetup& user) { user.m_rights[RightLoadFromScales] = 0; }, {"receiveFromScale"}},
        {"receiver",
         [](CUserSetup& user) { user.m_rights[RightTransmitToScales] = 0; },
         {"sendToScale", "deleteRange", "deleteAll"}},
        {"clerk",
         [](CUserSetup& user) { user.m_rights[RightRestrictedAccess] = 1; },
         {"receiveFromScale", "deleteRange", "deleteAll", "enableDisable", "enableAllLinks"}},
        {"keeper",
         [](CUserSetup& user) { user.m_tablePermission[kPluTable] = AccessView | AccessUpdate; },
         {"deleteRange", "deleteAll"}},
    };
    OpenNewDatabase();
    // Adds the single scale that "scaleCombo" index 1 selects below.
    AddLoopbackBlockScale(9, 1, 6);
    m_frame.GeneralSetup().m_onlineComms = 0;
    m_frame.RecalcSetupFlags();
    CUserSetupList& users = m_frame.Access().m_users;
    for (const Case& c : cases) {
        // Each user starts with default rights; only the case's refusal is taken away.
        CUserSetup& user = users.Add(std::make_unique<CUserSetup>());
        user.m_name = c.user;
        if (c.refuse) c.refuse(user);
    }
    MainFrameWindow window(m_model, m_commands);
    RegisterCommsCommands(m_frame, m_host, window, m_document);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        // Logs in with an empty password before each opening, so the Center reads that user's
        // rights.
        ASSERT_TRUE(users.LogInAs(c.user, ""));
        std::set<std::string> off;
        test::WhenModalShows([&](QWidget& center) {
            test::Child<QTabWidget>(center, "tabs")->setCurrentIndex(1);
            test::Child<QComboBox>(center, "scaleCombo")->setCurrentIndex(1);  // the one scale
            test::Child<QComboBox>(center, "dataKind")->setCurrentIndex(0);    // PLUs
            // Collects every disabled control; the set must equal the case's set, so an extra
            // disabled control fails the test just as a missing one does.
            for (const std::string& control : controls)
                if (!test::Child<QWidget>(center, control.c_str())->isEnabled()) off.insert(control);
            QTest::keyClick(&center, Qt::Key_Escape);
        });
        m_commands.Action(Commands::kTransmitReceive)->trigger();
        EXPECT_EQ(off, c.off);
    }
}

TEST_F(CommsCommandsTest, ANewLinkIsKeptInTheSiteSetupAndTheOfferedKindsAreWorkedOutAgain)
{
    MainFrameWindow window(m_model, m_commands);
    RegisterCommsCommands(m_frame, m_host, window, m_document);
    m_frame.RecalcSetupFlags();
    // Kinds offered before the change, computed from the current setup flags.
    const KindSet before = KindsInUseOf(m_frame).kinds;
    // The market changes now, but the offered kinds follow it only after the links change, so the
    // comparison below shows they were worked out again.
    m_frame.GeneralSetup().m_market = MarketTaiwan;  // the flags follow once the links change
    test::WhenModalShows([](QWidget& links) {
        ASSERT_EQ(links.objectName(), "commLinksDialog");
        AddNetworkScale(links, "5");
        Click(links, "close");
    });
    m_commands.Action(Commands::kCommsOnLine)->trigger();
    // Exactly one link must exist after adding one network scale.
    ASSERT_EQ(m_frame.Links().GetLinks().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(m_frame.GetSiteSetupPath()));
    EXPECT_NE(KindsInUseOf(m_frame).kinds, before);
}

// The links close with the site setup file refusing every write: the user is told (61265), and the
// links and the departments in memory are as the file holds them, so that a later save made for
// anything else does not write the change.
TEST_F(CommsCommandsTest, ALinkChangeTheSiteSetupCannotKeepIsPutBackAsTheFileHoldsIt)
{
    MainFrameWindow window(m_model, m_commands);
    RegisterCommsCommands(m_frame, m_host, window, m_document);
    AddLoopbackBlockScale(9, 1, 10);
    m_frame.GeneralSetup().m_onlineComms = 0;
    // Department 1 uses link 1's scale 1, so deleting that link touches the departments as well.
    auto deli = std::make_unique<CMasterScale>();
    deli->m_id = 1;
    deli->m_name = "Deli";
    deli->m_scales.push_back(std::make_unique<CScaleDef>(1, 1));
    m_frame.Departments().Add(std::move(deli));
    // The links by number with their scales, and the department's scales.
    const auto held = [](CMainFrame& frame) {
        std::vector<std::string> lines;
        for (const auto& link : frame.Links().GetLinks())
            for (const auto& scale : link->m_scales)
                lines.push_back("link " + std::to_string(link->m_linkId) + " scale " +
                                std::to_string(scale->m_scaleNo));
        for (const auto& def : frame.Departments().FindById(1)->m_scales)
            lines.push_back("Deli " + std::to_string(def->m_linkId) + "/" + std::to_string(def->m_scaleId));
        return lines;
    };
    const std::vector<std::string> kept = held(m_frame);
    // For example, one link holding scale 1, and "Deli 1/1", the department's scale on that link.
    ASSERT_EQ(kept, (std::vector<std::string>{"link 1 scale 1", "Deli 1/1"}));

    struct Case {
        const char* name;
        std::function<void(QWidget& links)> change;
        std::vector<MessageId> told;
    };
    const Case cases[] = {
        {"a new link",
         [](QWidget& links) { AddNetworkScale(links, "7"); },
         {61265}},
        // Asked first (61300), then told that the department uses it (31533): both answered OK.
        {"the department's link deleted",
         [](QWidget& links) {
             test::Child<QListWidget>(links, "linkList")->setCurrentRow(0);
             Click(links, "delete");
         },
         {61300, 31533, 61265}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every site setup save fails from here on; the prompts are cleared so that each case
        // compares only its own messages.
        RefuseSiteSetupSavesFromNow();
        m_prompt.m_ids.clear();
        test::WhenModalShows([&c](QWidget& links) {
            c.change(links);
            Click(links, "close");
        });
        m_commands.Action(Commands::kCommsOnLine)->trigger();
        EXPECT_EQ(m_prompt.m_ids, c.told);
        // Memory is back as the file holds it; the second case also depends on this, because it
        // starts from the state the first one restored.
        EXPECT_EQ(held(m_frame), kept);
        // Saving again and reloading checks that a later save writes the kept links, not the
        // refused change.
        const std::unique_ptr<CMainFrame> reloaded = SavedAgainAndReloaded();
        EXPECT_EQ(held(*reloaded), kept);
    }
}

TEST_F(CommsCommandsTest, DataSaveCommsAsksTheSetupPasswordAndKeepsTheFileLinksSettings)
{
    MainFrameWindow window(m_model, m_commands);
    // Builds the menus, so the setup menu checked at the end exists.
    ShowPluListMenus(window);
    RegisterCommsCommands(m_frame, m_host, window, m_document);
    m_frame.GeneralSetup().m_setupPasswordInUse = 1;
    // The setup password is "secret", the text typed into the password dialog below.
    m_frame.GeneralSetup().m_setupPassword = {'s', 'e', 'c', 'r', 'e', 't'};
    test::WhenModalShows([](QWidget& entry) {
        ASSERT_EQ(entry.objectName(), "enterPasswordDialog");
        QTest::keyClick(&entry, Qt::Key_Escape);
    });
    m_commands.Action(Commands::kCommsDataSave)->trigger();  // the password cancelled: nothing opens
    // With the password cancelled, no settings dialog opens and no general setup file is written.
    EXPECT_FALSE(std::filesystem::exists(m_frame.GetGeneralSetupPath()));

    test::WhenModalShows([](QWidget& entry) {
        QTest::keyClicks(test::Child<QLineEdit>(entry, "password"), "secret");
        test::WhenModalShows([](QWidget& settings) {
            ASSERT_EQ(settings.objectName(), "qd47LinkDialog");
            // Port index 3 is expected to be named "COM4" once the settings are kept.
            test::Child<QComboBox>(settings, "serialPort")->setCurrentIndex(3);
            Click(settings, "ok");
        });
        Click(entry, "ok");
    });
    m_commands.Action(Commands::kCommsDataSave)->trigger();
    EXPECT_EQ(m_frame.Qd47Link().m_portName, "COM4");
    EXPECT_TRUE(std::filesystem::exists(m_frame.GetGeneralSetupPath()));

    // Data Save must come right after On-Line, and Lumen right after Data Save, in the setup menu.
    const QList<QAction*> setup = test::Child<QMenu>(*window.menuBar(), "setupMenu")->actions();
    const auto at = [&](std::uint32_t command) { return setup.indexOf(m_commands.Action(command)); };
    EXPECT_EQ(at(Commands::kCommsDataSave), at(Commands::kCommsOnLine) + 1);
    EXPECT_EQ(at(Commands::kCommsLumen), at(Commands::kCommsDataSave) + 1);
}

}  // namespace
}  // namespace varnel
