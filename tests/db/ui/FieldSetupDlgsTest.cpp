/*
 * Checks the PLU field setup dialogs by finding their child widgets by object name, clicking or
 * typing into them, and then reading back the FieldSetupForm, the chosen definition or the value
 * they write. The fixture builds three field definitions, keyed 1 to 3, that start hidden and six
 * wide. Each test hands these definitions to a form and shows a dialog over it. A modal child
 * dialog is checked by a callback that test::WhenModalShows registers before the click that opens
 * it, so the checks run while that dialog is up.
 */
#include "db/ui/FieldSetupDlgs.h"

#include "support/RecordingPrompt.h"
#include "support/ui/CutTexts.h"
#include "support/ui/GuiTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

namespace varnel {
namespace {

// Holds the prompt recorder and the definitions map that each test hands to the dialogs, and
// offers helpers that reach a dialog's children by object name.
class FieldSetupDlgsTest : public test::GuiTest {
protected:
    // Builds one CLabProp for each tuple and stores it under its own m_key, so the map keys are 1,
    // 2 and 3 and match the row suffixes in the widget names, such as "display2". All three start
    // with m_display 0.
    FieldSetupDlgsTest()
    {
        for (const auto& [key, fieldNo, name] :
             {std::tuple{1, 1001, "PLU Code"}, std::tuple{2, 1005, "Unit Price"}, std::tuple{3, 1013, "Shelf Life"}}) {
            auto definition = std::make_unique<CLabProp>();
            definition->m_key = static_cast<std::uint16_t>(key);
            definition->m_fieldNo = static_cast<std::uint16_t>(fieldNo);
            definition->m_name = name;
            definition->m_display = 0;
            definition->m_width = 6;
            m_definitions[definition->m_key] = std::move(definition);
        }
    }
    // Clicks 6 pixels from the left edge at half the height instead of at QTest's default centre
    // point. Test::Child finds the button by its object name.
    static void Click(QWidget& dialog, const char* name)
    {
        QAbstractButton* button = test::Child<QAbstractButton>(dialog, name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // Clears the edit first so the typed text replaces the old text. Without this, typing "4"
    // after "29" into the width field would leave "294".
    static void Type(QWidget& dialog, const char* name, const char* text)
    {
        QLineEdit* edit = test::Child<QLineEdit>(dialog, name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // Keeps the text of each message the dialogs show. The advanced-dialog test compares the whole
    // list.
    test::RecordingPrompt m_prompt;
    // Tests may change an entry here before they build a form from the map.
    CLabPropMap m_definitions;
};

// Row 1 shows both of its boxes checked even though its m_display is 0, and its display box is
// locked. Clicking display2 and print3 and then OK writes 1 into those fields.
TEST_F(FieldSetupDlgsTest, TheGridShowsTheFlagsAndOkStoresTheBoxes)
{
    FieldSetupForm form(m_definitions, kPluFieldRange);
    CPluFieldSetupDlg dialog(form, CodePage::Western);
    dialog.show();
    EXPECT_TRUE(test::Child<QCheckBox>(dialog, "display1")->isChecked());
    EXPECT_FALSE(test::Child<QCheckBox>(dialog, "display1")->isEnabled());
    EXPECT_TRUE(test::Child<QCheckBox>(dialog, "print1")->isChecked());
    Click(dialog, "display2");
    Click(dialog, "print3");
    Click(dialog, "ok");
    EXPECT_EQ(form.GetDefinitions().at(2)->m_display, 1);
    EXPECT_EQ(form.GetDefinitions().at(3)->m_print, 1);
    // Key 1 comes back with m_display 1, the value its locked box showed.
    EXPECT_EQ(form.GetDefinitions().at(1)->m_display, 1);
}

// A 32-character name must widen the row's columns. The display box must be at least as wide as
// its size hint, must end left of the print box, and no text in the dialog may be cut.
TEST_F(FieldSetupDlgsTest, TheGridWidensItsColumnsForALongNameAndKeepsItsPrintBoxBesideIt)
{
    m_definitions.at(3)->m_name = "Shelf Life in Days After Packing";
    FieldSetupForm form(m_definitions, kPluFieldRange);
    CPluFieldSetupDlg dialog(form, CodePage::Western);
    dialog.show();
    // Lets pending layout events run, so the geometry read below is the laid-out one.
    test::ProcessEvents();
    const QCheckBox* display = test::Child<QCheckBox>(dialog, "display3");
    const QCheckBox* print = test::Child<QCheckBox>(dialog, "print3");
    EXPECT_GE(display->width(), display->sizeHint().width());
    EXPECT_LT(display->geometry().right(), print->geometry().left());
    EXPECT_THAT(test::CutTexts(dialog), ::testing::IsEmpty());
}

// Key 2 starts displayed. Clear All must uncheck it while the locked display box of row 1 stays
// checked.
TEST_F(FieldSetupDlgsTest, ClearAllClearsEveryBoxButThePluCodes)
{
    m_definitions.at(2)->m_display = 1;
    FieldSetupForm form(m_definitions, kPluFieldRange);
    CPluFieldSetupDlg dialog(form, CodePage::Western);
    dialog.show();
    QTest::mouseClick(test::Child<QPushButton>(dialog, "clearAll"), Qt::LeftButton);
    EXPECT_FALSE(test::Child<QCheckBox>(dialog, "display2")->isChecked());
    EXPECT_TRUE(test::Child<QCheckBox>(dialog, "display1")->isChecked());
}

// The outer callback handles the advanced dialog. Inside it, a second callback for the field
// editor is registered before "add" is clicked. After the editor closes, the list holds 4
// definitions and OK returns to the grid.
TEST_F(FieldSetupDlgsTest, AFieldAddedInTheAdvancedDialogGetsItsRowInTheGrid)
{
    FieldSetupForm form(m_definitions, kPluFieldRange);
    CPluFieldSetupDlg dialog(form, CodePage::Western);
    dialog.show();
    test::WhenModalShows([](QWidget& advanced) {
        ASSERT_EQ(advanced.objectName(), "advFieldSetupDialog");
        test::WhenModalShows([](QWidget& edit) {
            ASSERT_EQ(edit.objectName(), "editPluFieldDialog");
            Type(edit, "name", "Tare");
            // The test expects combo index 10 to give the new field the number 1010.
            test::Child<QComboBox>(edit, "fieldType")->setCurrentIndex(10);
            Type(edit, "minimum", "50");
            Type(edit, "maximum", "10");
            Type(edit, "width", "29");
            QTest::mouseClick(test::Child<QPushButton>(edit, "ok"), Qt::LeftButton);
            EXPECT_TRUE(edit.isVisible());  // the width is out of range
            Type(edit, "width", "4");
            QTest::mouseClick(test::Child<QPushButton>(edit, "ok"), Qt::LeftButton);
        });
        QTest::mouseClick(test::Child<QPushButton>(advanced, "add"), Qt::LeftButton);
        EXPECT_EQ(test::Child<QListWidget>(advanced, "definitions")->count(), 4);
        QTest::mouseClick(test::Child<QPushButton>(advanced, "ok"), Qt::LeftButton);
    });
    QTest::mouseClick(test::Child<QPushButton>(dialog, "advanced"), Qt::LeftButton);
    // Only the width message was shown, so a minimum above the maximum raises no prompt.
    EXPECT_EQ(m_prompt.m_texts, (std::vector<std::string>{"Please enter an integer between 1 and 28."}));
    const CLabProp& added = *form.GetDefinitions().at(4);
    EXPECT_EQ(added.m_fieldNo, 1010);
    // The minimum and maximum were typed as 50 and 10 and are stored in order as 10 and 50.
    EXPECT_EQ(added.m_min, 10);
    EXPECT_EQ(added.m_max, 50);
    // The grid gained a row 4 whose display box carries the new field's name.
    EXPECT_EQ(test::Child<QCheckBox>(dialog, "display4")->text(), "Tare");
}

// The list shows two of the three definitions. Row 1 is the one named Shelf Life, and Select makes
// it the chosen definition.
TEST_F(FieldSetupDlgsTest, PluFieldsGivesTheSelectedDefinition)
{
    CPluFieldsDlg dialog(m_definitions, {1002, 1102}, CodePage::Western);
    dialog.show();
    QListWidget* list = test::Child<QListWidget>(dialog, "definitions");
    ASSERT_EQ(list->count(), 2);
    list->setCurrentRow(1);
    QTest::mouseClick(test::Child<QPushButton>(dialog, "select"), Qt::LeftButton);
    ASSERT_NE(dialog.GetChosen(), nullptr);
    EXPECT_EQ(dialog.GetChosen()->m_name, "Shelf Life");
}

// The same stored byte 0xA1 must show as a different character in each code page. Editing must
// then store each shown character back as that one byte.
TEST_F(FieldSetupDlgsTest, NamesAreShownAndStoredInTheCodePageGiven)
{
    const std::pair<CodePage, char16_t> cases[] = {{CodePage::Thai, u'\u0E01'}, {CodePage::Western, u'\u00A1'}};
    for (const auto& [codePage, shown] : cases) {
        CPropValue value("\xA1", 1);
        CSetPropValueDlg dialog(value, codePage);
        dialog.show();
        QLineEdit* text = test::Child<QLineEdit>(dialog, "text");
        EXPECT_EQ(text->text(), QString(QChar(shown))) << static_cast<int>(codePage);
        // Doubling the text through the edit means OK must encode both characters back into the
        // code page, which gives the two bytes checked below.
        text->setText(text->text() + text->text());
        QTest::mouseClick(test::Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
        EXPECT_EQ(value.m_text, "\xA1\xA1") << static_cast<int>(codePage);
    }
}

}  // namespace
}  // namespace varnel
