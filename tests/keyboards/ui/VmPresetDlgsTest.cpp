// The VM preset key editor on screen, run as the preset scale list runs it (QtPresetWindows): the page
// list, mouse drags with and without Ctrl, keys through the capture edit, every button with the page
// picker, the default key dialog and Save, the grid as it is drawn, and the key dialog's fields. The
// PLU and operator pickers, the image list and the scale picked for "Copy Kbd." are answered by the
// test.
#include "keyboards/ui/QtPresetWindows.h"

#include "keyboards/VmKeyText.h"
#include "keyboards/ui/KeyGridWidget.h"
#include "support/RecordingPrompt.h"
#include "support/TestMainFrame.h"
#include "support/ui/CutTexts.h"
#include "support/ui/GuiTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace varnel {
namespace {

void Click(const QWidget& root, const char* name) { QTest::mouseClick(test::Child<QPushButton>(root, name), Qt::LeftButton); }

KeyGridWidget& Grid(const QWidget& dialog) { return *test::Child<KeyGridWidget>(dialog, "keyGrid"); }

void Key(const QWidget& dialog, Qt::Key key)
{
    QTest::keyClick(test::Child<QWidget>(Grid(dialog), "keyCapture"), key);
}

void Drag(const QWidget& dialog, std::size_t from, std::size_t to, Qt::KeyboardModifiers modifiers)
{
    KeyGridWidget& grid = Grid(dialog);
    QTest::mousePress(&grid, Qt::LeftButton, modifiers, grid.CellCentre(from));
    QTest::mouseMove(&grid, grid.CellCentre(to));
    QTest::mouseRelease(&grid, Qt::LeftButton, modifiers, grid.CellCentre(to));
}

void Choose(const QWidget& dialog, const char* box, int entry)
{
    auto* combo = test::Child<QComboBox>(dialog, box);
    combo->setCurrentIndex(entry);
    emit combo->activated(entry);
}

void Accept(QWidget& dialog)
{
    Click(dialog, "ok");
    if (!dialog.isVisible()) return;
    ADD_FAILURE() << dialog.objectName().toStdString() << " stayed open";
    dialog.close();
}

CVmKey MakeKey(std::uint16_t number, std::uint16_t size, std::uint16_t background, std::uint16_t meaning = 1)
{
    CVmKey key;
    key.m_keyNo = number;
    key.m_size = size;
    key.m_background = background;
    key.m_type = meaning;
    key.m_data = number;
    key.m_text = MakeVmKeyText("", "Key", 1);
    return key;
}

class VmPresetDlgsTest : public test::GuiTest {
protected:
    VmPresetDlgsTest()
    {
        for (std::size_t colour = 0; colour < CVmKeySetup::kColours; ++colour) {
            m_keySetup.m_colours.at(colour) = static_cast<std::uint32_t>(0x101010 * colour);
            m_keySetup.m_colourNames.at(colour) = "Colour " + std::to_string(colour);
        }
        m_keySetup.m_colours[4] = 0x0000FF;  // red, as 0x00BBGGRR
        m_keySetup.m_keyTypes[1] = std::make_unique<CVmKeyType>("PLU", 10, 1);
        m_keySetup.m_keyTypes[8] = std::make_unique<CVmKeyType>("Operator", 12, 8);
        m_keySetup.m_keyTypes[69] = std::make_unique<CVmKeyType>("Group", 30, 69);
        m_keySetup.m_keyTypes[70] = std::make_unique<CVmKeyType>("Category", 31, 70);
        CNorImage logo;
        logo.m_number = 3;
        logo.m_name = "Logo";
        logo.m_width = 66;
        logo.m_height = 49;
        m_images.SetImage(logo);
        VmKeyPickers pickers;
        pickers.plu = [this](std::uint32_t) { return m_pluChosen; };
        pickers.operatorNo = [](std::uint32_t) { return std::optional<std::uint32_t>(7); };
        pickers.editImages = [this] {
            CNorImage added;
            added.m_number = 4;
            added.m_name = "Sale";
            added.m_width = 60;
            added.m_height = 40;
            m_images.SetImage(added);
        };
        m_windows.SetVmEditor(VmEditorSite{
            m_sources, pickers,
            [this](std::uint16_t scaleId, const CVmKeyboard& keyboard) {
                m_saved.emplace_back(scaleId, keyboard.GetKeys().size());
                return m_stores;
            },
            [] { return true; }, [this](std::uint16_t scaleId) { m_sent.push_back(scaleId); }});
    }
    PresetEditorSite Site()
    {
        PresetEditorSite site;
        site.scaleId = 5;
        site.scaleName = "Bakery";
        site.offersCopy = true;
        site.pickScale = [this] { return m_scaleChosen; };
        return site;
    }

    test::RecordingPrompt m_prompt;
    test::TestMainFrame m_frame;
    CVmKeySetup m_keySetup;
    CNorImageList m_images;
    VmKeySources m_sources{m_frame.m_setup, m_keySetup, m_images, nullptr, nullptr, nullptr, {}, {}};
    FamilyKeyboards m_stored;
    QtPresetWindows m_windows{m_stored, 99999, CodePage::Western, nullptr};
    std::optional<std::uint32_t> m_pluChosen;
    std::optional<std::uint16_t> m_scaleChosen;
    std::vector<std::pair<std::uint16_t, std::size_t>> m_saved;
    std::vector<std::uint16_t> m_sent;
    bool m_stores = true;  // whether the site setup keeps what is stored
};

TEST_F(VmPresetDlgsTest, KeysAreDraggedPagesAddedAndCopiedAndTheKeyboardSaved)
{
    CVmKeyboard keyboard;
    keyboard.SetKey(MakeKey(80, 1, 4));   // page 2: a Large red key in slot 0
    keyboard.SetKey(MakeKey(84, 2, 2));   // a Medium key in slot 4
    keyboard.SetKey(MakeKey(90, 3, 2));   // a Small key in slot 10
    test::ModalAnswers modals;
    modals.Expect([](QWidget& editor) {
        EXPECT_EQ(editor.objectName(), "vmPresetsDialog");
        auto* pages = test::Child<QListWidget>(editor, "1215");
        ASSERT_EQ(pages->count(), 3);
        EXPECT_EQ(pages->item(2)->text(), "Preset Key Page 2");
        EXPECT_FALSE(test::Child<QPushButton>(editor, "1182")->isEnabled());
        pages->setCurrentRow(2);
        EXPECT_TRUE(test::Child<QPushButton>(editor, "1182")->isEnabled());
        Key(editor, Qt::Key_Right);  // over the Large key to slot 2
        // The Large key is drawn red over its four cells.
        const QImage drawn = Grid(editor).grab().toImage();
        EXPECT_EQ(drawn.pixelColor(Grid(editor).CellCentre(9)), QColor(255, 0, 0));
        Drag(editor, 0, 7, {});                    // a Large key does not fit column 7
        Drag(editor, 4, 16, Qt::ControlModifier);  // a copy of the Medium key
        Drag(editor, 10, 30, {});                  // a move
        Click(editor, "1183");  // "Add Page": page 3 shown
        EXPECT_EQ(pages->count(), 4);
        EXPECT_EQ(pages->currentRow(), 3);
        Click(editor, "1182");  // "Copy Page...", answered below
        Click(editor, "1263");  // "Default Key", answered below
        Click(editor, "3");     // "Save"
        Accept(editor);
    });
    modals.Expect([](QWidget& pick) {
        EXPECT_EQ(pick.objectName(), "selectPresetPageDialog");
        EXPECT_EQ(test::Child<QListWidget>(pick, "1215")->count(), 2);
        Click(pick, "select");  // page 2
    });
    modals.Expect([](QWidget& defaults) {
        EXPECT_EQ(defaults.objectName(), "vmDefaultKeyDialog");
        EXPECT_EQ(test::Child<QComboBox>(defaults, "1240")->count(), 3);
        Choose(defaults, "1240", 1);  // Medium default keys
        Choose(defaults, "1238", 6);
        Accept(defaults);
    });
    bool saved = false;
    ASSERT_TRUE(m_windows.EditVmPresets(Site(), keyboard, saved));
    EXPECT_TRUE(saved);
    EXPECT_EQ(m_sent, std::vector<std::uint16_t>{5});
    ASSERT_EQ(m_saved.size(), 1u);
    EXPECT_EQ(keyboard.Find(80)->m_size, 1);  // stayed
    EXPECT_NE(keyboard.Find(84), nullptr);
    EXPECT_NE(keyboard.Find(96), nullptr);
    EXPECT_EQ(keyboard.Find(90)->m_useDefault, 1);  // moved away; a default key in its place
    EXPECT_NE(keyboard.Find(110), nullptr);
    EXPECT_EQ(keyboard.Find(150)->m_data, 90u);  // page 2 copied onto page 3
    EXPECT_EQ(keyboard.m_defaultKey.m_size, 2);
    EXPECT_EQ(keyboard.m_defaultKey.m_background, 6);
    EXPECT_EQ(keyboard.Find(0)->m_useDefault, 1);  // a default key in every free place
}

TEST_F(VmPresetDlgsTest, AKeyboardTheSiteSetupCannotKeepIsNotSentAndStaysUnsaved)
{
    CVmKeyboard keyboard;
    keyboard.SetKey(MakeKey(80, 3, 2));  // page 2, slot 0
    m_stores = false;
    test::ModalAnswers modals;
    modals.Expect([this](QWidget& editor) {
        test::Child<QListWidget>(editor, "1215")->setCurrentRow(2);
        Key(editor, Qt::Key_Delete);
        Click(editor, "3");  // "Save", which the site setup cannot keep
        m_prompt.QueueAnswer(MessageAnswer::No);
        Click(editor, "cancel");  // still changed: asked
    });
    bool saved = true;
    EXPECT_FALSE(m_windows.EditVmPresets(Site(), keyboard, saved));
    EXPECT_FALSE(saved);
    EXPECT_EQ(m_saved.size(), 1u);
    EXPECT_TRUE(m_sent.empty());
    // The failed save has shown its own message; the editor adds none of its own.
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61414});
}

TEST_F(VmPresetDlgsTest, CancelAsksWhileChangedAndCopyKbdTakesAnotherScalesKeys)
{
    auto other = std::make_unique<CVmKeyboard>();
    other->SetKey(MakeKey(130, 3, 1));
    m_stored.vm.SetKeyboard(8, std::move(other));
    m_scaleChosen = 8;
    CVmKeyboard keyboard;
    test::ModalAnswers modals;
    modals.Expect([this](QWidget& editor) {
        Click(editor, "1181");
        EXPECT_EQ(test::Child<QListWidget>(editor, "1215")->count(), 4);  // up to page 3 now
        m_prompt.QueueAnswer(MessageAnswer::Cancel);
        Click(editor, "cancel");
        EXPECT_TRUE(editor.isVisible());
        m_prompt.QueueAnswer(MessageAnswer::No);
        Click(editor, "cancel");
    });
    bool saved = true;
    EXPECT_FALSE(m_windows.EditVmPresets(Site(), keyboard, saved));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(keyboard.GetKeys().empty());
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61414, 61414}));
}

TEST_F(VmPresetDlgsTest, InALargeFontTheKeysNarrowSoTheEditorStaysWithinTheScreen)
{
    const test::ApplicationFontSize large(12);
    CVmKeyboard keyboard;
    test::ModalAnswers modals;
    modals.Expect([](QWidget& editor) {
        EXPECT_LE(editor.frameGeometry().width(), editor.screen()->availableGeometry().width());
        Accept(editor);
    });
    bool saved = false;
    EXPECT_TRUE(m_windows.EditVmPresets(Site(), keyboard, saved));
}

TEST_F(VmPresetDlgsTest, TheKeyDialogOffersTypesImagesAndSizesAndChecksItsText)
{
    CVmKeyboard keyboard;
    CVmKey category = MakeKey(40, 3, 15, 70);
    category.m_data = 12;
    category.m_text = MakeVmKeyText("", "Bread", 1);
    keyboard.SetKey(category);
    m_pluChosen = 1234;
    test::ModalAnswers modals;
    modals.Expect([](QWidget& editor) {
        test::Child<QListWidget>(editor, "1215")->setCurrentRow(2);
        Key(editor, Qt::Key_Return);  // answered below
        Accept(editor);
    });
    modals.Expect([this](QWidget& key) {
        EXPECT_EQ(key.objectName(), "vmPresetKeyDialog");
        auto* types = test::Child<QComboBox>(key, "1094");
        ASSERT_EQ(types->count(), 3);  // PLU, Operator, Group
        EXPECT_EQ(types->currentText(), "PLU");
        EXPECT_EQ(test::Child<QLabel>(key, "1262")->text(), " 2 4 6 8 0 2 4 6 8 0 2 4 6 8 0");
        Choose(key, "1094", 2);  // Group: the category box takes the data edit's place
        EXPECT_TRUE(test::Child<QComboBox>(key, "1095")->isVisible());
        EXPECT_FALSE(test::Child<QLineEdit>(key, "1243")->isVisible());
        EXPECT_EQ(test::Child<QLabel>(key, "1348")->text(), "Bread");
        Choose(key, "1094", 1);  // Operator
        Click(key, "3");         // the operator picker: 7, and the text from its name
        EXPECT_EQ(test::Child<QLineEdit>(key, "1243")->text(), "7");
        Choose(key, "1094", 0);
        Click(key, "3");  // the PLU picker
        EXPECT_EQ(test::Child<QLineEdit>(key, "1243")->text(), "1234");
        auto* images = test::Child<QComboBox>(key, "1244");
        EXPECT_EQ(images->count(), 2);
        Choose(key, "1244", 1);
        EXPECT_FALSE(test::Child<QComboBox>(key, "1241")->isEnabled());
        EXPECT_EQ(test::Child<QLabel>(key, "1261")->text(), "1");
        Click(key, "1255");  // "Edit Images...": one more image fits
        EXPECT_EQ(images->count(), 3);
        Choose(key, "1240", 1);  // Medium: no image
        EXPECT_EQ(images->currentIndex(), 0);
        EXPECT_TRUE(test::Child<QComboBox>(key, "1241")->isEnabled());
        Choose(key, "1241", 1);  // the Medium font: two lines
        auto* text = test::Child<QPlainTextEdit>(key, "1170");
        text->setPlainText("One\nTwo\nThree");
        Click(key, "ok");  // three lines of the Medium font do not fit
        EXPECT_TRUE(key.isVisible());
        EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{31537});
        text->setPlainText("One\nTwo");
        Accept(key);
    });
    bool saved = false;
    ASSERT_TRUE(m_windows.EditVmPresets(Site(), keyboard, saved));
    const CVmKey* edited = keyboard.Find(80);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->m_type, 1);
    EXPECT_EQ(edited->m_data, 1234u);
    EXPECT_EQ(edited->m_size, 2);
    EXPECT_EQ(VmKeyDisplayText(edited->m_text), "One\r\nTwo");
}

}  // namespace
}  // namespace varnel
