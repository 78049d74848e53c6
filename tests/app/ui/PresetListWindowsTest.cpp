// The preset lists as the program opens them, from "Index Presets" (32903) and "PZ4/Tarn4/VM-8100b/QF
// Presets" (32902): a scale's row edited through the real list, editor and key dialogs, the real PLU
// picker and the picking list of "Copy Kbd."; the keyboard stored, queued on the scale, saved in the
// site setup and logged.
#include "app/ui/KeyboardWindows.h"

#include "FrameCommandsFixture.h"
#include "QueuedJobs.h"
#include "app/ui/KeyboardCommandWindows.h"
#include "comms/idenq/LinkScale.h"
#include "comms/manager/IdEnqLinkList.h"
#include "db/plu/SendDataLog.h"
#include "keyboards/VmKeyText.h"
#include "keyboards/ui/KeyGridWidget.h"
#include "support/TempDir.h"
#include "support/ui/GuiTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

namespace varnel {
namespace {

using Job = test::QueuedJob;

// Presses the named push button under root with the left mouse button, as a user's click would.
void Click(const QWidget& root, const char* name) { QTest::mouseClick(test::Child<QPushButton>(root, name), Qt::LeftButton); }

void SelectRow(const QWidget& list, int row)
{
    // The assert ends SelectRow before topLevelItem(row) is used for a row past the end of the
    // tree.
    auto* tree = test::Child<QTreeWidget>(list, "1009");
    ASSERT_LT(row, tree->topLevelItemCount());
    // Clicks the centre of the row's rectangle in the viewport, so the row is selected through the
    // mouse and not set directly.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(row)).center());
}

QString RowText(const QWidget& list, int row, int column)
{
    // In the tests below, column 0 holds a scale's name and column 1 its "N keys currently used"
    // text.
    return test::Child<QTreeWidget>(list, "1009")->topLevelItem(row)->text(column);
}

void Key(const QWidget& dialog, Qt::Key key)
{
    // Keys go to the grid's "keyCapture" child; Return there opens the key dialog on the current
    // key, which the caller answers with a later Expect.
    QTest::keyClick(test::Child<QWidget>(*test::Child<KeyGridWidget>(dialog, "keyGrid"), "keyCapture"), key);
}

// The index presets dialog's first key given this text in the key dialog, and the dialog's OK.
void ExpectFirstIndexKeyTyped(test::ModalAnswers& modals, const char* typed)
{
    // The answers run in the order the modals open: the presets dialog first, then the key dialog
    // its Return opens, which is answered before this answer goes on to click "ok".
    modals.Expect([](QWidget& presets) {
        EXPECT_EQ(presets.objectName(), "indexPresetsDialog");
        Key(presets, Qt::Key_Return);  // the key dialog, answered next
        Click(presets, "ok");
    });
    modals.Expect([typed](QWidget& key) {
        QLineEdit* text = test::Child<QLineEdit>(key, "1004");
        // Selecting everything first makes the typed text replace the key's text instead of adding
        // to it.
        text->selectAll();
        QTest::keyClicks(text, typed);
        Click(key, "ok");
    });
}

// Each test starts with a new database holding PLU 12, three scales on link 1 (Deli, Bakery and
// Produce), general event logging to events.elg, and the keyboard commands registered.
class PresetListWindowsTest : public test::FrameCommandsFixture {
protected:
    PresetListWindowsTest()
    {
        OpenNewDatabase();
        AddPlu(12, "Ribeye");
        AddLoopbackBlockScale(9, 1, 9);  // never started: the jobs stay queued
        AddScale(2, 11, "Bakery");
        AddScale(3, 9, "Produce");
        // The name is set after the scale is added, so the log lines checked below read "scale :
        // Deli".
        m_frame.Links().FindScale(1)->m_name = "Deli";
        m_frame.GeneralSetup().m_market = 2;
        CAppEventLog& log = m_frame.EventLog();
        log.LoggingOn = 1;
        log.LogGeneral = 1;
        // EventLogText reads this same file back to find the edits' log lines.
        log.LogFile = m_dir.File("events.elg");
        // m_window and m_keyboards are members declared before the constructor body runs, so both
        // exist when they are registered here.
        RegisterKeyboardCommands(m_frame, m_window, m_document, &m_keyboards);
    }
    void AddScale(std::uint16_t scaleNo, std::uint16_t family, const char* name)
    {
        auto scale = std::make_unique<CLinkScale>();
        scale->m_scaleNo = scaleNo;
        scale->m_scaleType = family;
        scale->m_name = name;
        // Scales are appended after the loopback scale, so the preset scale list shows Deli,
        // Bakery and Produce in that order.
        m_frame.Links().FindLink(1)->m_scales.push_back(std::move(scale));
    }
    void Trigger(std::uint32_t command)
    {
        // Actions are brought up to date first; the assert makes a disabled command fail the test
        // instead of triggering nothing.
        m_commands.UpdateActions();
        ASSERT_TRUE(m_commands.Action(command)->isEnabled()) << command;
        m_commands.Action(command)->trigger();
    }
    // The loopback scale is never started, so the jobs the edits queued stay in the queue to be
    // compared here.
    std::vector<Job> Queued(std::uint16_t scaleNo) const { return test::QueuedJobs(m_frame.Links(), scaleNo); }
    std::string EventLogText() const { return test::ReadWholeFile(m_dir.File("events.elg")); }

    MainFrameWindow m_window{m_model, m_commands};
    // Declared after m_window, which it takes by reference, so the window is built first.
    KeyboardWindows m_keyboards{m_frame, m_model, m_window, m_document};
};

TEST_F(PresetListWindowsTest, IndexPresetsEditsAScalesIndexKeysThroughTheKeyDialog)
{
    test::ModalAnswers modals;
    modals.Expect([](QWidget& list) {
        EXPECT_EQ(list.objectName(), "indexPresetListDialog");
        // The index list has two rows, Deli and Produce; Bakery is not listed, and the New button
        // (122) is hidden.
        EXPECT_EQ(test::Child<QTreeWidget>(list, "1009")->topLevelItemCount(), 2);
        EXPECT_EQ(RowText(list, 1, 0), "Produce");
        EXPECT_FALSE(test::Child<QPushButton>(list, "122")->isVisible());
        SelectRow(list, 0);
        Click(list, "1006");  // the editor, answered below
        // The row's count is read after the editor's modal answers have run, so it reflects the
        // key typed there.
        EXPECT_EQ(RowText(list, 0, 1), "1 keys currently used");
        Click(list, "1");  // "Close"
    });
    ExpectFirstIndexKeyTyped(modals, "Beef");
    Trigger(32903);
    const auto stored = m_frame.PresetKeyboards().index.Find(1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->m_keys[0].m_text, "Beef");
    // One SendIndexKeys job is queued for scale 1, and the site setup file is written.
    EXPECT_EQ(Queued(1), (std::vector<Job>{{SendIndexKeys, 1, 1}}));
    EXPECT_NE(EventLogText().find("Editted index preset key definitions for scale : Deli"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(m_frame.GetSiteSetupPath()));
}

TEST_F(PresetListWindowsTest, AnIndexKeyboardTheSiteSetupCannotKeepStaysAsTheFileHoldsIt)
{
    auto kept = std::make_unique<CIndexKeyboard>();
    kept->m_keys[0].m_text = "Pork";
    // Scale 1 starts with a keyboard whose first key is "Pork", so the test can tell whether the
    // refused edit changed it.
    m_frame.PresetKeyboards().index.SetKeyboard(1, std::move(kept));
    RefuseSiteSetupSavesFromNow();
    test::ModalAnswers modals;
    modals.Expect([](QWidget& list) {
        SelectRow(list, 0);
        Click(list, "1006");
        Click(list, "1");
    });
    ExpectFirstIndexKeyTyped(modals, "Beef");
    Trigger(32903);
    // The refused save of the site setup brings one prompt; the keyboard then stays "Pork" and
    // nothing is queued for the scale.
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61265});
    ASSERT_NE(m_frame.PresetKeyboards().index.Find(1), nullptr);
    EXPECT_EQ(m_frame.PresetKeyboards().index.Find(1)->m_keys[0].m_text, "Pork");
    EXPECT_TRUE(Queued(1).empty());

    // A later save of the site setup does not write the keyboard the user was told was not kept.
    const std::unique_ptr<CMainFrame> reloaded = SavedAgainAndReloaded();
    ASSERT_NE(reloaded->PresetKeyboards().index.Find(1), nullptr);
    EXPECT_EQ(reloaded->PresetKeyboards().index.Find(1)->m_keys[0].m_text, "Pork");
}

TEST_F(PresetListWindowsTest, ThePresetScaleListEditsMemoKeysWithThePluPickerAndCopyKbd)
{
    auto other = std::make_unique<CMemoKeyboard>(std::uint16_t{2});
    other->m_keys[1] = 99;
    // Scale 3 (Produce) holds a memo keyboard whose key 1 is PLU 99; Copy Kbd brings it to scale
    // 1.
    m_frame.PresetKeyboards().memo.SetKeyboard(3, std::move(other));
    test::ModalAnswers modals;
    modals.Expect([](QWidget& list) {
        EXPECT_EQ(list.objectName(), "presetScaleListDialog");
        EXPECT_EQ(test::Child<QTreeWidget>(list, "1009")->topLevelItemCount(), 3);
        SelectRow(list, 0);
        Click(list, "1006");  // the memo editor, answered below
        EXPECT_EQ(RowText(list, 0, 1), "2 keys currently used");
        Click(list, "1");
    });
    // Copy Kbd (1181) runs before the key is set, so the copied keyboard gets PLU 12 on key 0
    // while keeping the copied key 1.
    modals.Expect([](QWidget& memo) {
        EXPECT_EQ(memo.objectName(), "memoPresetsDialog");
        Click(memo, "1181");  // the picking list, answered below
        Key(memo, Qt::Key_Return);  // the PLU picker on key 0
        Click(memo, "ok");
    });
    modals.Expect([](QWidget& pick) {
        EXPECT_EQ(pick.objectName(), "presetScaleListDialog");
        // The picking list shows only the two family-9 scales, without the edit button; row 1 is
        // Produce, the scale holding the keyboard.
        EXPECT_EQ(test::Child<QTreeWidget>(pick, "1009")->topLevelItemCount(), 2);  // the family-9 scales
        EXPECT_FALSE(test::Child<QPushButton>(pick, "1006")->isVisible());
        SelectRow(pick, 1);
        Click(pick, "1");  // "Select"
    });
    // The PLU picker's "1" button takes its current PLU, which is 12, the database's only PLU.
    modals.Expect([](QWidget& picker) { Click(picker, "1"); });
    Trigger(32902);
    const auto stored = m_frame.PresetKeyboards().memo.Find(1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->m_keys[0], 12u);
    EXPECT_EQ(stored->m_keys[1], 99u);
    // One memo job for scale 1, and "2 keys currently used" on its row: key 0 set to 12 and key 1
    // copied as 99.
    EXPECT_EQ(Queued(1), (std::vector<Job>{{SendMemoKeys, 1, 1}}));
    EXPECT_NE(EventLogText().find("Editted memo preset key definitions for scale : Deli"), std::string::npos);
}

TEST_F(PresetListWindowsTest, ThePresetScaleListEditsAVmKeyboardInTheVmEditorAndItsKeyDialog)
{
    // Key type slot 1 is given a "PLU" type, which the key dialog's data edit (1243) and "Copy
    // Text" are used with.
    m_frame.VmKeySetup().Change([](CVmKeySetup& setup) { setup.m_keyTypes[1] = std::make_unique<CVmKeyType>("PLU", 10, 1); });
    test::ModalAnswers modals;
    modals.Expect([](QWidget& list) {
        SelectRow(list, 1);  // Bakery, of family 11
        Click(list, "1006");  // the VM editor, answered below
        EXPECT_EQ(RowText(list, 1, 1), "1 keys currently used");
        Click(list, "1");
    });
    modals.Expect([](QWidget& editor) {
        EXPECT_EQ(editor.objectName(), "vmPresetsDialog");
        auto* pages = test::Child<QListWidget>(editor, "1215");
        EXPECT_EQ(pages->count(), 3);
        // Page 2 is chosen before Return, so the key dialog opens on that page's slot 0.
        pages->setCurrentRow(2);
        Key(editor, Qt::Key_Return);  // the key dialog on slot 0, answered below
        Click(editor, "3");           // Save: stored and sent at once
        Click(editor, "ok");
    });
    modals.Expect([](QWidget& key) {
        EXPECT_EQ(key.objectName(), "vmPresetKeyDialog");
        QLineEdit* data = test::Child<QLineEdit>(key, "1243");
        data->selectAll();
        QTest::keyClicks(data, "12");
        auto* font = test::Child<QComboBox>(key, "1241");
        font->setCurrentIndex(0);
        // setCurrentIndex alone does not emit activated, so the signal is emitted to run the
        // dialog's font handling, which shows 8 characters a line.
        emit font->activated(0);  // "Small": 8 characters a line
        EXPECT_EQ(test::Child<QLabel>(key, "1260")->text(), "8");
        Click(key, "1249");  // "Copy Text": the PLU's description
        Click(key, "ok");
    });
    Trigger(32902);
    const auto stored = m_frame.PresetKeyboards().vm.Find(2);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->GetKeys().size(), 1u);
    EXPECT_EQ(stored->GetKeys()[0].m_keyNo, 80);
    EXPECT_EQ(stored->GetKeys()[0].m_data, 12u);
    EXPECT_EQ(VmKeyDisplayText(stored->GetKeys()[0].m_text), "Ribeye");
    // Save and the list's OK each queue the keyboard's pages.
    EXPECT_EQ(Queued(2), (std::vector<Job>{{SendMemoKeys, 1, 100}, {SendMemoKeys, 1, 100}}));
    // The same prompt is shown twice, once for each of the two queued sends.
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{31540, 31540}));
    EXPECT_NE(EventLogText().find("Editted memo preset key definitions for scale : Bakery"), std::string::npos);
    // A fresh frame loaded from the saved site setup still has Bakery's keyboard, so the Save
    // wrote it to the file.
    CMainFrame reloaded(m_dir.Path());
    ASSERT_TRUE(reloaded.LoadSiteSetup(m_frame.GetSiteSetupPath()));
    ASSERT_NE(reloaded.PresetKeyboards().vm.Find(2), nullptr);
    EXPECT_EQ(reloaded.PresetKeyboards().vm.Find(2)->GetKeys().size(), 1u);
}

TEST_F(PresetListWindowsTest, TheVmEditorsSaveTheSiteSetupCannotKeepLeavesTheScalesKeyboardAsTheFileHoldsIt)
{
    m_frame.VmKeySetup().Change([](CVmKeySetup& setup) { setup.m_keyTypes[1] = std::make_unique<CVmKeyType>("PLU", 10, 1); });
    RefuseSiteSetupSavesFromNow();
    test::ModalAnswers modals;
    modals.Expect([](QWidget& list) {
        SelectRow(list, 1);  // Bakery, of family 11
        Click(list, "1006");
        Click(list, "1");
    });
    modals.Expect([this](QWidget& editor) {
        test::Child<QListWidget>(editor, "1215")->setCurrentRow(2);
        Key(editor, Qt::Key_Return);
        Click(editor, "3");  // Save, which the site setup cannot keep
        // The answer is queued before Cancel so that the question Cancel asks about the unsaved
        // change gets No.
        m_prompt.QueueAnswer(MessageAnswer::No);
        Click(editor, "cancel");  // still changed: asked, and left unsaved
    });
    modals.Expect([](QWidget& key) {
        QLineEdit* data = test::Child<QLineEdit>(key, "1243");
        data->selectAll();
        QTest::keyClicks(data, "12");
        Click(key, "ok");
    });
    Trigger(32902);
    // The refused save's prompt comes first, then the question asked by Cancel.
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61265, 61414}));
    EXPECT_EQ(m_frame.PresetKeyboards().vm.Find(2), nullptr);
    EXPECT_TRUE(Queued(2).empty());

    // Even after a later save that the site setup does keep, the refused VM keyboard is not
    // written to the file.
    EXPECT_EQ(SavedAgainAndReloaded()->PresetKeyboards().vm.Find(2), nullptr);
}

}  // namespace
}  // namespace varnel
