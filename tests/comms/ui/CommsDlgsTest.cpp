// The communication windows driven through their widgets: the Communication Center's range checks and
// tabs, "Scale Comms" ending by itself with the link's error, the compare results of a list of scales,
// Select Send Data for a Lumen scale, a Lumen send through its questions and progress, "Communication Links" at its limit, the block link's models in the link settings and the day box they hide, the file
// link's settings, progress, QD47FD settings and Data Save open options, and the Lumen serial settings.
#include "InMemoryLine.h"
#include "LinkTestData.h"
#include "LinkWaits.h"
#include "LumenScaleSimulator.h"
#include "LumenTestDocument.h"
#include "MemoryLumenLink.h"
#include "SimulatedSite.h"
#include "center/FakeCenterHost.h"
#include "comms/center/CompareResultForm.h"
#include "comms/center/ScaleCommsForm.h"
#include "comms/center/SelectSendDataForm.h"
#include "comms/dialogs/LinkMessages.h"
#include "comms/filelink/DataSaveOptionsForms.h"
#include "comms/filelink/Qd47FdSettingsForm.h"
#include "comms/filelink/Qd47LinkForm.h"
#include "comms/filelink/Qd47ProgressForm.h"
#include "comms/idenq/IdEnqSocketLink.h"
#include "comms/lumen/LumenRs232Link.h"
#include "comms/lumen/LumenSerialForm.h"
#include "comms/manager/CommLinksForm.h"
#include "comms/manager/IdEnqLinkList.h"
#include "comms/sorrel/SorrelSocketLink.h"
#include "comms/ui/CommCenterDlg.h"
#include "comms/ui/CommLinksDlg.h"
#include "comms/ui/CompareResultDlg.h"
#include "comms/ui/LumenDlgs.h"
#include "comms/ui/Qd47Dlgs.h"
#include "comms/ui/QtCommsDialogs.h"
#include "comms/ui/ScaleCommsDlg.h"
#include "comms/ui/SelectSendDataDlg.h"
#include "settings/PriceZone.h"
#include "settings/SettingsMessages.h"
#include "support/FakeClock.h"
#include "support/RecordingPrompt.h"
#include "support/RecordingTextViewer.h"
#include "support/TestMainFrame.h"
#include "support/ui/GuiTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <functional>
#include <thread>

namespace varnel::test {
namespace {

// Clicked near its left edge: a check box or radio button stretched by its layout takes clicks on
// its box and text only.
void Click(const QWidget& dialog, const char* name)
{
    // ASSERT_NE returns from this helper only, so a missing button skips the click and the calling
    // test goes on to fail on its own later checks.
    QAbstractButton* button = Child<QAbstractButton>(dialog, name);
    ASSERT_NE(button, nullptr);
    // The point is measured from the button's top-left corner: a button 20 pixels high is clicked
    // at (10, 10), inside the square at its left end, where a click at the widget's centre could
    // miss the box and its text.
    const int middle = button->height() / 2;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(middle, middle));
}

// Selecting everything first makes the keys replace the field's text rather than add to it: "100"
// then "abc" leaves "abc", not "100abc".
void Type(const QWidget& dialog, const char* field, const QString& text)
{
    QLineEdit* edit = Child<QLineEdit>(dialog, field);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Builds an enabled socket link named after its number; the last address octet is linkNo % 250, so
// link 999 gets 249 and every number up to 999 gives an octet in range.
std::unique_ptr<CIdEnqSocketLink> SocketLink(std::uint16_t linkNo, std::uint16_t scaleNo)
{
    auto link = std::make_unique<CIdEnqSocketLink>();
    link->m_linkId = linkNo;
    link->m_enabled = true;
    link->m_name = "Link " + std::to_string(linkNo);
    link->m_address = {10, 0, 0, static_cast<std::uint16_t>(linkNo % 250)};
    // A scale number of 0 gives a link with no scales, as the 999-link and Add/Delete tests use.
    if (scaleNo != 0) {
        auto scale = std::make_unique<CLinkScale>();
        scale->m_scaleNo = scaleNo;
        scale->m_name = "Scale " + std::to_string(scaleNo);
        link->m_scales.push_back(std::move(scale));
    }
    return link;
}

// Block link 3 (address 10.0.0.3) with its scale 3 of `family`.
void MakeBlockLink(CSorrelSocketLink& link, std::uint16_t family)
{
    // The family becomes the scale's m_scaleType; the settings tests open the dialog with 9, 10 or
    // 12 and expect the day box to show or hide from it.
    link.m_linkId = 3;
    link.m_address = {10, 0, 0, 3};
    auto scale = std::make_unique<CLinkScale>();
    scale->m_scaleNo = 3;
    scale->m_scaleType = family;
    link.m_scales.push_back(std::move(scale));
}

// What the link setup windows are given: the site's setup and its (empty) price zones.
struct LinkDialogSite {
    // context holds pointers into this object's own frame and zones, so a copy would still point
    // at the original's members; the tests keep each site in place.
    LinkDialogSite()
    {
        context.setup = &frame.m_setup;
        context.priceZones = &zones;
    }
    TestMainFrame frame;
    CPriceZoneList zones;
    LinkSetupContext context;
};

// A started link to a port of this host where nothing listens: every operation ends with 61326.
std::unique_ptr<CIdEnqSocketLink> DeadLink(IPinger& pinger)
{
    // Runs on the system clock, so the link's timing passes in real time without a test advancing
    // a fake clock.
    auto link = std::make_unique<CIdEnqSocketLink>(SystemClock(), RealFileSystem(), pinger);
    link->m_linkId = 2;
    link->m_enabled = true;
    link->m_address = {127, 0, 0, 1};
    link->m_port = 1;
    auto scale = std::make_unique<CLinkScale>();
    scale->m_scaleNo = 21;
    scale->m_name = "Scale 21";
    link->m_scales.push_back(std::move(scale));
    return link;
}

// Runs the window's events until `done` holds; false after a minute without.
bool ProcessEventsUntil(const std::function<bool()>& done)
{
    // A one-minute deadline checked once per pass of the loop.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > guard) return false;
        // Waits for an event but never longer than 100 ms, so done() is checked again at least
        // that often even when a change on another thread posts no event.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    return true;
}

class CommsDlgsTest : public GuiTest {
protected:
    // m_dialogs is declared before m_previous, and members are initialised in declaration order,
    // so it is fully built before its address is installed; the destructor puts back whatever was
    // installed before.
    CommsDlgsTest() : m_previous(SetCommsDialogs(&m_dialogs)) {}
    ~CommsDlgsTest() override { SetCommsDialogs(m_previous); }

    // Records the message ids and texts the dialogs show and hands out queued answers; tests read
    // m_ids and m_texts from it.
    RecordingPrompt m_prompt;
    // No parent widget, and the code page is always Western for these tests.
    QtCommsDialogs m_dialogs{nullptr, [] { return CodePage::Western; }};
    ICommsDialogs* m_previous;
};

// The send is refused twice: 100 to 120 for kind 61 gives kMsgInvalidRange, and a start of "abc"
// gives kMsgInvalidValue, so nothing is prepared and the window stays idle.
TEST_F(CommsDlgsTest, TheCommCenterChecksTheRangeTypedBeforeItSends)
{
    CIdEnqLinkList links;
    links.Add(SocketLink(1, 11));
    FakeHost host;
    // Bits 4 and 61 are the data kinds the host offers; the kind box lists only those.
    host.kinds.kinds.set(4).set(61);
    CommCenterForm form(links, host);
    CCommCenterDlg dialog(form, CodePage::Western);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Communication Center");
    QTreeWidget* list = Child<QTreeWidget>(dialog, "scaleList");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Scale 11");
    EXPECT_EQ(list->topLevelItem(0)->text(3), "Not Connected");

    // Index 1 is the send and receive tab, as the form's own tab confirms on the next line.
    Child<QTabWidget>(dialog, "tabs")->setCurrentIndex(1);
    EXPECT_EQ(form.GetTab(), CommCenterForm::Tab::SendReceive);
    QComboBox* kinds = Child<QComboBox>(dialog, "dataKind");
    // The choice is found by its kind, not a fixed index, because the form decides the order of
    // the choices.
    for (std::size_t i = 0; i < form.GetKindChoices().size(); ++i)
        if (form.GetKindChoices()[i].kind == 61) kinds->setCurrentIndex(static_cast<int>(i));
    ASSERT_EQ(form.GetKind(), 61);
    Type(dialog, "from", "100");
    Type(dialog, "to", "120");
    QPushButton* send = Child<QPushButton>(dialog, "sendToScale");
    // Sending is on before the first click, so any refusal below comes from the range checks and
    // not from a disabled button.
    ASSERT_TRUE(send->isEnabled());
    Click(dialog, "sendToScale");
    Type(dialog, "from", "abc");
    Click(dialog, "sendToScale");
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{CommCenterForm::kMsgInvalidRange, kMsgInvalidValue}));
    EXPECT_TRUE(host.prepared.empty());
    EXPECT_FALSE(Child<QPushButton>(dialog, "cancelComms")->isEnabled());
    EXPECT_EQ(Child<QLabel>(dialog, "status")->text(), "Idle");
}

TEST_F(CommsDlgsTest, ASendsEndReachesTheCommCenterFromTheLinksThread)
{
    TestMainFrame frame;
    frame.m_setup.m_usePing = 0;
    LinkTestDocument document(frame);
    // Three rows of kind 4, sent as the range up to 3, so the link has a real job to fail on.
    document.m_database.Table(4).AddRows({1, 2, 3});
    ScriptedPinger pinger;
    CIdEnqLinkList links;
    links.Add(DeadLink(pinger));
    EXPECT_TRUE(links.StartLinks(&document, LinkRoles::Of(frame), false));
    ASSERT_TRUE(WaitUntilIdle(links));
    FakeHost host;
    host.document = &document;
    host.kinds.kinds.set(4);
    CommCenterForm form(links, host);
    CCommCenterDlg dialog(form, CodePage::Western);
    dialog.show();
    Child<QTabWidget>(dialog, "tabs")->setCurrentIndex(1);
    QComboBox* kinds = Child<QComboBox>(dialog, "dataKind");
    for (std::size_t i = 0; i < form.GetKindChoices().size(); ++i)
        if (form.GetKindChoices()[i].kind == 4) kinds->setCurrentIndex(static_cast<int>(i));
    Type(dialog, "to", "3");
    Click(dialog, "sendToScale");
    // Right after the click the send is running: Cancel is on and Send is off until the link
    // reports.
    EXPECT_TRUE(Child<QPushButton>(dialog, "cancelComms")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog, "sendToScale")->isEnabled());
    // The end arrives from the link's thread, so events must run until the form turns Cancel off.
    ASSERT_TRUE(ProcessEventsUntil([&form] { return !form.IsCancelCommsEnabled(); }));
    EXPECT_EQ(Child<QLabel>(dialog, "status")->text(), "Scale operation unsuccessful");
    // Two prompts in order: the link could not open, then the send's summary of errors.
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{kMsgLinkNotOpened, CommCenterForm::kMsgSendErrors}));
    EXPECT_FALSE(Child<QPushButton>(dialog, "cancelComms")->isEnabled());
    EXPECT_EQ(Child<QTreeWidget>(dialog, "scaleList")->topLevelItem(0)->text(4), "Yes");  // the job waits
    (void)links.StopLinks(false);
}

TEST_F(CommsDlgsTest, ScaleCommsClosesOnceTheLinkReportedAndKeepsItsError)
{
    TestMainFrame frame;
    frame.m_setup.m_usePing = 0;
    LinkTestDocument document(frame);
    ScriptedPinger pinger;
    CIdEnqLinkList links;
    links.Add(DeadLink(pinger));
    EXPECT_TRUE(links.StartLinks(&document, LinkRoles::Of(frame), false));
    ASSERT_TRUE(WaitUntilIdle(links));

    // A poll of every scale, with no document, window or data kind; the dialog runs it and closes
    // itself once the link reports.
    ScaleCommsForm form(links, {ScaleCommsForm::Mode::Poll, nullptr, nullptr, kNoDataKind, false}, {});
    CScaleCommsDlg dialog(form);
    QTimer guard;  // a dialog that never ends fails the test instead of hanging it
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, &QDialog::reject);
    // After 60000 ms the timer rejects the dialog, so exec returns Rejected and the next check
    // fails.
    guard.start(60000);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // The form keeps the link's error after its window has closed.
    EXPECT_EQ(form.GetResult(), 61326u);
    (void)links.StopLinks(false);
}

// A document whose synchronisation of one scale goes well.
class SynchronizingDocument final : public IDocument {
public:
    // Sending always succeeds and reports no message; only synchronisation is recorded.
    bool SendData(std::uint32_t, bool, const SendRequests&, const CMasterScale*) override { return true; }
    MessageId SendDataNow(std::uint32_t, bool, const SendRequests&, const CMasterScale*) override { return 0; }
    MessageId SynchronizeScale(bool, std::uint16_t linkNo, CLinkScale&) override
    {
        // Records the link number of each synchronised scale so the test can see which scale was
        // chosen.
        synchronized.push_back(linkNo);
        return 0;
    }
    std::vector<std::uint16_t> synchronized;
};

TEST_F(CommsDlgsTest, TheCompareResultsShowTheLogAndSynchronizeTheSelectedScale)
{
    CIdEnqLinkList links;
    links.Add(SocketLink(1, 11));
    links.Add(SocketLink(2, 21));
    CLinkScale& second = *links.GetLinks()[1]->m_scales.front();
    // Three items missing from the scale and one different give the "3" and "1" the list shows for
    // the second row.
    second.m_notOnScale = {3, 4, 5};
    second.m_different = {9};
    SynchronizingDocument document;
    CompareResultForm form(CompareResultForm::Shape::ScaleList, links, {CScaleDef(1, 11), CScaleDef(2, 21)},
                           {&document, nullptr, false, true, "/srv/scales"});
    CCompareResultDlg dialog(form, CodePage::Western);
    dialog.show();
    QTreeWidget* list = Child<QTreeWidget>(dialog, "scaleList");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(1), "3");
    EXPECT_EQ(list->topLevelItem(1)->text(3), "1");
    // Selecting the second row makes the log and the synchronisation apply to scale 21 on link 2.
    list->setCurrentItem(list->topLevelItem(1));

    RecordingTextViewer viewer;
    Click(dialog, "viewResultLog");
    // The log's name is the folder, then the scale number padded to three digits: scale 21 gives
    // CompareResultsScale021.txt.
    EXPECT_EQ(viewer.m_shown, std::vector<std::string>{"/srv/scales/CompareResultsScale021.txt"});

    // The first question is answered No, so nothing is synchronised; the second click has no
    // queued answer and goes ahead.
    m_prompt.QueueAnswer(MessageAnswer::No);
    Click(dialog, "synchronizeScale");
    EXPECT_TRUE(document.synchronized.empty());
    Click(dialog, "synchronizeScale");
    EXPECT_EQ(document.synchronized, std::vector<std::uint16_t>{2});
    // After synchronising, the row's count of items missing from the scale reads 0.
    EXPECT_EQ(list->topLevelItem(1)->text(1), "0");
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{CompareResultForm::kMsgSynchronize, CompareResultForm::kMsgSynchronize}));
}

TEST_F(CommsDlgsTest, SelectSendDataOffersALumenScaleItsDataAndOkKeepsTheTicks)
{
    // Built with these arguments, the form offers the boxes checked below.
    SelectSendDataForm form(7, false, false);
    CSelectSendDataDlg dialog(form);
    dialog.show();
    // The streamed name tells which box failed.
    for (const char* off : {"extraMessages2", "extraMessages3", "couponMessages"})
        EXPECT_FALSE(Child<QCheckBox>(dialog, off)->isEnabled()) << off;
    EXPECT_FALSE(Child<QCheckBox>(dialog, "nutrition")->isVisible());
    Click(dialog, "plus");
    Click(dialog, "extraMessages1");
    // OK stores the ticks in the form; a box left alone stays unticked.
    Click(dialog, "ok");
    EXPECT_TRUE(form.IsChecked(SelectSendDataForm::Plus));
    EXPECT_TRUE(form.IsChecked(SelectSendDataForm::ExtraMessages1));
    EXPECT_FALSE(form.IsChecked(SelectSendDataForm::KeyboardPresets));
}

TEST_F(CommsDlgsTest, AddOnCommunicationLinksWith999LinksShowsTheLimit)
{
    CIdEnqLinkList links;
    // Exactly 999 links, none with a scale, so the list is at its limit before Add is pressed.
    for (std::uint16_t linkNo = 1; linkNo <= 999; ++linkNo) links.Add(SocketLink(linkNo, 0));
    const LinkDialogSite site;
    CommLinksForm form(links, site.context);
    CCommLinksDlg dialog(form, CodePage::Western);
    dialog.show();
    EXPECT_EQ(Child<QListWidget>(dialog, "linkList")->count(), 999);
    // Add is refused with a message and no link is added.
    Click(dialog, "add");
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{CommLinksForm::kMsgTooManyLinks});
    EXPECT_EQ(links.GetLinks().size(), 999u);
    // After the refused Add the closing button still reads "Cancel".
    EXPECT_EQ(Child<QPushButton>(dialog, "close")->text(), "Cancel");
}

// Edit and Delete act on the selected link: an empty list offers only Add, and deleting the last
// link turns them off.
TEST_F(CommsDlgsTest, CommunicationLinksOfferEditAndDeleteOnlyForASelectedLink)
{
    CIdEnqLinkList links;
    const LinkDialogSite site;
    // Checks that Edit and Delete are on or off together and returns that one state.
    const auto itemButtonsOn = [](QWidget& dialog) {
        const bool edit = Child<QPushButton>(dialog, "edit")->isEnabled();
        EXPECT_EQ(Child<QPushButton>(dialog, "delete")->isEnabled(), edit);
        return edit;
    };
    {
        CommLinksForm form(links, site.context);
        CCommLinksDlg dialog(form, CodePage::Western);
        dialog.show();
        EXPECT_TRUE(Child<QPushButton>(dialog, "add")->isEnabled());
        EXPECT_FALSE(itemButtonsOn(dialog));
    }
    links.Add(SocketLink(1, 0));
    CommLinksForm form(links, site.context);
    CCommLinksDlg dialog(form, CodePage::Western);
    dialog.show();
    QListWidget* list = Child<QListWidget>(dialog, "linkList");
    // With one link the first row is selected on opening, so Edit and Delete start on.
    EXPECT_TRUE(itemButtonsOn(dialog));
    // Row -1 clears the selection.
    list->setCurrentRow(-1);
    EXPECT_FALSE(itemButtonsOn(dialog));
    list->setCurrentRow(0);
    EXPECT_TRUE(itemButtonsOn(dialog));
    // Confirms the deletion question.
    m_prompt.QueueAnswer(MessageAnswer::Ok);
    Click(dialog, "delete");
    EXPECT_TRUE(links.GetLinks().empty());
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(itemButtonsOn(dialog));
}

TEST_F(CommsDlgsTest, TheBlockLinksModelSetsThePortAndTheBoxesOnScreen)
{
    const LinkDialogSite site;
    CSorrelSocketLink link;
    MakeBlockLink(link, 10);
    // Registered before EditSettings, which opens the dialog modally and returns only when it
    // closes.
    WhenModalShows([](QWidget& dialog) {
        ASSERT_EQ(dialog.objectName(), "linkSettingsDialog");
        QCheckBox* addOneDay = Child<QCheckBox>(dialog, "addOneDay");
        EXPECT_FALSE(addOneDay->isVisibleTo(&dialog));
        // Choosing this model fills in the port and changes which boxes are enabled and shown.
        Child<QComboBox>(dialog, "scaleType")->setCurrentIndex(2);  // "RUX/PZ4/TARN4"
        EXPECT_EQ(Child<QLineEdit>(dialog, "port")->text(), "5041");
        EXPECT_FALSE(Child<QCheckBox>(dialog, "message28")->isEnabled());
        EXPECT_TRUE(Child<QCheckBox>(dialog, "twoColour")->isEnabled());
        EXPECT_TRUE(addOneDay->isVisibleTo(&dialog));
        Type(dialog, "recordsPerBlock", "250");
        // Four digits pasted into an octet stay whole and are refused, not cut to 100.
        PasteOver(*Child<QLineEdit>(dialog, "octet1"), "1000");
        EXPECT_EQ(Child<QLineEdit>(dialog, "octet1")->text(), "1000");
        // OK is refused while the octet holds 1000; the dialog stays open and shows the range
        // message.
        Click(dialog, "ok");
        EXPECT_TRUE(dialog.isVisible());
        // Once the octet is valid, OK closes the dialog and stores the settings.
        Type(dialog, "octet1", "10");
        Click(dialog, "ok");
    });
    ScaleNumberMap numbers;
    // EditSettings returns true for the accepted dialog.
    ASSERT_TRUE(link.EditSettings(site.context, numbers));
    EXPECT_EQ(m_prompt.m_texts, std::vector<std::string>{"Please enter an integer between 0 and 255."});
    // The port comes from the model chosen, not from typing.
    EXPECT_EQ(link.m_port, 5041u);
    EXPECT_EQ(link.m_recordsPerBlock, 250u);
}

// "Add 1 day to shelf life?" stores what the user sees: for TR-5400 and KB-7100, which do not show it,
// OK stores it off, whether it was ticked under another model in this dialog or in an earlier one.
TEST_F(CommsDlgsTest, TheHiddenAddOneDayBoxStoresOff)
{
    const LinkDialogSite site;
    // Each case opens the dialog with a stored family and the day box stored ticked, and may
    // switch to another model before OK.
    const struct {
        const char* name;
        std::uint16_t family;              // the scale's when the dialog opens, with the day ticked
        std::optional<int> chosenModel;    // the model the user picks, ticking the box while it shows
        bool stored;
    } cases[] = {
        {"TR-5400 as stored", 10, std::nullopt, false},
        {"KB-7100 as stored", 12, std::nullopt, false},
        {"RUX/PZ4/TARN4, then KB-7100", 9, 5, false},
        {"TR-5400, then RUX/PZ4/TARN4", 10, 2, true},
        {"RUX/PZ4/TARN4 as stored", 9, std::nullopt, true},
    };
    // SCOPED_TRACE adds the case's name to each failure in this pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSorrelSocketLink link;
        MakeBlockLink(link, c.family);
        // The day starts ticked, so a stored off can only come from the dialog clearing a hidden
        // box.
        link.m_scales[0]->m_addOneDay = 1;
        WhenModalShows([&c](QWidget& dialog) {
            auto* addOneDay = Child<QCheckBox>(dialog, "addOneDay");
            // Ticks the box only when it shows, as a user could.
            if (addOneDay->isVisibleTo(&dialog)) addOneDay->setChecked(true);
            // For example, family 9 then model 5: the box shows and is ticked, then KB-7100 hides
            // it, and OK stores off.
            if (c.chosenModel) {
                Child<QComboBox>(dialog, "scaleType")->setCurrentIndex(*c.chosenModel);
                if (addOneDay->isVisibleTo(&dialog)) addOneDay->setChecked(true);
            }
            Click(dialog, "ok");
        });
        ScaleNumberMap numbers;
        ASSERT_TRUE(link.EditSettings(site.context, numbers));
        EXPECT_EQ(link.m_scales[0]->m_addOneDay != 0, c.stored);
    }
}

TEST_F(CommsDlgsTest, TheFileLinkSettingsStoreTheChosenTexts)
{
    CQd47ComLink link;
    WhenModalShows([](QWidget& dialog) {
        ASSERT_EQ(dialog.objectName(), "qd47LinkDialog");
        EXPECT_EQ(dialog.windowTitle(), "Scales Comms Link (QD47)");
        // A new file link opens on COM2 with no parity.
        EXPECT_EQ(Child<QComboBox>(dialog, "serialPort")->currentText(), "COM2");
        EXPECT_EQ(Child<QComboBox>(dialog, "parity")->currentText(), "NONE");
        Child<QComboBox>(dialog, "parity")->setCurrentIndex(1);
        Child<QComboBox>(dialog, "scaleType")->setCurrentIndex(1);
        Click(dialog, "ok");
    });
    ASSERT_TRUE(link.EditSettings());
    // Parity index 1 is stored as "E".
    EXPECT_EQ(link.m_parity, "E");
    EXPECT_EQ(link.m_scaleType, 1);

    // A USB adapter's device, shown as stored and typed over with another.
    link.m_portName = "/dev/ttyUSB7";
    WhenModalShows([](QWidget& dialog) {
        // A device not among the list's items still shows as the current text, and the list keeps
        // its own entries.
        auto* port = Child<QComboBox>(dialog, "serialPort");
        EXPECT_EQ(port->currentText(), "/dev/ttyUSB7");
        EXPECT_EQ(port->itemText(3), "COM4");
        // Typed text in the editable box is what OK stores, not a list item.
        port->setEditText("/dev/ttyACM2");
        Click(dialog, "ok");
    });
    ASSERT_TRUE(link.EditSettings());
    EXPECT_EQ(link.m_portName, "/dev/ttyACM2");
}

TEST_F(CommsDlgsTest, TheFileServerProgressCountsTheBytesAndClosesAtTheRunsEnd)
{
    CQd47ComLink link;
    Qd47ProgressForm form(Qd47ProgressForm::Shape::FileServer, true);
    WhenModalShows([&form](QWidget& dialog) {
        ASSERT_EQ(dialog.objectName(), "fileServerProgressDialog");
        // The posts come from another thread, as a running link's would.
        std::thread worker([&form] {
            form.Post(kQd47Notice, Qd47BlockSent, 100);
            form.Post(kQd47Notice, Qd47BlockReceived, 40);
        });
        // join then ProcessEvents delivers the posted updates before the labels are read.
        worker.join();
        ProcessEvents();
        EXPECT_EQ(Child<QLabel>(dialog, "bytesSent")->text(), "100");
        EXPECT_EQ(Child<QLabel>(dialog, "bytesReceived")->text(), "40");
        // The state follows the latest post, a block received.
        EXPECT_EQ(form.GetStateText(), "Receiving data");
        // The run's end closes the dialog, so RunModal returns and the outcome is a success.
        form.Post(kQd47Notice, Qd47RunEnded, 0);
    });
    form.RunModal(link);
    EXPECT_EQ(form.GetOutcome(), true);

    Qd47ProgressForm cancelled(Qd47ProgressForm::Shape::DataSave, false);
    // Cancel ends the data-save progress with a failed outcome.
    WhenModalShows([](QWidget& dialog) { Click(dialog, "cancel"); });
    cancelled.RunModal(link);
    EXPECT_EQ(cancelled.GetOutcome(), false);
}

TEST_F(CommsDlgsTest, Qd47FdSettingsRefuseFileNumber1000AndOfferTheFileServerScalesTwoFiles)
{
    Qd47FdSettingsForm form({true, 1, 0, 0, "/home/ann/Varnel"});
    CQd47FdSettingsDlg dialog(form);
    dialog.show();
    // The file boxes stay off until "selectFiles" is chosen.
    EXPECT_FALSE(Child<QCheckBox>(dialog, "plus")->isEnabled());
    Click(dialog, "selectFiles");
    EXPECT_TRUE(Child<QCheckBox>(dialog, "plus")->isEnabled());
    EXPECT_TRUE(Child<QCheckBox>(dialog, "messages")->isEnabled());
    // Only PLUs and messages are offered; the streamed name tells which other box failed.
    for (const char* other : {"stores", "presets", "campaigns", "coupons", "scrollMessages", "nutrition"})
        EXPECT_FALSE(Child<QCheckBox>(dialog, other)->isEnabled()) << other;
    Click(dialog, "plus");
    Click(dialog, "useFile");
    Type(dialog, "fileNumber", "1000");
    // 1000 is refused: the dialog stays open and shows the range message.
    Click(dialog, "ok");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_prompt.m_texts, std::vector<std::string>{"Please enter an integer between 0 and 999."});
    Type(dialog, "fileNumber", "42");
    Click(dialog, "currentDirectory");
    // With 42 and the current folder chosen, OK closes the dialog and stores the choices.
    Click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.GetFileNumber(), 42u);
    EXPECT_TRUE(form.GetSelection().plus);
    // Messages was enabled but never ticked, so it is not selected.
    EXPECT_FALSE(form.GetSelection().messages);
    EXPECT_TRUE(form.useFileData);

    // An export has no same-number choice.
    Qd47FdSettingsForm export_({false, 0, 0, 0, "/home/ann/Varnel"});
    // The dialog is built without the same-number radio button, so findChild finds none.
    CQd47FdSettingsDlg exportDialog(export_);
    EXPECT_EQ(exportDialog.findChild<QRadioButton*>("useFile"), nullptr);
}

TEST_F(CommsDlgsTest, TheOpenOptionsSameNumberPairFollowsTheMode)
{
    DataSaveOpenOptionsForm form(DataSaveOpenOptionsForm::OpenOnly, false);
    CDataSaveOpenOptionsDlg dialog(form);
    dialog.show();
    // The form's OpenOnly mode starts with "openOnly" checked and the same-number choice off.
    EXPECT_TRUE(Child<QRadioButton>(dialog, "openOnly")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>(dialog, "useFile")->isEnabled());
    Click(dialog, "importCurrent");
    // Importing into the current data turns the same-number choice on.
    EXPECT_TRUE(Child<QRadioButton>(dialog, "useFile")->isEnabled());
    Click(dialog, "useFile");
    // Choosing it sets the form to overwrite.
    EXPECT_TRUE(form.GetOverwrite());
    Click(dialog, "importNew");
    EXPECT_EQ(form.GetMode(), DataSaveOpenOptionsForm::ImportNew);
    // Importing as new turns "useDatabase" off.
    EXPECT_FALSE(Child<QRadioButton>(dialog, "useDatabase")->isEnabled());
}

TEST_F(CommsDlgsTest, ALumenSendAsksAddOrOverwriteShowsTheInstructionsAndEndsItsProgressByItself)
{
    TestMainFrame frame;
    FakeClock clock;
    InMemoryLine line{clock};
    // The simulated scale and the link share the in-memory line and its fake clock.
    LumenScaleSimulator scale{line};
    MemoryLumenLink link{line};
    LumenTestDocument document;
    // One entry of three records for the send.
    document.toSend = {{0, {7, 8, 9}}};
    bool overwriteOffered = false;
    std::string instructionsTitle;
    // The ask dialog opens first; the handler for the instructions window is registered inside it,
    // so it applies to the next modal window, which opens after OK.
    WhenModalShows([&](QWidget& ask) {
        ASSERT_EQ(ask.objectName(), "sendToLumenDialog");
        // Overwrite is the choice offered first; the test then picks Add.
        overwriteOffered = Child<QRadioButton>(ask, "overwriteMode")->isChecked();
        WhenModalShows([&instructionsTitle](QWidget& start) {
            instructionsTitle = start.windowTitle().toStdString();
            Click(start, "ok");
        });
        Click(ask, "addMode");
        Click(ask, "ok");
    });
    // Started after the handlers are registered and before the send, so the scale answers the
    // link.
    scale.Start();
    QtLumenTransferUi ui(nullptr);
    // A result of 0 means the send ended well, with the "data sent" message the only prompt.
    EXPECT_EQ(link.SendToScale(document, frame.m_setup.m_market, ui), 0u);
    EXPECT_TRUE(overwriteOffered);
    EXPECT_EQ(instructionsTitle, "Start Comms on Scale");
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{CLumenLink::kMsgDataSent});
    ASSERT_FALSE(scale.Received().empty());
    EXPECT_EQ(scale.Received().front(), (Bytes{0x02, 0x31, 0x49, 0x03, 0x7B}));  // 'I': added, not overwritten
}

TEST_F(CommsDlgsTest, TheLumenSerialSettingsAskForAFileWhenLoggingStartsWithoutOne)
{
    CLumenRs232Link link;
    link.m_parity = "E";
    link.m_logFile.clear();
    const std::string file = "/home/ann/Varnel/ScalesData/a-rather-long-folder/lumen-trace.txt";
    // The save question returns this name when logging is turned on without a file.
    m_prompt.QueueSaveName(file);
    WhenModalShows([](QWidget& dialog) {
        ASSERT_EQ(dialog.objectName(), "lumenSerialDialog");
        // Turning logging on with no file asks for one at once, and the label shows the chosen
        // path.
        Click(dialog, "logging");
        // Shortened as the other dialogs shorten a path: its start and its file name kept.
        EXPECT_EQ(Child<QLabel>(dialog, "logFile")->text().toStdString(), "/home/ann/Varnel/Scal.../lumen-trace.txt");
        EXPECT_TRUE(Child<QCheckBox>(dialog, "logging")->isChecked());
        Click(dialog, "ok");
    });
    // OK stores logging on and the chosen file, and leaves the parity as it was.
    ASSERT_TRUE(link.Setup());
    EXPECT_EQ(link.m_logging, 1);
    EXPECT_EQ(link.m_logFile, file);
    EXPECT_EQ(link.m_parity, "E");

    WhenModalShows([](QWidget& dialog) {
        Click(dialog, "logging");
        // Turning logging off and then cancelling stores nothing: Setup returns false and logging
        // stays on.
        Click(dialog, "cancel");
    });
    EXPECT_FALSE(link.Setup());
    EXPECT_EQ(link.m_logging, 1);
}

}  // namespace
}  // namespace varnel::test
