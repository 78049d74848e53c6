/*
 * Drives the ten-page options sheet CEditPluedProps through its widgets, over OptionsValues that
 * the fixture loads from a general setup, event log settings, a backup folder, zone fields and key
 * types. Each test edits fields and presses OK, then checks what came back into m_values, or
 * checks that a refused field keeps the sheet open on that field's page with the prompt's recorded
 * text. OptionsSheetContext carries the page set and the optional hooks: price zones, field
 * definitions, clear totals, and the preset key and VM key editors. A test sets these before it
 * builds the sheet; as the clear-totals and preset-key tests show, a button whose hook is unset is
 * disabled.
 */
#include "settings/EditPluedPropsForm.h"
#include "settings/PriceZone.h"
#include "settings/ui/EditPluedProps.h"
#include "support/RecordingPrompt.h"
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

namespace varnel {
namespace {

class OptionsSheetTest : public test::GuiTest {
protected:
    OptionsSheetTest()
    {
        // The page set the tabs are built from; with these arguments it gives the ten tabs the
        // first test lists.
        m_context.pages = OptionsPages(false, true);
        // A site's label sizes as the installation's setup holds them.
        m_setup.m_labelWidths.fill(60);
        m_setup.m_descLengths.fill(100);
        m_setup.m_labelFromPlu.fill(1);
        m_setup.m_labelToPlu.fill(999999);
        m_setup.m_labelWidth60mmDots = 440;
        // Loaded after the setup is filled so the values carry those label sizes, which the label
        // tests expect, such as widths of 60.
        m_values = LoadOptions({m_setup, m_log, m_folder, m_zoneFields, m_keyTypes});
    }
    static void Click(QWidget& sheet, const char* name)
    {
        // Near the left edge: a check box stretched across its page takes clicks on its box and text only.
        QAbstractButton* button = test::Child<QAbstractButton>(sheet, name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    // Clearing first makes the typed text the whole value of the field.
    static void Type(QWidget& sheet, const char* name, const char* text)
    {
        QLineEdit* edit = test::Child<QLineEdit>(sheet, name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Picks the tab by its title; an unknown title leaves the current page, and with repeated
    // titles the last match wins.
    static void ShowPage(CEditPluedProps& sheet, const char* title)
    {
        for (int i = 0; i < sheet.Tabs()->count(); ++i)
            if (sheet.Tabs()->tabText(i) == title) sheet.Tabs()->setCurrentIndex(i);
    }

    // Records the message ids and texts the sheet shows; the tests read m_ids and m_texts.
    test::RecordingPrompt m_prompt;
    CGeneralSetup m_setup;
    EventLogSettings m_log;
    std::string m_folder = "/srv/backup";
    std::vector<std::uint16_t> m_zoneFields;
    CKeyTypeDef m_keyTypes;
    OptionsSheetContext m_context;
    OptionsValues m_values;
};

TEST_F(OptionsSheetTest, TenPagesInTheirOrderAndOkTakesEveryPage)
{
    CEditPluedProps sheet(m_values, m_context);
    sheet.show();
    QStringList titles;
    for (int i = 0; i < sheet.Tabs()->count(); ++i) titles << sheet.Tabs()->tabText(i);
    EXPECT_EQ(titles, (QStringList{"General #1", "General #2", "Report", "Log", "Custom Logs #1", "Custom Logs #2",
                                   "Multi-Store", "Data Save", "Label Sizes", "RUX/PZ4/Tarn4"}));
    // The combo index itself is stored: index 8 comes back as systemTypeIndex 8.
    test::Child<QComboBox>(sheet, "systemType")->setCurrentIndex(8);
    Click(sheet, "couponSupport");
    Type(sheet, "maxStoreNo", "250");
    // The box starts checked, so the click leaves m_autoBackup at 0.
    Click(sheet, "autoBackup");
    test::Child<QComboBox>(sheet, "extraMessage1Mapping")->setCurrentIndex(6);  // "Ingredients"
    Click(sheet, "ok");
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(m_values.systemTypeIndex, 8);
    EXPECT_EQ(m_values.setup.m_couponSupport, 1);
    EXPECT_EQ(m_values.setup.m_maxStoreNo, 250);
    EXPECT_EQ(m_values.setup.m_autoBackup, 0);
    // The stored value is not the combo index: index 6 comes back as 10 in slot 1 of the mapping.
    EXPECT_EQ(StoredGeneralSetup(m_values).m_messageFileMapping[1], 10);
    // An OK with every field in range records no message.
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

TEST_F(OptionsSheetTest, AFieldOutOfRangeKeepsItsPageAndTheSheet)
{
    CEditPluedProps sheet(m_values, m_context);
    sheet.show();
    ShowPage(sheet, "Log");
    // 100000 is above 65535, so OK is refused, the sheet stays on Log and the setup's value is not
    // written back.
    Type(sheet, "maxCommsLogSize", "100000");
    Click(sheet, "ok");
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.Tabs()->tabText(sheet.Tabs()->currentIndex()), "Log");
    ASSERT_EQ(m_prompt.m_texts.size(), 1u);
    EXPECT_EQ(m_prompt.m_texts[0], "Please enter an integer between 0 and 65535.");
    EXPECT_EQ(m_values.setup.m_maxCommsLogSize, m_setup.m_maxCommsLogSize);
    // The PLU ranges of the label sizes stop at the Max. PLU No. of General #1.
    Type(sheet, "maxCommsLogSize", "65535");
    ShowPage(sheet, "General #1");
    // The PLU bound comes from the Max. PLU No. just typed on another page, not from the loaded
    // one: with 5000, a To of 5001 is refused.
    Type(sheet, "maxPluNo", "5000");
    ShowPage(sheet, "Label Sizes");
    Type(sheet, "toPlu1", "5001");
    Click(sheet, "ok");
    EXPECT_EQ(sheet.Tabs()->tabText(sheet.Tabs()->currentIndex()), "Label Sizes");
    EXPECT_EQ(m_prompt.m_texts.back(), "Please enter an integer between 1 and 5000.");
}

TEST_F(OptionsSheetTest, AnUnusedLabelSizeRowIsAcceptedAsItIs)
{
    // The widget names count from 1, so row index 4 here is "labelWidth5" and "labelWidth6" is
    // index 5.
    m_values.setup.m_labelWidths[4] = 0;  // a fresh site's rows: no width, no PLUs
    m_values.setup.m_labelFromPlu[4] = m_values.setup.m_labelToPlu[4] = 0;
    CEditPluedProps sheet(m_values, m_context);
    sheet.show();
    ShowPage(sheet, "Label Sizes");
    // Row 6 with width, From and To all 0 counts as unused and passes; row 3, whose PLUs are set,
    // is still checked, so a width of 0 there is refused with the 10 to 500 range.
    for (const char* name : {"labelWidth6", "fromPlu6", "toPlu6"}) Type(sheet, name, "0");
    Type(sheet, "labelWidth3", "0");  // a used row is still checked
    Click(sheet, "ok");
    EXPECT_EQ(m_prompt.m_texts, (std::vector<std::string>{"Please enter an integer between 10 and 500."}));
    Type(sheet, "labelWidth3", "80");
    Click(sheet, "ok");
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    // labelWidth3 lands at index 2 as 80, while indices 4 and 5 stay 0.
    EXPECT_EQ(m_values.setup.m_labelWidths, (std::array<std::uint16_t, 6>{60, 60, 80, 60, 0, 0}));
    EXPECT_EQ(m_values.setup.m_labelToPlu[5], 0u);
}

TEST_F(OptionsSheetTest, AReportFontSizeThatIsNoNumberKeepsTheReportPage)
{
    CEditPluedProps sheet(m_values, m_context);
    sheet.show();
    ShowPage(sheet, "Report");
    QComboBox* size = test::Child<QComboBox>(sheet, "reportFontSize");
    // Text that is not a number in the editable size combo keeps the Report page when another page
    // is asked for, and records one message id.
    size->setCurrentText("abc");
    ShowPage(sheet, "Log");
    EXPECT_EQ(sheet.Tabs()->tabText(sheet.Tabs()->currentIndex()), "Report");
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61231}));
    // With "12" the same page switch goes through.
    size->setCurrentText("12");
    ShowPage(sheet, "Log");
    EXPECT_EQ(sheet.Tabs()->tabText(sheet.Tabs()->currentIndex()), "Log");
}

TEST_F(OptionsSheetTest, PasswordIsEditableOnlyWhileProtected)
{
    CEditPluedProps sheet(m_values, m_context);
    sheet.show();
    QLineEdit* password = test::Child<QLineEdit>(sheet, "password");
    // The password edit is disabled until passwordProtect is checked, and it takes eight
    // characters, so "longerthan8" stops at "longerth".
    EXPECT_FALSE(password->isEnabled());
    Click(sheet, "passwordProtect");
    EXPECT_TRUE(password->isEnabled());
    QTest::keyClicks(password, "longerthan8");
    EXPECT_EQ(password->text(), "longerth");
}

TEST_F(OptionsSheetTest, SwitchingALogOnWithoutAFileAsksForOne)
{
    CEditPluedProps sheet(m_values, m_context);
    sheet.show();
    ShowPage(sheet, "Custom Logs #1");
    EXPECT_EQ(test::Child<QLabel>(sheet, "sendFailureLogFile")->text(), "No file selected!!");
    // Queues the answer for the save dialog that checking the log opens; its path then shows in
    // the label and the box stays checked.
    m_prompt.QueueSaveName("/srv/logs/failures.elg");
    Click(sheet, "logSendFailures");
    EXPECT_EQ(test::Child<QLabel>(sheet, "sendFailureLogFile")->text(), "/srv/logs/failures.elg");
    EXPECT_TRUE(test::Child<QCheckBox>(sheet, "logSendFailures")->isChecked());
    Click(sheet, "ok");
    // OK writes both the switch, as 1, and the file chosen.
    EXPECT_EQ(m_values.log.LogSendFailures, 1);
    EXPECT_EQ(m_values.log.SendFailureLogFile, "/srv/logs/failures.elg");
}

TEST_F(OptionsSheetTest, DataSaveSameNumberRuleOnlyWhenImportingIntoTheCurrentDatabase)
{
    // With open mode 0, takeFile is disabled until importCurrent is chosen; after takeFile, OK
    // stores mode 2 and sets overwriteExisting to 1.
    m_values.setup.m_dataSaveOpenMode = 0;
    CEditPluedProps sheet(m_values, m_context);
    sheet.show();
    ShowPage(sheet, "Data Save");
    EXPECT_FALSE(test::Child<QRadioButton>(sheet, "takeFile")->isEnabled());
    Click(sheet, "importCurrent");
    EXPECT_TRUE(test::Child<QRadioButton>(sheet, "takeFile")->isEnabled());
    Click(sheet, "takeFile");
    Click(sheet, "ok");
    EXPECT_EQ(m_values.setup.m_dataSaveOpenMode, 2);
    EXPECT_EQ(m_values.setup.m_overwriteExisting, 1);
}

TEST_F(OptionsSheetTest, MultiStoreModesAndTheLocalZone)
{
    CPriceZoneList zones;
    zones.SetZone(3, "North");
    zones.SetZone(7, "South");
    // The context holds a pointer to the local zone list, which lives until the end of the test
    // and so outlives the sheet.
    m_context.priceZones = &zones;
    // In mode 1 the zone combo is disabled; choosing localStore enables it, and OK stores mode 0.
    m_values.setup.m_priceZoneMode = 1;
    CEditPluedProps sheet(m_values, m_context);
    sheet.show();
    ShowPage(sheet, "Multi-Store");
    QComboBox* zone = test::Child<QComboBox>(sheet, "priceZone");
    EXPECT_FALSE(zone->isEnabled());
    Click(sheet, "localStore");
    EXPECT_TRUE(zone->isEnabled());
    zone->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt raises only for a user's choice, so the
    // test emits it; index 1 is "South", so the local zone becomes 7.
    emit zone->activated(1);
    Click(sheet, "ok");
    EXPECT_EQ(m_values.setup.m_priceZoneMode, 0);
    EXPECT_EQ(m_values.setup.m_localPriceZone, 7);
}

TEST_F(OptionsSheetTest, MultiStoreAddsAChosenFieldOnceAndRemovesTheSelectedOne)
{
    CLabPropMap fields;
    // Three definitions under keys 1 to 3; the sheet's list shows their names and stores their
    // field numbers.
    for (const auto& [key, fieldNo, name] : {std::tuple{1, 1001, "PLU Code"}, std::tuple{2, 1005, "Unit Price"},
                                             std::tuple{3, 1006, "Fixed Price"}}) {
        auto field = std::make_unique<CLabProp>();
        field->m_key = static_cast<std::uint16_t>(key);
        field->m_fieldNo = static_cast<std::uint16_t>(fieldNo);
        field->m_name = name;
        fields[field->m_key] = std::move(field);
    }
    m_context.fieldDefinitions = &fields;
    // Unit Price (1005) is already in the list before the picker is used.
    m_values.priceZoneFields = {1005};
    CEditPluedProps sheet(m_values, m_context);
    sheet.show();
    ShowPage(sheet, "Multi-Store");
    QListWidget* list = test::Child<QListWidget>(sheet, "priceZoneFields");
    for (const int row : {0, 1, 1}) {  // Unit Price (already there), Fixed Price, Fixed Price again
        // A new handler is registered before each add click, since each click opens its own
        // picker.
        test::WhenModalShows([row](QWidget& picker) {
            ASSERT_EQ(picker.objectName(), "pluFieldsDialog");
            test::Child<QListWidget>(picker, "definitions")->setCurrentRow(row);
            QTest::mouseClick(test::Child<QPushButton>(picker, "select"), Qt::LeftButton);
        });
        QTest::mouseClick(test::Child<QPushButton>(sheet, "addField"), Qt::LeftButton);
    }
    // Both the field already listed and the repeated pick are ignored, so only Fixed Price is
    // added.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "Fixed Price");
    list->setCurrentRow(0);
    QTest::mouseClick(test::Child<QPushButton>(sheet, "removeField"), Qt::LeftButton);
    // Removing row 0 drops 1005 and leaves the field number 1006, not the key 3.
    EXPECT_EQ(m_values.priceZoneFields, (std::vector<std::uint16_t>{1006}));
}

// The button runs the document's command, which asks its question itself.
TEST_F(OptionsSheetTest, ClearTotalsNeedsADatabaseAndRunsTheCommand)
{
    {
        // Without a clearTotals hook the button is disabled; this sheet is destroyed at the end of
        // the block, before the second one is built.
        CEditPluedProps sheet(m_values, m_context);
        EXPECT_FALSE(test::Child<QPushButton>(sheet, "clearTotals")->isEnabled());
    }
    int cleared = 0;
    // The hook counts its calls, so the single click must run it exactly once and record no prompt
    // of its own.
    m_context.clearTotals = [&cleared] { ++cleared; };
    CEditPluedProps sheet(m_values, m_context);
    sheet.show();
    ShowPage(sheet, "Report");
    Click(sheet, "clearTotals");
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

TEST_F(OptionsSheetTest, EachPresetKeyButtonEditsItsBlockWhichOkLeavesWithItsFirstByte0)
{
    {
        CEditPluedProps sheet(m_values, m_context);
        EXPECT_FALSE(test::Child<QPushButton>(sheet, "presetKeys5300")->isEnabled());
        EXPECT_FALSE(test::Child<QPushButton>(sheet, "presetKeysVm")->isEnabled());
    }
    std::vector<PresetKeySetupForm::Layout> layouts;
    bool ok = true;
    // The hook records the layout it gets, writes 9 into byte 0, adds 10 to byte 1 and returns ok
    // as the editor's result.
    m_context.editPresetKeys = [&](CKeyTypeDef::Codes& codes, PresetKeySetupForm::Layout layout) {
        layouts.push_back(layout);
        codes[0] = 9;
        codes[1] = static_cast<std::uint8_t>(codes[1] + 10);
        return ok;
    };
    // Byte 1 of every block is set to 1, so an applied edit leaves it at 11.
    for (auto& block : m_values.keyBlocks) block[1] = 1;
    CEditPluedProps sheet(m_values, m_context);
    sheet.show();
    for (const char* button : {"presetKeys5300", "presetKeys5200", "presetKeys5400", "presetKeysLumenXt", "presetKeys7100"})
        QTest::mouseClick(test::Child<QPushButton>(sheet, button), Qt::LeftButton);
    using enum PresetKeySetupForm::Layout;
    // The 5300 and 5200 buttons use the short layout, the other three the long one.
    EXPECT_EQ(layouts, (std::vector{Short, Short, Long, Long, Long}));
    for (const auto& block : m_values.keyBlocks) {
        // Every block was edited through one of the five buttons, and each returned with byte 0
        // reset to 0, whatever the editor wrote there.
        EXPECT_EQ(block[0], 0);
        EXPECT_EQ(block[1], 11);
    }
    // Cancel leaves the block as it was.
    ok = false;
    QTest::mouseClick(test::Child<QPushButton>(sheet, "presetKeys5400"), Qt::LeftButton);
    // The 5400 button edits the Type8 block.
    EXPECT_EQ(m_values.keyBlocks[CKeyTypeDef::Type8][1], 11);
}

TEST_F(OptionsSheetTest, TheVmPresetKeyButtonRunsItsEditorAtOnce)
{
    int edited = 0;
    // The VM button calls its hook directly, with no block or layout.
    m_context.editVmKeySetup = [&edited] { ++edited; };
    CEditPluedProps sheet(m_values, m_context);
    sheet.show();
    QTest::mouseClick(test::Child<QPushButton>(sheet, "presetKeysVm"), Qt::LeftButton);
    EXPECT_EQ(edited, 1);
}

}  // namespace
}  // namespace varnel
