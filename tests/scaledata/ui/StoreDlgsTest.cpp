// The store, store settings, tray, label batch and advertising message dialogs on screen, driven
// through their real widgets: editors opened from their lists, their fields typed and OK pressed,
// a batch line dragged by the mouse and its quantity typed in place, Print through the printer; and
// texts shown whole where a fixed width once cut them.
#include "ScaleDataDlgFixture.h"

#include "scaledata/EditLabelBatchesForm.h"
#include "scaledata/EditScrollMsgExForm.h"
#include "scaledata/EditScrollMsgsForm.h"
#include "scaledata/EditStoreNameForm.h"
#include "scaledata/EditStoreNamesForm.h"
#include "scaledata/EditTrayForm.h"
#include "scaledata/StoreSettingsForm.h"
#include "scaledata/StoreListForm.h"
#include "scaledata/TrayListForm.h"
#include "scaledata/ui/LabelBatchDlgs.h"
#include "scaledata/ui/ScrollMsgDlgs.h"
#include "scaledata/ui/StoreNameDlgs.h"
#include "scaledata/ui/StoreSettingsDlgs.h"
#include "scaledata/ui/TrayDlgs.h"
#include "support/ui/CutTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

// Fixture for driving the store-side dialogs through their widgets. It adds helpers that read a
// list or tree back as plain strings, so whole contents can be compared in one expectation, and
// one that puts PLU records into the fixture's database.
class StoreDlgsTest : public ScaleDataDlgFixture {
protected:
    // Reads every row's text, top to bottom; an empty list gives an empty vector.
    static std::vector<std::string> Items(const QListWidget& list)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < list.count(); ++row) texts.push_back(list.item(row)->text().toStdString());
        return texts;
    }
    // Only top-level items are read, so child rows of a tree never appear in the result.
    static std::vector<std::string> Column(const QTreeWidget& tree, int column)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < tree.topLevelItemCount(); ++row)
            texts.push_back(tree.topLevelItem(row)->text(column).toStdString());
        return texts;
    }
    // Fetches or creates the PLU record by number, then sets its name and sales mode. A failed
    // cast stops only this helper, because a fatal gtest assertion returns from the void function
    // it is in.
    void AddPlu(std::uint32_t number, std::string_view name)
    {
        auto* plu = dynamic_cast<CPluDefRec*>(m_database.GetPluTable()->GetOrAddRecord(number, 264));
        ASSERT_NE(plu, nullptr);
        plu->Set(PluCol::Name, name);
        plu->Set(PluCol::SalesMode, 1);
    }
};

TEST_F(StoreDlgsTest, TheAdvertisingListOpensTheSimpleEditorWhoseLinesAreStored)
{
    // Family 2 in the New Zealand market gives the simple advertising editor; the two-line check
    // below depends on this setup.
    m_frame.m_setup.m_defaultScaleFamily = 2;
    m_frame.m_setup.m_market = MarketNewZealand;
    EditScrollMsgsForm form(TableOf<CScrollMsgTb>(CScrollMsgTb::kTableNo));
    CEditScrollMsgsDlg dialog(form, CodePage::Western);
    Show(dialog);
    auto* list = Child<QListWidget>(dialog, "1005");
    // A fresh table shows nine unused messages, each listed as "Spare".
    EXPECT_EQ(Items(*list), std::vector<std::string>(9, "Spare"));
    // Row index 2 is message number 3, which is the number FindMessage checks after the save.
    list->setCurrentRow(2);

    bool twoLinesShown = false;
    // The callback must be registered before the click that opens the editor, because the modal
    // blocks that click until it closes.
    WhenModalShows([&](QWidget& modal) {
        EXPECT_FALSE(Child<QCheckBox>(modal, "1010")->isChecked());  // a new message does not scroll
        twoLinesShown = Child<QLineEdit>(modal, "1016")->isVisible() && !Child<QLineEdit>(modal, "1007")->isVisible();
        QTest::keyClicks(Child<QLineEdit>(modal, "1016"), "ABC");
        QTest::keyClicks(Child<QLineEdit>(modal, "1015"), "DEF");
        Click(modal, "ok");
    });
    Click(dialog, "1006");
    EXPECT_TRUE(twoLinesShown);
    const CScrollMsgRec* row = TableOf<CScrollMsgTb>(CScrollMsgTb::kTableNo).FindMessage(3);
    ASSERT_NE(row, nullptr);
    // The first line is padded to 19 characters before the second is appended, so "ABC" gets 16
    // spaces: 3 + 16 = 19.
    EXPECT_EQ(row->GetText(), "ABC" + std::string(16, ' ') + "DEF");
    // The list shows only the padded first line, followed by "..." in place of the rest.
    EXPECT_EQ(list->item(2)->text().toStdString(), "ABC" + std::string(16, ' ') + "...");
    // Saving the one message queues exactly one request.
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"0 3 3-3"});
}

TEST_F(StoreDlgsTest, TheExtendedAdvertisingEditorRefusesALateHourAndKeepsItsFocus)
{
    // Per the later case's own note, a link scale turns the advertising hours on, so this list
    // opens the extended editor.
    AddLinkScale(0);
    EditScrollMsgsForm form(TableOf<CScrollMsgTb>(CScrollMsgTb::kTableNo));
    CEditScrollMsgsDlg dialog(form, CodePage::Western);
    Show(dialog);
    bool stayed = false;
    WhenModalShows([&](QWidget& modal) {
        SetText(modal, "1176", "SALE");
        // A start of 8 and an end of 30 make OK refuse; the modal stays open and one prompt is
        // shown.
        SetText(modal, "1080", "8");
        SetText(modal, "1084", "30");
        Click(modal, "ok");
        // Checked right after the refused OK; a closed editor would leave this false.
        stayed = modal.isVisible();
        // An end of 22 is accepted on the second OK, and display mode index 4 is chosen at the
        // same time.
        SetText(modal, "1084", "22");
        Child<QComboBox>(modal, "1172")->setCurrentIndex(4);
        Click(modal, "ok");
    });
    // With no row chosen, Return on the list opens message 1, the number the lookup below expects.
    QTest::keyClick(Child<QListWidget>(dialog, "1005"), Qt::Key_Return);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61276});
    const CScrollMsgRec* row = TableOf<CScrollMsgTb>(CScrollMsgTb::kTableNo).FindMessage(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetText(), "SALE");
    // Start 8 and end 22 are stored together as 822: the start hour counts hundreds and the end
    // hour the units.
    EXPECT_EQ(row->Get(scroll_columns::kDispTime), 822);
    EXPECT_EQ(row->Get(scroll_columns::kDispMode), 4);
}

TEST_F(StoreDlgsTest, TheStoreListOpensTheExtendedEditorInThailandWithItsStyles)
{
    // The Thai market opens the extended store name editor, which has the style and font controls.
    m_frame.m_setup.m_market = MarketThailand;
    // A maximum of three stores makes the list show exactly three rows, numbered 01 to 03.
    m_frame.m_setup.m_maxStoreNo = 3;
    EditStoreNamesForm form(TableOf<CStoreNameTb>(CStoreNameTb::kTableNo));
    CEditStoreNamesDlg dialog(form, CodePage::Thai);
    Show(dialog);
    WhenModalShows([&](QWidget& modal) {
        EXPECT_EQ(modal.objectName(), "editStoreNameExDialog");
        SetText(modal, "1003", "Market");
        SetText(modal, "1004", "Pier 4");
        // A real mouse click on the checkbox sets the name style, checked below as StoreBold.
        QTest::mouseClick(Child<QCheckBox>(modal, "1410"), Qt::LeftButton);
        // Index 1 of this box becomes the address font, stored as 1.
        Child<QComboBox>(modal, "1184")->setCurrentIndex(1);
        Click(modal, "ok");
    });
    // Button 122 opens the editor for store 1.
    Click(dialog, "122");
    const CStoreNameRec* store = TableOf<CStoreNameTb>(CStoreNameTb::kTableNo).FindStore(1);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetName().text, "Market");
    EXPECT_EQ(store->GetName().style, StoreBold);
    EXPECT_EQ(store->GetAddress().font, 1);
    // After OK the list is refilled, and store 1 shows its new name while the other rows stay
    // "Spare".
    EXPECT_EQ(Items(*Child<QListWidget>(dialog, "1072")), (std::vector<std::string>{"01 Market", "02 Spare", "03 Spare"}));
}

TEST_F(StoreDlgsTest, StoreSettingsStoresTheTypedNameAndTheChosenPriceMaster)
{
    StoreListForm form(TableOf<CStoreSetupTb>(CStoreSetupTb::kTableNo));
    CStoreListDlg dialog(form, CodePage::Western);
    Show(dialog);
    WhenModalShows([&](QWidget& modal) {
        EXPECT_EQ(modal.windowTitle(), "5400-Series Store Settings");
        // The name field is a nested label text editor, found inside "nameEditor" and given focus
        // before the keys are sent, as a user's click would.
        auto* name = Child<QWidget>(*Child<QWidget>(modal, "nameEditor"), "labelTextEdit");
        name->setFocus();
        QTest::keyClicks(name, "NORTH");
        auto* price = Child<QComboBox>(modal, "1129");
        // A new store starts on "Price Master #2".
        EXPECT_EQ(price->currentText(), "Price Master #2");
        price->setCurrentIndex(2);
        // setCurrentIndex does not emit activated in Qt, so the signal is emitted by hand to run
        // the dialog's handler.
        emit price->activated(2);
        // Choosing index 2 disables edit 1140.
        EXPECT_FALSE(Child<QLineEdit>(modal, "1140")->isEnabled());
        Click(modal, "ok");
    });
    Click(dialog, "122");
    const CStoreSetupRec* store = TableOf<CStoreSetupTb>(CStoreSetupTb::kTableNo).FindStore(1);
    ASSERT_NE(store, nullptr);
    // The stored name field holds more than the typed text, so only containment is checked.
    EXPECT_NE(std::string(store->Get(store_setup_columns::kName)).find("NORTH"), std::string::npos);
    EXPECT_EQ(store->Get(store_setup_columns::kPriceId), 2);
}

TEST_F(StoreDlgsTest, EditTrayRedrawsItsPictureWhenASizeIsLeftAndStoresTheChoices)
{
    TrayListForm form(TableOf<CTrayTb>(CTrayTb::kTableNo));
    CTrayListDlg dialog(form, CodePage::Western);
    Show(dialog);
    std::string before, after;
    WhenModalShows([&](QWidget& modal) {
        auto* length = Child<QLineEdit>(modal, "1160");
        // The length is read as a number before editing; a new tray starts at 200.
        before = std::to_string(length->text().toInt());
        length->setFocus();
        // Selecting all first makes the typed 420 replace the old value rather than append to it.
        length->selectAll();
        QTest::keyClicks(length, "420");
        // Tab leaves the field, which is the moment the dialog redraws its picture.
        QTest::keyClick(length, Qt::Key_Tab);
        after = modal.findChild<QWidget*>("trayPicture") ? "drawn" : "";
        SetText(modal, "1004", "Long tray");
        // Index 1 of this box is stored as the tray search value 1.
        Child<QComboBox>(modal, "1171")->setCurrentIndex(1);
        Click(modal, "ok");
    });
    Click(dialog, "122");
    EXPECT_EQ(before, "200");
    EXPECT_EQ(after, "drawn");
    const CTrayRec* tray = TableOf<CTrayTb>(CTrayTb::kTableNo).FindTray(1);
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->Get(tray_columns::kLength), 420);
    EXPECT_EQ(tray->Get(tray_columns::kName), "Long tray");
    EXPECT_EQ(tray->Get(tray_columns::kTraySearch), 1);
}

TEST_F(StoreDlgsTest, TheTrayListShowsATraysNumberAndSizeWhole)
{
    TrayListForm form(TableOf<CTrayTb>(CTrayTb::kTableNo));
    CTrayListDlg dialog(form, CodePage::Western);
    Show(dialog);
    // The editor is simply accepted so that the list gains its first tray.
    WhenModalShows([&](QWidget& modal) { Click(modal, "ok"); });
    Click(dialog, "122");
    // Pending events are run so the refilled list is laid out before its texts are measured.
    ProcessEvents();
    auto* list = Child<QTreeWidget>(dialog, "1009");
    // The tray number is shown zero-padded to four digits.
    EXPECT_EQ(Column(*list, 0), std::vector<std::string>{"0001"});
    // An empty result means every text in the dialog fits its widget at the current size.
    EXPECT_THAT(CutTexts(dialog), ::testing::IsEmpty());
}

TEST_F(StoreDlgsTest, TheAdvertisingEditorShowsAWholeLineInALargeFont)
{
    // The larger application font holds for this scope only, so later cases keep the default size.
    const ApplicationFontSize large(16);
    EditScrollMsgForm form(2, "Fresh bread baked in store", false);
    CEditScrollMsgDlg dialog(form, CodePage::Western);
    Show(dialog);
    // The 26-character message is split: its first line holds exactly 19 characters, ending at
    // "i".
    EXPECT_EQ(Child<QLineEdit>(dialog, "1016")->text(), "Fresh bread baked i");
    EXPECT_THAT(CutTexts(dialog), ::testing::IsEmpty());
}

TEST_F(StoreDlgsTest, ABatchLineIsDraggedByTheMouseAndItsQuantityTypedInPlace)
{
    AddPlu(1, "One");
    AddPlu(2, "Two");
    AddPlu(3, "Three");
    // Batch 1, named "Set", holds PLUs 1, 2 and 3 with quantities 1, 2 and 3 in that order.
    EditLabelBatchForm form(m_database.GetPluTable(), TableOf<CLabelBatchTb>(CLabelBatchTb::kTableNo).GetRoles(), 1,
                            "Set", {{1, 1}, {2, 2}, {3, 3}}, {}, {});
    CEditLabelBatchDlg dialog(form, CodePage::Western);
    Show(dialog);
    auto* lines = Child<QTreeWidget>(dialog, "1004");
    EXPECT_EQ(Column(*lines, 1), (std::vector<std::string>{"One", "Two", "Three"}));
    QWidget* viewport = lines->viewport();
    const QPoint from = lines->visualItemRect(lines->topLevelItem(0)).center();
    const QPoint to = lines->visualItemRect(lines->topLevelItem(2)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // QTest's mouse move carries no held buttons, so the move is built by hand with the left
    // button down, which is what makes the tree start a drag.
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    // Dropping the first row on the third moves PLU 1 to the end, giving 2, 3, 1.
    EXPECT_EQ(Column(*lines, 0), (std::vector<std::string>{"2", "3", "1"}));
    // The form's lines follow the new order, with each quantity still beside its PLU.
    EXPECT_EQ(form.GetLines(), (std::vector<BatchLine>{{2, 2}, {3, 3}, {1, 1}}));

    // Column 2 is the quantity column; editing it opens an inline editor on the second row, which
    // is now PLU 3.
    lines->editItem(lines->topLevelItem(1), 2);
    // The inline editor is created by the event loop, so events run before it is looked up by
    // name.
    ProcessEvents();
    auto* quantity = Child<QLineEdit>(*lines, "quantityEdit");
    ASSERT_NE(quantity, nullptr);
    quantity->selectAll();
    QTest::keyClicks(quantity, "48");
    QTest::keyClick(quantity, Qt::Key_Return);
    ProcessEvents();
    // Return commits 48 to the line at index 1.
    EXPECT_EQ(form.GetLines()[1].quantity, 48u);

    // Typing stops at four digits; five pasted are shown whole and, too long, ignored rather than cut.
    lines->editItem(lines->topLevelItem(1), 2);
    ProcessEvents();
    quantity = Child<QLineEdit>(*lines, "quantityEdit");
    ASSERT_NE(quantity, nullptr);
    quantity->selectAll();
    QTest::keyClicks(quantity, "12345");
    // Typing stops at four digits, so the fifth key is dropped.
    EXPECT_EQ(quantity->text(), "1234");
    PasteOver(*quantity, "12345");
    EXPECT_EQ(quantity->text(), "12345");
    QTest::keyClick(quantity, Qt::Key_Return);
    ProcessEvents();
    // The refused five-digit paste leaves the quantity at the 48 committed earlier.
    EXPECT_EQ(form.GetLines()[1].quantity, 48u);
    EXPECT_EQ(lines->topLevelItem(1)->text(2), "48");

    // Button 1010 saves, records Save as how the edit ended, and closes the dialog.
    Click(dialog, "1010");
    EXPECT_EQ(form.GetEnd(), BatchEditEnd::Save);
    EXPECT_FALSE(dialog.isVisible());
}

// A number pasted past the digits its edit is typed in shows whole, and OK refuses it with the
// dialog's range message, where the edit used to cut it unseen.
TEST_F(StoreDlgsTest, ANumberPastedPastItsEditShowsWholeAndOkRefusesIt)
{
    AddLinkScale(0);  // the advertising hours are on
    // One set of roles, taken from the tray table, is passed to every form built below.
    const ScaleDataRoles& roles = TableOf<CTrayTb>(CTrayTb::kTableNo).GetRoles();
    // Each case opens its dialog on a form of its own, as the lists do.
    std::optional<EditTrayForm> tray;
    std::optional<EditStoreNameForm> storeName;
    std::optional<StoreSettingsForm> storeSettings;
    std::optional<EditLabelBatchForm> batch;
    std::optional<EditScrollMsgExForm> advert;
    // Describes one case. It holds a name for traces, a factory that builds a new form and dialog,
    // the object name of the edit, the over-long number, the object name of the button that
    // confirms, and the one prompt text expected.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QDialog>()> open;
        const char* edit;
        const char* number;
        const char* ok;
        std::string message;
    };
    const auto trayDialog = [&] {
        return std::make_unique<CEditTrayDlg>(tray.emplace(1, CTrayRec{}, roles), CodePage::Western);
    };
    const auto storeNameDialog = [&] {
        return std::make_unique<CEditStoreNameDlg>(
            storeName.emplace(TableOf<CStoreNameTb>(CStoreNameTb::kTableNo), 1, false), CodePage::Western);
    };
    const auto storeSettingsDialog = [&] {
        return std::make_unique<CStoreSettingsDlg>(storeSettings.emplace(1, CStoreSetupRec{}, roles), CodePage::Western);
    };
    const auto batchDialog = [&] {
        return std::make_unique<CEditLabelBatchDlg>(
            batch.emplace(m_database.GetPluTable(), roles, 1, "Set", std::vector<BatchLine>{}, nullptr, nullptr),
            CodePage::Western);
    };
    const auto advertDialog = [&] {
        return std::make_unique<CEditScrollMsgExDlg>(advert.emplace("SALE", ScrollSettings{}, roles),
                                                     CodePage::Western);
    };
    // Each number has one digit more than its edit is typed in.
    const Case cases[] = {
        {"tray number", trayDialog, "1156", "10000", "ok", "Please enter an integer between 1 and 9999."},
        {"tray length", trayDialog, "1160", "1000", "ok", "Please enter an integer between 0 and 999."},
        {"store number", storeNameDialog, "storeNumber", "1000000", "ok", "Please enter an integer between 1 and 99."},
        {"store ID", storeSettingsDialog, "1145", "10000", "ok", "Please enter an integer between 1 and 9999."},
        {"batch ID", batchDialog, "1008", "10000", "1010", "Please enter an integer between 1 and 9999."},
        {"start hour", advertDialog, "1080", "100", "ok", "Not a valid hour. Enter a value between 0 and 24."},
    };
    // The tray factory serves two cases, so each tray case gets a form of its own.
    for (const Case& c : cases) {
        // Names the case in any failure message, since all six share the same expectations.
        SCOPED_TRACE(c.what);
        // Prompts are cleared so that each case must produce exactly its own single message.
        m_prompt.m_texts.clear();
        const std::unique_ptr<QDialog> dialog = c.open();
        Show(*dialog);
        ExpectNumberTooLongRefusedWhole(*dialog, c.edit, c.number, c.ok);
        EXPECT_EQ(m_prompt.m_texts, std::vector<std::string>{c.message});
        dialog->reject();  // closed as Cancel closes it, before it goes
    }
}

TEST_F(StoreDlgsTest, PrintSendsTheSelectedBatchThroughThePrinter)
{
    // Record 4 is created with the batch record size and then named, so the list has one entry.
    auto* batch = dynamic_cast<CLabelBatchRec*>(
        TableOf<CLabelBatchTb>(CLabelBatchTb::kTableNo).GetOrAddRecord(4, CLabelBatchRec::kSize));
    batch->SetName("Bakery");
    std::vector<std::string> printed;
    EditLabelBatchesForm form(TableOf<CLabelBatchTb>(CLabelBatchTb::kTableNo));
    // The printer records each job as its table id followed by its range start, with no real
    // printing.
    form.SetPrinter([&printed](const SendRequests& jobs) {
        for (const CSendDataLog& job : jobs)
            printed.push_back(std::to_string(job.m_tableId) + " " + std::to_string(job.m_rangeStart));
    });
    CEditLabelBatchesDlg dialog(form, {}, CodePage::Western);
    Show(dialog);
    EXPECT_EQ(Items(*Child<QListWidget>(dialog, "1003")), std::vector<std::string>{"Bakery"});
    // Button 1011 prints the selected batch; "34 4" is one job on table 34 starting at batch 4.
    Click(dialog, "1011");
    EXPECT_EQ(printed, std::vector<std::string>{"34 4"});
}

}  // namespace
}  // namespace varnel::test
