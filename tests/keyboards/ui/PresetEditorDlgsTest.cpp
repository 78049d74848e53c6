// The family-9 preset editors on screen, run as the preset lists run them (QtPresetWindows): keys
// through the grid's capture edit, clicks, double clicks and drags with and without Ctrl, the buttons,
// "Edit Index Preset Key"'s fields with its "&Select...", the Tarn key lines and names and the memo
// pages. The PLU picker and the "Copy Kbd." pick are answered by the test.
#include "keyboards/ui/QtPresetWindows.h"

#include "keyboards/ui/KeyGridWidget.h"
#include "support/RecordingPrompt.h"
#include "support/ui/GuiTest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace varnel {
namespace {

// The site's market; Taiwan gets the memo page radios, the others the page box.
constexpr std::uint16_t kUsa = 0;
constexpr std::uint16_t kAustralia = 2;
constexpr std::uint16_t kTaiwan = 10;

// Clicks the named button at its centre, QTest's default.
void Click(const QWidget& root, const char* name) { QTest::mouseClick(test::Child<QPushButton>(root, name), Qt::LeftButton); }

void Type(const QWidget& root, const char* name, const QString& text)
{
    QLineEdit* edit = test::Child<QLineEdit>(root, name);
    edit->setFocus();
    edit->selectAll();
    // Unlike the template tests, the focus stays in the edit after typing.
    QTest::keyClicks(edit, text);
}

// A modal window answered from inside its loop may not be active yet; the focus moves only in one that is.
void Activate(QWidget& window)
{
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

// OK, and the dialog must have closed on it (a refusal would leave the test waiting in its loop).
void Accept(QWidget& dialog)
{
    Click(dialog, "ok");
    if (!dialog.isVisible()) return;
    ADD_FAILURE() << dialog.objectName().toStdString() << " stayed open";
    dialog.close();
}

// The key grid every preset dialog holds; keys, clicks and drags all go to it.
KeyGridWidget& Grid(const QWidget& dialog) { return *test::Child<KeyGridWidget>(dialog, "keyGrid"); }

void Key(const QWidget& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    // Keys go to the grid's child keyCapture, the edit that takes the grid's keystrokes.
    QTest::keyClick(test::Child<QWidget>(Grid(dialog), "keyCapture"), key, modifiers);
}

void ClickCell(const QWidget& dialog, std::size_t cell)
{
    QTest::mouseClick(&Grid(dialog), Qt::LeftButton, {}, Grid(dialog).CellCentre(cell));
}

// Press, move and release at cell centres, with the modifiers on both the press and the release;
// with Ctrl the drag copies, without it it moves, as the keyboards' end states show.
void Drag(const QWidget& dialog, std::size_t from, std::size_t to, Qt::KeyboardModifiers modifiers)
{
    KeyGridWidget& grid = Grid(dialog);
    QTest::mousePress(&grid, Qt::LeftButton, modifiers, grid.CellCentre(from));
    QTest::mouseMove(&grid, grid.CellCentre(to));
    QTest::mouseRelease(&grid, Qt::LeftButton, modifiers, grid.CellCentre(to));
}

class PresetEditorDlgsTest : public test::GuiTest {
protected:
    // Builds the site the editors read: scale 5 named Deli, the given market, and pickers answered
    // from the fixture's members.
    PresetEditorSite Site(std::uint16_t market, bool offersCopy = true)
    {
        PresetEditorSite site;
        site.scaleId = 5;
        site.scaleName = "Deli";
        site.market = market;
        // Records each number the PLU picker opens with, and answers m_pluChosen, which a test
        // sets first.
        site.pickPlu = [this](std::uint32_t current) {
            m_pickedFrom.push_back(current);
            return m_pluChosen;
        };
        // Whether Copy Kbd is offered shows as the visibility of button 1181 in the presets
        // dialog.
        site.offersCopy = offersCopy;
        site.pickScale = [this] { return m_scaleChosen; };
        return site;
    }

    test::RecordingPrompt m_prompt;
    FamilyKeyboards m_stored;
    // 99999 is the top of the PLU range the key dialog checks; its five digits also cap typing in
    // the PLU edits.
    QtPresetWindows m_windows{m_stored, 99999, CodePage::Western, nullptr};
    std::optional<std::uint32_t> m_pluChosen;
    std::vector<std::uint32_t> m_pickedFrom;
    std::optional<std::uint16_t> m_scaleChosen;
};

TEST_F(PresetEditorDlgsTest, IndexKeysAreEditedThroughTheKeyDialogDraggedAndDeleted)
{
    m_pluChosen = 1234;
    CIndexKeyboard keyboard;
    keyboard.m_keys[35].m_text = "Last";
    // The answers run for the modal windows in the order given: the presets dialog first, then the
    // key dialog it opens.
    test::ModalAnswers modals;
    modals.Expect([](QWidget& presets) {
        EXPECT_EQ(presets.objectName(), "indexPresetsDialog");
        EXPECT_EQ(test::Child<QWidget>(presets, "1038")->property("text").toString(), "Deli");
        EXPECT_TRUE(test::Child<QPushButton>(presets, "1181")->isVisible());
        Key(presets, Qt::Key_Right);
        Key(presets, Qt::Key_Down);
        Key(presets, Qt::Key_Return);  // key 7: the key dialog, answered below
        Drag(presets, 7, 0, Qt::ControlModifier);  // a copy
        Drag(presets, 35, 8, {});                   // a move
        ClickCell(presets, 0);
        // At this point key 0 holds key 7's copy, so deleting it leaves the key empty.
        Click(presets, "1003");  // "&Delete" on key 0
        Accept(presets);
    });
    modals.Expect([this](QWidget& key) {
        Activate(key);
        EXPECT_EQ(key.objectName(), "indexPresetKeyDialog");
        // The key's text edit takes up to 16 characters.
        EXPECT_EQ(test::Child<QLineEdit>(key, "1004")->maxLength(), 16);
        Type(key, "1172", "123456");
        EXPECT_EQ(test::Child<QLineEdit>(key, "1172")->text(), "12345") << "typing stops at the digits of 99999";
        QPushButton* select = test::Child<QPushButton>(key, "3");
        Type(key, "1004", "AB CDEFG");
        // Select follows the focus: it is off while the text edit has the focus and on once 1175
        // takes it.
        EXPECT_FALSE(select->isEnabled());
        Type(key, "1187", "3");
        Type(key, "1172", "500");
        Type(key, "1173", "100");
        test::Child<QLineEdit>(key, "1175")->setFocus();
        EXPECT_TRUE(select->isEnabled());
        // The picker opens from 1175's empty value, 0, and fills in 1234.
        QTest::mouseClick(select, Qt::LeftButton);
        EXPECT_EQ(test::Child<QLineEdit>(key, "1175")->text(), "1234");
        Accept(key);
        // No message was shown anywhere in the key dialog.
        EXPECT_EQ(m_prompt.m_texts, std::vector<std::string>{});
    });
    ASSERT_TRUE(m_windows.EditIndexPresets(Site(kAustralia), keyboard));
    EXPECT_EQ(keyboard.m_keys[7].m_text, "AB CDEFG");
    // 1187 gave the trim count 3; 1173 and 1172 gave range 0 as {100, 500}, and the picked 1234
    // became the top of range 1.
    EXPECT_EQ(keyboard.m_keys[7].m_trimChars, 3u);
    EXPECT_EQ(keyboard.m_keys[7].m_ranges[0], (CIndexKey::PluRange{100, 500}));
    EXPECT_EQ(keyboard.m_keys[7].m_ranges[1], (CIndexKey::PluRange{0, 1234}));
    EXPECT_EQ(keyboard.m_keys[0], CIndexKey{});  // copied there, then deleted
    EXPECT_EQ(keyboard.m_keys[8].m_text, "Last");
    EXPECT_EQ(keyboard.m_keys[35], CIndexKey{});
    // The picker was opened once, from 0.
    EXPECT_EQ(m_pickedFrom, std::vector<std::uint32_t>{0});
}

TEST_F(PresetEditorDlgsTest, ARefusedKeyFieldKeepsTheKeyDialogOpenAndCancelKeepsTheKeyboard)
{
    CIndexKeyboard keyboard;
    keyboard.m_keys[0].m_text = "Kept";
    test::ModalAnswers modals;
    modals.Expect([](QWidget& presets) {
        // Without Copy Kbd offered, button 1181 is hidden.
        EXPECT_FALSE(test::Child<QPushButton>(presets, "1181")->isVisible());
        Click(presets, "1006");  // the key dialog, answered below
        EXPECT_EQ(Grid(presets).objectName(), "keyGrid");
        // Cancel on the presets dialog makes EditIndexPresets return false and drops the change
        // the key dialog accepted.
        Click(presets, "cancel");
    });
    modals.Expect([this](QWidget& key) {
        Activate(key);
        Type(key, "1004", "Changed");
        // -1 is outside the trim range, so OK keeps the key dialog open with one message and puts
        // the focus back on 1187.
        Type(key, "1187", "-1");
        Click(key, "ok");
        EXPECT_TRUE(key.isVisible());
        EXPECT_EQ(m_prompt.m_texts.size(), 1u);
        EXPECT_TRUE(test::Child<QLineEdit>(key, "1187")->hasFocus());
        Type(key, "1187", "4");
        Accept(key);
    });
    EXPECT_FALSE(m_windows.EditIndexPresets(Site(kAustralia, false), keyboard));
    EXPECT_EQ(keyboard.m_keys[0].m_text, "Kept");
}

// A number longer than its edit is typed stays whole in the edit, and OK refuses it with the range
// message, where cutting it would have taken another number unseen.
TEST_F(PresetEditorDlgsTest, ANumberTooLongForItsEditIsRefusedWhole)
{
    // Each case fills one edit with a number one digit too long for it, either typed or pasted.
    struct Case {
        const char* edit;
        const char* entered;
        bool pasted;
        const char* message;
    };
    const Case cases[] = {
        {"1187", "100", false, "Please enter an integer between 0 and 99."},
        {"1187", "100", true, "Please enter an integer between 0 and 99."},
        {"1172", "123456", true, "Please enter an integer between 0 and 99999."},
        {"1181", "100000", true, "Please enter an integer between 0 and 99999."},
    };
    CIndexKeyboard keyboard;
    test::ModalAnswers modals;
    modals.Expect([](QWidget& presets) {
        Click(presets, "1006");  // the key dialog, answered below
        Accept(presets);
    });
    modals.Expect([this, &cases](QWidget& key) {
        Activate(key);
        for (const Case& c : cases) {
            QLineEdit* edit = test::Child<QLineEdit>(key, c.edit);
            // Pasting gets past the edit's typing limit, so the number stays whole in the edit.
            if (c.pasted) test::PasteOver(*edit, c.entered);
            else Type(key, c.edit, c.entered);
            EXPECT_EQ(edit->text(), c.entered) << c.edit;
            // OK must refuse the number, show the range message, keep the dialog open and leave
            // the focus on the refused edit.
            Click(key, "ok");
            EXPECT_TRUE(key.isVisible()) << c.edit;
            EXPECT_EQ(m_prompt.m_texts, std::vector<std::string>{c.message}) << c.edit;
            EXPECT_TRUE(edit->hasFocus()) << c.edit;
            m_prompt.m_texts.clear();
            // 99 lies within every range here, so the next case starts from a valid field and the
            // final OK accepts.
            Type(key, c.edit, "99");
        }
        Accept(key);
    });
    ASSERT_TRUE(m_windows.EditIndexPresets(Site(kAustralia, false), keyboard));
    // Every refused edit ends as 99: the trim count, range 0's top from 1172 and range 4's top
    // from 1181.
    EXPECT_EQ(keyboard.m_keys[0].m_trimChars, 99u);
    EXPECT_EQ(keyboard.m_keys[0].m_ranges[0], (CIndexKey::PluRange{0, 99}));
    EXPECT_EQ(keyboard.m_keys[0].m_ranges[4], (CIndexKey::PluRange{0, 99}));
}

TEST_F(PresetEditorDlgsTest, TarnPagesOpenTheirKeysByLineAndCopyKbdEmptiesThemFromAScaleWithout)
{
    m_pluChosen = 1234;
    CTarnKeyboard keyboard;
    keyboard.m_pages[1].m_firstName = "Beef";
    test::ModalAnswers modals;
    modals.Expect([](QWidget& pages) {
        EXPECT_EQ(pages.objectName(), "tarnPresetsDialog");
        // A double click on page 0 opens that page's key dialog.
        QTest::mouseDClick(&Grid(pages), Qt::LeftButton, {}, Grid(pages).CellCentre(0));  // answered below
        // With Ctrl, page 1's name, "Beef", is copied to page 4 and page 1 keeps it.
        Drag(pages, 1, 4, Qt::ControlModifier);
        Accept(pages);
    });
    modals.Expect([](QWidget& keys) {
        EXPECT_EQ(keys.objectName(), "tarnPresetKeysDialog");
        EXPECT_FALSE(test::Child<QPushButton>(keys, "1181")->isVisible());
        QComboBox* lines = test::Child<QComboBox>(keys, "1266");
        EXPECT_EQ(lines->count(), 15);
        lines->setCurrentIndex(2);  // "Line 3"
        ClickCell(keys, 1);
        Key(keys, Qt::Key_Return);  // key 15 from the picker
        Key(keys, Qt::Key_Up);
        EXPECT_EQ(lines->currentText(), "Line 2");
        Type(keys, "1127", "Vegetables");
        // The name edit stops at 8 characters.
        EXPECT_EQ(test::Child<QLineEdit>(keys, "1127")->text(), "Vegetabl");
        Accept(keys);
    });
    ASSERT_TRUE(m_windows.EditTarnPresets(Site(kUsa), keyboard));
    EXPECT_EQ(keyboard.m_pages[0].m_keys[15], 1234u);
    EXPECT_EQ(keyboard.m_pages[0].m_firstName, "Vegetabl");
    EXPECT_EQ(keyboard.m_pages[4].m_firstName, "Beef");
    EXPECT_EQ(keyboard.m_pages[1].m_firstName, "Beef");

    // Copy Kbd picks scale 9, for which the empty m_stored holds no keyboard, so every page comes
    // back empty.
    m_scaleChosen = 9;
    modals.Expect([](QWidget& pages) {
        Click(pages, "1181");
        Accept(pages);
    });
    ASSERT_TRUE(m_windows.EditTarnPresets(Site(kUsa), keyboard));
    for (const CTarnKey& page : keyboard.m_pages) {
        EXPECT_EQ(page.m_firstName, "");
        EXPECT_EQ(page.m_keys[15], 0u);
    }
}

TEST_F(PresetEditorDlgsTest, MemoPagesAreChosenByRadiosInTaiwanAndByTheBoxElsewhere)
{
    m_pluChosen = 77;
    CMemoKeyboard taiwan(kTaiwan);
    test::ModalAnswers modals;
    modals.Expect([](QWidget& memo) {
        EXPECT_EQ(memo.objectName(), "memoPresetsDialog");
        // In Taiwan the pages are chosen by radios, and the page box is hidden.
        EXPECT_TRUE(test::Child<QRadioButton>(memo, "1222")->isVisible());
        EXPECT_FALSE(test::Child<QComboBox>(memo, "1264")->isVisible());
        // Radio 1223 shows the second page; cell 27 there stores to key 55, that is 28 + 27.
        QTest::mouseClick(test::Child<QRadioButton>(memo, "1223"), Qt::LeftButton);
        ClickCell(memo, 27);
        // Button 1006 fills the selected key from the PLU picker's answer, 77.
        Click(memo, "1006");
        Accept(memo);
    });
    ASSERT_TRUE(m_windows.EditMemoPresets(Site(kTaiwan), taiwan));
    EXPECT_EQ(taiwan.m_keys[55], 77u);

    CMemoKeyboard other(kAustralia);
    other.m_keys[56] = 5;
    modals.Expect([](QWidget& memo) {
        EXPECT_FALSE(test::Child<QRadioButton>(memo, "1222")->isVisible());
        QComboBox* pages = test::Child<QComboBox>(memo, "1264");
        // Elsewhere ten pages are chosen in the box.
        EXPECT_EQ(pages->count(), 10);
        pages->setCurrentIndex(2);
        // Page index 2 starts at key 56: Delete clears the 5 stored there, then End moves to key
        // 62, where Return stores 77.
        Key(memo, Qt::Key_Delete);
        Key(memo, Qt::Key_End);
        Key(memo, Qt::Key_Return);
        Accept(memo);
    });
    ASSERT_TRUE(m_windows.EditMemoPresets(Site(kAustralia), other));
    EXPECT_EQ(other.m_keys[56], 0u);
    EXPECT_EQ(other.m_keys[62], 77u);
}

}  // namespace
}  // namespace varnel
